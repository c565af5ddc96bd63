#pragma once

#include "config/ForumProfile.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace check {

// What --check learns from the forum's pages for a profile it can propose:
// small guesses from text and addresses, and the section they make.

// The words just before the account's name (found in any letter case) on
// the line of the page text that shows it first, between punctuation:
// "欢迎您回来" in "欢迎您回来，Demo 控制面板". Nothing when the name is
// absent or nothing stands before it.
std::optional<QString> phraseBeforeName(const QString& text, const QString& accountName);

// The first short line of text that the other text does not show, cut at
// its first punctuation: a guest page's "您尚未登录" beside the member's
// page, a refusal's "登录失败" beside the login page. Nothing when every
// line is shared or long.
std::optional<QString> phraseNotIn(const QString& text, const QString& other);

// The first of the words a login page commonly shows (找回密码, 忘记密码,
// Forgot …) that the text shows.
std::optional<QString> commonLoginPagePhrase(const QString& text);

// A link as a profile path after the forum's address: its path below the
// forum's path and the query parameters that name the page, without those
// that change from one visit to the next (a formhash, a token: names such
// as these, or values of six characters or more that hold a digit).
// Nothing for a link of another origin or outside the forum's path.
std::optional<QString> profilePathOf(const QUrl& link, const QUrl& forum);

// The configuration to paste: "[General]" with forum= when the forum moved,
// then a complete "[forum]" section (guest-phrases only when it has any),
// one line each.
QStringList proposedSection(const config::ForumProfile& profile, const std::optional<QString>& movedForum);

}  // namespace check
