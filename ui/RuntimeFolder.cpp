#include "RuntimeFolder.h"

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder of the user's own that no one else may enter: the runtime folder Qt accepts.
bool Private(const QByteArray& path) {
    struct stat facts {};
    return !path.isEmpty() && stat(path.constData(), &facts) == 0 && S_ISDIR(facts.st_mode) &&
           facts.st_uid == geteuid() && (facts.st_mode & 07777) == 0700;
}

}  // namespace

void UseExistingRuntimeFolder() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    for (const QByteArray& folder : {"/run/user/" + QByteArray::number(geteuid()), qgetenv("HOME")}) {
        if (Private(folder)) {
            qputenv("XDG_RUNTIME_DIR", folder);
            return;
        }
    }
}
