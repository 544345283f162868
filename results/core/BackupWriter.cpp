// The running backup written on a thread of its own, the latest one asked for after the one under way.
#include "BackupWriter.h"

BackupWriter::BackupWriter(std::function<void(const FileFailure&)> failed)
    : m_failed(std::move(failed)), m_thread(&BackupWriter::run, this)
{
}

BackupWriter::~BackupWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackupWriter::write(std::vector<std::string> lines)
{
    {
        std::lock_guard lock(m_mutex);
        m_next = std::move(lines);
    }
    m_changed.notify_all();
}

void BackupWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_next && !m_writing; });
}

void BackupWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_next || m_ending; });
        if (!m_next)
            return;
        std::vector<std::string> lines = std::move(*m_next);
        m_next.reset();
        m_writing = true;
        lock.unlock();
        if (const std::optional<FileFailure> failure = WriteBackup(lines); failure && m_failed)
            m_failed(*failure);
        lines = {};  // a whole grade's lines are freed before the window may have to wait for the lock
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
