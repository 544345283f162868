// A picture window that opens at once saying that its picture is being read, while the picture is
// decoded off the window's thread.
#pragma once

#include "CheckedPicture.h"
#include "DetachedBuilder.h"
#include "UiPort.h"

#include <QMetaObject>
#include <QSize>

#include <filesystem>
#include <functional>

class QWidget;

namespace qmk {

class ImageWindow;

// What a picture window shows while its picture of `size` is read: "正在读取图片，请稍候……" on grey, in
// the picture's proportions and no larger than the free part of the screen `near` is on, so that the
// window opens at the size it keeps for the picture.
cv::Mat ReadingPicture(QSize size, const QWidget* near);

// The picture is decoded in colour on a detached thread, checked and within the decode budget, so that
// no window waits for its share of the decode memory on its own thread. Meanwhile the picture window,
// shown and raised at once (without the keyboard, which stays with its owner), shows the ReadingPicture
// and passes no mouse event on; the picture that arrives goes into it. Closing the window gives the
// decode up where it waits (for its share of the decode memory or for a thread), and nothing arrives.
class PictureWindowLoad {
public:
    // Runs on the owner's thread with the window read for and its picture, or why there is none.
    using Arrived = std::function<void(ImageWindow& window, const CheckedPicture& picture)>;

    // The picture comes back to the thread of `owner`; nothing arrives once it is gone.
    explicit PictureWindowLoad(QObject& owner);
    ~PictureWindowLoad();
    PictureWindowLoad(const PictureWindowLoad&) = delete;
    PictureWindowLoad& operator=(const PictureWindowLoad&) = delete;

    // Reads the picture at `path` for `window`, in place of a read asked for before. The window is left
    // as it was for a picture whose header gives no size a sheet picture may have: its decode refuses
    // it at once.
    void load(ImageWindow& window, const std::filesystem::path& path, Arrived arrived);
    // The read asked for last is given up: stopped where it waits, and nothing arrives.
    void drop();
    // A read was asked for, and has neither arrived nor been given up.
    bool pending() const { return m_pictures.pending(); }

private:
    UiPort m_port;
    DetachedBuilder<CheckedPicture> m_pictures;
    QMetaObject::Connection m_windowGone;
};

} // namespace qmk
