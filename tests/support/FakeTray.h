#pragma once

#include "platform/Tray.h"

#include <vector>

namespace testing_support {

// A notification area for tests: records what was added and removed, shows
// whether an icon is up, and lets the test send the icon's mouse messages.
class FakeTray final : public platform::Tray {
public:
    bool isAvailable() const override { return available; }

    void add(const platform::TrayIconData& record) override
    {
        added.push_back(record);
        iconShown = true;
    }

    void remove() override
    {
        ++removals;
        iconShown = false;
    }

    void onMouseMessage(std::function<void(int message)> handler) override { m_handler = std::move(handler); }

    // Reports a mouse message of the icon, as the desktop would.
    void report(int message)
    {
        if (m_handler)
            m_handler(message);
    }

    bool available = true;
    bool iconShown = false;
    std::vector<platform::TrayIconData> added;  // every record, in order
    int removals = 0;

private:
    std::function<void(int)> m_handler;
};

}  // namespace testing_support
