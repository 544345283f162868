// IDD 150 "报表导出": a grade's saved results, narrowed by a view, sorted and exported as four reports.
#pragma once

#include "ExportTarget.h"
#include "ReportInput.h"
#include "ResultListing.h"

#include <QDialog>

#include <optional>
#include <string>

class ControlResizer;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class ReportList;

// A view on a ResultListing: the rows of the shown grade's result.csv as the last view selected and
// the last sort ordered them. The views, the sorts and every report work on the grade shown, which only
// the grade view (and the opening) changes; the grade box alone changes nothing.
class CReportExportDlg : public QDialog {
    Q_OBJECT

public:
    // What a report takes from the shown grade's key file.
    enum class ReportSubject {
        ExamSubject,  // the file must be read; its subject titles the report and becomes the exam's subject
        TitleOnly,    // its subject only titles the report, and is empty without the file
    };

    explicit CReportExportDlg(QWidget* parent = nullptr);
    ~CReportExportDlg() override;

protected:
    void showEvent(QShowEvent* event) override;
    // A filter edit that gains the focus makes its "查看" the default button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ReportSnapshot {
        std::optional<qmk::ReportInput> input;
        std::string failure;  // the key file's, when the report cannot do without it
    };

    void buildControls();
    void connectHandlers();
    void OnInitDialog();

    void OnViewGrade();
    void OnViewClass();
    void OnViewExamNo();
    void OnViewName();
    void OnViewScoreRange();
    void OnColumnClick(int column);
    void OnSortByCode();
    void OnSortByClass();
    void OnSortByScore();
    void OnOK();

    void ChooseExportTarget(const qmk::ExportMessages& messages);
    // Runs the writer of the report and target the message names (one table of the four reports).
    void OnExportMessage(int message);
    // The exam's grade becomes the shown grade; the listed rows, the exam's key, the class filter,
    // the subject and today's date make the report's input.
    ReportSnapshot takeReportInput(ReportSubject subject);

    // true: the controls into the members with their checks; false when one failed, after showing it.
    // false: the members into the controls.
    bool UpdateData(bool saveAndValidate);
    void runView(qmk::ResultView view);
    // The shown grade's result.csv; nothing once its failure is shown.
    std::optional<qmk::ResultFileContent> readShownResults();
    // The shown grade's key numbers and answers into the exam, whole or, when unreadable, not at all.
    void loadKey();
    void showListing();
    void showFailure(const std::string& text);

    qmk::ReportFilters m_filters;
    qmk::ResultListing m_listing;
    std::string m_strShownGrade;
    ControlResizer* m_resizer = nullptr;
    bool m_bResizeArmed = false;

    ReportList* m_listResult = nullptr;
    QComboBox* m_comboGrade = nullptr;
    QGroupBox* m_grpResults = nullptr;
    QLabel* m_lblCount = nullptr;
    QLineEdit* m_edtClass = nullptr;
    QLineEdit* m_edtCode = nullptr;
    QLineEdit* m_edtName = nullptr;
    QLineEdit* m_edtScoreFrom = nullptr;
    QLineEdit* m_edtScoreTo = nullptr;
};
