// Importing students from each source into a roster, registering the grade, refusing bad input, and the
// longest name the files that carry one hold.
#include "StudentImport.h"

#include "SpreadsheetFixtures.h"
#include "XlsxParts.h"

#include "BackupFile.h"
#include "BackupRestore.h"
#include "CNumbers.h"
#include "Gbk.h"
#include "ProfileFile.h"
#include "QMKApp.h"
#include "ResultFile.h"
#include "ResultTable.h"
#include "RosterFile.h"
#include "Settings.h"
#include "SettingsKeys.h"
#include "TextFile.h"

#include "CpuTime.h"
#include "PeakMemory.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <sys/stat.h>
#include <iostream>

namespace {

using qmk::TextSeparator;

constexpr const char* kOldRoster = "考号,姓名,班级\r\n9,旧学生,9\r\n";

class StudentImportTest : public ::testing::Test {
protected:
    StudentImportTest() { m_dir.write("StudentInfo/初一.csv", qmk::ToGbk(kOldRoster)); }

    std::string roster() const { return qmk::ReadFileBytes(m_dir.path() / "StudentInfo/初一.csv").value_or("<none>"); }
    std::vector<std::string> rosterLines() const { return qmk::SplitLines(qmk::FromGbk(roster())); }
    // Imports into 初一 the way the window does; returns the texts shown.
    std::vector<std::string> save(const qmk::RosterImport& import, bool spreadsheet = false)
    {
        return qmk::SaveImportedRoster("初一", import, spreadsheet).messages;
    }
    void expectOldRoster() const { EXPECT_EQ(roster(), qmk::ToGbk(kOldRoster)); }
    std::string registered(int key) const
    {
        return qmk::SettingsFile().readString(qmk::settings::GradeStudentInfoIn, std::to_string(key), "null", 13);
    }

    ScopedWorkDir m_dir;
};

using Lines = std::vector<std::string>;
using Messages = std::vector<std::string>;

// The imports as the windows run them, 考号定义 at its 4 digits unless a case says otherwise.
constexpr int kDigits = 4;
qmk::RosterImport Csv(const std::filesystem::path& path, int digits = kDigits) { return qmk::ImportFromCsv(path, digits); }
qmk::RosterImport Sheet(const std::filesystem::path& path, int digits = kDigits)
{
    return qmk::ImportFromSpreadsheet(path, digits);
}
qmk::RosterImport Pasted(std::string_view text, TextSeparator separator, int digits = kDigits)
{
    return qmk::ImportFromPastedText(text, separator, digits);
}

TEST_F(StudentImportTest, SpreadsheetRowsUntilTheFirstEmptyExamNumber)
{
    // The committed sheet without its row of exam number 2.5, which no sheet could match.
    fixtures::Rows rows = fixtures::StudentRows();
    rows.erase(rows.begin() + 4);
    fixtures::WriteXlsx(m_dir.path() / "students.xlsx", rows);
    EXPECT_EQ(save(Sheet(m_dir.path() / "students.xlsx"), true),
              Messages({"有1个考号不足考号定义的4位，已在前面补0，第一个在第3行（“102”改为“0102”）",
                        "有1个考号多于考号定义的4位，第一个在第4行（“20230101001”）：答题卡上读出的考号与之对不上，"
                        "请检查考号定义或学生信息表",
                        "有2项内容中的逗号已改为全角逗号“，”、换行已改为空格，以免拆开学生信息行", "导入成功"}));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,张三,1", "0102,李，四,2", "20230101001,王 五,03", "0606,钱七,104"}));
}

TEST_F(StudentImportTest, SpreadsheetOfFortyStudentsOrWithAGap)
{
    const std::pair<int, int> cases[] = {{0, 41}, {20, 19}}; // empty A row, roster lines
    for (const auto& [gap, lines] : cases) {
        fixtures::Rows rows{{std::string("考号"), std::string("姓名"), std::string("班级")}};
        for (int r = 2; r <= 41; ++r)
            rows.push_back({r == gap ? fixtures::Cell{} : fixtures::Cell{double(1000 + r)}, std::string("学生"), 1.0});
        fixtures::WriteXlsx(m_dir.path() / "forty.xlsx", rows);
        EXPECT_EQ(save(Sheet(m_dir.path() / "forty.xlsx"), true), Messages{"导入成功"});
        EXPECT_EQ(rosterLines().size(), static_cast<std::size_t>(lines)) << gap;
    }
}

TEST_F(StudentImportTest, SheetWithoutTitleRowKeepsItsFirstStudent)
{
    fixtures::WriteXlsx(m_dir.path() / "s.xlsx", {{std::string("0101"), std::string("张三"), 1.0}});
    save(Sheet(m_dir.path() / "s.xlsx"), true);
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,张三,1"}));
}

TEST_F(StudentImportTest, CsvCopiesTitleAndTakesClassAsInteger)
{
    m_dir.write("in.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,张三,02\r\n\r\n0102,李四,3班\r\n,,\r\n"));
    EXPECT_EQ(save(Csv("in.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,张三,2", "0102,李四,3"}));

    m_dir.write("bom.csv", "\xEF\xBB\xBF" "0101,张三,1\n");
    save(Csv("bom.csv"));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,张三,1"})) << "title put in front, UTF-8 understood";

