// Checks login passwords against their stored form on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace qmk {

// Tells one check's verdict from the others.
using CheckTicket = std::uint64_t;

struct PasswordCheck {
    CheckTicket ticket = 0;
    std::string stored;    // the hashed form, or a plain password of an older account file
    std::string candidate; // what the peer sent
};

struct PasswordVerdict {
    CheckTicket ticket = 0;
    bool matches = false;
};

// A hash takes a tenth of a second or more: checked here, it never holds up the thread that runs the
// sockets. Checks run one after another in the order they were submitted. The checking thread touches
// nothing but the checks and verdicts kept here; it tells the owner through `ready`, and the owner takes
// the verdicts on its own thread.
class PasswordChecker {
public:
    // `ready` runs on the checking thread after each verdict; it must do no more than wake the owner.
    explicit PasswordChecker(std::function<void()> ready);
    // Drops the checks not begun and waits for the one in hand.
    ~PasswordChecker();
    PasswordChecker(const PasswordChecker&) = delete;
    PasswordChecker& operator=(const PasswordChecker&) = delete;

    void Submit(PasswordCheck check);
    // Drops every check not begun; the verdict of the one in hand still comes.
    void DropWaiting();
    std::vector<PasswordVerdict> TakeVerdicts();

private:
    void Run(std::stop_token stop);

    std::function<void()> m_ready;
    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<PasswordCheck> m_waiting;
    std::vector<PasswordVerdict> m_verdicts;
    std::jthread m_thread; // last: it starts once the members it uses exist, and stops before they go
};

} // namespace qmk
