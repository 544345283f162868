// Named picture windows with mouse callbacks in picture pixels, looked up by their name.
#pragma once

#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <opencv2/core/mat.hpp>

namespace qmk {

// A picture window known by its name, which is also its caption. The windows live in one registry
// for the user-interface thread: a name names at most one window, and a window the user closes is
// gone from the registry.
//
// A window belongs to the window that opens it (its owner): it stays in front of the owner (the window
// manager keeps it there, and where a window manager stacks the owner over its pictures they raise
// themselves again, the one opened, raised or clicked last in front), also
// while the owner asks a question, which stays in front of it; it closes with the owner, and takes the
// mouse and keys while the owner runs modally, when every window outside the owner is blocked. It
// appears without taking the keyboard from the window the teacher works in, and takes it when clicked
// (Activate gives it at once). It opens whole inside the screen's free area, over its owner, or beside it
// when the owner names a part of itself to keep clear; a picture larger than the room is shown scaled
// down, mouse positions still arriving in picture pixels.
class ImageWindow : public QWidget {
    Q_OBJECT

public:
    enum class Sizing {
        FitPicture, // the window takes the size of each picture shown, one screen pixel per picture pixel
                    // where the screen's free area has the room
        Resizable,  // the picture is stretched over the window's client area
    };
    enum class MouseEvent { Move, LeftDown, LeftUp };
    // Positions are in pixels of the picture shown, whatever the window's size.
    using MouseCallback = std::function<void(MouseEvent event, int x, int y)>;

    // The window of that name, created (hidden until a picture is shown) when there is none yet; an
    // existing one moves to `owner`. Without an owner the window stands alone. A window the teacher must
    // use to go on opens centred over its owner; one the teacher only looks at names `keepClear`, the
    // part of the owner the teacher works in (a result list), and opens beside the owner where the
    // screen has room, else beside that part, never over it.
    static ImageWindow* Create(const QString& name, Sizing sizing, QWidget* owner, QWidget* keepClear = nullptr);
    static ImageWindow* Find(const QString& name);
    static bool Exists(const QString& name);
    // Closes and forgets the window; nothing happens for an unknown name.
    static void Destroy(const QString& name);

    static constexpr int kEnterKey = 13;
    static constexpr int kEscapeKey = 27;
    // Runs the events of the user-interface thread until a key is pressed in the window: the key's
    // character (kEnterKey, kEscapeKey), or nothing once the window is gone or when there is none.
    static std::optional<int> WaitKey(const QString& name);

    // Shows a copy of an 8-bit picture of one, three (BGR) or four channels; a window shown for the first
    // time comes up in front of its owner. A window shown for the first time, or grown past the screen's
    // free area, is placed anew.
    void Show(const cv::Mat& picture);
    void SetMouseCallback(MouseCallback callback);
    // Brings the window in front of its owner's other windows, leaving the keyboard where it is; not while
    // a question is up that it would hide.
    void Raise();
    // Raises the window and gives it the keyboard focus.
    void Activate();

    const cv::Mat& Picture() const { return m_picture; }
    QString Name() const { return windowTitle(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ImageWindow(const QString& name, Sizing sizing, QWidget* owner);
    ~ImageWindow() override;

    // Sizes the window for a picture of `pictureSize` and places it inside the screen's free area.
    void fitOnScreen(QSize pictureSize);
    void setContentSize(QSize size);
    void followOwner();
    void bringToFront();
    // The shown windows of the owner `ownerWindow`, the one that came in front last at the end.
    static std::vector<ImageWindow*> shownInFrontOrder(const QWindow* ownerWindow);

    void deliver(MouseEvent event, const QPointF& position);
    QImage displayImage(QSize size) const;

    Sizing m_sizing;
    QPointer<QWidget> m_keepClear;
    QPointer<QWindow> m_ownerWindow;  // watched while the window is shown, to stay above it
    std::uint64_t m_cameInFront = 0;   // when it was last opened, raised or clicked, in the order of all windows
    cv::Mat m_picture;
    QImage m_shown;  // the picture as painted at the window's size, made at the first paint after a change
    MouseCallback m_callback;
    std::function<void(int key)> m_keyWaiter;  // set while WaitKey waits on this window
};

} // namespace qmk