    // GBK whose bytes are also valid UTF-8 ("лΤ"), without a Chinese title to tell.
    m_dir.write("gbk.csv", qmk::ToGbk("ID,Name,Class\r\n0101,谢韦,1\r\n0102,郑伟,2\r\n"));
    EXPECT_EQ(save(Csv("gbk.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"ID,Name,0", "0101,谢韦,1", "0102,郑伟,2"}));
}

// UTF-8 rosters holding one character beyond Chinese (a ① in a remark, a pinyin "ü") are read as UTF-8,
// not as GBK (not 鑰冨彿 and 寮犱笁 under 导入成功).
TEST_F(StudentImportTest, Utf8RostersWithASymbolAreReadAsUtf8)
{
    m_dir.write("circled.csv", "考号,姓名,班级,备注\r\n1001,张三,3,初三①班\r\n");
    EXPECT_EQ(save(Csv("circled.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "1001,张三,3"}));

    m_dir.write("pinyin.csv", "ID,Name,Class\r\n1001,Lü Wei,1\r\n");
    EXPECT_EQ(save(Csv("pinyin.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"ID,Name,0", "1001,Lü Wei,1"}));

    // A reading neither way decided is told beside the success.
    qmk::RosterImport undecided = Csv("pinyin.csv");
    undecided.notice = qmk::UndecidedEncodingNotice({"", qmk::OutsideEncoding::Gbk, true});
    EXPECT_EQ(save(undecided), Messages({qmk::UndecidedEncodingNotice({"", qmk::OutsideEncoding::Gbk, true}), "导入成功"}));
}

// Fields as spreadsheet programs and online forms quote them: every text cell, a field holding a comma,
// a quote or a line break. Pasted cells come quoted the same way.
TEST_F(StudentImportTest, QuotedFieldsAreReadWithoutTheirQuotes)
{
    m_dir.write("quoted.csv", qmk::ToGbk("\"考号\",\"姓名\",\"班级\"\r\n\"000123\",\"王芳\",\"3\"\r\n"
                                         "000124,\"Tav \"\"T\"\" rin\",4\r\n000125,\"王\r\n小芳\",\"5\"\r\n"));
    EXPECT_EQ(save(Csv("quoted.csv", 6)),
              Messages({"有1项内容中的逗号已改为全角逗号“，”、换行已改为空格，以免拆开学生信息行", "导入成功"}));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "000123,王芳,3", "000124,Tav \"T\" rin,4", "000125,王 小芳,5"}));

    const std::string pasted = qmk::NormalizePastedText("0101\t\"张\n三\"\t1\n\"0102\"\t李四\t2", TextSeparator::Tab);
    EXPECT_EQ(save(Pasted(pasted, TextSeparator::Tab)).back(), "导入成功");
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,0", "0101,张 三,1", "0102,李四,2"}));
}

// The columns a title line names, wherever they stand and whatever stands beside them; without such
// titles columns A, B and C.
TEST_F(StudentImportTest, ColumnsAreTakenWhereTheTitleLineNamesThem)
{
    fixtures::WriteXlsx(m_dir.path() / "numbered.xlsx",
                        {{std::string("序号"), std::string("考号"), std::string("姓名"), std::string("性别"), std::string("班级")},
                         {1.0, 20240301.0, std::string("王芳"), std::string("女"), 3.0}});
    const struct {
        std::string name;
        std::string csv; // empty: the file is there already
        int digits;
        Lines lines;
        Messages messages;
    } cases[] = {
        {"numbered.csv", "序号,考号,姓名,班级\r\n1,20240301,王芳,3\r\n", 8, {"考号,姓名,班级", "20240301,王芳,3"}, {"导入成功"}},
        {"reordered.csv", "姓名, 班级 ,备注,准考证号\r\n王芳,3班,,20240301\r\n", 8, {"准考证号,姓名,班级", "20240301,王芳,3"},
         {"导入成功"}},
        {"both.csv", "学号,考号,姓名,班级\r\n9001,0101,张三,1\r\n", 4, {"考号,姓名,班级", "0101,张三,1"},
         {"表中“学号”“考号”2栏都可作考号，已取号码与考号定义的4位相符的“考号”一栏", "导入成功"}},
        {"noclass.csv", "序号,学号,姓名\r\n1,0101,张三\r\n", 4, {"学号,姓名,0", "0101,张三,0"}, {"导入成功"}},
        {"sequence.csv", "姓名,考号,序号\r\n王芳,20240301,7\r\n", 8, {"考号,姓名,0", "20240301,王芳,0"}, {"导入成功"}},
        {"numbered.xlsx", "", 8, {"考号,姓名,班级", "20240301,王芳,3"}, {"导入成功"}},
        {fixtures::NumberedStudentsXls().string(), "", 8, {"学号,姓名,班级", "20240301,王芳,3", "20240302,李明,03"},
         {"导入成功"}},
    };
    for (const auto& c : cases) {
        if (!c.csv.empty())
            m_dir.write(c.name, qmk::ToGbk(c.csv));
        const bool spreadsheet = c.csv.empty();
        const auto import = spreadsheet ? Sheet(c.name, c.digits) : Csv(c.name, c.digits);
        EXPECT_EQ(save(import, spreadsheet), c.messages) << c.name;
        EXPECT_EQ(rosterLines(), c.lines) << c.name;
    }
    save(Pasted(qmk::NormalizePastedText("姓名\t考号\t班级\n张三\t0101\t1", TextSeparator::Tab),
                                   TextSeparator::Tab));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,0", "0101,张三,1"}));
}

// The titles schools write, blanks and full-width blanks aside; a title line without a
// column for the exam number or the name is refused rather than store them empty; a caption row above
// the title row; a class written as text kept as the workbook keeps it.
TEST_F(StudentImportTest, ColumnsByTheTitlesSchoolsUse)
{
    const struct {
        std::string csv;
        Lines lines;
        int digits = kDigits;
    } taken[] = {
        {"序号,考生号,姓名,班级\r\n1,20240301,王芳,3\r\n", {"考生号,姓名,班级", "20240301,王芳,3"}, 8},
        {"学籍号,姓名,班级\r\n20240301,王芳,3\r\n", {"学籍号,姓名,班级", "20240301,王芳,3"}, 8},
        {"座号,姓名,班级\r\n7,王芳,3\r\n", {"座号,姓名,班级", "7,王芳,3"}, 1},
        {"序号,编号,名字,班别\r\n1,0101,王芳,3\r\n", {"编号,名字,班别", "0101,王芳,3"}},
        {"考　号,姓 名,班级\r\n0101,王芳,3\r\n", {"考　号,姓 名,班级", "0101,王芳,3"}},
        {"考号 ,　名字　,班别\r\n0101,王芳,3\r\n", {"考号 ,　名字　,班别", "0101,王芳,3"}},
        // By position where the named columns stand in their own.
        {"ID,姓名,班级\r\n0101,王芳,3\r\n", {"ID,姓名,班级", "0101,王芳,3"}},
        // A class written as text stays as it is written, a number is its integer value.
        {"考号,姓名,班级\r\n0101,王芳,初三(1)班\r\n0102,李明,03\r\n0103,张三,\r\n0104,赵六,2023级高一(12)班\r\n"
         "0105,钱七, 12班\r\n",
         {"考号,姓名,班级", "0101,王芳,初三(1)班", "0102,李明,3", "0103,张三,0", "0104,赵六,2023级高一(12)班",
          "0105,钱七,12"}},
        // Caption lines above the title line.
        {"2024级初三学生名单,,\r\n考号,姓名,班级\r\n0101,王芳,3\r\n", {"考号,姓名,班级", "0101,王芳,3"}},
    };
    for (const auto& c : taken) {
        m_dir.write("taken.csv", qmk::ToGbk(c.csv));
        EXPECT_EQ(save(Csv("taken.csv", c.digits)), Messages{"导入成功"}) << c.csv;
        EXPECT_EQ(rosterLines(), c.lines) << c.csv;
    }

    const std::string noNumber = "标题行中没有考号一栏，无法导入：请把考号所在列的标题写为考号、准考证号、考生号、考试号、"
                                 "准考号、学生考号、学号、学生编号、座号、编号、学籍号之一，或不要标题行、按考号、姓名、班级的顺序排列";
    const std::string noName = "标题行中没有姓名一栏，无法导入：请把姓名所在列的标题写为姓名、名字、学生姓名之一，或不要标题行、"
                               "按考号、姓名、班级的顺序排列";
    const std::pair<std::string, std::string> refused[] = {
        {"序号,姓名,班级\r\n1,王芳,3\r\n", "第1行：" + noNumber},
        {"姓名,班级\r\n王芳,3\r\n", "第1行：" + noNumber},
        {"考号,性别,班级\r\n0101,女,3\r\n", "第1行：" + noName},
        {"班级,考号\r\n3,0101\r\n", "第1行：" + noName},
    };
    m_dir.write("StudentInfo/初一.csv", qmk::ToGbk(kOldRoster));
    for (const auto& [csv, message] : refused) {
        m_dir.write("refused.csv", qmk::ToGbk(csv));
        EXPECT_EQ(save(Csv("refused.csv")), Messages{"refused.csv：" + message}) << csv;
        expectOldRoster();
    }
    EXPECT_EQ(save(Pasted("序号\t姓名\t班级\n1\t王芳\t3", TextSeparator::Tab)),
              Messages{"第1行：" + noNumber});
    expectOldRoster();

    // A workbook with a caption row (merged, in A1 alone) above its title row, and a class written as text.
    fixtures::WriteXlsx(m_dir.path() / "caption.xlsx",
                        {{std::string("2024级初三学生名单")},
                         {std::string("序号"), std::string("考生号"), std::string("名字"), std::string("班别")},
                         {1.0, std::string("20240301"), std::string("王芳"), std::string("初三(1)班")},
                         {2.0, std::string("20240302"), std::string("李明"), 3.0}});
    EXPECT_EQ(save(Sheet(m_dir.path() / "caption.xlsx", 8), true), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"考生号,名字,班别", "20240301,王芳,初三(1)班", "20240302,李明,3"}));
    fixtures::WriteXlsx(m_dir.path() / "noname.xlsx", {{std::string("考号"), std::string("性别")}, {std::string("0101"), std::string("女")}});
    EXPECT_EQ(save(Sheet(m_dir.path() / "noname.xlsx"), true),
              Messages{"noname.xlsx：第1行：" + noName});
}

// An exam number of fewer digits than 考号定义 is zero-filled, as the sheets print it, from every source, and
// the import says how many and where the first stood; one of more digits is kept and told the same way;
// full-width digits are digits.
TEST_F(StudentImportTest, ExamNumbersAreZeroFilledToTheDigitsOfTheSheetsFromEverySource)
{
    const std::string title = "考号,姓名,班级";
    const Lines typed{"469,张三,1", "0470,李四,1", "1,王五,2", "20240301,赵六,2", "０４７１,钱七,2"};
    std::string csv = title + "\r\n";
    std::string pasted = "考号\t姓名\t班级\n";
    fixtures::Rows rows{{title.substr(0, 6), std::string("姓名"), std::string("班级")}};
    for (const std::string& line : typed) {
        const std::vector<std::string> fields = qmk::SplitFields(line, ',');
        csv += line + "\r\n";
        pasted += fields[0] + "\t" + fields[1] + "\t" + fields[2] + "\n";
        const bool number = qmk::AllDigits(fields[0]) && fields[0].front() != '0';
        rows.push_back({number ? fixtures::Cell{std::stod(fields[0])} : fixtures::Cell{fields[0]}, fields[1],
                        std::stod(fields[2])});
    }
    m_dir.write("numbers.csv", qmk::ToGbk(csv));
    fixtures::WriteXlsx(m_dir.path() / "numbers.xlsx", rows);
    const Lines students{"0469,张三,1", "0470,李四,1", "0001,王五,2", "20240301,赵六,2", "0471,钱七,2"};
    const Messages told{"有2个考号不足考号定义的4位，已在前面补0，第一个在第2行（“469”改为“0469”）",
                        "有1个考号多于考号定义的4位，第一个在第5行（“20240301”）：答题卡上读出的考号与之对不上，"
                        "请检查考号定义或学生信息表",
                        "导入成功"};
    const std::pair<const char*, qmk::RosterImport> imports[] = {
        {"CSV", Csv("numbers.csv")},
        {"workbook", Sheet(m_dir.path() / "numbers.xlsx")},
        {"pasted text", Pasted(pasted, TextSeparator::Tab)},
    };
    for (const auto& [source, import] : imports) {
        EXPECT_EQ(save(import, true), told) << source;
        const Lines lines = rosterLines();
        EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), students) << source;
    }

    // Typed in a spreadsheet program as numbers, which drops their zeros, and saved the ordinary way.
    for (const char* workbook : {"CalcTypedStudents.xlsx", "CalcTypedStudents.xls"}) {
        EXPECT_EQ(save(Sheet(fixtures::CalcStudents(workbook)), true),
                  Messages({"有2个考号不足考号定义的4位，已在前面补0，第一个在第2行（“469”改为“0469”）", "导入成功"}))
            << workbook;
        EXPECT_EQ(rosterLines(), Lines({"考号,姓名,行政班", "0469,张三,高二(3)班", "1203,李四,高二(3)班", "0031,王五,高二(4)班"}))
            << workbook;
    }

    // Six digits, and full-width digits in a first line that is a student, not a title.
    m_dir.write("six.csv", qmk::ToGbk("２０２４０１,张三,1\r\n2402,李四,1\r\n"));
    EXPECT_EQ(save(Csv("six.csv", 6)),
              Messages({"有1个考号不足考号定义的6位，已在前面补0，第一个在第2行（“2402”改为“002402”）", "导入成功"}));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "202401,张三,1", "002402,李四,1"}));
}

