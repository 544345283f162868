// IDD 149: the sheet's exam number is already in the result list.
#pragma once

#include "CodeConflictDlg.h"

class CDuplicateCodeDlg : public CodeConflictDlg {
    Q_OBJECT

public:
    CDuplicateCodeDlg(QWidget* owner, const DuplicateCode& conflict, const cv::Mat& cardPicture);

private:
    void OnOverwrite();
};
