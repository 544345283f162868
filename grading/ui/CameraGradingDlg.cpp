// IDD 147 "Tavrin摄像头阅卷": grades the sheets a teacher holds under a webcam, one at a time.
#include "CameraGradingDlg.h"

#include "AdvancedSettingsDlg.h"
#include "BackupRestore.h"
#include "CalendarDate.h"
#include "CameraWindowSettings.h"
#include "ChooseCameraDlg.h"
#include "CNumbers.h"
#include "DeliveredFiles.h"
#include "FileDialogs.h"
#include "GradingWidgets.h"
#include "ImageWindow.h"
#include "ListSort.h"
#include "MarqueeText.h"
#include "MessageBox.h"
#include "ProgramInfo.h"
#include "QMKApp.h"
#include "RecognitionSettings.h"
#include "RecognitionStatus.h"
#include "ScaledPictureView.h"
#include "Settings.h"
#include "WidgetIds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <filesystem>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

// The start button's text doubles as the run state. OnStartStop and captureEnded test it against
// kStopText, and OnTimer tests it against kStartText, to know whether a run is going.
const QString kStartText = QStringLiteral("开始阅卷");
const QString kStopText = QStringLiteral("停止阅卷");
const QString kCameraFailed = QStringLiteral("摄像头打开失败!");
// Live frames are scaled to this size in drawPreview, whatever size the preview view was fixed to.
const cv::Size kPreviewSize(320, 240);
// What the left column holds besides its two pictures, with the window's frame and title bar: the
// pictures share the rest of the screen's height, so the window fits a 800-pixel-high screen.
constexpr int kLeftColumnOtherHeight = 340;
// These bounds keep the previews between 240×180 and 480×360, however small or tall the screen is.
constexpr int kMinPreviewHeight = 180;
constexpr int kMaxPreviewHeight = 360;
// These are button ids in m_modes, which are the radios' indices: 0 is automatic, 1 manual and 2
// timed. Automatic has no constant and is reached through the switch's default.
constexpr int kManualMode = 1;
constexpr int kTimedMode = 2;

// How the result columns compare when sorted: 序号, 考号, 姓名, 班级, 得分; the questions do not sort.
constexpr std::array<SortKey, 5> kResultSortKeys{SortKey::Integer, SortKey::Integer, SortKey::None,
                                                 SortKey::Class, SortKey::Real};

// Negative columns and every question column from index 5 on get SortKey::None.
SortKey ResultSortKey(int column)
{
    return column >= 0 && column < static_cast<int>(kResultSortKeys.size()) ? kResultSortKeys[column] : SortKey::None;
}

// With autoDefault off, a focused button does not take the Enter key, so Enter reaches the default
// start button.
QPushButton* Button(int id, const char* text, QWidget* parent)
{
    auto* button = WithId(new QPushButton(QString::fromUtf8(text), parent), id);
    button->setAutoDefault(false);
    return button;
}

QCheckBox* Check(int id, const char* text, bool checked, QWidget* parent)
{
    auto* check = WithId(new QCheckBox(QString::fromUtf8(text), parent), id);
    check->setChecked(checked);
    return check;
}

// The four margins are parsed only when m_bPicCut is set. whiteFill is taken from the colour text
// either way.
ViewCrop CropOf(const qmk::RecognitionValues& values)
{
    ViewCrop crop;
    crop.enabled = values.m_bPicCut != 0;
    if (crop.enabled) {
        crop.up = qmk::LeadingInteger(values.m_strUpCutValue);
        crop.down = qmk::LeadingInteger(values.m_strDownCutValue);
        crop.left = qmk::LeadingInteger(values.m_strLeftCutValue);
        crop.right = qmk::LeadingInteger(values.m_strRightCutValue);
    }
    crop.whiteFill = values.m_strPicCutColor == "white";
    return crop;
}

// Only the advanced-settings values are copied here. recognitionSettings adds the mode, the
// algorithm, the reference size and the layout class on each call.
void CopyRecognitionValues(const qmk::RecognitionValues& values, CameraRecognitionSettings& r)
{
    r.blackBorderCut = values.m_bBlackBorderCut != 0;
    r.blackBorderCutValue = values.m_nBlackBorderCutValue;
    r.cornerOnly = values.m_bBlackBorderCutCorner != 0;
    r.cornerScale = static_cast<float>(qmk::LeadingReal(values.m_strCornerScale));
    r.cornerArea = values.m_nCornerArea;
    r.edgeScale = static_cast<float>(qmk::LeadingReal(values.m_strEdgeScale));
    r.lineGap = qmk::LeadingInteger(values.m_strLineGap);
    r.pixelPrecision = qmk::LeadingInteger(values.m_strPixelPrecision);
    r.anglePrecision = qmk::LeadingInteger(values.m_strAnglePrecision);
    r.udAngleTolerance = values.m_nUDAngleTolerance;
    r.lrAngleTolerance = values.m_nLRAngleTolerance;
    r.scaleTolerance = values.m_nScaleTolerance;
}

// The camera picture and the rectified sheet, 4:3, as large as the screen's height allows.
QSize PreviewSizeFor(int availableHeight)
{
    // On a screen 1040 pixels high, (1040 - 340) / 2 = 350, giving 466×350. At 800 pixels high the
    // result is 306×230. At 600 pixels high, 130 is clamped up to 180, giving 240×180.
    const int height = std::clamp((availableHeight - kLeftColumnOtherHeight) / 2, kMinPreviewHeight, kMaxPreviewHeight);
    return {height * 4 / 3, height};
}

} // namespace

