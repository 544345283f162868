// IDD 212 "主观题（问答题）阅卷": scores the essay questions of every student of the grade.
#include "SubjectiveGradingDlg.h"

#include "AnswerKeySheetChoice.h"
#include "CalendarDate.h"
#include "CollabGradingDlg.h"
#include "ControlResizer.h"
#include "DataExchange.h"
#include "EditListCtrl.h"
#include "EssayStudentRows.h"
#include "GradeFolder.h"
#include "ImportTemplateDlg.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ReportList.h"
#include "RowHighlightDelegate.h"
#include "ResultFile.h"
#include "SaveTarget.h"
#include "ScrollBarImageStatic.h"
#include "ServerResultRequest.h"
#include "Settings.h"
#include "SheetWarp.h"
#include "SubjectiveAreaPicture.h"
#include "SubjectiveGradingControls.h"
#include "SubjectiveQuestionDlg.h"
#include "SubjectiveQuestionRules.h"
#include "SubjectiveResultFile.h"
#include "SubjectiveTemplateFile.h"
#include "WidgetIds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>
#include <vector>

using qmk::Q;

namespace {

// Columns 0 to 5 are fixed, so in a list with 3 questions, question 3 lands in column 8.
constexpr int kStudentColumns = 6; // question q is column q + 5
// The essay total is the last fixed column. showStudentRow fills columns 1 to 5 from five student
// fields in header order, so this table and that field list must keep the same order.
constexpr int kEssayTotalColumn = 5;
constexpr int kQuestionWidth = 100;
// Each entry is a header text and a column width in pixels. OnHideStudentInfo restores widths from
// here, so changing a width here also changes the width that comes back when the info is shown
// again.
const std::pair<const char*, int> kStudentHeaders[kStudentColumns] = {
    {"序号", 50}, {"考号", 80}, {"姓名", 80}, {"班级", 50}, {"客观题得分", 100}, {"主观题得分", 100}};
// showQuestionSetup fills columns 0 to 2 from the question setup. showSheet writes column 3
// ("当前试卷得分") every time the sheet is redrawn.
const std::pair<const char*, int> kQuestionHeaders[] = {
    {"系统编号", 80}, {"题号别名", 80}, {"分值", 80}, {"当前试卷得分", 100}};
// Hidden by "隐去学生信息": exam number, name and class.
constexpr int kStudentInfoColumns[] = {1, 2, 3};

// These are the ids that qmk::WithId gives the two picture-menu actions, the "设置" menu and its
// "协同阅卷" action.
constexpr int kClockwiseCommand = 216;
constexpr int kAnticlockwiseCommand = 217;
constexpr int kSettingsMenu = 218;
constexpr int kCollabCommand = 32815;

// OnSetup and OnImportTemplate ask this before replacing a non-empty question list.
const QString kClearQuestionsQuestion = QStringLiteral("是否清列表中主观题设置数据");
const QString kSaveOnCloseQuestion =
    QStringLiteral("是否保存主观题阅卷结果？保存请点击“是”。不保存请点击“否”。继续阅卷请点击“取消”。");
const QString kTemplateFilter = QStringLiteral("TPL文件(*.tpl)");

// Sets the column count to exactly N, so any columns past N are dropped. For the student list,
// showQuestionSetup then widens it with one column per question.
template <std::size_t N>
void SetHeaders(QTableWidget* list, const std::pair<const char*, int> (&headers)[N])
{
    list->setColumnCount(static_cast<int>(N));
    for (int c = 0; c < static_cast<int>(N); ++c) {
        list->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(headers[c].first)));
        list->setColumnWidth(c, headers[c].second);
    }
}

// Below this the controls' texts no longer fit them.
constexpr double kSmallestScale = 0.75;

// The families are tried in order, so the second one is used where the first is not installed.
QFont KeypadFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSize(50);
    return font;
}

// Failures come in as std::string and are shown in an OK box with the Stop icon and the
// application caption.
void ShowFailure(QWidget* parent, const std::string& text)
{
    qmk::MessageBox(parent, Q(text), qmk::kAppCaption, qmk::MsgButtons::Ok, qmk::MsgIcon::Stop);
}

} // namespace

