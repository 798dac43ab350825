#include "HighDpi.h"

#include "DisplayCheck.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr char Variable[] = "QT_SCALE_FACTOR";

// Far beyond any screen, and small enough to round safely to an int.
constexpr double LargestRounded = 1 << 20;

// The largest factor at which the window fits a screen: a trial application, without
// the factor given, reads the screens in device pixels. Its messages are dropped, since
// the real start repeats them.
int LargestFittingFactor(int argc, char** argv) {
    const QByteArray given = qgetenv(Variable);
    qunsetenv(Variable);
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    int count = argc;
    int fitting = 1;
    HoldStartupMessages();
    {
        const QGuiApplication trial(count, arguments.data());
        for (const QScreen* screen : QGuiApplication::screens()) {
            const double screenFactor = screen->devicePixelRatio();
            const QSize available = (QSizeF(screen->availableGeometry().size()) * screenFactor).toSize();
            fitting = std::max(fitting, FittingFactor(UnscaledWindowSize, available, screenFactor));
        }
    }
    DropStartupMessages();
    qputenv(Variable, given);
    return fitting;
}

// Puts the chosen factor in place of the given one, for the application object to read.
void UseScaleFactor(int fitting, bool warn) {
    const QString given = qEnvironmentVariable(Variable);
    const ScaleFactorChoice choice = ChooseScaleFactor(given, fitting);
    if (warn && !choice.warning.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(choice.warning));
    qputenv(Variable, QByteArray::number(choice.factor));
}

// A factor given by hand that rounds above 1; only then can the window outgrow a screen.
bool GivenAboveOne() {
    bool isNumber = false;
    const double given = qEnvironmentVariable(Variable).toDouble(&isNumber);
    return isNumber && std::isfinite(given) && given >= 1.5;
}

}  // namespace

ScaleFactorChoice ChooseScaleFactor(const QString& given, int fitting) {
    bool isNumber = false;
    const double value = given.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value) || value < 1)
        return {1, QStringLiteral("falquin: QT_SCALE_FACTOR=%1 is not a number of at least 1; using 1").arg(given)};
    const int rounded = static_cast<int>(std::lround(std::min(value, LargestRounded)));
    if (fitting > 0 && rounded > fitting)
        return {fitting, QStringLiteral("falquin: QT_SCALE_FACTOR=%1 would make the window larger than the "
                                        "screen; using %2").arg(given).arg(fitting)};
    return {rounded, {}};
}

int FittingFactor(QSize unscaled, QSize available, double screenFactor) {
    const double across = available.width() / (unscaled.width() * screenFactor);
    const double down = available.height() / (unscaled.height() * screenFactor);
    return std::max(1, static_cast<int>(std::floor(std::min(across, down))));
}

void ConfigureHighDpi() {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (qEnvironmentVariableIsEmpty(Variable)) return;
    UseScaleFactor(0, false);
}

void FitScaleFactorToScreen(int argc, char** argv) {
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    if (qEnvironmentVariableIsEmpty(Variable)) return;
    UseScaleFactor(GivenAboveOne() ? LargestFittingFactor(argc, argv) : 0, true);
}
