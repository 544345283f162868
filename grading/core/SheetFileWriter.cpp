// Writes graded sheets' files on a thread of its own, in the order they were queued.
#include "SheetFileWriter.h"

#include "GradeFolder.h"
#include "MarkFile.h"
#include "SheetPicture.h"

#include <filesystem>
#include <memory>

namespace {

// Enough to keep the disk busy while the window goes on; each holds a sheet picture of about 1.5 MB.
constexpr std::size_t kMaxPendingWrites = 16;

// The same check the writers make before they write: the grade's folder exists and the number makes a name.
bool FolderReady(std::string_view grade, std::string_view examNumber, const char* suffix)
{
    const std::optional<std::filesystem::path> path = StudentFilePath(grade, examNumber, suffix);
    std::error_code error;
    return path && std::filesystem::is_directory(path->parent_path(), error);
}

} // namespace

SheetFileWriter::SheetFileWriter(std::function<void(const std::string&)> failed)
    : m_failed(std::move(failed)), m_thread(&SheetFileWriter::run, this)
{
}

SheetFileWriter::~SheetFileWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool SheetFileWriter::queueSheetPicture(const cv::Mat& markedPicture, std::string_view grade,
                                        std::string_view examNumber)
{
    if (!FolderReady(grade, examNumber, ".bmp"))
        return false;
    queue({[picture = markedPicture.clone(), grade = std::string(grade), code = std::string(examNumber)] {
               return qmk::SaveSheetPicture(picture, grade, code);
           },
           "\r\n保存图片失败\r\n"});
    return true;
}

bool SheetFileWriter::queueMarkFile(const std::array<MarkPoint, kMarkTableSize>& marks, std::string_view grade,
                                    std::string_view examNumber)
{
    if (!FolderReady(grade, examNumber, ".qmk"))
        return false;
    queue({[marks = std::make_shared<const std::array<MarkPoint, kMarkTableSize>>(marks),
            grade = std::string(grade), code = std::string(examNumber)] {
               return qmk::WriteMarkFile(*marks, grade, code);
           },
           "保存qmk文件失败\r\n"});
    return true;
}

bool SheetFileWriter::queueSubjectiveArea(const cv::Mat& area, std::string_view grade, std::string_view examNumber)
{
    if (!FolderReady(grade, examNumber, "_zgt.bmp"))
        return false;
    // Its failure is not reported, as when it was written at once.
    queue({[area = area.clone(), grade = std::string(grade), code = std::string(examNumber)] {
               qmk::SaveSubjectiveAreaPicture(area, grade, code);
               return true;
           },
           {}});
    return true;
}

void SheetFileWriter::queue(Write write)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_writes.size() < kMaxPendingWrites; });
    m_writes.push_back(std::move(write));
    m_changed.notify_all();
}

void SheetFileWriter::flush()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_writes.empty() && !m_writing; });
}

void SheetFileWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_writes.empty() || m_ending; });
        if (m_writes.empty())
            return;
        Write write = std::move(m_writes.front());
        m_writes.pop_front();
        m_writing = true;
        lock.unlock();
        const bool written = write.write();
        if (!written && m_failed)
            m_failed(write.failureText);
        write = {};
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
