#pragma once

#include "browser/contract/WebBrowser.h"
#include "check/Finding.h"
#include "config/Settings.h"
#include "session/PageVerdict.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace check {

// What the steps of one check share: the forum's browser and the settings
// in force, where the forum and its login form were found, the page loaded
// last, the profile proposed so far and the findings.
class CheckContext {
public:
    // Longest wait for one page; the engine's own transfer timeout is shorter.
    static constexpr std::chrono::seconds PageWaitLimit{40};
    // How long a page may take to move on by itself (a meta refresh).
    static constexpr std::chrono::seconds FollowUpWaitLimit{5};

    CheckContext(browser::WebBrowser& forum, const config::Settings& settings);

    // Runs an action that loads a page and waits for it; false when none came.
    bool load(const std::function<void()>& action, std::chrono::milliseconds limit = PageWaitLimit);
    bool navigate(const QUrl& address);
    // Clicks the current page's link to that address, as a person would.
    bool clickLink(const QUrl& address);
    QString text();                                 // the current page's text; empty without one
    // The current page judged as a session with the profile in force judges it.
    session::PageVerdict verdict();
    // The current page judged with the profile proposed so far.
    session::PageVerdict proposedVerdict();
    // The current page has a form the proposed field names fill, and a control to send it.
    bool canLogIn();
    // The forum's home page: its address with a "/" after it.
    QUrl home() const;
    void add(Finding::Result result, const QString& key, const QString& detail, const QStringList& quotes = {});

    browser::WebBrowser& forum;
    const config::Settings& settings;
    QUrl forumAddress;  // the one in force, or where it moved to
    QUrl loginAddress;  // where the login form was found
    QUrl pageAddress;   // the address of the page loaded last
    config::ForumProfile proposal;
    std::optional<QString> movedForum;
    std::vector<Finding> findings;

private:
    QUrl proposedAddress(const QString& path) const;
};

// The text around a word that matters (or the page's start), quoted for a finding.
QString quotedExcerpt(const QString& text, const QString& around = {});
// "a, b, c", or "none".
QString listed(const QStringList& items);

}  // namespace check
