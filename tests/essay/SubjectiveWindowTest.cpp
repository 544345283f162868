// The essay window and its dialogs offscreen: opening, setup, the question and import dialogs,
// scoring by keypad and keys, pictures, rotation, hidden columns, re-layout and templates.
#include "CalendarDate.h"
#include "CollabSession.h"
#include "EssayWindowDriver.h"
#include "EssayWindowFixture.h"
#include "EventLoopTurns.h"
#include "FileDialogs.h"
#include "FileFailure.h"
#include "Gbk.h"
#include "ImportTemplateDlg.h"
#include "IpAddressEdit.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "WindowSystemInput.h"
#include "Settings.h"
#include "SubjectiveGradingDlg.h"
#include "SubjectiveQuestionDlg.h"
#include "TextFile.h"
#include "WidgetIds.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

#include "ScrollBarImageStatic.h"

#include <opencv2/imgcodecs.hpp>

using namespace qmk;

namespace {

// Drives the essay grading dialog and its child dialogs offscreen through the EssayWindow fixture.
// Controls are found by numeric id, and Text reads a line edit's text. The tests check table
// cells, labels and recorded message boxes rather than model state. Each answer must be arranged
// before the action that needs it: ModalAnswerer for modal dialogs, answerNext for queued
// message-box replies, and PopupAnswerer, which polls for popup menus. As the tests show, the
// fixture's working folder holds the grade 初一 with three students, and the third student has no
// picture.
QString Text(const QWidget& window, int id)
{
    return Child<QLineEdit>(window, id)->text();
}

TEST_F(EssayWindow, OpensOnTheStudentsOfTheLastGrade)
{
    CSubjectiveGradingDlg dlg;
    // The object name and title are compared exactly, so renaming either breaks this test.
    EXPECT_EQ(dlg.objectName(), "IDD212");
    EXPECT_EQ(dlg.windowTitle(), "主观题（问答题）阅卷");
    EXPECT_EQ(app.m_strGrade, "初一");
    auto* grades = Child<QComboBox>(dlg, 1303);
    ASSERT_EQ(grades->count(), 2);
    EXPECT_EQ(grades->itemText(0), "初一");
    EXPECT_EQ(grades->currentText(), "初一");

    const QStringList headers = {"序号", "考号", "姓名", "班级", "客观题得分", "主观题得分"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(Header(dlg, 1306, c), headers[c]);
    EXPECT_EQ(Child<QTableWidget>(dlg, 1306)->rowCount(), 3);
    EXPECT_EQ(Cell(dlg, 1306, 1, 0), "2");
    EXPECT_EQ(Cell(dlg, 1306, 1, 2), "李四");
    EXPECT_EQ(Cell(dlg, 1306, 1, 4), "5.0");
    EXPECT_EQ(Cell(dlg, 1306, 1, 5), "");
    // Labels 1330, 1331 and 1332 show the student, scored and unscored counts. Label 1324 shows
    // 9999 while no picture is loaded.
    EXPECT_EQ(Label(dlg, 1330), "3");
    EXPECT_EQ(Label(dlg, 1331), "0");
    EXPECT_EQ(Label(dlg, 1332), "3");
    EXPECT_EQ(Label(dlg, 1324), "9999");
    EXPECT_TRUE(messages.texts().isEmpty());

    QMenuBar* bar = dlg.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->actions().value(0)->text(), "设置");
    // The collaboration action is looked up by its command number used as the object name.
    // Escaping the dialog it opens is expected to leave the single message about the account file.
    QAction* collab = dlg.findChild<QAction*>(QStringLiteral("32815"));
    ASSERT_NE(collab, nullptr);
    EXPECT_EQ(collab->text(), "协同阅卷");
    ModalAnswerer answerer;
    answerer.expect("IDD219", [](QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); });
    collab->trigger();
    EXPECT_TRUE(answerer.done());
    EXPECT_EQ(messages.texts(), QStringList{"没有找到 account.qmk。"});
}

