#include "Application.h"

#include "AccessKeys.h"
#include "Fonts.h"
#include "Version.h"

#include <QMessageBox>

#include <cstdlib>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setFont(WindowFont());
    // The window's layout is drawn for left to right; -reverse and the translations' own
    // direction would mirror the glyphs beside their captions.
    setLayoutDirection(Qt::LeftToRight);
    // Lets the desktop match the window to its menu entry and icon.
    setDesktopFileName(QString::fromLatin1(FalquinAppId));
    installEventFilter(new PositionalAccessKeys(this));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        failed_ = true;
        // The box runs a nested event loop; a handler that keeps throwing meanwhile
        // must not stack up boxes.
        if (!showingError_) {
            showingError_ = true;
            ShowException(error);
            showingError_ = false;
        }
        QCoreApplication::exit(EXIT_FAILURE);
        return false;
    }
}

int TApplication::Run() {
    if (failed_) return EXIT_FAILURE;
    const int status = exec();
    return failed_ ? EXIT_FAILURE : status;
}

void TApplication::ShowException(const std::exception& error) {
    QMessageBox::critical(nullptr, QStringLiteral("Falquin"), QString::fromLocal8Bit(error.what()));
}
