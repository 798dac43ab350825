#include "X11Desktop.h"

#include "HighDpi.h"

#include <QGuiApplication>
#include <QSize>
#include <QThread>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;

// How long a window manager gets to answer a request for the frame it would give.
constexpr auto FrameAnswerTime = 300ms;

// A usual title bar and border, in device pixels, for a manager that does not say.
constexpr QMargins UsualFrame{4, 30, 4, 4};

struct Reply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using ReplyPtr = std::unique_ptr<T, Reply>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of a property, or nothing when it is not there.
std::optional<std::vector<uint32_t>> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type) {
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 16), nullptr));
    if (!reply || reply->format != 32 || reply->type == XCB_ATOM_NONE) return std::nullopt;
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame an X window manager would put round a window of the program's, asked of it
// with an unmapped window of the same size, which it never shows.
QMargins X11Frame(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t root = screen->root;
    const auto check = Cardinals(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (!check || check->empty()) return {};

    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0,
                      static_cast<uint16_t>(UnscaledWindowSize.width()),
                      static_cast<uint16_t>(UnscaledWindowSize.height()), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);

    const xcb_atom_t extents = Atom(connection, "_NET_FRAME_EXTENTS");
    QMargins frame = UsualFrame;
    const auto deadline = std::chrono::steady_clock::now() + FrameAnswerTime;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto answer = Cardinals(connection, window, extents, XCB_ATOM_CARDINAL);
        if (answer && answer->size() >= 4) {
            const auto side = [&](std::size_t i) { return static_cast<int>(std::min<uint32_t>((*answer)[i], 1 << 14)); };
            frame = {side(0), side(2), side(1), side(3)};  // left, right, top, bottom
            break;
        }
        QThread::msleep(5);
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return frame;
}

// A part of the screen that a dock (a panel, a bar) keeps for itself, and the side of the
// screen it holds.
struct DockBand {
    enum Side { Left, Right, Top, Bottom } side;
    QRect band;
};

// The dock windows' struts, from _NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT, on the windows
// down to `depth` levels below `window` (a manager may put a dock inside a frame of its own).
void CollectDockBands(xcb_connection_t* connection, xcb_window_t window, QSize root, int depth,
                      std::vector<DockBand>& bands) {
    const ReplyPtr<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plain = Atom(connection, "_NET_WM_STRUT");
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        std::vector<uint32_t> s = Cardinals(connection, children[i], partial, XCB_ATOM_CARDINAL).value_or(
            std::vector<uint32_t>{});
        if (s.size() < 12) {
            s = Cardinals(connection, children[i], plain, XCB_ATOM_CARDINAL).value_or(std::vector<uint32_t>{});
            if (s.size() >= 4) {
                const auto w = static_cast<uint32_t>(root.width() - 1), h = static_cast<uint32_t>(root.height() - 1);
                s = {s[0], s[1], s[2], s[3], 0, h, 0, h, 0, w, 0, w};
            }
        }
        const auto at = [&s](std::size_t k) { return static_cast<int>(std::min<uint32_t>(s[k], 1 << 15)); };
        if (s.size() >= 12) {
            // left, right, top, bottom, then the start and end of each along its edge
            if (at(0) > 0) bands.push_back({DockBand::Left, QRect(0, at(4), at(0), at(5) - at(4) + 1)});
            if (at(1) > 0)
                bands.push_back({DockBand::Right, QRect(root.width() - at(1), at(6), at(1), at(7) - at(6) + 1)});
            if (at(2) > 0) bands.push_back({DockBand::Top, QRect(at(8), 0, at(9) - at(8) + 1, at(2))});
            if (at(3) > 0)
                bands.push_back({DockBand::Bottom, QRect(at(10), root.height() - at(3), at(11) - at(10) + 1, at(3))});
        }
        if (depth > 1) CollectDockBands(connection, children[i], root, depth - 1, bands);
    }
}

// The room a screen leaves to windows where the manager gives no work area of its own
// (_NET_WORKAREA), as i3 does: its geometry less what each dock beside it keeps.
QRect LessDocks(xcb_connection_t* connection, const QRect& screen) {
    const xcb_screen_t* x = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (Cardinals(connection, x->root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL)) return screen;
    std::vector<DockBand> bands;
    CollectDockBands(connection, x->root, {x->width_in_pixels, x->height_in_pixels}, 3, bands);
    QRect room = screen;
    for (const DockBand& dock : bands) {
        const QRect kept = dock.band.intersected(room);
        if (kept.isEmpty()) continue;
        switch (dock.side) {
            case DockBand::Left: room.setLeft(kept.right() + 1); break;
            case DockBand::Right: room.setRight(kept.left() - 1); break;
            case DockBand::Top: room.setTop(kept.bottom() + 1); break;
            case DockBand::Bottom: room.setBottom(kept.top() - 1); break;
        }
    }
    return room;
}

xcb_connection_t* X11Connection() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

QMargins X11WindowFrame() {
    xcb_connection_t* connection = X11Connection();
    return connection != nullptr ? X11Frame(connection) : QMargins();
}

QRect X11RoomLessDocks(const QRect& available) {
    xcb_connection_t* connection = X11Connection();
    return connection != nullptr ? LessDocks(connection, available) : available;
}
