// IDD 160: the sheet's exam number is not in the grade's student list.
#pragma once

#include "CodeConflictDlg.h"

class CUnknownCodeDlg : public CodeConflictDlg {
    Q_OBJECT

public:
    CUnknownCodeDlg(QWidget* owner, const std::string& code, const cv::Mat& cardPicture);
};
