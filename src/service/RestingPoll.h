#pragma once

#include "platform/Timer.h"

#include <functional>

namespace service {

// The outcome poll of an account without a window. Each tick judges the
// current page, the account's name and the session state; with nobody
// typing, only a page load or a tick itself changes them. So once a tick has
// judged the page while the account may rest (it is online), every further
// tick would repeat it word for word: the poll rests until the next page
// load, or until the session switches it on again, instead of waking the
// account's thread every second for days. While it rests it still counts
// as on.
class RestingPoll final : public platform::Timer {
public:
    RestingPoll(platform::Timer& ticks, std::function<bool()> mayRest);

    void setEnabled(bool on) override;
    bool isEnabled() const override { return m_on; }
    int interval() const override { return m_ticks.interval(); }
    void onTick(std::function<void()> handler) override;

    // A page has loaded: the next ticks judge it.
    void pageLoaded();

private:
    void tick();
    void wake();

    platform::Timer& m_ticks;
    std::function<bool()> m_mayRest;
    std::function<void()> m_handler;
    bool m_on = false;
    bool m_resting = false;
};

}  // namespace service
