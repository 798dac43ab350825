#include "CommandLine.h"
#include "DisplayCheck.h"
#include "HighDpi.h"
#include "Program.h"
#include "RuntimeFolder.h"
#include "SessionBus.h"

int main(int argc, char** argv) {
    if (const auto status = HandleCommandLine(argc, argv)) return *status;
    EndQuietlyWhenMemoryRunsOut();
    if (!EnoughFileDescriptors()) return ExitCannotStart;
    KeepFromStartingSessionBus();
    UseExistingRuntimeFolder();
    // Only the real program is fitted to the screen: the probes and the window tests set
    // their scale factors on purpose.
    FitScaleFactorToScreen(argc, argv);
    return RunProgram(argc, argv);
}
