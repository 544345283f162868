// The grade page: grades with their data folders; deleting a grade can take its data along.
#pragma once

#include "GroupSetPage.h"

class CQMKGradeSetPage : public CGroupSetPage {
    Q_OBJECT
public:
    explicit CQMKGradeSetPage(QWidget* parent = nullptr);

    void OnApply() override;

protected:
    void deleteEntry(int index) override;
};
