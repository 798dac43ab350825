#include "ScreenFollower.h"

#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qplatformscreen.h>
#include <QtGui/qpa/qplatformwindow.h>

#include <algorithm>

namespace {

// The follower's name among the window's children, by which a second call finds it.
const QString FollowerName = QStringLiteral("falquin-screen-follower");

// The place of a frame of `frame`'s size nearest to where it stands that lies within
// `room`; one larger than the room keeps its top left corner, with the title bar, in it.
QPoint Within(const QRect& frame, const QRect& room) {
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    return {x, y};
}

// The window's frame in device pixels, as the window system has it or was last asked for.
// Qt's own geometry of a window in its screen's pixels catches up with a new ratio only
// once the window system has answered, so a place worked out in those pixels right after
// the ratio changed would be the old ratio's.
QRect NativeFrame(const QWindow& window) {
    const QPlatformWindow& native = *window.handle();
    return native.geometry().marginsAdded(native.frameMargins());
}

}  // namespace

ScreenFollower::ScreenFollower(QWidget& window) : QObject(&window), window_(window) { setObjectName(FollowerName); }

void ScreenFollower::Follow(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle == nullptr || window.findChild<QObject*>(FollowerName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* follower = new ScreenFollower(window);
    connect(handle, &QWindow::screenChanged, follower, &ScreenFollower::ScreenChanged);
    follower->roomChanged_ = connect(handle->screen(), &QScreen::availableGeometryChanged, follower,
                                     &ScreenFollower::RoomChanged);
}

void ScreenFollower::ScreenChanged(QScreen* screen) {
    disconnect(roomChanged_);
    if (screen == nullptr) return;
    // Its room may have changed while the window was elsewhere.
    FitScreen(*screen);
    roomChanged_ = connect(screen, &QScreen::availableGeometryChanged, this, &ScreenFollower::RoomChanged);
    // The same size in the new screen's window pixels: Qt sends it to the window system
    // in that screen's device pixels.
    window_.windowHandle()->resize(window_.size());
    // The window system tells the screen before the window's new place: look once both
    // have arrived.
    QMetaObject::invokeMethod(this, &ScreenFollower::KeepReachable, Qt::QueuedConnection);
}

// A window the player is dragging from one monitor to another is his to place; only one
// whose top left corner, with the title bar, lies on no screen at all (its monitor went)
// is brought back.
void ScreenFollower::KeepReachable() {
    const QPoint corner = NativeFrame(*window_.windowHandle()).topLeft();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->handle()->availableGeometry().contains(corner)) return;
    KeepOnScreen();
}

void ScreenFollower::RoomChanged() {
    // A new ratio changes the screen's room again, in its new window pixels.
    if (fitting_) return;
    QScreen* screen = window_.screen();
    if (screen == nullptr) return;
    fitting_ = true;
    FitScreen(*screen);
    fitting_ = false;
    KeepOnScreen();
}

void ScreenFollower::KeepOnScreen() {
    QWindow& handle = *window_.windowHandle();
    const QScreen* screen = handle.screen();
    if (screen == nullptr) return;
    const QRect frame = NativeFrame(handle);
    const QPoint place = Within(frame, screen->handle()->availableGeometry());
    if (place != frame.topLeft()) handle.setFramePosition(QHighDpi::fromNativePixels(place, screen));
}
