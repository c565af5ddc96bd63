#pragma once

#include "browser/contract/WebBrowser.h"
#include "platform/Expected.h"

#include <QString>

#include <chrono>
#include <functional>

namespace check {

// Runs an action that makes the browser load a page (a navigate, a click)
// and lets the event loop run until that page has loaded. The engine gives
// up on a load after its own transfer timeout and still reports a page (an
// empty one), so the limit only ends a wait for an action that loaded
// nothing. Returns the address of the page loaded, or why there is none
// (no page came within the limit). An action that throws (a refused form
// submission) ends it at once, without waiting: its exception passes through.
platform::Expected<QString, QString> waitForPageAfter(browser::WebBrowser& browser,
                                                      const std::function<void()>& action,
                                                      std::chrono::milliseconds limit);

}  // namespace check
