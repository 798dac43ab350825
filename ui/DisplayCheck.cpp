#include "DisplayCheck.h"

#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <QtGui/qpa/qplatformintegrationfactory_p.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace {

QString Environment(const char* variable) { return qEnvironmentVariable(variable); }

// The remedy names the program as it was started (glibc keeps argv[0] for this), so that
// it works from a build folder as well as from PATH.
QString HeadlessRemedy() {
    return QStringLiteral("run it under a desktop session, or headless with: xvfb-run ") +
           QString::fromLocal8Bit(program_invocation_name);
}

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The category of Qt's messages about loading the platform plugin, as opposed to what the
// platform itself says of its trouble.
constexpr char PluginCategory[] = "qt.qpa.plugin";

// The files the window system, the plugins and the fonts hold open at once as the window
// starts, on X11 and on Wayland (measured: 7 beyond standard input, output and error),
// with a few to spare. With fewer, Qt or GLib fail on the way, each in words of its own.
constexpr rlim_t FilesToStart = 12;

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
WindowSystemRequest noted;

// Where a choice came from: the option, the environment variable, or neither.
QString AskedBy(const QString& option, const QString& optionValue, const char* variable) {
    if (!optionValue.isEmpty()) return QStringLiteral("asked for by ") + option;
    if (!Environment(variable).isEmpty()) return QStringLiteral("asked for by ") + variable;
    return {};
}

// The platforms Qt can load, in alphabetical order, from where it looks for them.
QStringList PlatformsThereAre() {
    QStringList names = QPlatformIntegrationFactory::keys(Environment("QT_QPA_PLATFORM_PLUGIN_PATH"));
    names.sort();
    return names;
}

struct PlatformTrouble {
    QString name;     // the platform Qt tried
    bool missing{};   // no such platform, as opposed to one that could not start
    QString cause;    // what Qt said just before it gave the platform up
};

// The platform asked for, or Qt's own choice: the first of a list "a;b", without the
// options that may follow its name ("offscreen:configfile=...").
QString PlatformAskedFor() {
    const QString asked = !noted.platform.isEmpty() ? noted.platform : Environment("QT_QPA_PLATFORM");
    const QString first = asked.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    return first.isEmpty() ? QStringLiteral("xcb") : first;
}

// The platform asked for is missing where Qt has no plugin of that name; else the cause is
// the platform's own last warning before Qt gave it up, or, where it gave none, the
// platform's fatal message.
PlatformTrouble Trouble(const QString& fatal, const QStringList& platforms) {
    PlatformTrouble trouble;
    trouble.name = PlatformAskedFor();
    trouble.missing = !platforms.contains(trouble.name, Qt::CaseInsensitive);
    for (const HeldMessage& held : heldMessages)
        if (held.type != QtDebugMsg && held.type != QtInfoMsg && held.category != PluginCategory)
            trouble.cause = held.text;
    if (trouble.cause.isEmpty()) trouble.cause = fatal.section(QLatin1Char('\n'), 0, 0);
    return trouble;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

QString WithSource(const QString& text, const QString& source) {
    return source.isEmpty() ? text : text + QStringLiteral(" (") + source + QLatin1Char(')');
}

QString XDisplayError() {
    const QString display = !noted.display.isEmpty() ? noted.display : Environment("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("cannot open an X display: DISPLAY is not set and -display is not given; ") +
               HeadlessRemedy();
    return WithSource(QStringLiteral("cannot open the display ") + Quoted(display),
                      AskedBy(QStringLiteral("-display"), noted.display, "DISPLAY"));
}

QString WaylandError(const QString& platform) {
    const QString socket = Environment("WAYLAND_DISPLAY");
    return WithSource(QStringLiteral("the platform ") + Quoted(platform),
                      AskedBy(QStringLiteral("-platform"), noted.platform, "QT_QPA_PLATFORM")) +
           QStringLiteral(" cannot start: no Wayland compositor answers at ") +
           (socket.isEmpty() ? QStringLiteral("\"wayland-0\" (WAYLAND_DISPLAY is not set)") : Quoted(socket));
}

// The address-space limit (ulimit -v) in KiB where it is what stopped the start-up, else 0:
// where a library no longer fits, the toolkit says its platform or display failed, but a
// modest reservation of addresses, which costs no memory, fails too.
unsigned long long AddressSpaceShortfall() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    constexpr std::size_t Probe = std::size_t{16} << 20;
    void* reserved = mmap(nullptr, Probe, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved != MAP_FAILED) {
        munmap(reserved, Probe);
        return 0;
    }
    return static_cast<unsigned long long>(limit.rlim_cur / 1024);
}

// The line for memory run out, made before it runs out, so that saying it takes none.
char outOfMemoryLine[128] = "falquin: out of memory\n";

void NoteAddressSpaceLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        std::snprintf(outOfMemoryLine, sizeof outOfMemoryLine,
                      "falquin: out of memory: its address space is limited to %llu KiB (ulimit -v)\n",
                      static_cast<unsigned long long>(limit.rlim_cur / 1024));
}

