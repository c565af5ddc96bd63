/*
 * Keeps, per account name, an optional last-seen time and a running credit. touch adds the clamped
 * gap since last seen. logOut and drop both end a login by clearing last seen, with or without
 * that final credit.
 */
#include "OnlineLedger.h"

#include <algorithm>

namespace testing_support {

OnlineLedger::OnlineLedger(std::chrono::milliseconds timeToLive)
    : m_timeToLive(timeToLive)
{
}

void OnlineLedger::logIn(const std::string& account, Clock::time_point now)
{
    // Creates the member on its first login; a later login only resets last seen and keeps the
    // credit earned so far.
    m_members[account].lastSeen = now;
}

std::chrono::milliseconds OnlineLedger::touch(const std::string& account, Clock::time_point now)
{
    // operator[] adds an entry for an unknown account; with no last-seen time it is credited
    // nothing and reports zero.
    Member& member = m_members[account];
    if (member.lastSeen) {
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(now - *member.lastSeen);
        // A clock that goes backwards credits nothing, and a 90 s gap with a 60 s time-to-live
        // credits 60 s.
        member.credited += std::clamp(gap, std::chrono::milliseconds(0), m_timeToLive);
        member.lastSeen = now;
    }
    return member.credited;
}

std::chrono::milliseconds OnlineLedger::logOut(const std::string& account, Clock::time_point now)
{
    const std::chrono::milliseconds total = touch(account, now);
    m_members[account].lastSeen.reset();
    return total;
}

std::chrono::milliseconds OnlineLedger::drop(const std::string& account)
{
    Member& member = m_members[account];
    member.lastSeen.reset();
    return member.credited;
}

bool OnlineLedger::isLoggedIn(const std::string& account) const
{
    const auto it = m_members.find(account);
    return it != m_members.end() && it->second.lastSeen.has_value();
}

std::chrono::milliseconds OnlineLedger::credited(const std::string& account) const
{
    const auto it = m_members.find(account);
    return it == m_members.end() ? std::chrono::milliseconds(0) : it->second.credited;
}

}  // namespace testing_support
