#include "DisplayCheck.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;

// The first thing Qt complained about is the cause; its fatal message only says that
// no platform could be started.
QString FirstComplaint(const QString& fatal) {
    for (const HeldMessage& held : heldMessages)
        if (held.type != QtDebugMsg && held.type != QtInfoMsg) return held.text;
    return fatal.section(QLatin1Char('\n'), 0, 0);
}

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.append({type, text});
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "falquin: cannot open the display%s%s (%s); run it under a desktop session, "
                 "or headless with: xvfb-run falquin\n",
                 display != nullptr ? " " : "", display != nullptr ? display : "",
                 qUtf8Printable(FirstComplaint(text)));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

bool DisplayAvailable(int argc, char** argv) {
    if (Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

void HoldStartupMessages() { previousHandler = qInstallMessageHandler(HoldMessage); }

void ReleaseStartupMessages() {
    qInstallMessageHandler(previousHandler);
    const QMessageLogContext context;
    for (const HeldMessage& held : heldMessages)
        qt_message_output(held.type, context, held.text);
    heldMessages.clear();
}