// The engine dereferences m_device and reaches this window only through m_port, by send and by
// post. m_device must therefore be declared and built before m_engine for *m_device to be valid
// here.
CCameraGradingDlg::CCameraGradingDlg(QWidget* parent, CameraTimings timings, std::unique_ptr<qmk::CaptureDevice> device)
    : CGradingDlgBase(parent),
      m_device(std::move(device)),
      m_timings(timings),
      m_port(this),
      m_engine(
          *this, *m_device, [this](const std::function<void()>& call) { m_port.send(call); },
          [this](std::function<void()> call) { m_port.post(std::move(call)); }, timings),
      m_analysisWindow(kSheetWindow, *this, theApp(), m_results, [this](int row) { rowCorrected(row); },
                       [this](const std::string& text) { log(text); })
{
    setObjectName(QStringLiteral("IDD147"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowTitle(QString::fromUtf8(qmk::kCameraGradingCaption.data(),
                                     static_cast<qsizetype>(qmk::kCameraGradingCaption.size())));
    // The controls must exist before openExam, which writes to the marquee, the check boxes and
    // the fill-ratio label.
    buildControls();
    showEmptyPreview();
    openExam();
}

CCameraGradingDlg::~CCameraGradingDlg()
{
    // The engine's threads are stopped before the members they call back into are destroyed.
    stopThreads();
}

void CCameraGradingDlg::buildControls()
{
    m_viewPreview = WithId(new ScaledPictureView(this), 1045);
    m_viewCorrected = WithId(new ScaledPictureView(this), 1213);
    // The preview size is fixed once, from the screen the window is on when it is built.
    const QSize previewSize = PreviewSizeFor(screen()->availableGeometry().height());
    m_viewPreview->setFixedSize(previewSize);
    m_viewCorrected->setFixedSize(previewSize);
    m_btnOpen = Button(1046, "打开摄像头", this);
    m_btnClose = Button(1047, "关闭摄像头", this);
    // The close button stays disabled until cameraOpened enables it.
    m_btnClose->setEnabled(false);
    auto* advanced = Button(1162, "高级设置", this);
    m_btnNormal = Button(1080, "正常", this);
    m_btnBinary = Button(1079, "二值", this);

    auto* sensitivityBox = WithId(new QGroupBox(QStringLiteral("黑白灵敏度"), this), 1143);
    // The sensitivity ranges over 0–150 and starts at 50. The slider is enabled only once the
    // camera opens or the binary preview is chosen.
    m_sldSensitivity = Slider(1074, 0, 150, 50, sensitivityBox);
    m_sldSensitivity->setEnabled(false);
    m_lblSensitivity = WithId(new QLabel(QStringLiteral("50"), sensitivityBox), 1075);
    auto* sensitivityGrid = new QGridLayout(sensitivityBox);
    sensitivityGrid->addWidget(m_sldSensitivity, 0, 0);
    sensitivityGrid->addWidget(m_lblSensitivity, 0, 1);
    sensitivityGrid->addWidget(m_btnNormal, 0, 2);
    sensitivityGrid->addWidget(m_btnBinary, 0, 3);
    auto* sensitivityHint = WithId(
        new QLabel(QStringLiteral("★黑白灵敏度建议值20-60。根据实际情况调整，效果以答题卡边框和涂点清晰可见为最佳。"),
                   sensitivityBox),
        1151);
    sensitivityHint->setWordWrap(true);
    sensitivityGrid->addWidget(sensitivityHint, 1, 0, 1, 4);

    auto* fillBox = WithId(new QGroupBox(QStringLiteral("涂点覆盖率"), this), 1248);
    m_spnFillRatio = WithId(new QSpinBox(fillBox), 1087);
    m_spnFillRatio->setRange(0, 100);
    m_spnFillRatio->setValue(20);
    // The spin box's own line edit is read-only, so the fill ratio changes only through the arrows
    // and always stays within 0–100.
    if (auto* buddy = m_spnFillRatio->findChild<QLineEdit*>()) {
        buddy->setReadOnly(true);
        qmk::WithId(buddy, 1088);
    }
    m_lblFillPicture = WithId(new QLabel(fillBox), 1089);
    auto* fillGrid = new QGridLayout(fillBox);
    fillGrid->addWidget(m_spnFillRatio, 0, 0);
    fillGrid->addWidget(WithId(new QLabel(QStringLiteral("%"), fillBox), 1146), 0, 1);
    fillGrid->addWidget(m_lblFillPicture, 0, 2);
    fillGrid->addWidget(WithId(new QLabel(QStringLiteral("★建议值20%。"), fillBox), 1152), 1, 0, 1, 3);

    m_chkRawWindow = Check(1139, "摄像头原图大小显示", false, this);
    m_modes = new QButtonGroup(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(WithId(new QLabel(QStringLiteral("阅卷模式："), this), 1161));
    // Each radio's id in m_modes is its index, matching kManualMode, kTimedMode and the variant
    // order in gradeSheet.
    const std::array<std::pair<int, const char*>, 3> modes{{{1020, "自动阅卷"}, {1021, "手动阅卷"}, {1025, "3秒定时"}}};
    for (int m = 0; m < static_cast<int>(modes.size()); ++m) {
        auto* radio = WithId(new QRadioButton(QString::fromUtf8(modes[m].second), this), modes[m].first);
        m_modes->addButton(radio, m);
        modeRow->addWidget(radio);
        // The mode radios join the idle group, so the mode cannot change while a run is going.
        m_idleGroup.push_back(radio);
    }
    m_modes->button(0)->setChecked(true);
    m_cmbAlgorithm = WithId(new QComboBox(this), 1247);
    for (std::string_view item : kCameraFinderItems)
        m_cmbAlgorithm->addItem(QString::fromUtf8(item.data(), static_cast<int>(item.size())));
    // No algorithm shows until armGrading selects the saved one, so a locked exam leaves the box
    // blank.
    m_cmbAlgorithm->setCurrentIndex(-1);
    m_chkIgnoreCode = Check(1140, "忽略考号", false, this);
    m_chkShowCorrected = Check(1118, "显示矫正图片", false, this);
    m_chkBinaryShow = Check(1119, "二值显示", false, this);
    m_chkMouseCorrect = Check(1121, "鼠标修改（手动阅卷可用）", false, this);
    m_chkSavePicture = Check(1123, "保存图片（阅卷修改请勾选）", true, this);
    m_chkSpeak = Check(1135, "语音播报", true, this);
    m_sldVoiceRate = Slider(1136, -5, 5, 0, this);
    m_lblVoiceRate = WithId(new QLabel(QStringLiteral("0"), this), 1137);

    auto* examBox = WithId(new QGroupBox(QStringLiteral("本次阅卷信息"), this), 1141);
    m_lblExam = WithId(new QLabel(QStringLiteral("请先录入本次阅卷信息"), examBox), 1050);
    m_chkReportName = Check(1032, "做为成绩报表名称", true, examBox);
    auto* examLayout = new QVBoxLayout(examBox);
    examLayout->addWidget(m_lblExam);
    examLayout->addWidget(m_chkReportName);

    m_lstResults = MakeList<CResultListCtrl>(1013, this);
    m_lstResult = m_lstResults;
    m_lstResults->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(215, 215, 215); color: black; }"));
    m_lblCount = WithId(new QLabel(QStringLiteral("0"), this), 1057);
    auto* deleteSelected = Button(1049, "删除选中", this);
    auto* clearResults = Button(1085, "清空记录", this);
    auto* sortByClass = Button(1092, "班级排序", this);
    auto* sortByScore = Button(1093, "分数排序", this);
    auto* sortByCode = Button(1115, "考号排序", this);
    auto* save = Button(1096, "保存结果", this);
    auto* exportReport = Button(1106, "导出报表", this);
    auto* openBackup = Button(1107, "打开备份", this);
    // Every control in m_idleGroup is disabled when a run starts and enabled again when it stops
    // or a manual run ends.
    m_idleGroup.insert(m_idleGroup.end(), {sortByClass, sortByScore, sortByCode, deleteSelected, clearResults, save,
                                           exportReport, openBackup, advanced});

    m_btnStart = WithId(new QPushButton(QStringLiteral("开始/停止"), this), 1081);
    m_btnStart->setDefault(true);
    auto* logTitle = Button(1250, "阅卷状态记录（单击此处清空）", this);
    logTitle->setFlat(true);
    m_edtLog = WithId(new QPlainTextEdit(this), 1090);
    m_edtLog->setReadOnly(true);
    m_edtLog->setFont(QFont(QStringLiteral("宋体"), 10));
    m_marquee = WithId(new MarqueeText(this), 1191);
    auto* closeButton = Button(1295, "关闭", this);

    auto* cameraRow = new QHBoxLayout;
    for (QWidget* button : {m_btnOpen, m_btnClose, advanced})
        cameraRow->addWidget(button);
    auto* left = new QVBoxLayout;
    left->addWidget(m_viewPreview);
    left->addLayout(cameraRow);
    left->addWidget(sensitivityBox);
    left->addWidget(fillBox);
    left->addWidget(m_chkRawWindow);
    left->addWidget(m_viewCorrected);

    auto* options = new QGridLayout;
    options->addLayout(modeRow, 0, 0, 1, 3);
    options->addWidget(WithId(new QLabel(QStringLiteral("识别算法选择："), this), 1163), 1, 0);
    options->addWidget(m_cmbAlgorithm, 1, 1, 1, 2);
    options->addWidget(m_chkIgnoreCode, 2, 0);
    options->addWidget(m_chkShowCorrected, 2, 1);
    options->addWidget(m_chkBinaryShow, 2, 2);
    options->addWidget(m_chkMouseCorrect, 3, 0);
    options->addWidget(m_chkSavePicture, 3, 1);
    options->addWidget(m_chkSpeak, 3, 2);
    auto* speech = new QHBoxLayout;
    speech->addWidget(WithId(new QLabel(QStringLiteral("语速："), this), 1153));
    speech->addWidget(WithId(new QLabel(QStringLiteral("慢"), this), 1154));
    speech->addWidget(m_sldVoiceRate);
    speech->addWidget(WithId(new QLabel(QStringLiteral("快"), this), 1155));
    speech->addWidget(m_lblVoiceRate);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(WithId(new QLabel(QStringLiteral("本次已成功阅卷【"), this), 1157));
    countRow->addWidget(m_lblCount);
    countRow->addWidget(WithId(new QLabel(QStringLiteral("】份。"), this), 1158));
    countRow->addStretch();
    for (QWidget* button : {deleteSelected, clearResults, sortByClass, sortByScore, sortByCode})
        countRow->addWidget(button);
    auto* resultBar = new QHBoxLayout;
    for (QWidget* button : {save, exportReport, openBackup, closeButton})
        resultBar->addWidget(button);
    auto* middle = new QVBoxLayout;
    middle->addLayout(options);
    middle->addLayout(speech);
    middle->addWidget(examBox);
    middle->addWidget(m_lstResults, 1);
    middle->addLayout(countRow);
    middle->addLayout(resultBar);
    auto* right = new QVBoxLayout;
    right->addWidget(logTitle);
    right->addWidget(m_edtLog, 1);
    right->addWidget(m_marquee);
    right->addWidget(m_btnStart);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle, 3);
    layout->addLayout(right, 1);

    connect(m_btnOpen, &QPushButton::clicked, this, &CCameraGradingDlg::OnOpenCamera);
    connect(m_btnClose, &QPushButton::clicked, this, &CCameraGradingDlg::OnCloseCamera);
    connect(m_btnBinary, &QPushButton::clicked, this, &CCameraGradingDlg::OnBinaryPreview);
    connect(m_btnNormal, &QPushButton::clicked, this, &CCameraGradingDlg::OnNormalPreview);
    connect(advanced, &QPushButton::clicked, this, &CCameraGradingDlg::OnAdvancedSettings);
    connect(m_spnFillRatio, &QSpinBox::valueChanged, this, &CCameraGradingDlg::OnFillRatio);
    connect(m_chkRawWindow, &QCheckBox::clicked, this, &CCameraGradingDlg::OnRawWindow);
    connect(m_modes, &QButtonGroup::idClicked, this, &CCameraGradingDlg::OnModeChanged);
    connect(m_cmbAlgorithm, &QComboBox::activated, this, &CCameraGradingDlg::OnAlgorithmChanged);
    connect(m_chkShowCorrected, &QCheckBox::clicked, this, &CCameraGradingDlg::OnShowCorrected);
    // The rate is kept in m_nVoiceRate for speech and echoed in the label next to the slider.
    connect(m_sldVoiceRate, &QSlider::valueChanged, this, [this](int rate) {
        m_nVoiceRate = rate;
        m_lblVoiceRate->setNum(rate);
    });
    connect(deleteSelected, &QPushButton::clicked, this, &CCameraGradingDlg::OnDeleteSelected);
    connect(clearResults, &QPushButton::clicked, this, &CCameraGradingDlg::OnClearResults);
    connect(sortByClass, &QPushButton::clicked, this, &CCameraGradingDlg::OnSortByClass);
    connect(sortByScore, &QPushButton::clicked, this, &CCameraGradingDlg::OnSortByScore);
    connect(sortByCode, &QPushButton::clicked, this, &CCameraGradingDlg::OnSortByCode);
    connect(m_lstResults->horizontalHeader(), &QHeaderView::sectionClicked, this, &CCameraGradingDlg::OnColumnClick);
    connect(save, &QPushButton::clicked, this, &CCameraGradingDlg::OnSaveResults);
    connect(exportReport, &QPushButton::clicked, this, &CCameraGradingDlg::ChooseExportTarget);
    connect(openBackup, &QPushButton::clicked, this, &CCameraGradingDlg::OnOpenBackup);
    connect(m_btnStart, &QPushButton::clicked, this, &CCameraGradingDlg::OnStartStop);
    connect(logTitle, &QPushButton::clicked, this, [this] { clearLog(); });
    // The close button ends a manual run before closing, and closes with Accepted rather than
    // Rejected.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        m_engine.endManualRun();
        closeWindow(QDialog::Accepted);
    });
    // All three timers go through OnTimer: 0 is the automatic capture, 1 the timed capture and 2
    // the marquee.
    connect(&m_autoTimer, &QTimer::timeout, this, [this] { OnTimer(0); });
    connect(&m_timedTimer, &QTimer::timeout, this, [this] { OnTimer(1); });
    connect(&m_marqueeTimer, &QTimer::timeout, this, [this] { OnTimer(2); });
    // Clicks on the analysis window correct a row only while 鼠标修改 is ticked.
    m_analysisWindow.SetClickGate([this] { return m_chkMouseCorrect->isChecked(); });
    m_analysisWindow.KeepClear(m_lstResults);
}

