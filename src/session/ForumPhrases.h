#pragma once

#include <QString>
#include <QStringList>

namespace session {

// What the session looks for on the forum's pages and which fields it
// fills. A phrase counts when a case-sensitive substring search of the page
// text finds it. The defaults are the forum this program was made for.
struct ForumPhrases {
    // A member is logged in: the forum greets them.
    QString welcomeBack = QStringLiteral("欢迎回来");
    // The login page is shown (its "forgot your password" link).
    QString loginPage = QStringLiteral("找回密码");
    // The forum refused a login; looked for in this order.
    QStringList refusals = {QStringLiteral("密码错误"), QStringLiteral("用户名或密码为空"), QStringLiteral("登录失败")};

    // The names of the login form's INPUT elements, compared exactly.
    QString accountField = QStringLiteral("username");
    QString passwordField = QStringLiteral("password");
};

}  // namespace session
