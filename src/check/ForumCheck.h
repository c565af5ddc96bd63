#pragma once

#include "browser/WebBrowser.h"
#include "check/Finding.h"
#include "platform/Settings.h"
#include "session/Account.h"
#include "session/PageVerdict.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace check {

// Checks the forum against its profile the way a session uses it: loads
// the login page and looks for its phrase, its two fields and its submit
// control; given an account, logs it in once, judges the answer, looks for
// the logout link, clicks it and makes sure the forum let the member go.
// Every finding names the profile key that governs it; a failure quotes
// what the page had instead. A login the forum accepted is always logged
// out again when the page links to the logout address, recognised or not.
class ForumCheck {
public:
    // Longest wait for one page; the engine's own transfer timeout is shorter.
    static constexpr std::chrono::seconds PageWaitLimit{40};
    // How long a welcome page without the logout link may take to move on
    // by itself (a meta refresh) to a page that has it.
    static constexpr std::chrono::seconds FollowUpWaitLimit{5};

    ForumCheck(browser::WebBrowser& forum, const platform::Settings& settings);

    // The account's password is wiped once the login form holds it.
    std::vector<Finding> run(std::optional<session::Account> account);

private:
    enum class Answer { Accepted, Refused, NotRecognised };

    bool checkLoginPage();  // true when a login can be tried on it
    bool submitLogin(session::Account& account);
    Answer judgeAnswer(const QString& account);
    void logOut(const QString& account, Answer answer);
    bool load(const std::function<void()>& action, std::chrono::milliseconds limit = PageWaitLimit);
    QString text();  // the current page's text; empty without one
    // The first of the page's links that logs out; -1 when there is none.
    int logoutLinkIndex();
    // The current page judged as a session judges it (unreadable without one).
    session::PageVerdict verdict();
    void add(bool ok, const QString& key, const QString& detail);

    browser::WebBrowser& m_forum;
    const platform::Settings& m_settings;
    std::vector<Finding> m_findings;
};

}  // namespace check