void CCameraGradingDlg::openExam()
{
    m_marquee->setText(Q(std::string(CameraStatusText(RecognitionStatus::kSheetFound))));
    const CameraWindowSettings settings = LoadCameraWindowSettings();
    m_engine.setViewCrop(settings.crop);
    m_voice.speakAsync("");  // wakes the speech engine so that the first result is not late
    // These three boxes start disabled. OnModeChanged and OnShowCorrected enable them as the mode
    // and 显示矫正图片 allow.
    m_chkBinaryShow->setEnabled(false);
    m_chkMouseCorrect->setEnabled(false);
    m_chkIgnoreCode->setEnabled(false);
    // This is called once by hand so that m_fFillRatio and the picture match the spin box's
    // initial 20, which gives 0.2.
    OnFillRatio(m_spnFillRatio->value());

    // A Locked opening lists the results but never arms grading: no recognition values, no marquee
    // timer and no algorithm. OpenBackup can arm it later.
    const ExamOpening opening = openExamState();
    if (opening == ExamOpening::WithoutSubject)
        m_lblExam->setText(QStringLiteral("您尚未录入阅卷信息!"));
    openResultList(opening);
    if (opening != ExamOpening::Locked)
        armGrading(settings);
}

void CCameraGradingDlg::armGrading(const CameraWindowSettings& settings)
{
    m_recognition = settings.recognition;
    m_marqueeTimer.start(m_timings.marqueeMs);
    m_cmbAlgorithm->setCurrentIndex(CameraFinderIndex(settings.algorithm));
}

