// How often logins may fail before they are slowed: per connection and per peer address.
#pragma once

#include "PasswordChecker.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace qmk {

using CollabClock = std::chrono::steady_clock;
using CollabTime = CollabClock::time_point;

struct LoginLimits {
    // A connection is closed after this many refused logins (no such account, wrong password).
    int failuresPerConnection = 3;
    // An address's first refused logins cost it nothing...
    int freeFailuresPerAddress = 5;
    // ...then each further login from it waits this long after its last failure, twice as long per
    // further failure, up to the longest wait.
    std::chrono::milliseconds firstWait = std::chrono::seconds(1);
    std::chrono::milliseconds longestWait = std::chrono::seconds(30);
    // An address is forgotten this long after its last failure.
    std::chrono::milliseconds memory = std::chrono::minutes(10);
};

// Per peer address: whether one of its passwords is being checked (one at a time, so a single address
// cannot fill the checking thread's queue), and how long its next login waits after failures. A login
// accepted from an address clears its failures.
class AddressThrottle {
public:
    explicit AddressThrottle(const LoginLimits& limits) : m_limits(limits) {}

    // The address has no check running and its wait is over.
    bool MayCheck(const std::string& address, CollabTime now) const;
    // When the address's wait ends; nothing when it has none.
    std::optional<CollabTime> WaitEnd(const std::string& address) const;
    bool Checking(const std::string& address) const;
    std::size_t ChecksRunning() const { return m_checking.size(); }
    // The address's refused logins it is still remembered for.
    int RefusedLogins(const std::string& address, CollabTime now) const;

    void CheckStarted(const std::string& address, CheckTicket ticket);
    // The check has ended: the address it ran for, or nothing for a check forgotten meanwhile.
    std::optional<std::string> CheckEnded(CheckTicket ticket);
    // Checks still running will end unheard of (the server stopped).
    void ForgetChecks() { m_checking.clear(); }

    void Failed(const std::string& address, CollabTime now);
    void Succeeded(const std::string& address) { m_failures.erase(address); }

private:
    struct Failures {
        int count = 0;
        CollabTime last;
    };

    LoginLimits m_limits;
    std::map<std::string, Failures> m_failures;
    std::map<CheckTicket, std::string> m_checking;
};

} // namespace qmk
