// The answer-key windows driven offscreen: pickers, both entry steps, the text entry and the command.
#include "AnswerKeyCommand.h"
#include "AnswerKeyModalScript.h"
#include "AnswerKeyPrinters.h"
#include "AnswerKeyStep1Dlg.h"
#include "AnswerKeyStep2Dlg.h"
#include "AnswerKeyStore.h"
#include "AnswerTextDlg.h"
#include "CpuTime.h"
#include "Gbk.h"
#include "MessageBox.h"
#include "MultiChoiceDlg.h"
#include "QMKApp.h"
#include "ReportList.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "SanitizerSlowdown.h"
#include "SingleChoiceDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using namespace qmk;

namespace {

template <class T = QWidget>
T* Control(QWidget* window, int id)
{
    // Controls carry their numeric id as objectName; a miss is recorded with the window's name so
    // a failing step says which control and window.
    T* control = window->findChild<T*>(QString::number(id));
    EXPECT_NE(control, nullptr) << "control " << id << " of " << window->objectName().toStdString();
    return control;
}

void Click(QWidget* window, int id) { Control<QAbstractButton>(window, id)->click(); }
void SetText(QWidget* window, int id, const QString& text) { Control<QLineEdit>(window, id)->setText(text); }
QString Text(QWidget* window, int id) { return Control<QLineEdit>(window, id)->text(); }
void SetEditText(QWidget* window, int id, const QString& text) { Control<QComboBox>(window, id)->setEditText(text); }

void Select(QWidget* window, int id, const QString& item)
{
    auto* combo = Control<QComboBox>(window, id);
    // findText gives -1 for an item that is not offered, and setCurrentIndex(-1) clears the
    // selection; the command test relies on this to leave a combo empty with "".
    combo->setCurrentIndex(combo->findText(item));
}

// A picker action: checks the given letters and confirms.
AnswerKeyModalScript::Action Pick(const QString& letters)
{
    return [letters](QDialog* picker) {
        for (QAbstractButton* option : picker->findChildren<QAbstractButton*>()) {
            // Only one-letter buttons are options, so confirm and cancel are skipped; control 1
            // then confirms the picker.
            if (option->text().size() == 1 && letters.contains(option->text()))
                option->setChecked(true);
        }
        Click(picker, 1);
    };
}

// Rejects the window as a scripted step, which is the same as the user cancelling it.
void Cancel(QDialog* window) { window->reject(); }

QStringList RowTexts(QWidget* step2, int row)
{
    // 1028 is the step-two list; a row is read across every column, so the expected lists must
    // match the column count.
    auto* list = Control<ReportList>(step2, 1028);
    QStringList texts;
    for (int column = 0; column < list->columnCount(); ++column)
        texts << list->GetItemText(row, column);
    return texts;
}

int RowCount(QWidget* step2) { return Control<ReportList>(step2, 1028)->rowCount(); }

// Each test gets its own working directory and a fresh app, and TearDown destroys them in the
// reverse order they were created.
class AnswerKeyWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir.emplace();
        m_app = std::make_unique<CQMKApp>();
    }
    void TearDown() override
    {
        m_app.reset();
        m_dir.reset();
    }

    void UseSheet(const char* layoutClass, int maxQuestion)
    {
        // The layout class and highest question number together describe the sheet that the
        // windows validate against.
        m_app->m_strLayoutClass = layoutClass;
        m_app->SetMaxQuestion(maxQuestion);
    }

    std::optional<ScopedWorkDir> m_dir;
    std::unique_ptr<CQMKApp> m_app;
};

} // namespace

