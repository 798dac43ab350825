// Start-up probe, game side: starts the program as its main() does (the command line and
// the display check, the session bus kept from starting, the screens to be fitted once the
// application runs, then RunProgram: the application object with its high-DPI set-up
// and held start-up messages, the main window, the hidden help window, the message loop)
// and ends once the main window's first paint is on the screen. See FirstFrame.h.

#include "CommandLine.h"
#include "FirstFrame.h"
#include "Program.h"
#include "RuntimeFolder.h"
#include "ScreenFit.h"
#include "SessionBus.h"

int main(int argc, char** argv) {
    if (const auto status = HandleCommandLine(argc, argv)) return *status;
    KeepFromStartingSessionBus();
    UseExistingRuntimeFolder();
    FitScreensOnceStarted();
    using App = FirstFrameApp<TApplication>;
    return RunProgram<App>(argc, argv, [](App& application, TProgram& program) {
        application.Watch(&program.Form1);
    });
}
