// The answer-text edit: no wrapping, letters upper-cased, Enter left to the window, Ctrl+Enter a new line,
// no paste longer than a key.
#include "AnswerTextEdit.h"

#include "AnswerKeyText.h"
#include "MessageBox.h"

#include <QKeyEvent>
#include <QMimeData>

AnswerTextEdit::AnswerTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
}

void AnswerTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (event->modifiers() & Qt::ControlModifier)
            insertPlainText(QStringLiteral("\n"));
        else
            event->ignore(); // the window's default button has it
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed != typed.toUpper()) {
        insertPlainText(typed.toUpper());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Pasted text is upper-cased like typed text, so "s" and "sc" from a spreadsheet read as "S" and "SC".
// A paste longer than any key is refused: laying out megabytes would hold the window for seconds.
void AnswerTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source->hasText())
        return;
    const QString text = source->text();
    if (static_cast<std::size_t>(text.toUtf8().size()) > qmk::kMaxKeyTextBytes) {
        qmk::MessageBox(this, QString::fromStdString(qmk::KeyTextTooLongMessage()));
        return;
    }
    insertPlainText(text.toUpper());
}
