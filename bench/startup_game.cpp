// Start-up probe, game side: starts the program exactly as its main() does (RunProgram:
// the display check, the application object with its high-DPI set-up and held start-up
// messages, the main window, the hidden help window, the message loop) and ends once the
// main window's first paint is on the screen. See FirstFrame.h.

#include "FirstFrame.h"
#include "Program.h"

int main(int argc, char** argv) {
    using App = FirstFrameApp<TApplication>;
    return RunProgram<App>(argc, argv, [](App& application, TProgram& program) {
        application.Watch(&program.Form1);
    });
}
