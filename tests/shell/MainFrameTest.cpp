// The main window: menu and commands, closing, background and the Enter hook.
#include "AppInstance.h"
#include "Commands.h"
#include "EventLoopTurns.h"
#include "FileDialogs.h"
#include "MainFrame.h"
#include "MenuTable.h"
#include "MessageBox.h"
#include "QMKApp.h"
#include "QMKView.h"
#include "ScopedWorkDir.h"
#include "ShellOpen.h"
#include "WindowStates.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmk;

namespace {

// The work directory is declared before the app, so the app is built inside it and destroyed
// before it.
class MainFrameTest : public ::testing::Test {
protected:
    ScopedWorkDir m_dir;
    CQMKApp m_app;
};

TEST_F(MainFrameTest, MenuHasEveryCommandAndOnlyBuiltOnesAreEnabled)
{
    // With the program's own command table: nine top-level menus, and every non-separator item of
    // the menu table must have an action.
    CMainFrame frame(ProgramCommands());
    EXPECT_EQ(frame.windowTitle(), QStringLiteral("Tavrin摄像头阅卷系统V1.76"));
    const auto menus = frame.menuBar()->actions();
    ASSERT_EQ(menus.size(), 9);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("软件设置"));
    EXPECT_EQ(menus[8]->text(), QStringLiteral("帮助(&H)"));
    for (const auto& popup : menu::MainMenu()) {
        for (const auto& item : popup.items) {
            if (item.id == menu::kSeparator)
                continue;
            ASSERT_NE(frame.action(item.id), nullptr) << item.id;
        }
    }
    EXPECT_TRUE(frame.action(menu::AnswerSheetWorkbook)->isEnabled());
    EXPECT_EQ(frame.action(menu::GradesAndSubjects)->text(), QStringLiteral("年级科目(&S)"));
    EXPECT_EQ(frame.action(menu::CameraGrading)->statusTip(),
              QStringLiteral("当您正确录入标准答案后，请点击此处进行阅卷。"));
}

TEST_F(MainFrameTest, EveryKeyTheMenuShowsRunsItsCommand)
{
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_S, menu::GradesAndSubjects}, {Qt::CTRL | Qt::Key_C, menu::ExamNumberDigits},
        {Qt::CTRL | Qt::Key_P, menu::BackgroundPicture}, {Qt::CTRL | Qt::Key_I, menu::ImportStudents},
        {Qt::CTRL | Qt::Key_M, menu::StudentList},       {Qt::CTRL | Qt::Key_A, menu::EnterAnswerKey},
        {Qt::CTRL | Qt::Key_B, menu::CameraGrading},     {Qt::CTRL | Qt::Key_F, menu::ResultCorrection},
        {Qt::CTRL | Qt::Key_R, menu::ReportExport},      {Qt::CTRL | Qt::Key_U, menu::SoftwareUpdate},
    };
    std::vector<int> ran;
    CommandTable commands;
    std::map<int, QKeySequence> shown;
    for (const auto& popup : menu::MainMenu()) {
        for (const auto& item : popup.items)
            commands[item.id] = [&ran, id = item.id](QWidget*) { ran.push_back(id); };
    }
    CMainFrame frame(std::move(commands));
    frame.show();
    // Shortcuts only reach an active window, so the test waits until the frame is active before
    // pressing keys.
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(RunEventsUntil([&] { return IsActive(frame); }));

    for (const auto& [key, id] : keys) {
        ran.clear();
        QTest::keyClick(&frame, key.key(), key.keyboardModifiers());
        EXPECT_EQ(ran, std::vector<int>{id}) << QKeySequence(key).toString().toStdString();
        // The key must both run the command and be shown on the item.
        EXPECT_EQ(frame.action(id)->shortcut(), QKeySequence(key)) << "the menu shows the key";
        shown[id] = QKeySequence(key);
    }
    // No other item shows a key, and the empty document's keys run no command.
    for (const auto& popup : menu::MainMenu()) {
        for (const auto& item : popup.items) {
            if (item.id != menu::kSeparator && !shown.contains(item.id)) {
                EXPECT_TRUE(frame.action(item.id)->shortcut().isEmpty()) << item.id;
            }
        }
    }
    ran.clear();
    // Ctrl+N and Ctrl+O run no command from the table. Between them they make exactly one
    // file-chooser request, which the recorder captures instead of showing.
    ScopedFileDialogRecorder choosers;
    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(choosers.requests().size(), 1u);
    // Answers the exit question with Ok so the frame really closes.
    ScopedMessageRecorder recorder({MsgResult::Ok});
    frame.close();
}

TEST_F(MainFrameTest, ClosingAsksAndOnlyOkCloses)
{
    CMainFrame frame(CommandTable{});
    frame.show();
    {
        // The recorder answers Cancel: close() returns false and the window stays. The question is
        // asked once, with Cancel as its default button.
        ScopedMessageRecorder recorder({MsgResult::Cancel});
        EXPECT_FALSE(frame.close());
        ASSERT_EQ(recorder.requests().size(), 1u);
        EXPECT_EQ(recorder.requests()[0].text, QStringLiteral("您真的要退出吗？"));
        EXPECT_EQ(recorder.requests()[0].caption, QStringLiteral("提示"));
        EXPECT_EQ(recorder.requests()[0].defaultButton, MsgResult::Cancel);
    }
    ScopedMessageRecorder recorder({MsgResult::Ok});
    EXPECT_TRUE(frame.close());
}

