#pragma once

#include "browser/contract/WebBrowser.h"

#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace check {

// Runs an action that makes the browser load a page (a Navigate, a click)
// and lets the event loop run until that page has loaded. The engine gives
// up on a load after its own transfer timeout and still reports a page (an
// empty one), so the limit only ends a wait for an action that loaded
// nothing. Returns the address of the page loaded; nothing when no page
// came within the limit. An action that throws (a refused form submission)
// ends it at once, without waiting: its exception passes through.
std::optional<QString> waitForPageAfter(browser::WebBrowser& browser, const std::function<void()>& action,
                      std::chrono::milliseconds limit);

}  // namespace check
