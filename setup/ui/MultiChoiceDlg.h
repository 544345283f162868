// Picker of the correct letters of a multiple-choice question.
#pragma once

#include "AnswerPickerDlg.h"

class CMultiChoiceDlg : public AnswerPickerDlg {
    Q_OBJECT
public:
    CMultiChoiceDlg(int question, QWidget* owner);
};
