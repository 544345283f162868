// result_zgt.csv across sessions: scores saved earlier go back to their students when the same questions
// are set up again, every save keeps the scored students the list no longer holds, and a file saved for
// other questions is kept under a dated name before it is replaced.
#include "CalendarDate.h"
#include "Gbk.h"
#include "SavedEssayResults.h"
#include "SavedStudentMatch.h"
#include "ScopedWorkDir.h"
#include "SubjectiveResultFile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

using namespace qmk;

namespace {

const char* const kFile = "data/初一/result_zgt.csv";
const CalendarDate kDay{2026, 12, 16};

// Three students, the questions "1" (10 points) and "2|作文" (5 points).
SubjectiveScoringModel ModelOfTwoQuestions()
{
    SubjectiveScoringModel model;
    model.AppendStudents({{"1001", "张三", "1", "10.0", "", {}}, {"1002", "李四", "2", "5.0", "", {}},
                          {"1003", "王五", "1", "4.0", "", {}}});
    model.AddQuestion({"1", "", "10", ""});
    model.AddQuestion({"2", "作文", "5", ""});
    return model;
}

const std::string kSaved = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n"
                                 "1001,张三,1,10.0,11.0,7,4,\r\n"
                                 "1002,李四,2,5.0,,,,\r\n"
                                 "1009,赵六,3,8.0,6.5,6,0.5,\r\n");

} // namespace

TEST(EssayResultsKept, TheSameQuestionsTakeTheSavedScoresOfStudentsNotScoredYet)
{
    const SavedEssayResults saved = ParseSavedEssayResults(kSaved, {}).content.value();
    EXPECT_EQ(saved.questionTitles, (std::vector<std::string>{"1", "2|作文"}));
    ASSERT_EQ(saved.students.size(), 3u);
    EXPECT_EQ(saved.students[2], (EssayStudent{"1009", "赵六", "3", "8.0", "6.5", {"6", "0.5"}}));
    EXPECT_TRUE(saved.holdsWork());
    EXPECT_FALSE(ParseSavedEssayResults(ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,\r\n1001,张三,1,10.0,,,\r\n"), {})
                     .content->holdsWork());

    SubjectiveScoringModel model = ModelOfTwoQuestions();
    EXPECT_EQ(model.TakeSavedScores(saved).taken, 1);
    EXPECT_EQ(model.Students()[0].essayTotal, "11.0");
    EXPECT_EQ(model.Students()[0].scores, (std::vector<std::string>{"7", "4"}));
    EXPECT_EQ(model.Counts().scored, 1);
    EXPECT_FALSE(model.HasUnsavedScores());

    // A student scored in this session keeps the new scores; other questions take nothing.
    SubjectiveScoringModel scoredHere = ModelOfTwoQuestions();
    scoredHere.PressDigit(9);
    scoredHere.Confirm();
    EXPECT_EQ(scoredHere.TakeSavedScores(saved).taken, 0);
    EXPECT_EQ(scoredHere.Students()[0].scores[0], "9");
    SubjectiveScoringModel other;
    other.AppendStudents({{"1001", "张三", "1", "10.0", "", {}}});
    other.AddQuestion({"1", "", "10", ""});
    EXPECT_EQ(other.TakeSavedScores(saved).taken, 0);
    EXPECT_EQ(other.Students()[0].essayTotal, "");
}

TEST(EssayResultsKept, ASaveKeepsTheScoredStudentsTheListNoLongerHolds)
{
    ScopedWorkDir dir;
    dir.write(kFile, kSaved);
    SubjectiveScoringModel model = ModelOfTwoQuestions();
    EXPECT_EQ(TakeSavedEssayScores("初一", model).taken, 1);
    model.ChooseStudent(1);
    model.PressDigit(5);
    model.Confirm();
    model.PressDigit(3);
    model.Confirm();
    const ResultSave save = WriteSubjectiveResultFile("初一", model, kDay);
    EXPECT_EQ(save.failure, "");
    EXPECT_FALSE(save.earlierKeptAs);
    EXPECT_EQ(ReadFileBytes(kFile), ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n"
                                          "1001,张三,1,10.0,11.0,7,4,\r\n"
                                          "1002,李四,2,5.0,8.0,5,3,\r\n"
                                          "1003,王五,1,4.0,,,,\r\n"
                                          "1009,赵六,3,8.0,6.5,6,0.5,\r\n"));
}

