#pragma once

#include <QMargins>

class QScreen;

// Gives each screen the whole ratio that the rule of HighDpi.h chooses for it, in the real
// program; the window tests and the probes set their factors on purpose and fit nothing.
//
// Qt starts unscaled, so that the application reads every screen as the window system
// gives it; then each screen, and each that comes later, gets its ratio, and a screen
// whose room changes is fitted again. Only the window manager's frame is read before the
// window shows, so that its first size already fits.

// Takes what the environment asks for and starts Qt unscaled. Call before the application
// object is made.
void FitScreensOnceStarted();

// Gives every screen its ratio and says, in one line, where the primary screen, where the
// window opens, cannot have what is asked; then fits each screen added later. Does nothing
// unless FitScreensOnceStarted was called. Call once the application object is made.
void FitScreens();

// Fits `screen` again, to its room as it is now; the windows shown on it take a new ratio
// at once. A change that leaves a scale asked for unused is said in one line.
void FitScreen(QScreen& screen);

// The window manager's frame that FitScreens found, in device pixels; none before.
QMargins ManagerFrame();
