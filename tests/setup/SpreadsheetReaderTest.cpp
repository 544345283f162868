// The spreadsheet reader on real .xls and .xlsx workbooks, good and broken.
#include "SpreadsheetFixtures.h"
#include "SpreadsheetReader.h"
#include "XlsxParts.h"

#include "CpuTime.h"
#include "PeakMemory.h"
#include "SanitizerSlowdown.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <map>

namespace {

using fixtures::kRelsXml;
using fixtures::kSheetPart;
using fixtures::kStringsPart;
using fixtures::kStylesPart;
using fixtures::Parts;
using fixtures::Repeated;
using fixtures::SheetPart;
using fixtures::StringsPart;
using fixtures::Workbook;
using fixtures::WriteZip;
using qmk::SpreadsheetReader;
namespace err = qmk::spreadsheet_error;

// Xls reads the committed workbook. The two xlsx sources are written on the spot, one with shared
// strings and one with constant memory, which gives inline strings.
enum class Source { Xls, XlsxShared, XlsxInline };

std::filesystem::path Workbook(Source source)
{
    if (source == Source::Xls)
        return fixtures::StudentsXls();
    const auto path = std::filesystem::current_path() / "students.xlsx";
    // The same rows go into every xlsx source, so all three sources share one expected table.
    fixtures::WriteXlsx(path, fixtures::StudentRows(), source == Source::XlsxInline);
    return path;
}

class SpreadsheetReaderTest : public ::testing::TestWithParam<Source> {
protected:
    ScopedWorkDir m_dir;
};

TEST_P(SpreadsheetReaderTest, GivesCellTextsAsTheSpreadsheetProgramDoes)
{
    SpreadsheetReader reader;
    // The 3 keeps columns 0 to 2. Rows count from 1, so expected row i is read as row i+1.
    ASSERT_TRUE(reader.open(Workbook(GetParam()), 3)) << reader.error();
    // Texts appear as the spreadsheet shows them. Numbers are in general form (102, 2.5), the date
    // serial 45000 shows as a number and the formula gives its cached 104. Spaces, commas and line
    // breaks are kept, a missing cell is empty, and the row past the last one is empty in every
    // column.
    const std::vector<std::vector<std::string>> expected{
        {"考号", "姓名", "班级"},
        {"0101", "张三", "1"},
        {"102", "李,四", "2"},
        {"20230101001", "王\n五", "03"},
        {"2.5", " 赵六 ", "45000"},
        {"0606", "钱七", "104"},
        {"", "孙八", "5"},
        {"0808", "周九", "6"},
        {"", "", ""},
    };
    for (std::size_t row = 0; row < expected.size(); ++row) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(reader.text(static_cast<int>(row) + 1, column), expected[row][static_cast<std::size_t>(column)])
                << "row " << row + 1 << " column " << column;
    }
}

TEST_P(SpreadsheetReaderTest, KeepsOnlyTheColumnsAsked)
{
    SpreadsheetReader reader;
    // Only column 0 is kept, so column 1 reads empty even though the sheet holds names there.
    ASSERT_TRUE(reader.open(Workbook(GetParam()), 1));
    EXPECT_EQ(reader.text(2, 0), "0101");
    EXPECT_EQ(reader.text(2, 1), "");
}

// Each parameterized test runs once for each source.
INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetReaderTest,
                         ::testing::Values(Source::Xls, Source::XlsxShared, Source::XlsxInline));

// Exam numbers are often kept as numbers formatted "0000": they read as the sheet shows them.
TEST(SpreadsheetReaderXlsx, NumbersKeepTheLeadingZerosTheirFormatShows)
{
    ScopedWorkDir dir;
    // A format of zeros pads an integer to as many digits as it has zeros; a wider number such as
    // 12345 keeps its own digits. A leading # and a second section for negatives leave that
    // unchanged. A fraction (15.5), a negative (-7), a single 0, a 0.00 format and a date format
    // all give the general form.
    const struct {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {153, "0000", "0153"},     {12, "000000_ ", "000012"}, {0, "0000", "0000"},
        {12345, "0000", "12345"},  {153, "#0000", "0153"},     {153, "0000;[Red]-0000", "0153"},
        {153, "0", "153"},         {153, "0.00", "153"},       {15.5, "0000", "15.5"},
        {-7, "0000", "-7"},        {45000, "yyyy-mm-dd", "45000"},
    };
    fixtures::Rows rows;
    for (const auto& c : cases)
        rows.push_back({fixtures::FormattedNumber{c.value, c.format}});
    fixtures::WriteXlsx("formats.xlsx", rows);
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open("formats.xlsx", 1)) << reader.error();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(reader.text(static_cast<int>(i) + 1, 0), cases[i].text) << cases[i].format << " " << cases[i].value;
}

