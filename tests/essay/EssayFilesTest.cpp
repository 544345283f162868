// The essay files and inputs: students from result.csv, templates, result_zgt.csv, the question rules
// and the essay-area picture.
#include "CalendarDate.h"
#include "EssayStudentRows.h"
#include "Gbk.h"
#include "LargestPictures.h"
#include "ScopedWorkDir.h"
#include "Settings.h"
#include "SubjectiveAreaPicture.h"
#include "WithoutWaiting.h"
#include "SubjectiveQuestionRules.h"
#include "SubjectiveResultFile.h"
#include "SubjectiveTemplateFile.h"
#include "TextFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <opencv2/imgcodecs.hpp>

using namespace qmk;

namespace {

const std::string kGrade = "初一";
const CalendarDate kDay{2026, 12, 16};

TEST(StudentRows, FieldsZeroToThreeOfEveryDataLine)
{
    const std::string title = ToGbk("考号,姓名,班级,总分,第1题,\r\n");
    EXPECT_TRUE(EssayStudentsFrom(ParseResultFile(title).content.value()).empty());

    const std::string bytes = title + ToGbk("1001,张三,1,10.0,A,【B】,\r\n1002,李四\r\n\r\n");
    const std::vector<EssayStudent> students = EssayStudentsFrom(ParseResultFile(bytes).content.value());
    ASSERT_EQ(students.size(), 2u);  // the empty line is no student
    EXPECT_EQ(students[0], (EssayStudent{"1001", "张三", "1", "10.0", "", {}}));
    EXPECT_EQ(students[1], (EssayStudent{"1002", "李四", "", "", "", {}}));
}

TEST(StudentRows, TheGradesFileOrWhereItWasLookedFor)
{
    ScopedWorkDir dir;
    dir.write("data/初一/result.csv", ToGbk("考号,姓名,班级,总分,\r\n1001,张三,1,8.0,\r\n"));
    const EssayStudentLoad read = ReadEssayStudents(kGrade);
    EXPECT_EQ(read.failure, "");
    ASSERT_EQ(read.students.size(), 1u);
    EXPECT_EQ(read.students[0].name, "张三");

    for (const char* grade : {"初二", "null", "../初一"}) {
        const EssayStudentLoad missing = ReadEssayStudents(grade);
        EXPECT_TRUE(missing.students.empty()) << grade;
        EXPECT_EQ(missing.failure, "没有找到 " + GetCurrentDir() + "/data/" + grade + "/result.csv。");
    }
}

std::vector<SubjectiveQuestion> TwoQuestions()
{
    return {{"1", "", "10", "7"}, {"2", "作文", "5", ""}};
}

TEST(TemplateFile, LinesOfNumberAliasAndFullMarkReadBackAsWritten)
{
    const std::string bytes = TemplateFileBytes(TwoQuestions());
    EXPECT_EQ(bytes, "1,,10\r\n2," + ToGbk("作文") + ",5\r\n"); // the score on the sheet is not stored
    std::vector<SubjectiveQuestion> expected = TwoQuestions();
    expected[0].score.clear();
    EXPECT_EQ(ParseTemplateFile(bytes), expected);
    EXPECT_EQ(TemplateFileBytes({}), "");
}

// A blank line, wherever it stands, is no question; any other line is one, whatever it holds.
TEST(TemplateFile, EveryLineButABlankOneIsAQuestion)
{
    const std::vector<SubjectiveQuestion> read = ParseTemplateFile("\r\n3\r\n\r\n \t\r\n4,a,2,extra\n,\n5,b\r\n\r\n\n");
    const std::vector<SubjectiveQuestion> expected = {
        {"3", "", "", ""}, {"4", "a", "2", ""}, {"", "", "", ""}, {"5", "b", "", ""}};
    EXPECT_EQ(read, expected);
    EXPECT_EQ(QuestionTitle(read[0]), "3");
    EXPECT_EQ(QuestionTitle(read[1]), "4|a");
}

// A template saved by an editor in UTF-8 (with or without its byte-order mark) or
// UTF-16 is read by the decision rosters take, blanks and tabs around the fields trimmed; what no encoding
// reads is refused, never taken garbled.
TEST(TemplateFile, EditorsEncodingsAreReadOrRefusedNeverGarbled)
{
    ScopedWorkDir dir;
    std::string fifty;
    for (int q = 1; q <= 50; ++q)
        fifty += std::to_string(q) + ",第" + std::to_string(q) + "题作文①,10\r\n";
    const std::u16string fifty16 = [&] {
        std::u16string text = u"\uFEFF";
        for (int q = 1; q <= 50; ++q) {
            const std::string number = std::to_string(q);
            text += std::u16string(number.begin(), number.end()) + u",第" + std::u16string(number.begin(), number.end())
                    + u"题作文①,10\r\n";
        }
        return text;
    }();
    const std::pair<std::string, std::string> files[] = {
        {"utf8.tpl", fifty},
        {"bom.tpl", "\xEF\xBB\xBF" + fifty},
        {"gbk.tpl", ToGbk(fifty)},
        {"utf16.tpl", std::string(reinterpret_cast<const char*>(fifty16.data()), fifty16.size() * 2)},
    };
    for (const auto& [name, bytes] : files) {
        dir.write(name, bytes);
        const TemplateLoad load = ReadTemplateFile(name);
        EXPECT_EQ(load.failure, "") << name;
        ASSERT_EQ(load.questions.size(), 50u) << name;
        EXPECT_EQ(load.questions[0].number, "1") << name;
        EXPECT_EQ(load.questions[0].alias, "第1题作文①") << name;
        EXPECT_EQ(load.questions[49].fullMark, "10") << name;
        EXPECT_EQ(load.notice, "") << name;
    }

    dir.write("blanks.tpl", "1, 作文, 10\r\n2\t,\t阅读 ,12  \r\n");
    const std::vector<SubjectiveQuestion> trimmed = {{"1", "作文", "10", ""}, {"2", "阅读", "12", ""}};
    EXPECT_EQ(ReadTemplateFile("blanks.tpl").questions, trimmed);

    dir.write("garbled.tpl", "1,,10\r\n2," + ToGbk("作文") + "\xFF,5\r\n");
    const TemplateLoad garbled = ReadTemplateFile("garbled.tpl");
    EXPECT_TRUE(garbled.questions.empty());
    EXPECT_EQ(garbled.failure, "garbled.tpl：第2行有无法识别的字符，文件不是GBK、UTF-8或UTF-16文本，未导入，请检查");
    // UTF-16 without its byte-order mark holds NULs: refused for them, whatever its lines count.
    const std::u16string noMark = fifty16.substr(1);
    dir.write("nomark.tpl", std::string(reinterpret_cast<const char*>(noMark.data()), noMark.size() * 2));
    const TemplateLoad unmarked = ReadTemplateFile("nomark.tpl");
    EXPECT_TRUE(unmarked.questions.empty());
    EXPECT_EQ(unmarked.failure,
              "nomark.tpl：第1行含有空字符（NUL）：文件已损坏，或是不带字节顺序标记的UTF-16文本，未导入，请检查");
}

// A template opened and saved again by a spreadsheet program: text cells quoted, a quoted field holding a
// comma, "Unicode text" (UTF-16, tabs). Read without the quotes; a quote no quote closes is refused.
TEST(TemplateFile, TemplatesSavedAgainByASpreadsheetReadWithoutTheirQuotes)
{
    ScopedWorkDir dir;
    const std::vector<SubjectiveQuestion> expected = {{"1", "作文（一）", "10", ""}, {"2", "阅读,理解", "12", ""}};
    const std::u16string unicode = u"\uFEFF1\t作文（一）\t10\r\n\"2\"\t阅读,理解\t12\r\n";
    const std::pair<std::string, std::string> files[] = {
        {"quoted.tpl", ToGbk("1,\"作文（一）\",10\r\n\"2\",\"阅读,理解\",\"12\"\r\n")},
        {"unicode.tpl", std::string(reinterpret_cast<const char*>(unicode.data()), unicode.size() * 2)},
    };
    for (const auto& [name, bytes] : files) {
        dir.write(name, bytes);
        const TemplateLoad load = ReadTemplateFile(name);
        EXPECT_EQ(load.failure, "") << name;
        EXPECT_EQ(load.questions, expected) << name;
    }
    dir.write("unclosed.tpl", ToGbk("1,作文,10\r\n2,\"阅读,12\r\n3,,10\r\n"));
    const TemplateLoad unclosed = ReadTemplateFile("unclosed.tpl");
    EXPECT_TRUE(unclosed.questions.empty());
    EXPECT_EQ(unclosed.failure, "unclosed.tpl：第2行的引号“\"”没有与之配对的引号，未导入，请检查");
}

// The largest template the window writes, the most questions with the longest alias and full mark, saved
// again by an editor in UTF-8 and UTF-16 either way round, is read back as it was written.
TEST(TemplateFile, TheLargestTemplateSavedAgainByAnEditorIsReadBackWhole)
{
    ScopedWorkDir dir;
    const std::string alias = "现代文阅读（二）作文";
    const std::u16string alias16 = u"现代文阅读（二）作文";
    ASSERT_EQ(GbkByteLength(alias), static_cast<std::size_t>(kAliasMaxGbkBytes));
    std::vector<SubjectiveQuestion> questions;
    std::string utf8;
    std::u16string utf16 = u"\uFEFF";
    for (int q = 1; q <= kMaxSubjectiveQuestions; ++q) {
        const std::string number = std::to_string(q);
        questions.push_back({number, alias, "99.5", ""});
        utf8 += number + "," + alias + ",99.5\r\n";
        utf16 += std::u16string(number.begin(), number.end()) + u"," + alias16 + u",99.5\r\n";
    }
    ASSERT_EQ(TemplateFileBytes(questions), ToGbk(utf8));
    std::u16string swapped = utf16;
    for (char16_t& unit : swapped)
        unit = static_cast<char16_t>(unit << 8 | unit >> 8);
    const std::pair<std::string, std::string> files[] = {
        {"utf8.tpl", utf8},
        {"bom.tpl", "\xEF\xBB\xBF" + utf8},
        {"utf16le.tpl", std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)},
        {"utf16be.tpl", std::string(reinterpret_cast<const char*>(swapped.data()), swapped.size() * 2)},
    };
    for (const auto& [name, bytes] : files) {
        dir.write(name, bytes);
        const TemplateLoad load = ReadTemplateFile(name);
        EXPECT_EQ(load.failure, "") << name;
        EXPECT_EQ(load.questions, questions) << name;
    }
}

