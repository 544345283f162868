// A real X server with a real window manager, and what the window manager reports about the windows on it.
#include "X11Desktop.h"

#include "EventLoopTurns.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
// Xvfb compiles its keymap and probes for a free display as it starts: seconds on a machine busy with
// other tests, and more than 20 with 64 desktops starting at once.
constexpr auto kStartLimit = std::chrono::seconds(90);

// Starts `argv` with DISPLAY set (when given), its output dropped and `keepFd` kept open as fd 3; the
// child ends with the test process, however that ends.
int Spawn(const std::vector<std::string>& argv, const std::string& display, int keepFd = -1)
{
    // The pointers borrow `argv`'s strings, which outlive the exec. The cast is needed only
    // because execvp takes `char* const[]`.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp needs the argument array to end with a null pointer.
    args.push_back(nullptr);
    // The pid is read before the fork so the child can tell whether its parent died before the
    // death signal was armed.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The parent gets the child's pid, or -1 when fork fails. Stop skips that value.
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent already exited between fork and prctl, no SIGKILL would ever come, so the
    // child gives up instead of running on orphaned.
    if (::getppid() != parent)
        ::_exit(1);
    // Standard input, output and error all go to /dev/null, so neither Xvfb nor openbox writes
    // into the test's output.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // The new fd 3 is cleared of close-on-exec explicitly. When `keepFd` already is 3, dup2 does
    // nothing and would leave the flag set by pipe2.
    if (keepFd >= 0) {
        ::dup2(keepFd, 3);
        ::fcntl(3, F_SETFD, 0);
    }
    // An empty display leaves the inherited DISPLAY alone. Xvfb is started this way.
    if (!display.empty())
        ::setenv("DISPLAY", display.c_str(), 1);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// The pid is taken by reference and set to -1 afterwards, so a second call, as from the
// destructor, does nothing.
void Stop(int& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

// Each step needs the one before it: openbox connects to the display Xvfb chose, and only a
// running window manager turns the panel's strut into a work area. On any failure the half-built
// desktop is destroyed here, and its destructor stops whatever was already started.
std::unique_ptr<X11Desktop> X11Desktop::Start(QSize screen, int panelHeight, Failure& failure)
{
    std::unique_ptr<X11Desktop> desktop(new X11Desktop);
    if (!desktop->startServer(screen, failure) || !desktop->startWindowManager(failure) ||
        !desktop->reservePanel(screen, panelHeight, failure))
        return nullptr;
    return desktop;
}

// The connection is dropped and openbox, a client of the server, is stopped before Xvfb itself.
X11Desktop::~X11Desktop()
{
    if (m_connection)
        xcb_disconnect(m_connection);
    Stop(m_windowManagerPid);
    Stop(m_serverPid);
}

// Xvfb chooses a free display itself and writes its number to fd 3 once it takes connections.
bool X11Desktop::startServer(QSize screen, Failure& failure)
{
    // O_CLOEXEC keeps both ends from leaking into children. Spawn puts the write end at fd 3 for
    // Xvfb alone.
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        failure.reason = "no pipe for Xvfb";
        return false;
    }
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
    m_serverPid = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp"}, "", ready[1]);
    ::close(ready[1]);
    // The parent's write end is already closed here, so once Xvfb exits, read returns 0 and the
    // loop ends without waiting out the limit.
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    // The limit applies to each byte, not to the whole line. Reading stops at the newline, at end
    // of file or at a timeout. For example, "99\n" gives "99" and the display ":99".
    while (::poll(&wait, 1, static_cast<int>(std::chrono::milliseconds(kStartLimit).count())) > 0 &&
           ::read(ready[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(ready[0]);
    if (number.empty()) {
        failure.reason = "Xvfb did not start (is the package xvfb installed?)";
        return false;
    }
    m_display = ":" + number;
    // xcb_connect always returns a connection object, so failure shows only through
    // xcb_connection_has_error.
    m_connection = xcb_connect(m_display.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        failure.reason = "no connection to Xvfb on " + m_display;
        return false;
    }
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_root = root->root;
    // Click and PressKey both rely on XTEST for their fake input.
    if (!xcb_get_extension_data(m_connection, &xcb_test_id)->present) {
        failure.reason = "Xvfb has no XTEST extension";
        return false;
    }
    // The sync window is a 1×1 window that is never mapped. It selects only property changes, so
    // SyncWithWindowManager can watch `_NET_FRAME_EXTENTS` appear on it.
    m_syncWindow = xcb_generate_id(m_connection);
    const std::uint32_t propertyChanges = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_syncWindow, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, XCB_CW_EVENT_MASK, &propertyChanges);
    return true;
}

bool X11Desktop::startWindowManager(Failure& failure)
{
    m_windowManagerPid = Spawn({"openbox", "--sm-disable"}, m_display);
    // openbox counts as up once it has announced itself on the root and published a non-empty work
    // area. WorkArea returns an empty rect until then.
    if (!RunEventsUntil([&] { return !cardinals(m_root, "_NET_SUPPORTING_WM_CHECK").empty() && !WorkArea().isEmpty(); },
                        kStartLimit)) {
        failure.reason = "openbox did not start (is the package openbox installed?)";
        return false;
    }
    return true;
}

// A dock window with a strut along the bottom, as a panel or task bar sets.
bool X11Desktop::reservePanel(QSize screen, int height, Failure& failure)
{
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    const xcb_window_t panel = xcb_generate_id(m_connection);
    // Example: a 1024×768 screen with a 40-pixel panel gives the strip at 0,728, 1024×40.
    const QRect along(0, screen.height() - height, screen.width(), height);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, panel, m_root, 0, static_cast<std::int16_t>(along.y()),
                      static_cast<std::uint16_t>(along.width()), static_cast<std::uint16_t>(along.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, root->root_visual, 0, nullptr);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32,
                        1, &dock);
    const std::uint32_t bottom = static_cast<std::uint32_t>(height);
    const std::uint32_t right = static_cast<std::uint32_t>(screen.width() - 1);
    // The twelve values of _NET_STRUT_PARTIAL are left, right, top and bottom, then start and end
    // pairs. Only bottom (40) and bottom_end_x (1023 for a 1024-wide screen) are set.
    const std::uint32_t strut[12] = {0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, right};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_STRUT_PARTIAL"),
                        XCB_ATOM_CARDINAL, 32, 12, strut);
    // _NET_STRUT takes only the first four values of the same array.
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                        strut);
    // Its place and size given as the user's (USPosition | USSize in WM_NORMAL_HINTS), which openbox keeps:
    // a window without a place of its own is centred, and a panel there lies across the middle of the
    // screen, above every window.
    const std::uint32_t userPlaced = 1 | 2;
    // After the flags come x, y, width and height. x stays 0 and the remaining fields are
    // zero-initialised.
    const std::uint32_t sizeHints[18] = {userPlaced, 0, static_cast<std::uint32_t>(along.y()),
                                         static_cast<std::uint32_t>(along.width()),
                                         static_cast<std::uint32_t>(along.height())};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, panel, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, sizeHints);
    // A window mapped while openbox is still starting can go unmanaged: mapped again until openbox manages
    // it where it was put.
    const auto reserved = [&] { return WorkArea().height() == screen.height() - height && Frame(panel) == along; };
    // Each attempt remaps the panel and waits a second for openbox to reserve the strip. For 768 -
    // 40, the work area must be 728 high and the panel framed exactly on `along`.
    for (auto end = Clock::now() + kStartLimit; Clock::now() < end;) {
        xcb_unmap_window(m_connection, panel);
        xcb_map_window(m_connection, panel);
        xcb_flush(m_connection);
        if (RunEventsUntil(reserved, std::chrono::seconds(1)))
            return true;
    }
    failure.reason = "openbox did not reserve the panel's strip along the bottom";
    return false;
}