// Order matters here. buildMenu needs the layout that buildControls creates. resize needs the menu
// bar, so the window height includes it: with a menu hint of 25 the window is 1000 by 755.
// connectHandlers looks children up by id, so the controls must exist first. OnInitDialog fills
// the lists last.
CSubjectiveGradingDlg::CSubjectiveGradingDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("IDD212"));
    setWindowTitle(QStringLiteral("主观题（问答题）阅卷"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    buildControls();
    buildMenu();
    resize(qmk::kSubjectiveClientSize + QSize(0, layout()->menuBar()->sizeHint().height()));
    connectHandlers();
    OnInitDialog();
}

CSubjectiveGradingDlg::~CSubjectiveGradingDlg() = default;

void CSubjectiveGradingDlg::buildControls()
{
    auto* client = new QWidget(this);
    // Laid out by hand for a client area of kSubjectiveClientSize; where the screen has less room the
    // controls are scaled down into the room there is.
    client->setMinimumSize(qmk::kSubjectiveClientSize * kSmallestScale);
    // Collects the id of every control, from both the table and the keypad, so ControlResizer can
    // scale them all together.
    std::vector<ControlResizer::Control> resized;
    for (const qmk::SubjectiveControl& row : qmk::SubjectiveGradingControls()) {
        qmk::CreateControl(row, client);
        resized.push_back({row.id});
    }
    const QFont keypadFont = KeypadFont();
    // Key i sits at column i % 3 and row i / 3, so key 7 is at column 1, row 2. KeypadButtonRect
    // accepts rows 0 to 3, which allows up to twelve keys.
    const auto keypad = qmk::KeypadButtons();
    for (std::size_t i = 0; i < keypad.size(); ++i) {
        const qmk::KeypadButton& key = keypad[i];
        auto* button = qobject_cast<QPushButton*>(qmk::CreateControl(
            {key.id, qmk::ControlKind::Button, key.text,
             qmk::KeypadButtonRect(static_cast<int>(i % 3), static_cast<int>(i / 3))},
            client));
        button->setFlat(true);
        button->setFont(keypadFont);
        // Each button captures its own press by value and goes through OnKeypad, which is the same
        // path the keyboard keys take through eventFilter.
        connect(button, &QPushButton::clicked, this, [this, press = key.press] { OnKeypad(press); });
        resized.push_back({key.id});
    }

    // Finds the child whose object name is the id in decimal, with the type taken from the member
    // pointer. If no child of that type has that name, findChild returns null, so the member stays
    // null.
    auto control = [client]<class Widget>(int id, Widget*& member) {
        member = client->findChild<Widget*>(QString::number(id));
    };
    control(1297, m_view);
    control(1303, m_cmbGrade);
    control(1315, m_chkHideStudentInfo);
    control(1306, m_lstStudents);
    control(1312, m_lstQuestions);
    control(1308, m_edtCount);
    control(1307, m_btnSetup);
    control(1336, m_edtEntry);
    control(1316, m_edtRunningText);
    control(1324, m_lblCurrentRow);
    control(1325, m_lblCurrentQuestion);
    control(1330, m_lblTotal);
    control(1331, m_lblScored);
    control(1332, m_lblUnscored);

    // The window writes these texts; the teacher types scores on the keypad.
    m_edtEntry->setReadOnly(true);
    m_edtEntry->setAlignment(Qt::AlignCenter);
    m_edtRunningText->setReadOnly(true);
    SetHeaders(m_lstStudents, kStudentHeaders);
    SetHeaders(m_lstQuestions, kQuestionHeaders);
    // The delegates ask the model for the highlighted row on every repaint. The question delegate
    // subtracts 1 because question numbers start at 1, so question 1 highlights row 0.
    m_lstStudents->setItemDelegate(new RowHighlightDelegate([this] { return m_model.CurrentRow(); }, m_lstStudents));
    m_lstQuestions->setItemDelegate(
        new RowHighlightDelegate([this] { return m_model.CurrentQuestion() - 1; }, m_lstQuestions));
    auto* layout = new QVBoxLayout(this);
    // With zero margins the client area fills the whole window below the menu bar.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(client);
    // The resizer gets the design size, kSubjectiveClientSize, to compare the window against. It
    // starts only when showEvent calls Arm.
    m_resizer = new ControlResizer(this, std::move(resized), qmk::kSubjectiveClientSize);
}

void CSubjectiveGradingDlg::buildMenu()
{
    auto* bar = new QMenuBar(this);
    // WithId gives the menu and its action their ids and returns them, so they can be used
    // directly.
    QMenu* settings = qmk::WithId(bar->addMenu(QStringLiteral("设置")), kSettingsMenu);
    QAction* collab = qmk::WithId(settings->addAction(QStringLiteral("协同阅卷")), kCollabCommand);
    connect(collab, &QAction::triggered, this, &CSubjectiveGradingDlg::OnCollabGrading);
    layout()->setMenuBar(bar);
}

void CSubjectiveGradingDlg::connectHandlers()
{
    // Searches the whole dialog, keypad included, for a push button by its id text.
    auto button = [this](int id) { return findChild<QPushButton*>(QString::number(id)); };
    connect(m_lstStudents, &QTableWidget::cellClicked, this, [this](int row, int) { OnStudentClick(row); });
    connect(m_chkHideStudentInfo, &QCheckBox::clicked, this, &CSubjectiveGradingDlg::OnHideStudentInfo);
    connect(m_btnSetup, &QPushButton::clicked, this, &CSubjectiveGradingDlg::OnSetup);
    connect(button(1318), &QPushButton::clicked, this, &CSubjectiveGradingDlg::OnImportTemplate);
    connect(button(1323), &QPushButton::clicked, this, &CSubjectiveGradingDlg::OnSaveTemplate);
    connect(button(1276), &QPushButton::clicked, this, &CSubjectiveGradingDlg::OnSaveResults);
    // This calls QDialog::accept directly, because this class overrides accept to do nothing.
    // QDialog::accept ends in done(Accepted), so the save question in done still runs.
    connect(button(1296), &QPushButton::clicked, this, [this] { QDialog::accept(); });
    connect(button(1353), &QPushButton::clicked, this, [this] { qmk::RequestServerResult(this, m_collab); });
    // Results fetched through the session arrive here. Texts the session has for the teacher are
    // shown as plain message boxes.
    connect(&m_collab, &qmk::CollabSession::resultFetched, this, &CSubjectiveGradingDlg::OnResultFetched);
    connect(&m_collab, &qmk::CollabSession::messageForTeacher, this,
            [this](const QString& text) { qmk::MessageBox(this, text); });
    // The filter only reacts to this edit's FocusIn.
    m_edtCount->installEventFilter(this);
}

// The grade is the one of the last answer-key entry and stays fixed while the window is open.
void CSubjectiveGradingDlg::OnInitDialog()
{
    // The grade is copied into the application only when it is not the settings' null value.
    m_strGrade = qmk::ReadLastSheetChoice().grade;
    if (m_strGrade != qmk::settings::kNull)
        theApp().m_strGrade = m_strGrade;
    for (const std::string& grade : qmk::ReadSheetChoiceLists().grades)
        m_cmbGrade->addItem(Q(grade));
    // If the grade is not in the list, findText gives -1 and the combo box shows no selection.
    m_cmbGrade->setCurrentIndex(m_cmbGrade->findText(Q(m_strGrade)));

    qmk::EssayStudentLoad load = qmk::ReadEssayStudents(m_strGrade);
    // The failure is reported, but whatever students the load returned are still added.
    if (!load.failure.empty())
        ShowFailure(this, load.failure);
    // The exam-number digit count is set before the students are added.
    m_model.SetExamDigits(theApp().m_nCodeNum);
    m_model.AppendStudents(std::move(load.students));
    showQuestionSetup();
    updateCounters();
}

void CSubjectiveGradingDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The native window usually only exists once the dialog is shown. The m_filteredWindow check
    // makes sure the resizer is armed and the filter installed only once.
    if (!m_filteredWindow && windowHandle()) {
        // The factors come from the window as first shown, before any maximizing.
        m_resizer->Arm();
        m_filteredWindow = windowHandle();
        m_filteredWindow->installEventFilter(this);
    }
}

