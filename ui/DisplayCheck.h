#pragma once

#include <QString>

// What the command line asks of the window system: the values of Qt's -display and
// -platform options, empty where they are not given.
struct WindowSystemRequest {
    QString display;
    QString platform;
};

// Whether Qt will find a window system to show the window on: a display named in the
// environment or by -display, or a platform chosen explicitly (offscreen, say). Asked
// before the application object exists, since Qt aborts when it finds none.
bool DisplayAvailable(const WindowSystemRequest& request);

// The line for a program that finds no display at all, with the remedy that helps there.
QString NoDisplayText();

// Whether the program may open enough files to start its window: true, or false after
// saying on one line how many it may open and how many it needs.
bool EnoughFileDescriptors();

// From here on, memory that runs out ends the program with status 1 and one line, naming
// the address-space limit (ulimit -v) where one is set, rather than an abort.
void EndQuietlyWhenMemoryRunsOut();

// Tells the start-up error below what the player asked for, so that it names the display
// and the platform given by option or environment rather than guessing.
void NoteWindowSystemRequest(const WindowSystemRequest& request);

// A display can be named and still fail to open (no server there, a plugin missing).
// Qt then gives up with a fatal error, which aborts and dumps core. Between these two
// calls, around the making of the application object, such a failure instead prints
// one or two lines naming what was asked for (the display, the platform and the
// platforms there are) and ends the program with status 1; Qt's other messages
// meanwhile are held and passed on when the window system is up.
void HoldStartupMessages();
void ReleaseStartupMessages();
// Ends the program, while messages are held, where the platform started but cannot show
// the window (it found no screen, or draws no window of the game's kind): one line that
// names the platform, what went wrong and the first warning Qt gave, then status 1.
[[noreturn]] void PlatformCannotShow(const QString& problem);
