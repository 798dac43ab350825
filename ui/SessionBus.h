#pragma once

// Where the desktop has no session bus (a bare X session, xvfb-run, a shell after su -),
// libdbus would start one with dbus-launch for Qt's desktop integration and its screen
// reader bridge, leave it running after the game ends, and write ~/.dbus. Before the
// window system starts, this tells libdbus that there is no bus: DBUS_SESSION_BUS_ADDRESS
// becomes "disabled:", an address that connects to nothing. A bus named in
// DBUS_SESSION_BUS_ADDRESS, or the user's bus at $XDG_RUNTIME_DIR/bus, is left to be
// used, so a screen reader keeps working wherever a bus runs.
void KeepFromStartingSessionBus();

// True when the environment names a session bus or the user's bus socket is there.
bool SessionBusThere();
