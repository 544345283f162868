// Capture devices: enumeration over a fake sysfs root and stand-in devices read from disk.
#include "CaptureDevice.h"

#include "HostilePictures.h"

#include <gtest/gtest.h>

#include <fstream>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

using qmk::CaptureDevice;
using qmk::CaptureEnvironment;
using qmk::CaptureSource;
namespace fs = std::filesystem;

namespace {

// Each test works in its own temporary folder, named after the test. The folder is emptied before
// the test and removed after, so fake nodes and written frames never carry over between tests.
class CaptureDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() /
                 ("qmk_capture_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
    }
    void TearDown() override { fs::remove_all(m_root); }

    // A fake sysfs node is a folder under sys holding a name file with the device name and a
    // newline; the listed names come from that file.
    void addNode(const std::string& node, const std::string& name)
    {
        fs::create_directories(m_root / "sys" / node);
        std::ofstream(m_root / "sys" / node / "name") << name << "\n";
    }

    // Frames whose top 40 rows are white over a grey rest, numbered by the grey level.
    cv::Mat markedFrame(int index) const
    {
        // The grey level is 60 + 40 × index, so frames 0, 1 and 2 are 60, 100 and 140 and a test
        // can tell which frame came back. The white band lets expectUpright catch a frame turned
        // upside down.
        cv::Mat frame(480, 640, CV_8UC3, cv::Scalar::all(60 + 40 * index));
        frame.rowRange(0, 40).setTo(cv::Scalar::all(255));
        return frame;
    }

    CaptureEnvironment standIns(const std::string& entries) const
    {
        CaptureEnvironment environment;
        environment.sysfsRoot = m_root / "sys";
        environment.standIns = entries;
        return environment;
    }

    // Samples the green channel inside the white band at row 5 and in the grey at row 470. The
    // type ASSERT returns first, so at<cv::Vec3b> never reads a picture of another type.
    static void expectUpright(const cv::Mat& frame)
    {
        ASSERT_EQ(frame.type(), CV_8UC3);
        EXPECT_EQ(frame.size(), cv::Size(640, 480));
        EXPECT_GT(frame.at<cv::Vec3b>(5, 320)[1], 250);
        EXPECT_LT(frame.at<cv::Vec3b>(470, 320)[1], 250);
    }

    fs::path m_root;
};

TEST_F(CaptureDeviceTest, ListsCaptureNodesInNodeOrderWithTheirSysfsNames)
{
    addNode("video10", "Desk camera");
    addNode("video0", "USB Camera");
    addNode("video1", "USB Camera");  // its metadata node
    addNode("video2", "Second Camera");
    addNode("vbi0", "Teletext");
    fs::create_directories(m_root / "sys" / "video3");  // a capture node without a readable name

    CaptureEnvironment environment;
    environment.sysfsRoot = m_root / "sys";
    environment.deviceRoot = m_root / "dev";
    environment.isCaptureNode = [&](const fs::path& node) { return node.filename() != "video1"; };
    CaptureDevice device(environment);

    // Nodes come in numeric order: video0, video2, video3, video10. Name order would put video10
    // before video2. isCaptureNode drops video1, vbi0 is not listed, and video3, having no name
    // file, lists an empty name.
    ASSERT_EQ(device.GetDeviceCount(), 4);
    const std::vector<std::optional<std::string>> names{device.GetDeviceName(0), device.GetDeviceName(1),
                                                        device.GetDeviceName(2), device.GetDeviceName(3)};
    EXPECT_EQ(names, (std::vector<std::optional<std::string>>{"USB Camera", "Second Camera", "", "Desk camera"}));
    EXPECT_EQ(device.GetDeviceName(4), std::nullopt);
    EXPECT_EQ(device.GetDeviceName(-1), std::nullopt);
    // A source's location is the node's name under deviceRoot, not its sysfs folder.
    EXPECT_EQ(qmk::ListCaptureSources(environment)[0].location, (m_root / "dev" / "video0").string());
}

TEST_F(CaptureDeviceTest, NoSysfsFolderMeansNoDevice)
{
    CaptureEnvironment environment;
    environment.sysfsRoot = m_root / "missing";
    CaptureDevice device(environment);
    // Without the sysfs folder nothing is listed, and Open of index 0 fails.
    EXPECT_EQ(device.GetDeviceCount(), 0);
    EXPECT_FALSE(device.Open(0, 640, 480));
}

