#pragma once

#include <QString>

#include <vector>

namespace app {

// What the tray icon shows of the session at a glance.
enum class TrayLook {
    Online,     // the forum greets the member
    Working,    // logging in, logging in again, or waiting to retry on its own
    NeedsYou,   // stopped on something only the user can mend
    LoggedOut,  // no login, nor one under way
};

// A status text of the login panel, the tray look it stands for and, for the
// looks that need the user, what to do: the desktop notification says it.
struct StatusLook {
    QString status;
    TrayLook look;
    QString whatToDo;
};

// Every status text the login panel shows, each with its look. A new status
// text gets its row here; the width test renders every row's text.
const std::vector<StatusLook>& statusLooks();

// The row of this status text; a text without a row stands for Working, so an
// unforeseen text never raises an alarm of its own.
StatusLook statusLookOf(const QString& status);

}  // namespace app