TEST_F(AnswerKeyWindows, PickersOfferThePrintedOptionsAndReturnTheCheckedLetters)
{
    UseSheet("card75v", 75);
    // The single-choice option ids are not consecutive, so they are listed in option order; the
    // multi-choice ids run from 1031.
    const int singleIds[] = {1036, 1037, 1022, 1023, 1038, 1040, 1024, 1025};
    // On card75v, question 70 prints four options and question 71 prints eight; every option from
    // index offered onwards must be hidden.
    for (const auto& [question, offered] : {std::pair{70, 4}, std::pair{71, 8}}) {
        CSingleChoiceDlg single(question, nullptr);
        EXPECT_EQ(single.objectName(), "IDD142");
        EXPECT_EQ(single.windowTitle(), "单选题答案录入");
        EXPECT_EQ(Control<QLabel>(&single, 1039)->text(), QString("请输入第【%1】题的答案").arg(question));
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(Control(&single, singleIds[index])->isHidden(), index >= offered) << question << " " << index;
        CMultiChoiceDlg multi(question, nullptr);
        EXPECT_EQ(multi.windowTitle(), "多选题答案录入");
        EXPECT_EQ(Control<QLabel>(&multi, 1040)->text(), QString("请输入第【%1】题的答案").arg(question));
        for (int index = 0; index < 8; ++index)
            EXPECT_EQ(Control(&multi, 1031 + index)->isHidden(), index >= offered) << question << " " << index;
    }

    CSingleChoiceDlg none(1, nullptr);
    Click(&none, 1);
    // Confirming with nothing checked gives choice -1 and an empty answer rather than a default
    // letter.
    EXPECT_EQ(none.choice(), -1);
    EXPECT_EQ(none.answer(), "");

    CSingleChoiceDlg b(1, nullptr);
    // 1037 is the second option, so the choice index is 1 and the answer is B.
    Click(&b, 1037);
    Click(&b, 1);
    EXPECT_EQ(b.choice(), 1);
    EXPECT_EQ(b.answer(), "B");

    CMultiChoiceDlg bdc(71, nullptr);
    // The options are clicked out of order, but the answer lists the letters in option order.
    for (int id : {1032, 1034, 1033})
        Click(&bdc, id);
    Click(&bdc, 1);
    EXPECT_EQ(bdc.answer(), "BCD");

    // E is not printed for question 1: even checked, it is not part of the answer.
    CMultiChoiceDlg hidden(1, nullptr);
    Control<QAbstractButton>(&hidden, 1031)->setChecked(true);
    Control<QAbstractButton>(&hidden, 1035)->setChecked(true);
    Click(&hidden, 1);
    EXPECT_EQ(hidden.answer(), "A");

    CMultiChoiceDlg cancelled(1, nullptr);
    Click(&cancelled, 1031);
    // Rejecting discards the checked option, so the answer stays empty.
    cancelled.reject();
    EXPECT_EQ(cancelled.answer(), "");
}