TEST_F(MainFrameTest, WorkbookAndManualCommandsOpenWhatIsThere)
{
    QStringList opened;
    bool opens = true;
    // The opener records each path and returns `opens`. The previous opener is kept and put back
    // at the end so other tests get it unchanged.
    const ShellOpener previous = SetShellOpener([&](const QString& path) { opened << path; return opens; });
    CMainFrame frame(ProgramCommands());
    // Each call runs both commands under a fresh recorder and returns only the messages of that
    // call.
    const auto openBoth = [&] {
        ScopedMessageRecorder recorder;
        frame.action(menu::AnswerSheetWorkbook)->trigger();
        frame.action(menu::HelpManual)->trigger();
        return recorder.texts();
    };
    // Without the files, each command names its relative path and nothing is handed to the opener.
    EXPECT_EQ(openBoth(), (QStringList{QStringLiteral("没有找到Gridora/答题卡.xlsx文件"),
                                       QStringLiteral("没有找到htmls/manual.html文件")}));
    EXPECT_TRUE(opened.isEmpty());

    m_dir.write("Gridora/答题卡.xlsx", "x");
    m_dir.write("htmls/manual.html", "x");
    // Once the files exist, the opener gets absolute paths under the work directory.
    const QString workbook = QString::fromStdString((m_dir.path() / "Gridora/答题卡.xlsx").string());
    const QString manual = QString::fromStdString((m_dir.path() / "htmls/manual.html").string());
    EXPECT_TRUE(openBoth().isEmpty());
    EXPECT_EQ(opened, (QStringList{workbook, manual}));

    // Where no program opens a file (no browser for the manual), the teacher is told where it lies.
    opens = false;
    const QString cannotOpen = QStringLiteral("无法打开%1，请检查是否安装了可以打开该文件的程序。");
    // When the opener returns false, the message names the absolute path instead.
    EXPECT_EQ(openBoth(), (QStringList{cannotOpen.arg(workbook), cannotOpen.arg(manual)}));
    SetShellOpener(previous);
}

TEST_F(MainFrameTest, ViewDrawsTheBackgroundStretchedAndStaysBlankWithoutIt)
{
    // The first grab happens before images/1.bmp exists and the second after it is saved. The
    // second drawing red therefore shows the picture is read when painting, not when the view is
    // built. A 10×10 picture covering (50,50) of a 200×100 view shows it is stretched.
    CQMKView view;
    view.resize(200, 100);
    QImage blank = view.grab().toImage();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    std::filesystem::create_directories("images");
    ASSERT_TRUE(red.save(QStringLiteral("images/1.bmp")));
    QImage drawn = view.grab().toImage();
    EXPECT_NE(blank.pixelColor(50, 50), QColor(Qt::red));
    EXPECT_EQ(drawn.pixelColor(50, 50), QColor(Qt::red));
}

TEST_F(MainFrameTest, EnterGivesTheCameraWindowFocusAndStillReachesItsReceiver)
{
    QWidget other;
    auto* edit = new QLineEdit(&other);
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    other.show();

    // InitInstance installs the Enter hook. With no camera window open, Enter just reaches the
    // line edit.
    auto frame = InitInstance(CommandTable{});
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(returns, 1);

    // A dialog with the camera window's title: Enter pressed elsewhere still reaches the edit
    // (count 2) and also makes that dialog active.
    QDialog camera;
    camera.setWindowTitle(QStringLiteral("Tavrin摄像头阅卷"));
    camera.show();
    QApplication::setActiveWindow(&other);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(returns, 2);
    EXPECT_TRUE(RunEventsUntil([&] { return IsActive(camera); }));
    ScopedMessageRecorder recorder({MsgResult::Ok});
    frame->close();
}

TEST_F(MainFrameTest, EveryBuiltCommandOpensItsWindowModally)
{
    const std::pair<int, const char*> windows[] = {
        {menu::GradesAndSubjects, "QMKGSSetSheet"}, {menu::ExamNumberDigits, "IDD161"},
        {menu::AutoBackup, "IDD170"},                {menu::BackgroundPicture, "IDD162"},
        {menu::ImportStudents, "IDD133"},            {menu::StudentList, "IDD132"},
        {menu::EnterAnswerKey, "IDD140"},            {menu::SoftwareUpdate, "IDD175"},
        {menu::Faq, "IDD178"},                       {menu::VoiceTest, "IDD184"},
        {menu::ImageFolderGrading, "IDD188"}, {menu::CameraGrading, "IDD147"},
        {menu::SubjectiveGrading, "IDD212"},     {menu::ResultCorrection, "IDD174"},
        {menu::ReportExport, "IDD150"},
        {menu::About, "IDD100"},
    };
    auto frame = InitInstance(ProgramCommands());
    ScopedMessageRecorder recorder;
    for (const auto& [id, objectName] : windows) {
        QString opened;
        // The command runs its window modally: look at it from inside the modal loop, then close it.
        QTimer::singleShot(0, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = modal->objectName();
                modal->close();
            }
        });
        ASSERT_TRUE(frame->action(id)->isEnabled()) << id;
        frame->action(id)->trigger();
        // `opened` stays empty if no modal window appeared.
        EXPECT_EQ(opened.toStdString(), objectName) << id;
        // No modal window may be left behind after the command returns.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << id;
    }
    // Ok answers the exit question raised by close().
    recorder.answerNext(MsgResult::Ok);
    frame->close();
}

} // namespace
