// Video capture devices for camera grading: V4L2 cameras, or stand-ins named by QMK_CAPTURE.
#include "CaptureDevice.h"

#include "CNumbers.h"
#include "CheckedPicture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <opencv2/imgproc.hpp>

namespace qmk {
namespace {

constexpr std::string_view kVideoFilePrefix = "file:";
constexpr std::string_view kImageSequencePrefix = "images:";
constexpr std::string_view kNodePrefix = "video";

// Opens the node read-only and non-blocking so the probe never waits on a busy camera, and closes
// it before the answer is checked so no descriptor is left open on any path.
bool QueryCapturesVideo(const std::filesystem::path& node)
{
    const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    v4l2_capability caps{};
    const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    if (!queried)
        return false;
    // capabilities describes the whole physical device, while device_caps, valid only when
    // V4L2_CAP_DEVICE_CAPS is set, describes this node alone; reading it keeps a camera's metadata
    // node from passing as a capture node.
    const unsigned deviceCaps = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return (deviceCaps & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

// N of "videoN", or none for any other entry name.
std::optional<int> NodeNumber(const std::string& entry)
{
    // Plain "video" is refused by the size test, so "video0" gives 0; leading zeros are read away,
    // so "video01" gives 1.
    if (entry.size() <= kNodePrefix.size() || entry.compare(0, kNodePrefix.size(), kNodePrefix) != 0)
        return std::nullopt;
    const std::string digits = entry.substr(kNodePrefix.size());
    if (!AllDigits(digits))
        return std::nullopt;
    return std::atoi(digits.c_str());
}

std::string ReadSysfsName(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string name;
    std::getline(in, name);
    // An unreadable or missing file leaves the name empty; trailing carriage returns and spaces
    // are trimmed.
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r' || name.back() == ' '))
        name.pop_back();
    return name;
}

// The file of frame `index` of an image sequence: the pattern's one "%d" or "%0Nd" filled in. A
// pattern without one names a single file; one with other conversions names none.
std::optional<std::filesystem::path> SequenceFile(const std::string& pattern, int index)
{
    // Example: "dir/%03d.png" with index 7 finds the digits "03", reads a width of 3, pads "7" to
    // "007" and gives "dir/007.png"; "%d" gives no padding.
    const std::size_t percent = pattern.find('%');
    if (percent == std::string::npos)
        return pattern;
    std::size_t end = percent + 1;
    while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
        ++end;
    // A width without a leading zero, such as "%3d", is refused.
    const bool zeroPadded = end == percent + 1 || pattern[percent + 1] == '0';
    // At most three characters may sit between '%' and 'd'; a second '%' after the conversion is
    // refused as well.
    if (end >= pattern.size() || pattern[end] != 'd' || end - percent > 4 || !zeroPadded
        || pattern.find('%', end) != std::string::npos)
        return std::nullopt;
    const int width = end > percent + 1 ? std::atoi(pattern.c_str() + percent + 1) : 0;
    std::string number = std::to_string(index);
    if (static_cast<int>(number.size()) < width)
        number.insert(0, static_cast<std::size_t>(width) - number.size(), '0');
    return pattern.substr(0, percent) + number + pattern.substr(end + 1);
}

// A stand-in's pictures pass the checks made before any picture from outside is decoded. A video
// file passes unless it is a picture; a sequence's frames, from 0 or 1 on as the image library
// reads them, must each be a picture of a size a sheet picture can have.
bool StandInPicturesFit(const CaptureSource& source)
{
    auto fits = [](const std::filesystem::path& file) {
        const std::optional<PictureHeader> header = ReadPictureHeader(file);
        return header && !RefusePictureHeader(*header);
    };
    // A video file that is no picture at all passes; one that is a picture must fit like any
    // other.
    if (source.kind == CaptureSource::Kind::VideoFile)
        return !ReadPictureHeader(source.location) || fits(source.location);
    if (source.kind != CaptureSource::Kind::ImageSequence)
        return true;
    // The error_code overloads of exists never throw: a file that cannot be checked counts as
    // missing.
    std::error_code error;
    int index = 0;
    std::optional<std::filesystem::path> file = SequenceFile(source.location, index);
    // Frame 0 is tried first and frame 1 when it is missing. When neither exists the loop below
    // never runs and the check passes; Open then fails for want of a first frame.
    if (file && !std::filesystem::exists(*file, error))
        file = SequenceFile(source.location, ++index);
    if (!file)
        return false;
    for (; std::filesystem::exists(*file, error); file = SequenceFile(source.location, ++index)) {
        if (!fits(*file))
            return false;
        // A pattern without '%' yields the same path for every index, so without this break the
        // loop would never end.
        if (file->string() == source.location)
            break;  // a single file
    }
    return true;
}

std::vector<CaptureSource> ListStandIns(std::string_view standIns)
{
    std::vector<CaptureSource> sources;
    while (!standIns.empty()) {
        // find gives npos for the last entry; min turns that into the rest of the string.
        const size_t end = std::min(standIns.find(';'), standIns.size());
        const std::string_view entry = standIns.substr(0, end);
        // end + 1 skips the ';'; min keeps the last entry from removing more than is left. Empty
        // entries from ";;" fall to the skip below.
        standIns.remove_prefix(std::min(end + 1, standIns.size()));
        CaptureSource source;
        source.name = std::string(entry);
        // The name keeps its prefix, so "file:clip.avi" is listed as "file:clip.avi" while its
        // location is "clip.avi".
        if (entry.substr(0, kVideoFilePrefix.size()) == kVideoFilePrefix) {
            source.kind = CaptureSource::Kind::VideoFile;
            source.location = std::string(entry.substr(kVideoFilePrefix.size()));
        } else if (entry.substr(0, kImageSequencePrefix.size()) == kImageSequencePrefix) {
            source.kind = CaptureSource::Kind::ImageSequence;
            source.location = std::string(entry.substr(kImageSequencePrefix.size()));
        } else {
            continue;  // an entry of no known kind names no device
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<CaptureSource> ListCameras(const CaptureEnvironment& environment)
{
    std::vector<std::pair<int, std::string>> nodes;
    std::error_code error;
    // A missing sysfs root sets error and leaves the loop empty, so no cameras are listed.
    for (const auto& entry : std::filesystem::directory_iterator(environment.sysfsRoot, error)) {
        const std::string entryName = entry.path().filename().string();
        if (const std::optional<int> number = NodeNumber(entryName))
            nodes.emplace_back(*number, entryName);
    }
    // Pairs sort by number first, so video2 comes before video10, which name order would reverse.
    std::sort(nodes.begin(), nodes.end());

    std::vector<CaptureSource> cameras;
    for (const auto& [number, entryName] : nodes) {
        const std::filesystem::path node = environment.deviceRoot / entryName;
        // An empty probe accepts every videoN node.
        if (environment.isCaptureNode && !environment.isCaptureNode(node))
            continue;
        CaptureSource camera;
        camera.kind = CaptureSource::Kind::Camera;
        camera.name = ReadSysfsName(environment.sysfsRoot / entryName / "name");
        camera.location = node.string();
        cameras.push_back(std::move(camera));
    }
    return cameras;
}

} // namespace

CaptureEnvironment CaptureEnvironment::System()
{
    CaptureEnvironment environment;
    if (const char* standIns = std::getenv("QMK_CAPTURE"))
        environment.standIns = standIns;
    environment.isCaptureNode = QueryCapturesVideo;
    return environment;
}

std::vector<CaptureSource> ListCaptureSources(const CaptureEnvironment& environment)
{
    if (!environment.standIns.empty())
        return ListStandIns(environment.standIns);
    return ListCameras(environment);
}

CaptureDevice::CaptureDevice(CaptureEnvironment environment) : m_environment(std::move(environment)) {}

CaptureDevice::~CaptureDevice()
{
    Close();
}

int CaptureDevice::GetDeviceCount()
{
    // Each call enumerates again, so a device added or removed between calls shifts the indexes
    // later calls see.
    return static_cast<int>(ListCaptureSources(m_environment).size());
}

std::optional<std::string> CaptureDevice::GetDeviceName(int index)
{
    const std::vector<CaptureSource> sources = ListCaptureSources(m_environment);
    if (index < 0 || index >= static_cast<int>(sources.size()))
        return std::nullopt;
    return sources[index].name;
}

bool CaptureDevice::Open(int index, int width, int height)
{
    // Clears any previous capture, pending frame and size before the index is even checked.
    Close();
    const std::vector<CaptureSource> sources = ListCaptureSources(m_environment);
    if (index < 0 || index >= static_cast<int>(sources.size()))
        return false;
    const CaptureSource& source = sources[index];
    if (!StandInPicturesFit(source))
        return false;
    try {
        switch (source.kind) {
        case CaptureSource::Kind::Camera:
            if (m_capture.open(source.location, cv::CAP_V4L2)) {
                // The size is only asked for after a successful open; what the camera agrees to is
                // learnt from the first frame.
                m_capture.set(cv::CAP_PROP_FRAME_WIDTH, width);
                m_capture.set(cv::CAP_PROP_FRAME_HEIGHT, height);
            }
            break;
        case CaptureSource::Kind::VideoFile:
            m_capture.open(source.location, cv::CAP_ANY);
            break;
        case CaptureSource::Kind::ImageSequence:
            m_capture.open(source.location, cv::CAP_IMAGES);
            break;
        }
        // The size in force is the one the first frame has; a device that gives none cannot stream.
        if (!m_capture.isOpened() || !m_capture.read(m_pending) || m_pending.empty()) {
            Close();
            return false;
        }
    } catch (const cv::Exception&) {
        Close();
        return false;
    }
    m_size = m_pending.size();
    return true;
}

const cv::Mat& CaptureDevice::QueryFrame()
{
    cv::Mat raw;
    // The frame Open read to learn the size is handed out first rather than lost; the assignment
    // shares its data and the release only drops the pending reference.
    if (!m_pending.empty()) {
        raw = m_pending;
        m_pending.release();
    } else if (m_capture.isOpened()) {
        try {
            if (!m_capture.read(raw))
                raw.release();
        } catch (const cv::Exception&) {
            raw.release();
        }
    }
    // Frames of any depth but 8 bits, or with no data, give an empty Mat.
    if (raw.empty() || raw.depth() != CV_8U) {
        m_frame.release();
        return m_frame;
    }
    // Gray and BGRA frames become BGR; three channels are copied so that m_frame owns its data;
    // other channel counts give an empty Mat.
    switch (raw.channels()) {
    case 1: cv::cvtColor(raw, m_frame, cv::COLOR_GRAY2BGR); break;
    case 4: cv::cvtColor(raw, m_frame, cv::COLOR_BGRA2BGR); break;
    case 3: raw.copyTo(m_frame); break;
    default: m_frame.release(); break;
    }
    return m_frame;
}

void CaptureDevice::Close()
{
    if (m_capture.isOpened())
        m_capture.release();
    m_pending.release();
    m_frame.release();
    // Reset so that GetWidth and GetHeight report 0 once closed.
    m_size = {};
}

} // namespace qmk
