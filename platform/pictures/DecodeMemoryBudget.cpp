// The memory that picture decodes hold at once, shared by every thread that decodes.
#include "DecodeMemoryBudget.h"

namespace qmk {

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

std::optional<DecodeMemoryBudget::Reservation> DecodeMemoryBudget::reserve(std::int64_t bytes, std::stop_token stop)
{
    if (bytes > m_capacity)
        return std::nullopt;
    std::unique_lock lock(m_mutex);
    const auto turn = m_waiting.insert(m_waiting.end(), bytes);
    const bool small = bytes <= m_capacity / kSmallShare;
    const auto fits = [&] { return (small || m_waiting.begin() == turn) && m_held + bytes <= m_capacity; };
    const bool fitted = m_changed.wait(lock, stop, fits);
    m_waiting.erase(turn);
    if (fitted)
        m_held += bytes;
    m_changed.notify_all();  // the next in line may fit now, beside this one or in its place
    if (!fitted)
        return std::nullopt;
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
