#pragma once

#include "check/CheckContext.h"

#include <QUrl>

namespace check {

// The login page against the profile: loads it (a forum that moved is
// reported with its new address; a page without a login form is looked for
// through the links of the forum's home page that say log in), looks for its
// phrase, its two fields and its submit control, and proposes what the page
// has where they are not there.
class LoginPageCheck {
public:
    explicit LoginPageCheck(CheckContext& context);

    // True when a login can be tried on the page it ends on.
    bool run();

private:
    void reportMovedForum(const QUrl& requested, const QUrl& loaded);
    bool findLoginPageFromHome();
    void checkLoginForm();

    CheckContext& m_context;
};

}  // namespace check
