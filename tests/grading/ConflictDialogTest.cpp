// The exam-number conflict dialogs answered with the keyboard and the mouse.
#include "DuplicateCodeDlg.h"
#include "EventLoopTurns.h"
#include "MessageBox.h"
#include "UnknownCodeDlg.h"
#include "WindowStates.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A small light-grey colour picture passed to every dialog as the sheet picture.
const cv::Mat kPicture(60, 40, CV_8UC3, cv::Scalar(200, 200, 200));

// Shows the dialog as exec() would and lets its opening focus settle.
void Open(QDialog& dialog)
{
    dialog.show();
    // Activating the window and waiting until it is active lets the keystrokes go where exec()
    // would send them.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(RunEventsUntil([&] { return IsActive(dialog); }));
    // Processes the events left by activation, so the focus the dialog sets on opening is in place
    // before any key is sent.
    QApplication::processEvents();
}

template <class Widget>
Widget* Child(QDialog& dialog, const char* id)
{
    // Looks widgets up by object name.
    return dialog.findChild<Widget*>(QString::fromLatin1(id));
}

// Focuses edit 1073 and processes events so its focus handling runs before typing, which may
// change what the edit shows.
void TypeInEdit(QDialog& dialog, const char* text)
{
    QLineEdit* edit = Child<QLineEdit>(dialog, "1073");
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, QString::fromLatin1(text));
}

} // namespace

TEST(DuplicateCodeDlg, ShowsBothNumbersAndEnterAtOnceOverwrites)
{
    // The labels show the first two fields, 1234 and 2.
    CDuplicateCodeDlg dialog(nullptr, {"1234", "2", 1}, kPicture);
    Open(dialog);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("IDD149"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("答题卡考号重复"));
    EXPECT_EQ(Child<QLabel>(dialog, "1052")->text(), QStringLiteral("1234"));
    EXPECT_EQ(Child<QLabel>(dialog, "1053")->text(), QStringLiteral("2"));
    // Return on whatever holds the focus right after opening accepts with Overwrite.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.answer().choice, ConflictAnswer::Overwrite);
}

TEST(DuplicateCodeDlg, OnceTheEditHadTheFocusEnterCorrects)
{
    CDuplicateCodeDlg dialog(nullptr, {"1234", "2", 1}, kPicture);
    Open(dialog);
    // The letter is dropped from "56a78", leaving 5678.
    TypeInEdit(dialog, "56a78"); // digits only
    QTest::keyClick(Child<QLineEdit>(dialog, "1073"), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.answer().choice, ConflictAnswer::Correct);
    EXPECT_EQ(dialog.answer().correctedCode, "5678");
}

TEST(CodeConflictDlg, AnEmptyNumberIsRefusedAndEscOrTheCloseBoxIgnores)
{
    for (bool useEsc : {true, false}) {
        qmk::ScopedMessageRecorder messages;
        CUnknownCodeDlg dialog(nullptr, "9999", kPicture);
        Open(dialog);
        // Button 1072 with an empty edit raises the message and leaves the dialog open.
        Child<QPushButton>(dialog, "1072")->click();
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请输入此张答题卡的正确考号")});
        EXPECT_TRUE(dialog.isVisible());
        if (useEsc)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.answer().choice, ConflictAnswer::Ignore);
    }
}

TEST(UnknownCodeDlg, EnterInTheEditCorrectsAndTheEditShowsTheConfirmedNumberAgain)
{
    CUnknownCodeDlg dialog(nullptr, "9999", kPicture);
    Open(dialog);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("IDD160"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("学生报名信息中无此考号"));
    EXPECT_EQ(Child<QLabel>(dialog, "1052")->text(), QStringLiteral("9999"));
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(dialog, "1073"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12"));
    Child<QPushButton>(dialog, "2")->setFocus(); // leave the edit without confirming
    // Entering the edit again after leaving it unconfirmed clears the 12 typed before.
    TypeInEdit(dialog, "");
    EXPECT_EQ(Child<QLineEdit>(dialog, "1073")->text(), QString());
    QTest::keyClicks(Child<QLineEdit>(dialog, "1073"), QStringLiteral("4321"));
    QTest::keyClick(Child<QLineEdit>(dialog, "1073"), Qt::Key_Return);
    EXPECT_EQ(dialog.answer().choice, ConflictAnswer::Correct);
    EXPECT_EQ(dialog.answer().correctedCode, "4321");
}
