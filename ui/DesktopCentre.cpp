#include "DesktopCentre.h"

#include "ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// When the window looks for its frame once it is on the screen: the window manager framed
// it before it showed it, but the platform may read the frame's size a little later, with
// no event of its own. Six looks, each twice as late, and all done within a second, so an
// idle window wakes no more after that.
constexpr int FirstLook = 10;
constexpr int LastLook = 320;

// The frame of the window on `screen`, until the manager frames it: the one it said it
// would give, in the screen's window pixels. Before the window is shown, its own ratio
// may still be another screen's.
QSize EstimatedFrame(const QWidget& window, const QScreen& screen) {
    const QMargins frame = ManagerFrame();
    const qreal ratio = screen.devicePixelRatio();
    const auto logical = [ratio](int side) { return static_cast<int>(std::ceil(side / ratio)); };
    return window.size().grownBy(
        {logical(frame.left()), logical(frame.top()), logical(frame.right()), logical(frame.bottom())});
}

// Centred in `available`. A frame larger than that keeps its top left corner, with the
// title bar, in it.
QPoint CentredFramePosition(QSize frame, const QRect& available) {
    QRect place({}, frame);
    place.moveCenter(available.center());
    return {std::max(place.left(), available.left()), std::max(place.top(), available.top())};
}

}  // namespace

void DesktopCentre::Place(QWidget& window) {
    const QScreen& primary = *QGuiApplication::primaryScreen();
    window.move(CentredFramePosition(EstimatedFrame(window, primary), primary.availableGeometry()));
}

QString DesktopCentre::TooLarge(const QWidget& window) {
    const QScreen& primary = *QGuiApplication::primaryScreen();
    const QSize frame = EstimatedFrame(window, primary);
    const QSize room = primary.availableGeometry().size();
    if (frame.width() <= room.width() && frame.height() <= room.height()) return {};
    const qreal ratio = primary.devicePixelRatio();
    const auto device = [ratio](QSize size) {
        const QSize pixels = (QSizeF(size) * ratio).toSize();
        return QStringLiteral("%1 x %2").arg(pixels.width()).arg(pixels.height());
    };
    return QStringLiteral("falquin: the window, %1 with its frame, is larger than the room on the screen, %2: "
                          "its top left stays on the screen, the rest is cut off")
        .arg(device(frame), device(room));
}

DesktopCentre::DesktopCentre(QWidget& window) : QObject(&window), window_(window) {
    look_.setSingleShot(true);
    connect(&look_, &QTimer::timeout, this, [this] {
        if (LookForFrame() || look_.interval() >= LastLook)
            Stop();
        else
            look_.start(2 * look_.interval());
    });
}

void DesktopCentre::Follow(QWidget& window) {
    // A Wayland compositor places every window itself and takes no place from a client.
    if (QGuiApplication::platformName() == QLatin1String("wayland")) return;
    QWindow* handle = window.windowHandle();
    if (handle == nullptr) return;
    auto* centre = new DesktopCentre(window);
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
    centre->Centre(EstimatedFrame(window, *screen));
    handle->installEventFilter(centre);
}

// Only a frame round the client area as it stands counts: while the window manager frames
// the window, the platform may report a passing size. True once the window is framed and
// centred: from then on it stands where the player puts it.
bool DesktopCentre::LookForFrame() {
    QWindow* handle = window_.windowHandle();
    const QMargins margins = handle->frameMargins();
    const bool round = margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
                       margins.bottom() >= 0;
    if (handle->size() != window_.size() || !round) return false;
    const QSize frame = window_.size().grownBy(margins);
    if (frame != centredFrame_) Centre(frame);
    return !margins.isNull();
}

// On the screen the window opened on.
void DesktopCentre::Centre(QSize frame) {
    const QScreen* screen = window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    centredFrame_ = frame;
    window_.windowHandle()->setFramePosition(CentredFramePosition(frame, screen->availableGeometry()));
}

void DesktopCentre::Stop() {
    look_.stop();
    window_.windowHandle()->removeEventFilter(this);
}

// The window system reports the frame to the platform window, not to the widget.
bool DesktopCentre::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose && !started_) {
        started_ = true;
        look_.start(FirstLook);
    }
    const bool mayBeFramed = type == QEvent::Move || type == QEvent::Resize ||
                             type == QEvent::Expose || type == QEvent::FocusIn;
    if (mayBeFramed && LookForFrame()) Stop();
    return QObject::eventFilter(watched, event);
}