// With only_if_exists 0, the atom is created if it does not exist yet. A failed request gives
// XCB_ATOM_NONE.
std::uint32_t X11Desktop::atom(const char* name) const
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return found;
}

// The property is read with any type, so atoms and window ids come back as well as cardinals. Only
// format 32 is accepted. The byte length is divided by 4, and a missing property gives an empty
// vector.
std::vector<std::uint32_t> X11Desktop::cardinals(XWindow window, const char* property) const
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Only the first desktop's x, y, width and height are used.
QRect X11Desktop::WorkArea() const
{
    const std::vector<std::uint32_t> area = cardinals(m_root, "_NET_WORKAREA");
    if (area.size() < 4)
        return {};
    return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
                 static_cast<int>(area[3]));
}

// EWMH lists these windows bottom to top, so Above and CoveredAbove read a later index as higher
// in the stack.
std::vector<X11Desktop::XWindow> X11Desktop::Stacking() const
{
    return cardinals(m_root, "_NET_CLIENT_LIST_STACKING");
}

std::optional<X11Desktop::XWindow> X11Desktop::TransientFor(XWindow window) const
{
    const std::vector<std::uint32_t> owner = cardinals(window, "WM_TRANSIENT_FOR");
    return owner.empty() ? std::nullopt : std::optional(owner.front());
}

