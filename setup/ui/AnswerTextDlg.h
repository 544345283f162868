// The whole answer key typed or pasted as text, one question a line, stored straight into the key.
#pragma once

#include "AnswerKeyText.h"

#include <QDialog>

class AnswerTextEdit;
class QButtonGroup;
class QLabel;

class CAnswerTextDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAnswerTextDlg(QWidget* owner = nullptr);

private:
    void OnSeparatorChanged(int separator);
    void OnFinishText();
    void OnShowHelp();

    AnswerTextEdit* m_text;
    QButtonGroup* m_separatorButtons;
    QLabel* m_example;
    qmk::KeyTextSeparator m_separator = qmk::KeyTextSeparator::Tab;
};
