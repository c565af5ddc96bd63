#include "app/Program.h"

#include "app/LoadHandler.h"
#include "app/MakerHomeLink.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"

namespace app {

Program::Program(platform::Platform& platform, platform::Tray& tray, const platform::Settings& settings)
    : m_platform(platform)
    , m_settings(settings)
    , m_exitFlow(
          platform, [this] { return m_session.state(); }, [this] { m_session.clickLogoutLinks(); })
    , m_window(tray, m_exitFlow)
    , m_session(m_window, m_forumBrowser, m_timers.timers, platform, m_settings)
{
    // Only the forum's own host may receive the password.
    m_forumBrowser.setPasswordOrigin(QUrl(m_settings.ForumLoginUrl));
    QObject::connect(&m_window, &Frmhome::loginButtonClicked, &m_window, [this] { m_session.onLoginButton(); });
    QObject::connect(&m_window, &Frmhome::makerLinkClicked, &m_window, [this] { openMakerHome(); });
}

void Program::start(const std::function<void()>& startupCheck)
{
    platform::runGuarded(m_platform, [&] {
        runLoadHandler(LoadContext{
            .window = m_window,
            .forum = m_forumBrowser,
            .advertising = m_advertisingBrowser,
            .settings = m_settings,
            .startupCheck = startupCheck,
        });
    });
    m_window.show();
}

void Program::logInWhenTheLoginPageIsShown(const QString& account, QString password)
{
    m_autoLogin = std::make_unique<AutoLogin>(m_window, account, std::move(password));
}

void Program::openMakerHome()
{
    platform::runGuarded(m_platform, [this] { openMakerHomeLink(m_platform, m_settings.MakerHomeUrl); });
}

}  // namespace app