TEST(TemplateFile, WriteReplacesTheFileAndReadReportsAMissingOne)
{
    ScopedWorkDir dir;
    EXPECT_EQ(WriteTemplateFile("t.tpl", TwoQuestions()), "");
    EXPECT_EQ(WriteTemplateFile("t.tpl", {{"9", "", "1", ""}}), "");
    EXPECT_EQ(ReadFileBytes("t.tpl"), "9,,1\r\n");
    EXPECT_EQ(ReadTemplateFile("t.tpl").questions.size(), 1u);

    const TemplateLoad missing = ReadTemplateFile("none.tpl");
    EXPECT_TRUE(missing.questions.empty());
    EXPECT_EQ(missing.failure, "没有找到 none.tpl。");
    EXPECT_NE(WriteTemplateFile("no/such/folder/t.tpl", TwoQuestions()).find("中包含无效的路径。"), std::string::npos);
}

// A template holds at most as many questions as a sheet can have; more, or more bytes than such a template
// could take, are refused whole, counted but never read in.
TEST(TemplateFile, RefusesMoreQuestionsThanASheetCanHave)
{
    ScopedWorkDir dir;
    auto lines = [](std::string_view line, std::size_t count) {
        std::string bytes;
        for (std::size_t i = 0; i < count; ++i)
            bytes += line;
        return bytes;
    };
    const std::string tooLarge = "t.tpl：文件超过64KB，不是主观题模板，请检查";
    const struct {
        std::string bytes;
        std::size_t questions;
        std::string failure;
    } cases[] = {
        {lines("1,,10\r\n", 50), 50, ""},
        {lines("1,,10\r\n", 48) + lines("\r\n", 3), 48, ""}, // an editor's blank lines at the end
        {lines("\r\n", 50) + lines("1,,10\r\n", 50) + lines(" \r\n", 50), 50, ""},
        {lines("1,,10\r\n", 51), 0, "t.tpl：模板有51道题，超过主观题最多的50道，未导入，请检查"},
        {lines(",\n", 32 << 10), 0, "t.tpl：模板有32768道题，超过主观题最多的50道，未导入，请检查"},
        {lines("\n", 64 << 10), 0, ""},
        {lines("\n", (64 << 10) + 1), 0, tooLarge},
        {lines("1,,10\r\n", 100'000), 0, tooLarge},
        {lines("\r\n", 500'000), 0, tooLarge},
    };
    for (const auto& [bytes, questions, failure] : cases) {
        dir.write("t.tpl", bytes);
        const TemplateLoad load = ReadTemplateFile("t.tpl");
        EXPECT_EQ(load.questions.size(), questions) << bytes.size();
        EXPECT_EQ(load.failure, failure) << bytes.size();
    }
}

// A file that holds more than the size it stated, as one growing while it is read does, is read no
// further than a template can be. The kernel's symbol list states the size 0 and holds megabytes.
TEST(TemplateFile, ReadsNoFurtherThanATemplateWhateverSizeTheFileStated)
{
    const std::filesystem::path symbols = "/proc/kallsyms";
    std::error_code error;
    const std::optional<std::string> head = ReadFileHead(symbols, kMaxTemplateBytes + 1);
    if (std::filesystem::file_size(symbols, error) != 0 || error || !head || head->size() <= kMaxTemplateBytes)
        GTEST_SKIP() << symbols << " states its size here, or holds less than a template may";
    EXPECT_EQ(ReadTemplateFile(symbols).failure, "kallsyms：文件超过64KB，不是主观题模板，请检查");
}

TEST(ResultFile, EveryStudentWithFivePlusNCommaEndedFields)
{
    ScopedWorkDir dir;
    std::filesystem::create_directories("data/初一");
    SubjectiveScoringModel model;
    model.AppendStudents({{"1001", "张三", "1", "10.0", "", {}}, {"1002", "李四", "2", "5.0", "", {}},
                          {"1003", "王五", "1", "4.0", "", {}}});
    model.AddQuestion({"1", "", "10", ""});
    model.AddQuestion({"2", "作文", "20", ""});
    model.PressDigit(8);
    model.Confirm();
    model.PressDigit(1);
    model.PressHalfPoint();
    model.Confirm();

    const std::string expected = ToGbk("考号,姓名,班级,客观题得分,主观题得分,1,2|作文,\r\n"
                                       "1001,张三,1,10.0,9.5,8,1.5,\r\n"
                                       "1002,李四,2,5.0,,,,\r\n"
                                       "1003,王五,1,4.0,,,,\r\n");
    const ResultSave first = WriteSubjectiveResultFile(kGrade, model, kDay);
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.path.generic_string(), "data/初一/result_zgt.csv");
    EXPECT_EQ(ReadFileBytes(first.path), expected);
    WriteSubjectiveResultFile(kGrade, model, kDay);
    EXPECT_EQ(ReadFileBytes(first.path), expected);

    const ResultSave noFolder = WriteSubjectiveResultFile("初二", model, kDay);
    EXPECT_EQ(noFolder.failure, "data/初二/result_zgt.csv 中包含无效的路径。");
    const ResultSave badGrade = WriteSubjectiveResultFile("../初一", model, kDay);
    EXPECT_FALSE(badGrade.failure.empty());
    EXPECT_FALSE(std::filesystem::exists("result_zgt.csv"));
}

// Only a confirmed score makes the model's scores unsaved, and only a file written saves them: a typed or
// refused score and a new setup give nothing to lose on closing.
TEST(ResultFile, ConfirmedScoresStayUnsavedUntilTheFileIsWritten)
{
    ScopedWorkDir dir;
    std::filesystem::create_directories("data/初一");
    SubjectiveScoringModel model;
    model.AppendStudents({{"1001", "张三", "1", "10.0", "", {}}, {"1002", "李四", "2", "5.0", "", {}}});
    model.AddQuestion({"1", "", "5", ""});
    model.AddQuestion({"2", "", "5", ""});
    model.PressDigit(8);
    EXPECT_FALSE(model.HasUnsavedScores());
    ASSERT_EQ(model.Confirm().result, ConfirmResult::Refused);
    EXPECT_FALSE(model.HasUnsavedScores());

    model.PressDigit(3);
    ASSERT_EQ(model.Confirm().result, ConfirmResult::Accepted);
    EXPECT_TRUE(model.HasUnsavedScores());
    EXPECT_FALSE(WriteSubjectiveResultFile("初二", model, kDay).failure.empty());
    EXPECT_TRUE(model.HasUnsavedScores());
    EXPECT_EQ(WriteSubjectiveResultFile(kGrade, model, kDay).failure, "");
    EXPECT_FALSE(model.HasUnsavedScores());

    model.PressDigit(4);
    ASSERT_EQ(model.Confirm().result, ConfirmResult::SheetCompleted);
    EXPECT_TRUE(model.HasUnsavedScores());
    WriteSubjectiveResultFile(kGrade, model, kDay);
    model.ClearQuestions();
    model.AddQuestion({"1", "", "10", ""});
    EXPECT_FALSE(model.HasUnsavedScores());
}

TEST(QuestionRules, FullMarkAndAlias)
{
    const std::pair<const char*, const char*> fullMarks[] = {
        {"", "请输入分值"}, {"1a", "输入的分值有误，请检查"}, {"-1", "输入的分值有误，请检查"},
        {"10", nullptr}, {"2.5", nullptr}, {"0.5", nullptr}};
    for (const auto& [text, problem] : fullMarks)
        EXPECT_EQ(FullMarkProblem(text), problem ? std::optional<std::string>(problem) : std::nullopt) << text;
    for (const char* refused : {"a,b", "a\nb", "a\rb"})
        EXPECT_TRUE(AliasProblem(refused)) << refused;
    EXPECT_FALSE(AliasProblem("作文"));
    EXPECT_FALSE(AliasProblem(""));
}

TEST(AreaPicture, OnlyPlainNumbersBecomePaths)
{
    for (const char* safe : {"1001", "A-12", "学号1"})
        EXPECT_TRUE(IsSafeExamNumber(safe)) << safe;
    for (const char* unsafe : {"", "../x", "..", "a/b", "a\\b", "1\t2", "1\x7f"})
        EXPECT_FALSE(IsSafeExamNumber(unsafe)) << unsafe;
    EXPECT_EQ(SubjectiveAreaPath(kGrade, "1001")->generic_string(), "data/初一/bmps/1001_zgt.bmp");
    EXPECT_FALSE(SubjectiveAreaPath(kGrade, "../x"));
    EXPECT_FALSE(SubjectiveAreaPath("..", "1001"));
}

TEST(AreaPicture, LoadsGreyOrSaysWhichFileIsMissingOrRefusedAndWhy)
{
    ScopedWorkDir dir;
    std::filesystem::create_directories("data/初一/bmps");
    cv::imwrite("data/初一/bmps/1001_zgt.bmp", cv::Mat(30, 40, CV_8UC3, cv::Scalar(10, 20, 30)));
    cv::imwrite("data/初一/x_zgt.bmp", cv::Mat(30, 40, CV_8UC1, cv::Scalar(0)));

    const SubjectiveAreaLoad loaded = LoadSubjectiveArea(kGrade, "1001");
    EXPECT_EQ(loaded.failure, "");
    EXPECT_EQ(loaded.picture.type(), CV_8UC1);
    EXPECT_EQ(loaded.picture.size(), cv::Size(40, 30));

    const SubjectiveAreaLoad missing = LoadSubjectiveArea(kGrade, "1002");
    EXPECT_TRUE(missing.picture.empty());
    EXPECT_EQ(missing.failure, "图片【" + GetCurrentDir() + "/data/初一/bmps/1002_zgt.bmp】不存在");
    // data/初一/bmps/../x_zgt.bmp exists, but that number never names a file.
    EXPECT_TRUE(LoadSubjectiveArea(kGrade, "../x").picture.empty());
    // A file that is there but refused is told with its reason, never as missing.
    dir.write("data/初一/bmps/1003_zgt.bmp", "not a bitmap");
    EXPECT_EQ(LoadSubjectiveArea(kGrade, "1003").failure,
              "图片【" + GetCurrentDir() + "/data/初一/bmps/1003_zgt.bmp】：无法识别的图片文件：不是图片，或文件已损坏");
    cv::imwrite("data/初一/bmps/1005_zgt.bmp", cv::Mat(3000, 1, CV_8UC1, cv::Scalar(0)));
    EXPECT_EQ(LoadSubjectiveArea(kGrade, "1005").failure,
              "图片【" + GetCurrentDir() + "/data/初一/bmps/1005_zgt.bmp】：图片的长宽比超过8:1（1*3000），不是答题卡，不予处理");
    // A named pipe in the picture's place is refused without waiting for a writer.
    ASSERT_EQ(::mkfifo("data/初一/bmps/1004_zgt.bmp", 0600), 0);
    const std::optional<bool> refused = WithoutWaiting<bool>(
        [] { return LoadSubjectiveArea(kGrade, "1004").picture.empty(); }, "data/初一/bmps/1004_zgt.bmp");
    EXPECT_EQ(refused, std::optional<bool>(true));
}

// The essay area is the program's cut-out; a teacher may put a photo or scan of the answer in its place
// under its name. The largest of them are read whole in grey, turned upright as a phone's Exif block says.
TEST(AreaPicture, TheLargestPhotosAndScansATeacherBringsAreReadWhole)
{
    ScopedWorkDir dir;
    largest::ForEachLargestPicture([&](const largest::Picture& picture) {
        dir.write("data/初一/bmps/1001_zgt.bmp", picture.bytes);
        const SubjectiveAreaLoad loaded = LoadSubjectiveArea(kGrade, "1001");
        EXPECT_EQ(loaded.failure, "") << picture.what;
        EXPECT_TRUE(largest::ShowsUpright(loaded.picture, picture)) << picture.what << ": " << loaded.picture.size();
    });
}

} // namespace