TEST_F(AnswerKeyWindows, StepTwoListsSegmentsAnsweredInThePickersAndStoresThem)
{
    UseSheet("card20v", 20);
    ScopedMessageRecorder messages;
    CAnswerKeyStep2Dlg step2;
    step2.show();
    EXPECT_EQ(step2.objectName(), "IDD138");
    EXPECT_EQ(step2.windowTitle(), "手工录入试卷答案-第2步（共2步）");
    EXPECT_EQ(Text(&step2, 1007), "1");
    EXPECT_EQ(Text(&step2, 1008), "20");
    EXPECT_EQ(Control<QComboBox>(&step2, 1014)->currentText(), "1.0");
    EXPECT_TRUE(Control<QAbstractButton>(&step2, 1020)->isChecked());
    // These four controls stay hidden while single choice (1020) is selected; choosing 1021 shows
    // them.
    for (int id : {1025, 1082, 1010, 1110})
        EXPECT_TRUE(Control(&step2, id)->isHidden()) << id;
    EXPECT_TRUE(Control<QPushButton>(&step2, 1029)->isDefault());
    EXPECT_EQ(step2.focusWidget(), Control(&step2, 1008));
    auto* list = Control<ReportList>(&step2, 1028);
    EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "标准答案");
    EXPECT_EQ(list->columnWidth(3), 100);

    AnswerKeyModalScript script;
    // The actions are queued before the click because 1029 opens one picker per question in the
    // range as modal windows, and they are answered while the click is still running.
    script.then(Pick("A")).then(Pick("B")).then(Pick("C"));
    SetText(&step2, 1008, "3");
    Click(&step2, 1029);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(RowCount(&step2), 3);
    // After a segment, the start field moves to the next question and the end field returns to the
    // sheet's highest question.
    EXPECT_EQ(Text(&step2, 1007), "4");
    EXPECT_EQ(Text(&step2, 1008), "20");

    Click(&step2, 1021);
    for (int id : {1025, 1082, 1010, 1110})
        EXPECT_FALSE(Control(&step2, id)->isHidden()) << id;
    // The partial-score combo 1010 stays disabled until 1082 is checked, so the 0.5 below is only
    // accepted after that click.
    EXPECT_FALSE(Control(&step2, 1010)->isEnabled());
    Click(&step2, 1082);
    EXPECT_TRUE(Control(&step2, 1010)->isEnabled());
    SetEditText(&step2, 1014, "2");
    SetEditText(&step2, 1010, "0.5");
    // Questions 4 through 20 need 17 pickers, and each of them checks A and B.
    for (int question = 4; question <= 20; ++question)
        script.then(Pick("AB"));
    Click(&step2, 1029);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(messages.texts(), QStringList{"所有题目已设置完成！请点击下一步！"});
    // Once every question has a row, the window reports it and makes OK the default button in
    // place of 1029.
    EXPECT_TRUE(Control<QPushButton>(&step2, 1)->isDefault());
    // Single-choice rows show "-" for the judge mode and the partial score.
    EXPECT_EQ(RowTexts(&step2, 0), (QStringList{"1", "单选", "1.0", "A", "-", "-"}));
    EXPECT_EQ(RowTexts(&step2, 3), (QStringList{"4", "多选", "2", "AB", "允许漏选", "0.5"}));

    Click(&step2, 1);
    EXPECT_EQ(step2.result(), QDialog::Accepted);
    EXPECT_TRUE(m_app->m_bKeyEntered);
    ASSERT_EQ(m_app->m_nQuestionCount, 20);
    // The stored key is indexed from zero, so question 2 is at index 1, and a single-choice item
    // stores "-" as its judge mode.
    EXPECT_EQ(StoredAnswerKey(*m_app)[1], (AnswerKeyItem{2, "单选", 1.0f, "B", "-", 0.0f}));
    EXPECT_EQ(StoredAnswerKey(*m_app)[19], (AnswerKeyItem{20, "多选", 2.0f, "AB", "允许漏选", 0.5f}));
}

TEST_F(AnswerKeyWindows, StepTwoRefusesBadSegmentsAndRestartsAtACancelledQuestion)
{
    UseSheet("card20v", 20);
    ScopedMessageRecorder messages;
    CAnswerKeyStep2Dlg step2;
    step2.show();
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {1008, "21", "结尾题号大于您当前所选答题卡最大题目数量：20"},
        {1007, "0", "请填入一个在1和200之间的整数。"},
        {1008, "", "请键入一个整数。"},
        {1014, "1,5", "您输入的分值有误，请检查"},
        {1014, "12345", "请填入不多于4个的字符。"},
    };
    for (const Case& c : cases) {
        // Every case starts again from a valid range and score, then breaks one field, so each
        // message belongs to that field alone.
        SetText(&step2, 1007, "1");
        SetText(&step2, 1008, "20");
        SetEditText(&step2, 1014, "1.0");
        if (c.id == 1014)
            SetEditText(&step2, c.id, c.text);
        else
            SetText(&step2, c.id, c.text);
        Click(&step2, 1029);
        // Only the newest message is compared; none of the cases may add a row.
        EXPECT_EQ(messages.texts().value(messages.texts().size() - 1), c.message) << c.text;
        EXPECT_EQ(RowCount(&step2), 0) << c.text;
    }

    SetText(&step2, 1007, "5");
    SetText(&step2, 1008, "10");
    SetEditText(&step2, 1014, "1.0");
    AnswerKeyModalScript script;
    // The range is 5..10: A answers 5, B answers 6, and cancelling question 7 stops the run with a
    // message.
    script.then(Pick("A")).then(Pick("B")).then(Cancel);
    Click(&step2, 1029);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(messages.texts().last(), "答案不能为空");
    EXPECT_EQ(RowCount(&step2), 2);
    EXPECT_EQ(RowTexts(&step2, 1).value(0), "6");
    // After the cancel, the start field points at the cancelled question 7 and takes the focus, so
    // entry resumes there.
    EXPECT_EQ(Text(&step2, 1007), "7");
    EXPECT_EQ(Text(&step2, 1008), "10");
    EXPECT_EQ(step2.focusWidget(), Control(&step2, 1007));

    // 1030 empties the list and resets the range to the whole sheet.
    Click(&step2, 1030);
    EXPECT_EQ(RowCount(&step2), 0);
    EXPECT_EQ(Text(&step2, 1007), "1");
    EXPECT_EQ(Text(&step2, 1008), "20");
}

