/*
 * Ties the two windows together, shows the main one, and surrounds the making of the application
 * object with its set-up and clean-up steps.
 */
#include "Program.h"

#include "DesktopCentre.h"
#include "DisplayCheck.h"
#include "Fonts.h"
#include "HighDpi.h"
#include "ScreenSurvey.h"
#include "SessionBus.h"

#include <cstdio>

TProgram::TProgram(std::optional<std::uint32_t> seed) : Form1(seed), FormHelp(&Form1) {
    Form1.SetFormHelp(&FormHelp);
}

int TProgram::Run(TApplication& application) {
    DesktopCentre::Place(Form1);
    Form1.show();
    return application.Run();
}

void TProgram::BeforeApplication() {
    KeepFromStartingSessionBus();
    ConfigureHighDpi();
    HoldStartupMessages();
}

void TProgram::AfterApplication() {
    // The application has its own display connection by now, so the held one can go.
    ReleaseHeldDisplay();
    ReleaseStartupMessages();
    const QString fonts = MissingFontsWarning(MissingFontPackages());
    if (!fonts.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(fonts));
}