TEST_F(EssayWindow, FetchesAServersStudentsAfterItsOwnAndReplacesThemOnTheNextFetch)
{
    dir.write("account.qmk", "");
    dir.write("remote.csv", ToGbk("考号,姓名,班级,总分,\r\n2001,赵六,3,70.0,\r\n2002,钱七,3,60.0,\r\n"));
    // The server listens on an ephemeral port (0) on localhost and serves remote.csv for its exam.
    CollabSession server([] { return ServedExam{"初二", "语文", "remote.csv"}; });
    ASSERT_EQ(server.StartServer({{"bob", "pw"}}, 0, QHostAddress(QHostAddress::LocalHost)),
              CollabSession::StartResult::Listening);
    CSubjectiveGradingDlg dlg;
    dlg.show();
    // Fetching (1353) before any login reports the failed login and adds no rows.
    ClickButton(dlg, 1353);
    EXPECT_EQ(messages.texts(), QStringList{"登录Not ok"});

    ModalAnswerer answerer;
    // The address, port, user and password are filled in and 1342 logs in. The login finishes
    // through the event loop, so the test waits for the log's last line before closing the dialog
    // with 1296.
    answerer.expect("IDD219", [&](QWidget* collab) {
        Child<IpAddressEdit>(*collab, 1348)->setAddress(QHostAddress(QHostAddress::LocalHost));
        Child<QLineEdit>(*collab, 1349)->setText(QString::number(server.ServerPort()));
        Child<QLineEdit>(*collab, 1346)->setText("bob");
        Child<QLineEdit>(*collab, 1347)->setText("pw");
        ClickButton(*collab, 1342);
        auto* log = Child<QPlainTextEdit>(*collab, 1350);
        EXPECT_TRUE(RunEventsUntil([log] { return log->toPlainText().endsWith("验证成功"); }));
        ClickButton(*collab, 1296);
    });
    dlg.findChild<QAction*>(QStringLiteral("32815"))->trigger();
    ASSERT_TRUE(answerer.done());

    auto* students = Child<QTableWidget>(dlg, 1306);
    ClickButton(dlg, 1353);
    // The fetch answers asynchronously. The fetched rows follow the three own students and are
    // numbered on from 4.
    ASSERT_TRUE(RunEventsUntil([students] { return students->rowCount() == 5; }));
    EXPECT_EQ(Cell(dlg, 1306, 3, 0), "4");
    EXPECT_EQ(Cell(dlg, 1306, 3, 1), "2001");
    EXPECT_EQ(Cell(dlg, 1306, 4, 2), "钱七");
    EXPECT_EQ(Cell(dlg, 1306, 4, 4), "60.0");
    EXPECT_EQ(Label(dlg, 1330), "5");

    // On the second fetch 2001 is dropped, 2002 stays at position 4 with its new objective total,
    // and the own rows are untouched.
    dir.write("remote.csv", ToGbk("考号,姓名,班级,总分,\r\n2002,钱七,3,65.0,\r\n"));
    ClickButton(dlg, 1353);
    ASSERT_TRUE(RunEventsUntil([students] { return students->rowCount() == 4; }));
    EXPECT_EQ(Cell(dlg, 1306, 3, 0), "4");
    EXPECT_EQ(Cell(dlg, 1306, 3, 4), "65.0");
    EXPECT_EQ(Cell(dlg, 1306, 0, 1), "1001");
    // One success message is recorded for each fetch after logging in.
    EXPECT_EQ(messages.texts(), (QStringList{"登录Not ok", "登录ok", "登录ok"}));
}

TEST_F(EssayWindow, WithoutResultFileItSaysSoAndStaysUsable)
{
    std::filesystem::remove("data/初一/result.csv");
    CSubjectiveGradingDlg dlg;
    // The missing file is reported with its full path, and the window opens with no students.
    EXPECT_EQ(messages.texts(), QStringList{Q("没有找到 " + GetCurrentDir() + "/data/初一/result.csv。")});
    EXPECT_EQ(Child<QTableWidget>(dlg, 1306)->rowCount(), 0);
    EXPECT_EQ(Label(dlg, 1330), "0");

    dlg.show();
    SetUpQuestions(dlg, "1", {{"", "5"}});
    ClickKeypad(dlg, "3+"); // no student: nothing to write into
    EXPECT_EQ(Text(dlg, 1336), "");
    EXPECT_EQ(Cell(dlg, 1312, 0, 3), "");
}