// The event is never consumed here. It always goes on to QDialog::eventFilter, so the watched
// object still gets its keys and clicks.
bool CSubjectiveGradingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edtCount && event->type() == QEvent::FocusIn) {
        m_btnSetup->setDefault(true);
    } else if (watched == m_filteredWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // KeypadPressOf returns an empty optional for keys that do not act as the keypad.
        if (const std::optional<qmk::KeypadPress> press = qmk::KeypadPressOf(key->key(), key->modifiers(), key->text()))
            OnKeypad(*press);
    } else if (watched == m_filteredWindow && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        // The view's rectangle is worked out in global coordinates to match the mouse position.
        // contains(at, true) leaves out points on the border.
        const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
        // Only a press with the right button alone and no modifier keys opens the menu.
        if (mouse->buttons() == Qt::RightButton && mouse->modifiers() == Qt::NoModifier && view.contains(at, true))
            showPictureMenu(at);
    }
    return QDialog::eventFilter(watched, event);
}

void CSubjectiveGradingDlg::OnCollabGrading()
{
    // The window is modal and works on this window's m_collab, so the session outlives it.
    CCollabGradingDlg collab(m_collab, this);
    collab.exec();
}

qmk::ServedExam CSubjectiveGradingDlg::servedExam() const
{
    const CQMKApp& app = theApp();
    // Uses the application's grade, not m_strGrade. When no data folder is found for the grade,
    // the result path is left empty.
    const std::optional<std::filesystem::path> folder = GradeDataFolder(app.m_strGrade);
    return {app.m_strGrade, app.m_strSubject, folder ? ResultFilePath(*folder) : std::filesystem::path()};
}

