// IDD 188 "Tavrin图片文件夹处理": grades a folder of sheet pictures, one worker run at a time.
#pragma once

#include "FolderGradingHost.h"
#include "FolderGradingWorker.h"
#include "ImageListTable.h"
#include "ImageWindow.h"
#include "RegionSelectionWindow.h"
#include "ResultTable.h"
#include "SheetAnalysisWindow.h"
#include "SheetGradingHost.h"
#include "SheetGradingStep.h"
#include "Speech.h"
#include "UiPort.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QPlainTextEdit;
class ReportList;
class ScaledPictureView;

class CImageFolderGradingDlg : public QDialog, private SheetGradingHost, private FolderGradingHost {
    Q_OBJECT

public:
    static inline const QString kCaption = QStringLiteral("Tavrin图片文件夹处理");
    static inline const QString kSheetWindow = QStringLiteral("答题卡数据分析详情");
    static inline const QString kAnalysisWindow = QStringLiteral("答题卡区域数据分析详情");

    explicit CImageFolderGradingDlg(QWidget* parent = nullptr);
    ~CImageFolderGradingDlg() override;

    // Handlers, named after the events they serve; public so that the menu and tests reach them alike.
    void OnBrowseFolder();
    void OnFindImages();
    void OnStartGrading();
    void OnGradeOneSheet();
    void OnImageClick(int row);
    void OnImageDblClk(int row);
    void OnThresholdDraw();
    void OnRotationChanged();
    void RegionMouseCallback(qmk::ImageWindow::MouseEvent event, int x, int y);
    void OnResultDblClk(int row);
    void OnAnalyseClick(int x, int y);
    void OnSetSucceeded();
    void OnSetFailed();
    void OnDeleteImage();
    void OnDeleteAllImages();
    void OnClearRegion();
    void OnApplyRegionToAll();
    void OnClearAllRegions();
    void OnDeleteSucceeded();
    void OnClearResults();
    void OnClearLog();
    void OnSaveResults();

    // A run is active from its start until its end has reached this thread.
    bool IsGrading() const { return m_worker.active(); }
    const ImageListTable& ImageList() const { return m_images; }
    const ResultTable& Results() const { return m_results; }
    const cv::Mat& WorkingImage() const { return m_working; }
    // The status log as appended, line breaks "\r\n" included.
    const std::string& LogText() const { return m_logText; }

    std::string m_strFolder;
    std::string m_strFormat = "全部格式";
    int m_nImageRow = 0;
    int m_nRegionRow = 0;  // the row whose picture the region window shows
    int m_nResultRow = 0;
    int m_nSensitivity = 50;
    int m_nVoiceRate = 0;
    float m_fFillRatio = 0.2f;
    int m_nStudentCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    // SheetGradingHost
    void log(const std::string& text) override;
    void showMessage(const std::string& text) override;
    void beep() override;
    ConflictAnswer askDuplicateCode(const DuplicateCode& conflict, const cv::Mat& markedPicture) override;
    ConflictAnswer askUnknownCode(const std::string& code, const cv::Mat& markedPicture) override;
    void resultsChanged() override;
    void showAnalysis(const cv::Mat& markedPicture, AnalysisView view) override;
    void playSound(const std::string& path) override;
    void speak(const std::string& text) override;
    void showCount(int rows) override;
    void writeBackup() override;
    void saveSubjectiveArea(const std::string& code) override;
    // FolderGradingHost
    void runStarted() override;
    std::optional<FolderJob> job(int row) override;
    void showWorking(const cv::Mat& working) override;
    void recognitionStatus(int code) override;
    bool gradeSheet(const FolderSheet& sheet) override;
    void setStatus(int row, const std::string& status) override;
    void countersChanged() override;
    void runEnded() override;

    void buildControls();
    void openExam();
    void loadRoster();
    void startRun(bool singleSheet);
    // Stops a run and serves its thread's calls until it has ended; every way of closing goes here.
    void stopAndWait();
    void closePictureWindows();
    void updateCounters();
    void refreshImageRow(int row);
    void refreshImageList();
    void imageRowsRemoved();
    void refreshResults();
    void refreshResultRow(int row);
    void showImageContextMenu(const QPoint& at);
    void setImageCell(int row, int column, const std::string& text);
    bool refuseWhileGrading();

    ImageListTable m_images;
    ResultTable m_results;
    SheetGradingStep m_step;
    qmk::UiPort m_port;
    FolderGradingWorker m_worker;
    qmk::Speech m_voice;
    bool m_bLocked = false;                   // no exam entered: nothing can be graded
    std::function<void()> m_onRunEnded;       // the close sequence's wait
    cv::Mat m_working;                        // shown in control 1045
    cv::Mat m_subjectiveArea;                 // of the sheet being graded
    std::string m_logText;
    RegionSelectionWindow m_regionWindow;
    SheetAnalysisWindow m_analysisWindow;

    QLineEdit* m_edtFolder;
    QComboBox* m_cmbFormat;
    QComboBox* m_cmbAlgorithm;
    QSlider* m_sldThreshold;
    QLabel* m_lblThreshold;
    QComboBox* m_cmbSubjective;
    ReportList* m_lstImage;
    QLabel* m_lblTotal;
    QLabel* m_lblSucceeded;
    QLabel* m_lblFailed;
    QLabel* m_lblUnprocessed;
    ReportList* m_lstResult;
    QLabel* m_lblCount;
    ScaledPictureView* m_viewWorking;
    QComboBox* m_cmbRotation;
    QSlider* m_sldVoiceRate;
    QLabel* m_lblVoiceRate;
    QCheckBox* m_chkSpeak;
    QPlainTextEdit* m_edtLog;
    QPushButton* m_btnStart;
    QLabel* m_lblExam;
};
