#include "Application.h"
#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Help.h"
#include "HighDpi.h"
#include "MainWindow.h"

#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
    if (const auto status = HandleCommandLine(argc, argv)) return *status;
    FitScaleFactorToScreen(argc, argv);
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
