// The memory that picture decodes hold at once, shared by every thread that decodes.
#include "DecodeMemoryBudget.h"

#include <chrono>

namespace qmk {
namespace {

// How often a waiting decode asks whether it is still wanted.
constexpr auto kWantedCheck = std::chrono::milliseconds(10);

} // namespace

DecodeMemoryBudget::Reservation::Reservation(Reservation&& other) noexcept
    : m_budget(other.m_budget), m_bytes(other.m_bytes)
{
    other.m_budget = nullptr;
}

DecodeMemoryBudget::Reservation::~Reservation()
{
    if (m_budget)
        m_budget->giveBack(m_bytes);
}

std::optional<DecodeMemoryBudget::Reservation> DecodeMemoryBudget::reserve(std::int64_t bytes, const StillWanted& wanted)
{
    if (bytes > m_capacity)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    const auto turn = m_waiting.insert(m_waiting.end(), bytes);
    const bool small = bytes <= m_capacity / kSmallShare;
    const auto fits = [&] { return (small || m_waiting.begin() == turn) && m_held + bytes <= m_capacity; };
    while (!m_changed.wait_for(lock, kWantedCheck, fits)) {
        lock.unlock();
        const bool stillWanted = wanted();
        lock.lock();
        if (!stillWanted) {
            m_waiting.erase(turn);
            m_changed.notify_all();  // the next in line may fit now
            return std::nullopt;
        }
    }
    m_waiting.erase(turn);
    m_held += bytes;
    m_changed.notify_all();  // the next in line may fit beside this one
    return Reservation(*this, bytes);
}

std::int64_t DecodeMemoryBudget::held() const
{
    std::lock_guard lock(m_mutex);
    return m_held;
}

std::size_t DecodeMemoryBudget::waiting() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

void DecodeMemoryBudget::giveBack(std::int64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_held -= bytes;
    m_changed.notify_all();
}

DecodeMemoryBudget& ProcessDecodeBudget()
{
    // Never destroyed: a detached decode may give its bytes back while the program ends.
    static auto* budget = new DecodeMemoryBudget(kDecodeBudgetBytes);
    return *budget;
}

} // namespace qmk
