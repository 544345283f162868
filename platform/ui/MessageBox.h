// Modal message boxes with the program's caption, and the seam through which tests answer them.
#pragma once

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace qmk {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Information, Warning, Stop, Question };
// Dismissed: the box was closed by Esc or its close box where that steps back rather than answers.
enum class MsgResult { Ok, Cancel, Yes, No, Dismissed };

struct MessageRequest {
    QString text;
    QString caption;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    MsgResult defaultButton = MsgResult::Ok;
    bool escapeStepsBack = false; // Esc and the close box answer Dismissed instead of a button
};

inline const QString kAppCaption = QStringLiteral("QMK");

// Shows the box (or asks the installed responder) and returns the button chosen. The box belongs to
// `parent`'s window, or to the modal window that blocks it when one has opened since.
MsgResult MessageBox(QWidget* parent, const QString& text, const QString& caption = kAppCaption,
                     MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                     MsgResult defaultButton = MsgResult::Ok);

// The "提示" confirmation with OK and Cancel, Cancel the default; true for OK.
bool ConfirmOkCancel(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("提示"));

// A "提示" question with OK and Cancel, OK the default, that the teacher may also step back from:
// Esc and the close box answer Dismissed, so that neither button's action is taken on a key pressed
// to go back.
MsgResult AskOkCancelOrStepBack(QWidget* parent, const QString& text, const QString& caption = QStringLiteral("提示"));

using MessageResponder = std::function<MsgResult(const MessageRequest&)>;

// While alive, every message box is recorded instead of shown and answered from the queue of
// answers (the default button once the queue is empty). For tests.
class ScopedMessageRecorder {
public:
    explicit ScopedMessageRecorder(std::deque<MsgResult> answers = {});
    ~ScopedMessageRecorder();
    ScopedMessageRecorder(const ScopedMessageRecorder&) = delete;
    ScopedMessageRecorder& operator=(const ScopedMessageRecorder&) = delete;

    void answerNext(MsgResult answer) { m_answers.push_back(answer); }
    const std::vector<MessageRequest>& requests() const { return m_requests; }
    QStringList texts() const;

private:
    std::deque<MsgResult> m_answers;
    std::vector<MessageRequest> m_requests;
    MessageResponder m_previous;
};

} // namespace qmk
