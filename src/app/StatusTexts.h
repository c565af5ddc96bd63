#pragma once

#include <QString>

// The texts the window shows for the session, exactly as the user sees them. The commas, full
// stops and asterisks that look ASCII are ASCII.
namespace texts {

// Status line of the login panel. Each has its row in TrayLook.cpp, which
// gives it its tray look and has the width test draw it.
inline const QString StatusNotLoggedIn = QStringLiteral("未登录");
inline const QString StatusIncomplete = QStringLiteral("登录错误 信息未填完整");
inline const QString StatusLoggingIn = QStringLiteral("登录中 ********");
inline const QString StatusOnline = QStringLiteral("登录成功 挂机中 ****");
inline const QString StatusLoginFailed = QStringLiteral("登录失败 信息错误.");
inline const QString StatusLoggedOut = QStringLiteral("退出成功");
// The forum forgot the login; the program is logging in again by itself.
inline const QString StatusReconnecting = QStringLiteral("掉线 重新登录中");
// The forum's login page did not load; the program tries again later.
inline const QString StatusForumUnreachable = QStringLiteral("论坛无法连接 重试中");
// The forum answered, but not with its login page; the program tries again later.
inline const QString StatusForumPageUnrecognised = QStringLiteral("登录页无法识别 重试中");
// A page showed neither the member nor a guest; the program is finding out which.
inline const QString StatusVerifying = QStringLiteral("登录状态不明 核实中");
// The logout was sent, but the forum's answer does not show it took.
inline const QString StatusLogoutNotConfirmed = QStringLiteral("退出未确认");
// The forum answered the login with a page the program does not understand.
inline const QString StatusAnswerNotUnderstood = QStringLiteral("论坛回应无法识别");

// What to do, said by the desktop notification of a status that needs the
// user while the window is out of sight
inline const QString AdviceLoginFailed = QStringLiteral("请检查帐号和密码,在窗口中重新登录。");
inline const QString AdviceAnswerNotUnderstood =
    QStringLiteral("请检查配置文件[forum]的 welcome-phrases 和 failure-phrases,再重新登录。");
inline const QString AdviceForumPageUnrecognised = QStringLiteral("请检查 --forum 和配置文件[forum]的 login-page。");
inline const QString AdviceLogoutNotConfirmed = QStringLiteral("请在浏览器中打开论坛,确认已经退出。");
// The notification's first line: the account, then its status
inline const QString NoticeAccount = QStringLiteral("%1: %2");

// Run time: RunTimePrefix, whole minutes, RunTimeSuffix
inline const QString RunTimePrefix = QStringLiteral("程序运行了");
inline const QString RunTimeSuffix = QStringLiteral("分钟");

// The question before a logout
inline const QString LogoutConfirmTitle = QStringLiteral("退出挂机提示");
inline const QString LogoutConfirmText = QStringLiteral("您确认退出挂机吗?");

}  // namespace texts