QString CCameraGradingDlg::StatusText() const
{
    return m_marquee->text();
}

// ---- camera and preview -------------------------------------------------------------------------

// The button stays disabled until this camera's thread has ended, so no second capture thread starts.
void CCameraGradingDlg::OnOpenCamera()
{
    // A refused open leaves every control as it was.
    if (!m_engine.openCamera())
        return;
    m_btnOpen->setEnabled(false);
    m_btnBinary->setEnabled(false);
    m_sldSensitivity->setEnabled(true);
    m_btnNormal->setEnabled(true);
}

void CCameraGradingDlg::OnCloseCamera()
{
    // The chosen camera and the list of names are forgotten here. chooseCamera fills them again
    // when it is called.
    m_strCameraName.clear();
    m_aCameraNames.clear();
    m_engine.closeCamera();
    m_btnClose->setEnabled(false);
    m_sldSensitivity->setEnabled(false);
    // The pacing timers stop at once so that no capture is requested without a camera. Ending the
    // run is left to captureEnded.
    m_autoTimer.stop();
    m_timedTimer.stop();
    showEmptyPreview();
}

void CCameraGradingDlg::OnBinaryPreview()
{
    // Choosing binary disables its own button and enables the slider and the Normal button.
    // Choosing normal does the reverse, so the slider is usable only in binary preview.
    m_engine.setBinaryPreview(true);
    m_btnBinary->setEnabled(false);
    m_sldSensitivity->setEnabled(true);
    m_btnNormal->setEnabled(true);
}

