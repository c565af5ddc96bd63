// A logout link's click only starts a navigation, and the program then
// holds its one thread for 3000 ms (and on the way out ends right after).
// The logout must reach the forum and be answered during that wait, with no
// event handled on the UI thread.
#include "ProgramOnTestForum.h"

#include "platform/ExitStatus.h"
#include "app/WindowTexts.h"
#include "platform/ForumProfile.h"
#include "app/StatusTexts.h"

#include <functional>

using testing_support::ProgramEnded;

namespace {

class LogoutDuringBlockedWait;

struct WayOut {
    const char* name;
    std::function<void(LogoutDuringBlockedWait&)> takeIt;
};

void PrintTo(const WayOut& wayOut, std::ostream* os)
{
    *os << wayOut.name;
}

class LogoutDuringBlockedWait : public ProgramOnTestForum, public ::testing::WithParamInterface<WayOut> {
public:
    using ProgramOnTestForum::clickLoginButton;
    app::Program& program() { return *m_program; }
    testing_support::FakePlatform& fakePlatform() { return m_platform; }
};

const WayOut WaysOut[] = {
    {"LogoutButton",
     [](LogoutDuringBlockedWait& test) {
         test.clickLoginButton();
         EXPECT_EQ(test.program().window().loginButtonCaption(), texts::LoggedOut);
         EXPECT_EQ(test.fakePlatform().endStatus, -1);
     }},
    {"ConfirmedClose",
     [](LogoutDuringBlockedWait& test) {
         // Called directly rather than through close(): the fake end of the
         // program is an exception, which must not unwind through Qt's event
         // delivery.
         EXPECT_THROW(test.program().exitFlow().confirmClose(), ProgramEnded);
         EXPECT_EQ(test.fakePlatform().endStatus, platform::ExitNormal);
         const QStringList lastSteps = test.fakePlatform().events.mid(test.fakePlatform().events.size() - 3);
         EXPECT_EQ(lastSteps, (QStringList{QStringLiteral("messageBox:") + texts::ExitConfirmTitle,
                                           QStringLiteral("sleep:3000"), QStringLiteral("end:0")}));
     }},
    // SIGTERM, SIGINT, SIGHUP or the end of the desktop session.
    {"StopFromOutside",
     [](LogoutDuringBlockedWait& test) {
         EXPECT_THROW(test.program().stopNow(QStringLiteral("SIGTERM received")), ProgramEnded);
         EXPECT_EQ(test.fakePlatform().endStatus, platform::ExitNormal);
         EXPECT_EQ(test.fakePlatform().events.mid(test.fakePlatform().events.size() - 2),
                   (QStringList{QStringLiteral("sleep:3000"), QStringLiteral("end:0")}));
     }},
};

}  // namespace

TEST_P(LogoutDuringBlockedWait, TheForumAnswersTheLogoutWhileTheThreadWaits)
{
    startAndWaitForLoginPage();
    submitLogin({"demo", "demo123"});
    ASSERT_EQ(waitForNextPage(), loginUrl());
    m_program->session().onOutcomePollTick();
    ASSERT_EQ(loginButtonCaption(), texts::Online);
    ASSERT_TRUE(m_forum->isLoggedIn("demo"));

    holdNextLogoutWaitUntilTheForumAnswers();
    GetParam().takeIt(*this);

    EXPECT_TRUE(logoutAnsweredWhileHeld());
    const auto logouts = forumRequests("logout");
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].field("formhash"), m_forum->formhash());
    EXPECT_FALSE(m_forum->isLoggedIn("demo"));
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LogoutDuringBlockedWait, ::testing::ValuesIn(WaysOut),
                         [](const auto& info) { return std::string(info.param.name); });
