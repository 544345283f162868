// The image-folder grading run: one thread that takes the listed pictures one by one to the grading step.
#pragma once

#include "FolderGradingHost.h"
#include "FolderPicture.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// The worker reaches its window only through the host and two ways onto the window's thread: `send`
// runs a call there and waits for it, `post` queues one. Each found sheet is thus graded on the window's
// thread while the worker waits, and no window state is touched from the worker's thread.
class FolderGradingWorker {
public:
    using Send = std::function<void(const std::function<void()>&)>;
    using Post = std::function<void(std::function<void()>)>;

    FolderGradingWorker(FolderGradingHost& host, Send send, Post post,
                        SheetFinders finders = SheetFinders::Recognition());
    // The owner ends the run first (stop, then serve its thread's calls until runEnded); a worker still
    // running here is stopped and joined, which only returns when no send is pending.
    ~FolderGradingWorker();
    FolderGradingWorker(const FolderGradingWorker&) = delete;
    FolderGradingWorker& operator=(const FolderGradingWorker&) = delete;

    // Starts a run over `rows` in order; false, and nothing started, while a run is active. Window
    // thread only.
    bool start(std::vector<int> rows);
    // The run ends after the picture in hand; that picture still gets its status and counters.
    void stop() { m_running = false; }
    // For a closing window: the run ends as after a stop, but a sheet found meanwhile is dropped
    // instead of graded, so no question about its number opens while the window goes away.
    void close()
    {
        m_closing = true;
        m_running = false;
    }
    // From start until the run's end has reached the window's thread (just before runEnded).
    bool active() const { return m_active; }

private:
    void run(std::vector<int> rows);
    void gradePicture(int row, const FolderJob& job);
    // The row fails; a reason, when there is one, goes to the log before the failure line.
    void fail(int row, const std::string& reason = {});

    FolderGradingHost& m_host;
    Send m_send;
    Post m_post;
    SheetFinders m_finders;
    std::atomic<bool> m_running = false;
    bool m_active = false;  // window thread only
    bool m_closing = false; // window thread only
    std::thread m_thread;
};
