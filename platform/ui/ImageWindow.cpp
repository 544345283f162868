// Named picture windows with mouse callbacks in picture pixels, looked up by their name.
#include "ImageWindow.h"

#include "QuestionsOverPictures.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>

#include <opencv2/imgproc.hpp>

namespace qmk {

namespace {

// Windows by name; a window removes itself when it is destroyed, whoever destroys it.
std::map<QString, ImageWindow*>& Registry()
{
    static std::map<QString, ImageWindow*> windows;
    return windows;
}

// A top-level window whose parent is the owner, so that the modal block lets input through to it as to
// any part of the owner. With an owner it is of the dialog type: the X11 platform names the owner to
// the window manager (WM_TRANSIENT_FOR) for dialog-like windows only, and only a window manager that
// knows the owner keeps the window above it when the owner is clicked.
Qt::WindowFlags FlagsFor(const QWidget* owner)
{
    return owner ? Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint : Qt::Window;
}

// The order in which windows come in front: a later turn for each window opened, raised or clicked.
std::uint64_t NextTurnInFront()
{
    static std::uint64_t turn = 0;
    return ++turn;
}

QRect GlobalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint(0, 0)), widget.size()};
}

} // namespace

ImageWindow::ImageWindow(const QString& name, Sizing sizing, QWidget* owner)
    : QWidget(owner, FlagsFor(owner)), m_sizing(sizing)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Shown with a user time of 0 on X11 (_NET_WM_USER_TIME), which tells the window manager not to move
    // the keyboard to it; a click on it still does.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(name);
    setObjectName(name);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    Registry()[name] = this;
    StackQuestionsOverPictures();
}

ImageWindow::~ImageWindow()
{
    auto& windows = Registry();
    auto found = windows.find(windowTitle());
    if (found != windows.end() && found->second == this)
        windows.erase(found);
}

ImageWindow* ImageWindow::Create(const QString& name, Sizing sizing, QWidget* owner, QWidget* keepClear)
{
    ImageWindow* window = Find(name);
    if (!window)
        window = new ImageWindow(name, sizing, owner);
    else if (window->parentWidget() != owner)
        window->setParent(owner, FlagsFor(owner)); // hidden until shown with the new owner
    window->m_keepClear = keepClear;
    return window;
}

ImageWindow* ImageWindow::Find(const QString& name)
{
    const auto& windows = Registry();
    auto found = windows.find(name);
    return found == windows.end() ? nullptr : found->second;
}

bool ImageWindow::Exists(const QString& name)
{
    return Find(name) != nullptr;
}

void ImageWindow::Destroy(const QString& name)
{
    if (ImageWindow* window = Find(name)) {
        Registry().erase(name);
        window->close();
        delete window; // WA_DeleteOnClose only defers; the name must be free at once
    }
}

std::optional<int> ImageWindow::WaitKey(const QString& name)
{
    QPointer<ImageWindow> window = Find(name);
    if (!window)
        return std::nullopt;
    QEventLoop loop;
    std::optional<int> key;
    window->m_keyWaiter = [&](int pressed) {
        key = pressed;
        loop.quit();
    };
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
    if (window)
        window->m_keyWaiter = nullptr;
    return key;
}

void ImageWindow::Show(const cv::Mat& picture)
{
    m_picture = picture.clone();
    m_shown = QImage();
    const bool opening = !isVisible();
    if (!m_picture.empty())
        fitOnScreen({m_picture.cols, m_picture.rows});
    followOwner();
    show();
    if (opening)
        m_cameInFront = NextTurnInFront(); // the window manager maps it above its owner's other windows
    update();
}

void ImageWindow::followOwner()
{
    QWindow* ownerWindow = parentWidget() ? parentWidget()->window()->windowHandle() : nullptr;
    if (ownerWindow == m_ownerWindow)
        return;
    if (m_ownerWindow)
        m_ownerWindow->removeEventFilter(this);
    m_ownerWindow = ownerWindow;
    if (m_ownerWindow)
        m_ownerWindow->installEventFilter(this);
}

