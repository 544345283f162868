// An .xlsx workbook is read through the one open of it that its checks read, within the size they saw.
#include "Spreadsheet.h"
#include "SpreadsheetReader.h"
#include "SpreadsheetXlsx.h"
#include "XlsxArchive.h"

#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// While alive, the process may open one file more than it has open now, and no second one at once.
class OneFileToSpare {
public:
    OneFileToSpare()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = m_saved;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~OneFileToSpare() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    OneFileToSpare(const OneFileToSpare&) = delete;
    OneFileToSpare& operator=(const OneFileToSpare&) = delete;

private:
    rlimit m_saved{};
};

} // namespace

// The end records are checked on the file as it was opened, and the archive is read from that open
// file, never from whatever the name leads to by then: with no second file to open at once, the
// workbook still reads.
TEST(XlsxArchive, TheWorkbookIsReadThroughTheOpenFileItsChecksRead)
{
    ScopedWorkDir dir;
    qmk::Spreadsheet sheet;
    sheet.range("A1", "A1").setValue("考号");
    sheet.range("A2", "A2").setValue("0012");
    ASSERT_TRUE(qmk::SaveAsXlsx(sheet, "students.xlsx"));
    qmk::SpreadsheetReader reader;
    ASSERT_TRUE(reader.open("students.xlsx", 1)) << reader.error();
    const OneFileToSpare limit;
    ASSERT_TRUE(reader.open("students.xlsx", 1)) << reader.error();
    EXPECT_EQ(reader.text(2, 0), "0012");
}

// A workbook that grows after it was opened is read as its checks saw it: grown by more than the tail
// where its end record is looked for, it would no longer be found.
TEST(XlsxArchive, IsReadNoFurtherThanTheSizeItsChecksSaw)
{
    ScopedWorkDir dir;
    qmk::Spreadsheet sheet;
    sheet.range("A1", "A1").setValue("考号");
    ASSERT_TRUE(qmk::SaveAsXlsx(sheet, "students.xlsx"));
    qmk::XlsxArchiveFile file("students.xlsx");
    std::ofstream("students.xlsx", std::ios::binary | std::ios::app) << std::string(128 << 10, 'x');
    const qmk::OpenedXlsxArchive opened = qmk::OpenXlsxArchive(file);
    EXPECT_TRUE(opened.archive) << opened.error;
}
