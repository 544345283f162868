// IDD 188 "Tavrin图片文件夹处理": grades a folder of sheet pictures, one worker run at a time.
#include "ImageFolderGradingDlg.h"

#include "CheckedPicture.h"
#include "DeliveredFiles.h"
#include "FileDialogs.h"
#include "FolderPreviews.h"
#include "GradingWidgets.h"
#include "ImageListing.h"
#include "ListedPicture.h"
#include "MessageBox.h"
#include "ProgramInfo.h"
#include "QMKApp.h"
#include "RecognitionStatus.h"
#include "ReportList.h"
#include "ScaledPictureView.h"
#include "WidgetIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <opencv2/imgcodecs.hpp>

namespace {

const QString kStartText = QStringLiteral("开始阅卷");
const QString kRunningText = QStringLiteral("阅卷中...");

} // namespace

// Every callback given to the members captures `this` and reaches the window through m_port.
// File-writer failures and the region window's texts become log lines. The worker gets one send
// path and one post path. Previews post their results back. The analysis window reports corrected
// rows to rowCorrected.
CImageFolderGradingDlg::CImageFolderGradingDlg(QWidget* parent)
    : CGradingDlgBase(parent),
      m_port(this),
      m_files([this](const std::string& failure) { m_port.post([this, failure] { log(failure); }); }),
      m_worker(
          *this, [this](const std::function<void()>& call) { m_port.send(call); },
          [this](std::function<void()> call) { m_port.post(std::move(call)); }),
      m_previews([this](std::function<void()> call) { m_port.post(std::move(call)); }),
      m_regionWindow(*this, [this](const std::string& region) { return takeRegion(region); },
                     [this](const std::string& text) { log(text); }),
      m_analysisWindow(kAnalysisWindow, *this, theApp(), m_results, [this](int row) { rowCorrected(row); },
                       [this](const std::string& text) { log(text); })
{
    setObjectName(QStringLiteral("IDD188"));
    setWindowTitle(QString::fromUtf8(qmk::kImageFolderGradingCaption.data(),
                                     static_cast<qsizetype>(qmk::kImageFolderGradingCaption.size())));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // After this call the grading step's files go through m_files, which runEnded and
    // OnResultDblClk flush.
    m_step.SetFileWriter(&m_files);
    // The controls must exist before openExam, which draws into m_viewWorking, the counters,
    // m_btnStart, m_lblExam and the log.
    buildControls();
    openExam();
}

CImageFolderGradingDlg::~CImageFolderGradingDlg()
{
    // The worker is stopped while the window is whole, since its callbacks use `this`. The named
    // picture windows are then destroyed.
    stopAndWait();
    closePictureWindows();
}

