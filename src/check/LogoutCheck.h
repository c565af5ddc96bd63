#pragma once

#include "check/CheckContext.h"
#include "check/LoginCheck.h"

#include <QUrl>

#include <optional>

namespace check {

// Everything after an accepted login: reloads the member page as a
// keep-alive does (it must show member signs), finds the logout link (the
// one matching logout-link, else the first that says log out), logs out
// (submitting the confirmation the forum may ask for) and loads the member
// page again, which must show guest signs: that confirms the logout and
// proves that guest pages are recognised. Always says whether the logout
// was confirmed.
class LogoutCheck {
public:
    explicit LogoutCheck(CheckContext& context);

    void run(const QString& account, LoginAnswer answer);
    // After a step failed: logs out from the forum's home page.
    void logOutAfterFailure(const QString& account);

private:
    std::optional<QUrl> checkLogoutLink();
    void logOut(const QString& account, const QUrl& link, const QUrl& memberPage, const QString& memberText);
    void judgeGuestPage(const QString& account, const QUrl& memberPage, const QString& memberText);

    CheckContext& m_context;
};

}  // namespace check
