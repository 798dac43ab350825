// Where the desktop has no session bus, the program names the address that connects to
// nothing, so that libdbus starts none; a bus named or the user's bus socket is left to
// be used.

#include "SessionBus.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A listening Unix socket at `path`, closed at the end of the test.
struct BusSocket {
    explicit BusSocket(const QByteArray& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        bound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~BusSocket() {
        if (fd >= 0) ::close(fd);
    }
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

    int fd;
    bool bound{};
};

}  // namespace

class tst_SessionBus : public QObject {
    Q_OBJECT

private slots:
    void init();
    void noBusGetsTheAddressOfNone();
    void aBusNamedIsKept();
    void theUsersBusSocketIsUsed();
    void aFileThatIsNoSocketIsNoBus();

private:
    QTemporaryDir runtime_;
};

void tst_SessionBus::init() {
    QVERIFY(runtime_.isValid());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toLocal8Bit());
    QFile::remove(runtime_.filePath("bus"));
}

void tst_SessionBus::noBusGetsTheAddressOfNone() {
    QVERIFY(!SessionBusThere());
    KeepFromStartingSessionBus();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    KeepFromStartingSessionBus();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("disabled:"));
}

void tst_SessionBus::aBusNamedIsKept() {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    QVERIFY(SessionBusThere());
    KeepFromStartingSessionBus();
    QCOMPARE(qgetenv("DBUS_SESSION_BUS_ADDRESS"), QByteArray("unix:path=/run/user/1000/bus"));
}

void tst_SessionBus::theUsersBusSocketIsUsed() {
    const BusSocket bus(runtime_.filePath("bus").toLocal8Bit());
    QVERIFY(bus.bound);
    QVERIFY(SessionBusThere());
    KeepFromStartingSessionBus();
    QVERIFY(!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
}

void tst_SessionBus::aFileThatIsNoSocketIsNoBus() {
    QFile file(runtime_.filePath("bus"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!SessionBusThere());
}

QTEST_APPLESS_MAIN(tst_SessionBus)

#include "tst_sessionbus.moc"