void CImageFolderGradingDlg::buildControls()
{
    auto* source = new QGroupBox(QStringLiteral("答题卡图片"), this);
    auto* sourceGrid = new QGridLayout(source);
    m_edtFolder = WithId(new QLineEdit(source), 1260);
    m_edtFolder->setReadOnly(true);
    auto* browse = WithId(new QPushButton(QStringLiteral("浏览"), source), 1261);
    // Index 4 is "全部格式". m_strFormat follows later changes through the signal and is read again in
    // OnFindImages.
    m_cmbFormat = Combo(1256, {"bmp", "gif", "jpg", "png", "全部格式"}, 4, source);
    auto* find = WithId(new QPushButton(QStringLiteral("查找所有图片"), source), 1263);
    // Index 3, 封闭域算法优先（双算法）, is the start; job() passes the index, not the text, as the algorithm.
    m_cmbAlgorithm = Combo(1289,
                           {"边拟合算法（单算法）", "边拟合算法优先（双算法）", "封闭域算法（单算法）",
                            "封闭域算法优先（双算法）"},
                           3, source);
    // The threshold runs from 0 to 150, starting at 50. m_nSensitivity takes the value only in
    // OnThresholdDraw, and only while no run is active.
    m_sldThreshold = Slider(1273, 0, 150, 50, source);
    m_lblThreshold = WithId(new QLabel(QStringLiteral("50"), source), 1143);
    // 涂点覆盖率 is shown but grading keeps its fill ratio of 0.2 whatever it reads.
    auto* fillRatio = WithId(new QSpinBox(source), 1270);
    fillRatio->setRange(0, 100);
    fillRatio->setValue(20);
    fillRatio->setSuffix(QStringLiteral("%"));
    // findChild returns the spin box's inner line edit; making it read-only stops typed values.
    if (auto* buddy = fillRatio->findChild<QLineEdit*>()) {
        buddy->setReadOnly(true);
        qmk::WithId(buddy, 1272);
    }
    // Index 1, 不在电脑上进行主观题阅卷, is the start; job() passes the index as subjectiveMode.
    m_cmbSubjective = Combo(1339,
                            {"不裁切，将整张答卷做为主观题阅卷图片", "不在电脑上进行主观题阅卷",
                             "客观题答题卡【上方区域】做为主观题阅卷图片", "客观题答题卡【下方区域】做为主观题阅卷图片"},
                            1, source);
    // Index 3, 无, is the start; job() passes the text of the current item, not its index.
    m_cmbRotation = Combo(1281, {"逆时针180度", "逆时针270度", "逆时针90度", "无"}, 3, source);
    int row = 0;
    // row++ on the last widget of each grid row moves to the next row, giving seven rows, 0 to 6.
    sourceGrid->addWidget(m_edtFolder, row, 0, 1, 3);
    sourceGrid->addWidget(browse, row++, 3);
    sourceGrid->addWidget(m_cmbFormat, row, 0, 1, 3);
    sourceGrid->addWidget(find, row++, 3);
    sourceGrid->addWidget(m_cmbAlgorithm, row++, 0, 1, 4);
    sourceGrid->addWidget(new QLabel(QStringLiteral("黑白灵敏度"), source), row, 0);
    sourceGrid->addWidget(m_sldThreshold, row, 1, 1, 2);
    sourceGrid->addWidget(m_lblThreshold, row++, 3);
    sourceGrid->addWidget(new QLabel(QStringLiteral("涂点覆盖率"), source), row, 0);
    sourceGrid->addWidget(fillRatio, row++, 1);
    sourceGrid->addWidget(new QLabel(QStringLiteral("主观题裁切"), source), row, 0);
    sourceGrid->addWidget(m_cmbSubjective, row++, 1, 1, 3);
    sourceGrid->addWidget(new QLabel(QStringLiteral("图片旋转:"), source), row, 0);
    sourceGrid->addWidget(m_cmbRotation, row++, 1, 1, 3);

    m_lstImage = MakeList(1257, this);
    SetColumns(m_lstImage, {{QStringLiteral("序号"), 100}, {QStringLiteral("文件名"), 100}, {QStringLiteral("路径"), 100},
                            {QStringLiteral("处理状态"), 100}, {QStringLiteral("特定区域"), 150},
                            {QStringLiteral("宽*高"), 150}, {QStringLiteral("备注"), 100}});
    // A custom menu policy makes the list emit customContextMenuRequested with a point in viewport
    // coordinates, which showImageContextMenu maps to a row.
    m_lstImage->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* counters = new QHBoxLayout;
    // Adds a title label and a count label starting at "0", and returns the count label for
    // updateCounters to set.
    auto counter = [&](const char* title, int id) {
        counters->addWidget(new QLabel(QString::fromUtf8(title), this));
        auto* label = WithId(new QLabel(QStringLiteral("0"), this), id);
        counters->addWidget(label);
        return label;
    };
    m_lblTotal = counter("图片总数：", 1264);
    m_lblSucceeded = counter("成功：", 1265);
    m_lblFailed = counter("失败：", 1266);
    m_lblUnprocessed = counter("未处理：", 1269);
    auto* deleteSucceeded = WithId(new QPushButton(QStringLiteral("删除处理成功图片"), this), 1280);
    counters->addWidget(deleteSucceeded);

    m_lstResult = MakeList(1262, this);
    m_lstResult->setStyleSheet(QStringLiteral("QTableWidget { background: rgb(215, 215, 215); color: black; }"));
    auto* resultBar = new QHBoxLayout;
    resultBar->addWidget(new QLabel(QStringLiteral("本次已成功阅卷【"), this));
    m_lblCount = WithId(new QLabel(QStringLiteral("0"), this), 1278);
    resultBar->addWidget(m_lblCount);
    resultBar->addWidget(new QLabel(QStringLiteral("】份。"), this));
    resultBar->addStretch();
    auto* clearResults = WithId(new QPushButton(QStringLiteral("清空结果"), this), 1275);
    auto* save = WithId(new QPushButton(QStringLiteral("保存结果"), this), 1276);
    auto* exportReport = WithId(new QPushButton(QStringLiteral("导出报表"), this), 1277);
    auto* close = WithId(new QPushButton(QStringLiteral("关闭"), this), 1296);
    for (QPushButton* button : {clearResults, save, exportReport, close})
        resultBar->addWidget(button);

    m_viewWorking = WithId(new ScaledPictureView(this), 1045);
    m_viewWorking->setMinimumSize(240, 320);

    // The voice rate runs from -5 to 5; the lambda below stores it in m_nVoiceRate, which speak()
    // applies before each utterance.
    m_sldVoiceRate = Slider(1136, -5, 5, 0, this);
    m_lblVoiceRate = WithId(new QLabel(QStringLiteral("0"), this), 1137);
    m_chkSpeak = WithId(new QCheckBox(QStringLiteral("语音播报"), this), 1279);
    auto* speech = new QHBoxLayout;
    speech->addWidget(m_chkSpeak);
    speech->addWidget(new QLabel(QStringLiteral("慢"), this));
    speech->addWidget(m_sldVoiceRate);
    speech->addWidget(new QLabel(QStringLiteral("快"), this));
    speech->addWidget(m_lblVoiceRate);

    // A flat button stands in as the log's title; clicking it empties the log.
    auto* logTitle = WithId(new QPushButton(QStringLiteral("阅卷状态记录（单击此处清空）"), this), 1011);
    logTitle->setFlat(true);
    m_edtLog = WithId(new QPlainTextEdit(this), 1268);
    m_edtLog->setReadOnly(true);
    m_edtLog->setFont(QFont(QStringLiteral("宋体"), 10));
    m_btnStart = WithId(new QPushButton(kStartText, this), 1267);
    // Auto-default is off, and keyPressEvent swallows Enter as well, so Enter never starts a run.
    m_btnStart->setAutoDefault(false);
    m_lblExam = WithId(new QLabel(QStringLiteral("本次阅卷信息"), this), 1282);

    auto* left = new QVBoxLayout;
    left->addWidget(source);
    left->addWidget(m_viewWorking, 1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(m_lstImage, 2);
    middle->addLayout(counters);
    middle->addWidget(m_lstResult, 3);
    middle->addLayout(resultBar);
    auto* right = new QVBoxLayout;
    right->addWidget(m_lblExam);
    right->addLayout(speech);
    right->addWidget(logTitle);
    right->addWidget(m_edtLog, 1);
    right->addWidget(m_btnStart);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(middle, 5);
    layout->addLayout(right, 2);

    connect(browse, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnBrowseFolder);
    // The format follows the combo as it changes; OnFindImages still reads the combo again before
    // listing.
    connect(m_cmbFormat, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        m_strFormat = text.toStdString();
    });
    connect(find, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnFindImages);
    connect(m_btnStart, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnStartGrading);
    // Each step of the slider asks for a fresh threshold preview through OnThresholdDraw.
    connect(m_sldThreshold, &QSlider::valueChanged, this, &CImageFolderGradingDlg::OnThresholdDraw);
    connect(m_sldVoiceRate, &QSlider::valueChanged, this, [this](int rate) {
        m_nVoiceRate = rate;
        m_lblVoiceRate->setNum(rate);
    });
    connect(m_cmbRotation, &QComboBox::currentIndexChanged, this, &CImageFolderGradingDlg::OnRotationChanged);
    // Only the row is passed on; the clicked column plays no part.
    connect(m_lstImage, &QTableWidget::cellClicked, this, [this](int r, int) { OnImageClick(r); });
    connect(m_lstImage, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { OnImageDblClk(r); });
    connect(m_lstImage, &QWidget::customContextMenuRequested, this, &CImageFolderGradingDlg::showImageContextMenu);
    connect(m_lstResult, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { OnResultDblClk(r); });
    connect(deleteSucceeded, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnDeleteSucceeded);
    connect(clearResults, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnClearResults);
    connect(save, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnSaveResults);
    connect(exportReport, &QPushButton::clicked, this, &CImageFolderGradingDlg::ChooseExportTarget);
    connect(logTitle, &QPushButton::clicked, this, &CImageFolderGradingDlg::OnClearLog);
    // The close button runs the accept override, so it goes through closeWindow and the save
    // question.
    connect(close, &QPushButton::clicked, this, &CImageFolderGradingDlg::accept);
    m_analysisWindow.KeepClear(m_lstResult);
    m_regionWindow.KeepClear(m_lstImage);
}

