// IDD 188 "Tavrin图片文件夹处理": grades a folder of sheet pictures, one worker run at a time.
#pragma once

#include "FolderGradingHost.h"
#include "GradingDlgBase.h"
#include "FolderGradingWorker.h"
#include "ImageListTable.h"
#include "ImageWindow.h"
#include "PreviewBuilder.h"
#include "RegionSelectionWindow.h"
#include "SheetFileWriter.h"
#include "SheetAnalysisWindow.h"
#include "UiPort.h"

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
struct FolderPreview;

class CImageFolderGradingDlg : public CGradingDlgBase, private FolderGradingHost {
    Q_OBJECT

public:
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
    // Workers of the next run (1 to 8; the number of cores, at most 8, unless set).
    void SetWorkerCount(int count) { m_worker.setWorkerCount(count); }
    // A preview, or the picture of the region or the analysis window, is on its way from its decode.
    bool IsPreviewing() const { return m_previews.pending() || m_regionWindow.Reading() || m_analysisWindow.Reading(); }
    const ImageListTable& ImageList() const { return m_images; }
    const cv::Mat& WorkingImage() const { return m_working; }

    std::string m_strFolder;
    std::string m_strFormat = "全部格式";
    int m_nImageRow = 0;
    int m_nRegionRow = 0;  // the row whose picture the region window shows
    int m_nResultRow = 0;
    int m_nSensitivity = 50;
    float m_fFillRatio = 0.2f;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    // SheetGradingHost, beyond what the base does
    void showAnalysis(const cv::Mat& markedPicture, AnalysisView view, int row) override;
    void saveSubjectiveArea(const std::string& code) override;
    // FolderGradingHost
    void runStarted() override;
    std::optional<FolderJob> job(int row) override;
    void showWorking(const cv::Mat& working) override;
    void recognitionStatus(int code) override;
    SheetGraded gradeSheet(const FolderSheet& sheet) override;
    void setStatus(int row, const std::string& status) override;
    void countersChanged() override;
    // Both hosts log to the one status log.
    void log(const std::string& text) override { CGradingDlgBase::log(text); }
    void runEnded() override;

    void buildControls();
    void openExam();
    void startRun(bool singleSheet);
    // The grading values of the window's controls, for reading and grading a sheet.
    SheetGradingOptions gradingOptions() const;
    // Ends a run as a closing window does (a sheet found meanwhile is dropped, never graded, so no
    // number question opens) and serves its thread's calls until it has ended; every way of closing goes here.
    void stopAndWait();
    // Every way of closing: the run ended, the save question, the picture windows closed.
    void closeWindow(int result);
    void closePictureWindows();
    // Builds a preview off this thread; it is shown when no newer one was asked for meanwhile.
    void requestPreview(PreviewBuilder::Build build);
    // The picture's working image with `region`, as the worker will see it.
    void requestWorkingPreview(const std::string& path, const std::string& region);
    // Logs why a preview cannot be shown, or shows it.
    void showPreview(const FolderPreview& preview);
    // The region window on the decoded picture of `row`, or why there is none.
    void openRegionWindow(int row, const qmk::CheckedPicture& picture);
    void updateCounters();
    void refreshImageRow(int row);
    void refreshImageList();
    void imageRowsRemoved();
    void showImageContextMenu(const QPoint& at);
    void setImageCell(int row, int column, const std::string& text);
    bool refuseWhileGrading();
    // The region window's drag, for the row it shows; false while a run is active.
    bool takeRegion(const std::string& region);
    const qmk::ExportMessages& scoreReportMessages() const override { return qmk::kFolderScoreReportMessages; }

    ImageListTable m_images;
    qmk::UiPort m_port;
    SheetFileWriter m_files;                  // the grading step's file writes, off this thread
    FolderGradingWorker m_worker;
    PreviewBuilder m_previews;                // control 1045's previews
    std::function<void()> m_onRunEnded;       // the close sequence's wait
    bool m_bClosing = false;                  // a close in progress ignores further closes
    cv::Mat m_working;                        // shown in control 1045
    cv::Mat m_subjectiveArea;                 // of the sheet being graded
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
    ScaledPictureView* m_viewWorking;
    QComboBox* m_cmbRotation;
    QSlider* m_sldVoiceRate;
    QLabel* m_lblVoiceRate;
    QCheckBox* m_chkSpeak;
};
