// The running backup written on a thread of its own, so that a window listing a whole grade pays only for
// making the backup's lines.
#pragma once

#include "BackupFile.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class BackupWriter {
public:
    // `failed` is told, on the writer's thread, of a backup that could not be written.
    explicit BackupWriter(std::function<void(const FileFailure&)> failed);
    // Writes the backup asked for last, when it is not on the disk yet.
    ~BackupWriter();
    BackupWriter(const BackupWriter&) = delete;
    BackupWriter& operator=(const BackupWriter&) = delete;

    // The backup is replaced with `lines` (BackupFileLines) once the one being written, if any, is done. A
    // backup asked for before and not begun yet is never written: `lines` hold the list as it stands now.
    void write(std::vector<std::string> lines);
    // Returns once the backup asked for last is on the disk, or has failed.
    void flush();

private:
    void run();

    std::function<void(const FileFailure&)> m_failed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::vector<std::string>> m_next;
    bool m_writing = false;  // a backup taken from m_next is being written
    bool m_ending = false;
    std::thread m_thread;
};