void CImageFolderGradingDlg::openExam()
{
    // The empty preview picture is read only if the file exists; otherwise m_working stays empty
    // and the view shows that.
    const std::string defaultPicture(qmk::delivered::kEmptyPreviewPicture);
    if (std::filesystem::exists(defaultPicture))
        m_working = cv::imread(defaultPicture, cv::IMREAD_COLOR);
    m_viewWorking->SetPicture(m_working);
    m_voice.speakAsync(""); // wakes the speech engine so that the first result is not late
    updateCounters();
    // Locked returns before any columns are set. WithoutSubject gets only the fixed columns, and
    // no saved rows are listed.
    const ExamOpening opening = openExamState();
    if (opening == ExamOpening::Locked)
        return;
    if (opening == ExamOpening::WithoutSubject)
        m_btnStart->setText(QStringLiteral("您尚未录入阅卷信息!"));
    openResultList(opening);
}

void CImageFolderGradingDlg::OnBrowseFolder()
{
    // With no parent the chooser is not tied to this window. Cancel keeps the previous folder, and
    // the edit is redrawn either way.
    const QString chosen = qmk::ChooseFolder(nullptr, QStringLiteral("请指定存放答题卡图片文件夹"));
    if (!chosen.isEmpty())
        m_strFolder = chosen.toStdString();
    m_edtFolder->setText(Q(m_strFolder));
}