// Where several columns could hold the exam number, the one whose numbers fit 考号定义 is taken, and the
// import says which: a registry number (学籍号) beside a student number, of 12 digits or of more than a
// sheet can have. The titles schools write for the exam number and the name are taken.
TEST_F(StudentImportTest, TheExamNumberIsTheColumnWhoseNumbersFitTheSheets)
{
    const std::string fit = "表中“学籍号”“学号”2栏都可作考号，已取号码与考号定义的4位相符的“学号”一栏";
    const struct {
        std::string csv;
        Lines roster;
        Messages messages;
    } cases[] = {
        {"学籍号,学号,姓名,班级\r\n202400000001,0101,张三,1\r\n202400000002,0102,李四,1\r\n",
         {"学号,姓名,班级", "0101,张三,1", "0102,李四,1"}, {fit, "导入成功"}},
        {"学籍号,学号,姓名,班级\r\n1234567890123456,0101,张三,1\r\n", {"学号,姓名,班级", "0101,张三,1"}, {fit, "导入成功"}},
        {"学号,姓名,学籍号,班级\r\n0101,张三,G202400000001,1\r\n",
         {"学号,姓名,班级", "0101,张三,1"}, {"表中“学号”“学籍号”2栏都可作考号，已取号码与考号定义的4位相符的“学号”一栏", "导入成功"}},
        // Neither fits: the student number rather than the registry number, and told.
        {"学籍号,学号,姓名,班级\r\n202400000001,20240101,张三,1\r\n",
         {"学号,姓名,班级", "20240101,张三,1"},
         {"表中“学籍号”“学号”2栏都可作考号，号码都与考号定义的4位不符，已取“学号”一栏",
          "有1个考号多于考号定义的4位，第一个在第2行（“20240101”）：答题卡上读出的考号与之对不上，请检查考号定义或学生信息表",
          "导入成功"}},
        {"考试号,学生姓名,班级\r\n0101,张三,1\r\n", {"考试号,学生姓名,班级", "0101,张三,1"}, {"导入成功"}},
        {"准考号,姓名,班级\r\n0101,张三,1\r\n", {"准考号,姓名,班级", "0101,张三,1"}, {"导入成功"}},
        {"序号,学生考号,学生姓名,班级\r\n1,0101,张三,1\r\n", {"学生考号,学生姓名,班级", "0101,张三,1"}, {"导入成功"}},
        {"学生编号,姓名,班级\r\n0101,张三,1\r\n", {"学生编号,姓名,班级", "0101,张三,1"}, {"导入成功"}},
    };
    for (const auto& c : cases) {
        m_dir.write("columns.csv", qmk::ToGbk(c.csv));
        EXPECT_EQ(save(Csv("columns.csv")), c.messages) << c.csv;
        EXPECT_EQ(rosterLines(), c.roster) << c.csv;
    }
    fixtures::WriteXlsx(m_dir.path() / "registry.xlsx",
                        {{std::string("学籍号"), std::string("学号"), std::string("姓名")},
                         {202400000001.0, 101.0, std::string("张三")},
                         {202400000002.0, 102.0, std::string("李四")}});
    EXPECT_EQ(save(Sheet(m_dir.path() / "registry.xlsx"), true),
              Messages({fit, "有2个考号不足考号定义的4位，已在前面补0，第一个在第2行（“101”改为“0101”）", "导入成功"}));
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,0", "0102,李四,0"}));
    save(Pasted("学籍号\t学号\t姓名\n202400000001\t0101\t张三", TextSeparator::Tab));
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,0"}));
}

