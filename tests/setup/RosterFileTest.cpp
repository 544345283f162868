// The roster file and the student list window's rules, without the window.
#include "QMKApp.h"
#include "RosterFile.h"
#include "StudentList.h"

#include "Gbk.h"
#include "TextFile.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using qmk::StudentList;

std::string Bytes(const std::filesystem::path& path) { return qmk::ReadFileBytes(path).value_or("<none>"); }

class RosterTest : public ::testing::Test {
protected:
    // The body runs after m_dir is built, so the relative folder is created inside the scratch
    // directory.
    RosterTest() { std::filesystem::create_directory("StudentInfo"); }
    void writeRoster(std::string_view utf8) { m_dir.write("StudentInfo/初一.csv", qmk::ToGbk(utf8)); }
    std::string roster() const { return Bytes(m_dir.path() / "StudentInfo/初一.csv"); }

    ScopedWorkDir m_dir;
};

TEST(RosterLine, SplitsAtEveryCommaAndFillsMissingFields)
{
    // Missing fields become empty strings, and anything past the third field is dropped, as with
    // "a,b,c,d".
    const std::pair<const char*, StudentEntry> cases[] = {
        {"0101,张三,1", {"0101", "张三", "1"}}, {"0101,张三", {"0101", "张三", ""}}, {"0101", {"0101", "", ""}},
        {"", {"", "", ""}},                     {"a,b,c,d", {"a", "b", "c"}},     {",,", {"", "", ""}},
    };
    for (const auto& [line, student] : cases) {
        const StudentEntry split = qmk::SplitRosterLine(line);
        EXPECT_EQ(split.strCode, student.strCode) << line;
        EXPECT_EQ(split.strName, student.strName) << line;
        EXPECT_EQ(split.strClass, student.strClass) << line;
    }
}

TEST_F(RosterTest, WritesTitleThenRowsInGbkWithCrLf)
{
    // The empty code is written as an empty first field, as shown by the ",李四,2" row.
    ASSERT_TRUE(qmk::WriteRoster("初一", {{"0101", "张三", "1"}, {"", "李四", "2"}}));
    EXPECT_EQ(roster(), qmk::ToGbk("考号,姓名,班级\r\n0101,张三,1\r\n,李四,2\r\n"));
    const auto students = qmk::ReadRoster("初一");
    ASSERT_TRUE(students);
    ASSERT_EQ(students->size(), 2u);
    EXPECT_EQ((*students)[1].strName, "李四");
}

TEST_F(RosterTest, WritingWithoutTheStudentInfoFolderFailsAndSaysWhy)
{
    // Without the folder the write fails, the error text contains the invalid-path phrase, and the
    // writer does not create the folder.
    std::filesystem::remove("StudentInfo");
    EXPECT_FALSE(qmk::WriteRoster("初一", {{"0101", "张三", "1"}}));
    EXPECT_NE(qmk::RosterWriteError("初一").find("中包含无效的路径。"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("StudentInfo"));
}

TEST_F(RosterTest, GradingLoadsAtMost1999StudentsFromSlot1)
{
    // The title ends with a bare LF and the rows with CRLF. Of the 2500 rows only 1999 are loaded,
    // into slots 1 through 1999, and slot 0 is left alone.
    std::string text = "title\n";
    for (int i = 1; i <= 2500; ++i)
        text += std::to_string(i) + ",n" + std::to_string(i) + ",1\r\n";
    writeRoster(text);
    auto slots = std::make_unique<std::array<StudentEntry, CQMKApp::kRosterSlots>>();
    (*slots)[0].strCode = "untouched";
    EXPECT_EQ(qmk::LoadRosterSlots("初一", *slots), 1999);
    EXPECT_EQ((*slots)[0].strCode, "untouched");
    EXPECT_EQ((*slots)[1].strCode, "1");
    EXPECT_EQ((*slots)[1999].strName, "n1999");

    // A one-row roster overwrites only slot 1 and returns 1. The missing class becomes empty, and
    // slot 2 keeps "2" from the load before.
    writeRoster("title\r\n7,short\r\n");
    EXPECT_EQ(qmk::LoadRosterSlots("初一", *slots), 1);
    EXPECT_EQ((*slots)[1].strClass, "");
    EXPECT_EQ((*slots)[2].strCode, "2") << "slots past the count keep what they held";

    // A missing roster gives nullopt and leaves every slot as it was.
    EXPECT_EQ(qmk::LoadRosterSlots("初二", *slots), std::nullopt);
    EXPECT_EQ((*slots)[1].strCode, "7");
}

TEST_F(RosterTest, ListLoadsOneClassOrTheWholeGrade)
{
    // The filter "2" matches both "2" and "02", so two rows load. The whole grade also includes
    // "4,d", which has no class.
    writeRoster("考号,姓名,班级\r\n1,a,2\r\n2,b,02\r\n3,c,1\r\n4,d\r\n");
    StudentList list;
    ASSERT_TRUE(list.load("初一", qmk::ClassFilter::FromText("2")));
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[1].strCode, "2");
    ASSERT_TRUE(list.load("初一", qmk::ClassFilter()));
    EXPECT_EQ(list.rows().size(), 4u);
    // A failed load empties the rows instead of keeping the last grade's rows.
    EXPECT_FALSE(list.load("初二", qmk::ClassFilter()));
    EXPECT_TRUE(list.rows().empty());
}

