// Start-up probe, game side: starts the program exactly as its main() does (the display
// check, the application object, the main window, the hidden help window, the message
// loop) and ends once the main window's first paint is on the screen. See FirstFrame.h.

#include "Application.h"
#include "DisplayCheck.h"
#include "FirstFrame.h"
#include "Help.h"
#include "MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (!DisplayAvailable(argc, argv)) {
        std::fputs("startup_game: no display found\n", stderr);
        return EXIT_FAILURE;
    }
    FirstFrameApp<TApplication> Application(argc, argv);
    try {
        TForm1 Form1;
        TFormHelp FormHelp(&Form1);
        Form1.SetFormHelp(&FormHelp);
        Application.Watch(&Form1);
        Form1.show();
        return Application.Run();
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
        return EXIT_FAILURE;
    }
}
