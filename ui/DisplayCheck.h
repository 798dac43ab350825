#pragma once

// Whether Qt will find a window system to show the window on: a display named in the
// environment, or a platform chosen explicitly (offscreen, say). Asked before the
// application object exists, since Qt aborts when it finds none.
bool DisplayAvailable(int argc, char** argv);

// A display can be named and still fail to open (no server there, a plugin missing).
// Qt then gives up with a fatal error, which aborts and dumps core. Between these two
// calls, around the making of the application object, such a failure instead prints
// one line naming the cause and ends the program with status 1; Qt's other messages
// meanwhile are held and passed on when the window system is up.
void HoldStartupMessages();
void ReleaseStartupMessages();