// The client's position on the root plus its size is grown by the extents. Example: a client at
// 100,130 sized 300×150 with extents 1,1,29,1 gives a frame at 99,101 of 302×180. There is no
// frame until the window manager sets the extents.
std::optional<QRect> X11Desktop::Frame(XWindow window) const
{
    const std::vector<std::uint32_t> extents = cardinals(window, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr);
    std::optional<QRect> frame;
    if (extents.size() == 4 && geometry && origin) {
        const QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        frame = client.marginsAdded(QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                                             static_cast<int>(extents[1]), static_cast<int>(extents[3])));
    }
    std::free(geometry);
    std::free(origin);
    return frame;
}

std::optional<X11Desktop::XWindow> X11Desktop::ActiveWindow() const
{
    const std::vector<std::uint32_t> active = cardinals(m_root, "_NET_ACTIVE_WINDOW");
    // A zero value, like a missing property, means no window has the keyboard.
    return active.empty() || active.front() == XCB_WINDOW_NONE ? std::nullopt : std::optional(active.front());
}

// The pointer moves to an absolute root position, then button 1 is pressed and released there.
// Nothing waits for the click to be handled, so callers settle afterwards.
void X11Desktop::Click(QPoint at) const
{
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<std::int16_t>(at.x()),
                        static_cast<std::int16_t>(at.y()), 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

std::uint8_t X11Desktop::keycodeOf(std::uint32_t keysym) const
{
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
    std::uint8_t found = 0;
    if (mapping) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKeycode = mapping->keysyms_per_keycode;
        // The `!found` test stops the search at the first keycode whose row holds the keysym. 0
        // means none.
        for (int code = 0; code < count && !found; ++code) {
            if (std::find(keysyms + code * perKeycode, keysyms + (code + 1) * perKeycode, keysym) !=
                keysyms + (code + 1) * perKeycode)
                found = static_cast<std::uint8_t>(setup->min_keycode + code);
        }
    }
    std::free(mapping);
    return found;
}

void X11Desktop::PressKey(std::uint32_t keysym) const
{
    const std::uint8_t keycode = keycodeOf(keysym);
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(m_connection);
}

// The window manager handles its events in the order the X server sends them, and it sets the frame
// extents of a window that asks for them, managed or not. The program's round trip puts its requests
// before the question on the server; the answer to the question puts them behind the window manager.
bool X11Desktop::SyncWithWindowManager(xcb_connection_t* program) const
{
    // The reply to this round trip proves the program's earlier requests reached the server before
    // the question below.
    if (program)
        std::free(xcb_get_input_focus_reply(program, xcb_get_input_focus(program), nullptr));
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = m_syncWindow;
    request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
    // Sent to the root with the substructure masks, which is where the window manager listens for
    // EWMH client messages.
    xcb_send_event(m_connection, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(m_connection);
    bool answered = false;
    const auto end = Clock::now() + kStartLimit;
    while (!answered && Clock::now() < end) {
        xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
        if (!event) {
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&readable, 1, 100);
            continue;
        }
        // Masking 0x7f drops the bit marking events that came from SendEvent.
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // Only a new `_NET_FRAME_EXTENTS` value on the sync window counts. Every other event
            // on this connection is discarded.
            answered = change->window == m_syncWindow && change->atom == extents &&
                       change->state == XCB_PROPERTY_NEW_VALUE;
        }
        std::free(event);
    }
    return answered;
}
