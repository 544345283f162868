// The answer-text edit: no wrapping, letters upper-cased, Enter left to the window, Ctrl+Enter a new line.
#include "AnswerTextEdit.h"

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
void AnswerTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertPlainText(source->text().toUpper());
}
