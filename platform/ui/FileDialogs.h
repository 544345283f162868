// The desktop's file and folder choosers, and the seam through which tests choose for the user.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace qmk {

enum class FileDialogKind { Open, Save, Folder };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;
    QString initialPath;  // a file name or folder the chooser starts at
    QString filter;       // "描述(*.ext)"; empty for folders
};

// The chosen path, or an empty text when the user cancelled.
QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& initialPath, const QString& filter);
// The save chooser never asks about replacing a file itself: a caller that completes the name (an
// extension added) asks about the file it will really write.
QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& initialPath, const QString& filter);
QString ChooseFolder(QWidget* parent, const QString& caption);

using FileDialogResponder = std::function<QString(const FileDialogRequest&)>;

// While alive, every chooser is recorded instead of shown and answered from the queue of paths
// (cancelled once the queue is empty). For tests.
class ScopedFileDialogRecorder {
public:
    explicit ScopedFileDialogRecorder(std::deque<QString> answers = {});
    ~ScopedFileDialogRecorder();
    ScopedFileDialogRecorder(const ScopedFileDialogRecorder&) = delete;
    ScopedFileDialogRecorder& operator=(const ScopedFileDialogRecorder&) = delete;

    void answerNext(const QString& path) { m_answers.push_back(path); }
    const std::vector<FileDialogRequest>& requests() const { return m_requests; }

private:
    std::deque<QString> m_answers;
    std::vector<FileDialogRequest> m_requests;
    FileDialogResponder m_previous;
};

} // namespace qmk
