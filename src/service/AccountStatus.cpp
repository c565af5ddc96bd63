/*
 * Turns account statuses into short text: describe names a state, durationText writes whole
 * minutes as hours and minutes, and statusLine counts the online accounts and lists them before
 * the rest.
 */
#include "service/AccountStatus.h"

#include <QStringList>

namespace service {

QString describe(AccountStatus::State state)
{
    switch (state) {
    case AccountStatus::State::Starting:
        return QStringLiteral("starting");
    case AccountStatus::State::LoggingIn:
        return QStringLiteral("logging in");
    case AccountStatus::State::Online:
        return QStringLiteral("online");
    case AccountStatus::State::Reconnecting:
        return QStringLiteral("reconnecting");
    case AccountStatus::State::Verifying:
        return QStringLiteral("verifying");
    case AccountStatus::State::LoggingOut:
        return QStringLiteral("logging out");
    case AccountStatus::State::LoggedOut:
        return QStringLiteral("logged out");
    case AccountStatus::State::LogoutNotConfirmed:
        return QStringLiteral("logout not confirmed");
    case AccountStatus::State::Unreachable:
        return QStringLiteral("forum unreachable");
    case AccountStatus::State::LoginPageUnrecognised:
        return QStringLiteral("login page unrecognised");
    case AccountStatus::State::Refused:
        return QStringLiteral("refused");
    case AccountStatus::State::Ended:
        break;
    }
    // Ended, and any value outside the enum, fall through to "ended".
    return QStringLiteral("ended");
}

QString durationText(const QDateTime& since, const QDateTime& now)
{
    // Partial minutes are dropped and a since later than now gives 0: since 10:00:00 and now
    // 13:12:59 is 11579 s, 192 min, "3h12m"; 65 min gives "1h5m", with the minutes unpadded.
    const qint64 minutes = std::max<qint64>(0, since.secsTo(now) / 60);
    if (minutes < 60)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h%2m").arg(minutes / 60).arg(minutes % 60);
}

QString statusLine(const std::vector<AccountStatus>& accounts, const QDateTime& now)
{
    QStringList online;
    QStringList others;
    for (const AccountStatus& account : accounts) {
        if (account.state == AccountStatus::State::Online)
            online.append(account.account + QLatin1Char(' ') + durationText(account.onlineSince, now));
        else
            others.append(account.account + QStringLiteral(": ") + describe(account.state));
    }
    // The count is of online accounts over all accounts; online ones come first with their time,
    // then every other one with its state: alice online for 5 min and carol refused give "1/2
    // online: alice 5m; carol: refused".
    QString line = QStringLiteral("%1/%2 online").arg(online.size()).arg(accounts.size());
    if (!online.isEmpty())
        line += QStringLiteral(": ") + online.join(QStringLiteral(", "));
    if (!others.isEmpty())
        line += QStringLiteral("; ") + others.join(QStringLiteral(", "));
    return line;
}

}  // namespace service