[[noreturn]] void EndOutOfMemory() {
    std::fputs(outOfMemoryLine, stderr);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

QStringList StartupErrorLines(const QString& fatal) {
    if (AddressSpaceShortfall() != 0) {
        NoteAddressSpaceLimit();
        EndOutOfMemory();
    }
    const QStringList known = PlatformsThereAre();
    const PlatformTrouble trouble = Trouble(fatal, known);
    const QString source = AskedBy(QStringLiteral("-platform"), noted.platform, "QT_QPA_PLATFORM");
    const QString platforms = known.join(QStringLiteral(", "));
    if (trouble.missing)
        return {WithSource(QStringLiteral("there is no platform ") + Quoted(trouble.name), source) +
                QStringLiteral("; the platforms there are: ") + platforms};
    if (trouble.name == QLatin1String("xcb")) return {XDisplayError()};
    if (trouble.name.startsWith(QLatin1String("wayland"))) return {WaylandError(trouble.name)};
    QStringList lines{WithSource(QStringLiteral("the platform ") + Quoted(trouble.name), source) +
                      QStringLiteral(" cannot start: ") + trouble.cause};
    if (!platforms.isEmpty()) lines.append(QStringLiteral("the platforms there are: ") + platforms);
    return lines;
}

[[noreturn]] void EndWith(const QStringList& lines) {
    for (const QString& line : lines) std::fprintf(stderr, "falquin: %s\n", qUtf8Printable(line));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        heldMessages.append({type, QByteArray(context.category), text});
        return;
    }
    EndWith(StartupErrorLines(text));
}

}  // namespace

// The toolkit reports a failed allocation of its own by throwing std::bad_alloc, which
// nothing catches; every other exception left uncaught still aborts.
[[noreturn]] void EndUncaught() {
    if (const std::exception_ptr uncaught = std::current_exception()) {
        try {
            std::rethrow_exception(uncaught);
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

void EndQuietlyWhenMemoryRunsOut() {
    NoteAddressSpaceLimit();
    std::set_new_handler(EndOutOfMemory);
    std::set_terminate(EndUncaught);
}

bool EnoughFileDescriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > 1024)
        return true;
    rlim_t open = 0;
    for (rlim_t fd = 0; fd < limit.rlim_cur; ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) != -1) ++open;
    if (limit.rlim_cur - open >= FilesToStart) return true;
    std::fprintf(stderr,
                 "falquin: too few file descriptors: it may open %llu more files (ulimit -n is %llu) "
                 "and its window needs %llu\n",
                 static_cast<unsigned long long>(limit.rlim_cur - open),
                 static_cast<unsigned long long>(limit.rlim_cur), static_cast<unsigned long long>(FilesToStart));
    return false;
}

bool DisplayAvailable(const WindowSystemRequest& request) {
    if (!request.display.isEmpty() || !request.platform.isEmpty()) return true;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!Environment(variable).isEmpty()) return true;
    return false;
}

QString NoDisplayText() {
    return QStringLiteral("falquin: no display found; ") + HeadlessRemedy();
}

void NoteWindowSystemRequest(const WindowSystemRequest& request) { noted = request; }

void HoldStartupMessages() { previousHandler = qInstallMessageHandler(HoldMessage); }

void ReleaseStartupMessages() {
    qInstallMessageHandler(previousHandler);
    for (const HeldMessage& held : heldMessages)
        qt_message_output(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.constData()), held.text);
    heldMessages.clear();
}

void PlatformCannotShow(const QString& problem) {
    // The first warning names the cause; those after it follow from it.
    QString cause;
    for (const HeldMessage& held : heldMessages)
        if (cause.isEmpty() && held.type != QtDebugMsg && held.type != QtInfoMsg) cause = held.text;
    const QString platform = QGuiApplication::platformName();
    const QString line = WithSource(QStringLiteral("the platform ") + Quoted(platform),
                                    AskedBy(QStringLiteral("-platform"), noted.platform, "QT_QPA_PLATFORM")) +
                         QLatin1Char(' ') + problem;
    EndWith({cause.isEmpty() ? line : line + QStringLiteral(": ") + cause.section(QLatin1Char('\n'), 0, 0)});
}
