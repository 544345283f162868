// Second step of the answer-key entry: the key built segment by segment, or pasted as text.
#pragma once

#include "AnswerKeyEntry.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;

class CAnswerKeyStep2Dlg : public QDialog {
    Q_OBJECT
public:
    explicit CAnswerKeyStep2Dlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnNextSegment();
    void OnResetSegments();
    void OnKeyAsText();
    void OnKindSingle();
    void OnKindMulti();
    void OnJudgeStrict();
    void OnJudgeMissAllowed();
    void OnOK();

    // Takes the fields from the controls, reporting the first that fails; false when one did.
    bool TakeFields();
    // Shows the fields in the controls.
    void ShowFields();
    void ShowRows();
    void ShowJudgeControls(bool visible);
    void FocusAndSelect(QLineEdit* edit);
    std::string PickAnswer(int question, qmk::QuestionKind kind);

    qmk::AnswerKeyEntry m_entry;
    QLineEdit* m_first;
    QLineEdit* m_last;
    QComboBox* m_score;
    QButtonGroup* m_kind;
    QComboBox* m_partialScore;
    QLabel* m_partialUnit;
    QButtonGroup* m_judge;
    ReportList* m_list;
    QPushButton* m_nextSegment;
    QPushButton* m_ok;
};
