#include "ScreenSync.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* Connection() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

}  // namespace

bool OnXServer() { return Connection() != nullptr; }

bool WaitForScreen() {
    xcb_connection_t* connection = Connection();
    if (connection == nullptr) return false;
    // Any request with a reply will do: the server answers it only after the requests
    // before it, the image puts of the last flush among them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return true;
}
