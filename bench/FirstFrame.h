#pragma once

#include "ScreenSync.h"

#include <QEvent>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// The start-up probes' application object: `App` (the game's own application class, or
// a plain QApplication for the bare window) that notices when the first paint of one
// window has been completed and shown, tells the harness so and ends the message loop.
//
// "Completed" means: the window's own paint event has returned, and so has the event
// whose handling sent it (the expose or update request, during which Qt also paints the
// children and flushes the backing store); then one round trip to the X server makes
// sure the pixels have reached it. The probe then reports its peak resident set so far
// (VmHWM, in KiB, which an exec starts afresh) as one long written to the file
// descriptor named by FALQUIN_PROBE_FD; without that variable it prints a line on
// standard output instead, so it can be run by hand.
//
// The probe then ends at once, without tearing down: Qt's tear-down is no small thing
// (a window that never drew text loads the font database while it is destroyed), and
// none of it is start-up.
template <typename App>
class FirstFrameApp : public App {
public:
    FirstFrameApp(int& argc, char** argv) : App(argc, argv) {}

    void Watch(const QObject* window) { watched_ = window; }

    bool notify(QObject* receiver, QEvent* event) override {
        const bool paint = receiver == watched_ && event->type() == QEvent::Paint;
        ++depth_;
        const bool result = App::notify(receiver, event);
        --depth_;
        if (paint) painted_ = true;
        if (painted_ && depth_ == 0 && !signalled_) {
            signalled_ = true;
            WaitForScreen();
            Signal();
            _exit(EXIT_SUCCESS);
        }
        return result;
    }

private:
    static void Signal() {
        const long peak = PeakKiB();
        const char* fd = std::getenv("FALQUIN_PROBE_FD");
        if (fd == nullptr) {
            std::printf("first frame shown, peak resident set %ld KiB\n", peak);
            std::fflush(stdout);
            return;
        }
        const int out = std::atoi(fd);
        while (write(out, &peak, sizeof peak) < 0 && errno == EINTR) {
        }
        close(out);
    }

    // VmHWM from /proc/self/status; 0 where it cannot be read.
    static long PeakKiB() {
        std::FILE* status = std::fopen("/proc/self/status", "r");
        if (status == nullptr) return 0;
        char line[128];
        long kib = 0;
        while (std::fgets(line, sizeof line, status) != nullptr)
            if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1) break;
        std::fclose(status);
        return kib;
    }

    const QObject* watched_{};
    int depth_{};
    bool painted_{};
    bool signalled_{};
};
