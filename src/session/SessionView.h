#pragma once

#include "session/SessionState.h"

#include <QString>

namespace session {

// What the session reads from and shows on the window's login panel. The
// window implements it with real widgets; tests with a plain record.
class SessionView {
public:
    virtual ~SessionView() = default;

    // The two boxes the user types into; read at the moment of use, never kept.
    virtual QString accountName() const = 0;
    virtual QString password() const = 0;
    // Empties the account box, then the password box.
    virtual void clearCredentials() = 0;
    // Whether the user can edit the two boxes.
    virtual void setCredentialsEditable(bool editable) = 0;
    // Gives the account box the keyboard focus; throws std::runtime_error
    // when it cannot take it (for instance while it is not editable).
    virtual void focusAccountName() = 0;

    // The login button shows the state in its caption; it stays disabled
    // until the forum's login page has been seen.
    virtual void showState(SessionState state) = 0;
    virtual void setLoginButtonEnabled(bool enabled) = 0;

    virtual void showStatus(const QString& status) = 0;
    virtual void showRunTime(const QString& runTime) = 0;

    // Keeps the address of a link the logout scan examined.
    virtual void recordVisitedLink(const QString& address) = 0;

    // Tells the user, wherever the window is (in the tray too), that the
    // forum dropped the login and would not take it back.
    virtual void announceLoginLost(const QString& notice) = 0;
};

}  // namespace session
