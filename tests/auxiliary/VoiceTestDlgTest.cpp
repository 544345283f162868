// The speech test window: each button speaks its edit's current text, queued without waiting.
#include "Speech.h"
#include "VoiceTestDlg.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmk;

TEST(VoiceTestDlg, ButtonsQueueTheTextsAsTheyStand)
{
    // The recorder's requests() lists what the buttons asked to speak, in click order, and the
    // test reads it only after all three clicks.
    ScopedSpeechRecorder recorder;
    CVoiceTestDlg dialog;
    EXPECT_EQ(dialog.objectName(), "IDD184");
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tavrin语音环境测试"));
    auto* chinese = dialog.findChild<QPlainTextEdit*>("1209");
    auto* english = dialog.findChild<QPlainTextEdit*>("1210");
    EXPECT_EQ(chinese->toPlainText(), QStringLiteral("Tavrin，教师阅卷好帮手。"));
    EXPECT_EQ(english->toPlainText(), QStringLiteral("QMK，teachers' good helper for marking answer sheets。"));

    // The text is changed before any click, so the requests show that a button reads its edit when
    // clicked, not the text the window opened with.
    chinese->setPlainText(QStringLiteral("初一三班张三"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("1211"), Qt::LeftButton);
    // The same button twice in a row yields two requests, so a click is added to the queue instead
    // of being dropped while an earlier one is pending.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1211"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("1212"), Qt::LeftButton);

    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].text, "初一三班张三");
    EXPECT_EQ(requests[1].text, "初一三班张三");
    // Each button carries its own voice: the first edit's button asks for "cmn" and the second's
    // for "en".
    EXPECT_EQ(requests[0].voice, "cmn");
    EXPECT_EQ(requests[2].text, "QMK，teachers' good helper for marking answer sheets。");
    EXPECT_EQ(requests[2].voice, "en");

    // OK lets the voice go; the window closes.
    QTest::mouseClick(dialog.findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
