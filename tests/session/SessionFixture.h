#pragma once

#include "FakeBrowser.h"
#include "FakePlatform.h"
#include "FakeSessionView.h"
#include "FakeTimer.h"
#include "platform/ExitStatus.h"
#include "platform/Settings.h"
#include "platform/Texts.h"
#include "session/ForumSession.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

// Readable QString output in failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace session_tests {

using testing_support::FakeBrowser;
using testing_support::FakeDocument;
using testing_support::FakeElement;
using testing_support::FakePlatform;
using testing_support::FakeSessionView;
using testing_support::FakeTimer;
using testing_support::ProgramEnded;

// Table rows that carry a name print as that name in failure messages.
template <typename Case>
    requires requires(const Case& row) { row.name; }
void PrintTo(const Case& row, std::ostream* out)
{
    *out << row.name;
}

// The window around a ForumSession: fake controls, browser, timers and
// desktop sharing one event log, with the timers and DocumentComplete wired to
// the session as the window wires them.
class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        timer1.onTick([this] { session.onTimer1Tick(); });
        timer2.onTick([this] { session.onTimer2Tick(); });
        timer3.onTick([this] { session.onTimer3Tick(); });
        timer4.onTick([this] { session.onTimer4Tick(); });
        QObject::connect(&forum, &browser::WebBrowser::DocumentComplete, &forum,
                         [this] { session.onDocumentComplete(); });
    }

    // Puts the window into a session state with both boxes holding these texts.
    void enterState(const QString& caption, const QString& account = QStringLiteral("Abc"),
                    const QString& password = QStringLiteral("pw"))
    {
        view.caption = caption;
        view.account = account;
        view.password = password;
    }

    QStringList& events() { return desktop.events; }

    // The unexpected-error style: the last of `boxes` message boxes shows the
    // description, and the program ends with ExitUnexpectedError.
    void expectUnexpectedError(const QString& description, std::size_t boxes = 1)
    {
        ASSERT_EQ(desktop.messageBoxes.size(), boxes);
        EXPECT_EQ(desktop.messageBoxes.back().text, description);
        EXPECT_EQ(desktop.endStatus, platform::ExitUnexpectedError);
    }

    const QString forumLoginUrl = QStringLiteral("http://forum.test/logging.php?action=login");
    const QString forumLogoutUrl = QStringLiteral("http://forum.test/logging.php?action=logout");

    FakePlatform desktop;
    FakeSessionView view{desktop.events};
    FakeBrowser forum{desktop.events};
    FakeTimer timer1{1000, true};
    FakeTimer timer2{60000};
    FakeTimer timer3{1000};
    FakeTimer timer4{3000};
    const platform::Settings settings =
        platform::Settings::forHosts(QStringLiteral("forum.test"), QStringLiteral("maker.test"));
    session::ForumSession session{view, forum, timer2, timer3, timer4, desktop, settings};
};

}  // namespace session_tests