// The class is taken from any title naming "班" that is no other column's, from every source, and a source
// without a class column gives every student class 0, the same from every source: a student needs a
// class to be known at grading.
TEST_F(StudentImportTest, ClassesUnderAnyTitleNamingTheClassAndClassZeroWithoutOne)
{
    for (const std::string classTitle : {"班级名称", "行政班", "所在班级"}) {
        m_dir.write("class.csv", qmk::ToGbk("学号,姓名," + classTitle + "\r\n0101,张三,高二(3)班\r\n"));
        save(Csv("class.csv"));
        EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,高二(3)班"})) << classTitle;
        fixtures::WriteXlsx(m_dir.path() / "class.xlsx", {{std::string("学号"), std::string("姓名"), classTitle},
                                                          {std::string("0101"), std::string("张三"), 3.0}});
        save(Sheet(m_dir.path() / "class.xlsx"), true);
        EXPECT_EQ(rosterLines(), Lines({"学号,姓名," + classTitle, "0101,张三,3"})) << classTitle;
        save(Pasted("学号\t" + classTitle + "\t姓名\n0101\t3班\t张三", TextSeparator::Tab));
        EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,3"})) << classTitle;
    }
    // 班主任 names the head teacher, not the class.
    m_dir.write("teacher.csv", qmk::ToGbk("学号,姓名,班主任\r\n0101,张三,王老师\r\n"));
    save(Csv("teacher.csv"));
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,0"}));

    m_dir.write("noclass.csv", qmk::ToGbk("学号,姓名\r\n0101,张三\r\n"));
    fixtures::WriteXlsx(m_dir.path() / "noclass.xlsx", {{std::string("学号"), std::string("姓名")},
                                                        {std::string("0101"), std::string("张三")}});
    fixtures::WriteXlsx(m_dir.path() / "emptyclass.xlsx", {{std::string("学号"), std::string("姓名"), std::string("班级")},
                                                           {std::string("0101"), std::string("张三")}});
    const std::pair<const char*, qmk::RosterImport> noClass[] = {
        {"CSV", Csv("noclass.csv")},
        {"workbook", Sheet(m_dir.path() / "noclass.xlsx")},
        {"workbook without a class", Sheet(m_dir.path() / "emptyclass.xlsx")},
        {"pasted text", Pasted("学号\t姓名\t性别\n0101\t张三\t男", TextSeparator::Tab)},
    };
    for (const auto& [source, import] : noClass) {
        EXPECT_EQ(save(import, true), Messages{"导入成功"}) << source;
        const std::optional<std::vector<StudentEntry>> students = qmk::ReadRoster("初一");
        ASSERT_TRUE(students && students->size() == 1) << source;
        EXPECT_EQ(students->front().strClass, "0") << source;
    }
}

