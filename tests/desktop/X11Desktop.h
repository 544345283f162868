// A real X server with a real window manager, and what the window manager reports about the windows on it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

// Xvfb on a free display, openbox managing it and a panel along the bottom that reserves a strip of the
// screen, as a teacher's desktop has. The program's windows are what the window manager makes of them:
// the tests read the window manager's own properties through a connection of their own, and click as
// a person does, through the X server (XTEST), so that the window manager sees the click.
class X11Desktop {
public:
    using XWindow = std::uint32_t;

    struct Failure {
        std::string reason;
    };

    // Starts the server, the window manager and the panel; a failure says which did not start.
    static std::unique_ptr<X11Desktop> Start(QSize screen, int panelHeight, Failure& failure);
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

    // _NET_WORKAREA of the first desktop: the screen less the panel.
    QRect WorkArea() const;
    // _NET_CLIENT_LIST_STACKING: the managed windows, the bottom one first.
    std::vector<XWindow> Stacking() const;
    // WM_TRANSIENT_FOR: the window the window manager keeps `window` above; nothing when unset.
    std::optional<XWindow> TransientFor(XWindow window) const;
    // The window's frame on the screen: its own area grown by _NET_FRAME_EXTENTS. Nothing until the
    // window manager has framed it.
    std::optional<QRect> Frame(XWindow window) const;

    // _NET_ACTIVE_WINDOW: the window the window manager has given the keyboard; nothing when none.
    std::optional<XWindow> ActiveWindow() const;

    // A left click at `at` on the screen, through the X server.
    void Click(QPoint at) const;
    // A press and release of the key that types `keysym` (X11 keysym), through the X server to the window
    // with the keyboard focus.
    void PressKey(std::uint32_t keysym) const;

    // Returns once the window manager has handled everything the X server passed it before the call: the
    // clicks and keys sent, and the requests of the program's connection `program` made so far (its
    // round trip first). False when the window manager did not answer.
    bool SyncWithWindowManager(xcb_connection_t* program) const;

private:
    X11Desktop() = default;
    bool startServer(QSize screen, Failure& failure);
    bool startWindowManager(Failure& failure);
    bool reservePanel(QSize screen, int height, Failure& failure);
    std::vector<std::uint32_t> cardinals(XWindow window, const char* property) const;
    std::uint32_t atom(const char* name) const;
    std::uint8_t keycodeOf(std::uint32_t keysym) const;

    std::string m_display;
    int m_serverPid = -1;
    int m_windowManagerPid = -1;
    xcb_connection_t* m_connection = nullptr;
    XWindow m_root = 0;
    XWindow m_syncWindow = 0;  // never mapped: the window manager answers for it at every sync
};
