#include "ScreenFit.h"

#include "HighDpi.h"
#include "WaylandOutputs.h"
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

// Where the compositor shows `screen`'s output at a fractional scale, it shrinks the
// window's whole-ratio buffer to that scale, and Qt here cannot draw at the fraction: one
// line that names the scale, else nothing.
QString FractionalScaleLine(const QScreen& screen) {
    const std::vector<WaylandOutput> outputs = WaylandOutputs();
    const auto index = QGuiApplication::screens().indexOf(&screen);
    const WaylandOutput* output = nullptr;
    for (const WaylandOutput& each : outputs)
        if (!each.name.isEmpty() && each.name == screen.name()) output = &each;
    if (output == nullptr && index >= 0 && index < static_cast<qsizetype>(outputs.size()))
        output = &outputs[static_cast<std::size_t>(index)];
    if (output == nullptr) return {};
    const double scale = CompositorScale(output->mode, screen.handle()->geometry().size());
    if (std::abs(scale - std::round(scale)) < 0.01) return {};
    return QStringLiteral("falquin: the Wayland output %1 is shown at a scale of %2, not a whole number: the "
                          "window is drawn at %3 and the compositor scales it, so it is not sharp")
        .arg(screen.name(), QString::number(scale, 'g', 3))
        .arg(std::lround(screen.devicePixelRatio()));
}

}  // namespace

void FitScreensOnceStarted() {
    asked = ScaleRequest::TakeFromEnvironment();
}

void FitScreens() {
    if (!asked) return;
    if (OnX11()) managerFrame = X11WindowFrame();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    for (QScreen* screen : screens) {
        const QString warning = Fit(*screen).second;
        // The window opens on the first screen, the primary one.
        if (screen == screens.first()) Say(warning);
    }
    Say(FractionalScaleLine(*screens.first()));
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, qGuiApp, [](QScreen* screen) { Fit(*screen); });
}

void FitScreen(QScreen& screen) {
    if (!asked) return;
    const auto [changed, warning] = Fit(screen);
    if (changed) Say(warning);
}

QMargins ManagerFrame() { return managerFrame; }