// Caption lines above the title line are passed over within the first ten lines; a title line further
// down is told, not taken for a short student line.
TEST_F(StudentImportTest, TheTitleLineIsLookedForInTheFirstTenLines)
{
    std::string captions;
    fixtures::Rows rows;
    for (int line = 1; line <= 9; ++line) {
        captions += "2024级初三第" + std::to_string(line) + "行说明\r\n";
        rows.push_back({"说明" + std::to_string(line)});
    }
    rows.push_back({std::string("考号"), std::string("姓名"), std::string("班级")});
    rows.push_back({std::string("0101"), std::string("张三"), 1.0});
    fixtures::WriteXlsx(m_dir.path() / "tenth.xlsx", rows);
    m_dir.write("tenth.csv", qmk::ToGbk(captions + "考号,姓名,班级\r\n0101,张三,1\r\n"));
    m_dir.write("eleventh.csv", qmk::ToGbk(captions + "制表人：王老师\r\n考号,姓名,班级\r\n0101,张三,1\r\n"));
    for (const auto& import : {Csv("tenth.csv"), Sheet(m_dir.path() / "tenth.xlsx")}) {
        EXPECT_EQ(save(import, true), Messages{"导入成功"});
        EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,张三,1"}));
    }
    EXPECT_EQ(save(Csv("eleventh.csv")),
              Messages{"eleventh.csv：第1行只有1项，每行应为“考号,姓名,班级”，前10行中也没有找到标题行（写有考号、姓名的一行），请检查"});
}

// CR line ends, "Unicode text" (UTF-16 with tabs), and a CSV of two titled columns taken
// as the same workbook is.
TEST_F(StudentImportTest, LineEndsAndSeparatorsAsSpreadsheetProgramsSave)
{
    m_dir.write("mac.csv", qmk::ToGbk("考号,姓名,班级\r0101,王芳,3\r0102,李明,4\r"));
    EXPECT_EQ(save(Csv("mac.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,王芳,3", "0102,李明,4"}));

    const std::u16string unicode = u"\uFEFF考号\t姓名\t班级\r\n0101\t王芳\t3\r\n\"0102\"\t李明\t初三(2)班\r\n";
    m_dir.write("unicode.txt", std::string_view(reinterpret_cast<const char*>(unicode.data()), unicode.size() * 2));
    EXPECT_EQ(save(Csv("unicode.txt")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "0101,王芳,3", "0102,李明,初三(2)班"}));

    m_dir.write("short.txt", qmk::ToGbk("考号\t姓名\t班级\r\n0101\t王芳\r\n"));
    EXPECT_EQ(save(Csv("short.txt")),
              Messages{"short.txt：第2行只有2项，每行应为“考号 姓名 班级”（以制表符分隔），请检查"});

    m_dir.write("two.csv", qmk::ToGbk("学号,姓名\r\n0101,王芳\r\n"));
    EXPECT_EQ(save(Csv("two.csv")), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,王芳,0"}));
    fixtures::WriteXlsx(m_dir.path() / "two.xlsx", {{std::string("学号"), std::string("姓名")}, {std::string("0101"), std::string("王芳")}});
    EXPECT_EQ(save(Sheet(m_dir.path() / "two.xlsx"), true), Messages{"导入成功"});
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,王芳,0"}));
}

TEST_F(StudentImportTest, FirstLineIsTheTitleWhenItNamesTheColumns)
{
    const struct {
        const char* examNumber;
        const char* className;
        bool title;
    } rule[] = {
        {"考号", "班级", true},  {"考生号", "1", true},  {"学号", "班别", true},  {"No.", "Class", true},
        {"", "1", true},         {"0101", "班级", true}, {"0101", "1", false},     {" 0101 ", "1", false},
        {"20230101001", "", false}, {"0101A", "1", true},
    };
    for (const auto& c : rule)
        EXPECT_EQ(qmk::IsRosterTitle(c.examNumber, c.className), c.title) << c.examNumber << "," << c.className;

    // Each source keeps such a title as the title and puts none of its own in front.
    m_dir.write("in.csv", qmk::ToGbk("学号,姓名,班别\r\n0101,张三,1\r\n"));
    save(Csv("in.csv"));
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,班别", "0101,张三,1"}));

    fixtures::WriteXlsx(m_dir.path() / "in.xlsx", {{std::string("学号"), std::string("姓名"), std::string("班别")},
                                                   {std::string("0101"), std::string("张三"), 1.0}});
    save(Sheet(m_dir.path() / "in.xlsx"), true);
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,班别", "0101,张三,1"}));

    const std::string pasted = qmk::NormalizePastedText("学号\t姓名\t班别\n0101\t张三\t1", TextSeparator::Tab);
    EXPECT_EQ(pasted, "学号\t姓名\t班别\n0101\t张三\t1");
    save(Pasted(pasted, TextSeparator::Tab));
    EXPECT_EQ(rosterLines(), Lines({"学号,姓名,0", "0101,张三,1"}));
}

TEST_F(StudentImportTest, PastedTextWithEachSeparator)
{
    const std::pair<TextSeparator, Lines> cases[] = {
        {TextSeparator::Tab, {"考号,姓名,0", "0101,Tavrin,1", "0202,Davrin,2", "0303,Xavrin,3"}},
        {TextSeparator::Comma, {"考号,姓名,0", "0101,Tavrin,1", "0202,Davrin,2", "0303,Xavrin,3"}},
        {TextSeparator::Blank, {"考号,姓名,0", "0101,Tavrin,1", "0202,Davrin,2", "0303,Xavrin,3"}},
    };
    for (const auto& [separator, lines] : cases) {
        const std::string text = qmk::NormalizePastedText(qmk::SeparatorExample(separator), separator);
        EXPECT_EQ(save(Pasted(text, separator)), Messages{"导入成功"});
        EXPECT_EQ(rosterLines(), lines);
    }
}

TEST_F(StudentImportTest, PastedTextIsNormalizedBeforeItIsSplit)
{
    const std::pair<std::string, std::string> blanks{"0101  张三 1\n0102 李四 2", "考号 姓名 班级\n0101 张三 1\n0102 李四 2"};
    EXPECT_EQ(qmk::NormalizePastedText(blanks.first, TextSeparator::Blank), blanks.second);
    EXPECT_EQ(qmk::NormalizePastedText("考号，姓名，班级\n1，甲，1", TextSeparator::Comma), "考号,姓名,班级\n1,甲,1");

    save(Pasted(qmk::NormalizePastedText("0101\t张,三\t1", TextSeparator::Tab), TextSeparator::Tab));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,0", "0101,张，三,1"}));
}