// Workbooks LibreOffice Calc saved as .xls read as the same sheets saved as .xlsx: text cells left empty
// (which the .xls keeps as empty shared strings) and numbers shown through a format of zeros.
TEST(SpreadsheetReaderXls, ReadsWhatTheSameSheetAsXlsxGives)
{
    // Each .xls is compared against its .xlsx over rows 1 to 5 and columns 0 to 3. That range
    // reaches past the data, so empty cells must agree as well.
    for (const std::string name : {"CalcTypedStudents", "CalcZeroFormatStudents"}) {
        SpreadsheetReader xls;
        SpreadsheetReader xlsx;
        ASSERT_TRUE(xls.open(fixtures::CalcStudents(name + ".xls"), 4)) << name << ": " << xls.error();
        ASSERT_TRUE(xlsx.open(fixtures::CalcStudents(name + ".xlsx"), 4)) << name << ": " << xlsx.error();
        for (int row = 1; row <= 5; ++row) {
            for (int column = 0; column < 4; ++column)
                EXPECT_EQ(xls.text(row, column), xlsx.text(row, column)) << name << " row " << row << " column " << column;
        }
    }
    SpreadsheetReader zeros;
    ASSERT_TRUE(zeros.open(fixtures::CalcStudents("CalcZeroFormatStudents.xls"), 1));
    // Exam numbers 1 and 102 under the 0000 format read as 0001 and 0102 from the .xls too.
    EXPECT_EQ(zeros.text(2, 0), "0001");
    EXPECT_EQ(zeros.text(3, 0), "0102");
}

