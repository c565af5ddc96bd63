#pragma once

#include "browser/contract/WebBrowser.h"
#include "check/Finding.h"
#include "config/Settings.h"
#include "session/Account.h"

#include <QStringList>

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
// learns from its pages what a working profile would say: the login page
// (LoginPageCheck), given an account the login (LoginCheck) and everything
// after it (LogoutCheck). Every finding names the profile key that governs
// it; a failure quotes the part of the page that matters. A login the forum
// accepted is always logged out again, and the findings say whether that
// logout was confirmed.
class ForumCheck {
public:
    ForumCheck(browser::WebBrowser& forum, const config::Settings& settings);

    // The account's password is wiped once the login form holds it. With
    // sendWrongLogin, one login with a wrong password goes first.
    CheckReport run(std::optional<session::Account> account, bool sendWrongLogin = false);

private:
    browser::WebBrowser& m_forum;
    const config::Settings& m_settings;
};

}  // namespace check