void CCameraGradingDlg::OnNormalPreview()
{
    m_engine.setBinaryPreview(false);
    m_btnBinary->setEnabled(true);
    m_btnNormal->setEnabled(false);
    m_sldSensitivity->setEnabled(false);
}

int CCameraGradingDlg::chooseCamera(const std::vector<std::string>& names)
{
    m_aCameraNames = names;
    CChooseCameraDlg chooser(this, m_aCameraNames);
    // A cancelled choice is reported as a camera failure and returns -1. Otherwise the chosen
    // index is returned and its name is kept.
    if (chooser.exec() != QDialog::Accepted) {
        qmk::MessageBox(this, kCameraFailed);
        return -1;
    }
    m_strCameraName = chooser.chosenName();
    return chooser.chosenIndex();
}

void CCameraGradingDlg::cameraOpened()
{
    m_btnOpen->setEnabled(false);
    m_btnBinary->setEnabled(false);
    m_btnClose->setEnabled(true);
}

void CCameraGradingDlg::cameraFailed()
{
    qmk::MessageBox(this, kCameraFailed);
}

// The camera is gone, closed or lost: a run cannot go on without frames, so it ends here and the teacher
// can stop, sort and save without opening the camera again.
void CCameraGradingDlg::captureEnded()
{
    m_btnOpen->setEnabled(true);
    m_btnClose->setEnabled(false);
    if (m_btnStart->text() == kStopText)
        stopMode();
    showEmptyPreview();
}

void CCameraGradingDlg::showEmptyPreview()
{
    m_viewPreview->SetPicture(cv::imread(std::string(qmk::delivered::kEmptyPreviewPicture), cv::IMREAD_COLOR));
}

void CCameraGradingDlg::drawPreview(const cv::Mat& grey)
{
    cv::Mat shown;
    // INTER_AREA averages pixels as it shrinks the frame, and the grey frame stays one channel.
    cv::resize(grey, shown, kPreviewSize, 0, 0, cv::INTER_AREA);
    m_viewPreview->SetPicture(shown);
    if (m_chkRawWindow->isChecked()) {
        // The raw window gets a deep copy, so it holds its own pixels after this frame is gone.
        if (qmk::ImageWindow* raw = qmk::ImageWindow::Find(kRawWindow))
            raw->Show(grey.clone());
    }
    // In binary preview the slider value is pushed to the engine on every frame, so a move takes
    // effect with the next frame and the label follows it.
    if (m_engine.binaryPreview()) {
        m_engine.setSensitivity(m_sldSensitivity->value());
        m_lblSensitivity->setNum(m_sldSensitivity->value());
    }
}

void CCameraGradingDlg::OnRawWindow()
{
    if (m_chkRawWindow->isChecked())
        qmk::ImageWindow::Create(kRawWindow, qmk::ImageWindow::Sizing::FitPicture, this, m_lstResults);
    else
        qmk::ImageWindow::Destroy(kRawWindow);
}

// ---- settings controls --------------------------------------------------------------------------

void CCameraGradingDlg::OnFillRatio(int percent)
{
    // A value of 20 becomes 0.2, the share of dark pixels above which an option counts as filled.
    m_fFillRatio = static_cast<float>(percent) / 100.0f;
    m_strFillRatioPicture = std::string(FillRatioPicture(percent));
    m_lblFillPicture->setPixmap(QPixmap(Q(m_strFillRatioPicture)));
}

void CCameraGradingDlg::OnModeChanged()
{
    m_nMode = m_modes->checkedId();
    // 忽略考号 is offered only in manual mode. 鼠标修改 is offered only in manual mode while no grading
    // runs.
    const bool manual = m_nMode == kManualMode;
    m_chkIgnoreCode->setEnabled(manual);
    m_chkMouseCorrect->setEnabled(manual && !IsGrading());
}

void CCameraGradingDlg::OnShowCorrected()
{
    const bool shown = m_chkShowCorrected->isChecked();
    m_chkBinaryShow->setEnabled(shown);
    // Here 鼠标修改 also needs 显示矫正图片, since the analysis window that takes the clicks appears only
    // with it.
    m_chkMouseCorrect->setEnabled(shown && m_nMode == kManualMode);
}

