// GIF pictures, which the image library here cannot read, decoded by Qt's image reader.
#include "GifPicture.h"

#include "CheckedPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <bit>
#include <mutex>

#include <opencv2/imgproc.hpp>

namespace qmk {
namespace {

// A 32-bit pixel of Qt's, 0xAARRGGBB, lies in memory as the image library's BGRA.
static_assert(std::endian::native == std::endian::little, "Qt's 32-bit pixels are read as BGRA");

// Qt's reader refuses a picture over its allocation limit, 128 MB unless set otherwise, which a GIF's
// 32-bit picture passes at 32 million pixels. The checks made before decoding bound every decode
// already, and a GIF they let through is decoded.
void AllowWhatTheChecksAllow()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kLimitMegabytes = static_cast<int>(kMaxDecodeBytes >> 20);
        const int limit = QImageReader::allocationLimit();
        if (limit != 0 && limit < kLimitMegabytes)
            QImageReader::setAllocationLimit(kLimitMegabytes);
    });
}

} // namespace

bool HaveGifReader()
{
    return QImageReader::supportedImageFormats().contains("gif");
}

cv::Mat DecodeGif(std::span<const unsigned char> bytes, int flags)
{
    AllowWhatTheChecksAllow();
    QImage frame;
    {
        // Read where they lie, never copied; the reader and its copy of what the frame covers go
        // before the picture is converted.
        QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
        QBuffer device(&data);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, "gif");
        frame = reader.read();
    }
    if (frame.isNull())
        return {};
    frame.convertTo(QImage::Format_RGB32);  // the reader's own 32 bits, in place where it has alpha
    const cv::Mat bgra(frame.height(), frame.width(), CV_8UC4, frame.bits(), static_cast<std::size_t>(frame.bytesPerLine()));
    cv::Mat picture;
    cv::cvtColor(bgra, picture, (flags & cv::IMREAD_COLOR) != 0 ? cv::COLOR_BGRA2BGR : cv::COLOR_BGRA2GRAY);
    return picture;
}

} // namespace qmk
