// The spreadsheet reader on real .xls and .xlsx workbooks, good and broken.
#include "SpreadsheetFixtures.h"
#include "SpreadsheetReader.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zip.h>

#include <fstream>

namespace {

using qmk::SpreadsheetReader;
namespace err = qmk::spreadsheet_error;

enum class Source { Xls, XlsxShared, XlsxInline };

std::filesystem::path Workbook(Source source)
{
    if (source == Source::Xls)
        return fixtures::StudentsXls();
    const auto path = std::filesystem::current_path() / "students.xlsx";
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
    ASSERT_TRUE(reader.open(Workbook(GetParam()), 3)) << reader.error();
    // FreeXL hands out no formula results, so an .xls formula cell reads as empty.
    const std::string formula = GetParam() == Source::Xls ? "" : "104";
    const std::vector<std::vector<std::string>> expected{
        {"考号", "姓名", "班级"},
        {"0101", "张三", "1"},
        {"102", "李,四", "2"},
        {"20230101001", "王\n五", "03"},
        {"2.5", " 赵六 ", "45000"},
        {"0606", "钱七", formula},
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
    ASSERT_TRUE(reader.open(Workbook(GetParam()), 1));
    EXPECT_EQ(reader.text(2, 0), "0101");
    EXPECT_EQ(reader.text(2, 1), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, SpreadsheetReaderTest,
                         ::testing::Values(Source::Xls, Source::XlsxShared, Source::XlsxInline));

// Exam numbers are often kept as numbers formatted "0000": they read as the sheet shows them.
TEST(SpreadsheetReaderXlsx, NumbersKeepTheLeadingZerosTheirFormatShows)
{
    ScopedWorkDir dir;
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

TEST(SpreadsheetNumberText, ConvertsLikeTheSpreadsheetProgram)
{
    const std::pair<double, const char*> cases[] = {
        {101, "101"}, {2.5, "2.5"}, {20230101001, "20230101001"}, {0.1 + 0.2, "0.3"},
        {-3, "-3"},   {0, "0"},     {1e20, "1E+20"},             {123456789012345678.0, "1.23456789012346E+17"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(qmk::SpreadsheetNumberText(value), text) << value;
}

// A zip archive with the given parts, for workbooks no writer would produce.
void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& parts)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : parts) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

const std::string kWorkbookXml =
    R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<sheets><sheet name="a" sheetId="1" r:id="rId1"/></sheets></workbook>)";
const std::string kRelsXml =
    R"(<Relationships><Relationship Id="rId1" Type="http://x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";

TEST(SpreadsheetReaderErrors, RefusesWhatIsNoReadableWorkbook)
{
    ScopedWorkDir dir;
    const auto xls = fixtures::StudentsXls();
    std::ifstream in(xls, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    dir.write("truncated.xls", bytes.substr(0, 700));
    dir.write("text.xls", "考号,姓名,班级\r\n0101,张三,1\r\n");
    dir.write("empty.xlsx", "");
    WriteZip(dir.path() / "noworkbook.xlsx", {{"content.xml", "<a/>"}});
    const auto sheet = [](const std::string& xml) {
        return std::vector<std::pair<std::string, std::string>>{
            {"xl/workbook.xml", kWorkbookXml}, {"xl/_rels/workbook.xml.rels", kRelsXml},
            {"xl/sharedStrings.xml", "<sst><si><t>only</t></si></sst>"}, {"xl/worksheets/sheet1.xml", xml}};
    };
    WriteZip(dir.path() / "badxml.xlsx", sheet("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>"));
    WriteZip(dir.path() / "badindex.xlsx", sheet(R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>7</v></c></row></sheetData></worksheet>)"));
    WriteZip(dir.path() / "badref.xlsx", sheet(R"(<worksheet><sheetData><row r="1"><c r="1A"><v>1</v></c></row></sheetData></worksheet>)"));
    WriteZip(dir.path() / "nosheet.xlsx", {{"xl/workbook.xml", "<workbook><sheets/></workbook>"},
                                           {"xl/_rels/workbook.xml.rels", kRelsXml}});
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
        EXPECT_EQ(reader.text(1, 0), "") << name;
    }
}

} // namespace
