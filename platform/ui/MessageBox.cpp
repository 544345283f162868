// Message boxes through QMessageBox, or through a recorder installed by tests.
#include "MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace qmk {
namespace {

MessageResponder& Responder()
{
    static MessageResponder responder;
    return responder;
}

QMessageBox::StandardButton ToStandard(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    case MsgResult::Dismissed: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult FromStandard(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: break;
    }
    // Closed by Esc or the close box: the framework answers Cancel, or OK when there is only OK.
    return buttons == MsgButtons::Ok ? MsgResult::Ok : buttons == MsgButtons::YesNo ? MsgResult::No
                                                                                  : MsgResult::Cancel;
}

// The window the box is shown over: the caller's, unless a modal window opened since blocks it, as when
// a message comes late from a process the caller started. The box then belongs to that modal window, so
// that the window manager keeps it above the window the teacher sees and works in.
QWidget* OwnerOf(QWidget* parent)
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->windowModality() != Qt::ApplicationModal)
        return parent;
    for (QWidget* window = parent ? parent->window() : nullptr; window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == modal)
            return parent;
    }
    return modal;
}

MsgResult Ask(QWidget* parent, const MessageRequest& request)
{
    if (Responder())
        return Responder()(request);
    QMessageBox box(IconOf(request.icon), request.caption, request.text, ButtonsOf(request.buttons),
                    OwnerOf(parent));
    // Qt would pick its own default button; the program always names one.
    box.setDefaultButton(ToStandard(request.defaultButton));
    // Esc and the close box press the box's escape button: a hidden one of its own here, so that stepping
    // back is told apart from every visible answer.
    QPushButton* stepBack = nullptr;
    if (request.escapeStepsBack) {
        stepBack = box.addButton(QString(), QMessageBox::RejectRole);
        stepBack->hide();
        box.setEscapeButton(stepBack);
    }
    const int answer = box.exec();
    if (stepBack && box.clickedButton() == stepBack)
        return MsgResult::Dismissed;
    return FromStandard(answer, request.buttons);
}

} // namespace

MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                     MsgIcon icon, MsgResult defaultButton)
{
    return Ask(parent, {text, caption, buttons, icon, defaultButton});
}

bool ConfirmOkCancel(QWidget* parent, const QString& text, const QString& caption)
{
    return MessageBox(parent, text, caption, MsgButtons::OkCancel, MsgIcon::Question, MsgResult::Cancel)
        == MsgResult::Ok;
}

MsgResult AskOkCancelOrStepBack(QWidget* parent, const QString& text, const QString& caption)
{
    return Ask(parent, {text, caption, MsgButtons::OkCancel, MsgIcon::Question, MsgResult::Ok, true});
}

ScopedMessageRecorder::ScopedMessageRecorder(std::deque<MsgResult> answers)
    : m_answers(std::move(answers)), m_previous(Responder())
{
    Responder() = [this](const MessageRequest& request) {
        m_requests.push_back(request);
        if (m_answers.empty())
            return request.defaultButton;
        const MsgResult answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    };
}

ScopedMessageRecorder::~ScopedMessageRecorder()
{
    Responder() = m_previous;
}

QStringList ScopedMessageRecorder::texts() const
{
    QStringList texts;
    for (const auto& request : m_requests)
        texts << request.text;
    return texts;
}

} // namespace qmk
