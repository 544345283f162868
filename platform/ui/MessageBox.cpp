// Message boxes through QMessageBox, or through a recorder installed by tests.
#include "MessageBox.h"

#include <QMessageBox>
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

} // namespace

MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption, MsgButtons buttons,
                     MsgIcon icon, MsgResult defaultButton)
{
    const MessageRequest request{text, caption, buttons, icon, defaultButton};
    if (Responder())
        return Responder()(request);
    QMessageBox box(IconOf(icon), caption, text, ButtonsOf(buttons), parent);
    // Qt would pick its own default button; the program always names one.
    box.setDefaultButton(ToStandard(defaultButton));
    return FromStandard(box.exec(), buttons);
}

bool ConfirmOkCancel(QWidget* parent, const QString& text, const QString& caption)
{
    return MessageBox(parent, text, caption, MsgButtons::OkCancel, MsgIcon::Question, MsgResult::Cancel)
        == MsgResult::Ok;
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
