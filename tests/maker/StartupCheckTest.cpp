/*
 * Tests the start-up gate, which fetches the maker's home page and then the version file, and then
 * either calls the caller's continuation or shows one box and ends the program. StartupGate gives
 * the check a fake fetch that answers at once, so run finishes inside runGate. FakePlatform
 * records boxes, opened URLs, events and the end status. StartupGateOnLoopback builds the check
 * with its own fetch against a MakerSite on loopback. There run returns first, and the test waits
 * on the event loop for a verdict. expectOutcome judges both suites the same way.
 */
#include "maker/StartupCheck.h"

#include "FakePlatform.h"
#include "MakerSite.h"
#include "platform/ExitStatus.h"
#include "config/Settings.h"
#include "maker/MakerTexts.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

#include <optional>
#include <stdexcept>

using maker::StartupCheck;
using testing_support::FakePlatform;
using testing_support::MakerSite;
using testing_support::ProgramEnded;

namespace {

// Passes means the continuation ran. Unreachable and Outdated each end the program with their own
// exit status.
enum class Outcome { Passes, Unreachable, Outdated };

// The one message box shown, with an OK button only.
void expectOnlyBox(const FakePlatform& platform, const QString& text, const QString& title)
{
    // ASSERT inside a void helper only leaves the helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_EQ(platform.messageBoxes.size(), 1u);
    EXPECT_EQ(platform.messageBoxes[0].text, text);
    EXPECT_EQ(platform.messageBoxes[0].title, title);
    EXPECT_EQ(platform.messageBoxes[0].buttons, platform::MessageButtons::Ok);
}

// What the user sees and what the program does for each outcome.
void expectOutcome(Outcome outcome, bool passed, const FakePlatform& platform, const config::Settings& settings)
{
    EXPECT_EQ(passed, outcome == Outcome::Passes) << "the caller goes on only when the check has passed";
    switch (outcome) {
    case Outcome::Passes:
        EXPECT_TRUE(platform.messageBoxes.empty());
        EXPECT_TRUE(platform.openedUrls.isEmpty());
        // -1 is the recorded end status while end has not been called, as the loopback suite also
        // relies on before its verdict.
        EXPECT_EQ(platform.endStatus, -1) << "the program goes on";
        break;
    case Outcome::Unreachable:
        ASSERT_NO_FATAL_FAILURE(expectOnlyBox(platform, texts::UnreachableText, texts::UnreachableTitle));
        EXPECT_TRUE(platform.openedUrls.isEmpty());
        EXPECT_EQ(platform.endStatus, platform::ExitMakerUnreachable);
        break;
    case Outcome::Outdated:
        ASSERT_NO_FATAL_FAILURE(expectOnlyBox(platform, texts::OutdatedText, texts::OutdatedTitle));
        // Order matters: the home page is opened only after the box returns, and ending comes
        // last, so nothing runs after the program has ended.
        EXPECT_EQ(platform.events,
                  (QStringList{QStringLiteral("messageBox:") + texts::OutdatedTitle,
                               QStringLiteral("open:") + settings.makerHomeUrl,
                               QStringLiteral("end:") + QString::number(platform::ExitVersionOutdated)}))
            << "the box is closed before the home page opens, and the program ends last";
        break;
    }
}

// Runs a gate whose fetches answer at once; true when it passed.
bool runGate(StartupCheck& check)
{
    // The fake fetch calls done synchronously, so a passing run sets passed before run returns. A
    // failing run ends the program, and ProgramEnded is caught here so the test can go on to
    // inspect the fake.
    bool passed = false;
    try {
        check.run([&passed] { passed = true; });
    } catch (const ProgramEnded&) {
    }
    return passed;
}

// ---- The decisions, with a fake fetch.

struct GateCase {
    const char* name;
    // An empty string and a missing value are different cases: the empty string is a fetch that
    // yielded no text, and nullopt makes the fake fetch throw.
    std::optional<QString> homeText;  // none: fetching the home page fails
    QString versionText;
    Outcome outcome;
};

class StartupGate : public testing::TestWithParam<GateCase> {
protected:
    const config::Settings m_settings =
        config::Settings::forSites({QStringLiteral("http://forum.test"), QStringLiteral("http://maker.test")});
    FakePlatform m_platform;
    QStringList m_fetched;
};

TEST_P(StartupGate, PassesOnlyWhenTheSiteAnswersWithThisVersion)
{
    const GateCase& c = GetParam();
    // The fake routes by URL. Any URL but the home page gets the version text, so the test also
    // catches a gate that asks for a URL it shouldn't.
    StartupCheck check(m_platform, m_settings, [&](const QString& url, const StartupCheck::Done& done) {
        m_fetched.append(url);
        if (url != m_settings.makerHomeUrl)
            return done(c.versionText);
        // Stands for a fetch that fails outright; the gate must treat the exception like an
        // unreachable site and not let it escape.
        if (!c.homeText)
            throw std::runtime_error("no request object");
        done(*c.homeText);
    });

    const bool passed = runGate(check);

    expectOutcome(c.outcome, passed, m_platform, m_settings);
    if (c.outcome == Outcome::Unreachable) {
        EXPECT_EQ(m_fetched, QStringList{m_settings.makerHomeUrl}) << "the version file is never requested";
        return;
    }
    EXPECT_EQ(m_fetched, (QStringList{m_settings.makerHomeUrl, m_settings.versionFileUrl}));
    EXPECT_EQ(check.serverHomeText(), c.homeText.value_or(QString()));
    // The local version is "1.0", so the comparison cases below are all measured against exactly
    // that text.
    EXPECT_EQ(check.localVersionText(), QStringLiteral("1.0"));
    EXPECT_EQ(check.serverVersionText(), c.versionText);
}

const QString Home = QStringLiteral("<html><body>Tesselin软件工作室</body></html>");

// The home page only needs to be non-empty, so even an error page counts as reached. The version
// check is an exact text match: "1.0\n", " 1.0" and "1.00" are all outdated. An empty version file
// counts as outdated, not as unreachable.
INSTANTIATE_TEST_SUITE_P(
    Answers, StartupGate,
    testing::Values(
        GateCase{"HomeUnreachable", QString(), QStringLiteral("1.0"), Outcome::Unreachable},
        GateCase{"HomeFetchFails", std::nullopt, QStringLiteral("1.0"), Outcome::Unreachable},
        GateCase{"SameVersion", Home, QStringLiteral("1.0"), Outcome::Passes},
        GateCase{"HomeErrorPageCountsAsAnAnswer", QStringLiteral("<h1>404 Not Found</h1>"), QStringLiteral("1.0"),
                 Outcome::Passes},
        GateCase{"LineEndAfterVersion", Home, QStringLiteral("1.0\n"), Outcome::Outdated},
        GateCase{"BlankBeforeVersion", Home, QStringLiteral(" 1.0"), Outcome::Outdated},
        GateCase{"TrailingZero", Home, QStringLiteral("1.00"), Outcome::Outdated},
        GateCase{"NewerVersion", Home, QStringLiteral("1.1"), Outcome::Outdated},
        GateCase{"VersionFileUnreachable", Home, QString(), Outcome::Outdated}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// ---- The gate as the program builds it, against the maker site on loopback.

struct SiteCase {
    const char* name;
    // A plain function pointer is enough because every arrange lambda below captures nothing.
    void (*arrange)(MakerSite&);
    Outcome outcome;
    std::vector<std::string> requestedPaths;
};

class StartupGateOnLoopback : public testing::TestWithParam<SiteCase> {};

TEST_P(StartupGateOnLoopback, FetchesTheHomePageThenTheVersionFile)
{
    const SiteCase& c = GetParam();
    MakerSite site;
    c.arrange(site);
    // The maker URL points at the loopback host, so the real fetches reach the test's MakerSite.
    const config::Settings settings =
        config::Settings::forSites({QStringLiteral("http://forum.test"),
                                    QStringLiteral("http://") + QString::fromStdString(site.host())});
    // Message boxes and the end stay fake; the fetches run on the real event
    // loop, which the fake end must not throw through.
    FakePlatform fake;
    fake.endThrows = false;
    // Given only proxy settings, the check builds its own fetch, the same one the program uses.
    StartupCheck check(fake, settings, browser::ProxySettings::Environment);
    bool passed = false;

    check.run([&passed] { passed = true; });
    EXPECT_FALSE(passed) << "run returns before the answers are in";
    EXPECT_EQ(fake.endStatus, -1);
    // Either the continuation runs or end is called. The 30-second wait only ends early on one of
    // them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return passed || fake.endStatus != -1; }, 30000)) << "no verdict";

    expectOutcome(c.outcome, passed, fake, settings);
    EXPECT_EQ(site.requestedPaths(), c.requestedPaths);
}

// Down is refused before any request reaches the site, so no paths are recorded. An empty home
// page stops the check after "/". A missing version file yields a 404 body that differs from
// "1.0", so the result is Outdated.
INSTANTIATE_TEST_SUITE_P(
    Site, StartupGateOnLoopback,
    testing::Values(
        SiteCase{"Current", [](MakerSite&) {}, Outcome::Passes, {"/", "/version/quellon-online.txt"}},
        SiteCase{"Newer", [](MakerSite& site) { site.setVersionText("1.1"); }, Outcome::Outdated,
                 {"/", "/version/quellon-online.txt"}},
        SiteCase{"EmptyHomePage", [](MakerSite& site) { site.setEmptyHomePage(true); }, Outcome::Unreachable, {"/"}},
        SiteCase{"VersionFileMissing", [](MakerSite& site) { site.setNotFound(true); }, Outcome::Outdated,
                 {"/", "/version/quellon-online.txt"}},
        SiteCase{"Down", [](MakerSite& site) { site.setReachable(false); }, Outcome::Unreachable, {}}),
    [](const testing::TestParamInfo<SiteCase>& info) { return std::string(info.param.name); });

}  // namespace
