#include "Program.h"

#include "DisplayCheck.h"
#include "HighDpi.h"

#include <cstdio>

TProgram::TProgram(std::optional<std::uint32_t> seed) : Form1(seed), FormHelp(&Form1) {
    Form1.SetFormHelp(&FormHelp);
}

int TProgram::Run(TApplication& application) {
    Form1.show();
    return application.Run();
}

void TProgram::BeforeApplication() {
    ConfigureHighDpi();
    HoldStartupMessages();
}

void TProgram::AfterApplication() { ReleaseStartupMessages(); }

bool ReportMissingDisplay(int argc, char** argv) {
    if (DisplayAvailable(argc, argv)) return false;
    std::fprintf(stderr, "%s\n", qPrintable(NoDisplayText()));
    return true;
}
