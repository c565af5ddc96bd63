/*
 * Builds and runs the whole program. Both public constructors delegate to a private one that
 * either owns Qt timers or borrows the caller's. Construction ties the exit flow to the session
 * through lambdas, gives the panel its session, limits the password to the forum's origin and
 * connects the window's clicks. start runs the load handler, whose last step is the caller's
 * start-up check; only once that check passes does afterStartupCheck hand a keyring login to the
 * session and show the window.
 */
#include "app/Program.h"

#include "app/AppLog.h"
#include "app/LoadHandler.h"
#include "app/MakerHomeLink.h"
#include "platform/ExitStatus.h"
#include "platform/FailureStyles.h"
#include "platform/Platform.h"

namespace app {

Program::Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings)
    : Program(platform, tray, settings, std::make_unique<session::QtSessionTimers>(), nullptr)
{
}

Program::Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings,
                 const session::SessionTimers& timers)
    : Program(platform, tray, settings, nullptr, &timers)
{
}

// Exactly one of ownTimers and timers is given, as the public constructors do. m_timers is taken
// from the caller's timers or from the owned QtSessionTimers, which works because m_ownTimers is
// declared before m_timers.
Program::Program(platform::Platform& platform, platform::Tray& tray, const config::Settings& settings,
                 std::unique_ptr<session::QtSessionTimers> ownTimers, const session::SessionTimers* timers)
    : m_platform(platform)
    , m_settings(settings)
    , m_ownTimers(std::move(ownTimers))
    , m_timers(timers ? *timers : m_ownTimers->timers)
    , m_exitFlow(
          platform, [this] { return m_session.state(); },
          [this](session::ForumSession::ExitLogoutDone done) { m_session.logOutNow(std::move(done)); })
    , m_window(tray, m_exitFlow)
    , m_loginPanel(m_window, platform)
    , m_session(m_loginPanel, m_forumBrowser, m_timers, platform, m_settings)
{
    // This happens in the body rather than the initialiser list, because the session is itself
    // built from the panel and exists only after it.
    m_loginPanel.drive(m_session);
    // Only the forum's own origin (scheme, host, port) may receive the password.
    m_forumBrowser.setPasswordOrigin(QUrl(m_settings.forumLoginUrl));
    m_window.setForumHost(QUrl(m_settings.forumLoginUrl).adjusted(QUrl::RemoveUserInfo).authority());
    QObject::connect(&m_window, &Frmhome::loginButtonClicked, &m_window,
                     [this] { platform::runGuarded(m_platform, [this] { m_loginPanel.loginButtonPressed(); }); });
    QObject::connect(&m_window, &Frmhome::makerLinkClicked, &m_window, [this] { openMakerHome(); });
}

void Program::start(const StartupCheck& startupCheck, std::optional<session::Account> keyringLogin)
{
    platform::runGuarded(m_platform, [&] {
        // The load handler runs the start-up steps and ends with the startupCheck member, which
        // passes the keyring login on to afterStartupCheck once the check has passed.
        runLoadHandler(LoadContext{
            .window = m_window,
            .forum = m_forumBrowser,
            .advertising = m_advertisingBrowser,
            .settings = m_settings,
            .startupCheck =
                [&] {
                    // The login moves on from here, so that no copy of its password is left behind.
                    startupCheck([this, login = std::move(keyringLogin)]() mutable {
                        afterStartupCheck(std::move(login));
                    });
                },
        });
    });
}

void Program::afterStartupCheck(std::optional<session::Account> keyringLogin)
{
    platform::runGuarded(m_platform, [&] {
        if (keyringLogin) {
            qCInfo(appLog).noquote() << "logging" << keyringLogin->name << "in with the password from the keyring";
            // The name and password are typed into the window first, so the panel shows the
            // account the session is about to log in with; the account is then moved into the
            // session.
            m_window.typeCredentials(keyringLogin->name, keyringLogin->password);
            m_session.logIn(std::move(*keyringLogin));
        }
    });
    m_window.show();
}

void Program::stopNow(const QString& why)
{
    qCInfo(appLog).noquote() << why << "- ending the program";
    // The program ends when the logout reports back, whatever its result says.
    m_session.logOutNow([this](session::LogoutResult) { m_platform.endNow(platform::ExitNormal); });
}

void Program::openMakerHome()
{
    platform::runGuarded(m_platform, [this] { openMakerHomeLink(m_platform, m_settings.makerHomeUrl); });
}

}  // namespace app
