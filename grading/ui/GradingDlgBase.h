// What both grading windows share: the result list, the status log, the roster, the voice and the
// grading step with the host calls that do the same in either window.
#pragma once

#include "BackupWriter.h"
#include "ExportTarget.h"
#include "ResultTable.h"
#include "ScoreReportInput.h"
#include "SheetGradingHost.h"
#include "SheetGradingStep.h"
#include "Speech.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;
class QPlainTextEdit;
class ReportList;

class CGradingDlgBase : public QDialog, protected SheetGradingHost {
    Q_OBJECT

public:
    // The picture window that shows the last graded sheet, in either grading window.
    static inline const QString kSheetWindow = QStringLiteral("答题卡数据分析详情");

    const ResultTable& Results() const { return m_results; }

    // Button "导出报表": the score report through the first spreadsheet program the probe finds, else
    // as CSV text.
    void ChooseExportTarget();
    // Runs the score writer the message names; a message of no writer of this window does nothing.
    void OnExportMessage(int message);
    // The score report of the rows as listed, as a workbook written the way `program` writes it, or as
    // CSV text after a notice that no spreadsheet program could be used.
    void ExportScoreReportXls(qmk::ExportTarget program);
    void ExportScoreReportCsv();
    // The status log as appended, line breaks "\r\n" included.
    const std::string& LogText() const { return m_logText; }

    int m_nVoiceRate = 0;
    int m_nStudentCount = 0;

protected:
    explicit CGradingDlgBase(QWidget* parent);

    // SheetGradingHost
    void log(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void beep() override;
    ConflictAnswer askDuplicateCode(const DuplicateCode& conflict, const cv::Mat& markedPicture) override;
    ConflictAnswer askUnknownCode(const std::string& code, const cv::Mat& markedPicture) override;
    void resultsChanged() override;
    void rowsRemoved(const std::vector<int>& rowsLastFirst) override;
    void playSound(const std::string& path) override;
    void speak(const std::string& text) override;
    void showCount(int rows) override;
    // Hands the key and the rows as they stand to the backup's writer; a backup it cannot write is told
    // in a message.
    void writeBackup() override;

    // The messages of this window's score report.
    virtual const qmk::ExportMessages& scoreReportMessages() const = 0;
    // The file name the report's save chooser starts with.
    virtual QString scoreReportName() const { return {}; }
    // A window that cannot export now says why and returns true.
    virtual bool refuseExport() { return false; }
    qmk::ScoreReportInput scoreReportInput() const;

    // What a window opens on: locked without a grade (with the message and the start button saying so),
    // otherwise the grade's roster loaded and the exam label set; "without subject" has told the teacher.
    enum class ExamOpening { Locked, WithoutSubject, Ready };
    ExamOpening openExamState();
    // An unreadable roster is reported and grading goes on with no students: every number then asks.
    void loadRoster();
    // The fixed columns, and one per key question when the exam has a subject. With the exam ready, the
    // grade's saved rows of this exam are listed under them as earlier batches left them, so that the
    // save keeps them and a student graded again is asked about; of another exam, a log line says so.
    void openResultList(ExamOpening opening);
    // A row the teacher corrected in a picture window: shown again and counted as not saved.
    void rowCorrected(int row);
    // The teacher deletes the row: the saved row it stands for goes with it at the next save.
    void deleteRow(int row);
    // The teacher empties the list (清空记录). Rows it lists from result.csv go from the file at the next
    // save, which keeps the file as it was under a dated name; the teacher is asked first, and false
    // when the answer is Cancel, which clears nothing.
    bool clearResults();
    // The list's headers from the result table's current titles.
    void showResultColumns();
    // The list after a sheet was graded: a new row at the top is inserted alone.
    void refreshResults();
    // The list drawn afresh, for any other change of its rows.
    void redrawResults();
    void refreshResultRow(int row);
    void clearLog();
    // Writes the result files from the rows as listed, and the grade's saved rows of this exam that
    // nothing listed stands for below them (SavedRowMatch). Saved rows of another exam are replaced only
    // when the teacher says so, and kept under a dated name first. `announce` tells where the dated score
    // file went, what result.csv holds and where the earlier one was kept (the save button); otherwise
    // only a file that could not be written is told. True once the files are written.
    bool saveResults(bool announce);
    // Part of every close, once the window's threads have ended: rows graded since the last save are
    // saved when the teacher answers OK and left when Cancel; false when the teacher steps back from
    // the question (Esc, its close box) or the rows could not be saved: the window then stays open with
    // every row.
    bool offerToSaveOnClose();

    void listSavedResults();
    // Saved rows below those listed, everything numbered and counted again.
    void listBelow(std::vector<SavedResultRow> rows);

    ResultTable m_results;
    SheetGradingStep m_step;
    // The running backup, written off this thread: a run's last one is on the disk once the run has ended.
    BackupWriter m_backup;
    qmk::Speech m_voice;
    std::string m_logText;
    // Created by the window that lays them out.
    ReportList* m_lstResult = nullptr;
    QPlainTextEdit* m_edtLog = nullptr;
    QLabel* m_lblCount = nullptr;
    QLabel* m_lblExam = nullptr;
    QPushButton* m_btnStart = nullptr;
    bool m_bLocked = false; // no grade entered: grading cannot start
    bool m_bSaved = false;  // the rows as listed were saved and no sheet was graded or corrected since
};
