#pragma once

#include <QString>

// What the session looks for in the text of the forum's pages. A phrase
// counts when a case-sensitive substring search finds it.
namespace forum_phrases {

// A member is logged in: the forum greets them.
inline const QString WelcomeBack = QStringLiteral("欢迎回来");
// The login page is shown (its "forgot your password" link).
inline const QString LoginPage = QStringLiteral("找回密码");
// The forum refused a login.
inline const QString WrongPassword = QStringLiteral("密码错误");
inline const QString EmptyCredentials = QStringLiteral("用户名或密码为空");
inline const QString LoginFailed = QStringLiteral("登录失败");

}  // namespace forum_phrases
