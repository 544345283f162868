// The memory that picture decodes hold at once, shared by every thread that decodes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <stop_token>

namespace qmk {

class DecodeMemoryBudget {
public:
    // Bytes held of a budget, given back when this is destroyed.
    class Reservation {
    public:
        Reservation(Reservation&& other) noexcept;
        Reservation& operator=(Reservation&&) = delete;
        ~Reservation();

    private:
        friend class DecodeMemoryBudget;
        Reservation(DecodeMemoryBudget& budget, std::int64_t bytes) : m_budget(&budget), m_bytes(bytes) {}
        DecodeMemoryBudget* m_budget;
        std::int64_t m_bytes;
    };

    explicit DecodeMemoryBudget(std::int64_t capacity) : m_capacity(capacity) {}

    // `bytes` of the budget, once they fit beside what is held and every decode that asked before has
    // had its turn; waits meanwhile until `stop` is requested, which wakes the wait at once and gives
    // its turn to the next. None when stopped before the bytes fit, or at once when `bytes` is more
    // than the whole budget and could never fit. A small decode (a sixteenth of the budget at most, as
    // a sheet picture the program wrote) takes its bytes as soon as they fit: it never waits behind a
    // run's large photos, and the few small decodes made at once leave room for a large one.
    std::optional<Reservation> reserve(std::int64_t bytes, std::stop_token stop = {});

    std::int64_t capacity() const { return m_capacity; }
    std::int64_t held() const;
    // The decodes waiting for their turn.
    std::size_t waiting() const;

private:
    static constexpr std::int64_t kSmallShare = 16;

    void giveBack(std::int64_t bytes);

    const std::int64_t m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;  // bytes given back, a turn taken or given up
    std::int64_t m_held = 0;
    std::list<std::int64_t> m_waiting;  // the bytes each waiting decode asks for, oldest first
};

// Two of the largest pictures a decode may cost (kMaxDecodeBytes) at once: a folder run's workers
// decode together what fits and wait for the rest.
inline constexpr std::int64_t kDecodeBudgetBytes = std::int64_t(1) << 30;

// The budget every picture decode of the program reserves from.
DecodeMemoryBudget& ProcessDecodeBudget();

} // namespace qmk
