// The grade and subject sheet of the settings menu: two pages, stored together on OK.
#pragma once

#include <QDialog>

class CQMKGradeSetPage;
class CQMKSubjectSetPage;
class CGroupSetPage;
class QTabWidget;

class CQMKGSSetSheet : public QDialog {
    Q_OBJECT
public:
    explicit CQMKGSSetSheet(QWidget* parent = nullptr);
    ~CQMKGSSetSheet() override;

    CQMKGradeSetPage* gradePage() const { return m_gradePage; }
    CQMKSubjectSetPage* subjectPage() const { return m_subjectPage; }

private:
    void OnInitDialog();
    void showPage(int index);
    void OnOK();

    QTabWidget* m_tabs;
    CQMKGradeSetPage* m_gradePage;
    CQMKSubjectSetPage* m_subjectPage;
    // Pages fill their lists when first shown; only those are stored on OK.
    bool m_shown[2] = {false, false};
};
