#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>

namespace app {

class Frmhome;

// Logs the account in once, as the user would, with the password read from
// the keyring at start-up: when the forum's login page has made the login
// button usable, it types the account and the password into the window's
// two boxes and clicks the login button. After that one login it does
// nothing more; a refusal is handled as a typed one is, and not retried.
class AutoLogin final : public QObject {
    Q_OBJECT
public:
    AutoLogin(Frmhome& window, QString account, QString password);
    AutoLogin(const AutoLogin&) = delete;
    AutoLogin& operator=(const AutoLogin&) = delete;
    ~AutoLogin() override;

private:
    void logIn();

    Frmhome& m_window;
    const QString m_account;
    QString m_password;  // held only until the password box has it
    QMetaObject::Connection m_waitingForLoginPage;
};

}  // namespace app