void CSubjectiveGradingDlg::OnResultFetched(const qmk::ResultFileContent& content)
{
    // The fetched students go in first, so that takeSavedScores applies saved scores to them. The
    // message is shown only after the lists and counters are redrawn.
    m_model.ReplaceFetchedStudents(qmk::EssayStudentsFrom(content));
    const std::string notTaken = takeSavedScores();
    showQuestionSetup();
    updateCounters();
    if (!notTaken.empty())
        qmk::MessageBox(this, Q(notTaken));
}

// ---- students and their pictures ----------------------------------------------------------------

void CSubjectiveGradingDlg::OnStudentClick(int row)
{
    // If the model refuses the row, neither the sheet nor the picture changes.
    if (!m_model.ChooseStudent(row))
        return;
    showSheet();
    loadPicture();
}

void CSubjectiveGradingDlg::loadPicture()
{
    const int row = m_model.CurrentRow();
    // This guard protects against the case where no student is current or the row is past the end
    // of the list.
    if (row < 0 || row >= static_cast<int>(m_model.Students().size()))
        return;
    const qmk::SubjectiveAreaLoad load =
        qmk::LoadSubjectiveArea(m_strGrade, m_model.Students()[static_cast<std::size_t>(row)].examNumber);
    // On success the view is reset and painted, and the row label shows the row counted from 1. On
    // failure only the failure text is shown.
    if (!load.picture.empty()) {
        m_view->SetImage(load.picture);
        m_view->ResetView();
        m_view->OnPaint();
        m_lblCurrentRow->setNum(row + 1);
    } else {
        qmk::MessageBox(this, Q(load.failure));
    }
    // The model is told either way whether a picture is shown. The student list is then repainted
    // so its highlight follows.
    m_model.SetPictureShown(!load.picture.empty());
    m_lstStudents->viewport()->update();
}

void CSubjectiveGradingDlg::showPictureMenu(const QPoint& globalPosition)
{
    QMenu menu(this);
    // Each command id is paired with the degrees passed to OnRotate, and texts[i] labels turns[i].
    const std::pair<int, double> turns[] = {{kClockwiseCommand, 90.0}, {kAnticlockwiseCommand, 270.0}};
    const char* const texts[] = {"◆ 顺时针旋转90度", "◆ 逆时针旋转90度"};
    for (std::size_t i = 0; i < std::size(turns); ++i) {
        QAction* action = qmk::WithId(menu.addAction(QString::fromUtf8(texts[i])), turns[i].first);
        connect(action, &QAction::triggered, this, [this, degrees = turns[i].second] { OnRotate(degrees); });
    }
    // exec blocks until an action is chosen or the menu is dismissed, so the actions' lambdas run
    // while the menu still exists.
    menu.exec(globalPosition);
}

