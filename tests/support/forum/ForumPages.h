#pragma once

#include "ForumCharset.h"
#include "ForumDialect.h"
#include "ForumVariants.h"

#include <optional>
#include <string>

namespace testing_support {

// What every page of the forum needs to know. Pages are built in UTF-8 and
// converted to the forum's charset by the caller.
struct PageContext {
    ForumCharset charset = ForumCharset::Gbk;
    ForumDialect dialect = ForumDialect::Seed;
    std::string formhash;
    std::optional<std::string> member;  // the logged-in account, if any
    std::string shownName;              // how the pages name that member: the account, or a nickname
    ForumVariants variants = {};
};

// The login page: a header search form with its own <button> first, then
// the login form written directly inside a layout table, "找回密码", and
// a footer full of links. The older dialect's form submits with an
// <input type="submit">, the others' with a <button>.
std::string loginPage(const PageContext& context);

// A message page ("欢迎回来…", "登录失败…"); with a target it carries a
// meta refresh there after three seconds, as the forum's redirects do.
std::string messagePage(const PageContext& context, const std::string& message,
                        const std::optional<std::string>& refreshTarget);

// The board index: a thread list of about 30 KB; for a member the header
// greets in the dialect ("欢迎回来") and carries the relative logout link.
std::string indexPage(const PageContext& context);

// Any other page of the forum with the common header and footer.
std::string plainPage(const PageContext& context, const std::string& heading);

std::string notFoundPage(const PageContext& context);

// The page the logout link leads to when the forum asks first: 确定要退出吗？
// and a form that posts back to the logout page with confirm=yes.
std::string logoutConfirmationPage(const PageContext& context);

}  // namespace testing_support
