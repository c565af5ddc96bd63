#pragma once

#include "check/CheckContext.h"
#include "session/Account.h"

namespace check {

// How the forum answered the login, as a session would take it.
enum class LoginAnswer { Accepted, Refused, NotRecognised };

// The login itself: optionally one wrong login first, to see the refusal;
// then the login as a session sends it, and its answer judged.
class LoginCheck {
public:
    explicit LoginCheck(CheckContext& context);

    // Sends one login with a wrong password and judges the refusal, then
    // loads the login page again.
    void checkRefusal(const QString& account);
    // Fills the form on the current page as a session does, wipes the
    // password and presses the submit control once. False when the login
    // was not sent or not answered.
    bool submitLogin(session::Account& account);
    LoginAnswer judgeAnswer(const QString& account);

private:
    CheckContext& m_context;
};

}  // namespace check
