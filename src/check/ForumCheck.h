#pragma once

#include "browser/WebBrowser.h"
#include "check/Finding.h"
#include "platform/Settings.h"
#include "session/Account.h"
#include "session/PageVerdict.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace check {

// What a check found, and the configuration it proposes from what the
// forum's pages showed.
struct CheckReport {
    std::vector<Finding> findings;
    QStringList proposedSection;  // "[forum]" and its lines ("[General]" first when the forum moved)
    bool accountChecked = false;  // a login was tried: the welcome, the logout and guest pages were judged
};

// Checks the forum against its profile the way a session uses it, and
// learns from its pages what a working profile would say. Loads the login
// page (following a forum that moved, or finding the login form through the
// forum's home page) and looks for its phrase, its two fields and its
// submit control; given an account, optionally sends one wrong login to see
// the refusal, logs in once, judges the answer, reloads the member page as
// a keep-alive does, logs out through the logout link (confirming the
// logout when the forum asks) and judges the pages after it for guest
// signs. Every finding names the profile key that governs it; a failure
// quotes the part of the page that matters. A login the forum accepted is
// always logged out again, and the last finding says whether that logout
// was confirmed.
class ForumCheck {
public:
    // Longest wait for one page; the engine's own transfer timeout is shorter.
    static constexpr std::chrono::seconds PageWaitLimit{40};
    // How long a page may take to move on by itself (a meta refresh).
    static constexpr std::chrono::seconds FollowUpWaitLimit{5};

    ForumCheck(browser::WebBrowser& forum, const platform::Settings& settings);

    // The account's password is wiped once the login form holds it. With
    // sendWrongLogin, one login with a wrong password goes first.
    CheckReport run(std::optional<session::Account> account, bool sendWrongLogin = false);

private:
    enum class Answer { Accepted, Refused, NotRecognised };

    bool checkLoginPage();  // true when a login can be tried on it
    void reportMovedForum(const QUrl& requested, const QUrl& loaded);
    bool findLoginPageFromHome();
    void checkLoginForm();
    bool canLogIn();
    void checkRefusal(const QString& account);
    bool submitLogin(session::Account& account);
    void checkLoggedIn(const QString& account);
    Answer judgeAnswer(const QString& account);
    void checkMemberPageAndLogOut(const QString& account, Answer answer);
    std::optional<QUrl> checkLogoutLink();
    void logOut(const QString& account, const QUrl& link, const QUrl& memberPage, const QString& memberText);
    void judgeGuestPage(const QString& account, const QUrl& memberPage, const QString& memberText);
    void skipWithoutAccount();

    bool load(const std::function<void()>& action, std::chrono::milliseconds limit = PageWaitLimit);
    bool navigate(const QUrl& address);
    bool clickLink(const QUrl& address);
    QString text();  // the current page's text; empty without one
    std::shared_ptr<browser::Document> document();  // null without one
    // The current page judged as a session with the profile in force judges it.
    session::PageVerdict verdict();
    // The current page judged with the profile proposed so far.
    session::PageVerdict proposedVerdict();
    QUrl proposedAddress(const QString& path) const;
    void add(Finding::Result result, const QString& key, const QString& detail, const QStringList& quotes = {});

    browser::WebBrowser& m_forum;
    const platform::Settings& m_settings;
    QUrl m_forumAddress;      // where the forum is: the one in force, or where it moved to
    QUrl m_loginAddress;      // where the login form was found
    QUrl m_pageAddress;       // the address of the page loaded last
    platform::ForumProfile m_proposal;
    std::optional<QString> m_movedForum;
    std::vector<Finding> m_findings;
};

}  // namespace check
