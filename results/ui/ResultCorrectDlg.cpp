// IDD 174 "手动修改阅卷结果": a grade's saved results corrected by hand on the stored sheet pictures.
#include "ResultCorrectDlg.h"

#include "AnswerKeySheetChoice.h"
#include "ControlResizer.h"
#include "CorrectionFiles.h"
#include "DialogButtons.h"
#include "ImageWindow.h"
#include "MessageBox.h"
#include "ProgramInfo.h"
#include "QMKApp.h"
#include "ResultListCtrl.h"
#include "SheetPicture.h"
#include "WidgetIds.h"
#include "WindowLookup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

using qmk::ImageWindow;
using qmk::Q;
using qmk::WithId;

namespace {

const QString kUnsavedQuestion =
    QStringLiteral("您还没有保存修改结果。不保存退出请点击“确定”。否则请点击“取消”返回。");
constexpr int kGradeChoiceLength = 20;
constexpr int kColumnWidth = 100;

const QSize kWindowSize(860, 580);

struct Box {
    int id;
    const char* title;
    QRect rect;
};
// Group boxes first, so that the controls they frame lie above them.
const Box kBoxes[] = {
    {1131, "", {10, 8, 610, 432}},        {1222, "操作提示", {10, 446, 610, 124}},
    {1231, "", {630, 8, 220, 562}},       {1215, "数据信息", {640, 24, 200, 96}},
    {1227, "年级选择", {640, 128, 200, 116}}, {1228, "修改模式", {640, 252, 200, 56}},
    {1230, "", {640, 316, 200, 48}},      {1229, "", {640, 372, 200, 56}},
};

struct Text {
    int id;
    const char* text;
    QRect rect;
};
const Text kHints[] = {
    {1223, "1.考号不可修改。", {22, 468, 590, 20}},
    {1224, "2.只可修改以年级为单位的最近一次的考试结果（阅卷时需勾选保存图片）。", {22, 492, 590, 20}},
    {1225, "3.回车键自动跳到下一张待修改答题卡。", {22, 516, 590, 20}},
    {1226, "4.ESC键退出答题卡修改。", {22, 540, 590, 20}},
};
// The counter line: the current row's number, the rows after it and the rows listed.
const Text kCounterTexts[] = {
    {1216, "当前第【", {650, 46, 70, 20}}, {1127, "0", {720, 46, 40, 20}}, {1217, "】张，", {760, 46, 70, 20}},
    {1218, "还剩【", {650, 70, 70, 20}},   {1126, "0", {720, 70, 40, 20}}, {1219, "】张，", {760, 70, 70, 20}},
    {1220, "共有【", {650, 94, 70, 20}},   {1128, "0", {720, 94, 40, 20}}, {1221, "】张答题卡。", {760, 94, 78, 20}},
};

// The controls scaled while the window is maximized, in the order they are placed.
const std::vector<ControlResizer::Control> kResizedControls = {
    {1131}, {1122}, {1215}, {1216}, {1217}, {1218}, {1219}, {1220}, {1221}, {1222}, {1223}, {1224}, {1225},
    {1226}, {1227}, {1228}, {1229}, {1138}, {1130}, {1129}, {1},    {1124}, {1127}, {1126}, {1128}, {1020},
    {1021}, {1125}, {1230}, {1231}, {1252},
};

// Controls are placed by hand: the resizer scales each from its first rectangle.
template <class Widget>
Widget* At(Widget* widget, const QRect& rect)
{
    widget->setGeometry(rect);
    return widget;
}

// The picture window's mouse callback: the correction window is found by its caption, so a click that
// arrives when it is gone is lost.
void CorrectionMouseCallback(ImageWindow::MouseEvent event, int x, int y)
{
    if (event != ImageWindow::MouseEvent::LeftDown)
        return;
    theApp().m_nClickX = x;
    theApp().m_nClickY = y;
    if (auto* window = qobject_cast<CResultCorrectDlg*>(qmk::FindTopLevelWindow(Q(qmk::kResultCorrectCaption))))
        window->OnCorrectionClick();
}

} // namespace

CResultCorrectDlg::CResultCorrectDlg(QWidget* parent) : QDialog(parent), m_picture(*this)
{
    setObjectName(QStringLiteral("IDD174"));
    setWindowTitle(Q(qmk::kResultCorrectCaption));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(kWindowSize);
    buildControls();
    connectHandlers();
    m_resizer = new ControlResizer(this, kResizedControls);
    openLastGrade();
}