TEST_F(StudentImportTest, MalformedInputIsRefusedAndTheOldRosterStays)
{
    m_dir.write("short.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,张三\r\n"));
    m_dir.write("empty.csv", "");
    m_dir.write("broken.xlsx", "PK\x03\x04 not really a zip");
    fixtures::WriteXlsx(m_dir.path() / "long.xlsx", {{std::string("考号"), std::string("姓名"), std::string("班级")},
                                                     {std::string("1234567890123456"), std::string("张三"), 1.0}});
    fixtures::WriteXlsx(m_dir.path() / "titleonly.xlsx", {{std::string("考号"), std::string("姓名"), std::string("班级")}});
    m_dir.write("huge.csv", "");
    std::filesystem::resize_file(m_dir.path() / "huge.csv", 16u << 20 | 1);
    std::string tooMany = "考号\t姓名\t班级\n";
    for (int student = 1; student <= 2000; ++student)
        tooMany += std::to_string(student) + "\t学生\t1\n";
    // A later title line would be loaded as a student: it counts as one.
    std::string laterTitle = "考号,姓名,班级\r\n";
    for (int student = 1; student <= 1999; ++student)
        laterTitle += std::to_string(student) + ",学生,1\r\n";
    m_dir.write("latertitle.csv", qmk::ToGbk(laterTitle + "学号,姓名,班级\r\n"));
    // A NUL is refused wherever it comes from: a field, a file in UTF-16 without its byte-order mark, a
    // workbook's escape for it.
    m_dir.write("nul.csv", qmk::ToGbk(std::string("考号,姓名,班级\r\n0101,张\0三,1\r\n", 35)));
    const std::u16string utf16 = u"考号,姓名,班级\r\n0101,张三,1\r\n";
    m_dir.write("utf16.csv", std::string_view(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2));
    m_dir.write("notgbk.csv", "考号,姓名,班级\r\n0101,张三,1\r\n0102,刘䶮,1\r\n");
    const std::string overLimit(qmk::kMaxNameBytes + 1, 'x');
    m_dir.write("overlimit.csv", "0101," + overLimit + ",1\r\n");
    fixtures::WriteZip(m_dir.path() / "nul.xlsx",
                       fixtures::Workbook({{fixtures::kStringsPart, fixtures::StringsPart("<si><t>0101</t></si><si><t>张_x0000_三</t></si>")},
                                           {fixtures::kSheetPart, fixtures::SheetPart(R"(<row r="1"><c t="s"><v>0</v></c><c t="s"><v>1</v></c></row>)")}}));
    m_dir.write("comma.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,\"王,芳\",1\r\n"));
    m_dir.write("unclosed.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,\"王芳,1\r\n0102,李四,1\r\n"));
    m_dir.write("afterbreak.csv", "考号,姓名,班级\r\n0101,\"王\n芳\",1\r\n0102,刘䶮,1\r\n");
    m_dir.write("jiyi.csv", qmk::ToGbk("考号,姓名,班级\r\n0101,") + "\x95\x34\xB2\x35" + qmk::ToGbk("一,1\r\n"));
    std::filesystem::create_directory("folder.csv");
    ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
    const auto pasted = [](std::string_view text, TextSeparator separator) {
        return Pasted(qmk::NormalizePastedText(text, separator), separator);
    };
    // A refusal of a file names it.
    const std::pair<qmk::RosterImport, std::string> cases[] = {
        {Csv("short.csv"), "short.csv：第2行只有2项，每行应为“考号,姓名,班级”，请检查"},
        {Csv("empty.csv"), "empty.csv：没有读到任何学生信息，请检查"},
        {Csv("StudentInfo/none.csv"), "没有找到 StudentInfo/none.csv。"},
        {Sheet("broken.xlsx"), "broken.xlsx：Excel工作簿已损坏或格式不受支持，无法读取"},
        {Sheet("long.xlsx"), "long.xlsx：第2行的考号“1234567890123456”超过15个字节，请检查"},
        {Sheet("titleonly.xlsx"), "titleonly.xlsx：没有读到任何学生信息，请检查"},
        {pasted("0101\t张三\n", TextSeparator::Tab), "2格式有误，请检查"},
        {pasted("0101\t张三\t1\t\n", TextSeparator::Tab), "4格式有误，请检查"},
        {pasted("0101 张三 1\n", TextSeparator::Tab), "1格式有误，请检查"},
        {Csv("overlimit.csv"),
         "overlimit.csv：第1行的姓名“" + overLimit.substr(0, 64) + "……”超过2048个字节，请检查"},
        {Csv("notgbk.csv"), "notgbk.csv：第3行的姓名“刘䶮”含有学生信息表无法保存的字符“䶮”，请检查"},
        {pasted("0101\t张三\t1\n0102\t李😀\t1", TextSeparator::Tab),
         "第3行的姓名“李😀”含有学生信息表无法保存的字符“😀”，请检查"},
        {pasted(tooMany, TextSeparator::Tab), "第2001行：学生人数超过1999人，请检查"},
        {Csv("huge.csv"), "huge.csv：文件超过16MB，不是学生信息表，请检查"},
        {Csv("latertitle.csv"), "latertitle.csv：第2001行：学生人数超过1999人，请检查"},
        {Csv("nul.csv"), "nul.csv：第2行含有空字符（NUL），内容已损坏或不是文本，请检查"},
        {Csv("utf16.csv"), "utf16.csv：第1行含有空字符（NUL），内容已损坏或不是文本，请检查"},
        {pasted(std::string("0101\t张\0三\t1", 14), TextSeparator::Tab), "第2行含有空字符（NUL），内容已损坏或不是文本，请检查"},
        {Sheet("nul.xlsx"), "nul.xlsx：第1行含有空字符（NUL），内容已损坏或不是文本，请检查"},
        {Sheet(fixtures::StudentsXls()),
         "SpreadsheetStudents.xls：第5行的考号“2.5”含有数字以外的字符，与答题卡上的考号对不上，请检查"},
        {pasted("0101\t张三\t1\nA0102\t李四\t1", TextSeparator::Tab),
         "第3行的考号“A0102”含有数字以外的字符，与答题卡上的考号对不上，请检查"},
        {Csv("comma.csv"), "comma.csv：第2行的姓名“王,芳”含有英文逗号“,”，学生信息表无法保存，请检查"},
        {Csv("unclosed.csv"), "unclosed.csv：第2行的引号“\"”没有与之配对的引号，请检查"},
        {Csv("afterbreak.csv"), "afterbreak.csv：第4行的姓名“刘䶮”含有学生信息表无法保存的字符“䶮”，请检查"},
        {Csv("jiyi.csv"), "jiyi.csv：第2行的姓名“𠮷一”含有学生信息表无法保存的字符“𠮷”，请检查"},
        {Csv("folder.csv"), "folder.csv 不是文件，无法读取。"},
        {Csv("pipe.csv"), "pipe.csv 不是文件，无法读取。"},
    };
    for (const auto& [import, message] : cases) {
        EXPECT_EQ(save(import, true), Messages{message});
        expectOldRoster();
    }
    EXPECT_EQ(registered(1), "null");
}

