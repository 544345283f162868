// The questions and messages a teacher answers while a window of the program already runs modally, on a
// real desktop: each box names the window that asked as its owner, lies above it with the keyboard, is
// answered by a key or a click through the X server, and leaves the window beneath deaf to clicks until
// it is answered.
#include "GradingExamDesktop.h"

#include "CameraGradingDlg.h"
#include "Commands.h"
#include "EnterKeyFilter.h"
#include "Gbk.h"
#include "ImageFolderGradingDlg.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "ProfileFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "ShellOpen.h"
#include "StudentImportDlg.h"
#include "TextFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

using desktop_checks::Above;
using desktop_checks::CoveredAbove;
using desktop_checks::ExpectInsideTheWorkArea;
using desktop_checks::ExpectTheKeyboardIn;
using desktop_checks::FrameOnceManaged;
using desktop_checks::Named;
using desktop_checks::SettleWithWindowManager;

namespace {

constexpr std::uint32_t kEscape = 0xff1b; // XK_Escape
constexpr std::uint32_t kReturn = 0xff0d; // XK_Return

// How the teacher answers a box: a key typed, or a click on one of its buttons.
struct Answer {
    const char* name;
    std::uint32_t key = 0;
    QMessageBox::StandardButton button = QMessageBox::NoButton;
};

const Answer kEscapeKey{"Esc", kEscape};
const Answer kEnterKey{"Enter", kReturn};
const Answer kClickOk{"a click on OK", 0, QMessageBox::Ok};
const Answer kClickCancel{"a click on Cancel", 0, QMessageBox::Cancel};

QPoint CentreOf(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

// Counts the mouse presses the program gives any widget of `window`.
class PressCounter : public QObject {
public:
    explicit PressCounter(const QWidget& window) : m_window(window) { qApp->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const auto* widget = qobject_cast<QWidget*>(receiver);
        presses += event->type() == QEvent::MouseButtonPress && widget && widget->window() == &m_window;
        return false;
    }

private:
    const QWidget& m_window;
};

// A point of the widget (or of `owner` itself) under no window above `owner`: its centre, or a corner.
std::optional<QPoint> UncoveredSpotOf(X11Desktop& desktop, const QWidget& owner, const QWidget& widget)
{
    const QRect inside = widget.rect().adjusted(3, 3, -3, -3);
    for (const QPoint local : {inside.center(), inside.topLeft(), inside.topRight(), inside.bottomLeft(),
                               inside.bottomRight()}) {
        if (!CoveredAbove(desktop, owner, widget.mapToGlobal(local)))
            return widget.mapToGlobal(local);
    }
    return std::nullopt;
}

// The box is the window the teacher answers: modal, framed, named to the window manager as a window of
// `owner`, above it, with the keyboard; and a click on `beneath`, a control of the owner beside the box
// that a click does nothing more to than select, reaches neither the owner nor its keyboard.
void ExpectAnsweredBeforeItsOwner(X11Desktop& desktop, const QMessageBox& box, QWidget& owner, const QWidget& beneath)
{
    EXPECT_EQ(QApplication::activeModalWidget(), &box) << Named(box) << " is not modal";
    ASSERT_TRUE(FrameOnceManaged(desktop, box)) << Named(box) << " was never framed";
    EXPECT_EQ(desktop.TransientFor(static_cast<X11Desktop::XWindow>(box.winId())),
              static_cast<X11Desktop::XWindow>(owner.winId()))
        << Named(box) << " does not name " << Named(owner) << " as its owner";
    EXPECT_TRUE(RunEventsUntil([&] { return Above(desktop, box, owner); }, desktop_checks::kAnswer))
        << Named(box) << " lies under " << Named(owner);
    ExpectTheKeyboardIn(desktop, box);

    const std::optional<QPoint> at = UncoveredSpotOf(desktop, owner, beneath);
    ASSERT_TRUE(at) << Named(box) << " covers the control clicked beneath it";
    PressCounter counter(owner);
    desktop.Click(*at);
    SettleWithWindowManager(desktop); // the window manager has raised the owner's family for the click
    EXPECT_EQ(counter.presses, 0) << "a click beneath " << Named(box) << " reached " << Named(owner);
    EXPECT_TRUE(RunEventsUntil([&] { return Above(desktop, box, owner); }, desktop_checks::kAnswer))
        << Named(box) << " went under " << Named(owner) << " at a click on it";
    ExpectTheKeyboardIn(desktop, box);

    // The window manager raises the owner at a click on its title bar, and its own windows with it.
    const std::optional<QPoint> title = desktop_checks::TitleBarSpotOf(desktop, owner);
    ASSERT_TRUE(title) << Named(box) << " covers the title bar of " << Named(owner);
    desktop.Click(*title);
    SettleWithWindowManager(desktop);
    EXPECT_TRUE(Above(desktop, box, owner))
        << Named(box) << " went under " << Named(owner) << " at a click on its title bar";
    ExpectTheKeyboardIn(desktop, box);
}

void Give(X11Desktop& desktop, QMessageBox& box, const Answer& answer)
{
    if (answer.key) {
        desktop.PressKey(answer.key);
        return;
    }
    const QAbstractButton* button = box.button(answer.button);
    ASSERT_TRUE(button) << Named(box) << " has no button for " << answer.name;
    desktop.Click(CentreOf(*button));
}

// The message box on the screen, if any.
QMessageBox* ShownBox()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// The teacher does `ask` in `owner`, then answers each box it brings with the next of `answers`, once the
// box has passed ExpectAnsweredBeforeItsOwner; returns the boxes' texts. `ask` may return only once the
// boxes are answered.
std::vector<std::string> AskAndAnswer(X11Desktop& desktop, QWidget& owner, const QWidget& beneath,
                                      const std::function<void()>& ask, const std::vector<Answer>& answers)
{
    std::vector<std::string> texts;
    QPointer<QMessageBox> current;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = ShownBox();
        if (!box || box == current)
            return;
        current = box;
        texts.push_back(box->text().toStdString());
        if (texts.size() <= answers.size()) {
            const Answer& answer = answers[texts.size() - 1];
            ExpectAnsweredBeforeItsOwner(desktop, *box, owner, beneath);
            Give(desktop, *box, answer);
            EXPECT_TRUE(RunEventsUntil([&] { return !current || !current->isVisible(); }, desktop_checks::kAnswer))
                << answer.name << " did not answer " << texts.back();
        }
        // The box's own event loop runs this: a box left up, unanswered or one more than expected, would
        // hold the test there for good.
        if (current && current->isVisible())
            current->reject();
    });
    poll.start(10);
    ask();
    EXPECT_TRUE(RunEventsUntil([&] { return texts.size() >= answers.size() && !current; }))
        << Named(owner) << " asked " << texts.size() << " of " << answers.size() << " questions";
    return texts;
}