CResultCorrectDlg::~CResultCorrectDlg()
{
    ImageWindow::Destroy(kViewerWindow);
}

// ---- controls -----------------------------------------------------------------------------------

void CResultCorrectDlg::buildControls()
{
    for (const Box& box : kBoxes)
        At(WithId(new QGroupBox(QString::fromUtf8(box.title), this), box.id), box.rect);
    m_grpResult = findChild<QGroupBox*>(QStringLiteral("1131"));
    buildResultBox();
    buildHintBox();
    buildCounterBox();
    buildGradeBox();
    buildModeBoxes();
    m_btnSave = At(MakeIdButton(1124, QStringLiteral("保存修改结果"), this), {652, 446, 176, 32});
    m_btnClose = At(MakeIdButton(1, QStringLiteral("关闭"), this), {652, 520, 176, 32});
    m_btnClose->setDefault(true);
    auto* cancel = MakeIdButton(2, QStringLiteral("取消"), this);
    cancel->hide();
    connect(cancel, &QPushButton::clicked, this, &CResultCorrectDlg::reject);
}

void CResultCorrectDlg::buildResultBox()
{
    m_listResult = At(WithId(new CResultListCtrl(this), 1122), {20, 30, 590, 400});
    m_listResult->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listResult->setShowGrid(true);
}

void CResultCorrectDlg::buildHintBox()
{
    for (const Text& hint : kHints)
        At(WithId(new QLabel(QString::fromUtf8(hint.text), this), hint.id), hint.rect);
}

void CResultCorrectDlg::buildCounterBox()
{
    for (const Text& text : kCounterTexts)
        At(WithId(new QLabel(QString::fromUtf8(text.text), this), text.id), text.rect);
    m_lblCurrent = findChild<QLabel*>(QStringLiteral("1127"));
    m_lblRemaining = findChild<QLabel*>(QStringLiteral("1126"));
    m_lblTotal = findChild<QLabel*>(QStringLiteral("1128"));
}

void CResultCorrectDlg::buildGradeBox()
{
    m_comboGrade = At(WithId(new QComboBox(this), 1130), {652, 150, 176, 26});
    m_comboGrade->setEditable(true);
    m_comboGrade->setInsertPolicy(QComboBox::NoInsert);
    m_comboGrade->lineEdit()->setMaxLength(kGradeChoiceLength);
    m_chkOnlyMissed = At(WithId(new QCheckBox(QStringLiteral("仅有漏选项答题卡"), this), 1252), {652, 182, 176, 22});
    m_btnSwitch = At(MakeIdButton(1129, QStringLiteral("确定"), this), {652, 210, 176, 26});
}

void CResultCorrectDlg::buildModeBoxes()
{
    m_radContinuous = At(WithId(new QRadioButton(QStringLiteral("连续"), this), 1020), {656, 276, 80, 22});
    m_radSingle = At(WithId(new QRadioButton(QStringLiteral("单张"), this), 1021), {746, 276, 80, 22});
    m_radContinuous->setChecked(true);
    m_chkSavePicture = At(WithId(new QCheckBox(QStringLiteral("保存修改后的图片"), this), 1138), {652, 334, 176, 22});
    m_btnStart = At(MakeIdButton(1125, QStringLiteral("开始修改"), this), {652, 392, 176, 28});
}

void CResultCorrectDlg::connectHandlers()
{
    connect(m_btnSwitch, &QPushButton::clicked, this, &CResultCorrectDlg::OnSwitchGrade);
    connect(m_btnStart, &QPushButton::clicked, this, &CResultCorrectDlg::OnStartCorrection);
    connect(m_btnSave, &QPushButton::clicked, this, &CResultCorrectDlg::SaveCorrections);
    connect(m_btnClose, &QPushButton::clicked, this, &CResultCorrectDlg::OnOK);
    connect(m_chkOnlyMissed, &QCheckBox::clicked, this, &CResultCorrectDlg::OnOnlyMissedClicked);
}

void CResultCorrectDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The factors come from the window as first shown, before any maximizing.
    if (!m_bResizeArmed) {
        m_resizer->Arm();
        m_bResizeArmed = true;
    }
}

// ---- grade, list and key ------------------------------------------------------------------------

