// A prepared working directory holds every file the program shows, plays or opens, each readable.
#include "CameraWindowSettings.h"
#include "CardCatalog.h"
#include "DeliveredFiles.h"
#include "QMKApp.h"
#include "ScopedWorkDir.h"
#include "TextFile.h"
#include "XlsxContents.h"

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace delivered = qmk::delivered;

// Reads with IMREAD_UNCHANGED so an alpha channel is kept: the icon must come back with 4
// channels, card samples with 1 (grey), every other picture with 3. An unreadable or missing file
// gives an empty Mat and fails here.
void ExpectPicture(std::string_view relative, int channels = 3)
{
    const cv::Mat picture = cv::imread(std::string(relative), cv::IMREAD_UNCHANGED);
    EXPECT_FALSE(picture.empty()) << relative;
    EXPECT_EQ(picture.channels(), channels) << relative;
}

// Builds the value from the highest byte down, so the byte at `at` ends up least significant. For
// example, bytes 01 00 at offset 20 with width 2 give 1. `at()` throws rather than reading past
// the end.
std::uint32_t LittleEndian(const std::string& bytes, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The entries of a workbook's archive, and its list of worksheets.
struct Archive {
    std::set<std::string> names;
    std::string workbookXml;
};

// If the archive cannot be opened, the result is empty, so the counts below come out 0 and the
// test fails on them instead of crashing. `workbookXml` stays empty when xl/workbook.xml is
// absent.
Archive ReadArchive(const std::string& path)
{
    Archive archive;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return archive;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
        archive.names.insert(zip_get_name(zip, i, 0));
    archive.workbookXml = xlsx::Part(zip, "xl/workbook.xml").value_or(QByteArray()).toStdString();
    zip_close(zip);
    return archive;
}

// Each match adds the bool as 0 or 1.
std::size_t CountWithPrefix(const std::set<std::string>& names, std::string_view prefix)
{
    std::size_t count = 0;
    for (const std::string& name : names)
        count += name.starts_with(prefix);
    return count;
}

class DeliveredFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The build directory goes to the script in its environment. Each path is wrapped in
        // single quotes so spaces survive the shell. A non-zero exit ends the test before any
        // check.
        const std::string command = "QMK_BUILD_DIR='" QMK_BINARY_DIR "' '" QMK_SOURCE_DIR
                                    "/scripts/prepare-workdir.sh' '" + m_dir.path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    ScopedWorkDir m_dir;
};

TEST_F(DeliveredFilesTest, EveryPictureTheWindowsShowIsThere)
{
    ExpectPicture(delivered::kProgramIcon, 4);
    ExpectPicture(delivered::kEmptyPreviewPicture);
    ExpectPicture(delivered::kNoSheetTypePicture);
    ExpectPicture(CQMKApp::BackgroundPicture(1));
    // 101 pictures, one per whole percent from 0 to 100 inclusive.
    for (int percent = 0; percent <= 100; ++percent)
        ExpectPicture(FillRatioPicture(percent));
    for (const CardType& type : CardTypeTable())
        ExpectPicture(type.samplePicture, 1);
}

TEST_F(DeliveredFilesTest, SuccessSoundIsAPlayableWave)
{
    const std::string wave = qmk::ReadFileBytes(delivered::kSuccessSound).value_or("");
    // 44 bytes is a header with no extra chunks: the RIFF header, a fmt chunk at 12 and the data
    // header at 36. The size fields at 40 and 4 must match the file exactly, so any extra chunk
    // fails.
    ASSERT_GT(wave.size(), 44u);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian(wave, 20, 2), 1u) << "PCM";
    EXPECT_EQ(wave.substr(36, 4), "data");
    EXPECT_EQ(LittleEndian(wave, 40, 4), wave.size() - 44);
    EXPECT_EQ(LittleEndian(wave, 4, 4), wave.size() - 8);
}

TEST_F(DeliveredFilesTest, WorkbookHasOneSheetWithItsPicturePerSheetType)
{
    const Archive workbook = ReadArchive(std::string(delivered::kAnswerSheetWorkbook));
    const std::size_t types = CardTypeTable().size();
    // One worksheet part and one embedded image per card type, and each type's display name must
    // appear as a sheet name.
    EXPECT_EQ(CountWithPrefix(workbook.names, "xl/worksheets/sheet"), types);
    EXPECT_EQ(CountWithPrefix(workbook.names, "xl/media/image"), types);
    for (const CardType& type : CardTypeTable())
        EXPECT_NE(workbook.workbookXml.find("name=\"" + std::string(type.displayName) + "\""), std::string::npos)
            << type.displayName;
}

TEST_F(DeliveredFilesTest, ManualAndThePicturesItShowsAreThere)
{
    const std::string manual = qmk::ReadFileBytes(delivered::kHelpManual).value_or("");
    ASSERT_FALSE(manual.empty());
    const fs::path folder = fs::path(delivered::kHelpManual).parent_path();
    // Captures each img src. Each is then looked up relative to the manual's own folder.
    const std::regex picture(R"re(<img src="([^"]+)")re");
    int pictures = 0;
    for (std::sregex_iterator it(manual.begin(), manual.end(), picture), end; it != end; ++it, ++pictures)
        EXPECT_TRUE(fs::is_regular_file(folder / (*it)[1].str())) << (*it)[1].str();
    // Guards against a manual with no pictures passing the loop vacuously.
    EXPECT_GT(pictures, 0);
}

} // namespace