// A student and 16 MB of line ends, or of separators on one line, as a CSV file or as pasted text: read in
// time and memory that grow with the size and no faster, and imported for what their lines hold.
TEST_F(StudentImportTest, CsvFilesAndPastedTextTakeAFewTimesTheirSize)
{
    constexpr std::size_t kSize = 16u << 20;
    const std::string student = qmk::ToGbk("考号,姓名,班级\r\n0101,张三,1\r\n");
    const std::string wide = "0102,Li,2";
    const std::string pastedStudent = "0101\t张三\t1\n";
    const std::string pastedWide = "0102\tLi\t2";
    const std::size_t pastedTabs = kSize - pastedStudent.size() - pastedWide.size();
    const Lines csvLines{"考号,姓名,班级", "0101,张三,1"};
    const struct {
        std::string name;
        std::string bytes;
        Lines lines;
    } files[] = {
        {"lf.csv", student + std::string(kSize - student.size(), '\n'), csvLines},
        {"crlf.csv", student + fixtures::Repeated("\r\n", (kSize - student.size()) / 2), csvLines},
        {"commas.csv", student + wide + std::string(kSize - student.size() - wide.size(), ','),
         {"考号,姓名,班级", "0101,张三,1", "0102,Li,2"}},
    };
    for (const auto& file : files)
        m_dir.write(file.name, file.bytes);
    const struct {
        std::string name;
        std::string text;
        Lines lines;
        std::string error;
    } texts[] = {
        {"line ends", pastedStudent + std::string(kSize - pastedStudent.size(), '\n'), {"考号,姓名,0", "0101,张三,1"}, ""},
        // The wide line has its two tabs and those after it: one field more than tabs.
        {"tabs", pastedStudent + pastedWide + std::string(pastedTabs, '\t'), {},
         std::to_string(pastedTabs + 3) + "格式有误，请检查"},
    };
    const auto measured = [](const std::string& name, auto import) {
        const PeakMemoryGrowth memory;
        const auto started = ThreadCpuTime();
        const qmk::RosterImport imported = import();
        const auto work = std::chrono::duration_cast<std::chrono::milliseconds>(ThreadCpuTime() - started);
        std::cout << name << ": " << work.count() << " ms, " << (memory.bytes() >> 20) << " MB\n";
        EXPECT_LT(memory.bytes(), 4 * kSize) << name;
        EXPECT_LT(work, std::chrono::seconds(5) * kSanitizerSlowdown) << name;
        return imported;
    };
    for (const auto& file : files) {
        const qmk::RosterImport imported = measured(file.name, [&] { return Csv(file.name); });
        EXPECT_EQ(imported.error, "") << file.name;
        EXPECT_EQ(imported.lines, file.lines) << file.name;
    }
    for (const auto& text : texts) {
        const qmk::RosterImport imported = measured(text.name, [&] {
            return Pasted(qmk::NormalizePastedText(text.text, TextSeparator::Tab),
                                             TextSeparator::Tab);
        });
        EXPECT_EQ(imported.error, text.error) << text.name;
        EXPECT_EQ(imported.lines, text.lines) << text.name;
    }
}

// A whole grade as a school keeps it, the most a roster takes: a caption row above the title, exam
// numbers of 15 digits, names as long as a roster takes and as long as a school's run, classes as text
// of the 32 bytes a roster takes and as numbers. Saved from a spreadsheet as CSV in UTF-8 with a
// byte-order mark and in GBK, as "Unicode text" (UTF-16, tab-separated) and as a workbook, every student
// is taken from each.
TEST_F(StudentImportTest, AWholeGradeIsTakenFromEveryFormASpreadsheetSavesItIn)
{
    std::string longestName;
    while (qmk::GbkByteLength(longestName) < qmk::kMaxNameBytes)
        longestName += "张";
    const std::string longClass = "高一（12）班（物理化学生物方向）";
    ASSERT_EQ(qmk::GbkByteLength(longClass), qmk::kMaxClassBytes);
    const std::string caption = "2023级高一年级学生名单（共1999人）";
    std::vector<std::vector<std::string>> sheet{{caption, "", ""}, {"考号", "姓名", "班级"}};
    fixtures::Rows workbook{{caption}, {std::string("考号"), std::string("姓名"), std::string("班级")}};
    Lines roster{"考号,姓名,班级"};
    for (int student = 1; student <= CQMKApp::kMaxStudents; ++student) {
        const std::string number = std::to_string(202301000000000LL + student);
        const std::string name = student % 3 == 0 ? longestName : "阿卜杜热合曼·阿卜杜克热木·买买提";
        const int classNumber = student % 20 + 1;
        const std::string className = student % 2 ? longClass : std::to_string(classNumber);
        sheet.push_back({number, name, className});
        workbook.push_back({number, name, student % 2 ? fixtures::Cell{longClass} : fixtures::Cell{double(classNumber)}});
        roster.push_back(number + "," + name + "," + className);
    }
    const auto joined = [&](const std::string& separator) {
        std::string text;
        for (const std::vector<std::string>& row : sheet)
            text += row[0] + separator + row[1] + separator + row[2] + "\r\n";
        return text;
    };
    m_dir.write("utf8bom.csv", "\xEF\xBB\xBF" + joined(","));
    m_dir.write("gbk.csv", qmk::ToGbk(joined(",")));
    m_dir.write("unicode.txt", fixtures::Utf16WithBom(joined("\t"), std::endian::little));
    fixtures::WriteXlsx(m_dir.path() / "grade.xlsx", workbook);

    const std::pair<const char*, qmk::RosterImport> imports[] = {
        {"utf8bom.csv", Csv("utf8bom.csv", 15)},
        {"gbk.csv", Csv("gbk.csv", 15)},
        {"unicode.txt", Csv("unicode.txt", 15)},
        {"grade.xlsx", Sheet(m_dir.path() / "grade.xlsx", 15)},
    };
    for (const auto& [file, import] : imports) {
        EXPECT_EQ(import.error, "") << file;
        EXPECT_EQ(import.lines, roster) << file;
        EXPECT_EQ(save(import, true), Messages{"导入成功"}) << file;
        EXPECT_EQ(rosterLines(), roster) << file;
    }
}

