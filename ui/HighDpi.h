#pragma once

#include "Layout.h"

#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

// Whole-number device pixel ratios only: the pixel art is drawn in exact square blocks,
// and a fractional ratio would blur it.
//
// One rule for every source of a scale: QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS (a
// list of factors by screen order, or "NAME=FACTOR" by screen name), the screen's logical
// DPI (Xft.dpi on X11, or QT_FONT_DPI) and a Wayland output's own scale. They ask for
// global factor x (screen factor, else DPI / 96) x output scale, as Qt multiplies them.
// Each screen then gets the whole ratio nearest to what is asked, at least 1 and at most
// the largest at which the whole window, frame included, fits the screen's available
// area. A change to what the screen the window opens on asks for is said in one line.

// Whole ratios wherever Qt scales: a QT_SCALE_FACTOR or QT_SCREEN_SCALE_FACTORS that is
// still set is rounded to whole numbers (below 1, or not a finite number, becomes 1), and
// a DPI's factor is rounded by Qt. The window tests and the probes set their factors so
// on purpose; the real program fits each screen instead (ScreenFit.h). Call before the
// application object is made.
void ConfigureHighDpi();

// The main window's client area at scale 1.
inline constexpr QSize UnscaledWindowSize{MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight};

// What the environment asks for, as given; a variable that is not set is empty.
struct ScaleRequest {
    std::optional<QString> scaleFactor;    // QT_SCALE_FACTOR
    std::optional<QString> screenFactors;  // QT_SCREEN_SCALE_FACTORS
    std::optional<QString> fontDpi;        // QT_FONT_DPI
    bool dpiScaling{true};                 // QT_ENABLE_HIGHDPI_SCALING is not 0

    static ScaleRequest FromEnvironment();
    // The same, taken away: Qt is left to start unscaled, so that it reads each screen as
    // the window system gives it.
    static ScaleRequest TakeFromEnvironment();
};

// A screen as the window system gives it, before any scaling of the program's own. The
// screens come in Qt's order, the primary one, where the window opens, first.
struct ScreenFacts {
    QString name;
    QSize available;         // the available area in device pixels
    int outputScale{1};      // the platform's own ratio: a Wayland output's scale
    double logicalDpi{96};   // the platform's logical DPI: Xft.dpi on X11
    QString dpiName{QStringLiteral("Xft.dpi")};  // what sets that DPI, for the warning
    QMargins frame;          // the window manager's frame, in device pixels
    QMargins drawnFrame;     // a frame the toolkit draws itself, in window pixels
};

struct ScaleChoice {
    int ratio;        // the whole device pixel ratio to use
    QString warning;  // one line; empty when what is asked is used as it stands
};

// The rule for the screen `facts`, the `index`th of the screens. `named`: the warning
// names the screen (there are several).
ScaleChoice ChooseScale(const ScaleRequest& request, const ScreenFacts& facts, int index,
                        bool named = false);

// The largest whole ratio, at least 1, at which a window of `unscaled` size, with the
// screen's frames, fits the screen's available area.
int FittingFactor(QSize unscaled, const ScreenFacts& facts);

