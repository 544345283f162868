// IDD 147 "Tavrin摄像头阅卷": grades the sheets a teacher holds under a webcam, one at a time.
#pragma once

#include "CameraGradingEngine.h"
#include "CameraGradingHost.h"
#include "GradingDlgBase.h"
#include "ResultListCtrl.h"
#include "SheetAnalysisWindow.h"
#include "UiPort.h"

#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class MarqueeText;
struct CameraWindowSettings;
class ScaledPictureView;

class CCameraGradingDlg : public CGradingDlgBase, private CameraGradingHost {
    Q_OBJECT

public:
    static inline const QString kRawWindow = QStringLiteral("摄像头原图");

    // `device` is the system's capture devices unless a test gives a scripted one.
    explicit CCameraGradingDlg(QWidget* parent = nullptr, CameraTimings timings = {},
                               std::unique_ptr<qmk::CaptureDevice> device = std::make_unique<qmk::CaptureDevice>());
    ~CCameraGradingDlg() override;

    // Handlers, named after the events they serve; public so that tests reach them like the controls.
    void OnOpenCamera();
    void OnCloseCamera();
    void OnBinaryPreview();
    void OnNormalPreview();
    void OnStartStop();
    void OnModeChanged();
    void OnTimer(int id);
    void OnDeleteSelected();
    void OnClearResults();
    void OnSortByCode();
    void OnSortByClass();
    void OnSortByScore();
    void OnColumnClick(int column);
    void OnSaveResults();
    void OnAdvancedSettings();
    void OnFillRatio(int percent);
    void OnShowCorrected();
    void OnRawWindow();
    void OnAlgorithmChanged();
    // Button 1107: asks for a backup file and resumes the run it holds.
    void OnOpenBackup();
    // The resume itself, for a file already chosen.
    void OpenBackup(const std::filesystem::path& path);

    bool IsGrading() const { return m_engine.grading(); }
    const CameraGradingEngine& Engine() const { return m_engine; }
    QString StatusText() const;
    const std::string& FillRatioPicturePath() const { return m_strFillRatioPicture; }
    cv::Size ReferenceSize() const { return m_refSize; }

    int m_nMode = 0;  // 0 automatic, 1 manual, 2 every three seconds
    float m_fFillRatio = 0.2f;
    std::vector<std::string> m_aCameraNames;
    std::string m_strCameraName;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void accept() override;

private:
    // SheetGradingHost, beyond what the base does
    void showAnalysis(const cv::Mat& markedPicture, AnalysisView view, int row) override;
    void killTimer(CaptureTimer timer) override;
    void setTimer(CaptureTimer timer) override;
    void closeAnalysis() override;
    void takeReferenceSize(cv::Size size) override;
    void stopGrading(bool resetStartButton) override;
    // CameraGradingHost
    int chooseCamera(const std::vector<std::string>& names) override;
    void cameraOpened() override;
    void cameraFailed() override;
    void drawPreview(const cv::Mat& grey) override;
    void showMessage(const std::string& text) override { CGradingDlgBase::showMessage(text); }
    void captureEnded() override;
    CameraRecognitionSettings recognitionSettings() override;
    void recognitionStatus(int code) override;
    void showImage(int controlId, const cv::Mat& picture) override;
    void gradeSheet(const cv::Mat& sheet) override;
    void sheetNotFound() override;
    void strayHeld() override;
    void manualRunStarted() override;
    void manualRunEnded() override;

    void buildControls();
    void openExam();
    // What an exam with a grade needs before grading can start: recognition settings and status text.
    void armGrading(const CameraWindowSettings& settings);
    void applySettings();
    QTimer& pacingTimer(CaptureTimer timer);
    void showEmptyPreview();
    void setIdleGroupEnabled(bool enabled);
    bool refuseWhileGrading();
    // The score report
    const qmk::ExportMessages& scoreReportMessages() const override { return qmk::kCameraScoreReportMessages; }
    QString scoreReportName() const override;
    bool refuseExport() override { return refuseWhileGrading(); }
    void stopMode();
    void sortResults(int column, bool byButton);
    // Stops every thread and serves their calls until they have ended, asks the save question, then
    // closes the window: every way of closing goes here.
    void closeWindow(int result);
    // Stops every thread and serves their calls until they have ended.
    void stopThreads();

    std::unique_ptr<qmk::CaptureDevice> m_device;
    CameraTimings m_timings;
    qmk::UiPort m_port;
    CameraGradingEngine m_engine;
    SheetAnalysisWindow m_analysisWindow;
    CameraRecognitionSettings m_recognition;  // from qmk.ini and the advanced settings
    cv::Size m_refSize;
    std::string m_strFillRatioPicture;
    bool m_bClosing = false;
    QTimer m_autoTimer;
    QTimer m_timedTimer;
    QTimer m_marqueeTimer;

    ScaledPictureView* m_viewPreview;
    ScaledPictureView* m_viewCorrected;
    QPushButton* m_btnOpen;
    QPushButton* m_btnClose;
    QPushButton* m_btnNormal;
    QPushButton* m_btnBinary;
    QSlider* m_sldSensitivity;
    QLabel* m_lblSensitivity;
    QSpinBox* m_spnFillRatio;
    QLabel* m_lblFillPicture;
    QCheckBox* m_chkRawWindow;
    QButtonGroup* m_modes;
    QComboBox* m_cmbAlgorithm;
    QCheckBox* m_chkIgnoreCode;
    QCheckBox* m_chkShowCorrected;
    QCheckBox* m_chkBinaryShow;
    QCheckBox* m_chkMouseCorrect;
    QCheckBox* m_chkSavePicture;
    QCheckBox* m_chkReportName;
    QCheckBox* m_chkSpeak;
    QSlider* m_sldVoiceRate;
    QLabel* m_lblVoiceRate;
    CResultListCtrl* m_lstResults;
    MarqueeText* m_marquee;
    std::vector<QWidget*> m_idleGroup;
};
