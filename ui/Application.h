#pragma once

#include <QApplication>

#include <exception>

// The application object. An exception that escapes an event handler is shown in an
// error box, and the message loop then ends with a failure status.
class TApplication : public QApplication {
public:
    // Every window starts in the window font, so no label is measured twice.
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The message loop; its result is the program's exit status.
    int Run();

    static void ShowException(const std::exception& error);

private:
    bool failed_{};
    bool showingError_{};
};