TEST(StudentListRules, RefusesStudentsThatWouldBreakTheRoster)
{
    // A code must be digits only, but an empty code passes and leading zeros are allowed. A name
    // must be non-empty, contain no ASCII comma and contain only characters GBK can store, which 䶮
    // is not.
    const std::pair<StudentEntry, const char*> cases[] = {
        {{"12a", "张三", "1"}, "学生考号只能为数字串，请检查"},
        {{"12", "", "1"}, "请输入学生姓名"},
        {{"12", "张,三", "1"}, "学生姓名中不能含有英文逗号“,”，请检查"},
        {{"12", "刘䶮", "1"}, "学生姓名中含有学生信息表无法保存的字符“䶮”，请检查"},
        {{"", "张三", "1"}, nullptr},
        {{"0012", "张三", "1"}, nullptr},
    };
    for (const auto& [student, refusal] : cases) {
        const auto result = StudentList::CheckNewStudent(student);
        EXPECT_EQ(result.value_or(""), refusal ? refusal : "") << student.strCode << "/" << student.strName;
    }
}

TEST(StudentListRules, RefusesA2000thStudent)
{
    StudentList list;
    const StudentEntry student{"1", "张三", "1"};
    // Each of the kMaxStudents inserts passes CheckAdd, and the next one is refused with the limit
    // message.
    for (int i = 0; i < CQMKApp::kMaxStudents; ++i) {
        ASSERT_FALSE(list.CheckAdd(student));
        list.insert(student, std::nullopt, "初一");
    }
    EXPECT_EQ(list.CheckAdd(student).value_or(""), "学生人数已达1999人，不能再增加");
}

TEST(StudentListRules, InsertsAfterTheSelectionOrAtTheTop)
{
    // Insert positions follow the grade list: no selection or row 0 gives the top, and row 2 gives
    // 3.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 0}, {0, 0}, {2, 3}};
    for (const auto& [selection, position] : cases) {
        StudentList list;
        for (const char* code : {"1", "2", "3", "4"})
            list.insert({code, "n", "1"}, std::nullopt, "初一");
        EXPECT_EQ(list.insert({"new", "n", "1"}, selection, "初一"), position);
        EXPECT_EQ(list.rows()[static_cast<std::size_t>(position)].strCode, "new");
    }
}

TEST_F(RosterTest, SavesToTheGradeLastViewedAndRefusesAnEmptyList)
{
    writeRoster("考号,姓名,班级\r\n1,a,1\r\n2,b,2\r\n");
    StudentList list;
    ASSERT_TRUE(list.load("初一", qmk::ClassFilter()));
    // The list was loaded from 初一, so the 初二 passed here is ignored. The row goes after selection
    // 1, giving 1, 2, 3, and removing row 0 leaves 2, 3 to save.
    list.insert({"3", "c", "1"}, 1, "初二");
    list.removeAt(0);
    EXPECT_EQ(list.save(), std::make_pair(true, std::string("保存成功！")));
    EXPECT_EQ(roster(), qmk::ToGbk("考号,姓名,班级\r\n2,b,2\r\n3,c,1\r\n"));

    list.removeAt(0);
    list.removeAt(0);
    // An empty list is refused, and the roster on disk keeps its last saved rows.
    EXPECT_EQ(list.save(), std::make_pair(false, std::string("学生信息列表为空，不能保存")));
    EXPECT_EQ(roster(), qmk::ToGbk("考号,姓名,班级\r\n2,b,2\r\n3,c,1\r\n"));

    StudentList fresh;
    fresh.insert({"9", "z", "1"}, std::nullopt, "初二");
    EXPECT_EQ(fresh.grade(), "初二") << "before any view the grade selected at the first add owns the list";
}

} // namespace
