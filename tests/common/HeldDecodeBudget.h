// The whole decode budget held, as a folder run of large photos holds it, while a test opens a window
// that shows a picture.
#pragma once

#include "DecodeMemoryBudget.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Given back once the test calls release(), when it has seen the window go on answering while its
// picture waited, or at the latest after `backstop`: a window that waits for its decode on its own
// thread answers nothing, and gets its picture only then, its turn of the event loop as long.
class HeldDecodeBudget {
public:
    explicit HeldDecodeBudget(std::chrono::milliseconds backstop)
        : m_reservation(qmk::ProcessDecodeBudget().reserve(qmk::ProcessDecodeBudget().capacity())),
          m_giver([this, backstop] {
              std::unique_lock lock(m_mutex);
              m_changed.wait_for(lock, backstop, [&] { return m_releasing; });
              m_reservation.reset();
              m_held = false;
          })
    {
    }
    ~HeldDecodeBudget()
    {
        release();
        m_giver.join();
    }
    HeldDecodeBudget(const HeldDecodeBudget&) = delete;
    HeldDecodeBudget& operator=(const HeldDecodeBudget&) = delete;

    void release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_releasing = true;
        }
        m_changed.notify_all();
    }
    // Not given back yet.
    bool held()
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_releasing = false;
    bool m_held = true;
    std::optional<qmk::DecodeMemoryBudget::Reservation> m_reservation;
    std::thread m_giver;
};
