#pragma once

// Whether Qt will find a window system to show the window on: a display named in the
// environment, or a platform chosen explicitly (offscreen, say). Asked before the
// application object exists, since Qt aborts when it finds none.
bool DisplayAvailable(int argc, char** argv);
