#include "Program.h"

#include "DisplayCheck.h"
#include "HighDpi.h"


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