// Once under its dated name, twice the same day under the next free one; a file too large to read is kept
// the same way. A file with no score to lose is replaced.
TEST(EssayResultsKept, AFileSavedForOtherQuestionsIsKeptUnderADatedNameFirst)
{
    ScopedWorkDir dir;
    SubjectiveScoringModel model;
    model.AppendStudents({{"1001", "张三", "1", "10.0", "", {}}});
    model.AddQuestion({"1", "", "20", ""});
    dir.write(kFile, kSaved);
    const ResultSave first = WriteSubjectiveResultFile("初一", model, kDay);
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.earlierKeptAs, "data/初一/result_zgt_2026年-12月-16号.csv");
    EXPECT_EQ(ReadFileBytes(*first.earlierKeptAs), kSaved);
    const std::string written = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,\r\n1001,张三,1,10.0,,,\r\n");
    EXPECT_EQ(ReadFileBytes(kFile), written);

    EXPECT_FALSE(WriteSubjectiveResultFile("初一", model, kDay).earlierKeptAs);  // nothing scored to lose

    dir.write(kFile, kSaved);
    EXPECT_EQ(WriteSubjectiveResultFile("初一", model, kDay).earlierKeptAs, "data/初一/result_zgt_2026年-12月-16号_2.csv");

    // A file that cannot be read is kept whatever it holds: too large, or without a title of its own.
    std::filesystem::resize_file(kFile, (16 << 20) + 1);
    const ResultSave tooLarge = WriteSubjectiveResultFile("初一", model, kDay);
    EXPECT_EQ(tooLarge.earlierKeptAs, "data/初一/result_zgt_2026年-12月-16号_3.csv");
    EXPECT_EQ(tooLarge.keptBecause, EarlierFileKept::NotReadWhole);
    EXPECT_EQ(ReadFileBytes(kFile), written);
    dir.write(kFile, ToGbk("学号,姓名,班级,客观题得分,主观题得分,1,\r\n"));
    EXPECT_EQ(WriteSubjectiveResultFile("初一", model, kDay).keptBecause, EarlierFileKept::NotReadWhole);
    EXPECT_EQ(ReadFileBytes("data/初一/result_zgt_2026年-12月-16号_4.csv"), ToGbk("学号,姓名,班级,客观题得分,主观题得分,1,\r\n"));
}

// The file is read by its titles: question columns in any order, a template's repeated title in turn, a
// teacher's columns titled or not. A question the setup lacks makes it a file of other questions; a
// title missing or doubled, or more columns than are kept, one that cannot be read.
TEST(EssayResultsKept, TheFileIsReadByItsTitles)
{
    const std::vector<std::string> setUp = {"1", "2|作文"};
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> setUp;
        std::vector<std::string> questionTitles;
        std::vector<std::string> teacherTitles;
        std::vector<std::string> firstStudent;  // exam number, total, scores, then the teacher's fields
    } cases[] = {
        {"moved", "考号,客观题得分,2|作文,姓名,班级,主观题得分,1\n1001,10.0,4,张三,1,11.0,7\n", setUp, setUp, {},
         {"1001", "11.0", "7", "4"}},
        {"teacher's", "等级,考号,姓名,班级,客观题得分,主观题得分,1,2|作文,,\nA,1001,张三,1,10.0,11.0,7,4,,x\n", setUp,
         setUp, {"等级", ""}, {"1001", "11.0", "7", "4", "A", "x"}},
        {"repeated", "考号,姓名,班级,客观题得分,主观题得分,1,1,\n1001,张三,1,10.0,3.0,1,2,\n", {"1", "1"}, {"1", "1"},
         {}, {"1001", "3.0", "1", "2"}},
        {"other", "考号,姓名,班级,客观题得分,主观题得分,1,2|作文,3,备注,\n1001,张三,1,10.0,11.0,7,4,,,\n", setUp,
         {"1", "2|作文", "3"}, {"备注"}, {"1001", "11.0", "7", "4", "", ""}},
    };
    for (const auto& c : cases) {
        const SavedEssayRead read = ParseSavedEssayResults(ToGbk(c.bytes), c.setUp);
        ASSERT_TRUE(read.content) << c.name;
        EXPECT_EQ(read.content->questionTitles, c.questionTitles) << c.name;
        EXPECT_EQ(read.content->teacherTitles, c.teacherTitles) << c.name;
        ASSERT_EQ(read.content->students.size(), 1u) << c.name;
        const EssayStudent& student = read.content->students[0];
        std::vector<std::string> first = {student.examNumber, student.essayTotal};
        first.insert(first.end(), student.scores.begin(), student.scores.end());
        first.insert(first.end(), read.content->teacherFields[0].begin(), read.content->teacherFields[0].end());
        EXPECT_EQ(first, c.firstStudent) << c.name;
    }
    std::string wide = "考号,姓名,班级,客观题得分,主观题得分";
    for (int column = 5; column <= 256; ++column)
        wide += ",备注" + std::to_string(column);
    for (const std::string& unreadable : {std::string("考号,姓名,班级,客观题得分,1\n"),
                                          std::string("考号,姓名,班级,客观题得分,主观题得分,考号\n"), wide}) {
        const SavedEssayRead read = ParseSavedEssayResults(ToGbk(unreadable), setUp);
        EXPECT_FALSE(read.content) << unreadable.substr(0, 60);
        EXPECT_TRUE(read.unreadable) << unreadable.substr(0, 60);
    }
}