TEST_F(EssayWindow, SetupAsksEveryQuestionAndReplacesTheEarlierOnes)
{
    CSubjectiveGradingDlg dlg;
    dlg.show();
    SetUpQuestions(dlg, "", {}); // an empty count does nothing
    EXPECT_TRUE(messages.texts().isEmpty());
    // Counts outside 1 to 50 are refused with the range message and add no rows.
    for (const char* count : {"51", "0"}) {
        SetUpQuestions(dlg, count, {});
        EXPECT_EQ(messages.texts().back(), "请填入一个在1和50之间的整数。") << count;
    }
    EXPECT_EQ(Child<QTableWidget>(dlg, 1312)->rowCount(), 0);

    SetUpQuestions(dlg, "2", {{"", "10"}, {"作文", "5"}});
    auto* questions = Child<QTableWidget>(dlg, 1312);
    ASSERT_EQ(questions->rowCount(), 2);
    EXPECT_EQ(Cell(dlg, 1312, 1, 0), "2");
    EXPECT_EQ(Cell(dlg, 1312, 1, 1), "作文");
    EXPECT_EQ(Cell(dlg, 1312, 1, 2), "5");
    // Each question adds a student column after the six fixed ones. The header is the question
    // number, followed by "|" and the alias when there is one.
    EXPECT_EQ(Header(dlg, 1306, 6), "1");
    EXPECT_EQ(Header(dlg, 1306, 7), "2|作文");

    // Halfway through a sheet: a declined question keeps everything, an accepted setup starts again.
    ClickKeypad(dlg, "4+");
    ASSERT_EQ(Label(dlg, 1325), "2");
    // Cancel on the clear question keeps both questions and the 4 shown in the score column (3) of
    // the question list.
    messages.answerNext(MsgResult::Cancel);
    SetUpQuestions(dlg, "3", {});
    EXPECT_EQ(messages.texts().back(), "是否清列表中主观题设置数据");
    EXPECT_EQ(questions->rowCount(), 2);
    EXPECT_EQ(Cell(dlg, 1312, 0, 3), "4");

    // Ok clears the setup. The first question dialog takes full mark 8, and escaping the second
    // ends the setup, so only one question is made.
    messages.answerNext(MsgResult::Ok);
    {
        ModalAnswerer answerer;
        answerer.question("", "8");
        answerer.escape("IDD213"); // ends the setup with the first question
        Child<QLineEdit>(dlg, 1308)->setText("3");
        ClickButton(dlg, 1307);
        EXPECT_TRUE(answerer.done());
    }
    ASSERT_EQ(questions->rowCount(), 1);
    EXPECT_EQ(Cell(dlg, 1312, 0, 2), "8");
    EXPECT_EQ(Cell(dlg, 1312, 0, 3), "");
    // Seven columns: the six fixed ones and the single new question.
    EXPECT_EQ(Child<QTableWidget>(dlg, 1306)->columnCount(), 7);
    EXPECT_EQ(Cell(dlg, 1306, 0, 6), ""); // the earlier setup's score went with its column
    EXPECT_EQ(Label(dlg, 1325), "1");
    EXPECT_EQ(Text(dlg, 1316), "");
}