// The grade of the last answer-key entry, listed whole; the grades with a roster offered in the combo.
void CResultCorrectDlg::openLastGrade()
{
    CQMKApp& app = theApp();
    app.m_strGrade = qmk::ReadLastSheetChoice().grade;
    m_grpResult->setTitle(Q(app.m_strGrade));
    for (const std::string& grade : qmk::ReadSheetChoiceLists().grades)
        m_comboGrade->addItem(Q(grade));
    m_comboGrade->setCurrentIndex(m_comboGrade->findText(Q(app.m_strGrade), Qt::MatchExactly));
    updateData();
    loadGrade(false);
}

void CResultCorrectDlg::updateData()
{
    m_strGradeChoice = m_comboGrade->currentText().toStdString();
    m_nMode = m_radSingle->isChecked() ? qmk::CorrectionMode::Single : qmk::CorrectionMode::Continuous;
    m_bSavePicture = m_chkSavePicture->isChecked();
    m_bOnlyMissed = m_chkOnlyMissed->isChecked();
}

// The list first; the key only once the list was read. The counters always describe the list shown. A
// list that was not read cannot be saved: its empty rows would replace a file only refused, not lost.
void CResultCorrectDlg::loadGrade(bool onlyMissed)
{
    CQMKApp& app = theApp();
    qmk::CorrectionListLoad load = qmk::LoadCorrectionList(app.m_strGrade, onlyMissed);
    m_list = std::move(load.list);
    m_btnSave->setEnabled(!load.failure);
    showList();
    setCounters(0, m_list.rowCount());
    m_lblTotal->setNum(m_list.rowCount());
    if (load.failure) {
        reportFileError(*load.failure);
        return;
    }
    if (const std::optional<std::string> failure = qmk::LoadCorrectionKey(app.m_strGrade, app))
        reportFileError(*failure);
}

void CResultCorrectDlg::showList()
{
    m_listResult->clear();
    m_listResult->setColumnCount(m_list.columnCount());
    for (int column = 0; column < m_list.columnCount(); ++column) {
        m_listResult->setHorizontalHeaderItem(column, new QTableWidgetItem(Q(m_list.title(column))));
        m_listResult->setColumnWidth(column, kColumnWidth);
    }
    m_listResult->setRowCount(m_list.rowCount());
    for (int row = 0; row < m_list.rowCount(); ++row)
        showRow(row);
}

void CResultCorrectDlg::showRow(int row)
{
    for (int column = 0; column < m_list.columnCount(); ++column)
        m_listResult->SetItemText(row, column, Q(m_list.cell(row, column)));
}

void CResultCorrectDlg::setCounters(int current, int remaining)
{
    m_lblCurrent->setNum(current);
    m_lblRemaining->setNum(remaining);
}

void CResultCorrectDlg::reportFileError(const std::string& text)
{
    qmk::MessageBox(this, Q(text), qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Stop);
}

void CResultCorrectDlg::OnSwitchGrade()
{
    if (m_bRunning)
        return;
    updateData();
    m_list = {};
    showList();
    theApp().m_strGrade = m_strGradeChoice;
    m_grpResult->setTitle(Q(m_strGradeChoice));
    loadGrade(m_bOnlyMissed);
}

void CResultCorrectDlg::OnOnlyMissedClicked()
{
    updateData();
}

void CResultCorrectDlg::SaveCorrections()
{
    if (const std::optional<FileFailure> failure = qmk::SaveCorrectionList(m_list, theApp().m_strGrade)) {
        reportFileError(failure->Text());
        return;
    }
    m_bSaved = true;
    qmk::MessageBox(this, QStringLiteral("修改结果保存成功"));
}

// ---- the viewer ---------------------------------------------------------------------------------

// The grade switch and a second start wait for the run's end: either would change the list under it.
void CResultCorrectDlg::setRunning(bool running)
{
    m_bRunning = running;
    m_btnSwitch->setEnabled(!running);
    m_btnStart->setEnabled(!running);
}

void CResultCorrectDlg::OnStartCorrection()
{
    if (m_bRunning)
        return;
    updateData();
    const QModelIndexList selected = m_listResult->selectionModel()->selectedRows();
    const std::optional<int> selectedRow = selected.isEmpty() ? std::nullopt : std::optional(selected.front().row());
    m_bSaved = false;
    setRunning(true);
    qmk::RunCorrection(m_nMode, selectedRow, [this] { return m_list.rowCount(); },
                       [this](int row) { return showSheet(row); });
    setRunning(false);
}