// A click on the window's control through the X server.
std::function<void()> ClickOn(X11Desktop& desktop, const QWidget& control)
{
    return [&desktop, at = CentreOf(control)] { desktop.Click(at); };
}

// The Enter key filter installed, as the program installs it at start-up: Enter anywhere also gives the
// camera window the keyboard.
class ModalQuestions : public GradingExamDesktop {
protected:
    void SetUp() override
    {
        GradingExamDesktop::SetUp();
        qApp->installEventFilter(&enterKey);
    }

    // result.csv and LastExamKeys.csv as a save of two students left them, the key's subject `subject`.
    void SaveTwoRowsOf(const std::string& subject)
    {
        dir.write("data/初一/result.csv",
                  qmk::JoinGbkLines({"考号,姓名,班级,总分,第1题,第2题,第3题,第4题,第5题,",
                                     "1001,张三,1,10.0,A,B,C,D,AB,", "1002,李四,2,5.0,A,【C】,【漏选】,D,(A),"}));
        dir.write("data/初一/LastExamKeys.csv",
                  qmk::JoinGbkLines({"2024年-3月-8号,初一," + subject, "1,A,单选,2.0", "2,B,单选,2.0", "3,C,单选,2.0",
                                     "4,D,单选,2.0", "5,AB,多选,2.0,允许漏选,1.0"}));
    }

    void ShowModal(QWidget& window)
    {
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        ExpectInsideTheWorkArea(Desktop(), window);
    }

    // 清空结果 or 清空记录 with the two saved rows listed: Esc, Enter (Cancel is the default) and Cancel
    // clear nothing; OK clears the list.
    void ExpectClearingAskedFirst(CGradingDlgBase& grading, const char* clearId, const char* listId)
    {
        ASSERT_EQ(grading.Results().rowCount(), 2) << "the saved rows were not listed";
        auto* clear = grading.findChild<QPushButton*>(QString::fromLatin1(clearId));
        auto* list = grading.findChild<QTableWidget*>(QString::fromLatin1(listId));
        const std::string question = "列表中有2条记录已保存在result.csv中。清空后再保存，这些记录将从result.csv中删除，"
                                     "删除前的result.csv另存一份。\n是否清空？";
        const std::pair<Answer, int> cases[] = {{kEscapeKey, 2}, {kEnterKey, 2}, {kClickCancel, 2}, {kClickOk, 0}};
        for (const auto& [answer, rowsLeft] : cases) {
            EXPECT_EQ(AskAndAnswer(Desktop(), grading, *list, ClickOn(Desktop(), *clear), {answer}),
                      std::vector{question})
                << answer.name;
            EXPECT_EQ(grading.Results().rowCount(), rowsLeft) << answer.name;
        }
        grading.close();
    }

    EnterKeyFilter enterKey;
};

} // namespace

TEST_F(ModalQuestions, ClearingTheFolderWindowsSavedRowsIsAskedAboveIt)
{
    SaveTwoRowsOf("数学");
    CImageFolderGradingDlg folder(&mainWindow);
    ShowModal(folder);
    ExpectClearingAskedFirst(folder, "1275", "1262");
}

TEST_F(ModalQuestions, ClearingTheCameraWindowsSavedRowsIsAskedAboveIt)
{
    SaveTwoRowsOf("数学");
    CCameraGradingDlg camera(&mainWindow);
    ShowModal(camera);
    ExpectClearingAskedFirst(camera, "1085", "1013");
}