TEST_F(CaptureDeviceTest, StandInsReplaceTheCamerasInTheOrderGiven)
{
    addNode("video0", "USB Camera");
    const std::vector<CaptureSource> sources =
        qmk::ListCaptureSources(standIns("file:clip.avi;bogus;images:dir/%03d.png"));
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].kind, CaptureSource::Kind::VideoFile);
    EXPECT_EQ(sources[0].location, "clip.avi");
    // name keeps the whole entry with its prefix; location keeps only what follows the prefix.
    EXPECT_EQ(sources[0].name, "file:clip.avi");
    EXPECT_EQ(sources[1].kind, CaptureSource::Kind::ImageSequence);
    EXPECT_EQ(sources[1].location, "dir/%03d.png");
}

TEST_F(CaptureDeviceTest, ImageSequenceDeliversUprightColourFramesThenNone)
{
    for (int i = 0; i < 3; ++i) {
        cv::Mat grey;
        cv::cvtColor(markedFrame(i), grey, cv::COLOR_BGR2GRAY);
        cv::imwrite((m_root / cv::format("%03d.png", i)).string(), grey);  // grey files come out in colour
    }
    CaptureDevice device(standIns("images:" + (m_root / "%03d.png").string()));
    ASSERT_TRUE(device.Open(0, 640, 480));
    EXPECT_EQ(device.GetWidth(), 640);
    EXPECT_EQ(device.GetHeight(), 480);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const cv::Mat& frame = device.QueryFrame();
        expectUpright(frame);
        // Channel 0 at a point in the grey area must match each frame's level within 1, which
        // shows the files come back in numbered order.
        EXPECT_NEAR(frame.at<cv::Vec3b>(300, 300)[0], 60 + 40 * i, 1);
    }
    EXPECT_TRUE(device.QueryFrame().empty());  // end of stream: the lost-device path
    // Close may be called twice. After it, the width reads 0 and QueryFrame gives an empty frame.
    device.Close();
    device.Close();
    EXPECT_EQ(device.GetWidth(), 0);
    EXPECT_TRUE(device.QueryFrame().empty());
}

TEST_F(CaptureDeviceTest, VideoFileStandInDeliversItsFrames)
{
    const fs::path clip = m_root / "clip.avi";
    {
        // The writer lives in its own block, so the clip is finished and closed before the device
        // opens it.
        cv::VideoWriter writer(clip.string(), cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10,
                               cv::Size(640, 480));
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 2; ++i)
            writer.write(markedFrame(i));
    }
    CaptureDevice device(standIns("file:" + clip.string()));
    ASSERT_TRUE(device.Open(0, 640, 480));
    expectUpright(device.QueryFrame());
    expectUpright(device.QueryFrame());
    EXPECT_TRUE(device.QueryFrame().empty());
}

TEST_F(CaptureDeviceTest, StandInsWithPicturesNoSheetCanBeDoNotOpen)
{
    const auto& pictures = hostile::Pictures();
    for (int i = 0; i < 3; ++i)
        cv::imwrite((m_root / cv::format("%02d.png", i)).string(), markedFrame(i));
    CaptureDevice device(standIns("images:" + (m_root / "%02d.png").string()));
    // The same sequence opens, then fails once its second file is replaced. Open's result follows
    // the files as they are at each call, not an earlier answer.
    EXPECT_TRUE(device.Open(0, 640, 480));
    hostile::Write(m_root / "01.png", pictures.front().bytes);  // a thin frame within the sequence
    EXPECT_FALSE(device.Open(0, 640, 480));
    for (const hostile::Picture& picture : pictures) {
        hostile::Write(m_root / picture.name, picture.bytes);
        CaptureDevice file(standIns("file:" + (m_root / picture.name).string()));
        EXPECT_FALSE(file.Open(0, 640, 480)) << picture.name;
    }
    // A pattern holding %s and %n in place of a number conversion does not open.
    EXPECT_FALSE(CaptureDevice(standIns("images:" + (m_root / "%s%n.png").string())).Open(0, 640, 480));
}

TEST_F(CaptureDeviceTest, OpenFailsForAMissingStandInOrIndex)
{
    CaptureDevice device(standIns("file:" + (m_root / "none.avi").string()));
    // A missing file still counts as one source; Open is what fails. It fails for that source and
    // for index 1, past the only source, and the width stays 0.
    EXPECT_EQ(device.GetDeviceCount(), 1);
    EXPECT_FALSE(device.Open(0, 640, 480));
    EXPECT_FALSE(device.Open(1, 640, 480));
    EXPECT_EQ(device.GetWidth(), 0);
}

} // namespace
