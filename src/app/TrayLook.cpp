/*
 * Maps each status text the login panel can show to a tray look and, for the looks that need the
 * user, to the advice a notification gives. The table is built on the first call and kept;
 * statusLookOf looks a text up by exact match.
 */
#include "app/TrayLook.h"

#include "app/StatusTexts.h"

#include <algorithm>

namespace app {

const std::vector<StatusLook>& statusLooks()
{
    // Only NeedsYou rows carry advice, since TrayDock notifies only for that look.
    static const std::vector<StatusLook> rows{
        {texts::StatusNotLoggedIn, TrayLook::LoggedOut, {}},
        {texts::StatusIncomplete, TrayLook::LoggedOut, {}},
        {texts::StatusLoggedOut, TrayLook::LoggedOut, {}},
        {texts::StatusLoggingIn, TrayLook::Working, {}},
        {texts::StatusReconnecting, TrayLook::Working, {}},
        {texts::StatusForumUnreachable, TrayLook::Working, {}},
        {texts::StatusVerifying, TrayLook::Working, {}},
        {texts::StatusOnline, TrayLook::Online, {}},
        {texts::StatusLoginFailed, TrayLook::NeedsYou, texts::AdviceLoginFailed},
        {texts::StatusAnswerNotUnderstood, TrayLook::NeedsYou, texts::AdviceAnswerNotUnderstood},
        {texts::StatusForumPageUnrecognised, TrayLook::NeedsYou, texts::AdviceForumPageUnrecognised},
        {texts::StatusLogoutNotConfirmed, TrayLook::NeedsYou, texts::AdviceLogoutNotConfirmed},
    };
    return rows;
}

StatusLook statusLookOf(const QString& status)
{
    const std::vector<StatusLook>& rows = statusLooks();
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const StatusLook& look) { return look.status == status; });
    // A text missing from the table keeps its own text and gets the Working look with no advice,
    // so it changes the icon but never raises a notification.
    if (row == rows.end())
        return {status, TrayLook::Working, {}};
    return *row;
}

}  // namespace app
