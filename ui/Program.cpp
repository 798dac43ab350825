#include "Program.h"

#include "DesktopCentre.h"
#include "DisplayCheck.h"
#include "Fonts.h"
#include "HighDpi.h"
#include "RuntimeFolder.h"
#include "ScreenFit.h"
#include "SessionBus.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// Platforms that take the window and then never show it: they put only Vulkan surfaces on
// the screen.
const QStringList VulkanOnlyPlatforms{QStringLiteral("vkkhrdisplay")};

}  // namespace

TProgram::TProgram(std::optional<std::uint32_t> seed) : Form1(seed), FormHelp(&Form1) {
    Form1.SetFormHelp(&FormHelp);
}

int TProgram::Run(TApplication& application) {
    // The minimal platform shows nothing: its screen is a stand-in.
    const QString tooLarge = DesktopCentre::TooLarge(Form1);
    if (!tooLarge.isEmpty() && QGuiApplication::platformName() != QLatin1String("minimal"))
        std::fprintf(stderr, "%s\n", qUtf8Printable(tooLarge));
    DesktopCentre::Place(Form1);
    Form1.show();
    return application.Run();
}

void TProgram::BeforeApplication() {
    KeepFromStartingSessionBus();
    UseExistingRuntimeFolder();
    ConfigureHighDpi();
    HoldStartupMessages();
}

void TProgram::AfterApplication() {
    // A platform without a screen (a frame buffer not there, say) starts all the same.
    if (QGuiApplication::primaryScreen() == nullptr) PlatformCannotShow(QStringLiteral("finds no screen"));
    if (VulkanOnlyPlatforms.contains(QGuiApplication::platformName()))
        PlatformCannotShow(QStringLiteral("shows Vulkan surfaces only, and the window is drawn by the processor"));
    ReleaseStartupMessages();
    FitScreens();
    // A platform that lists no font at all (minimal) draws no text, so none is missing.
    if (QFontDatabase::families().isEmpty()) return;
    const QString fonts = MissingFontsWarning(MissingFontPackages());
    if (!fonts.isEmpty()) std::fprintf(stderr, "%s\n", qUtf8Printable(fonts));
}