// The window manager keeps the window above its owner, but may stack a modal owner above the owner's
// other dialogs when the teacher clicks or activates it (openbox raises a modal window above every
// other window of its owner's family). The owner's pictures raise themselves again then, and whenever
// a part of the owner they covered comes into view: all of them at once, in the order they came in
// front, so that the one the teacher opened or clicked last stays in front. Each sees the owner's
// event; the one in front raises them.
bool ImageWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_ownerWindow && isVisible() &&
        (type == QEvent::MouseButtonPress || type == QEvent::FocusIn || type == QEvent::Expose)) {
        const std::vector<ImageWindow*> pictures = shownInFrontOrder(m_ownerWindow);
        if (pictures.back() == this) {
            for (ImageWindow* picture : pictures)
                picture->Raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

std::vector<ImageWindow*> ImageWindow::shownInFrontOrder(const QWindow* ownerWindow)
{
    std::vector<ImageWindow*> shown;
    for (const auto& [name, window] : Registry()) {
        if (window->m_ownerWindow == ownerWindow && window->isVisible())
            shown.push_back(window);
    }
    std::ranges::sort(shown, {}, &ImageWindow::m_cameInFront);
    return shown;
}

// A window the teacher clicks takes the keyboard, and the window manager raises it.
void ImageWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_cameInFront = NextTurnInFront();
    QWidget::changeEvent(event);
}

// The active modal window is the owner itself while a modal owner asks nothing. Any other is a question
// the window would rise above, unless the question belongs to this window for the window manager and
// rises with it.
void ImageWindow::Raise()
{
    const QWidget* question = QApplication::activeModalWidget();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!question || question == owner || HoldsQuestion(*this))
        bringToFront();
}

void ImageWindow::bringToFront()
{
    raise();
    m_cameInFront = NextTurnInFront();
}

// A resizable window keeps the size and place the teacher gave it; a window sized to its pictures
// stays where it is unless a larger picture would take it past the edge of the free area.
void ImageWindow::fitOnScreen(QSize pictureSize)
{
    const bool opening = !isVisible();
    if (m_sizing == Sizing::Resizable && !opening)
        return;
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = AvailableScreenArea(owner ? owner : this);
    const QMargins frame = FrameMargins(*this, owner);
    if (opening && owner && m_keepClear) {
        if (const auto beside = PlaceBeside(pictureSize, frame, FrameGeometry(*owner), GlobalRect(*m_keepClear), area)) {
            setContentSize(beside->content);
            move(beside->frame.topLeft());
            return;
        }
    }
    const QSize content = ShrinkToFit(pictureSize, area.size().shrunkBy(frame));
    setContentSize(content);
    const QRect anchor = !opening ? QRect(FrameGeometry(*this).topLeft(), content.grownBy(frame))
                         : owner  ? FrameGeometry(*owner)
                                  : area;
    move(PlaceFrame(content.grownBy(frame), anchor, area).topLeft());
}

void ImageWindow::setContentSize(QSize size)
{
    if (m_sizing == Sizing::FitPicture)
        setFixedSize(size);
    else
        resize(size);
}

void ImageWindow::SetMouseCallback(MouseCallback callback)
{
    m_callback = std::move(callback);
}

void ImageWindow::Activate()
{
    show();
    bringToFront();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
}

// Scaled before it is converted, so that a large picture costs the window's pixels, not its own.
QImage ImageWindow::displayImage(QSize size) const
{
    cv::Mat scaled;
    const bool shrinking = size.width() < m_picture.cols || size.height() < m_picture.rows;
    cv::resize(m_picture, scaled, cv::Size(size.width(), size.height()), 0, 0,
               shrinking ? cv::INTER_AREA : cv::INTER_NEAREST);
    cv::Mat rgb;
    switch (scaled.channels()) {
    case 1: cv::cvtColor(scaled, rgb, cv::COLOR_GRAY2RGB); break;
    case 3: cv::cvtColor(scaled, rgb, cv::COLOR_BGR2RGB); break;
    case 4: cv::cvtColor(scaled, rgb, cv::COLOR_BGRA2RGB); break;
    default: return {};
    }
    return QImage(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888).copy();
}

void ImageWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.empty() || m_picture.depth() != CV_8U || width() <= 0 || height() <= 0) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    if (m_shown.size() != size())
        m_shown = displayImage(size());
    painter.drawImage(0, 0, m_shown);
}

void ImageWindow::deliver(MouseEvent event, const QPointF& position)
{
    if (!m_callback || m_picture.empty() || width() <= 0 || height() <= 0)
        return;
    const int x = static_cast<int>(std::floor(position.x() * m_picture.cols / width()));
    const int y = static_cast<int>(std::floor(position.y() * m_picture.rows / height()));
    // The callback may install another callback while it runs; keep this one alive until it returns.
    MouseCallback callback = m_callback;
    callback(event, x, y);
}

void ImageWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        deliver(MouseEvent::LeftDown, event->position());
}

void ImageWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        deliver(MouseEvent::LeftUp, event->position());
}

void ImageWindow::mouseMoveEvent(QMouseEvent* event)
{
    deliver(MouseEvent::Move, event->position());
}

void ImageWindow::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyWaiter) {
        QWidget::keyPressEvent(event);
        return;
    }
    int key = event->text().isEmpty() ? event->key() : event->text().front().unicode();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        key = kEnterKey;
    else if (event->key() == Qt::Key_Escape)
        key = kEscapeKey;
    m_keyWaiter(key);
}

} // namespace qmk
