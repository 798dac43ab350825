#pragma once

#include "HighDpi.h"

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
