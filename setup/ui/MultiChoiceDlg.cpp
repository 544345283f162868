// Picker of the correct letters of a multiple-choice question.
#include "MultiChoiceDlg.h"

namespace {

const AnswerPickerDlg::Controls kControls{
    143, "多选题答案录入", 1040, {1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038}};

} // namespace

CMultiChoiceDlg::CMultiChoiceDlg(int question, QWidget* owner)
    : AnswerPickerDlg(question, kControls, false, owner)
{
}
