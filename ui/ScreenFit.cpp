#include "ScreenFit.h"

#include "HighDpi.h"
#include "X11Desktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>
#include <QtGui/private/qhighdpiscaling_p.h>
#include <QtGui/qpa/qplatformscreen.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The frame Qt draws round a window on a Wayland compositor that draws none itself,
// in window pixels.
constexpr QMargins DrawnWaylandFrame{3, 30, 3, 3};

// What the environment asked for, once FitScreensOnceStarted has taken it.
std::optional<ScaleRequest> asked;
QMargins managerFrame;

bool OnX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The screen as the window system gives it, whatever ratio it has been given since.
ScreenFacts NativeFacts(const QScreen& screen) {
    const QPlatformScreen& native = *screen.handle();
    ScreenFacts facts;
    facts.name = screen.name();
    const double ratio = native.devicePixelRatio();
    facts.outputScale = std::max(1, static_cast<int>(std::lround(ratio)));
    const QRect available = OnX11() ? X11RoomLessDocks(native.availableGeometry()) : native.availableGeometry();
    facts.available = (QSizeF(available.size()) * ratio).toSize();
    const QDpi dpi = native.logicalDpi();
    facts.logicalDpi = (dpi.first + dpi.second) / 2;
    if (!OnX11()) facts.dpiName = QStringLiteral("the screen's DPI");
    facts.frame = managerFrame;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) facts.drawnFrame = DrawnWaylandFrame;
    return facts;
}

// Gives `screen` the ratio the rule chooses: whether it changed, and the rule's line.
std::pair<bool, QString> Fit(QScreen& screen) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const ScreenFacts facts = NativeFacts(screen);
    const ScaleChoice choice =
        ChooseScale(*asked, facts, static_cast<int>(screens.indexOf(&screen)), screens.size() > 1);
    if (std::lround(screen.devicePixelRatio()) == choice.ratio) return {false, choice.warning};
    // Qt multiplies the screen's factor by the output's own scale.
    QHighDpiScaling::setScreenFactor(&screen, double(choice.ratio) / facts.outputScale);
    // Qt keeps a shown window at its size in device pixels and its picture as it was.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->screen() == &screen) {
            window->windowHandle()->resize(window->size());
            window->update();
        }
    return {true, choice.warning};
}

void Say(const QString& line) {
    if (!line.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

}  // namespace

void FitScreensOnceStarted() {
    asked = ScaleRequest::FromEnvironment();
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

void FitScreens() {
    if (!asked) return;
    if (OnX11()) managerFrame = X11WindowFrame();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        const QString warning = Fit(*screen).second;
        // The window opens on the first screen, the primary one.
        if (screen == screens.first()) Say(warning);
    }
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [](QScreen* screen) { Fit(*screen); });
}

bool FitScreen(QScreen& screen) {
    if (!asked) return false;
    const auto [changed, warning] = Fit(screen);
    if (changed) Say(warning);
    return changed;
}

QMargins ManagerFrame() { return managerFrame; }