TEST_F(AnswerKeyWindows, ATextEntryStoresTheKeyAndStepTwoListsExactlyThatKey)
{
    UseSheet("card20v", 20);
    ScopedMessageRecorder messages;
    CAnswerKeyStep2Dlg step2;
    step2.show();
    AnswerKeyModalScript script;
    script.then(Pick("A")).then(Pick("B"));
    SetText(&step2, 1008, "2");
    Click(&step2, 1029);
    ASSERT_EQ(RowCount(&step2), 2);

    // Queued after the two picks, this answers the text window that 1104 opens; its header line is
    // dropped as a title line and 1105 confirms.
    script.then([](QDialog* text) {
        EXPECT_EQ(text->objectName(), "IDD169");
        Control<QPlainTextEdit>(text, 1103)->setPlainText(
            "题号 单/多选 答案 分值 多选判断 漏选得分\n1\tS\tA\t1.0\n2\tM\tBCD\t2.0\tSC\t0.0\n3\tM\tACD\t2.0\tMA\t1.0");
        Click(text, 1105);
    });
    Click(&step2, 1104);
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(m_app->m_bKeyEntered);
    // The text key replaces the two picked rows, so the count is 3, not 5.
    EXPECT_EQ(m_app->m_nQuestionCount, 3);
    ASSERT_EQ(RowCount(&step2), 3);
    EXPECT_EQ(RowTexts(&step2, 0), (QStringList{"1", "单选", "1.0", "A", "-", "-"}));
    EXPECT_EQ(RowTexts(&step2, 1), (QStringList{"2", "多选", "2.0", "BCD", "严格判断", "0.0"}));
    EXPECT_EQ(RowTexts(&step2, 2), (QStringList{"3", "多选", "2.0", "ACD", "允许漏选", "1.0"}));

    // OK keeps the key the text gave.
    const auto fromText = StoredAnswerKey(*m_app);
    // Pressing OK in step two must store the same key the text gave, not rebuild it from the
    // displayed "-" cells.
    Click(&step2, 1);
    EXPECT_EQ(StoredAnswerKey(*m_app), fromText);
    EXPECT_EQ(m_app->m_strJudgeMode[1], "");
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(AnswerKeyWindows, AFailedTextEntryLeavesTheStoredKeyAsItWas)
{
    UseSheet("card20v", 20);
    // A key is stored first so that each refusal can be shown to leave it in place.
    const std::vector<AnswerKeyItem> earlier = {{4, "多选", 3, "AC", "允许漏选", 1}, {6, "单选", 2, "D", "", 0}};
    StoreAnswerKey(*m_app, earlier);
    struct Case {
        int separator;
        const char* text;
        const char* message;
    };
    // The separator buttons follow the texts used with them: 1021 for commas, 1025 for blanks and
    // 1020 for tabs.
    const Case cases[] = {
        {1021, "1,S,A,1.0\n2,S,B,1.0\n3,S,C", "答案录入格式有误，请检查"},
        {1021, "1,S,,1.0", "数据有误，请检查"},
        {1025, "1   S   A   1.0", "答案录入格式有误，请检查"},
        {1021, "1,S,A,1.0\n21,S,B,1.0", "数据有误，请检查"},
        {1020, "1\tS\tA\t1.0\n2\tS\tB", "答案录入格式有误，请检查"},
    };
    for (const Case& c : cases) {
        ScopedMessageRecorder messages;
        CAnswerTextDlg dialog;
        dialog.show();
        Click(&dialog, c.separator);
        Control<QPlainTextEdit>(&dialog, 1103)->setPlainText(c.text);
        Click(&dialog, 1105);
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.text;
        // A refused text keeps the window open so that it can be corrected.
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        EXPECT_EQ(StoredAnswerKey(*m_app), earlier) << c.text;
        EXPECT_FALSE(m_app->m_bKeyEntered) << c.text;
    }

    CAnswerTextDlg empty;
    empty.show();
    // An empty text is accepted; it gives a key of zero questions and still marks the key as
    // entered.
    Click(&empty, 1105);
    EXPECT_EQ(empty.result(), QDialog::Accepted);
    EXPECT_EQ(m_app->m_nQuestionCount, 0);
    EXPECT_TRUE(m_app->m_bKeyEntered);
}

// Laying megabytes out in the edit would hold the window for seconds: a paste longer than any key is
// refused whole, and 完成 on such a text leaves it and the key as they were.
TEST_F(AnswerKeyWindows, AnAnswerTextLongerThanAnyKeyIsRefusedWithoutHoldingTheWindow)
{
    UseSheet("card20v", 20);
    const std::vector<AnswerKeyItem> earlier = {{6, "单选", 2, "D", "", 0}};
    StoreAnswerKey(*m_app, earlier);
    ScopedMessageRecorder messages;
    CAnswerTextDlg dialog;
    dialog.show();
    auto* edit = Control<QPlainTextEdit>(&dialog, 1103);
    edit->setPlainText("1\tS\tA\t1.0");
    // 200000 lines is about 2 MB of text, far beyond the 64 KB limit.
    const QString lines = QString("1\tS\tA\t1.0\n").repeated(200000);
    const QString refusal = "答案文本超过64KB，请只输入标准答案";
    // Measures this thread's CPU time for the action together with the events it posts, so layout
    // deferred to the event loop is counted too.
    const auto work = [](const std::function<void()>& action) {
        const auto started = ThreadCpuTime();
        action();
        QCoreApplication::processEvents();
        return ThreadCpuTime() - started;
    };

    QApplication::clipboard()->setText(lines);
    edit->moveCursor(QTextCursor::End);
    // The paste is refused as a whole, so the edit keeps its earlier single line.
    EXPECT_LT(work([&] { edit->paste(); }), std::chrono::milliseconds(250) * kSanitizerSlowdown);
    EXPECT_EQ(messages.texts(), QStringList{refusal});
    EXPECT_EQ(edit->toPlainText(), "1\tS\tA\t1.0");

    // setPlainText bypasses the paste check, which lets 完成 be tested on an over-long text; the
    // final newline gives 200001 blocks.
    edit->setPlainText(lines);
    QCoreApplication::processEvents();  // the edit lays the text out once
    EXPECT_LT(work([&] { Click(&dialog, 1105); }), std::chrono::milliseconds(250) * kSanitizerSlowdown);
    EXPECT_EQ(messages.texts(), (QStringList{refusal, refusal}));
    EXPECT_EQ(edit->document()->blockCount(), 200001);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(StoredAnswerKey(*m_app), earlier);
}

TEST_F(AnswerKeyWindows, TheAnswerTextTakesUpperCaseAndLeavesEnterToTheWindow)
{
    ScopedMessageRecorder messages;
    CAnswerTextDlg dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "请按格式输入答案");
    auto* example = Control<QLabel>(&dialog, 1116);
    EXPECT_TRUE(example->text().contains("1\tS\tA\t1.0"));
    Click(&dialog, 1021);
    EXPECT_TRUE(example->text().contains("2,M,BCD,2.0,SC,0.0"));

    auto* edit = Control<QPlainTextEdit>(&dialog, 1103);
    edit->setFocus();
    // Lower-case letters that are typed appear in upper case.
    QTest::keyClicks(edit, "1,s,a,1");
    EXPECT_EQ(edit->toPlainText(), "1,S,A,1");
    // A plain Return neither adds a line nor confirms the window, and no message appears; only
    // Ctrl+Return inserts a line break.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->toPlainText(), "1,S,A,1");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(messages.texts().isEmpty());
    QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), "1,S,A,1\n");
}

