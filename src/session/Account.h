#pragma once

#include "credentials/PasswordSource.h"

#include <QString>

namespace session {

// The forum account a login is made with. Handed to the session by value;
// the session wipes its copy of the password once it is no longer needed.
struct Account {
    QString name;
    QString password;
    // Where the password came from, for the words after a refused login
    // (credentials::rightPasswordAdvice); quellon-onlined sets it.
    credentials::PasswordOrigin passwordOrigin = {};
};

}  // namespace session
