#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

class QWidget;

// Centres a top-level window on the screen it opens on, the primary one, frame included.
// The frame is known only once the window manager has framed the window, after it is
// first shown; so the window is centred with the frame the manager said it would give
// before it is shown and once more when its frame arrives. Without
// a window manager the frame is the client area and the first place stays. A window that
// the player has moved within the same frame is left where it is.
class DesktopCentre : public QObject {
public:
    // Call before the window is first shown, so that it opens on the primary screen.
    static void Place(QWidget& window);

    // One line when the window, frame included, is larger than the primary screen's room
    // even at the least ratio; empty when it fits. Call before the window is first shown.
    static QString TooLarge(const QWidget& window);

    // Call when the window is first shown; the centre lives as long as the window.
    static void Follow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit DesktopCentre(QWidget& window);
    bool LookForFrame();
    void Centre(QSize frame);
    void Stop();

    QWidget& window_;
    QSize centredFrame_{};
    QTimer look_{};
    bool started_{};
};
