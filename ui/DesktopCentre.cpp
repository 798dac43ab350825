#include "DesktopCentre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

DesktopCentre::DesktopCentre(QWidget& window) : QObject(&window), window_(window) {}

void DesktopCentre::Follow(QWidget& window) {
    auto* centre = new DesktopCentre(window);
    centre->Centre();
    // The window system reports the frame to the platform window, not to the widget.
    if (QWindow* handle = window.windowHandle()) handle->installEventFilter(centre);
}

// A Wayland compositor places every window itself and takes no place from a client.
void DesktopCentre::Centre() {
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;
    QRect frame = window_.frameGeometry();
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    centredFrame_ = frame.size();
    window_.move(frame.topLeft());
}

// The platform learns the frame from the window manager in its own time, with no event of
// its own: each of these comes after a window manager's framing, the focus that most
// managers give a new window last of all.
bool DesktopCentre::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Expose ||
        type == QEvent::FocusIn) {
        if (window_.frameGeometry().size() != centredFrame_) Centre();
        // Framed and centred: from now on the window stands where the player puts it.
        if (centredFrame_ != window_.size()) watched->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}
