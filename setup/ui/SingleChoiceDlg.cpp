// Picker of the one correct letter of a single-choice question.
#include "SingleChoiceDlg.h"

namespace {

const AnswerPickerDlg::Controls kControls{
    142, "单选题答案录入", 1039, {1036, 1037, 1022, 1023, 1038, 1040, 1024, 1025}};

} // namespace

CSingleChoiceDlg::CSingleChoiceDlg(int question, QWidget* owner)
    : AnswerPickerDlg(question, kControls, true, owner)
{
}