// Only the view's copy turns; the next picture load shows the file as it is.
void CSubjectiveGradingDlg::OnRotate(double degrees)
{
    // If no picture has loaded, there is nothing to turn.
    if (m_view->Image().empty())
        return;
    m_view->SetImage(RotateImage(m_view->Image(), degrees, 0));
    m_view->ResetView();
    m_view->OnPaint();
}

// The columns are narrowed rather than removed. Showing them again restores the widths from
// kStudentHeaders, for example 80 for the name column.
void CSubjectiveGradingDlg::OnHideStudentInfo()
{
    const bool hide = m_chkHideStudentInfo->isChecked();
    for (const int column : kStudentInfoColumns)
        m_lstStudents->setColumnWidth(column, hide ? 0 : kStudentHeaders[column].second);
}

// ---- questions and templates --------------------------------------------------------------------

// The count is asked first, so a refused count changes nothing. Esc in a question dialog ends the
// setup with the questions completed so far.
void CSubjectiveGradingDlg::OnSetup()
{
    // An empty count does nothing and shows no message.
    if (m_edtCount->text().isEmpty())
        return;
    DataExchange exchange(this);
    // integerInRange returns an empty optional for text that is not a whole number in the allowed
    // range.
    const std::optional<int> count =
        exchange.integerInRange(m_edtCount, qmk::kMinSubjectiveQuestions, qmk::kMaxSubjectiveQuestions);
    if (!count)
        return;
    if (!m_model.Questions().empty() && !qmk::ConfirmOkCancel(this, kClearQuestionsQuestion))
        return;
    // The lists are cleared and redrawn before the first question dialog, then grow one question
    // at a time.
    m_model.ClearQuestions();
    showQuestionSetup();
    // With a count of 5, ending at the third dialog keeps questions 1 and 2.
    for (int q = 1; q <= *count; ++q) {
        CSubjectiveQuestionDlg dialog(q, this);
        if (dialog.exec() != QDialog::Accepted)
            break;
        // The system number is q in decimal. The alias and full mark come from the dialog.
        m_model.AddQuestion({std::to_string(q), dialog.Alias(), dialog.FullMark(), {}});
        showQuestionSetup();
    }
    // Runs even when the setup ended early, for whatever questions were set up.
    if (const std::string notTaken = takeSavedScores(); !notTaken.empty())
        qmk::MessageBox(this, Q(notTaken));
}

// The questions give way only to a template read whole: a refused file leaves them as they were.
void CSubjectiveGradingDlg::OnImportTemplate()
{
    // The teacher confirms before choosing a file. Cancelling here or in the file dialog changes
    // nothing.
    if (!m_model.Questions().empty() && !qmk::ConfirmOkCancel(this, kClearQuestionsQuestion))
        return;
    CImportTemplateDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The file is read before anything is cleared, so a failed read returns with the old questions
    // intact.
    qmk::TemplateLoad load = qmk::ReadTemplateFile(dialog.TemplatePath());
    if (!load.failure.empty()) {
        ShowFailure(this, load.failure);
        return;
    }
    m_model.ClearQuestions();
    for (qmk::SubjectiveQuestion& question : load.questions)
        m_model.AddQuestion(std::move(question));
    showQuestionSetup();
    const std::string notTaken = takeSavedScores();
    QString text = QStringLiteral("模板导入成功");
    // The template's notice and the saved-score note each add a line under the success text, but
    // only when they are not empty.
    for (const std::string& note : {load.notice, notTaken}) {
        if (!note.empty())
            text += "\n" + Q(note);
    }
    qmk::MessageBox(this, text);
}

// The scores an earlier session saved for the questions set up now show again, and count as scored.
std::string CSubjectiveGradingDlg::takeSavedScores()
{
    // The lists and counters are redrawn only when at least one saved score was taken back.
    const qmk::SavedScoresTaken taken = qmk::TakeSavedEssayScores(m_strGrade, m_model);
    if (taken.taken > 0) {
        showQuestionSetup();
        updateCounters();
    }
    return qmk::SavedScoresNotTakenText(taken);
}

