// Writes graded sheets' pictures, mark files and subjective areas on a thread of its own, in the order
// they were queued, so the window's thread never waits for the disk.
#pragma once

#include "MarkPoint.h"

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <opencv2/core/mat.hpp>

class SheetFileWriter {
public:
    // `failed` gets the log text of a write that failed after it was queued; it runs on the writer's
    // thread.
    explicit SheetFileWriter(std::function<void(const std::string&)> failed);
    // Finishes every queued write.
    ~SheetFileWriter();
    SheetFileWriter(const SheetFileWriter&) = delete;
    SheetFileWriter& operator=(const SheetFileWriter&) = delete;

    // Each queues a copy of what it is given; false, and nothing queued, when the grade's picture folder
    // is missing or the number makes no file name. While many writes are pending the call waits, so
    // pictures cannot pile up in memory when the disk is slow.
    bool queueSheetPicture(const cv::Mat& markedPicture, std::string_view grade, std::string_view examNumber);
    bool queueMarkFile(const std::array<MarkPoint, kMarkTableSize>& marks, std::string_view grade,
                       std::string_view examNumber);
    bool queueSubjectiveArea(const cv::Mat& area, std::string_view grade, std::string_view examNumber);

    // Returns once every write queued so far is done; before the files are read back.
    void flush();

private:
    struct Write {
        std::function<bool()> write;
        std::string failureText;
    };
    void queue(Write write);
    void run();

    std::function<void(const std::string&)> m_failed;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Write> m_writes;
    bool m_writing = false;  // a write taken from the queue is under way
    bool m_ending = false;
    std::thread m_thread;
};