// A name of the longest length a roster takes comes back from the roster file as it was imported, and
// from result.csv and the backup beside the longest of everything else a row holds: 100 answer cells
// judged wrong with all eight letters, the largest total, exam number and class.
TEST_F(StudentImportTest, ANameAtTheLimitSurvivesTheRosterAndTheResultFiles)
{
    std::string longest;
    while (longest.size() < qmk::kMaxNameBytes / 2 * 3)
        longest += "张";
    ASSERT_EQ(qmk::GbkByteLength(longest), qmk::kMaxNameBytes);
    m_dir.write("in.csv", qmk::ToGbk("考号,姓名,班级\r\n0101," + longest + ",1\r\n"));
    EXPECT_EQ(save(Csv("in.csv")), Messages{"导入成功"});
    const auto students = qmk::ReadRoster("初一");
    ASSERT_TRUE(students && students->size() == 1);
    EXPECT_EQ(students->front().strName, longest);

    constexpr int kQuestions = 100;
    CQMKApp key;
    key.m_nQuestionCount = kQuestions;
    ResultTable table;
    table.setTitles(ResultTable::TitlesForKey(key));
    const int row = table.insertTopRow();
    const std::string fixed[] = {"1999", "123456789012345", longest, "十六个字的班级名称十六个字的班级", qmk::FormatFixed(kQuestions * 9999.0, 1)};
    for (int column = ResultTable::kSequence; column < ResultTable::kFirstQuestion; ++column)
        table.setCell(row, column, fixed[column]);
    for (int slot = 1; slot <= kQuestions; ++slot) {
        key.m_nItemNo[static_cast<std::size_t>(slot)] = slot;
        key.m_strAnswer[static_cast<std::size_t>(slot)] = "A";
        table.setCell(row, ResultTable::kFirstQuestion - 1 + slot, "【ABCDEFGH】");
    }

    const qmk::ResultFileRead result = qmk::ParseResultFile(qmk::JoinGbkLines(ResultFileLines(table, key)));
    ASSERT_TRUE(result.content) << result.refusal;
    ASSERT_EQ(result.content->rows.size(), 1u);
    EXPECT_EQ(result.content->rows[0].name(), longest);

    BackupRestore::Parsed backup = BackupRestore::Parse(qmk::JoinGbkLines(BackupFileLines(key, table)));
    ASSERT_TRUE(backup.backup) << backup.reason;
    ResultTable restored;
    std::move(*backup.backup).applyRows(restored);
    EXPECT_EQ(restored.cell(0, ResultTable::kName), longest);
}

TEST_F(StudentImportTest, AnXlsReaderThatCrashesIsADamagedWorkbook)
{
    const char* const configured = std::getenv("QMK_XLS_READER");
    const std::string helper = configured ? configured : "";
    ::setenv("QMK_XLS_READER", QMK_XLS_STAND_IN, 1);
    m_dir.write("crash.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + " abort");
    const qmk::RosterImport import = Sheet("crash.xls");
    ::setenv("QMK_XLS_READER", helper.c_str(), 1);
    EXPECT_EQ(save(import, true), Messages{"crash.xls：Excel工作簿已损坏或格式不受支持，无法读取"});
    expectOldRoster();
    EXPECT_EQ(registered(1), "null");
}

TEST_F(StudentImportTest, RosterChosenAsItsOwnCsvSourceSurvives)
{
    save(Csv("StudentInfo/初一.csv", 1));
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,班级", "9,旧学生,9"}));
}

TEST_F(StudentImportTest, WithoutStudentInfoFolderNothingIsReportedAsImported)
{
    std::filesystem::remove_all("StudentInfo");
    const auto messages = save(Pasted("考号 姓名 班级\n1 甲 1", TextSeparator::Blank));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("中包含无效的路径。"), std::string::npos);
    EXPECT_EQ(registered(1), "null");
}

TEST_F(StudentImportTest, RegistersTheGradeOnceInTheFirstFreeKey)
{
    const auto file = qmk::SettingsFile();
    const auto section = qmk::settings::GradeStudentInfoIn;
    file.write(section, "1", "初二");
    file.write(section, "3", "初三");
    EXPECT_TRUE(qmk::RegisterRosterGrade("初一", false));
    EXPECT_TRUE(qmk::RegisterRosterGrade("初一", false));
    EXPECT_EQ(registered(2), "初一");
    EXPECT_EQ(registered(4), "null");

    file.write(section, "12", "初一");
    EXPECT_TRUE(qmk::RegisterRosterGrade("初一", false));
    EXPECT_EQ(registered(12), "初一") << "only spreadsheet imports remove later copies";
    EXPECT_TRUE(qmk::RegisterRosterGrade("初一", true));
    EXPECT_EQ(registered(2), "初一");
    EXPECT_EQ(registered(12), "null");
}

TEST_F(StudentImportTest, FullRegistrationIsReportedInsteadOfSuccess)
{
    const auto file = qmk::SettingsFile();
    for (int key = 1; key <= 25; ++key)
        file.write(qmk::settings::GradeStudentInfoIn, std::to_string(key), "g" + std::to_string(key));
    const auto messages = save(Pasted("考号 姓名 班级\n0001 甲 1", TextSeparator::Blank));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0], "导入成功");
    EXPECT_NE(messages[0].find("已满25个"), std::string::npos);
    EXPECT_EQ(rosterLines(), Lines({"考号,姓名,0", "0001,甲,1"})) << "the roster itself is saved";
}

} // namespace
