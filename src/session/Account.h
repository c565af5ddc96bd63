#pragma once

#include <QString>

namespace session {

// The forum account a login is made with. Handed to the session by value;
// the session wipes its copy of the password once it is no longer needed.
struct Account {
    QString name;
    QString password;
};

}  // namespace session