void CImageFolderGradingDlg::OnFindImages()
{
    if (refuseWhileGrading())
        return;
    // The list is emptied only when the teacher confirms; otherwise the pictures found are
    // appended after the rows already listed.
    if (m_images.rowCount() > 0 && qmk::ConfirmOkCancel(this, QStringLiteral("是否清列表中已经有的数据"))) {
        m_images.clear();
        imageRowsRemoved();
    }
    // An empty folder or format ends here, after redrawing the list so that it matches any
    // clearing just done.
    if (m_strFolder.empty()) {
        qmk::MessageBox(this, QStringLiteral("请先指定图片文件夹"));
        refreshImageList();
        return;
    }
    m_strFormat = m_cmbFormat->currentText().toStdString();
    if (m_strFormat.empty()) {
        qmk::MessageBox(this, QStringLiteral("请指定图片格式"));
        refreshImageList();
        return;
    }
    for (const std::string& name : ListFolderImages(m_strFolder, m_strFormat)) {
        // The path is the folder and the file name joined with "/".
        const std::string path = m_strFolder + "/" + name;
        m_images.append(name, path, ListedPictureSize(path));
    }
    refreshImageList();
    updateCounters();
}

void CImageFolderGradingDlg::OnStartGrading()
{
    startRun(false);
}

void CImageFolderGradingDlg::OnGradeOneSheet()
{
    startRun(true);
}

// A press while a run is active stops it; the button stays disabled until the run has ended, so a
// second worker can never start beside one that is finishing its picture.
void CImageFolderGradingDlg::startRun(bool singleSheet)
{
    // Without a grade nothing starts; openExamState has already disabled the button.
    if (m_bLocked)
        return;
    if (m_worker.active()) {
        m_worker.stop();
        // The text goes back to "开始阅卷" at once, while the button stays disabled until runEnded
        // enables it again.
        m_btnStart->setText(kStartText);
        m_btnStart->setEnabled(false);
        return;
    }
    std::vector<int> rows;
    if (singleSheet) {
        // A single sheet is the row last clicked or right-clicked. If that row has gone, the
        // worker gets an empty list.
        if (m_images.contains(m_nImageRow))
            rows.push_back(m_nImageRow);
    } else {
        // Every listed row is handed over, whatever its status.
        for (int r = 0; r < m_images.rowCount(); ++r)
            rows.push_back(r);
    }
    m_worker.start(std::move(rows));
}

void CImageFolderGradingDlg::stopAndWait()
{
    if (!m_worker.active())
        return;
    // The loop waits for runEnded, which calls m_onRunEnded. Activity is checked again after the
    // callback is set, because the run may already have ended during close(), and then exec()
    // would never return.
    m_worker.close();
    QEventLoop loop;
    m_onRunEnded = [&loop] { loop.quit(); };
    if (m_worker.active())
        loop.exec();
    // The callback captures the local loop, so it is cleared before the loop goes away.
    m_onRunEnded = nullptr;
}