TEST_F(AnswerKeyWindows, StepOneOffersTheStoredListsAndShowsTheSamplePicture)
{
    // The ini is written in GBK; the LastTime section preselects the grade and card type, and its
    // subject 语文 is not offered in the list.
    m_dir->write("qmk.ini", ToGbk("[GradeStudentInfoIn]\r\n1=初二\r\n2=初一\r\n"
                                  "[SubjectList]\r\n1=数学\r\n"
                                  "[CardTypeList]\r\n1=30题答题卡竖选\r\n2=20题答题卡竖选\r\n3=不存在的答题卡\r\n"
                                  "[LastTime]\r\ngrade=初二\r\nsubject=语文\r\ncardtype=20题答题卡竖选\r\n"));
    std::filesystem::create_directories("Gridora/sample-pics");
    QImage sample(60, 80, QImage::Format_RGB32);
    sample.fill(Qt::white);
    ASSERT_TRUE(sample.save("Gridora/sample-pics/QMK4C30TV.bmp"));
    std::filesystem::create_directories("res");
    QImage general(60, 80, QImage::Format_RGB32);
    general.fill(Qt::blue);
    ASSERT_TRUE(general.save("res/cardtype.bmp"));

    CAnswerKeyStep1Dlg step1;
    EXPECT_EQ(step1.objectName(), "IDD140");
    EXPECT_EQ(step1.windowTitle(), "手工录入试卷答案-第1步（共2步）");
    auto* grades = Control<QComboBox>(&step1, 1025);
    ASSERT_EQ(grades->count(), 2);
    // Item 0 is 初一 although the ini lists it second.
    EXPECT_EQ(grades->itemText(0), "初一");
    EXPECT_EQ(grades->currentText(), "初二");
    EXPECT_EQ(Control<QComboBox>(&step1, 1026)->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(&step1, 1027)->currentText(), "20题答题卡竖选");
    auto* picture = Control<QLabel>(&step1, 1102);
    // The label starts with the general picture from res/cardtype.bmp, which is filled blue.
    EXPECT_EQ(picture->pixmap().toImage().pixelColor(10, 10), QColor(Qt::blue)) << "the general picture until a choice";

    // The picture follows the card type: it is non-null for 30题 and for the unknown card type, and
    // null for 20题.
    Select(&step1, 1027, "30题答题卡竖选");
    EXPECT_FALSE(picture->pixmap().isNull());
    Select(&step1, 1027, "不存在的答题卡");
    EXPECT_FALSE(picture->pixmap().isNull());
    Select(&step1, 1027, "20题答题卡竖选");
    EXPECT_TRUE(picture->pixmap().isNull());
    // The remembered subject is not offered, so no subject is chosen.
    EXPECT_EQ(step1.choice().subject, "");
}

