// The image-folder window over a folder of its key's sheet type with sheets of other types among them:
// the strays fail with their reason, the key's own sheets are graded as ever.
#include "EventLoopTurns.h"
#include "ImageFolderGradingDlg.h"
#include "MarkFile.h"
#include "SheetPicture.h"
#include "StraySheets.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>

#include <filesystem>

namespace {

SceneOptions Scan(unsigned seed)
{
    // Every scan is a 1200 by 1600 picture built from the 0.8 passed on to Placed. Only the seed
    // differs between scans.
    return Placed(cv::Size(1200, 1600), 0.8, seed);
}

std::vector<std::string> Column(const ImageListTable& list, int column)
{
    // One column's cells, top row first; an empty list gives an empty vector.
    std::vector<std::string> cells;
    for (int r = 0; r < list.rowCount(); ++r)
        cells.push_back(list.cell(r, column));
    return cells;
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    // The search resumes after the end of each match, so matches never overlap. For example,
    // "aaaa" holds "aa" twice.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

TEST_F(StraySheetsAmongTheKeys, TheFolderWindowFailsThemWithTheirReasonAndGradesTheKeys)
{
    std::filesystem::create_directories("pics");

    // Listed in name order: the key's sheet of 1001 first, the strays, the key's worn sheet of 1003 last.
    cv::imwrite("pics/0-1001.png", SheetOfType(kKeyLayout, "1001", kAllRight, Scan(1)));
    for (std::size_t i = 0; i < kStrayLayouts.size(); ++i) {
        // Stray files carry prefixes from 1 upward, after the key's "0-" sheet. Their seeds start
        // at 2, so no stray shares seed 1 or 9 with a key sheet.
        const std::string name = "pics/" + std::to_string(i + 1) + "-" + kStrayLayouts[i] + ".png";
        cv::imwrite(name, SheetOfType(kStrayLayouts[i], kStrayStudent, {}, Scan(static_cast<unsigned>(i + 2))));
    }
    cv::imwrite("pics/9-1003.png", SheetOfType(kKeyLayout, "1003", kFirstTwoRight, Worn(Scan(9), -7.0, 2.0)));

    ModalWatch questions;
    CImageFolderGradingDlg dlg;
    dlg.show();
    dlg.m_strFolder = "pics";
    dlg.OnFindImages();
    dlg.OnStartGrading();
    ASSERT_TRUE(RunEventsUntil([&] { return !dlg.IsGrading(); }, std::chrono::seconds(60)));

    EXPECT_EQ(questions.seen, std::vector<std::string>{});
    // One status for each listed picture: every stray fails, and the first and last key sheets
    // succeed. With three strays that makes five entries.
    std::vector<std::string> statuses(kStrayLayouts.size() + 2, "失败");
    statuses.front() = statuses.back() = "成功";
    EXPECT_EQ(Column(dlg.ImageList(), ImageListTable::kStatus), statuses);
    ASSERT_EQ(dlg.Results().rowCount(), 2);
    // Results are listed newest first, so 1003, graded last, is row 0.
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kExamNumber), "1003");
    EXPECT_EQ(dlg.Results().cell(0, ResultTable::kScore), "4.0");
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kExamNumber), "1001");
    EXPECT_EQ(dlg.Results().cell(1, ResultTable::kScore), "10.0");

    const std::string& log = dlg.LogText();
    // Each stray logs its wrong-type reason directly followed by the failure line, so the count
    // equals the number of strays.
    EXPECT_EQ(Count(log, std::string(kWrongTypeText) + "\r\n◆失败\r\n"), kStrayLayouts.size()) << log;
    // No trace of a stray is kept. Its number is absent from the log, and it has no stored picture
    // and no mark file.
    EXPECT_EQ(log.find(kStrayStudent), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(*qmk::SheetPicturePath(kGrade, kStrayStudent)));
    EXPECT_FALSE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, kStrayStudent)));
    for (const char* code : {"1001", "1003"})
        EXPECT_TRUE(std::filesystem::exists(*qmk::MarkFilePath(kGrade, code))) << code;
    dlg.close();
}