void CImageFolderGradingDlg::closePictureWindows()
{
    // The windows are addressed by name, so this holds whether or not they were opened.
    qmk::ImageWindow::Destroy(kSheetWindow);
    qmk::ImageWindow::Destroy(kAnalysisWindow);
    RegionSelectionWindow::Close();
}

// Enter presses no button here: the window has no default action.
void CImageFolderGradingDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    CGradingDlgBase::keyPressEvent(event);
}

void CImageFolderGradingDlg::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps Qt from hiding the window; closeWindow decides, and calls done()
    // itself.
    event->ignore();
    closeWindow(QDialog::Rejected);
}

void CImageFolderGradingDlg::reject()
{
    closeWindow(QDialog::Rejected);
}

void CImageFolderGradingDlg::accept()
{
    closeWindow(QDialog::Accepted);
}

// The run is ended before the save question, so no dialog waits on the worker and no sheet is
// graded after the answer.
void CImageFolderGradingDlg::closeWindow(int result)
{
    // A second close while the save question is up, or while stopAndWait spins its loop, returns
    // at once.
    if (m_bClosing)
        return;
    m_bClosing = true;
    stopAndWait();
    // Previews still on their way would draw into, or open a window over, a closing window.
    m_previews.drop();
    m_regionWindow.GiveUpReading();
    m_analysisWindow.GiveUpReading();
    // If the teacher steps back or the save fails, the window stays open, and m_bClosing is reset
    // so that a later close asks again.
    if (offerToSaveOnClose()) {
        closePictureWindows();
        done(result);
    }
    m_bClosing = false;
}

bool CImageFolderGradingDlg::refuseWhileGrading()
{
    if (!m_worker.active())
        return false;
    // The refusal goes to the log as a line and tells the caller to stop.
    log("请先停止阅卷\r\n");
    return true;
}

// ---- the worker's calls -------------------------------------------------------------------------

// Previews refuse while a run is active, also those asked for before it started.
void CImageFolderGradingDlg::runStarted()
{
    m_previews.drop();
    // Only the text changes here; whether the button is enabled is left as it was.
    m_btnStart->setText(kRunningText);
}

// The worker asks for each row as it reaches it, so combo and slider values are read per picture:
// a change during a run applies from the next picture. A row that has gone gives nullopt.
std::optional<FolderJob> CImageFolderGradingDlg::job(int row)
{
    if (!m_images.contains(row))
        return std::nullopt;
    FolderJob job;
    job.path = m_images.cell(row, ImageListTable::kPath);
    job.regionText = m_images.cell(row, ImageListTable::kRegion);
    job.algorithm = m_cmbAlgorithm->currentIndex();
    job.subjectiveMode = m_cmbSubjective->currentIndex();
    job.rotation = m_cmbRotation->currentText().toStdString();
    // This is the last value taken while idle, since OnThresholdDraw ignores the slider during a
    // run.
    job.sensitivity = m_nSensitivity;
    job.layoutClass = theApp().m_strLayoutClass;
    job.reading = m_step.ReadingSetup(gradingOptions());
    return job;
}

void CImageFolderGradingDlg::showWorking(const cv::Mat& working)
{
    m_working = working;
    m_viewWorking->SetPicture(m_working);
}

void CImageFolderGradingDlg::recognitionStatus(int code)
{
    // FolderStatusText turns the worker's code into the text logged as one line.
    log(std::string(FolderStatusText(code)) + "\r\n");
}

SheetGradingOptions CImageFolderGradingDlg::gradingOptions() const
{
    SheetGradingOptions options;
    options.variant = GradingVariant::ImageFolder;
    options.sensitivity = m_nSensitivity;
    // The same slider value is used both as sensitivity and as threshold offset.
    options.thresholdOffset = m_nSensitivity;
    options.fillRatio = m_fFillRatio; // stays 0.2 whatever 1270 shows
    options.studentCount = m_nStudentCount;
    options.speak = m_chkSpeak->isChecked();
    return options;
}