TEST_F(AnswerKeyWindows, TheCommandAsksBeforeReplacingAKeyThenRunsBothSteps)
{
    m_dir->write("qmk.ini", ToGbk("[GradeStudentInfoIn]\r\n1=初一\r\n[SubjectList]\r\n1=数学\r\n"
                                  "[CardTypeList]\r\n1=20题答题卡竖选\r\n2=不存在的答题卡\r\n"));
    // The app is created again so that it reads the ini written just above.
    m_app = std::make_unique<CQMKApp>();
    const std::vector<AnswerKeyItem> earlier(5, AnswerKeyItem{1, "多选", 2, "AB", "允许漏选", 1});
    StoreAnswerKey(*m_app, earlier);
    m_app->m_bKeyEntered = true;
    m_app->m_strGrade = "初三";
    m_app->m_strSubject = "物理";

    {
        // Cancelling the overwrite question opens no window and leaves the key, and its entered
        // flag, untouched.
        ScopedMessageRecorder messages({MsgResult::Cancel});
        AnswerKeyModalScript script;
        OnEnterAnswerKey(nullptr);
        EXPECT_EQ(messages.texts(), QStringList{"已录入【 初三 物理 】标准答案,确定重新录入吗？"});
        EXPECT_EQ(messages.requests().at(0).caption, "提示");
        EXPECT_EQ(script.windowsSeen(), 0);
        EXPECT_EQ(StoredAnswerKey(*m_app), earlier);
        EXPECT_TRUE(m_app->m_bKeyEntered);
    }

    auto chooseAndGo = [](const char* grade, const char* subject, const char* cardType) {
        return [=](QDialog* step1) {
            Select(step1, 1025, grade);
            Select(step1, 1026, subject);
            Select(step1, 1027, cardType);
            Click(step1, 1);
        };
    };
    // Messages are answered in the order they appear. The fifth answer, Cancel, refuses the first
    // confirmation, and step one is then filled the same way once more and confirmed.
    ScopedMessageRecorder messages({MsgResult::Ok, MsgResult::Ok, MsgResult::Ok, MsgResult::Ok, MsgResult::Cancel,
                                    MsgResult::Ok});
    AnswerKeyModalScript script;
    script.then(chooseAndGo("", "数学", ""))
        .then(chooseAndGo("初一", "数学", "不存在的答题卡"))
        .then(chooseAndGo("初一", "数学", "20题答题卡竖选"))
        .then(chooseAndGo("初一", "数学", "20题答题卡竖选"))
        .then([](QDialog* step2) {
            // The end field defaults to the sheet's highest question, 20. Clicking 1029 inside
            // this action opens the two pickers that the next actions answer, because each action
            // runs from the event loop.
            EXPECT_EQ(Text(step2, 1008), "20");
            SetText(step2, 1008, "2");
            Click(step2, 1029);
            Click(step2, 1);
        })
        .then(Pick("C"))
        .then(Pick("D"));
    OnEnterAnswerKey(nullptr);
    EXPECT_TRUE(script.done());
    const QString confirmation = "您本次阅卷的选择是：【初一】【数学】【20题答题卡竖选】\n如果选择有误，请点击取消按钮。";
    EXPECT_EQ(messages.texts(), (QStringList{"已录入【 初三 物理 】标准答案,确定重新录入吗？", "请选择年级",
                                             "请选择答题卡类型", "答题卡类型【不存在的答题卡】无法识别，请重新选择",
                                             confirmation, confirmation}));
    EXPECT_EQ(messages.requests().at(4).caption, "请确认信息");
    EXPECT_EQ(m_app->m_strGrade, "初一");
    EXPECT_EQ(m_app->m_strSubject, "数学");
    EXPECT_EQ(m_app->m_strLayoutClass, "card20v");
    EXPECT_EQ(m_app->m_nMaxQuestion, 20);
    EXPECT_TRUE(m_app->m_bKeyEntered);
    // Questions picked in step two are stored as single choice with a score of 1 and the judge
    // mode "-".
    const std::vector<AnswerKeyItem> entered = {{1, "单选", 1, "C", "-", 0}, {2, "单选", 1, "D", "-", 0}};
    EXPECT_EQ(StoredAnswerKey(*m_app), entered);
    EXPECT_EQ(m_app->m_strJudgeMode[3], "");
    // The confirmed card type is written back to the ini as the remembered choice.
    EXPECT_EQ(ReadIniString("qmk.ini", "LastTime", "cardtype", "", 0), "20题答题卡竖选");

    // A confirmed new entry abandoned in step 1 keeps the cleared key.
    ScopedMessageRecorder again({MsgResult::Ok});
    AnswerKeyModalScript cancel;
    cancel.then(Cancel);
    OnEnterAnswerKey(nullptr);
    EXPECT_TRUE(cancel.done());
    EXPECT_FALSE(m_app->m_bKeyEntered);
    EXPECT_EQ(m_app->m_nQuestionCount, 0);
    EXPECT_EQ(m_app->m_strGrade, "");
}