void CCameraGradingDlg::OnAlgorithmChanged()
{
    const std::string text = m_cmbAlgorithm->currentText().toStdString();
    // The choice is written to the settings file on each activation, not only when the window
    // closes.
    qmk::WriteIniString(qmk::settings::kFile, qmk::settings::Algo.section, qmk::settings::Algo.key, text);
}

void CCameraGradingDlg::OnAdvancedSettings()
{
    qmk::RecognitionValues values;
    // A cancelled dialog changes nothing. Otherwise the crop applies to the engine at once, and
    // the recognition values apply from the next recognitionSettings call.
    if (!RunAdvancedSettings(this, values))
        return;
    m_engine.setViewCrop(CropOf(values));
    CopyRecognitionValues(values, m_recognition);
}

// ---- grading ------------------------------------------------------------------------------------

void CCameraGradingDlg::setIdleGroupEnabled(bool enabled)
{
    for (QWidget* control : m_idleGroup)
        control->setEnabled(enabled);
}

QTimer& CCameraGradingDlg::pacingTimer(CaptureTimer timer)
{
    // Only AutoCapture picks m_autoTimer; every other value picks the timed timer.
    return timer == CaptureTimer::AutoCapture ? m_autoTimer : m_timedTimer;
}

void CCameraGradingDlg::OnStartStop()
{
    // While the window is locked without an exam, or is closing, the button does nothing.
    if (m_bLocked || m_bClosing)
        return;
    // A running grading can always be stopped, with or without a camera.
    if (m_btnStart->text() == kStopText) {
        stopMode();
        return;
    }
    if (!m_engine.cameraRunning()) {
        qmk::MessageBox(this, QStringLiteral("请先打开摄像头"));
        return;
    }
    // The mode is read afresh at each start and cannot change during the run, because the radios
    // are in the idle group.
    m_nMode = m_modes->checkedId();
    switch (m_nMode) {
    case kManualMode:
        // The pacing thread of the last run is still ending; it restores the button itself.
        if (m_engine.manualRunActive())
            return;
        log("◆开始手动阅卷\r\n");
        setIdleGroupEnabled(false);
        // In manual mode the button's text turns to 停止阅卷 only when the engine calls
        // manualRunStarted, not here.
        m_engine.startManualRun();
        break;
    case kTimedMode:
        log("◆开始定时阅卷\r\n");
        m_btnStart->setText(kStopText);
        setIdleGroupEnabled(false);
        m_timedTimer.start(m_timings.timedCaptureMs);
        break;
    default:
        log("◆开始自动阅卷\r\n");
        m_btnStart->setText(kStopText);
        setIdleGroupEnabled(false);
        m_autoTimer.start(m_timings.autoCaptureMs);
        break;
    }
    // This hint is shown only when the list is empty, before the sheet whose size becomes the
    // reference.
    if (m_results.rowCount() == 0)
        log("◆系统会把第一张阅卷成功的答题卡做为标准卡大小。所以第一张阅卷成功很重要。\r\n");
}

void CCameraGradingDlg::stopMode()
{
    m_btnStart->setText(kStartText);
    setIdleGroupEnabled(true);
    // Only the pacing of the mode in force is stopped. The engine then stops grading, and the
    // backup is flushed so the run's rows reach it.
    if (m_nMode == kManualMode)
        m_engine.endManualRun();
    else
        pacingTimer(m_nMode == kTimedMode ? CaptureTimer::TimedCapture : CaptureTimer::AutoCapture).stop();
    m_engine.stopGrading();
    m_backup.flush();
    log("◆停止阅卷\r\n");
}

void CCameraGradingDlg::OnTimer(int id)
{
    // The marquee ticks even between runs. A pacing tick that finds the button reading 开始阅卷 stops
    // its timer instead of capturing.
    if (id == 2) {
        m_marquee->tick();
        return;
    }
    QTimer& timer = id == 0 ? m_autoTimer : m_timedTimer;
    if (m_btnStart->text() == kStartText) {
        timer.stop();
        return;
    }
    m_engine.requestCapture();
}

void CCameraGradingDlg::manualRunStarted()
{
    m_btnStart->setText(kStopText);
}

void CCameraGradingDlg::manualRunEnded()
{
    m_btnStart->setText(kStartText);
    setIdleGroupEnabled(true);
}

CameraRecognitionSettings CCameraGradingDlg::recognitionSettings()
{
    // The settings are composed afresh on each call, so a changed mode, algorithm or reference
    // size applies to the next capture.
    CameraRecognitionSettings settings = m_recognition;
    settings.mode = m_nMode;
    settings.algorithm = m_cmbAlgorithm->currentIndex();
    settings.referenceSheet = m_refSize;
    settings.layoutClass = theApp().m_strLayoutClass;
    return settings;
}

void CCameraGradingDlg::recognitionStatus(int code)
{
    m_marquee->setText(Q(std::string(CameraStatusText(code))));
}

void CCameraGradingDlg::showImage(int controlId, const cv::Mat& picture)
{
    // Only the sheet picture control is drawn. Pictures meant for any other control id are
    // dropped.
    if (controlId == kSheetPictureControlId)
        m_viewCorrected->SetPicture(picture.clone());
}

