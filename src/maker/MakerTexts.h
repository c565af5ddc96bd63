#pragma once

#include <QString>

// The start-up check's message boxes: title and text.
namespace texts {

inline const QString UnreachableTitle = QStringLiteral("失败提示");
inline const QString UnreachableText = QStringLiteral("连接服务器失败,请稍候重试。");
inline const QString OutdatedTitle = QStringLiteral("升级提示");
inline const QString OutdatedText = QStringLiteral("您使用的版本已过期,请下载最新版本。");

}  // namespace texts
