// One account as the service keeps it, against test forums that differ
// from the classic one the ways other sites do (ForumVariants.h), with the
// default profile: it logs in, stays online through a keep-alive reload,
// is logged in again after the forum forgets it, and its logout is
// confirmed only by a guest's page. The timers are fake.
#include "AccountUnderTest.h"
#include "TestForum.h"

#include <gtest/gtest.h>

#include <algorithm>

using session::SessionState;
using testing_support::TestForum;
using testing_support::TestForumOptions;

namespace {

struct VariantCase {
    const char* variant;  // a name of ForumVariants, or "" for the classic forum
    const char* guestPhrases;  // the profile's guest-phrases
    session::LogoutResult logout;
};

void PrintTo(const VariantCase& given, std::ostream* out)
{
    *out << (*given.variant ? given.variant : "classic");
}

class VariantsOnTestForum : public ::testing::TestWithParam<VariantCase> {
protected:
    VariantsOnTestForum()
    {
        TestForumOptions options;
        if (*GetParam().variant)
            EXPECT_TRUE(testing_support::enableVariant(options.variants, GetParam().variant));
        m_forum = std::make_unique<TestForum>(options);
        config::ForumProfile profile;
        if (*GetParam().guestPhrases)
            profile.guestPhrases = QStringList{QString::fromUtf8(GetParam().guestPhrases)};
        m_settings = config::Settings::forSites(
            {QString::fromStdString(m_forum->baseUrl()), QStringLiteral("http://maker.test")}, profile);
        m_demo = std::make_unique<AccountUnderTest>("demo", "demo123", m_network, m_settings);
    }

    std::unique_ptr<TestForum> m_forum;
    config::Settings m_settings;
    browser::NetworkHost m_network;
    std::unique_ptr<AccountUnderTest> m_demo;  // last: destroyed first
};

}  // namespace

TEST_P(VariantsOnTestForum, StaysOnlineComesBackAfterADropAndLogsOutAsConfirmedAsTheSiteAllows)
{
    AccountUnderTest& demo = *m_demo;
    demo.session.start();
    ASSERT_TRUE(demo.settleUntil([&] { return demo.session.state() == SessionState::Online || demo.endings > 0; }));
    ASSERT_EQ(demo.session.state(), SessionState::Online);
    ASSERT_TRUE(m_forum->isLoggedIn("demo"));
    ASSERT_TRUE(demo.settleUntil([&] { return !demo.timers.settle.isEnabled(); }));

    demo.pagesSeen = int(demo.pages.count());
    demo.keepAlive.fire();
    ASSERT_TRUE(demo.nextPageSettles());
    EXPECT_EQ(demo.session.state(), SessionState::Online) << "the reloaded member page shows the member's signs";

    // The forum forgets the login; the next keep-alive finds out and logs in again.
    ASSERT_TRUE(m_forum->dropLogin("demo"));
    demo.keepAlive.fire();
    ASSERT_TRUE(demo.settleUntil([&] { return m_forum->isLoggedIn("demo") && demo.session.state() == SessionState::Online; }))
        << "state " << session::describe(demo.session.state());
    ASSERT_TRUE(demo.settleUntil([&] { return !demo.timers.settle.isEnabled(); }));
    EXPECT_EQ(demo.endings, 0);

    EXPECT_EQ(demo.logOutAndWait(), GetParam().logout);
    EXPECT_FALSE(m_forum->isLoggedIn("demo")) << "the forum saw the logout, confirmed or not";
}

INSTANTIATE_TEST_SUITE_P(
    Variants, VariantsOnTestForum,
    ::testing::Values(VariantCase{"", "", session::LogoutResult::Confirmed},
                      VariantCase{"login-link-parameters", "", session::LogoutResult::Confirmed},
                      VariantCase{"logout-confirmation", "", session::LogoutResult::Confirmed},
                      VariantCase{"login-box", "", session::LogoutResult::Confirmed},
                      VariantCase{"name-case", "", session::LogoutResult::Confirmed},
                      // Without a phrase for its guest pages, a logout there cannot be confirmed.
                      VariantCase{"guest-without-signs", "", session::LogoutResult::NotConfirmed},
                      VariantCase{"guest-without-signs", "您尚未登录", session::LogoutResult::Confirmed}),
    [](const auto& info) {
        std::string name = *info.param.variant ? info.param.variant : "classic";
        std::replace(name.begin(), name.end(), '-', '_');
        return name + (*info.param.guestPhrases ? "_with_guest_phrases" : "");
    });