void CCameraGradingDlg::gradeSheet(const cv::Mat& sheet)
{
    static constexpr std::array<GradingVariant, 3> kVariants{
        GradingVariant::CameraAutomatic, GradingVariant::CameraManual, GradingVariant::CameraTimed};
    SheetGradingOptions options;
    // With no mode checked, checkedId gives -1, which the clamp turns into automatic. Likewise, 1
    // gives manual and 2 timed.
    options.variant = kVariants[std::clamp(m_nMode, 0, 2)];
    // The engine's single sensitivity serves both as the dark threshold and as the adaptive
    // threshold's constant.
    options.sensitivity = m_engine.sensitivity();
    options.thresholdOffset = m_engine.sensitivity();
    options.fillRatio = m_fFillRatio;
    options.studentCount = m_nStudentCount;
    options.speak = m_chkSpeak->isChecked();
    options.grading = m_engine.grading();
    options.showCorrected = m_chkShowCorrected->isChecked();
    options.binaryShow = m_chkBinaryShow->isChecked();
    options.savePicture = m_chkSavePicture->isChecked();
    options.ignoreCode = m_chkIgnoreCode->isChecked();
    // The outcome is not used here, because the step has already told the window everything
    // through the host calls.
    m_step.GradeSheet(sheet, options);
}

void CCameraGradingDlg::sheetNotFound()
{
    // Only timed mode logs the failed search.
    if (m_nMode == kTimedMode)
        log("◆答题卡区域识别失败!\r\n");
    // After a failed search, manual mode ends grading of this capture. Timed and automatic modes
    // restart their timer to try again.
    switch (m_nMode) {
    case kManualMode: m_engine.stopGrading(); break;
    case kTimedMode: m_timedTimer.start(m_timings.timedCaptureMs); break;
    default: m_autoTimer.start(m_timings.autoCaptureMs); break;
    }
}

// The teacher holding a sheet under the camera hears why it is not graded, as they hear a graded one's
// score.
void CCameraGradingDlg::strayHeld()
{
    const std::string reason(CameraStatusText(RecognitionStatus::kWrongSheetType));
    log(reason + "\r\n");
    if (m_chkSpeak->isChecked())
        speak(reason);
}

void CCameraGradingDlg::killTimer(CaptureTimer timer)
{
    pacingTimer(timer).stop();
}

void CCameraGradingDlg::setTimer(CaptureTimer timer)
{
    // Each timer restarts with its own interval from m_timings.
    pacingTimer(timer).start(timer == CaptureTimer::AutoCapture ? m_timings.autoCaptureMs : m_timings.timedCaptureMs);
}

void CCameraGradingDlg::closeAnalysis()
{
    qmk::ImageWindow::Destroy(kSheetWindow);
}

void CCameraGradingDlg::takeReferenceSize(cv::Size size)
{
    // Comparing against the label text means only the first sheet of the run sets the size.
    // Clearing the results resets m_refSize, so the next first sheet sets it again.
    if (m_lblCount->text() == QStringLiteral("0"))
        m_refSize = size;
}

void CCameraGradingDlg::stopGrading(bool resetStartButton)
{
    m_engine.setGrading(false);
    // Without the reset, the start button keeps reading 停止阅卷 after grading stops.
    if (resetStartButton)
        m_btnStart->setText(kStartText);
}

void CCameraGradingDlg::showAnalysis(const cv::Mat& markedPicture, AnalysisView view, int row)
{
    // Both flags come from the view. The first is set only for EditableResizable, the second for
    // every view except SizedToPicture.
    m_analysisWindow.ShowGraded(markedPicture, theApp().m_aMarkPoint, row, view == AnalysisView::EditableResizable,
                                view != AnalysisView::SizedToPicture);
}

// ---- the result list ----------------------------------------------------------------------------

bool CCameraGradingDlg::refuseWhileGrading()
{
    if (!IsGrading())
        return false;
    log("请先停止阅卷\r\n");
    return true;
}

void CCameraGradingDlg::OnDeleteSelected()
{
    if (refuseWhileGrading())
        return;
    const QModelIndexList selected = m_lstResults->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        log("尚未选择任何一条记录\r\n");
    } else {
        // Only the selected row with the lowest index is deleted, however many rows are selected.
        int first = selected.front().row();
        for (const QModelIndex& index : selected)
            first = std::min(first, index.row());
        deleteRow(first);
        log("删除成功\r\n");
    }
    // The count is redrawn even when nothing was selected.
    showCount(m_results.runRowCount());
}

void CCameraGradingDlg::OnClearResults()
{
    if (refuseWhileGrading())
        return;
    // The reference size is forgotten only when clearResults reports that the list was cleared.
    if (clearResults())
        m_refSize = {};
}

void CCameraGradingDlg::OnSortByCode()
{
    if (!refuseWhileGrading())
        sortResults(ResultTable::kExamNumber, true);
}

void CCameraGradingDlg::OnSortByClass()
{
    if (!refuseWhileGrading())
        sortResults(ResultTable::kClass, true);
}

void CCameraGradingDlg::OnSortByScore()
{
    if (!refuseWhileGrading())
        sortResults(ResultTable::kScore, true);
}

void CCameraGradingDlg::OnColumnClick(int column)
{
    sortResults(column, false);
}

