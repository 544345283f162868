// Video capture devices for camera grading: V4L2 cameras, or stand-ins named by QMK_CAPTURE.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <opencv2/core/mat.hpp>
#include <opencv2/videoio.hpp>

namespace qmk {

// One device the grading window can offer.
struct CaptureSource {
    enum class Kind { Camera, VideoFile, ImageSequence };
    Kind kind = Kind::Camera;
    std::string name;      // what the device chooser lists
    std::string location;  // device node, video file or image pattern such as "dir/%03d.png"
};

// Where the devices are looked up. The defaults are the running system's; tests give a fake sysfs
// root, their own stand-ins and a capability probe that needs no device node.
struct CaptureEnvironment {
    std::filesystem::path sysfsRoot = "/sys/class/video4linux";
    std::filesystem::path deviceRoot = "/dev";
    // "file:clip.avi;images:dir/%03d.png": when not empty these replace the cameras, so camera
    // grading runs without one.
    std::string standIns;
    // True when the node captures video. Cameras also expose metadata nodes that deliver no picture.
    std::function<bool(const std::filesystem::path& node)> isCaptureNode;

    // The system's devices, with QMK_CAPTURE read from the environment.
    static CaptureEnvironment System();
};

// The devices of `environment` in enumeration order: the stand-ins in the order given, otherwise the
// capture nodes videoN by ascending N, named by their sysfs "name" (empty when unreadable).
std::vector<CaptureSource> ListCaptureSources(const CaptureEnvironment& environment);

// One opened device delivering upright 8-bit 3-channel frames in blue-green-red order. Used by one
// thread at a time: the capture thread of the camera window enumerates, opens, reads and closes it.
// The operations are virtual so that tests can put a scripted device in its place.
class CaptureDevice {
public:
    explicit CaptureDevice(CaptureEnvironment environment = CaptureEnvironment::System());
    virtual ~CaptureDevice();
    CaptureDevice(const CaptureDevice&) = delete;
    CaptureDevice& operator=(const CaptureDevice&) = delete;

    // Enumerates anew on every call.
    virtual int GetDeviceCount();
    // The device's name, or none when no device has that index.
    virtual std::optional<std::string> GetDeviceName(int index);

    // Opens the device at `index` asking for width x height; cameras pick the nearest size they
    // support, which GetWidth and GetHeight then report. False when the device cannot be opened or
    // delivers no first frame. Only called on a closed device.
    virtual bool Open(int index, int width, int height);
    virtual int GetWidth() const { return m_size.width; }
    virtual int GetHeight() const { return m_size.height; }

    // The next frame, or an empty Mat when none arrives (device lost, end of a stand-in's stream).
    // A camera read waits at most the V4L2 backend's select time-out. The frame stays valid until the
    // next QueryFrame or Close; callers copy what they keep.
    virtual const cv::Mat& QueryFrame();
    // Harmless on a closed device.
    virtual void Close();

private:
    CaptureEnvironment m_environment;
    cv::VideoCapture m_capture;
    cv::Mat m_frame;
    cv::Mat m_pending;  // the first frame, read by Open to learn the negotiated size
    cv::Size m_size;
};

} // namespace qmk
