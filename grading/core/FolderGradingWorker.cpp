// The image-folder grading run: one thread that takes the listed pictures one by one to the grading step.
#include "FolderGradingWorker.h"

#include "CardCatalog.h"
#include "ImageListTable.h"
#include "ListedPicture.h"
#include "ProcessingRegion.h"

#include <exception>

namespace {

// Passes the edge-fitting finder's reasons on to the window's log; its pictures are not shown here.
class StatusToHost : public RecognitionSink {
public:
    StatusToHost(FolderGradingHost& host, const FolderGradingWorker::Send& send) : m_host(host), m_send(send) {}
    void status(int code) override
    {
        m_send([&] { m_host.recognitionStatus(code); });
    }
    void showImage(int, const cv::Mat&) override {}

private:
    FolderGradingHost& m_host;
    const FolderGradingWorker::Send& m_send;
};

} // namespace

FolderGradingWorker::FolderGradingWorker(FolderGradingHost& host, Send send, Post post, SheetFinders finders)
    : m_host(host), m_send(std::move(send)), m_post(std::move(post)), m_finders(std::move(finders))
{
}

FolderGradingWorker::~FolderGradingWorker()
{
    m_running = false;
    if (m_thread.joinable())
        m_thread.join();
}

bool FolderGradingWorker::start(std::vector<int> rows)
{
    if (m_active)
        return false;
    m_active = true;
    m_closing = false;
    m_running = true;
    m_host.runStarted();
    m_thread = std::thread(&FolderGradingWorker::run, this, std::move(rows));
    return true;
}

void FolderGradingWorker::run(std::vector<int> rows)
{
    for (int row : rows) {
        if (!m_running)
            break;
        std::optional<FolderJob> job;
        m_send([&] { job = m_host.job(row); });
        if (!job)
            continue;
        try {
            gradePicture(row, *job);
        } catch (const std::exception&) {
            // An image the library cannot handle fails this picture, never the run.
            fail(row, "图片无法处理");
        }
    }
    // The last act of the thread: the window joins it and re-enables its start button.
    m_post([this] {
        if (m_thread.joinable())
            m_thread.join();
        m_active = false;
        m_host.runEnded();
    });
}

void FolderGradingWorker::gradePicture(int row, const FolderJob& job)
{
    const ListedPicture listed = LoadListedPicture(job.path, job.regionText);
    const cv::Mat& grey = listed.grey;
    const std::optional<WorkingPicture> picture = PrepareWorkingPicture(grey, job.regionText);
    if (!picture) {
        fail(row, listed.refusal);
        return;
    }
    StatusToHost sink(m_host, m_send);
    const std::unique_ptr<Card> layout = CreateCard(job.layoutClass);
    const std::optional<FoundSheet> found =
        FindSheet(job.algorithm, picture->working, job.sensitivity, m_finders, layout.get(), sink);
    if (!found) {
        fail(row);
        return;
    }

    FolderSheet sheet;
    sheet.row = row;
    sheet.sheet = found->sheet;
    if (const std::optional<cv::Rect> area =
            SubjectiveArea(job.subjectiveMode, found->corners, picture->area, picture->working.rows, grey.size()))
        sheet.subjectiveArea = grey(*area).clone();

    const cv::Mat shown = RotateForDisplay(picture->working, job.rotation);
    m_send([&] {
        if (m_closing)
            return;
        m_host.showWorking(shown);
        const bool added = m_host.gradeSheet(sheet);
        m_host.setStatus(row, std::string(added ? kStatusSucceeded : kStatusFailed));
        m_host.countersChanged();
    });
}

void FolderGradingWorker::fail(int row, const std::string& reason)
{
    m_send([&] {
        m_host.setStatus(row, std::string(kStatusFailed));
        if (!reason.empty())
            m_host.log("◆" + reason + "\r\n");
        m_host.log("◆失败\r\n");
        m_host.countersChanged();
    });
}
