/*
 * Confirms a close request with the user and then either lets the window close, when no login is
 * active, or starts the session's logout and ends the program from the logout's callback. The
 * whole exchange runs inside runGuarded, and the result stays false unless the logged-out branch
 * is reached.
 */
#include "app/ExitFlow.h"

#include "app/AppLog.h"
#include "app/WindowTexts.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"


namespace app {

ExitFlow::ExitFlow(platform::Platform& platform, std::function<session::SessionState()> sessionState,
                   LogOutNow logOutNow)
    : m_platform(platform)
    , m_sessionState(std::move(sessionState))
    , m_logOutNow(std::move(logOutNow))
{
}

bool ExitFlow::confirmClose()
{
    bool mayClose = false;
    platform::runGuarded(m_platform, [this, &mayClose] {
        const int answer = m_platform.messageBox(texts::ExitConfirmText, texts::ExitConfirmTitle,
                                                 platform::MessageButtons::OkCancel);
        if (answer != platform::MessageBoxOk)
            return;
        // Read after the answer: a state change made while the box was open counts.
        const session::SessionState state = m_sessionState();
        if (state == session::SessionState::LoggedOut) {
            qCInfo(appLog) << "exit confirmed";
            mayClose = true;
            return;
        }
        qCInfo(appLog) << "exit confirmed while" << session::describe(state) << "- logging out first";
        // The window stays open meanwhile, since mayClose is still false; endNow ends the program
        // once the logout's result arrives, whatever it is.
        m_logOutNow([this](session::LogoutResult) { m_platform.endNow(platform::ExitNormal); });
    });
    return mayClose;
}

}  // namespace app
