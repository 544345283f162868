// A picture window that opens at once saying that its picture is being read, while the picture is
// decoded off the window's thread.
#include "PictureWindowLoad.h"

#include "ImageWindow.h"
#include "PictureHeader.h"
#include "WindowPlacement.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <optional>

#include <opencv2/imgproc.hpp>

namespace qmk {
namespace {

const QString kReading = QStringLiteral("正在读取图片，请稍候……");
const QColor kReadingBackground(128, 128, 128);

} // namespace

cv::Mat ReadingPicture(QSize size, const QWidget* near)
{
    const QSize shown = ShrinkToFit(size, AvailableScreenArea(near).size());
    QImage image(shown, QImage::Format_RGB888);
    image.fill(kReadingBackground);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(std::max(1, std::min(shown.width() / 16, shown.height() / 4)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter | Qt::TextWordWrap, kReading);
    painter.end();
    // The QImage's pixels are wrapped without copying, with its own row stride because QImage pads
    // each row to four bytes. cvtColor writes a new Mat, so the result does not point into
    // `image`, which is freed on return.
    const cv::Mat rgb(image.height(), image.width(), CV_8UC3, image.bits(), static_cast<size_t>(image.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

// Results are posted through m_port, so they run from the owner's event loop and are dropped once
// the owner is gone.
PictureWindowLoad::PictureWindowLoad(QObject& owner)
    : m_port(&owner),
      m_pictures([this](std::function<void()> call) { m_port.post(std::move(call)); },
                 {cv::Mat(), kNoThreadForPicture})
{
}

PictureWindowLoad::~PictureWindowLoad()
{
    // Without this, a window destroyed after this object would still call drop() on it.
    QObject::disconnect(m_windowGone);
}

void PictureWindowLoad::load(ImageWindow& window, const std::filesystem::path& path, Arrived arrived)
{
    // Only the window read for last may give up the read.
    QObject::disconnect(m_windowGone);
    m_windowGone = QObject::connect(&window, &QObject::destroyed, [this] { drop(); });
    const std::optional<PictureSize> size = ReadPictureSize(path);
    // A picture with no header size, or one that is refused, leaves the window as it was.
    if (size && !RefusePictureSize(*size)) {
        window.SetMouseCallback(nullptr);
        const QWidget* owner = window.parentWidget();
        window.Show(ReadingPicture(QSize(static_cast<int>(size->width), static_cast<int>(size->height)),
                                   owner ? owner->window() : &window));
        window.Raise();
    }
    m_pictures.request(
        [path](std::stop_token stop) { return LoadCheckedPicture(path, cv::IMREAD_COLOR, std::move(stop)); },
        [window = QPointer<ImageWindow>(&window), arrived = std::move(arrived)](const CheckedPicture& picture) {
            // The window may be destroyed before the picture arrives.
            if (window)
                arrived(*window, picture);
        });
}

void PictureWindowLoad::drop()
{
    m_pictures.drop();
}

} // namespace qmk
