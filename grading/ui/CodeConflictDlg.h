// What the two exam-number conflict dialogs share: the sheet's picture, the corrected number and 忽略.
#pragma once

#include "SheetGradingHost.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The dialog answers the grading step's question: the caller reads answer() once exec() returns.
// Esc and the close box drop the sheet like the ignore button.
class CodeConflictDlg : public QDialog {
    Q_OBJECT

public:
    const ConflictAnswer& answer() const { return m_answer; }
    QString m_strCorrectCode; // the last number confirmed with 1072

protected:
    // `line` is the sentence about the conflict; the picture is shown, never changed.
    CodeConflictDlg(QWidget* owner, const cv::Mat& cardPicture, QWidget* line);

    // Puts the overwrite group above the correction group (the duplicate dialog only).
    void insertChoiceGroup(QWidget* group);
    void choose(ConflictAnswer::Choice choice);
    QLineEdit* codeEdit() const { return m_edtCode; }
    QPushButton* correctButton() const { return m_btnCorrect; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void OnUseCorrectedCode();
    void OnCodeEditFocus();
    void OnIgnoreSheet();

    QVBoxLayout* m_choices;
    QLineEdit* m_edtCode;
    QPushButton* m_btnCorrect;
    ConflictAnswer m_answer;
};
