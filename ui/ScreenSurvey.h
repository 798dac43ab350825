#pragma once

#include "HighDpi.h"

#include <optional>
#include <string_view>
#include <vector>

// The screens as the window system gives them, read by a trial start of the platform
// with no scaling of the program's own, in Qt's order. Each carries the frame that the
// window manager will put round a window of the program's: the frame the manager says
// when asked before the window is mapped (_NET_REQUEST_FRAME_EXTENTS), a usual title bar
// and border when it does not answer, none without a manager. Empty on a platform
// without screens.
std::vector<ScreenFacts> SurveyScreens(int argc, char** argv);

// The window manager's frame found by the latest survey, in device pixels; none before.
QMargins SurveyedFrame();

// The DPI that a text of X resources (the root window's RESOURCE_MANAGER) gives as
// Xft.dpi, or nothing when it gives none.
std::optional<double> XftDpi(std::string_view resources);

// Whether the program will open an X display that asks for no scale: the xcb platform,
// and no Xft.dpi other than 96 in the display's resources. Then no source asks for a
// ratio other than 1, every screen gets 1, and the trial start can be spared: only the
// window manager's frame is read, for SurveyedFrame. False for any other platform and
// for a display that cannot be opened, so that the survey runs and reports it.
bool SurveyUnscaledX11Display(int argc, char** argv);

// Lets go of the connection to the X display that the looks above held so that the server
// would not reset between them and the application's own; for once the application
// object is made.
void ReleaseHeldDisplay();