SheetGraded CImageFolderGradingDlg::gradeSheet(const FolderSheet& sheet)
{
    SheetGradingOptions options = gradingOptions();
    // The area is cut only when the worker supplied one. It sits in m_subjectiveArea just for the
    // grading call, so saveSubjectiveArea can queue it, and is released right after.
    options.cutSubjectiveArea = !sheet.subjectiveArea.empty();
    m_subjectiveArea = sheet.subjectiveArea;
    const GradeOutcome outcome =
        sheet.reading ? m_step.GradeReading(*sheet.reading, options) : m_step.GradeSheet(sheet.sheet, options);
    m_subjectiveArea.release();
    // ListFull and NoAnswerKey stop the rest of the run; any outcome other than RowAdded counts as
    // not added.
    switch (outcome) {
    case GradeOutcome::RowAdded:
        return SheetGraded::RowAdded;
    case GradeOutcome::ListFull:
    case GradeOutcome::NoAnswerKey:
        return SheetGraded::RefusesTheRest;
    default:
        return SheetGraded::NotAdded;
    }
}

void CImageFolderGradingDlg::setStatus(int row, const std::string& status)
{
    setImageCell(row, ImageListTable::kStatus, status);
}

void CImageFolderGradingDlg::countersChanged()
{
    updateCounters();
}

// Every file of the run is on the disk before the run counts as ended.
void CImageFolderGradingDlg::runEnded()
{
    m_files.flush();
    m_backup.flush();
    // The button is reset and enabled before stopAndWait's loop is woken.
    m_btnStart->setText(kStartText);
    m_btnStart->setEnabled(true);
    // m_onRunEnded is set only while stopAndWait waits.
    if (m_onRunEnded)
        m_onRunEnded();
}

// ---- the grading step's calls -------------------------------------------------------------------

void CImageFolderGradingDlg::showAnalysis(const cv::Mat& markedPicture, AnalysisView, int)
{
    // The analysis view and row are not used here; the marked picture goes to the window named
    // kSheetWindow, sized to the picture, and is raised.
    qmk::ImageWindow* window =
        qmk::ImageWindow::Create(kSheetWindow, qmk::ImageWindow::Sizing::FitPicture, this, m_lstResult);
    window->Show(markedPicture);
    window->Raise();
}

// data/<grade>/bmps/<number>_zgt.bmp; a failed write is not reported and the folder is not created.
void CImageFolderGradingDlg::saveSubjectiveArea(const std::string& code)
{
    // The area queued is the one gradeSheet holds for the current sheet; outside that call
    // m_subjectiveArea has been released.
    m_files.queueSubjectiveArea(m_subjectiveArea, theApp().m_strGrade, code);
}

// ---- lists and counters -------------------------------------------------------------------------

void CImageFolderGradingDlg::updateCounters()
{
    // All four counters are recomputed from the table's rows every time.
    const ImageListTable::Counts counts = m_images.counts();
    m_lblTotal->setNum(counts.total);
    m_lblSucceeded->setNum(counts.succeeded);
    m_lblFailed->setNum(counts.failed);
    m_lblUnprocessed->setNum(counts.unprocessed);
}

void CImageFolderGradingDlg::setImageCell(int row, int column, const std::string& text)
{
    m_images.setCell(row, column, text);
    refreshImageRow(row);
}

void CImageFolderGradingDlg::refreshImageRow(int row)
{
    // Rows that the table no longer has, or that the widget does not yet show, are skipped;
    // refreshImageList sets the widget's row count first.
    if (!m_images.contains(row) || row >= m_lstImage->rowCount())
        return;
    for (int c = 0; c < ImageListTable::kColumnCount; ++c)
        m_lstImage->SetItemText(row, c, Q(m_images.cell(row, c)));
}

void CImageFolderGradingDlg::refreshImageList()
{
    m_lstImage->setRowCount(m_images.rowCount());
    for (int r = 0; r < m_images.rowCount(); ++r)
        refreshImageRow(r);
}

