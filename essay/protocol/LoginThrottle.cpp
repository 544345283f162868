// The waits of addresses whose logins keep failing, and the one check each may have running.
#include "LoginThrottle.h"

#include <algorithm>

namespace qmk {

// An address with a check still running is refused before its wait is looked at, so each address
// has at most one password being hashed; an address with no wait may check at once, and one whose
// wait ends exactly at `now` may too.
bool AddressThrottle::MayCheck(const std::string& address, CollabTime now) const
{
    if (Checking(address))
        return false;
    const std::optional<CollabTime> end = WaitEnd(address);
    return !end || *end <= now;
}

std::optional<CollabTime> AddressThrottle::WaitEnd(const std::string& address) const
{
    // Below the free count there is no wait. With the defaults (5 free, 1 s first, 30 s longest),
    // the fifth failure already gives a 1 s wait, the seventh 4 s.
    const auto found = m_failures.find(address);
    if (found == m_failures.end() || found->second.count < m_limits.freeFailuresPerAddress)
        return std::nullopt;
    std::chrono::milliseconds wait = m_limits.firstWait;
    // Doubling stops once the wait reaches the longest, so a large count cannot overflow. Ten
    // failures double 1 s to 32 s, and the min below cuts that to 30 s.
    for (int beyond = found->second.count - m_limits.freeFailuresPerAddress; beyond > 0 && wait < m_limits.longestWait;
         --beyond)
        wait *= 2;
    return found->second.last + std::min(wait, m_limits.longestWait);
}

int AddressThrottle::RefusedLogins(const std::string& address, CollabTime now) const
{
    const auto found = m_failures.find(address);
    // An entry older than `memory` counts as zero here even though it stays in the table until the
    // next Failed.
    return found == m_failures.end() || now - found->second.last >= m_limits.memory ? 0 : found->second.count;
}

bool AddressThrottle::Checking(const std::string& address) const
{
    // The checks are keyed by ticket, so finding one by address scans every running check.
    return std::any_of(m_checking.begin(), m_checking.end(),
                       [&](const auto& entry) { return entry.second == address; });
}

void AddressThrottle::CheckStarted(const std::string& address, CheckTicket ticket)
{
    m_checking[ticket] = address;
}

// Gives nothing for a ticket never started or cleared by ForgetChecks, so a verdict for a stopped
// server finds no address.
std::optional<std::string> AddressThrottle::CheckEnded(CheckTicket ticket)
{
    const auto found = m_checking.find(ticket);
    if (found == m_checking.end())
        return std::nullopt;
    std::string address = std::move(found->second);
    m_checking.erase(found);
    return address;
}

void AddressThrottle::Failed(const std::string& address, CollabTime now)
{
    // Addresses quiet for long enough start afresh; dropping them here keeps the table small.
    std::erase_if(m_failures, [&](const auto& entry) { return now - entry.second.last >= m_limits.memory; });
    // A new or just-forgotten address gets a zeroed entry here, so its count starts at 1.
    Failures& failures = m_failures[address];
    ++failures.count;
    failures.last = now;
}

} // namespace qmk
