#pragma once

#include "ScreenSync.h"

#include <QEvent>

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

// The start-up probes' application object: `App` (the game's own application class, or
// a plain QApplication for the bare window) that notices when the first paint of one
// window has been completed and shown, tells the harness so and ends the message loop.
//
// "Completed" means: the window's own paint event has returned, and so has the event
// whose handling sent it (the expose or update request, during which Qt also paints the
// children and flushes the backing store); then one round trip to the X server makes
// sure the pixels have reached it. The harness learns of it through one byte written to
// the file descriptor named by FALQUIN_PROBE_FD; without that variable the probe prints
// a line on standard output instead, so it can be run by hand.
//
// The probe then ends at once, without tearing down: the harness reads its peak resident
// set from wait4, and that peak is to be the start-up's. Qt's tear-down is no small
// thing: a window that never drew text loads the font database while it is destroyed.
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
        const char* fd = std::getenv("FALQUIN_PROBE_FD");
        if (fd == nullptr) {
            static constexpr char line[] = "first frame shown\n";
            (void)!write(STDOUT_FILENO, line, sizeof line - 1);
            return;
        }
        const int out = std::atoi(fd);
        const char byte = 1;
        while (write(out, &byte, 1) < 0 && errno == EINTR) {
        }
        close(out);
    }

    const QObject* watched_{};
    int depth_{};
    bool painted_{};
    bool signalled_{};
};
