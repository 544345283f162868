// The answer-key entry's rules without windows: segment checks, the picker loop, the store, step 1.
#include "AnswerKeyEntry.h"
#include "AnswerKeyOptions.h"
#include "AnswerKeyPrinters.h"
#include "AnswerKeySheetChoice.h"
#include "AnswerKeyStore.h"
#include "Gbk.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace qmk;

namespace {

// A picker that answers from a script; an empty answer stands for a cancelled picker.
struct ScriptedPicker {
    // Answers are given in the order of asking; an empty one cancels the picker.
    std::vector<std::string> answers;
    std::vector<int> asked;

    AnswerKeyEntry::AnswerPicker callback()
    {
        // The callback captures this, so the picker must outlive every call. Past the end of the
        // script, every question is answered "A".
        return [this](int question, QuestionKind) {
            asked.push_back(question);
            const std::size_t index = asked.size() - 1;
            return index < answers.size() ? answers[index] : std::string("A");
        };
    }
};

std::vector<std::string> ListedNumbers(const AnswerKeyEntry& entry)
{
    std::vector<std::string> numbers;
    for (const auto& row : entry.rows())
        numbers.push_back(row.number);
    return numbers;
}

// Lists questions first..last of a single-choice segment, each answered "A".
void ListSegment(AnswerKeyEntry& entry, int first, int last)
{
    // Only the range is set; the segment's other fields stay as the entry holds them.
    entry.segment().first = first;
    entry.segment().last = last;
    ScriptedPicker picker;
    const auto result = entry.EnterSegment(picker.callback());
    ASSERT_NE(result.outcome, AnswerKeyEntry::Outcome::Refused) << result.message;
}

} // namespace

// The cases check, in order: the last question must not exceed the sheet's 20. The last must not
// be below the first. A partial score must not be above the score. Both values are checked for
// stray characters such as "1,5". Finally, the segment must start after the highest listed
// question: 5..12 and 17..20 overlap, while 15..20 after 10 may leave a gap.
TEST(KeySegment, ChecksRunInOrderAndGiveTheirMessages)
{
    struct Case {
        int first;
        int last;
        const char* score;
        const char* partial;
        int lastListed;
        std::optional<std::string> error;
    };
    const std::string overlap = "设置有误请检查或点击重置按钮";
    const Case cases[] = {
        {1, 21, "1.0", "", 0, "结尾题号大于您当前所选答题卡最大题目数量：20"},
        {1, 20, "1.0", "", 0, std::nullopt},
        {8, 7, "1.0", "", 0, "当前段设置结尾题号不能小于起始题号"},
        {1, 20, "1.5", "2", 0, "漏选得分不能大于题分值"},
        {1, 20, "10", "2", 0, std::nullopt},
        {1, 20, "1,5", "", 0, "您输入的分值有误，请检查"},
        {1, 20, "2", "0,5", 0, "您输入的分值有误，请检查"},
        // The partial-score check comes before the character check, whatever the kind.
        {1, 20, "1", "1.5x", 0, "漏选得分不能大于题分值"},
        {5, 12, "1.0", "", 10, overlap},
        {11, 20, "1.0", "", 10, std::nullopt},
        {15, 20, "1.0", "", 10, std::nullopt},
        {17, 20, "1.0", "", 20, overlap},
    };
    for (const Case& c : cases) {
        KeySegment segment;
        segment.first = c.first;
        segment.last = c.last;
        segment.score = c.score;
        segment.partialScore = c.partial;
        EXPECT_EQ(KeySegmentError(segment, 20, c.lastListed), c.error)
            << c.first << ".." << c.last << " score " << c.score << " partial " << c.partial;
    }
}

TEST(AnswerKeyEntry, SegmentsGoForwardAndNoQuestionIsListedTwice)
{
    AnswerKeyEntry entry(20);
    ListSegment(entry, 1, 10);
    ListSegment(entry, 15, 20);
    // Each segment reaches back into questions already listed (up to 20), so each is refused
    // before the picker is asked. The list keeps its 10 + 6 = 16 rows.
    for (const auto& [first, last] : {std::pair{17, 20}, std::pair{5, 12}, std::pair{10, 14}}) {
        entry.segment().first = first;
        entry.segment().last = last;
        ScriptedPicker picker;
        const auto result = entry.EnterSegment(picker.callback());
        EXPECT_EQ(result.outcome, AnswerKeyEntry::Outcome::Refused) << first << ".." << last;
        EXPECT_EQ(result.message, "设置有误请检查或点击重置按钮");
        EXPECT_TRUE(picker.asked.empty());
    }
    EXPECT_EQ(entry.rows().size(), 16u);
}

