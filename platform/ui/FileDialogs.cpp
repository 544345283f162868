// The desktop's file and folder choosers, and the seam through which tests choose for the user.
#include "FileDialogs.h"

#include <QFileDialog>

#include <utility>

namespace qmk {
namespace {

// A single responder serves the whole program; it stays empty until a recorder installs one.
FileDialogResponder& Responder()
{
    static FileDialogResponder responder;
    return responder;
}

QString Show(QWidget* parent, const FileDialogRequest& request)
{
    // When a responder is installed, it answers every request, so no real dialog opens.
    if (Responder())
        return Responder()(request);
    switch (request.kind) {
    case FileDialogKind::Open:
        return QFileDialog::getOpenFileName(parent, request.caption, request.initialPath, request.filter);
    case FileDialogKind::Save:
        return QFileDialog::getSaveFileName(parent, request.caption, request.initialPath, request.filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    case FileDialogKind::Folder:
        return QFileDialog::getExistingDirectory(parent, request.caption, request.initialPath);
    }
    // Reached only for a kind outside the enum; the empty text reads as cancelled.
    return {};
}

} // namespace

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& initialPath, const QString& filter)
{
    return Show(parent, {FileDialogKind::Open, caption, initialPath, filter});
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& initialPath, const QString& filter)
{
    return Show(parent, {FileDialogKind::Save, caption, initialPath, filter});
}

QString ChooseFolder(QWidget* parent, const QString& caption)
{
    return Show(parent, {FileDialogKind::Folder, caption, {}, {}});
}

// The previous responder is saved so that nested recorders restore in reverse order. The lambda
// captures this, which is why copying is deleted.
ScopedFileDialogRecorder::ScopedFileDialogRecorder(std::deque<QString> answers)
    : m_answers(std::move(answers)), m_previous(Responder())
{
    Responder() = [this](const FileDialogRequest& request) {
        m_requests.push_back(request);
        // With no answers left, the request is still recorded and the chooser counts as cancelled.
        if (m_answers.empty())
            return QString();
        QString path = m_answers.front();
        m_answers.pop_front();
        return path;
    };
}

ScopedFileDialogRecorder::~ScopedFileDialogRecorder()
{
    // Restores the earlier responder, or the empty one, so that real dialogs show again.
    Responder() = m_previous;
}

} // namespace qmk
