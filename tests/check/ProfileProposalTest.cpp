// The guesses --check makes from a forum's pages for the profile it proposes.
#include "check/ProfileProposal.h"

#include <gtest/gtest.h>

namespace {

// One row for both phrase tests: for PhraseBeforeName `other` is the account's name, for
// PhraseNotIn it is the other page's whole text, and a null `proposed` means the function must
// return nullopt.
struct PhraseCase {
    const char* name;
    const char* text;
    const char* other;     // the account's name, or the other page's text
    const char* proposed;  // null: nothing
};

// gtest calls this to print a row in failure messages, so a failing case is shown by its name
// only.
void PrintTo(const PhraseCase& given, std::ostream* out)
{
    *out << given.name;
}

// Turns a row's C string into the optional the functions return: null gives nullopt, and any other
// text gives its UTF-8 QString, so "欢迎回来" compares equal to a found phrase of those four
// characters.
std::optional<QString> expected(const char* proposed)
{
    return proposed ? std::optional(QString::fromUtf8(proposed)) : std::nullopt;
}

// The phrase is the text just before the name, matched whatever its letter case ("Demo" for
// "demo"). Only the part after the last "|" is kept, and the comma or space before the name is
// dropped, so "首页 | 搜索 | Welcome back, demo!" gives "Welcome back". No text before the name, or no
// name at all, gives nothing.
const PhraseCase BeforeNameCases[] = {
    {"TheSeedsWelcome", "搜索\n欢迎回来，demo 控制面板 | 退出", "demo", "欢迎回来"},
    {"TheNameInOtherLetterCase", "欢迎您回来，Demo 控制面板", "demo", "欢迎您回来"},
    {"TheWordsNearestTheName", "首页 | 搜索 | Welcome back, demo!", "demo", "Welcome back"},
    {"NothingBeforeTheName", "demo | 控制面板 | 退出", "demo", nullptr},
    {"NoName", "欢迎回来，other", "demo", nullptr},
};

class PhraseBeforeName : public ::testing::TestWithParam<PhraseCase> {};

// The result is the first short line of `text` that `other` lacks. A line is cut at its first
// punctuation, so the refusal gives the part before "，". Text with every line shared gives
// nothing, and so does text whose only line is long and has no punctuation, even against an empty
// page.
const PhraseCase NotInCases[] = {
    {"AGuestsHeader", "搜索\n您尚未登录\n论坛首页", "搜索\n欢迎回来，demo\n论坛首页", "您尚未登录"},
    {"ARefusalCutAtItsPunctuation", "会员登录\n用户名无效或密码错误，现在将以游客身份转入论坛首页。", "会员登录\n找回密码",
     "用户名无效或密码错误"},
    {"EveryLineShared", "搜索\n论坛首页", "搜索\n论坛首页\n更多", nullptr},
    {"OnlyLongLines", "这是一行非常非常长的文字而且其中没有任何可以用来切开它的标点符号所以不适合做短语", "", nullptr},
};

class PhraseNotIn : public ::testing::TestWithParam<PhraseCase> {};

// `link` is a logout link as found on a page, `forum` the forum's base address, and `path` the
// expected path relative to that base.
struct PathCase {
    const char* name;
    const char* link;
    const char* forum;
    const char* path;  // null: nothing
};

void PrintTo(const PathCase& given, std::ostream* out)
{
    *out << given.name;
}

// A changing token is dropped whatever its name (formhash, sectok) while the other parameters stay
// in order. The path is taken relative to the forum's own path, so "/bbs/member.php…" gives
// "member.php…". A link on another host, or outside that path, gives nothing.
const PathCase PathCases[] = {
    {"TheFormhashGoes", "http://forum.test/logging.php?action=logout&formhash=ab12cd34", "http://forum.test",
     "logging.php?action=logout"},
    {"UnderTheForumsPath", "https://example.org/bbs/member.php?mod=logging&action=logout&formhash=1f2e3d4c",
     "https://example.org/bbs", "member.php?mod=logging&action=logout"},
    {"ATokenOfAnyNameGoes", "http://forum.test/doku.php?id=start&do=logout&sectok=9f8e7d6c5b", "http://forum.test",
     "doku.php?id=start&do=logout"},
    {"AnotherOrigin", "http://elsewhere.test/logging.php?action=logout", "http://forum.test", nullptr},
    {"OutsideTheForumsPath", "https://example.org/other/logout.php", "https://example.org/bbs", nullptr},
};

class ProfilePathOf : public ::testing::TestWithParam<PathCase> {};

}  // namespace

TEST_P(PhraseBeforeName, TakesTheWordsJustBeforeTheName)
{
    EXPECT_EQ(check::phraseBeforeName(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().other)),
              expected(GetParam().proposed));
}

TEST_P(PhraseNotIn, TakesTheFirstShortLineTheOtherPageLacks)
{
    EXPECT_EQ(check::phraseNotIn(QString::fromUtf8(GetParam().text), QString::fromUtf8(GetParam().other)),
              expected(GetParam().proposed));
}

TEST_P(ProfilePathOf, KeepsWhatNamesThePageAndDropsWhatChanges)
{
    EXPECT_EQ(check::profilePathOf(QUrl(QString::fromUtf8(GetParam().link)), QUrl(QString::fromUtf8(GetParam().forum))),
              expected(GetParam().path));
}

INSTANTIATE_TEST_SUITE_P(Pages, PhraseBeforeName, ::testing::ValuesIn(BeforeNameCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Pages, PhraseNotIn, ::testing::ValuesIn(NotInCases),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Links, ProfilePathOf, ::testing::ValuesIn(PathCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProposedSection, IsCompleteAndLeavesOutAnEmptyGuestList)
{
    config::ForumProfile profile;
    // A default profile gives only the [forum] section, with its keys in this order, and no
    // guest-phrases line because its guest list is empty.
    EXPECT_EQ(check::proposedSection(profile, std::nullopt).join(QLatin1Char('\n')),
              QStringLiteral("[forum]\nlogin-page=logging.php?action=login\nlogout-link=logging.php?action=logout\n"
                             "login-page-phrases=找回密码\nwelcome-phrases=欢迎回来\nwelcome-names-account=true\n"
                             "failure-phrases=密码错误, 用户名或密码为空, 登录失败\nusername-field=username\n"
                             "password-field=password"));
    // A non-empty guest list adds a guest-phrases line to the section.
    profile.guestPhrases = {QStringLiteral("您尚未登录")};
    // Passing a forum address puts a [General] section naming it before [forum].
    const QStringList moved = check::proposedSection(profile, QStringLiteral("https://example.org/bbs"));
    EXPECT_EQ(moved.mid(0, 3), (QStringList{QStringLiteral("[General]"), QStringLiteral("forum=https://example.org/bbs"),
                                            QStringLiteral("[forum]")}));
    EXPECT_TRUE(moved.contains(QStringLiteral("guest-phrases=您尚未登录")));
}
