// The answer-text edit: no wrapping, letters upper-cased, Enter left to the window, Ctrl+Enter a new line,
// no paste longer than a key.
#pragma once

#include <QPlainTextEdit>

class AnswerTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AnswerTextEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};
