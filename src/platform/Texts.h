#pragma once

#include <QString>

// Every fixed text the program shows or compares, exactly as the user sees
// it. The commas, full stops and question marks that look ASCII are ASCII;
// "。" is the ideographic full stop.
namespace texts {

// Program
inline const QString AppTitle = QStringLiteral("【Quellon挂机】");

// The tray icon's right-click menu
inline const QString TrayMenuShowWindow = QStringLiteral("显示窗口");
inline const QString TrayMenuExit = QStringLiteral("退出");

// Session states: the caption of Command1 is the session state.
inline const QString LoggedOut = QStringLiteral("登录");
inline const QString LoggingIn = QStringLiteral("稍候");
inline const QString Online = QStringLiteral("取消");

// Design captions of the window's frames, labels and buttons
inline const QString Frame1Caption = QStringLiteral("挂机控制栏");
inline const QString Frame2Caption = QStringLiteral("软件信息栏");
inline const QString Frame3Caption = QStringLiteral("Frame3");
inline const QString Label1Caption = QStringLiteral("帐号");
inline const QString Label2Caption = QStringLiteral("密码");
inline const QString Label4Caption = QStringLiteral("状态");
inline const QString Label5Design = QStringLiteral("时间显示");
inline const QString Command2Caption = QStringLiteral("退出");
inline const QString InfoLabelDesign = QStringLiteral("Label6");
inline const QString LblMsg1Design = QStringLiteral("功能");
inline const QString LblMsg2Design[3] = {QStringLiteral("设计"), QStringLiteral("网址"), QStringLiteral("发布")};

// Status texts of Label3
inline const QString StatusNotLoggedIn = QStringLiteral("未登录");
inline const QString StatusIncomplete = QStringLiteral("登录错误 信息未填完整");
inline const QString StatusLoggingIn = QStringLiteral("登录中 ********");
inline const QString StatusOnline = QStringLiteral("登录成功 挂机中 ****");
inline const QString StatusLoginFailed = QStringLiteral("登录失败 信息错误.");
inline const QString StatusLoggedOut = QStringLiteral("退出成功");

// Run-time display of Label5: RunTimePrefix, whole minutes, RunTimeSuffix
inline const QString RunTimePrefix = QStringLiteral("程序运行了");
inline const QString RunTimeSuffix = QStringLiteral("分钟");

// Information panel, written at start-up
inline const QString TitlePrefix = QStringLiteral("名称 ");
inline const QString VersionPrefix = QStringLiteral("版本 ");
inline const QString LblMsg1 = QStringLiteral("功能 增加Quellon会员在线时间,加快升级速度.");
inline const QString LblMsg2Designer = QStringLiteral("设计 Tesselin软件工作室");
inline const QString LblMsg2Publisher = QStringLiteral("发布 Tesselin软件工作室 Quellon技术论坛");
inline const QString HomePagePrefix = QStringLiteral("主页 ");

// Phrases recognised in the forum's page text
inline const QString PhraseWelcomeBack = QStringLiteral("欢迎回来");
inline const QString PhraseWrongPassword = QStringLiteral("密码错误");
inline const QString PhraseEmptyCredentials = QStringLiteral("用户名或密码为空");
inline const QString PhraseLoginFailed = QStringLiteral("登录失败");
inline const QString PhraseLoginPage = QStringLiteral("找回密码");

// Message boxes: title and text
inline const QString LogoutConfirmTitle = QStringLiteral("退出挂机提示");
inline const QString LogoutConfirmText = QStringLiteral("您确认退出挂机吗?");
inline const QString ExitConfirmTitle = QStringLiteral("退出提示");
inline const QString ExitConfirmText = QStringLiteral("您是否确定退出?");
inline const QString UnreachableTitle = QStringLiteral("失败提示");
inline const QString UnreachableText = QStringLiteral("连接服务器失败,请稍候重试。");
inline const QString OutdatedTitle = QStringLiteral("升级提示");
inline const QString OutdatedText = QStringLiteral("您使用的版本已过期,请下载最新版本。");

}  // namespace texts
