#pragma once

#include "DemoCommands.h"
#include "TestForum.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include <signal.h>

// The demo server's console: obeys the commands read from standard input,
// makes the forum forget every login once at the set time after the first
// login, and runs until SIGINT or SIGTERM.
class DemoControl {
public:
    using Print = std::function<void(const std::string& line)>;

    // The stop signals must be blocked in every thread already. Throws
    // std::system_error when the signal descriptor or the pipe cannot be made.
    DemoControl(std::optional<std::chrono::seconds> dropLoginsAfter, const sigset_t& stopSignals);
    ~DemoControl();
    DemoControl(const DemoControl&) = delete;
    DemoControl& operator=(const DemoControl&) = delete;

    // Any thread (the forum's onEvent) may call it: the first call starts the
    // countdown to the drop.
    void loginSucceeded();

    // Serves the commands and the countdown until a stop signal arrives.
    // What it does goes to report, what goes wrong to complain.
    void run(testing_support::TestForum& forum, const Print& report, const Print& complain);

private:
    // Reads what standard input has; false once it is over or unreadable.
    bool readCommands(testing_support::TestForum& forum, const Print& report, const Print& complain);
    void obey(const std::string& line, testing_support::TestForum& forum, const Print& report,
              const Print& complain);

    const std::optional<std::chrono::seconds> m_dropLoginsAfter;
    int m_signals = -1;
    int m_wake[2] = {-1, -1};  // written once, at the first login
    std::atomic<bool> m_loginSeen{false};
    CommandLineSplitter m_lines;
};