void CSubjectiveGradingDlg::OnSaveTemplate()
{
    // Suggests a name under the data folder of the current directory.
    const QString initial = Q(qmk::GetCurrentDir()) + QStringLiteral("/data/请输入要保存的模板名称");
    const QString path = qmk::ChooseSaveTarget(this, initial, kTemplateFilter, QStringLiteral(".tpl"));
    // An empty path means the teacher cancelled.
    if (path.isEmpty())
        return;
    // An empty failure text means the file was written.
    const std::string failure = qmk::WriteTemplateFile(path.toStdString(), m_model.Questions());
    if (!failure.empty())
        ShowFailure(this, failure);
    else
        qmk::MessageBox(this, QStringLiteral("模板已保存至：") + path);
}

void CSubjectiveGradingDlg::OnSaveResults()
{
    // The path is reported only after a successful save. saveResults has already shown any
    // failure.
    if (const std::optional<qmk::ResultSave> save = saveResults())
        qmk::MessageBox(this, QStringLiteral("此次结果已原封保存至：") + Q(save->path.generic_string()));
}

// An earlier file kept under another name is told at once, also when closing saves.
std::optional<qmk::ResultSave> CSubjectiveGradingDlg::saveResults()
{
    // Today's date is passed to the writer along with the grade and the model.
    qmk::ResultSave save = qmk::WriteSubjectiveResultFile(m_strGrade, m_model, CalendarDate::Today());
    // The earlier file that was kept is reported before the failure check, so the teacher hears of
    // it even when the new write fails.
    if (save.earlierKeptAs) {
        const QString why = save.keptBecause == qmk::EarlierFileKept::OtherQuestions
            ? QStringLiteral("此前保存的主观题成绩是另一套题目设置的，已另存为：")
            : QStringLiteral("此前保存的主观题成绩文件不完整或无法读取，已原样另存为：");
        qmk::MessageBox(this, why + Q(save.earlierKeptAs->generic_string()));
    }
    if (!save.failure.empty()) {
        ShowFailure(this, save.failure);
        return std::nullopt;
    }
    return save;
}

// ---- closing ------------------------------------------------------------------------------------

// "关闭" ends the window through the dialog's accept, Esc and the close box through its reject: all three
// come here.
void CSubjectiveGradingDlg::done(int result)
{
    // If offerToSaveOnClose returns false, QDialog::done is not called and the window stays open,
    // whether it was closing by accept or by reject.
    if (offerToSaveOnClose())
        QDialog::done(result);
}

bool CSubjectiveGradingDlg::offerToSaveOnClose()
{
    // With nothing scored since the last save, the window closes without asking.
    if (!m_model.HasUnsavedScores())
        return true;
    // "是" is the default button. "取消", or any other answer, keeps the window open.
    switch (qmk::MessageBox(this, kSaveOnCloseQuestion, QStringLiteral("提示"), qmk::MsgButtons::YesNoCancel,
                            qmk::MsgIcon::Question, qmk::MsgResult::Yes)) {
    case qmk::MsgResult::Yes:
        // The window closes only if the save succeeded.
        return saveResults().has_value();
    case qmk::MsgResult::No:
        return true;
    default:
        return false;
    }
}

// ---- scoring ------------------------------------------------------------------------------------

void CSubjectiveGradingDlg::OnKeypad(const qmk::KeypadPress& press)
{
    // Digit and half-point presses redraw the sheet only when the model accepts them.
    switch (press.kind) {
    case qmk::KeypadPress::Digit:
        if (m_model.PressDigit(press.digit))
            showSheet();
        break;
    case qmk::KeypadPress::HalfPoint:
        if (m_model.PressHalfPoint())
            showSheet();
        break;
    case qmk::KeypadPress::Confirm:
        OnConfirm();
        break;
    }
}

void CSubjectiveGradingDlg::OnConfirm()
{
    // Read before Confirm, so the row that is redrawn is the one the confirm applied to, even if
    // Confirm moves to another row.
    const int scoredRow = m_model.CurrentRow();
    const qmk::ConfirmOutcome outcome = m_model.Confirm();
    // An ignored confirm changes nothing on screen.
    if (outcome.result == qmk::ConfirmResult::Ignored)
        return;
    showStudentRow(scoredRow);
    showSheet();
    // The model's messages are shown after the row and sheet are redrawn.
    for (const std::string& message : outcome.messages)
        qmk::MessageBox(this, Q(message));
    // The counters change only when a whole sheet has been completed.
    if (outcome.result == qmk::ConfirmResult::SheetCompleted)
        updateCounters();
    // The outcome decides whether the next student's picture is loaded.
    if (outcome.loadsPicture())
        loadPicture();
}

