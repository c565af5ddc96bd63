#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

namespace service {

// Where one account of the service stands, as --status and systemd's
// status line show it. No password, ever.
struct AccountStatus {
    enum class State {
        Starting,      // loading the forum's login page
        LoggingIn,     // a login was submitted
        Online,        // the forum greets the member
        Reconnecting,  // the forum dropped the login; logging in again
        Verifying,     // a page showed neither the member nor a guest; finding out which
        LoggingOut,    // the service is stopping: the logout was sent
        LoggedOut,     // the service is stopping: the forum confirmed the logout
        LogoutNotConfirmed,  // the service is stopping: the forum did not confirm the logout
        Unreachable,   // the forum's login page did not load; trying again later
        LoginPageUnrecognised,  // the forum answered with a page that is not its login page; trying again later
        Refused,       // the forum refused the login; the account has ended
        Ended,         // the account ended for another reason
    };

    QString account;
    State state = State::Starting;
    bool hadFirstOutcome = false;  // online, refused, unreachable or ended at least once
    QDateTime onlineSince;         // valid while online
    QDateTime lastKeepAlive;       // invalid before the first keep-alive reload
    QString lastKeepAliveResult;
    QString lastError;
};

// "online", "refused", ...
QString describe(AccountStatus::State state);

// One short line for systemd's status: "2/3 online: alice 3h12m, bob 3h12m;
// carol: refused".
QString statusLine(const std::vector<AccountStatus>& accounts, const QDateTime& now);

// "3h12m", "5m": whole minutes from `since` to `now`.
QString durationText(const QDateTime& since, const QDateTime& now);

}  // namespace service
