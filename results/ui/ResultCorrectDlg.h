// IDD 174 "手动修改阅卷结果": a grade's saved results corrected by hand on the stored sheet pictures.
#pragma once

#include "CorrectionList.h"
#include "CorrectionRun.h"
#include "CorrectionSheet.h"
#include "PictureWindowLoad.h"

#include <QDialog>

#include <optional>
#include <string>

class CResultListCtrl;
class ControlResizer;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Lists the grade's result.csv (only the rows with an unanswered question when asked), shows the
// listed rows' sheets one after another in the picture window "答题卡", where a click turns a cell over
// and scores the row again, and writes the list back over result.csv. The window is found by its
// caption from the picture window's clicks.
class CResultCorrectDlg : public QDialog {
    Q_OBJECT

public:
    static inline const QString kViewerWindow = QStringLiteral("答题卡");

    explicit CResultCorrectDlg(QWidget* parent = nullptr);
    ~CResultCorrectDlg() override;

    // Handlers, named after the events they serve; public so that tests reach them as the controls do.
    void OnSwitchGrade();
    // Returns when the run has ended.
    void OnStartCorrection();
    // A left click in the picture window, at the application's last click position.
    void OnCorrectionClick();
    void SaveCorrections();
    void OnOnlyMissedClicked();
    void OnOK();

    const qmk::CorrectionList& List() const { return m_list; }
    bool IsRunning() const { return m_bRunning; }
    // The picture of the sheet shown is being read; the picture window says so meanwhile.
    bool IsReadingPicture() const { return m_picture.pending(); }

    // Taken from the controls when a grade is switched, a run starts or 1252 is clicked.
    std::string m_strGradeChoice;
    qmk::CorrectionMode m_nMode = qmk::CorrectionMode::Continuous;
    bool m_bSavePicture = false;
    bool m_bOnlyMissed = false;

    bool m_bSaved = true;     // no correction waits to be written
    int m_nCurrentRow = 0;    // list row + 1 of the sheet shown
    std::string m_strExamNo;  // of the sheet shown

protected:
    // Esc and the close box: the picture window goes, then the question when corrections are unsaved.
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildResultBox();
    void buildHintBox();
    void buildCounterBox();
    void buildGradeBox();
    void buildModeBoxes();
    void connectHandlers();
    void openLastGrade();

    void updateData();
    void loadGrade(bool onlyMissed);
    void showList();
    void showRow(int row);
    void setCounters(int current, int remaining);
    void setRunning(bool running);
    qmk::SheetLeft showSheet(int row);
    // The sheet on its picture as read, or why it cannot be shown; none once shown.
    std::optional<qmk::SheetLeft> showPicture(qmk::ImageWindow& window, const std::filesystem::path& path,
                                              const qmk::CheckedPicture& picture);
    qmk::SheetLeft waitForKey();
    bool mayLeaveUnsaved();
    void reportFileError(const std::string& text);

    qmk::CorrectionList m_list;
    std::optional<qmk::CorrectionSheet> m_sheet;  // while a sheet is shown
    qmk::PictureWindowLoad m_picture;             // the sheet's picture, read off this thread
    bool m_bRunning = false;
    bool m_bResizeArmed = false;

    ControlResizer* m_resizer = nullptr;
    QGroupBox* m_grpResult = nullptr;
    CResultListCtrl* m_listResult = nullptr;
    QComboBox* m_comboGrade = nullptr;
    QCheckBox* m_chkOnlyMissed = nullptr;
    QCheckBox* m_chkSavePicture = nullptr;
    QRadioButton* m_radContinuous = nullptr;
    QRadioButton* m_radSingle = nullptr;
    QPushButton* m_btnSwitch = nullptr;
    QPushButton* m_btnStart = nullptr;
    QPushButton* m_btnSave = nullptr;
    QPushButton* m_btnClose = nullptr;
    QLabel* m_lblCurrent = nullptr;
    QLabel* m_lblRemaining = nullptr;
    QLabel* m_lblTotal = nullptr;
};
