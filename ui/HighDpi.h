#pragma once

#include "Layout.h"

#include <QSize>
#include <QString>

// Whole-number scale factors only: the pixel art is drawn in exact square blocks, and a
// fractional factor would blur it. Call before the application object is made. A
// QT_SCALE_FACTOR given by hand is rounded to a whole number; one that is not a finite
// number, or is below 1, becomes 1.
void ConfigureHighDpi();

// Everything ConfigureHighDpi does, and a QT_SCALE_FACTOR so large that the window would
// not fit the largest screen becomes the largest whole factor at which it fits (at least
// 1). Each change of the factor given prints one warning line naming the value given and
// the value used. Finding the screens takes a trial start of the window system, made
// only when a factor above 1 is given; a display that cannot be opened ends the program
// there with the start-up error.
void FitScaleFactorToScreen(int argc, char** argv);

// The main window's client area at scale 1.
inline constexpr QSize UnscaledWindowSize{MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight};

struct ScaleFactorChoice {
    int factor;       // the whole factor to use
    QString warning;  // empty when it is the factor given, rounded
};

// The factor to use for `given`, the text of QT_SCALE_FACTOR. `fitting` is the largest
// whole factor at which the window fits the largest screen, or 0 where it is not known.
ScaleFactorChoice ChooseScaleFactor(const QString& given, int fitting);

// The largest whole factor at which a window of `unscaled` size fits `available`, a
// screen's available area in device pixels, on a screen whose own factor is `screenFactor`.
int FittingFactor(QSize unscaled, QSize available, double screenFactor);
