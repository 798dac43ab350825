#pragma once

#include <QMetaObject>
#include <QObject>

class QScreen;
class QWidget;

// Keeps a fixed-size top-level window whole and on the screen it is on. Qt gives a window
// the ratio of each screen it moves to, but on X11 it keeps the native window at the size
// it had in the old screen's device pixels; so each time the window changes screen (it was
// moved, or its monitor went away) its size is given again, in the new screen's device
// pixels. A screen whose room changes (a new resolution, a panel added) is fitted again,
// its ratio dropping where the window no longer fits and coming back where it does; a
// window that no longer lies within the room, or that is left on no screen at all, is
// brought back into its screen's room, its title bar first.
class ScreenFollower : public QObject {
public:
    // Call when the window is shown; a window already followed keeps its follower, which
    // lives as long as the window.
    static void Follow(QWidget& window);

private:
    explicit ScreenFollower(QWidget& window);
    void ScreenChanged(QScreen* screen);
    void KeepReachable();
    void RoomChanged();
    void KeepOnScreen();

    QWidget& window_;
    QMetaObject::Connection roomChanged_{};
    bool fitting_{};
};
