// The image-folder grading run: several threads decode, find and read the listed pictures while the
// window grades their sheets strictly in listing order.
#pragma once

#include "FindSheet.h"
#include "FolderGradingHost.h"
#include "FolderPictureWork.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// The run reaches its window only through the host and two ways onto the window's thread: `send`
// runs a call there and waits for it (a worker reading a picture's settings), `post` queues one (a
// result ready to be handed over, a worker that has ended). Results are handed to the window in
// listing order, whichever worker finishes first, so rows, number questions, files and the log are
// those of one worker taking the pictures one by one. At most a few results wait to be handed over,
// so memory stays flat however long the list.
class FolderGradingWorker {
public:
    using Send = std::function<void(const std::function<void()>&)>;
    using Post = std::function<void(std::function<void()>)>;
    // Each worker gets its own finders: the edge-fitting one keeps scratch images between calls.
    using MakeFinders = std::function<SheetFinders()>;

    FolderGradingWorker(FolderGradingHost& host, Send send, Post post,
                        MakeFinders makeFinders = &SheetFinders::Recognition);
    // The owner ends the run first (close, then serve its thread's calls until runEnded); workers still
    // running here are stopped and joined, which only returns when no send is pending.
    ~FolderGradingWorker();
    FolderGradingWorker(const FolderGradingWorker&) = delete;
    FolderGradingWorker& operator=(const FolderGradingWorker&) = delete;

    // The number of cores, at most 8.
    static int DefaultWorkerCount();
    // Workers of the next run, 1 to 8. Window thread only.
    void setWorkerCount(int count);

    // Starts a run over `rows` in order; false, and nothing started, while a run is active. Window
    // thread only.
    bool start(std::vector<int> rows);
    // The run ends after the picture being graded; that picture still gets its status and counters,
    // pictures read ahead stay unprocessed.
    void stop();
    // For a closing window: the run ends as after a stop, no further sheet is graded, and the end does
    // not wait for a number question that is open.
    void close();
    // From start until the run's end has reached the window's thread (just before runEnded).
    bool active() const { return m_active; }

private:
    // One picture taken up, its result not yet handed over.
    struct Pending {
        int row = 0;
        bool hasJob = false;
        FolderPictureResult result;
    };

    void work(const SheetFinders& finders);
    // Window thread: hands over the result whose turn has come, and ends the run when it is over.
    void advance();
    void handOverNext();
    void handOver(Pending& pending);
    void fail(int row, const std::string& reason);
    void showThrottled(const cv::Mat& shown);

    FolderGradingHost& m_host;
    Send m_send;
    Post m_post;
    MakeFinders m_makeFinders;
    int m_workerCount = DefaultWorkerCount();

    // Shared with the workers, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_roomForMore;
    std::vector<int> m_rows;
    std::size_t m_nextToTake = 0;
    std::size_t m_nextToHand = 0;
    std::size_t m_ahead = 0;  // pictures taken up may run this far ahead of the one to hand over
    std::map<std::size_t, Pending> m_ready;
    int m_liveWorkers = 0;
    std::stop_source m_run;  // stopped when the run is; a fresh one for each run

    // Window thread only.
    bool m_active = false;
    std::atomic<bool> m_closing = false;  // set by the window, read there and by the owner's tests
    bool m_handing = false;  // a hand-over is under way (perhaps in a number question)
    std::vector<std::thread> m_threads;
    std::chrono::steady_clock::time_point m_lastShown;
    cv::Mat m_unshown;       // the newest graded picture not shown yet, shown when the run ends
};
