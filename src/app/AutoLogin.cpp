#include "app/AutoLogin.h"

#include "app/AppLog.h"
#include "app/Frmhome.h"
#include "app/WindowTexts.h"
#include "credentials/SecretText.h"

namespace app {

AutoLogin::AutoLogin(Frmhome& window, QString account, QString password)
    : m_window(window)
    , m_account(std::move(account))
    , m_password(std::move(password))
{
    // Queued: the page-load handler that enabled the button finishes first,
    // and the click then comes as a user's would, from the event loop.
    m_waitingForLoginPage =
        connect(&m_window, &Frmhome::loginButtonBecameUsable, this, &AutoLogin::logIn, Qt::QueuedConnection);
}

AutoLogin::~AutoLogin()
{
    credentials::wipe(m_password);
}

void AutoLogin::logIn()
{
    // Events queued before this one may have changed the window meanwhile.
    if (m_window.loginButtonCaption() != texts::LoggedOut) {
        disconnect(m_waitingForLoginPage);
        credentials::wipe(m_password);
        qCInfo(appLog) << "a login was started by hand before the keyring login; the keyring login is dropped";
        return;
    }
    if (!m_window.loginButtonEnabled()) {
        qCInfo(appLog) << "the login button is disabled again; the keyring login waits for the next login page";
        return;
    }
    disconnect(m_waitingForLoginPage);
    qCInfo(appLog).noquote() << "logging" << m_account << "in with the password from the keyring";
    m_window.typeCredentials(m_account, m_password);
    credentials::wipe(m_password);
    m_window.pressLoginButton();
}

}  // namespace app
