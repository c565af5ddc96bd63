/*
 * Hands a maker link's address to the system browser, and when none starts, logs the trouble and
 * shows the address in a message box.
 */
#include "app/MakerHomeLink.h"

#include "app/AppLog.h"
#include "app/WindowTexts.h"
#include "platform/Platform.h"
#include "platform/ProgramTitle.h"

namespace app {

void openMakerHomeLink(platform::Platform& platform, const QString& url)
{
    if (platform.openInSystemBrowser(url))
        return;
    qCWarning(appLog).noquote() << "no web browser could be started to show" << url
                                << "- set the desktop's default browser (xdg-settings set default-web-browser) or open it by hand";
    // The address is appended to the box's text, so the box names what to open by hand.
    platform.messageBox(texts::BrowserNotStartedText + url, platform::ProgramTitle, platform::MessageButtons::Ok);
}

}  // namespace app
