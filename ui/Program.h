#pragma once

#include "Application.h"
#include "Help.h"
#include "MainWindow.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>

// The program as it starts: the application object, then the main window and the help
// window that it shows, tied together. main(), the probes and the window tests all start
// it through here, so they start one and the same program.
class TProgram {
public:
    // The application object as the program makes it: whole-number high-DPI scaling set
    // first, and Qt's start-up messages held while it is made (DisplayCheck.h). `App` is
    // TApplication or a class derived from it.
    template <typename App = TApplication>
    static std::unique_ptr<App> MakeApplication(int& argc, char** argv) {
        BeforeApplication();
        auto application = std::make_unique<App>(argc, argv);
        AfterApplication();
        return application;
    }

    // Both windows, hidden. Without a seed the game's generator is seeded from the clock.
    explicit TProgram(std::optional<std::uint32_t> seed = std::nullopt);

    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    // Shows the main window and runs the message loop; the result is the exit status.
    int Run(TApplication& application);

    TForm1 Form1;
    TFormHelp FormHelp;

private:
    static void BeforeApplication();
    static void AfterApplication();
};

// What main() does once its command line is read and a display found (HandleCommandLine,
// or ReportMissingDisplay for a probe): it makes the application and the windows and
// runs. An exception on the way is shown in an error box. `App` is as above; `prepare`, when
// given, sees the application and the windows just before the main window shows.
template <typename App = TApplication>
int RunProgram(int& argc, char** argv, void (*prepare)(App&, TProgram&) = nullptr) {
    const std::unique_ptr<App> application = TProgram::MakeApplication<App>(argc, argv);
    try {
        TProgram program;
        if (prepare != nullptr) prepare(*application, program);
        return program.Run(*application);
    } catch (const std::exception& error) {
        TApplication::ShowException(error);
        return EXIT_FAILURE;
    }
}