void CImageFolderGradingDlg::showImageContextMenu(const QPoint& at)
{
    // The right-clicked row becomes m_nImageRow, which every menu handler acts on. A click below
    // the rows stores -1 and shows no menu.
    m_nImageRow = m_lstImage->rowAt(at.y());
    if (m_nImageRow < 0)
        return;
    QMenu menu(this);
    const std::pair<int, const char*> items[] = {
        {211, "◆ 单独阅此张答题卡"}, {192, "1、设为成功"}, {200, "2、设为失败"},
        {201, "3、删除本张图片"}, {202, "4、删除所有图片"}, {208, "5、清除本张图片特定区域"},
        {209, "6、将本张图片特定区域应用到所有图片"}, {210, "7、清除所有图片特定区域"}};
    // handlers.at throws for an id with no handler, so both tables must list the same ids.
    const std::map<int, void (CImageFolderGradingDlg::*)()> handlers{
        {211, &CImageFolderGradingDlg::OnGradeOneSheet}, {192, &CImageFolderGradingDlg::OnSetSucceeded},
        {200, &CImageFolderGradingDlg::OnSetFailed},     {201, &CImageFolderGradingDlg::OnDeleteImage},
        {202, &CImageFolderGradingDlg::OnDeleteAllImages}, {208, &CImageFolderGradingDlg::OnClearRegion},
        {209, &CImageFolderGradingDlg::OnApplyRegionToAll}, {210, &CImageFolderGradingDlg::OnClearAllRegions}};
    for (const auto& [id, text] : items) {
        QAction* action = menu.addAction(QString::fromUtf8(text));
        qmk::WithId(action, id);
        connect(action, &QAction::triggered, this, handlers.at(id));
    }
    // exec() blocks until an action is chosen or the menu closes; the chosen action's handler runs
    // through its connection.
    menu.exec(m_lstImage->viewport()->mapToGlobal(at));
}

void CImageFolderGradingDlg::OnSetSucceeded()
{
    // The status is set by hand and the counters recount it; this is allowed during a run.
    setImageCell(m_nImageRow, ImageListTable::kStatus, std::string(kStatusSucceeded));
    updateCounters();
}

void CImageFolderGradingDlg::OnSetFailed()
{
    setImageCell(m_nImageRow, ImageListTable::kStatus, std::string(kStatusFailed));
    updateCounters();
}

// Rows are not deleted while a run is active: the worker addresses the pictures by their rows.
void CImageFolderGradingDlg::OnDeleteImage()
{
    if (refuseWhileGrading())
        return;
    // Removes the row stored by the context menu; rows below it move up one.
    m_images.removeRow(m_nImageRow);
    imageRowsRemoved();
    updateCounters();
}

void CImageFolderGradingDlg::OnDeleteAllImages()
{
    if (refuseWhileGrading())
        return;
    m_images.clear();
    imageRowsRemoved();
    updateCounters();
}

void CImageFolderGradingDlg::OnDeleteSucceeded()
{
    if (refuseWhileGrading())
        return;
    // Every row whose status counts as succeeded goes, and the rest are renumbered by the redraw.
    m_images.removeSucceeded();
    imageRowsRemoved();
    updateCounters();
}

// The region window's row may have gone or moved: it is closed rather than left drawing for another picture.
void CImageFolderGradingDlg::imageRowsRemoved()
{
    RegionSelectionWindow::Close();
    refreshImageList();
}

void CImageFolderGradingDlg::OnClearRegion()
{
    // Empties only the region cell of the menu's row.
    setImageCell(m_nImageRow, ImageListTable::kRegion, "");
}

void CImageFolderGradingDlg::OnApplyRegionToAll()
{
    // Without a valid row there is no region to copy.
    if (!m_images.contains(m_nImageRow))
        return;
    // The menu row's region text is copied to every row, that row included; an empty region clears
    // them all.
    m_images.setRegionOfAll(m_images.cell(m_nImageRow, ImageListTable::kRegion));
    refreshImageList();
}

void CImageFolderGradingDlg::OnClearAllRegions()
{
    m_images.setRegionOfAll("");
    refreshImageList();
}

void CImageFolderGradingDlg::OnClearResults()
{
    clearResults();
}

void CImageFolderGradingDlg::OnClearLog()
{
    clearLog();
}

void CImageFolderGradingDlg::OnSaveResults()
{
    // With `announce`, the teacher is told where the files went.
    saveResults(true);
}

// ---- previews and the region window -------------------------------------------------------------

void CImageFolderGradingDlg::OnImageClick(int row)
{
    // The row is remembered even during a run, for a later single-sheet run or threshold preview;
    // the preview itself is only asked for while idle.
    m_nImageRow = row;
    if (row < 0 || m_worker.active())
        return;
    requestWorkingPreview(m_images.cell(row, ImageListTable::kPath), m_images.cell(row, ImageListTable::kRegion));
}

