// The start-up order with the real window and engine: a login page that
// arrives while the start-up check waits is judged once it has settled,
// and nothing it leads to holds up the window.
#include "PaintCounter.h"
#include "ProgramOnTestForum.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using StartupOrder = ProgramOnTestForum;

}  // namespace

TEST_F(StartupOrder, TheWindowIsShownAtOnceAndTheLoginPageLoadedDuringTheCheckStillCounts)
{
    testing_support::PaintCounter counter(m_program->window());

    m_program->start([&](const std::function<void()>& passed) {
        QSignalSpy pages(&m_program->forumBrowser(), &browser::WebBrowser::documentComplete);
        ASSERT_TRUE(pages.wait(15000)) << "the login page arrives during the check";
        passed();
    });
    EXPECT_TRUE(m_program->window().isVisible());
    EXPECT_FALSE(loginButtonEnabled()) << "not before the page has settled";
    QTRY_VERIFY_WITH_TIMEOUT(counter.paints >= 1, 15000);

    settle();
    EXPECT_TRUE(loginButtonEnabled());
}