// Each case uses a fresh dialog for question 3. The number edit is fixed and disabled, and the
// full-mark list offers ten values from 0.5 to 9. OK (id 1) either accepts the entry or shows
// exactly one message.
TEST(EssayQuestionDialog, TakesOnlyAValidFullMarkAndAlias)
{
    struct Case {
        const char* alias;
        const char* fullMark;
        const char* message; // nullptr: accepted
    };
    // A missing full mark, one that is not a number, one longer than four characters and an alias
    // with a comma are refused; 10 and 2.5 are accepted.
    const Case cases[] = {
        {"", "", "请输入分值"},
        {"", "10", nullptr},
        {"作文", "2.5", nullptr},
        {"", "1a", "输入的分值有误，请检查"},
        {"", "12345", "请填入不多于4个的字符。"},
        {"a,b", "5", "题号别名中不能含有逗号或换行"},
    };
    for (const Case& c : cases) {
        ScopedMessageRecorder messages;
        CSubjectiveQuestionDlg dlg(3, nullptr);
        EXPECT_EQ(dlg.objectName(), "IDD213");
        EXPECT_EQ(Text(dlg, 1309), "3");
        EXPECT_FALSE(Child<QLineEdit>(dlg, 1309)->isEnabled());
        auto* marks = Child<QComboBox>(dlg, 1311);
        ASSERT_EQ(marks->count(), 10);
        EXPECT_EQ(marks->itemText(0), "0.5");
        EXPECT_EQ(marks->itemText(9), "9");
        Child<QLineEdit>(dlg, 1310)->setText(QString::fromUtf8(c.alias));
        marks->setEditText(QString::fromUtf8(c.fullMark));
        ClickButton(dlg, 1);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.message == nullptr) << c.fullMark;
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{}) << c.fullMark;
        if (!c.message) {
            EXPECT_EQ(dlg.FullMark(), c.fullMark);
            EXPECT_EQ(dlg.Alias(), c.alias);
        }
    }
}