TEST(SpreadsheetNumberText, ConvertsLikeTheSpreadsheetProgram)
{
    // General form keeps up to 15 significant digits. 0.1 + 0.2 reads as 0.3, the 11-digit
    // 20230101001 stays whole, 1e20 becomes 1E+20, and 123456789012345678 rounds to
    // 1.23456789012346E+17.
    const std::pair<double, const char*> cases[] = {
        {101, "101"}, {2.5, "2.5"}, {20230101001, "20230101001"}, {0.1 + 0.2, "0.3"},
        {-3, "-3"},   {0, "0"},     {1e20, "1E+20"},             {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qmk::SpreadsheetNumberText(value), text) << value;
}

TEST(SpreadsheetReaderErrors, RefusesWhatIsNoReadableWorkbook)
{
    ScopedWorkDir dir;
    const auto xls = fixtures::StudentsXls();
    std::ifstream in(xls, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first 700 bytes of a real .xls are recognised as a workbook and then refused as damaged.
    dir.write("truncated.xls", bytes.substr(0, 700));
    // Text under an .xls name is not a workbook, so the extension alone does not decide.
    dir.write("text.xls", "考号,姓名,班级\r\n0101,张三,1\r\n");
    dir.write("empty.xlsx", "");
    // A zip archive without the workbook part is not a workbook. An archive that has a workbook
    // but broken parts is damaged instead.
    WriteZip(dir.path() / "noworkbook.xlsx", {{"content.xml", "<a/>"}});
    const auto sheet = [](const std::string& xml) { return Workbook({{kSheetPart, xml}}); };
    // The c element is never closed.
    WriteZip(dir.path() / "badxml.xlsx", sheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
    // A shared-string index past the strings the workbook holds is refused as damaged rather than
    // read as empty.
    WriteZip(dir.path() / "badindex.xlsx", sheet(R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)"));
    // The reference 1A puts the row before the column, so it cannot be parsed.
    WriteZip(dir.path() / "badref.xlsx", sheet(R"(<worksheet><sheetData><row r="1"><c r="1A"><v>1</v></c></row></sheetData></worksheet>)"));
    // A workbook that lists no sheets gets its own error.
    WriteZip(dir.path() / "nosheet.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"},
                                           {"xl/_rels/workbook.xml.rels", kRelsXml}});
    // A directory and a named pipe under workbook names both count as files that cannot be opened.
    std::filesystem::create_directory(dir.path() / "folder.xls");
    ::mkfifo((dir.path() / "pipe.xls").c_str(), 0600); // opening it for reading would wait forever

    const std::pair<const char*, const char*> cases[] = {
        {"missing.xls", err::kCannotOpen},    {"truncated.xls", err::kDamaged}, {"text.xls", err::kNotWorkbook},
        {"empty.xlsx", err::kNotWorkbook},    {"noworkbook.xlsx", err::kNotWorkbook},
        {"badxml.xlsx", err::kDamaged},       {"badindex.xlsx", err::kDamaged}, {"badref.xlsx", err::kDamaged},
        {"nosheet.xlsx", err::kNoSheet},     {"folder.xls", err::kCannotOpen}, {"pipe.xls", err::kCannotOpen},
    };
    for (const auto& [name, error] : cases) {
        SpreadsheetReader reader;
        EXPECT_FALSE(reader.open(dir.path() / name, 3)) << name;
        EXPECT_EQ(reader.error(), error) << name;
        // After a failed open every cell reads empty.
        EXPECT_EQ(reader.text(1, 0), "") << name;
    }
}

// ` name0="value" name1="value" ...`
std::string Attributes(const std::string& name, int count, const std::string& value)
{
    std::string attributes;
    for (int i = 0; i < count; ++i)
        attributes += " " + name + std::to_string(i) + "=\"" + value + "\"";
    return attributes;
}

// Rows from `first` on, each of `cells` cells that refer to shared string 0.
std::string SharedRows(int first, int rows, int cells)
{
    std::string xml;
    // The cells carry no r reference, so each one takes the next column in its row.
    for (int row = first; row < first + rows; ++row)
        xml += "<row r=\"" + std::to_string(row) + "\">" + Repeated(R"(<c t="s"><v>0</v></c>)", cells) + "</row>";
    return xml;
}

// Small archives whose parts would take the reader's stack, memory or time without end: nesting, many
// or long strings, a sheet referring to a long string from every cell, expanding entities, tags no
// program writes. Each is refused as damaged.
TEST(SpreadsheetReaderErrors, RefusesWorkbooksBeyondWhatAStudentListHolds)
{
    ScopedWorkDir dir;
    // Nesting is refused by depth: 200000 levels inside a string or a value, and 63 elements
    // inside the sheet part's own wrapping.
    const std::string deep = Repeated("<a>", 200'000) + Repeated("</a>", 200'000);
    const std::u16string utf16 = u"<sst><si><t>only</t></si></sst>";
    // Each case lies one past a limit. The limits are 300000 strings, 32767 characters in a string
    // counted across all its runs (4 × 8192 = 32768), row 100000, 64 attributes on one element,
    // and 64 namespaces in scope (33 on sst plus 32 on si make 65). A DTD, a UTF-16 part and a
    // Latin-1 declaration are refused at any size.
    const std::pair<const char*, Parts> cases[] = {
        {"string nested 200000 deep", {{kStringsPart, StringsPart("<si><t>" + deep + "</t></si>")}}},
        {"value nested 200000 deep",
         {{kSheetPart, SheetPart(R"(<row r="1"><c r="A1"><v>)" + deep + "</v></c></row>")}}},
        {"sheet nested 65 deep", {{kSheetPart, SheetPart(Repeated("<a>", 63) + Repeated("</a>", 63))}}},
        {"300001 strings", {{kStringsPart, StringsPart(Repeated("<si/>", 300'001))}}},
        {"string of 32768 characters",
         {{kStringsPart, StringsPart("<si><t>" + std::string(32768, 'a') + "</t></si>")}}},
        {"runs of 32768 characters",
         {{kStringsPart, StringsPart("<si>" + Repeated("<r><t>" + std::string(8192, 'a') + "</t></r>", 4) + "</si>")}}},
        {"a string in 1200 cells, 39 MB",
         {{kStringsPart, StringsPart("<si><t>" + std::string(32767, 'a') + "</t></si>")},
          {kSheetPart, SheetPart(SharedRows(1, 400, 3))}}},
        {"cell in row 100001", {{kSheetPart, SheetPart(SharedRows(100'001, 1, 1))}}},
        {"65 attributes", {{kStringsPart, "<sst><si" + Attributes("a", 65, ">") + "><t>only</t></si></sst>"}}},
        {"65 namespaces in scope",
         {{kStringsPart, "<sst" + Attributes("xmlns:a", 33, "x") + "><si" + Attributes("xmlns:b", 32, "x")
                             + "><t>only</t></si></sst>"}}},
        {"entities of a DTD",
         {{kStringsPart, R"(<!DOCTYPE sst [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
                         "<sst><si><t>&b;</t></si></sst>"}}},
        {"UTF-16", {{kStringsPart, std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)}}},
        {"Latin-1", {{kStringsPart, R"(<?xml version="1.0" encoding="ISO-8859-1"?><sst><si><t>only</t></si></sst>)"}}},
    };
    // Every case overwrites the same archive name, so each case reads only its own parts.
    for (const auto& [name, parts] : cases) {
        WriteZip("hostile.xlsx", Workbook(parts));
        SpreadsheetReader reader;
        EXPECT_FALSE(reader.open("hostile.xlsx", 3)) << name;
        EXPECT_EQ(reader.error(), err::kDamaged) << name;
    }
}

// Just within every bound a workbook reads as usual.
TEST(SpreadsheetReaderXlsx, ReadsWorkbooksAtTheBounds)
{
    ScopedWorkDir dir;
    const std::string longest(32767, 'a');
    // String 0 holds the longest allowed 32767 characters. String 1 sits under 64 namespaces in
    // scope and inside a t with 64 attributes. The sheet nests 62 elements, one short of the
    // refused 63, and refers to string 1 from row 100000.
    WriteZip("bounds.xlsx",
             Workbook({{kStringsPart, "<sst" + Attributes("xmlns:a", 32, "x") + "><si><t>" + longest + "</t></si><si"
                                          + Attributes("xmlns:b", 32, "x") + "><t" + Attributes("c", 64, ">")
                                          + ">last</t></si></sst>"},
                       {kSheetPart, SheetPart(SharedRows(1, 1, 1) + Repeated("<a>", 62) + Repeated("</a>", 62)
                                              + R"(<row r="100000"><c t="s"><v>1</v></c></row>)")}}));
    SpreadsheetReader reader;
    ASSERT_TRUE(reader.open("bounds.xlsx", 3)) << reader.error();
    EXPECT_EQ(reader.text(1, 0), longest);
    EXPECT_EQ(reader.text(100'000, 0), "last");
}

// A workbook of 13 million empty strings in 93 KB is read within a bounded time and memory; relationships
// are kept no more than strings are.
TEST(SpreadsheetReaderErrors, ManyElementsTakeNeitherMuchTimeNorMuchMemory)
{
    ScopedWorkDir dir;
    // 13 million <si/> lie far past the 300000-string limit, so the open must fail, and it must do
    // so within the time and memory bounds below.
    WriteZip("strings.xlsx", Workbook({{kStringsPart, StringsPart(Repeated("<si/>", 13'000'000))}}));
    WriteZip("relationships.xlsx",
             Workbook({{"xl/_rels/workbook.xml.rels",
                        "<Relationships>" + Repeated(R"(<Relationship Id="r" Type="t" Target="x"/>)", 1'000'000)
                            + kRelsXml.substr(std::string_view("<Relationships>").size())}}));
    const std::pair<const char*, bool> cases[] = {{"strings.xlsx", false}, {"relationships.xlsx", true}};
    for (const auto& [name, readable] : cases) {
        const PeakMemoryGrowth memory;
        const auto started = ThreadCpuTime();
        SpreadsheetReader reader;
        EXPECT_EQ(reader.open(name, 3), readable) << name;
        // Measures this thread's CPU time, scaled for sanitizer builds, and the growth of peak
        // memory, which must stay below 200 MiB (200 << 20 bytes).
        EXPECT_LT(ThreadCpuTime() - started, std::chrono::seconds(5) * kSanitizerSlowdown) << name;
        EXPECT_LT(memory.bytes(), 200 << 20) << name;
        EXPECT_EQ(reader.text(1, 0), readable ? "only" : "") << name;
    }
}

// A format code longer than the spreadsheet program takes, or more cell formats than it keeps, are not
// its own: the numbers read in general form, rather than padded to a million digits.
TEST(SpreadsheetReaderXlsx, FormatsBeyondTheProgramsLimitsLeaveNumbersInGeneralForm)
{
    ScopedWorkDir dir;
    const auto styles = [](const std::string& code, int cellFormats) {
        // One custom format with id 164, and cellFormats entries that all point to it; the cell
        // uses entry 0.
        return "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"" + code + "\"/></numFmts><cellXfs>"
               + Repeated("<xf numFmtId=\"164\"/>", static_cast<std::size_t>(cellFormats)) + "</cellXfs></styleSheet>";
    };
    // 255 zeros is the longest code taken and gives 252 zeros before 153; 256 zeros or more leave
    // the general form. 65536 cell formats are kept, while 65537 leave the general form.
    const struct {
        std::string code;
        int cellFormats;
        std::string text;
    } cases[] = {
        {"0000", 65536, "0153"},
        {std::string(255, '0'), 1, std::string(252, '0') + "153"},
        {std::string(256, '0'), 1, "153"},
        {std::string(1'000'000, '0'), 1, "153"},
        {"0000", 65537, "153"},
    };
    for (const auto& c : cases) {
        WriteZip("formats.xlsx", Workbook({{kStylesPart, styles(c.code, c.cellFormats)},
                                           {kSheetPart, SheetPart(R"(<row r="1"><c s="0"><v>153</v></c></row>)")}}));
        SpreadsheetReader reader;
        ASSERT_TRUE(reader.open("formats.xlsx", 1)) << reader.error();
        EXPECT_EQ(reader.text(1, 0), c.text) << c.code.size() << " " << c.cellFormats;
    }
}

} // namespace
