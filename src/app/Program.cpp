#include "app/Program.h"

#include "app/LoadHandler.h"
#include "platform/FailureStyles.h"

namespace app {

Program::Program(platform::Platform& platform, platform::Tray& tray, const platform::Settings& settings)
    : m_platform(platform)
    , m_settings(settings)
    , m_window(platform, tray, m_settings)
    , m_session(m_window, m_webBrowser1, m_window.timer2(), m_window.timer3(), m_window.timer4(), platform,
                m_settings)
{
    m_webBrowser1.setPasswordOrigin(QUrl(m_settings.ForumLoginUrl));
    // The session's handlers apply their own failure styles.
    QObject::connect(&m_window, &Frmhome::command1Clicked, &m_window, [this] { m_session.onCommand1Click(); });
    m_window.timer1().onTick([this] { m_session.onTimer1Tick(); });
    m_window.timer2().onTick([this] { m_session.onTimer2Tick(); });
    m_window.timer3().onTick([this] { m_session.onTimer3Tick(); });
    m_window.timer4().onTick([this] { m_session.onTimer4Tick(); });
    QObject::connect(&m_webBrowser1, &browser::WebBrowser::DocumentComplete, &m_window,
                     [this] { m_session.onDocumentComplete(); });
    m_window.exitFlow().setClickLogoutLinks([this] { m_session.ClickLogoutLinks(); });
}

void Program::start(const std::function<void()>& startupCheck)
{
    platform::runGuarded(m_platform, [&] {
        runLoadHandler(LoadContext{
            .window = m_window,
            .forum = m_webBrowser1,
            .advertising = m_webBrowser2,
            .settings = m_settings,
            .startupCheck = startupCheck,
        });
    });
    m_window.show();
}

}  // namespace app
