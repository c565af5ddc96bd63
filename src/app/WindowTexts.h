#pragma once

#include <QString>

// The window's fixed texts, exactly as the user sees them. The commas, full
// stops and question marks that look ASCII are ASCII.
namespace texts {

// The login button's caption for each session state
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

// Information panel, written at start-up
inline const QString TitlePrefix = QStringLiteral("名称 ");
inline const QString VersionPrefix = QStringLiteral("版本 ");
inline const QString LblMsg1 = QStringLiteral("功能 增加Quellon会员在线时间,加快升级速度.");
inline const QString LblMsg2Designer = QStringLiteral("设计 Tesselin软件工作室");
inline const QString LblMsg2Publisher = QStringLiteral("发布 Tesselin软件工作室 Quellon技术论坛");
inline const QString HomePagePrefix = QStringLiteral("主页 ");

// The tray icon's right-click menu
inline const QString TrayMenuShowWindow = QStringLiteral("显示窗口");
inline const QString TrayMenuAutostart = QStringLiteral("开机时启动");
inline const QString TrayMenuExit = QStringLiteral("退出");

// The tooltips of the tray icon and the information panel: the forum's host follows
inline const QString ForumPrefix = QStringLiteral("论坛 ");

// The box when no web browser starts for a maker line; the address follows
inline const QString BrowserNotStartedText = QStringLiteral("无法打开网页浏览器,请手动访问 ");

// The question before the program ends
inline const QString ExitConfirmTitle = QStringLiteral("退出提示");
inline const QString ExitConfirmText = QStringLiteral("您是否确定退出?");

}  // namespace texts
