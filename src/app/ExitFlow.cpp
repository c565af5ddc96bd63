#include "app/ExitFlow.h"

#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"
#include "platform/Texts.h"
#include "session/SessionContext.h"

namespace app {

ExitFlow::ExitFlow(platform::Platform& platform, std::function<QString()> sessionState)
    : m_platform(platform)
    , m_sessionState(std::move(sessionState))
{
}

void ExitFlow::setClickLogoutLinks(std::function<void()> clickLogoutLinks)
{
    m_clickLogoutLinks = std::move(clickLogoutLinks);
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
        if (m_sessionState() == texts::LoggedOut) {
            mayClose = true;
            return;
        }
        m_clickLogoutLinks();
        m_platform.sleep(session::ForumWaitMilliseconds);
        m_platform.endNow(platform::ExitNormal);
    });
    return mayClose;
}

}  // namespace app
