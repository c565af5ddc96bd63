#pragma once

#include <QString>
#include <QStringList>

namespace config {

// What the program expects of the forum: where its login page and logout
// link are, the phrases that tell the login page, a welcome, a guest's page
// and a refusal apart, and the names of the two login fields. The defaults are those of
// a classic forum; the [forum] section of the configuration file replaces
// any of them for a forum that words things differently. A phrase counts
// when a case-sensitive substring search finds it in the page text; none
// of the phrases is empty.
struct ForumProfile {
    // After the forum's address and "/". A link matches when it has the same
    // path and every query parameter named here (session/ProfileAddress.h).
    QString loginPage = QStringLiteral("logging.php?action=login");
    QString logoutLink = QStringLiteral("logging.php?action=logout");
    QStringList loginPagePhrases{QStringLiteral("找回密码")};           // one of them marks the login page
    QStringList welcomePhrases{QStringLiteral("欢迎回来")};             // one of them marks a successful login
    bool welcomeNamesAccount = true;                                    // the welcome also shows the account name
    QStringList guestPhrases;                                           // one of them marks a guest's page
    QStringList failurePhrases{QStringLiteral("密码错误"), QStringLiteral("用户名或密码为空"),
                               QStringLiteral("登录失败")};              // one of them marks a refused login
    QString usernameField = QStringLiteral("username");
    QString passwordField = QStringLiteral("password");

    bool operator==(const ForumProfile&) const = default;
};

// The names of the profile's keys in the configuration file's [forum]
// section. Every log line about a page that does not match the profile
// names the key that governs it, so the user knows what to change.
namespace profile_keys {
inline const QString LoginPage = QStringLiteral("login-page");
inline const QString LogoutLink = QStringLiteral("logout-link");
inline const QString LoginPagePhrases = QStringLiteral("login-page-phrases");
inline const QString WelcomePhrases = QStringLiteral("welcome-phrases");
inline const QString WelcomeNamesAccount = QStringLiteral("welcome-names-account");
inline const QString GuestPhrases = QStringLiteral("guest-phrases");
inline const QString FailurePhrases = QStringLiteral("failure-phrases");
inline const QString UsernameField = QStringLiteral("username-field");
inline const QString PasswordField = QStringLiteral("password-field");
}  // namespace profile_keys

}  // namespace config
