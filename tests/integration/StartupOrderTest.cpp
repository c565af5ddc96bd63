// The start-up order with the real window and engine: the login page that
// arrives while the start-up check waits is handled, with its blocking wait,
// only once the window has been shown and painted.
#include "PaintCounter.h"
#include "ProgramOnTestForum.h"

#include <QTest>

namespace {

using StartupOrder = ProgramOnTestForum;

}  // namespace

TEST_F(StartupOrder, TheWindowIsPaintedBeforeAPageLoadedDuringTheCheckIsHandled)
{
    testing_support::PaintCounter counter(m_program->window());
    bool visibleAtFirstWait = false;
    int paintsAtFirstWait = -1;
    m_platform.duringSleep = [&, holdLogoutWait = m_platform.duringSleep](int milliseconds) {
        if (m_platform.sleeps.size() == 1) {
            visibleAtFirstWait = m_program->window().isVisible();
            paintsAtFirstWait = counter.paints;
        }
        holdLogoutWait(milliseconds);
    };

    m_program->start([&] {
        QSignalSpy pages(&m_program->forumBrowser(), &browser::WebBrowser::DocumentComplete);
        ASSERT_TRUE(pages.wait(15000)) << "the login page arrives during the check";
    });
    EXPECT_TRUE(m_platform.sleeps.empty()) << "no page is handled before the window is shown";

    QTRY_VERIFY_WITH_TIMEOUT(loginButtonEnabled(), 15000);
    EXPECT_TRUE(visibleAtFirstWait);
    EXPECT_GE(paintsAtFirstWait, 1);
}