// The picture is read off this thread while its window says so and the keys are served already: Esc,
// Enter or closing the window give it up.
qmk::SheetLeft CResultCorrectDlg::showSheet(int row)
{
    m_nCurrentRow = row + 1;
    setCounters(row + 1, m_list.rowCount() - (row + 1));
    m_strExamNo = m_list.cell(row, qmk::CorrectionList::kExamNumber);
    const auto picturePath = qmk::StoredSheetPicture(theApp().m_strGrade, m_strExamNo);
    if (!picturePath) {
        qmk::MessageBox(this, Q(qmk::kPictureMissing));
        return qmk::SheetLeft::NotShown;
    }
    std::optional<qmk::SheetLeft> notShown;
    // Where no thread can be started, the picture is refused at once and its window already gone.
    const QPointer<ImageWindow> window = ImageWindow::Create(kViewerWindow, ImageWindow::Sizing::Resizable, this);
    m_picture.load(*window, *picturePath, [&](ImageWindow& shown, const qmk::CheckedPicture& picture) {
        notShown = showPicture(shown, *picturePath, picture);
    });
    if (window && window->isVisible())
        window->Activate();  // the run goes on by the keys pressed in it
    const qmk::SheetLeft left = waitForKey();
    m_picture.drop();
    m_sheet.reset();
    return notShown.value_or(left);
}

// A picture refused is told with its file and why; one that cannot be read otherwise counts as missing.
// Any failure closes the picture window, which ends the run.
std::optional<qmk::SheetLeft> CResultCorrectDlg::showPicture(ImageWindow& window, const std::filesystem::path& path,
                                                             const qmk::CheckedPicture& picture)
{
    qmk::CorrectionSheet::Load load = qmk::CorrectionSheet::Open(theApp().m_strGrade, m_strExamNo, picture.image,
                                                                 theApp(), m_list.answerCells(m_nCurrentRow - 1));
    if (!load.sheet) {
        ImageWindow::Destroy(kViewerWindow);
        if (!picture.refusal.empty())
            qmk::MessageBox(this, Q(qmk::NamedPictureRefusal(path, picture.refusal)));
        else if (load.pictureMissing)
            qmk::MessageBox(this, Q(qmk::kPictureMissing));
        else
            reportFileError(*load.markFileFailure);
        return qmk::SheetLeft::NotShown;
    }
    m_sheet = std::move(load.sheet);
    window.Show(m_sheet->workPicture());
    window.SetMouseCallback(CorrectionMouseCallback);
    return std::nullopt;
}

// Enter goes on and Esc stops, both closing the picture window; closing it ends the run as well.
qmk::SheetLeft CResultCorrectDlg::waitForKey()
{
    for (;;) {
        const std::optional<int> key = ImageWindow::WaitKey(kViewerWindow);
        if (!key)
            return qmk::SheetLeft::Closed;
        if (*key == ImageWindow::kEnterKey || *key == ImageWindow::kEscapeKey) {
            ImageWindow::Destroy(kViewerWindow);
            return *key == ImageWindow::kEnterKey ? qmk::SheetLeft::Next : qmk::SheetLeft::Stop;
        }
    }
}

void CResultCorrectDlg::OnCorrectionClick()
{
    if (!m_sheet)
        return;
    CQMKApp& app = theApp();
    const std::optional<qmk::RowScore> score = m_sheet->click(app.m_nClickX, app.m_nClickY, app);
    if (!score)
        return;
    if (ImageWindow* window = ImageWindow::Find(kViewerWindow))
        window->Show(m_sheet->workPicture());
    if (m_bSavePicture)
        m_sheet->savePicture();
    const int row = m_nCurrentRow - 1;
    m_list.placeScore(row, *score);
    showRow(row);
    m_bSaved = false; // also after an earlier save in this run: this change is not on disk yet
}

// ---- closing ------------------------------------------------------------------------------------

bool CResultCorrectDlg::mayLeaveUnsaved()
{
    return m_bSaved || qmk::ConfirmOkCancel(this, kUnsavedQuestion);
}

void CResultCorrectDlg::OnOK()
{
    if (!mayLeaveUnsaved())
        return;
    ImageWindow::Destroy(kViewerWindow);
    accept();
}

void CResultCorrectDlg::reject()
{
    ImageWindow::Destroy(kViewerWindow);
    if (mayLeaveUnsaved())
        QDialog::reject();
}
