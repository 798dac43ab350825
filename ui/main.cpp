#include "CommandLine.h"
#include "DisplayCheck.h"
#include "Program.h"
#include "RuntimeFolder.h"
#include "ScreenFit.h"
#include "SessionBus.h"

int main(int argc, char** argv) {
    if (const auto status = HandleCommandLine(argc, argv)) return *status;
    EndQuietlyWhenMemoryRunsOut();
    if (!EnoughFileDescriptors()) return ExitCannotStart;
    KeepFromStartingSessionBus();
    UseExistingRuntimeFolder();
    // Only the real program is fitted to its screens: the probes and the window tests set
    // their scale factors on purpose.
    FitScreensOnceStarted();
    return RunProgram(argc, argv);
}
