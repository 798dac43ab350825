/*
 * Judges by the environment and one stat call whether a bus exists, and overwrites the address
 * only when none does.
 */
#include "SessionBus.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

constexpr char AddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";

}  // namespace

bool SessionBusThere() {
    if (!qEnvironmentVariableIsEmpty(AddressVariable)) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty()) return false;
    struct stat socket {};
    // A plain file or directory named bus does not count.
    return ::stat((runtime + "/bus").constData(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

void KeepFromStartingSessionBus() {
    if (!SessionBusThere()) qputenv(AddressVariable, "disabled:");
}
