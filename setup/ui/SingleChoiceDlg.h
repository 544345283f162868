// Picker of the one correct letter of a single-choice question.
#pragma once

#include "AnswerPickerDlg.h"

class CSingleChoiceDlg : public AnswerPickerDlg {
    Q_OBJECT
public:
    CSingleChoiceDlg(int question, QWidget* owner);

    // Index of the chosen letter (0 for A), -1 when none was chosen.
    int choice() const { return answer().empty() ? -1 : answer().front() - 'A'; }
};