TEST(AnswerKeyEntry, ACancelledPickerKeepsEarlierRowsAndRestartsAtItsQuestion)
{
    AnswerKeyEntry entry(20);
    entry.segment().first = 5;
    entry.segment().last = 10;
    // The third answer is empty, so the picker is cancelled at question 7, after 5 and 6 were
    // answered.
    ScriptedPicker picker{{"A", "B", ""}, {}};
    const auto result = entry.EnterSegment(picker.callback());
    EXPECT_EQ(result.outcome, AnswerKeyEntry::Outcome::AnswerMissing);
    EXPECT_EQ(result.message, "答案不能为空");
    EXPECT_EQ(picker.asked, (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(ListedNumbers(entry), (std::vector<std::string>{"5", "6"}));
    // The segment now starts at the cancelled question, and its end is unchanged.
    EXPECT_EQ(entry.segment().first, 7);
    EXPECT_EQ(entry.segment().last, 10);
}

TEST(AnswerKeyEntry, ASegmentEndingBelowTheSheetMovesOnAndTheLastOneCompletes)
{
    AnswerKeyEntry entry(20);
    // A new entry's first segment spans the whole sheet.
    ASSERT_EQ(entry.segment().last, 20);
    entry.segment().last = 8;
    ScriptedPicker picker;
    auto result = entry.EnterSegment(picker.callback());
    EXPECT_EQ(result.outcome, AnswerKeyEntry::Outcome::Continue);
    EXPECT_TRUE(result.message.empty());
    // After 1..8 the next segment runs from 9 to the sheet's end, with no message.
    EXPECT_EQ(entry.segment().first, 9);
    EXPECT_EQ(entry.segment().last, 20);

    result = entry.EnterSegment(picker.callback());
    EXPECT_EQ(result.outcome, AnswerKeyEntry::Outcome::Complete);
    EXPECT_EQ(result.message, "所有题目已设置完成！请点击下一步！");
    EXPECT_EQ(entry.rows().size(), 20u);

    // Resetting clears the rows and the range but keeps the kind and the scores typed in.
    entry.segment().kind = QuestionKind::Multiple;
    entry.segment().score = "3";
    entry.ResetSegments();
    EXPECT_TRUE(entry.rows().empty());
    EXPECT_EQ(entry.segment().first, 1);
    EXPECT_EQ(entry.segment().last, 20);
    EXPECT_EQ(entry.segment().kind, QuestionKind::Multiple);
    EXPECT_EQ(entry.segment().score, "3");
}

TEST(AnswerKeyEntry, RowsCarryTheKindJudgeAndScoresAsTypedAndAreStoredSlotBySlot)
{
    CQMKApp app;
    AnswerKeyEntry entry(20);
    // Each call lists one question as a one-question segment, answered with the given letters.
    auto enter = [&](int question, QuestionKind kind, JudgeMode judge, const char* score, const char* partial,
                     const char* letters) {
        KeySegment& segment = entry.segment();
        segment = {question, question, score, kind, partial, judge};
        ScriptedPicker picker{{letters}, {}};
        ASSERT_NE(entry.EnterSegment(picker.callback()).outcome, AnswerKeyEntry::Outcome::Refused);
    };
    enter(1, QuestionKind::Single, JudgeMode::MissAllowed, "1.5", "1", "C");
    enter(2, QuestionKind::Multiple, JudgeMode::Strict, "2", "1", "BCD");
    enter(4, QuestionKind::Multiple, JudgeMode::MissAllowed, "3", ".5", "AD");

    // Rows show the text as typed. A single-choice row shows "-" for judge and partial score. A
    // strict multiple-choice row shows "0.0" even though "1" was typed. An allowed-miss row keeps
    // ".5" as typed.
    const std::vector<AnswerKeyRow> expectedRows = {
        {"1", "单选", "1.5", "C", "-", "-"},
        {"2", "多选", "2", "BCD", "严格判断", "0.0"},
        {"4", "多选", "3", "AD", "允许漏选", ".5"},
    };
    EXPECT_EQ(entry.rows(), expectedRows);

    entry.Finish(app);
    EXPECT_TRUE(app.m_bKeyEntered);
    ASSERT_EQ(app.m_nQuestionCount, 3);
    // Slots are filled in list order regardless of question number: questions 1, 2 and 4 go into
    // slots 1 to 3. Single-choice and strict rows store a partial score of 0.
    const std::vector<AnswerKeyItem> expectedKey = {
        {1, "单选", 1.5f, "C", "-", 0.0f},
        {2, "多选", 2.0f, "BCD", "严格判断", 0.0f},
        {4, "多选", 3.0f, "AD", "允许漏选", 0.5f},
    };
    EXPECT_EQ(StoredAnswerKey(app), expectedKey);
    // The slot after the key is left cleared.
    EXPECT_EQ(app.m_nItemNo[4], 0);
}

TEST(AnswerKeyEntry, AFullSheetOf199QuestionsFillsEverySlotAndNoMore)
{
    CQMKApp app;
    // The maximum is clamped to 199, the number of slots.
    app.SetMaxQuestion(250);
    ASSERT_EQ(app.m_nMaxQuestion, 199);
    AnswerKeyEntry entry(app.m_nMaxQuestion);
    entry.segment().last = 200;
    ScriptedPicker picker;
    auto result = entry.EnterSegment(picker.callback());
    // 200 is refused with a message naming the clamped 199.
    EXPECT_EQ(result.message, "结尾题号大于您当前所选答题卡最大题目数量：199");

    entry.segment().last = 199;
    result = entry.EnterSegment(picker.callback());
    EXPECT_EQ(result.outcome, AnswerKeyEntry::Outcome::Complete);
    entry.Finish(app);
    EXPECT_EQ(app.m_nQuestionCount, 199);
    // Slots are 1-based: question 199, answered by the picker's default "A", lands in slot 199,
    // and slot 0 stays empty.
    EXPECT_EQ(app.m_nItemNo[199], 199);
    EXPECT_EQ(app.m_strAnswer[199], "A");
    EXPECT_EQ(app.m_nItemNo[0], 0);
}

TEST(AnswerKeyStore, RefusesMoreItemsThanSlotsAndClearsSlotsAfterTheKey)
{
    CQMKApp app;
    std::vector<AnswerKeyItem> key(5, AnswerKeyItem{7, "多选", 2, "AB", "允许漏选", 1});
    ASSERT_TRUE(StoreAnswerKey(app, key));
    // A shorter key stores 2 items and clears slot 3, which the earlier 5-item key had filled.
    key.resize(2);
    ASSERT_TRUE(StoreAnswerKey(app, key));
    EXPECT_EQ(app.m_nQuestionCount, 2);
    EXPECT_EQ(app.m_nItemNo[3], 0);
    EXPECT_EQ(app.m_strJudgeMode[3], "");

    const std::vector<AnswerKeyItem> tooMany(200, AnswerKeyItem{1, "单选", 1, "A", "", 0});
    // 200 items exceed the slots, so the store is refused and the earlier key count stays 2.
    EXPECT_FALSE(StoreAnswerKey(app, tooMany));
    EXPECT_EQ(app.m_nQuestionCount, 2);
}

TEST(AnswerKeyEntry, AnEmptyListAfterANewEntryLeavesAKeyOfNoQuestions)
{
    CQMKApp app;
    StoreAnswerKey(app, std::vector<AnswerKeyItem>(3, AnswerKeyItem{1, "多选", 2, "AB", "允许漏选", 1}));
    app.m_bKeyEntered = true;
    app.m_strGrade = "初一";
    app.m_strSubject = "数学";
    app.m_strLayoutClass = "card20v";
    app.m_nMaxQuestion = 20;
    // The question names the grade and subject of the key already entered.
    EXPECT_EQ(ReEntryQuestion(app), "已录入【 初一 数学 】标准答案,确定重新录入吗？");

    // Starting anew clears the entered flag and the layout, resets the maximum to 199, and empties
    // every slot, slot 0 included.
    BeginNewAnswerKey(app);
    EXPECT_FALSE(app.m_bKeyEntered);
    EXPECT_EQ(app.m_nMaxQuestion, 199);
    EXPECT_EQ(app.m_strLayoutClass, "");
    for (int slot = 0; slot < CQMKApp::kKeySlots; ++slot) {
        EXPECT_EQ(app.m_strJudgeMode[slot], "") << slot;
        EXPECT_EQ(app.m_fPartialScore[slot], 0) << slot;
        EXPECT_EQ(app.m_nItemNo[slot], 0) << slot;
    }

    AnswerKeyEntry entry(app.m_nMaxQuestion);
    // Finishing an empty list still marks a key as entered, with no questions.
    entry.Finish(app);
    EXPECT_EQ(app.m_nQuestionCount, 0);
    EXPECT_TRUE(app.m_bKeyEntered);
}

TEST(AnswerKeyEntry, ListsAStoredKeyAndStoresItAgainOnlyOnceTheListChanged)
{
    CQMKApp app;
    const std::vector<AnswerKeyItem> stored = {{3, "单选", 1, "A", "", 0}, {9, "多选", 2, "BC", "允许漏选", 0.5f}};
    StoreAnswerKey(app, stored);
    app.m_bKeyEntered = true;

    AnswerKeyEntry entry(20);
    ListSegment(entry, 1, 2);
    // Showing the stored key replaces the rows listed before (1..2). Scores get one decimal and
    // the single-choice judge reads "-".
    entry.ShowStoredKey(app);
    const std::vector<AnswerKeyRow> shown = {{"3", "单选", "1.0", "A", "-", "-"},
                                             {"9", "多选", "2.0", "BC", "允许漏选", "0.5"}};
    EXPECT_EQ(entry.rows(), shown);

    // Untouched, the list is the stored key: finishing keeps the key exactly as the text gave it.
    entry.Finish(app);
    EXPECT_EQ(StoredAnswerKey(app), stored);

    // Questions added after the highest listed one are stored with the rest.
    ListSegment(entry, 10, 11);
    entry.Finish(app);
    EXPECT_EQ(app.m_nQuestionCount, 4);
    EXPECT_EQ(app.m_nItemNo[4], 11);
    EXPECT_EQ(app.m_strJudgeMode[1], "-");
}

TEST(AnswerKeyOptions, OfferOnlyThePrintedOptionsOfEachQuestion)
{
    // A printed count from 1 to 8 is offered as printed; anything outside that range, such as 0, 9
    // or -1, offers all 8 options.
    const std::pair<int, int> counts[] = {{1, 1}, {2, 2}, {4, 4}, {7, 7}, {8, 8}, {0, 8}, {9, 8}, {-1, 8}};
    for (const auto& [printed, offered] : counts)
        EXPECT_EQ(OfferedOptionCount(printed), offered) << printed;

    // On card75v, questions 71 to 75 offer 8 options and the rest 4. An empty layout offers 8.
    for (int question = 1; question <= 75; ++question)
        EXPECT_EQ(OfferedOptionCount("card75v", question), question >= 71 ? 8 : 4) << question;
    EXPECT_EQ(OfferedOptionCount("", 1), 8);
    EXPECT_EQ(ChoicePrompt(12), "请输入第【12】题的答案");
}

TEST(AnswerKeySheetChoice, ProblemsAreReportedInOrderAndUnknownSheetTypesRefused)
{
    struct Case {
        SheetChoice choice;
        std::vector<std::string> problems;
    };
    // Problems are reported in the order grade, subject, card type. A card type that is not
    // recognised gets its own message naming it.
    const Case cases[] = {
        {{"", "", ""}, {"请选择年级", "请选择科目", "请选择答题卡类型"}},
        {{"", "数学", ""}, {"请选择年级", "请选择答题卡类型"}},
        {{"初一", "数学", "20题答题卡竖选"}, {}},
        {{"初一", "数学", "75题答题卡横选 迷你"}, {"答题卡类型【75题答题卡横选 迷你】无法识别，请重新选择"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SheetChoiceProblems(c.choice), c.problems) << c.choice.cardType;
    EXPECT_EQ(SheetChoiceConfirmation({"初一", "数学", "20题答题卡竖选"}),
              "您本次阅卷的选择是：【初一】【数学】【20题答题卡竖选】\n如果选择有误，请点击取消按钮。");
}

TEST(AnswerKeySheetChoice, ListsComeFromTheirKeysSortedAndTheChoiceIsStored)
{
    ScopedWorkDir dir;
    // The ini file is read as GBK. Entries whose value is null are dropped, and the rest are
    // listed sorted.
    dir.write("qmk.ini", ToGbk("[GradeStudentInfoIn]\r\n1=初二\r\n2=null\r\n3=初一\r\n26=高三\r\n"
                               "[SubjectList]\r\n1=物理\r\n25=化学\r\n"
                               "[CardTypeList]\r\n1=20题答题卡竖选\r\n45=70题答题卡竖选迷你\r\n46=定制答题卡1\r\n"
                               "[LastTime]\r\ngrade=初一\r\n"));
    CQMKApp app;
    const SheetChoiceLists lists = ReadSheetChoiceLists();
    EXPECT_EQ(lists.grades, (std::vector<std::string>{"初一", "初二"}));
    EXPECT_EQ(lists.subjects, (std::vector<std::string>{"化学", "物理"}));
    // 定制答题卡1 is in the file but does not appear in the card-type list.
    EXPECT_EQ(lists.cardTypes, (std::vector<std::string>{"20题答题卡竖选", "70题答题卡竖选迷你"}));
    const SheetChoice last = ReadLastSheetChoice();
    EXPECT_EQ(last.grade, "初一");
    // 'LastTime' has no subject key, and the subject reads "null".
    EXPECT_EQ(last.subject, "null");

    // Applying a choice sets the layout class and maximum for the card type and stores the choice
    // as the last one, as read back below.
    ApplySheetChoice(app, {"初二", "化学", "70题答题卡竖选迷你"});
    EXPECT_EQ(app.m_strGrade, "初二");
    EXPECT_EQ(app.m_strSubject, "化学");
    EXPECT_EQ(app.m_strLayoutClass, "card70v_mini");
    EXPECT_EQ(app.m_nMaxQuestion, 70);
    const SheetChoice stored = ReadLastSheetChoice();
    EXPECT_EQ(stored.grade, "初二");
    EXPECT_EQ(stored.subject, "化学");
    EXPECT_EQ(stored.cardType, "70题答题卡竖选迷你");
}
