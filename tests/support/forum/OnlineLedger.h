#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace testing_support {

// Who is logged in and how much online time each member has been credited:
// the sum of the gaps between a member's authenticated requests, each gap
// capped at the time-to-live (a member silent for longer was offline for
// the rest of the gap). Not thread-safe: the forum locks around it.
class OnlineLedger {
public:
    using Clock = std::chrono::steady_clock;

    explicit OnlineLedger(std::chrono::milliseconds timeToLive);

    void logIn(const std::string& account, Clock::time_point now);
    // Credits the gap since the member's last request; returns the total.
    std::chrono::milliseconds touch(const std::string& account, Clock::time_point now);
    // Credits the last gap and ends the login; returns the total.
    std::chrono::milliseconds logOut(const std::string& account, Clock::time_point now);
    // Ends the login without crediting the time since the member's last
    // request, as a forum that forgets a session does; returns the total.
    std::chrono::milliseconds drop(const std::string& account);

    bool isLoggedIn(const std::string& account) const;
    std::chrono::milliseconds credited(const std::string& account) const;

private:
    struct Member {
        std::optional<Clock::time_point> lastSeen;  // set while logged in
        std::chrono::milliseconds credited{0};
    };

    std::chrono::milliseconds m_timeToLive;
    std::map<std::string, Member> m_members;
};

}  // namespace testing_support
