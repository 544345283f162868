// A capture device that plays what a test scripts: its device names, whether it opens, how many frames
// come before the stream is lost, and how long each read takes.
#pragma once

#include "CaptureDevice.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

// Devices named in `names`; each read gives a plain grey frame until `frameLimit` reads, then an empty
// one, as a lost stream does.
class ScriptedCaptureDevice : public qmk::CaptureDevice {
public:
    ScriptedCaptureDevice() : qmk::CaptureDevice(qmk::CaptureEnvironment{}) {}

    std::vector<std::string> names{"cam"};
    bool opens = true;
    std::atomic<int> frameLimit = 1 << 30;
    std::atomic<int> frames = 0;  // reads begun
    // Each read takes this long, as a camera's read may wait out its select time-out.
    std::atomic<int> readMs = 0;
    std::atomic<int> openedIndex = -1;
    std::atomic<bool> open = false;

    int GetDeviceCount() override { return static_cast<int>(names.size()); }
    std::optional<std::string> GetDeviceName(int index) override { return names.at(index); }
    bool Open(int index, int, int) override
    {
        openedIndex = index;
        open = opens;
        return opens;
    }
    int GetWidth() const override { return open ? 640 : 0; }
    int GetHeight() const override { return open ? 480 : 0; }
    const cv::Mat& QueryFrame() override
    {
        if (++frames > frameLimit)
            m_frame.release();
        else
            m_frame = cv::Mat(480, 640, CV_8UC3, cv::Scalar::all(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(readMs));
        return m_frame;
    }
    void Close() override { open = false; }

private:
    cv::Mat m_frame;
};