// The buttons turn the direction over whatever was sorted before; a header click does so only for
// the column already sorted and sorts any other column ascending. Equal rows keep their order.
void CCameraGradingDlg::sortResults(int column, bool byButton)
{
    SortState& sort = m_lstResults->m_sort;
    // The cells of the chosen column are ranked by that column's key, and the rows are reordered
    // to match. For example, with Real ascending, scores 90.0, 85.5, 90.0 put the 85.5 row first,
    // followed by the two 90.0 rows in their old order.
    if (byButton)
        sort.pressButton(column);
    else
        sort.clickHeader(column);
    std::vector<std::string> cells;
    for (int r = 0; r < m_results.rowCount(); ++r)
        cells.push_back(m_results.cell(r, column));
    m_results.reorderRows(SortedRowOrder(cells, ResultSortKey(column), sort.ascending));
    refreshResults();
}

void CCameraGradingDlg::OnSaveResults()
{
    if (refuseWhileGrading())
        return;
    // Saving sorts by class through the button path, so each save turns the class order over, just
    // as 班级排序 does.
    sortResults(ResultTable::kClass, true);
    saveResults(true);
}

// The exam text, when the teacher has ticked it as the report's name.
QString CCameraGradingDlg::scoreReportName() const
{
    // When the box is unticked the report name is empty.
    return m_chkReportName->isChecked() ? m_lblExam->text() : QString();
}

// ---- resume from a backup ------------------------------------------------------------------------

void CCameraGradingDlg::OnOpenBackup()
{
    if (refuseWhileGrading())
        return;
    // The dialog suggests interrupt.bak. Cancelling gives an empty path, and nothing is restored.
    const QString path = qmk::ChooseOpenFile(this, QString(), QStringLiteral("interrupt.bak"), QStringLiteral("bak文件(*.bak)"));
    if (!path.isEmpty())
        OpenBackup(path.toStdString());
}

void CCameraGradingDlg::OpenBackup(const std::filesystem::path& path)
{
    if (refuseWhileGrading())
        return;
    // Restore calls the lambda to ask whether the rows already in the list are cleared first.
    const BackupRestore::Result result = BackupRestore::Restore(path, theApp(), m_results, [this] {
        return qmk::ConfirmOkCancel(this, QStringLiteral("是否清列表中已经有的数据"));
    });
    using Outcome = BackupRestore::Outcome;
    // Only a missing roster stops the resume after the rows went in. The rows listed before may have
    // been replaced, so the list is drawn afresh.
    if (result.outcome == Outcome::Restored || result.outcome == Outcome::RosterUnreadable) {
        showResultColumns();
        redrawResults();
    }
    // A declined restore ends quietly. Any other failure shows Restore's own message.
    if (result.outcome == Outcome::Declined)
        return;
    if (result.outcome != Outcome::Restored) {
        qmk::MessageBox(this, Q(result.message));
        return;
    }
    // The student count changes only when the restore read one.
    if (result.studentCount)
        m_nStudentCount = *result.studentCount;
    // A window opened without an exam had grading locked; the resumed exam unlocks it.
    if (m_bLocked) {
        m_bLocked = false;
        armGrading(LoadCameraWindowSettings());
    }
    m_btnStart->setEnabled(true);
    m_btnStart->setText(kStartText);
    const CQMKApp& app = theApp();
    // The exam label is rebuilt as today's date, the grade and the subject, joined by underscores.
    m_lblExam->setText(Q(CalendarDate::Today().Text() + "_" + app.m_strGrade + "_" + app.m_strSubject));
    showCount(m_results.runRowCount());
    m_lstResults->setShowGrid(true);
    qmk::MessageBox(this, QStringLiteral("成功导入备份数据"));
}

// ---- closing ------------------------------------------------------------------------------------

void CCameraGradingDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();  // Escape never closes this window
        return;
    }
    CGradingDlgBase::keyPressEvent(event);
}

void CCameraGradingDlg::closeEvent(QCloseEvent* event)
{
    // The close event is always refused. closeWindow ends the dialog through done only when the
    // save question lets it.
    event->ignore();
    closeWindow(QDialog::Rejected);
}

void CCameraGradingDlg::reject()
{
    closeWindow(QDialog::Rejected);
}

void CCameraGradingDlg::accept()
{
    closeWindow(QDialog::Accepted);
}

// A thread may be waiting in a call to this thread: the event loop serves such calls, and sleeps
// between them, until the engine says that the last thread has ended.
void CCameraGradingDlg::stopThreads()
{
    QEventLoop loop;
    // QEventLoop::quit does nothing while the loop is not running. So the loop is entered only
    // when threads remain, or exec would wait for a quit that has already come.
    m_engine.close([&loop] { loop.quit(); });
    if (!m_engine.threadsEnded())
        loop.exec();
    // Joining comes only after the engine has reported that the last thread ended, so it does not
    // block calls that still need this thread.
    m_engine.joinAll();
}

void CCameraGradingDlg::closeWindow(int result)
{
    // A second close while one is under way does nothing. This covers the close button, Escape,
    // reject and the window frame alike.
    if (m_bClosing)
        return;
    m_bClosing = true;
    // The pacing timers stop first, so no capture is requested while the threads end.
    m_autoTimer.stop();
    m_timedTimer.stop();
    stopThreads();

    // A teacher who steps back from the save question stays with the camera closed and the run ended,
    // as after closing the camera, and every row kept.
    if (!offerToSaveOnClose()) {
        // Reopening lets the teacher open the camera again later. The marquee keeps running, since
        // the window stays.
        m_engine.reopen();
        m_bClosing = false;
        return;
    }
    // The marquee timer and the picture windows go only when the window really closes.
    m_marqueeTimer.stop();
    qmk::RefreshBackground();
    qmk::ImageWindow::Destroy(kSheetWindow);
    qmk::ImageWindow::Destroy(kRawWindow);
    done(result);
}
