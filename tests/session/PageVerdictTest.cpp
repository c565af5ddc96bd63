// Member signs and guest signs on pages as the engine parses them, judged
// with the forum's profile.
#include "session/PageVerdict.h"

#include "browser/PageBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using session::PageVerdict;

namespace {

using Kind = PageVerdict::Kind;
using Profile = config::ForumProfile;

// Base address with a path; pages are served as index.php under it, so relative links in the
// bodies resolve below /bbs/.
const QString Forum = QStringLiteral("http://forum.test/bbs");

struct VerdictCase {
    const char* name;
    // Placed inside a fixed html/body wrapper by judged().
    const char* body;
    std::function<void(Profile&)> profile;  // how it differs from the defaults
    // Expected kind, the same whichever way the page is kept.
    Kind kind;
    bool memberSigns;  // for the account "demo"
    // What showsGuestView() must return.
    bool guestSigns;
};

// Lets gtest print a failing case by its name rather than its bytes.
void PrintTo(const VerdictCase& given, std::ostream* out)
{
    *out << given.name;
}

const auto Defaults = [](Profile&) {};
// With this off, a welcome phrase counts as a member sign whatever name follows it.
const auto GreetsWithoutName = [](Profile& p) { p.welcomeNamesAccount = false; };
// Login and logout paths of another forum software, for pages whose links carry those paths in
// place of the defaults.
const auto PathsOfAnotherSoftware = [](Profile& p) {
    p.loginPage = QStringLiteral("doku.php?do=login");
    p.logoutLink = QStringLiteral("doku.php?do=logout");
};

// Rows worth noting: a member page with a login box stays MemberPage while reporting both signs, a
// welcome naming another account gives MemberPage without member signs for demo, and a refusal
// phrase outranks even a welcome that names the account.
const VerdictCase VerdictCases[] = {
    {"AWelcomeNamingTheAccount", "<p>欢迎回来，demo。</p>", Defaults, Kind::MemberPage, true, false},
    {"TheNameInOtherLetterCase", "<p>欢迎回来，Demo。</p>", Defaults, Kind::MemberPage, true, false},
    {"AWelcomeNamingSomeoneElse", "<p>欢迎回来，other。</p>", Defaults, Kind::MemberPage, false, false},
    {"AWelcomeWithoutANameWhenTheForumGreetsSo", "<p>欢迎回来，小德。</p>", GreetsWithoutName, Kind::MemberPage, true,
     false},
    {"ALogoutLinkWithoutAWelcome", "<p>demo</p><a href=logging.php?action=logout&amp;formhash=1>退出</a>", Defaults,
     Kind::MemberPage, true, false},
    {"AMemberPageWithALoginBox",
     "<p>demo</p><a href=logging.php?action=logout&amp;formhash=1>退出</a>"
     "<form action=logging.php?action=login method=post><input name=username><input type=password name=password>"
     "<button type=submit>登录</button><a href=member.php?action=lostpasswd>找回密码</a></form>",
     Defaults, Kind::MemberPage, true, true},
    {"TheLoginPage",
     "<form action=logging.php?action=login method=post><input name=username><input type=password name=password>"
     "<button type=submit>登录</button><a href=member.php?action=lostpasswd>找回密码</a></form>",
     Defaults, Kind::LoginPage, false, true},
    {"AGuestLinkWithExtraParametersInAnotherOrder",
     "<p>Recent changes</p><a href=doku.php?id=start&amp;do=login&amp;sectok=9f>Log In</a>", PathsOfAnotherSoftware,
     Kind::GuestPage, false, true},
    {"AGuestPhraseAlone", "<p>请先登录后再浏览本版</p>", [](Profile& p) { p.guestPhrases = {QStringLiteral("请先登录")}; },
     Kind::GuestPage, false, true},
    {"NeitherSign", "<p>Recent changes</p><a href=doku.php?id=start>Home</a>", PathsOfAnotherSoftware,
     Kind::Unrecognised, false, false},
    {"ALogoutLinkOfAnotherSite", "<a href=http://elsewhere.test/bbs/logging.php?action=logout>退出</a>", Defaults,
     Kind::Unrecognised, false, false},
    {"ARefusalOutranksAll", "<p>欢迎回来，demo。登录失败</p>", Defaults, Kind::Refusal, true, false},
};

class PageVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

// The page as the engine takes it in: kept as a document (a page to fill
// in), or only read for its signs (a keep-alive reload).
PageVerdict judged(const QString& body, const Profile& profile, browser::PageKeep keep = browser::PageKeep::Document)
{
    browser::PageResponse response;
    response.url = QUrl(Forum + QStringLiteral("/index.php"));
    response.status = 200;
    response.contentType = QByteArrayLiteral("text/html; charset=utf-8");
    // The body is wrapped as a full page and encoded to fit the declared UTF-8 charset.
    response.body = (QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>")).toUtf8();
    // judge sees only the signs the page builder extracted, plus absolute login and logout
    // addresses joined from Forum and the profile's relative paths.
    return PageVerdict::judge(browser::buildPage(response, keep).signs, profile,
                              Forum + QLatin1Char('/') + profile.loginPage, Forum + QLatin1Char('/') + profile.logoutLink);
}

}  // namespace

TEST_P(PageVerdictTest, TellsMemberSignsFromGuestSigns)
{
    const VerdictCase& given = GetParam();
    Profile profile;
    given.profile(profile);
    // Each case runs under both keeps, so reading only the signs must reach the same verdict as
    // keeping the document.
    for (const browser::PageKeep keep : {browser::PageKeep::Document, browser::PageKeep::SignsOnly}) {
        SCOPED_TRACE(keep == browser::PageKeep::Document ? "kept as a document" : "read for its signs only");
        const PageVerdict verdict = judged(QString::fromUtf8(given.body), profile, keep);

        // The streamed description names the kind actually found in a failure message.
        EXPECT_EQ(verdict.kind(), given.kind) << session::describe(verdict.kind());
        // The name is given in lower case; the TheNameInOtherLetterCase row shows that the match
        // ignores case.
        EXPECT_EQ(verdict.showsMemberSigns(QStringLiteral("demo")), given.memberSigns);
        EXPECT_EQ(verdict.showsGuestView(), given.guestSigns);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PageVerdictTest, ::testing::ValuesIn(VerdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageVerdictExcerpt, QuotesTheTextAroundTheAccountNameNotOnlyTheStart)
{
    // 40 copies of a five-character chunk put 200 characters of text on each side of the greeting.
    const QString filler = QStringLiteral("论坛导航 ").repeated(40);
    const PageVerdict verdict = judged(filler + QStringLiteral("<p>你好，DEMO，欢迎光临</p>") + filler, Profile{});

    // The excerpt is taken around where the name occurs, here written in capitals, with an
    // ellipsis marking the cut on each side.
    const QString around = verdict.excerptAround(QStringLiteral("demo"));
    EXPECT_TRUE(around.contains(QStringLiteral("你好，DEMO，欢迎光临"))) << around.toStdString();
    EXPECT_TRUE(around.startsWith(QStringLiteral("…")) && around.endsWith(QStringLiteral("…"))) << around.toStdString();
    // For a name absent from the page, the excerpt starts at the beginning of the text.
    EXPECT_TRUE(verdict.excerptAround(QStringLiteral("absent")).startsWith(QStringLiteral("论坛导航")));
    // The plain excerpt, taken from the start, must end before the greeting 200 characters in.
    EXPECT_FALSE(verdict.excerpt().contains(QStringLiteral("DEMO")));
}
