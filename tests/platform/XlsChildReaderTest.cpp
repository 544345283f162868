// The .xls helper process: its cell stream, and what a helper that crashes or overruns its limits gives.
#include "XlsCellStream.h"
#include "XlsChildReader.h"

#include "PromptStop.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using qmk::FirstSheet;
namespace err = qmk::spreadsheet_error;

} // namespace

TEST(XlsCellStream, RoundTripsCellsAndErrors)
{
    const FirstSheet sheet{{{{1, 0}, "考号"}, {{1, 2}, std::string("a\0b", 3)}, {{65536, 1}, ""}}, ""};
    const FirstSheet back = qmk::DecodeCellStream(qmk::EncodeCellStream(sheet), 3);
    EXPECT_TRUE(back.error.empty());
    EXPECT_EQ(back.cells, sheet.cells);
    for (const char* error : {err::kCannotOpen, err::kDamaged, err::kProtected, err::kNoSheet}) {
        const FirstSheet failed = qmk::DecodeCellStream(qmk::EncodeCellStream({{}, error}), 3);
        EXPECT_EQ(failed.error, error);
        EXPECT_TRUE(failed.cells.empty());
    }
}

TEST(XlsCellStream, AnythingOutOfShapeIsADamagedWorkbook)
{
    const std::string good = qmk::EncodeCellStream({{{{1, 0}, "0101"}}, ""});
    const std::string cases[] = {
        "",
        "QXC1",                                         // no end
        good.substr(0, good.size() - 3),                // cut inside a cell
        good + "D",                                     // bytes after the end
        std::string("QXC2") + good.substr(4),           // another mark
        std::string("QXC1C\0\0\0\0\0\0\0\0\0\0\0\0D", 18),  // row 0
        std::string("QXC1C\1\0\0\0\3\0\0\0\0\0\0\0D", 18),  // a column not asked for
        std::string("QXC1C\1\0\0\0\0\0\0\0\xFF\xFF\xFF\x7F", 17),  // a length past the end
        good.substr(0, good.size() - 1) + good.substr(4),  // the same cell twice
        std::string("QXC1E\x09\0\0\0", 9),              // an error code of no error
    };
    for (const std::string& stream : cases) {
        const FirstSheet sheet = qmk::DecodeCellStream(stream, 3);
        EXPECT_EQ(sheet.error, err::kDamaged) << testing::PrintToString(stream);
        EXPECT_TRUE(sheet.cells.empty());
    }
}

TEST(XlsChildReader, AHelperThatFailsInAnyWayGivesADamagedWorkbook)
{
    ScopedWorkDir dir;
    const qmk::XlsReaderLimits limits{std::chrono::milliseconds(1500), 256u << 20};
    for (const char* behaviour : {"abort", "hang", "allocate", "garbage", "flood", "exit3"}) {
        dir.write(behaviour, behaviour);
        const auto started = std::chrono::steady_clock::now();
        const FirstSheet sheet = qmk::ReadXlsInChild(QMK_XLS_STAND_IN, behaviour, 3, limits);
        EXPECT_EQ(sheet.error, err::kDamaged) << behaviour;
        EXPECT_TRUE(sheet.cells.empty()) << behaviour;
        // A hanging helper never ends by itself: it is stopped at its time limit.
        EXPECT_LT(std::chrono::steady_clock::now() - started, limits.time + kPromptStop) << behaviour;
    }
    // A good helper within the default limits, which a busy machine does not run out while it starts.
    dir.write("good", "good");
    const FirstSheet good = qmk::ReadXlsInChild(QMK_XLS_STAND_IN, "good", 3);
    EXPECT_TRUE(good.error.empty());
    EXPECT_EQ(good.cells, (qmk::SheetCells{{{1, 0}, "0101"}}));

    EXPECT_EQ(qmk::ReadXlsInChild(dir.path() / "none", "good", 3).error, err::kNoXlsReader);
}

TEST(XlsChildReader, TheHelperLiesBesideTheProgramUnlessConfigured)
{
    const char* const configured = std::getenv("QMK_XLS_READER");
    const std::string saved = configured ? configured : "";
    ::unsetenv("QMK_XLS_READER");
    const std::filesystem::path beside = qmk::XlsReaderPath();
    ::setenv("QMK_XLS_READER", "/opt/reader", 1);
    EXPECT_EQ(qmk::XlsReaderPath(), "/opt/reader");
    ::setenv("QMK_XLS_READER", saved.c_str(), 1);
    EXPECT_EQ(beside, std::filesystem::read_symlink("/proc/self/exe").parent_path() / "qmk-xls-reader");
}
