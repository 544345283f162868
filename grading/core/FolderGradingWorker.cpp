// The image-folder grading run: several threads decode, find and read the listed pictures while the
// window grades their sheets strictly in listing order.
#include "FolderGradingWorker.h"

#include "ImageListTable.h"

#include <algorithm>

namespace {

constexpr int kMaxWorkers = 8;
// Pictures taken up ahead of the one to be graded, per worker: enough to keep every worker busy
// while the window grades, few enough to keep memory flat.
constexpr std::size_t kAheadPerWorker = 2;
// The picture control is redrawn at most this often.
constexpr auto kShowInterval = std::chrono::milliseconds(100);

} // namespace

FolderGradingWorker::FolderGradingWorker(FolderGradingHost& host, Send send, Post post, MakeFinders makeFinders)
    : m_host(host), m_send(std::move(send)), m_post(std::move(post)), m_makeFinders(std::move(makeFinders))
{
}

FolderGradingWorker::~FolderGradingWorker()
{
    close();
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

int FolderGradingWorker::DefaultWorkerCount()
{
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxWorkers);
}

void FolderGradingWorker::setWorkerCount(int count)
{
    m_workerCount = std::clamp(count, 1, kMaxWorkers);
}

bool FolderGradingWorker::start(std::vector<int> rows)
{
    if (m_active)
        return false;
    m_active = true;
    m_closing = false;
    m_lastShown = {};
    m_unshown.release();
    {
        std::lock_guard lock(m_mutex);
        m_rows = std::move(rows);
        m_nextToTake = 0;
        m_nextToHand = 0;
        m_ready.clear();
        m_liveWorkers = m_workerCount;
        m_ahead = kAheadPerWorker * static_cast<std::size_t>(m_workerCount);
        m_run = std::stop_source();
    }
    m_host.runStarted();
    for (int i = 0; i < m_workerCount; ++i)
        m_threads.emplace_back([this, finders = m_makeFinders()] { work(finders); });
    return true;
}

void FolderGradingWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_run.request_stop();
    }
    m_roomForMore.notify_all();
}

void FolderGradingWorker::close()
{
    m_closing = true;
    stop();
}

void FolderGradingWorker::work(const SheetFinders& finders)
{
    std::unique_lock lock(m_mutex);
    const std::stop_token going = m_run.get_token();
    for (;;) {
        m_roomForMore.wait(lock, [&] {
            return going.stop_requested() || m_nextToTake == m_rows.size() || m_nextToTake < m_nextToHand + m_ahead;
        });
        if (going.stop_requested() || m_nextToTake == m_rows.size())
            break;
        const std::size_t index = m_nextToTake++;
        lock.unlock();

        Pending pending;
        pending.row = m_rows[index];
        std::optional<FolderJob> job;
        m_send([&] { job = m_host.job(pending.row); });
        pending.hasJob = job.has_value();
        if (job)
            pending.result = WorkOnFolderPicture(pending.row, *job, finders, going);

        lock.lock();
        m_ready.emplace(index, std::move(pending));
        if (index == m_nextToHand)
            m_post([this] { advance(); });
    }
    // The last act of each worker: the window joins them once all have ended.
    --m_liveWorkers;
    lock.unlock();
    m_post([this] { advance(); });
}

void FolderGradingWorker::advance()
{
    if (!m_active)
        return;
    if (!m_handing) {
        m_handing = true;
        handOverNext();
        m_handing = false;
        if (!m_active)
            return; // the run was closed while a number question held this hand-over
    }
    // A closing window does not wait for a number question that is still open.
    {
        std::lock_guard lock(m_mutex);
        const bool over = m_liveWorkers == 0 && (m_run.stop_requested() || m_nextToHand == m_rows.size());
        if (!over || (m_handing && !m_closing))
            return;
        m_ready.clear();
    }
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    if (!m_unshown.empty() && !m_closing)
        m_host.showWorking(m_unshown);
    m_unshown.release();
    m_active = false;
    m_host.runEnded();
}

// One result a turn of the window's event loop: results that came in together are graded one after the
// other, the window answering and drawing between them, however long grading a sheet takes.
void FolderGradingWorker::handOverNext()
{
    std::unique_lock lock(m_mutex);
    const auto next = m_ready.find(m_nextToHand);
    if (m_run.stop_requested() || next == m_ready.end())
        return;
    Pending pending = std::move(next->second);
    m_ready.erase(next);
    lock.unlock();
    if (pending.hasJob)
        handOver(pending);
    lock.lock();
    ++m_nextToHand;
    m_roomForMore.notify_all();
    if (m_ready.contains(m_nextToHand))
        m_post([this] { advance(); });
}

void FolderGradingWorker::handOver(Pending& pending)
{
    for (const int code : pending.result.statusCodes)
        m_host.recognitionStatus(code);
    if (!pending.result.sheet) {
        fail(pending.row, pending.result.refusal);
        return;
    }
    showThrottled(pending.result.shown);
    const SheetGraded graded = m_host.gradeSheet(*pending.result.sheet);
    m_host.setStatus(pending.row, std::string(graded == SheetGraded::RowAdded ? kStatusSucceeded : kStatusFailed));
    m_host.countersChanged();
    if (graded == SheetGraded::RefusesTheRest)
        stop();
}

void FolderGradingWorker::fail(int row, const std::string& reason)
{
    m_host.setStatus(row, std::string(kStatusFailed));
    if (!reason.empty())
        m_host.log("◆" + reason + "\r\n");
    m_host.log("◆失败\r\n");
    m_host.countersChanged();
}

void FolderGradingWorker::showThrottled(const cv::Mat& shown)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastShown < kShowInterval) {
        m_unshown = shown;
        return;
    }
    m_lastShown = now;
    m_unshown.release();
    m_host.showWorking(shown);
}
