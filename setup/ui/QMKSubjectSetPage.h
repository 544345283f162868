// The subject page: the subjects an answer key can be entered for.
#pragma once

#include "GroupSetPage.h"

class CQMKSubjectSetPage : public CGroupSetPage {
    Q_OBJECT
public:
    explicit CQMKSubjectSetPage(QWidget* parent = nullptr);

    void OnApply() override;
};