TEST_F(EssayWindow, KeysActOnceAsTheKeypadWhateverHasTheFocus)
{
    CSubjectiveGradingDlg dlg;
    dlg.show();
    SetUpQuestions(dlg, "2", {{"", "10"}, {"", "5"}});
    ClickRow(dlg, 1306, 0);

    // Digits from the main keyboard and from the keypad both go to the entry: "1" and then keypad
    // "0" give 10, which equals the full mark and is accepted.
    PressKey(dlg, Qt::Key_1);
    PressKey(dlg, Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(Text(dlg, 1336), "10");
    PressKey(dlg, Qt::Key_Plus); // the main keyboard's plus is no confirmation
    EXPECT_EQ(Label(dlg, 1325), "1");
    PressKey(dlg, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(Label(dlg, 1325), "2");
    EXPECT_EQ(Text(dlg, 1316), "10 + ");
    EXPECT_EQ(Text(dlg, 1336), "10"); // the accepted score stays shown until the next key

    // A digit typed into the count edit also goes on to the edit.
    auto* count = Child<QLineEdit>(dlg, 1308);
    count->setFocus();
    count->clear();
    PressKey(dlg, Qt::Key_4);
    EXPECT_EQ(count->text(), "4");
    // The keypad comma adds the half point, and the period after it adds nothing more.
    PressKey(dlg, Qt::Key_Comma, Qt::KeypadModifier);
    PressKey(dlg, Qt::Key_Period, Qt::KeypadModifier); // ".5" once per score
    EXPECT_EQ(Text(dlg, 1336), "4.5");
    PressKey(dlg, Qt::Key_Plus, Qt::KeypadModifier);

    // The sheet completes with 10 + 4.5 = 14.5 in the total column (5) and each score in its
    // question column. The counts move to one scored and two unscored.
    EXPECT_EQ(Cell(dlg, 1306, 0, 5), "14.5");
    EXPECT_EQ(Cell(dlg, 1306, 0, 6), "10");
    EXPECT_EQ(Cell(dlg, 1306, 0, 7), "4.5");
    EXPECT_EQ(Text(dlg, 1336), "本张阅卷完毕");
    EXPECT_EQ(Text(dlg, 1316), "");
    EXPECT_EQ(Cell(dlg, 1312, 0, 3), "");
    EXPECT_EQ(Label(dlg, 1325), "1");
    EXPECT_EQ(Label(dlg, 1324), "2"); // the next student's picture
    EXPECT_EQ(Label(dlg, 1331), "1");
    EXPECT_EQ(Label(dlg, 1332), "2");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(EssayWindow, AMissingPictureBlocksTheKeypadUntilOneLoads)
{
    CSubjectiveGradingDlg dlg;
    dlg.show();
    SetUpQuestions(dlg, "1", {{"", "5"}});
    ClickRow(dlg, 1306, 2);
    // Choosing the third row reports its missing picture. Label 1324 stays at 9999 and the digit 3
    // is dropped.
    EXPECT_EQ(messages.texts(), QStringList{Q("图片【" + GetCurrentDir() + "/data/初一/bmps/1003_zgt.bmp】不存在")});
    ClickKeypad(dlg, "3");
    EXPECT_EQ(Text(dlg, 1336), "");
    EXPECT_EQ(Label(dlg, 1324), "9999");

    // Choosing row 2 loads its picture and the keypad works again; the one-question sheet
    // completes with 3.0.
    ClickRow(dlg, 1306, 1);
    EXPECT_EQ(Label(dlg, 1324), "2");
    ClickKeypad(dlg, "3+");
    EXPECT_EQ(Cell(dlg, 1306, 1, 5), "3.0");
}

// The colour behind the middle of a row's first cell, as the list draws it.
QColor RowColour(const QWidget& window, int listId, int row)
{
    // The viewport is grabbed as painted, so the test checks the colour actually drawn rather than
    // item data. The point is 20 pixels right of the cell's centre.
    auto* list = Child<QTableWidget>(window, listId);
    const QImage drawn = list->viewport()->grab().toImage();
    return drawn.pixelColor(list->visualRect(list->model()->index(row, 0)).center() + QPoint(20, 0));
}

TEST_F(EssayWindow, TheCurrentQuestionAndStudentAreDrawnOnYellow)
{
    // The highlight follows the current question after each confirmation. It moves to the next
    // student once the two-question sheet completes.
    const QColor yellow(255, 255, 0);
    const QColor white(255, 255, 255);
    CSubjectiveGradingDlg dlg;
    dlg.show();
    SetUpQuestions(dlg, "2", {{"", "5"}, {"", "5"}});
    EXPECT_EQ(RowColour(dlg, 1312, 0), yellow);
    EXPECT_EQ(RowColour(dlg, 1312, 1), white);
    EXPECT_EQ(RowColour(dlg, 1306, 0), yellow);
    ClickKeypad(dlg, "1+");
    EXPECT_EQ(RowColour(dlg, 1312, 0), white);
    EXPECT_EQ(RowColour(dlg, 1312, 1), yellow);
    ClickKeypad(dlg, "1+");
    EXPECT_EQ(RowColour(dlg, 1306, 0), white);
    EXPECT_EQ(RowColour(dlg, 1306, 1), yellow);
}

TEST_F(EssayWindow, HidingTheStudentColumns)
{
    CSubjectiveGradingDlg dlg;
    auto* list = Child<QTableWidget>(dlg, 1306);
    auto* hide = Child<QCheckBox>(dlg, 1315);
    EXPECT_EQ(hide->text(), "隐去学生信息");
    hide->click();
    // Hiding sets the three student columns to width 0 and leaves the objective column at 100.
    // Showing them again restores 80, 80 and 50.
    EXPECT_EQ(list->columnWidth(1) + list->columnWidth(2) + list->columnWidth(3), 0);
    EXPECT_EQ(list->columnWidth(4), 100);
    hide->click();
    EXPECT_EQ(list->columnWidth(1), 80);
    EXPECT_EQ(list->columnWidth(2), 80);
    EXPECT_EQ(list->columnWidth(3), 50);
}

// Closes every popup menu as it opens; the first ones trigger the given commands.
class PopupAnswerer {
public:
    explicit PopupAnswerer(std::deque<int> commands) : m_commands(std::move(commands))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                texts << action->text();
            if (m_commands.empty()) {
                menu->close();
                return;
            }
            // Chosen with the mouse, as the teacher chooses it.
            QAction* action = menu->findChild<QAction*>(QString::number(m_commands.front()));
            m_commands.pop_front();
            window_input::Click(*menu, menu->actionGeometry(action).center());
        });
        m_poll.start(10);
    }
    QStringList texts;

private:
    std::deque<int> m_commands;
    QTimer m_poll;
};

