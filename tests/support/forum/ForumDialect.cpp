/*
 * Maps each forum dialect to its name, its login and logout addresses and its message texts. Seed
 * is the fallback for every dialect value a function does not single out.
 */
#include "ForumDialect.h"

namespace testing_support {

const char* dialectName(ForumDialect dialect)
{
    // Seed breaks out to the shared return below, which also answers for any value outside the
    // three enumerators.
    switch (dialect) {
    case ForumDialect::Older:
        return "older";
    case ForumDialect::Newer:
        return "newer";
    case ForumDialect::Seed:
        break;
    }
    return "seed";
}

std::optional<ForumDialect> dialectNamed(const std::string& name)
{
    // Names match exactly and case-sensitively, so "Older" yields nothing.
    for (const ForumDialect dialect : {ForumDialect::Seed, ForumDialect::Older, ForumDialect::Newer}) {
        if (name == dialectName(dialect))
            return dialect;
    }
    return std::nullopt;
}

// Only Newer moves login and logout to member.php; Seed and Older share logging.php.
std::string loginPath(ForumDialect dialect)
{
    return dialect == ForumDialect::Newer ? "member.php?mod=logging&action=login" : "logging.php?action=login";
}

std::string logoutPath(ForumDialect dialect)
{
    return dialect == ForumDialect::Newer ? "member.php?mod=logging&action=logout" : "logging.php?action=logout";
}

std::string welcomeMessage(ForumDialect dialect, const std::string& account)
{
    switch (dialect) {
    case ForumDialect::Older:
        return "欢迎您回来，" + account + "。现在将转入登录前页面。";
    case ForumDialect::Newer:
        return "欢迎您回来，中级会员 " + account + "，现在将转入登录前页面";
    case ForumDialect::Seed:
        break;
    }
    return "欢迎回来，" + account + "。现在将转入登录前页面。";
}

std::string refusalMessage(ForumDialect dialect)
{
    switch (dialect) {
    case ForumDialect::Older:
        return "用户名无效或密码错误，现在将以游客身份转入论坛首页。";
    case ForumDialect::Newer:
        // The count of remaining attempts is fixed text, not a counter.
        return "登录失败，您还可以尝试 4 次";
    case ForumDialect::Seed:
        break;
    }
    return "登录失败，密码错误，您还可以尝试 4 次。";
}

std::string memberGreeting(ForumDialect dialect)
{
    return dialect == ForumDialect::Seed ? "欢迎回来，" : "欢迎您回来，";
}

}  // namespace testing_support