void CImageFolderGradingDlg::OnThresholdDraw()
{
    if (m_worker.active())
        return;
    // The sensitivity and its label change only here, and only when no run is active.
    m_nSensitivity = m_sldThreshold->value();
    m_lblThreshold->setNum(m_nSensitivity);
    const std::string& path = m_images.cell(m_nImageRow, ImageListTable::kPath);
    // A row with no path asks for no preview.
    if (path.empty())
        return;
    // Path, region and sensitivity are captured by value, so the build works off the table. The
    // stop token lets m_previews.drop() end it.
    requestPreview([path, region = m_images.cell(m_nImageRow, ImageListTable::kRegion),
                    sensitivity = m_nSensitivity](std::stop_token stop) {
        return ThresholdPreview(path, region, sensitivity, std::move(stop));
    });
}

void CImageFolderGradingDlg::requestWorkingPreview(const std::string& path, const std::string& region)
{
    // The rotation is captured as text when the preview is asked for; a later change needs a new
    // preview.
    requestPreview([path, region, rotation = m_cmbRotation->currentText().toStdString()](std::stop_token stop) {
        return WorkingPreview(path, region, rotation, std::move(stop));
    });
}

void CImageFolderGradingDlg::requestPreview(PreviewBuilder::Build build)
{
    // The finished preview comes back to showPreview, unless m_previews.drop() has cancelled it
    // first.
    m_previews.request(std::move(build), [this](const FolderPreview& preview) { showPreview(preview); });
}

void CImageFolderGradingDlg::showPreview(const FolderPreview& preview)
{
    // A refusal is logged, and a picture is still shown if one came back with it.
    if (!preview.refusal.empty())
        log("◆" + preview.refusal + "\r\n");
    if (!preview.picture.empty())
        showWorking(preview.picture);
}

// The turn applies from the next click preview or graded picture; this only redraws.
void CImageFolderGradingDlg::OnRotationChanged()
{
    m_viewWorking->update();
}

// The region goes to the row whose picture the window shows, whichever row is clicked meanwhile.
void CImageFolderGradingDlg::OnImageDblClk(int row)
{
    // The row is captured in the callback, so the region goes to this row even if m_nImageRow
    // changes before the picture is read.
    m_nImageRow = row;
    if (!m_images.contains(row))
        return;
    m_regionWindow.Read(m_images.cell(row, ImageListTable::kPath),
                        [this, row](qmk::ImageWindow&, const qmk::CheckedPicture& picture) { openRegionWindow(row, picture); });
}

// Rows that go or move close the window, which gives its picture up: the row is still the one read for.
void CImageFolderGradingDlg::openRegionWindow(int row, const qmk::CheckedPicture& picture)
{
    // The refusal is logged with the picture's file name.
    if (!picture.refusal.empty())
        log("◆" + qmk::NamedPictureRefusal(m_images.cell(row, ImageListTable::kPath), picture.refusal) + "\r\n");
    // Without an image, any open region window is closed rather than left showing another picture.
    if (picture.image.empty()) {
        RegionSelectionWindow::Close();
        return;
    }
    // m_nRegionRow is set only when the window opens, and takeRegion writes to it later.
    m_nRegionRow = row;
    m_regionWindow.Open(picture.image, m_images.cell(row, ImageListTable::kRegion));
}

// A run reads the regions picture by picture, so none changes under it. A region taken is previewed
// as the worker will see it.
bool CImageFolderGradingDlg::takeRegion(const std::string& region)
{
    // Returns false when a run is active, so the region is not stored.
    if (refuseWhileGrading())
        return false;
    // The region is stored in the row first, so the preview below and the next run both read it.
    setImageCell(m_nRegionRow, ImageListTable::kRegion, region);
    requestWorkingPreview(m_images.cell(m_nRegionRow, ImageListTable::kPath), region);
    return true;
}

void CImageFolderGradingDlg::RegionMouseCallback(qmk::ImageWindow::MouseEvent event, int x, int y)
{
    // Mouse events go straight to the region window.
    m_regionWindow.Mouse(event, x, y);
}

// ---- the analysis window ------------------------------------------------------------------------

void CImageFolderGradingDlg::OnResultDblClk(int row)
{
    // The row is stored even when out of range; the analysis window opens only for rows that
    // exist.
    m_nResultRow = row;
    m_files.flush(); // the row's picture and mark file may still be on their way
    if (row >= 0 && row < m_results.rowCount())
        m_analysisWindow.Open(row);
}

void CImageFolderGradingDlg::OnAnalyseClick(int x, int y)
{
    // The click is forwarded as is to the analysis window.
    m_analysisWindow.Click(x, y);
}