// ---- showing the model --------------------------------------------------------------------------

// Both lists whole: the question rows and, in the student list, one column per question.
void CSubjectiveGradingDlg::showQuestionSetup()
{
    const std::vector<qmk::SubjectiveQuestion>& questions = m_model.Questions();
    // With 3 questions the student list has 9 columns. Each question column gets its header
    // replaced and a width of 100.
    m_lstStudents->setColumnCount(kStudentColumns + static_cast<int>(questions.size()));
    for (std::size_t q = 0; q < questions.size(); ++q) {
        const int column = kStudentColumns + static_cast<int>(q);
        m_lstStudents->setHorizontalHeaderItem(column, new QTableWidgetItem(Q(qmk::QuestionTitle(questions[q]))));
        m_lstStudents->setColumnWidth(column, kQuestionWidth);
    }
    // The rows are sized to the model's students and every one is rewritten.
    m_lstStudents->setRowCount(static_cast<int>(m_model.Students().size()));
    for (int row = 0; row < m_lstStudents->rowCount(); ++row)
        showStudentRow(row);
    m_lstQuestions->setRowCount(static_cast<int>(questions.size()));
    for (int row = 0; row < m_lstQuestions->rowCount(); ++row) {
        const qmk::SubjectiveQuestion& question = questions[static_cast<std::size_t>(row)];
        m_lstQuestions->SetItemText(row, 0, Q(question.number));
        m_lstQuestions->SetItemText(row, 1, Q(question.alias));
        m_lstQuestions->SetItemText(row, 2, Q(question.fullMark));
    }
    // showSheet fills column 3 of the question rows just laid out.
    showSheet();
}

void CSubjectiveGradingDlg::showStudentRow(int row)
{
    const qmk::EssayStudent& student = m_model.Students()[static_cast<std::size_t>(row)];
    // The order of these fields is the order of columns 1 to 5.
    const std::string* const fields[] = {&student.examNumber, &student.name, &student.className,
                                         &student.objectiveTotal, &student.essayTotal};
    // Column 0 is the serial number, counted from 1.
    m_lstStudents->SetItemText(row, 0, QString::number(row + 1));
    for (int c = 1; c <= kEssayTotalColumn; ++c)
        m_lstStudents->SetItemText(row, c, Q(*fields[c - 1]));
    // Only as many question columns are written as the student has scores.
    for (std::size_t q = 0; q < student.scores.size(); ++q)
        m_lstStudents->SetItemText(row, kStudentColumns + static_cast<int>(q), Q(student.scores[q]));
}

// The sheet being scored: the scores given so far, the typed score, the running text and the question.
void CSubjectiveGradingDlg::showSheet()
{
    const std::vector<qmk::SubjectiveQuestion>& questions = m_model.Questions();
    // The loop is bounded by both the question count and the row count, so a question list drawn
    // before a setup change is never overrun.
    for (int row = 0; row < static_cast<int>(questions.size()) && row < m_lstQuestions->rowCount(); ++row)
        m_lstQuestions->SetItemText(row, 3, Q(questions[static_cast<std::size_t>(row)].score));
    m_edtEntry->setText(Q(m_model.EntryText()));
    m_edtRunningText->setText(Q(m_model.RunningText()));
    // The question number is shown as the model gives it, counted from 1.
    m_lblCurrentQuestion->setNum(m_model.CurrentQuestion());
    m_lstQuestions->viewport()->update();
    m_lstStudents->viewport()->update();
}

void CSubjectiveGradingDlg::updateCounters()
{
    // The three counters come from one snapshot of the model's counts.
    const qmk::ScoringCounts counts = m_model.Counts();
    m_lblTotal->setNum(counts.students);
    m_lblScored->setNum(counts.scored);
    m_lblUnscored->setNum(counts.unscored);
}