TEST_F(EssayWindow, RotationTurnsOnlyTheShownCopy)
{
    CSubjectiveGradingDlg dlg;
    dlg.setWindowModality(Qt::ApplicationModal); // as the main window runs it
    dlg.show();
    ClickRow(dlg, 1306, 0);
    auto* view = Child<CScrollBarImageStatic>(dlg, 1297);
    const QPoint centre = view->mapTo(&dlg, view->rect().center());
    auto rightPress = [&](Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(dlg.windowHandle(), Qt::RightButton, modifiers, centre);
        QTest::mouseRelease(dlg.windowHandle(), Qt::RightButton, modifiers, centre);
    };
    {
        // A right click with Shift opens no menu, so the answerer records nothing.
        PopupAnswerer popups({});
        rightPress(Qt::ShiftModifier);
        EXPECT_TRUE(popups.texts.isEmpty());
    }
    // Commands 216, 216 and 217 are chosen in three menus. Each menu has two entries, so six texts
    // are recorded.
    PopupAnswerer popups({216, 216, 217});
    for (int i = 0; i < 3; ++i)
        rightPress(Qt::NoModifier);
    EXPECT_EQ(popups.texts.mid(0, 2), (QStringList{"◆ 顺时针旋转90度", "◆ 逆时针旋转90度"}));
    EXPECT_EQ(popups.texts.size(), 6);

    // Each quarter turn loses a row and a column: 40 x 30 turned three times is 27 x 37, the block
    // now at the top right.
    const cv::Mat& shown = view->Image();
    ASSERT_EQ(shown.size(), cv::Size(27, 37));
    EXPECT_GT(shown.at<uchar>(3, 23), 200);
    EXPECT_LT(shown.at<uchar>(3, 3), 50);

    // Choosing another row and then coming back shows the picture unturned: 40 x 30 again, with
    // the block at the top left.
    ClickRow(dlg, 1306, 1);
    ClickRow(dlg, 1306, 0);
    EXPECT_EQ(view->Image().size(), cv::Size(40, 30));
    EXPECT_GT(view->Image().at<uchar>(3, 3), 200);
}