// result.csv holds another subject's rows: 保存结果 asks before replacing them, and tells where the scores
// went once they are replaced.
TEST_F(ModalQuestions, ReplacingAnotherExamsRowsIsAskedAboveTheFolderWindow)
{
    SaveTwoRowsOf("语文");
    const std::string before = qmk::ReadFileBytes("data/初一/result.csv").value_or("");
    CImageFolderGradingDlg folder(&mainWindow);
    ShowModal(folder);
    auto* save = folder.findChild<QPushButton*>(QStringLiteral("1276"));
    auto* list = folder.findChild<QTableWidget*>(QStringLiteral("1262"));

    std::vector<std::string> asked = AskAndAnswer(Desktop(), folder, *list, ClickOn(Desktop(), *save), {kEscapeKey});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].starts_with("本年级保存的是另一次考试")) << asked[0];
    EXPECT_EQ(qmk::ReadFileBytes("data/初一/result.csv"), before);

    asked = AskAndAnswer(Desktop(), folder, *list, ClickOn(Desktop(), *save), {kClickOk, kEnterKey});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[1].starts_with("成绩已保存至：")) << asked[1];
    EXPECT_NE(qmk::ReadFileBytes("data/初一/result.csv"), before);
    folder.close();
}

// The import window reads a CSV file whose name holds a line break: the change made to it is told beside
// 导入成功.
TEST_F(ModalQuestions, TheStudentImportsMessagesAreAnsweredAboveItsWindow)
{
    qmk::SettingsFile().write(qmk::settings::GradeList, "1", "初一");
    dir.write("in.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,\"王\r\n小芳\",1\r\n"));
    CStudentImportDlg import(&mainWindow);
    import.findChild<QComboBox*>(QStringLiteral("1008"))->setCurrentIndex(0);
    import.findChild<QRadioButton*>(QStringLiteral("1109"))->click();
    import.findChild<QLineEdit*>(QStringLiteral("1012"))->setText(QStringLiteral("in.csv"));
    ShowModal(import);
    auto* ok = import.findChild<QPushButton*>(QStringLiteral("1"));

    // The boxes cover the middle of the small window: the click beneath them goes to a corner of it.
    EXPECT_EQ(AskAndAnswer(Desktop(), import, import, ClickOn(Desktop(), *ok), {kEnterKey, kClickOk}),
              (std::vector<std::string>{"有1项内容中的逗号已改为全角逗号“，”、换行已改为空格，以免拆开学生信息行",
                                        "导入成功"}));
    EXPECT_EQ(import.result(), QDialog::Accepted);
}

// 帮助手册 where no program opens the manual: the main window says where it lies.
TEST_F(ModalQuestions, TheManualsPathIsToldAboveTheMainWindow)
{
    dir.write("htmls/manual.html", "x");
    const qmk::ShellOpener previous = qmk::SetShellOpener([](const QString&) { return false; });
    CMainFrame frame(qmk::ProgramCommands());
    frame.showMaximized();
    ExpectInsideTheWorkArea(Desktop(), frame);

    const std::string manual = (dir.path() / "htmls/manual.html").string();
    const auto chooseTheManual = [&] { frame.action(qmk::menu::HelpManual)->trigger(); };
    EXPECT_EQ(AskAndAnswer(Desktop(), frame, *frame.centralWidget(), chooseTheManual, {kEnterKey}),
              std::vector{"无法打开" + manual + "，请检查是否安装了可以打开该文件的程序。"});
    qmk::SetShellOpener(previous);
    frame.hide();
}

// 帮助手册 where xdg-open says it found no program for the manual only once the teacher has gone on to a
// grading window: the message comes above the grading window, which the teacher sees and works in.
TEST_F(ModalQuestions, TheManualsPathToldLateIsAnsweredAboveTheWindowOpenedSince)
{
    dir.write("htmls/manual.html", "x");
    // It ends once the test writes "release", or with the test.
    dir.write("bin/xdg-open", "#!/bin/sh\nwhile [ ! -e release ] && kill -0 $PPID; do sleep 0.05; done\nexit 3\n");
    std::filesystem::permissions("bin/xdg-open", std::filesystem::perms::owner_all);
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", ((dir.path() / "bin").string() + ":" + savedPath).c_str(), 1);
    CMainFrame frame(qmk::ProgramCommands());
    frame.showMaximized();
    ExpectInsideTheWorkArea(Desktop(), frame);
    frame.action(qmk::menu::HelpManual)->trigger();
    ::setenv("PATH", savedPath.c_str(), 1);

    CImageFolderGradingDlg folder(&frame);
    ShowModal(folder);
    const std::string manual = (dir.path() / "htmls/manual.html").string();
    EXPECT_EQ(AskAndAnswer(Desktop(), folder, *folder.findChild<QTableWidget*>(QStringLiteral("1262")),
                           [&] { dir.write("release", ""); }, {kEnterKey}),
              std::vector{"无法打开" + manual + "，请检查是否安装了可以打开该文件的程序。"});
    folder.close();
    frame.hide();
}
