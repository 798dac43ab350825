#include "Application.h"
#include "DisplayCheck.h"
#include "Help.h"
#include "HighDpi.h"
#include "MainWindow.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (!DisplayAvailable(argc, argv)) {
        std::fputs("falquin: no display found; run it under a desktop session, "
                   "or headless with: xvfb-run falquin\n",
                   stderr);
        return EXIT_FAILURE;
    }
    ConfigureHighDpi();
    HoldStartupMessages();
    TApplication Application(argc, argv);
    ReleaseStartupMessages();
    try {
        TForm1 Form1;
        TFormHelp FormHelp(&Form1);
        Form1.SetFormHelp(&FormHelp);
        Form1.show();
        return Application.Run();
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
        return EXIT_FAILURE;
    }
}