TEST_F(EssayWindow, MaximizeAndRestoreBringEveryControlBack)
{
    CSubjectiveGradingDlg dlg;
    dlg.show();
    // Collects each direct child of the picture view's parent by object name. Restoring must give
    // back the first layout exactly, and maximizing again must give the same maximized layout.
    auto rectangles = [&] {
        std::map<QString, QRect> rects;
        const QWidget* client = Child(dlg, 1297)->parentWidget();
        for (const QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            rects[control->objectName()] = control->geometry();
        return rects;
    };
    const auto original = rectangles();
    ASSERT_EQ(original.size(), 45u); // every control of the window, the twelve keypad buttons included
    dlg.setWindowState(Qt::WindowMaximized);
    const auto maximized = rectangles();
    EXPECT_NE(maximized, original);
    dlg.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(rectangles(), original);
    dlg.setWindowState(Qt::WindowMaximized);
    EXPECT_EQ(rectangles(), maximized);
}

TEST_F(EssayWindow, EnterNeverClosesAndTheCountEditMakesSetupTheDefault)
{
    CSubjectiveGradingDlg dlg;
    dlg.show();
    auto* setup = Child<QPushButton>(dlg, 1307);
    // Return alone leaves the window open, and no button is the default until the count edit has
    // the focus.
    PressKey(dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(setup->isDefault());
    Child<QLineEdit>(dlg, 1308)->setFocus();
    QApplication::setActiveWindow(&dlg);
    EXPECT_TRUE(setup->isDefault());

    // 1296 is the close button; with nothing scored it hides the window with Accepted.
    ClickButton(dlg, 1296);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

const QString kSaveOnCloseQuestion =
    QStringLiteral("是否保存主观题阅卷结果？保存请点击“是”。不保存请点击“否”。继续阅卷请点击“取消”。");

// The three ways a teacher closes the window: "关闭" and Esc through the window system, the close box as
// the window manager asks for it.
const std::pair<const char*, std::function<void(CSubjectiveGradingDlg&)>> kWaysToClose[] = {
    {"关闭", [](CSubjectiveGradingDlg& dlg) { window_input::Click(*Child<QPushButton>(dlg, 1296)); }},
    {"Esc", [](CSubjectiveGradingDlg& dlg) { window_input::Key(dlg, Qt::Key_Escape); }},
    {"close box", [](CSubjectiveGradingDlg& dlg) { dlg.close(); }},
};

// Each way asks once a score was confirmed since the last save: "是" saves result_zgt.csv and closes,
// "否" closes and writes nothing, "取消" stays with every score.
TEST_F(EssayWindow, ClosingWithScoresNotSavedAsksWhetherToSaveThem)
{
    // The file expected after "是" is in GBK. It has one column per question after the totals; the
    // scored student has 7.0 and 7, and the others have empty cells.
    const std::string saved = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,\r\n"
                                    "1001,张三,1,10.0,7.0,7,\r\n"
                                    "1002,李四,2,5.0,,,\r\n"
                                    "1003,王五,1,4.0,,,\r\n");
    // There are nine runs, one for each way of closing with each answer. Each starts from a
    // removed result file and a fresh dialog with 7 confirmed.
    for (const auto& [way, close] : kWaysToClose) {
        for (const MsgResult answer : {MsgResult::Cancel, MsgResult::No, MsgResult::Yes}) {
            const std::string named = std::string(way) + " answered " + std::to_string(static_cast<int>(answer));
            std::filesystem::remove(kEssayResultFile);
            CSubjectiveGradingDlg dlg;
            dlg.show();
            SetUpQuestions(dlg, "1", {{"", "10"}});
            ClickKeypad(dlg, "7+");
            // The request count is taken just before closing, so exactly one new question can be
            // checked.
            const std::size_t shown = messages.requests().size();
            messages.answerNext(answer);
            close(dlg);

            ASSERT_EQ(messages.requests().size(), shown + 1) << named;
            const MessageRequest& question = messages.requests().back();
            EXPECT_EQ(question.text, kSaveOnCloseQuestion) << named;
            EXPECT_EQ(question.caption, "提示") << named;
            EXPECT_EQ(question.buttons, MsgButtons::YesNoCancel) << named;
            EXPECT_EQ(dlg.isVisible(), answer == MsgResult::Cancel) << named;
            EXPECT_EQ(Cell(dlg, 1306, 0, 5), "7.0") << named;
            EXPECT_EQ(ReadFileBytes(kEssayResultFile),
                      answer == MsgResult::Yes ? std::optional(saved) : std::nullopt) << named;
        }
    }
}

// No score given since the window opened or since 保存结果: every way closes without a question. A save
// that fails on closing keeps the window open with the failure shown and the scores.
TEST_F(EssayWindow, ClosesWithoutAskingWhenNoScoreIsUnsavedAndStaysWhenTheSaveFails)
{
    for (const auto& [way, close] : kWaysToClose) {
        CSubjectiveGradingDlg dlg;
        dlg.show();
        SetUpQuestions(dlg, "1", {{"", "10"}});
        close(dlg);
        EXPECT_FALSE(dlg.isVisible()) << way;
    }
    EXPECT_TRUE(messages.texts().isEmpty());

    CSubjectiveGradingDlg dlg;
    dlg.show();
    SetUpQuestions(dlg, "1", {{"", "10"}});
    ClickKeypad(dlg, "7+");
    std::filesystem::create_directory(kEssayResultFile); // a folder in the file's place cannot be replaced
    messages.answerNext(MsgResult::Yes);
    window_input::Click(*Child<QPushButton>(dlg, 1296));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(messages.texts(),
              (QStringList{kSaveOnCloseQuestion, Q(FileFailure{kEssayResultFile}.Text())}));
    EXPECT_EQ(Cell(dlg, 1306, 0, 5), "7.0");

    // With the folder gone, the save button 1276 writes the file. Esc then closes without a
    // question, so three messages in all have been recorded.
    std::filesystem::remove(kEssayResultFile);
    window_input::Click(*Child<QPushButton>(dlg, 1276));
    EXPECT_EQ(messages.texts().back(), "此次结果已原封保存至：data/初一/result_zgt.csv");
    window_input::Key(dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(messages.texts().size(), 3);
}

TEST_F(EssayWindow, TemplatesSavedAndImportedGiveTheSameQuestions)
{
    const QString folder = Q(GetCurrentDir()) + "/data/";
    {
        CSubjectiveGradingDlg dlg;
        dlg.show();
        SetUpQuestions(dlg, "2", {{"", "10"}, {"作文", "5"}});
        // The file chooser answers with "t", and the dialog adds the .tpl extension.
        ScopedFileDialogRecorder chooser({folder + "t"});
        ClickButton(dlg, 1323);
        ASSERT_EQ(chooser.requests().size(), 1u);
        EXPECT_EQ(chooser.requests()[0].initialPath, folder + "请输入要保存的模板名称");
        EXPECT_EQ(chooser.requests()[0].filter, "TPL文件(*.tpl)");
        EXPECT_EQ(messages.texts().back(), "模板已保存至：" + folder + "t.tpl");
        // Each template line holds a question number, alias and full mark, separated by commas and
        // ending in CRLF; the alias is in GBK.
        EXPECT_EQ(ReadFileBytes("data/t.tpl"), "1,,10\r\n2," + ToGbk("作文") + ",5\r\n");
    }
    CSubjectiveGradingDlg fresh;
    fresh.show();
    {
        ModalAnswerer answerer;
        answerer.expect("IDD215", [&](QWidget* dialog) {
            Child<QLineEdit>(*dialog, 1321)->setText(folder + "t.tpl");
            ClickButton(*dialog, 1);
        });
        // 1318 opens the import dialog, whose path edit is filled in before OK is pressed.
        ClickButton(fresh, 1318);
    }
    EXPECT_EQ(messages.texts().back(), "模板导入成功");
    ASSERT_EQ(Child<QTableWidget>(fresh, 1312)->rowCount(), 2);
    EXPECT_EQ(Cell(fresh, 1312, 1, 1), "作文");
    EXPECT_EQ(Header(fresh, 1306, 6), "1");
    EXPECT_EQ(Header(fresh, 1306, 7), "2|作文");

    // A file that is not there, or holds more questions than a sheet can have: the questions stay.
    std::string questions;
    // Fifty-one lines with full mark 1, one more than the limit of 50.
    for (int question = 1; question <= 51; ++question)
        questions += std::to_string(question) + ",,1\r\n";
    dir.write("data/long.tpl", questions);
    const QString refused[][2] = {{"none.tpl", "没有找到 none.tpl。"},
                                  {folder + "long.tpl", "long.tpl：模板有51道题，超过主观题最多的50道，未导入，请检查"}};
    for (const auto& entry : refused) {
        const QString& path = entry[0];
        // Each attempt queues Ok for the message box it raises. After each refusal, the two
        // imported questions and their headers are still checked.
        messages.answerNext(MsgResult::Ok);
        {
            ModalAnswerer answerer;
            answerer.expect("IDD215", [&](QWidget* dialog) {
                Child<QLineEdit>(*dialog, 1321)->setText(path);
                ClickButton(*dialog, 1);
            });
            ClickButton(fresh, 1318);
        }
        EXPECT_EQ(messages.texts().back(), entry[1]);
        EXPECT_EQ(Child<QTableWidget>(fresh, 1312)->rowCount(), 2);
        EXPECT_EQ(Header(fresh, 1306, 7), "2|作文");
    }
}

TEST(EssayImportDialog, AsksForAPathAndBrowsesForIt)
{
    ScopedMessageRecorder messages;
    CImportTemplateDlg dlg(nullptr);
    EXPECT_EQ(dlg.objectName(), "IDD215");
    // Without a path, OK shows one message and the dialog is not accepted. Browsing with 1320 uses
    // the .tpl filter and fills edit 1321 with the chosen path.
    ClickButton(dlg, 1);
    EXPECT_EQ(messages.texts(), QStringList{"请指定模板文件"});
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    ScopedFileDialogRecorder chooser({"/tmp/a.tpl"});
    ClickButton(dlg, 1320);
    EXPECT_EQ(chooser.requests()[0].filter, "TPL文件(*.tpl)");
    EXPECT_EQ(Text(dlg, 1321), "/tmp/a.tpl");
    ClickButton(dlg, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.TemplatePath(), "/tmp/a.tpl");
}

} // namespace