// A saved line goes to the listed student of its exam number and name, or without names of its objective
// total, and to no other: after a number corrected, to nobody. Rows alike are told apart by their totals.
// Numbers compare at the exam's digits, so a number a spreadsheet saved again without its zeros is the same.
TEST(EssayResultsKept, ASavedLineGoesToTheListedStudentItIsCertainlyFor)
{
    const std::vector<EssayStudent> listed = {{"1001", "张三", "1", "10.0", "", {}}, {"XXXX", "", "", "6.0", "", {}},
                                              {"", "李四", "2", "5.0", "", {}},      {"1005", "王五", "1", "7.0", "", {}},
                                              {"1005", "赵六", "1", "7.0", "", {}},  {"XX", "", "", "3.0", "", {}},
                                              {"0260", "孙八", "01", "9.5", "", {}}, {"XXXX", "", "", "10.0", "", {}}};
    const std::vector<EssayStudent> saved = {{"1001", "张三", "1", "12.0", "", {}}, {"", "李四", "2", "5.0", "", {}},
                                             {"1005", "赵六", "1", "7.0", "", {}},  {"1005", "王五", "1", "7.0", "", {}},
                                             {"1009", "钱七", "3", "9.0", "", {}},  {"XXXX", "", "", "6.0", "", {}},
                                             {"XXXX", "", "", "6.0", "", {}},       {"XX", "", "", "4.0", "", {}},
                                             {"260", "孙八", "1", "9.5", "", {}},   {"XXXX", "", "", "10", "", {}}};
    const SavedStudentMatch match = MatchSavedStudents(listed, saved, 4);
    const std::vector<std::optional<std::size_t>> expected = {0, std::nullopt, 1, 3, 2, std::nullopt, 8, 9};
    EXPECT_EQ(match.savedOfListed, expected);
    EXPECT_EQ(match.undecided, (std::vector<std::size_t>{5, 6, 7}));

    using Pairs = std::vector<std::optional<std::size_t>>;
    const struct {
        const char* name;
        std::vector<EssayStudent> listed;
        std::vector<EssayStudent> saved;
        Pairs savedOfListed;
        std::vector<std::size_t> undecided;
    } cases[] = {
        // 张's sheet was read as 0012, 李's number, and scored; then corrected to 0021, and 李 graded as 0012.
        {"a number corrected after scoring",
         {{"0021", "张", "1", "8.0", "", {}}, {"0012", "李", "1", "6.0", "", {}}},
         {{"0012", "张", "1", "8.0", "11.0", {"11"}}}, {std::nullopt, std::nullopt}, {0}},
        {"the same number without names, another objective total",
         {{"0012", "", "", "6.0", "", {}}}, {{"0012", "", "", "8.0", "11.0", {"11"}}}, {std::nullopt}, {0}},
        {"a number longer than the exam's", {{"0260", "孙八", "1", "9.5", "", {}}},
         {{"00260", "周九", "1", "9.5", "3.0", {"3"}}}, {std::nullopt}, {}},
        {"a student listed twice, told apart by the total",
         {{"1005", "王五", "1", "7.0", "", {}}, {"1005", "王五", "1", "9.0", "", {}}},
         {{"1005", "王五", "1", "9", "1.0", {"1"}}, {"1005", "王五", "1", "7", "2.0", {"2"}}}, {1, 0}, {}},
    };
    for (const auto& c : cases) {
        const SavedStudentMatch caseMatch = MatchSavedStudents(c.listed, c.saved, 4);
        EXPECT_EQ(caseMatch.savedOfListed, c.savedOfListed) << c.name;
        EXPECT_EQ(caseMatch.undecided, c.undecided) << c.name;
    }
}
