"""A desktop of its own for one system test: a virtual X server, a window manager,
the real program, and what a player does and sees there (keys and clicks through the
XTest extension, window places and hints, pixels read back from the screen).

Every server and program started here is stopped when the `with` block ends. Every
wait polls a condition up to a bound, so a slow machine only makes it wait longer.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from testkit import (SKIP, STARTING, Failure, Painter, check, from_bgrx, need, run,  # noqa: F401 (run: for the tests)
                     start_xvfb, stop, wait_for)

try:
    from Xlib import X, XK, display as xdisplay, error as xerror
    from Xlib.ext import xtest
except ImportError:
    print("SKIPPED: python3-xlib not installed; scripts/setup.sh test installs it")
    sys.exit(SKIP)

WIDTH, HEIGHT = 1280, 1024


def arguments():
    """A window manager test's arguments: FALQUIN MANAGER [SHOTS]. Skips the test when the
    virtual X server or the manager is not installed."""
    program, manager = sys.argv[1], sys.argv[2]
    need("Xvfb", *([MANAGERS[manager].command[0]] if manager in MANAGERS else []))
    return program, manager, sys.argv[3] if len(sys.argv) > 3 else None


class Manager:
    """A window manager the tests run under, and how it starts in a fresh home. `close_box`
    is where the title bar's close button lies from the frame's top-right corner, or None
    where the manager has none and closes a window by its own command. A manager that
    keeps its settings behind a session bus gets a bus of its own (`bus`); the game
    still finds none."""

    def __init__(self, name, command, close_box=None, files=None, bus=False):
        self.name, self.command, self.close_box = name, command, close_box
        self.files, self.bus = files or {}, bus

    def prepare(self, home, work):
        """Writes the manager's files under `home` and gives the command that starts it."""
        for name, text in self.files.items():
            path = os.path.join(home, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as file:
                file.write(text.format(home=home, work=work))
        return [part.format(home=home, work=work) for part in self.command]


MANAGERS = {manager.name: manager for manager in [
    Manager("openbox", ["openbox", "--sm-disable"], close_box=(-11, 10)),
    # Its toolbar stays (it keeps 20 pixels at the bottom of the screen for itself); the
    # background is plain, so that no message about a missing wallpaper opens. Its
    # settings are of its current version: on older ones it starts its updater, whose
    # signal, coming while it starts or ends, can leave it hung.
    Manager("fluxbox", ["fluxbox", "-rc", "{home}/.fluxbox/init"], close_box=(-10, 9), files={
        ".fluxbox/init": "session.configVersion: 13\n"
                         "session.screen0.rootCommand:\n"
                         "session.styleOverlay: {home}/.fluxbox/overlay\n"
                         "session.screen0.focusNewWindows: true\n",
        ".fluxbox/overlay": "background: none\n",
    }),
    # Its settings come from xfconfd, which the bus starts on demand.
    Manager("xfwm4", ["xfwm4", "--compositor=off", "--sm-client-disable"], close_box=(-16, 14),
            bus=True),
    # i3 with its bar (no status line); focus on click only, as on the stacking managers.
    # It floats a window whose least and largest sizes are one, as the game's are.
    Manager("i3", ["i3", "-c", "{home}/.config/i3/config"], files={
        ".config/i3/config": "# i3 config file (v4)\n"
                             "font pango:DejaVu Sans Mono 8\n"
                             "focus_follows_mouse no\n"
                             "ipc-socket {work}/i3-ipc\n"
                             "bar {{\n    mode dock\n}}\n",
    }),
]}


class Desktop:
    """Xvfb at 1280 x 1024 x 24 (or `screen`, a width and height), the window manager
    named `manager` on it (one of MANAGERS; True for openbox, none for None or False),
    and a fresh home and runtime folder for the programs started on it."""

    def __init__(self, manager="openbox", shots=None, screen=(WIDTH, HEIGHT)):
        if manager is True:
            manager = "openbox"
        self.manager = MANAGERS[manager] if manager else None
        self.shots = shots
        self.screen = screen
        # The server, the manager's session (its bus, the manager), the programs.
        self._server = self._manager = None
        self._session = []
        self.processes = []
        self.work = tempfile.mkdtemp(prefix="falquin-desktop-")
        self._painter = None

    @property
    def painter(self):
        """The game's painter, for the tests that read the glass (made when first asked)."""
        if self._painter is None:
            self._painter = Painter()
        return self._painter

    def __enter__(self):
        try:
            self._start_server()
            if self.manager:
                self._start_manager()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        # The programs, then the server: a manager whose display has gone ends by itself,
        # where one asked to end may not (fluxbox can hang in its own signal handler).
        stop(self.processes)
        stop([self._server] if self._server else [])
        if self._manager:
            try:
                self._manager.wait(10)
            except subprocess.TimeoutExpired:
                pass
        stop(self._session)
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def environment(self):
        home = os.path.join(self.work, "home")
        runtime = os.path.join(self.work, "runtime")
        for folder in (home, runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("QT_", "WAYLAND", "XDG_"))}
        env.update(DISPLAY=self.name, HOME=home, XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb",
                   # Nothing listens there: Qt's desktop integration finds no session bus.
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.work}/no-bus")
        return env

    def _start_server(self):
        self.name, self._server = start_xvfb(*self.screen)
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root

    def _start_manager(self):
        env = self.environment()
        command = self.manager.prepare(env["HOME"], self.work)
        if self.manager.bus:
            env["DBUS_SESSION_BUS_ADDRESS"] = self._start_bus(env)
        path = os.path.join(self.work, self.manager.name + ".log")
        with open(path, "w") as log:
            manager = self._manager = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)
        self._session.append(manager)
        check_atom = self.atom("_NET_SUPPORTING_WM_CHECK")

        def taken():
            check(manager.poll() is None, f"{self.manager.name} ended with status {manager.returncode}")
            return self.root.get_full_property(check_atom, X.AnyPropertyType)
        try:
            wait_for(f"{self.manager.name} to take the screen", taken, STARTING)
        except Failure as failure:
            with open(path, errors="replace") as log:
                said = "".join(log.readlines()[-20:])
            raise Failure(f"{failure}; the last it said:\n{said}") from None

    def _start_bus(self, env):
        """A session bus for the manager alone; gives its address."""
        need("dbus-daemon")
        socket = os.path.join(self.work, "manager-bus")
        self._session.append(subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address=unix:path={socket}"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the manager's session bus", lambda: os.path.exists(socket), STARTING)
        return f"unix:path={socket}"

    def work_area(self):
        """The part of the screen the manager leaves to windows: x, y, width, height."""
        value = self.root.get_full_property(self.atom("_NET_WORKAREA"), X.AnyPropertyType)
        return tuple(value.value[:4]) if value and len(value.value) >= 4 else (0, 0, *self.screen)

    def close_by_manager(self, main):
        """Closes `main` as a player does under this manager: its close box, or the
        manager's own close command where it has none."""
        if self.manager.close_box:
            x, y, width, _ = self.frame_geometry(main)
            dx, dy = self.manager.close_box
            self.click(x + width + dx, y + dy)
        elif self.manager.name == "i3":
            wait_for("the main window to have the keyboard", lambda: self.has_keyboard(main))
            subprocess.run(["i3-msg", "-s", os.path.join(self.work, "i3-ipc"), "kill"],
                           check=True, capture_output=True, timeout=10)

    # --- programs and windows ---------------------------------------------------------

    def start(self, program, env=None):
        """Starts `program`, its standard output and error kept apart."""
        self.out = open(os.path.join(self.work, "stdout"), "w+")
        self.err = open(os.path.join(self.work, "stderr"), "w+")
        process = subprocess.Popen([program], env=env or self.environment(),
                                   stdout=self.out, stderr=self.err)
        self.processes.append(process)
        return process

    def open_game(self, program):
        """Starts the game and waits until its window shows the empty glass and has the
        keyboard, as a player finds it; gives the process and the main window."""
        game = self.start(program)
        main = self.window("Falquin")
        wait_for("the empty glass", lambda: self.glass(main) == self.painter.empty())
        wait_for("the game's window to have the keyboard", lambda: self.has_keyboard(main))
        return game, main

    def stderr(self):
        self.err.flush()
        self.err.seek(0)
        return self.err.read()

    def atom(self, name):
        return self.x.intern_atom(name)

    def title(self, window):
        try:
            name = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
            if name:
                return name.value.decode()
            name = window.get_wm_name()
            return name.decode() if isinstance(name, bytes) else name
        except xerror.XError:
            return None

    def _clients(self, window):
        """The viewable client windows below `window`; a window that goes while it is
        looked at is skipped."""
        try:
            children = window.query_tree().children
        except xerror.XError:
            return
        for child in children:
            try:
                if child.get_attributes().map_state != X.IsViewable:
                    continue
                client = child.get_full_property(self.atom("WM_STATE"), X.AnyPropertyType) \
                    or child.get_wm_class()
            except xerror.XError:
                continue
            if client:
                yield child
            yield from self._clients(child)

    def windows(self, title):
        """The viewable client windows called `title`."""
        found = []
        for window in self._clients(self.root):
            if self.title(window) == title and window.id not in [w.id for w in found]:
                found.append(window)
        return found

    def window(self, title, timeout=20.0):
        return wait_for(f"a window called {title!r}",
                        lambda: (self.windows(title) or [None])[0], timeout)

    def message_box(self, main):
        """The game's message box (it bears the main window's title), once it is there."""
        return wait_for("a message box of the game",
                        lambda: [w for w in self.windows("Falquin") if w.id != main.id])[0]

    def check_modal_over(self, window, main, what):
        """`window` is modal for `main`, stands above it and has the keyboard."""
        check(self.transient_for(window) == main.id, f"{what} is not transient for the main window")
        check("_NET_WM_STATE_MODAL" in self.net_state(window), f"{what} is not marked modal")
        check(self.stacked_above(window, main), f"{what} stands below the main window")
        wait_for(f"{what} to take the keyboard", lambda: self.has_keyboard(window))

    def client_geometry(self, window):
        """The client area's place on the screen and size: x, y, width, height."""
        geometry = window.get_geometry()
        place = window.translate_coords(self.root, 0, 0)
        return (-place.x, -place.y, geometry.width, geometry.height)

    def frame(self, window):
        """The outermost window that holds `window`: the frame the manager put round it."""
        while True:
            parent = window.query_tree().parent
            if parent.id == self.root.id:
                return window
            window = parent

    def frame_geometry(self, window):
        frame = self.frame(window)
        geometry = frame.get_geometry()
        return (geometry.x, geometry.y, geometry.width + 2 * geometry.border_width,
                geometry.height + 2 * geometry.border_width)

    def watch_drawing(self, window):
        """From now on, notes every drawing that reaches `window` (the DAMAGE extension)."""
        from Xlib.ext import damage
        self.x.damage_query_version()
        self._damage = window.damage_create(damage.DamageReportRawRectangles)
        self._drawn = []

    def _collect_drawing(self):
        while self.x.pending_events():
            note = self.x.next_event()
            # Xlib loads the extension's module anew, so its event class is not the one
            # an import here would give: the damage object tells the notes apart.
            if getattr(note, "damage", None) == self._damage:
                area = note.area
                self._drawn.append((area.x, area.y, area.width, area.height))

    def forget_drawing(self):
        self.x.sync()
        self._collect_drawing()
        self._drawn = []

    def drawn_over(self, left, top, width, height, timeout):
        """Waits up to `timeout` s for a drawing over the given part of the watched window
        since forget_drawing(); says whether one came."""
        def came():
            self.x.sync()
            self._collect_drawing()
            return any(x < left + width and left < x + w and y < top + height and top < y + h
                       for x, y, w, h in self._drawn)
        try:
            wait_for("a drawing", came, timeout)
            return True
        except Failure:
            return False

    def sends_keys_to(self, window):
        """Whether the X server sends the keys to `window`, with or without a manager."""
        return getattr(self.x.get_input_focus().focus, "id", None) == window.id

    def has_keyboard(self, window):
        """Whether the window manager has made `window` the active window and the X
        server sends it the keys: both, since the one may come before the other. Without
        a manager, whether the X server sends it the keys."""
        if not self.manager:
            return self.sends_keys_to(window)
        value = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        active = value.value[0] if value and len(value.value) else None
        return active == window.id and getattr(self.x.get_input_focus().focus, "id", None) == window.id

    def active_window(self):
        """The window the manager has made active, once the X server sends the keys to it
        or to a window of its own inside it (as GTK's windows take them); else None."""
        value = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), X.AnyPropertyType)
        active = value.value[0] if value and len(value.value) else None
        window = self.x.get_input_focus().focus
        while active and hasattr(window, "id") and window.id != self.root.id:
            if window.id == active:
                return window
            window = window.query_tree().parent
        return None

    def transient_for(self, window):
        value = window.get_full_property(self.atom("WM_TRANSIENT_FOR"), X.AnyPropertyType)
        return value.value[0] if value else None

    def net_state(self, window):
        value = window.get_full_property(self.atom("_NET_WM_STATE"), X.AnyPropertyType)
        names = [self.x.get_atom_name(atom) for atom in value.value] if value else []
        return set(names)

    def stacked_above(self, upper, lower):
        """Whether `upper`'s frame stands above `lower`'s in the stacking order."""
        order = [child.id for child in self.root.query_tree().children]
        return order.index(self.frame(upper).id) > order.index(self.frame(lower).id)

    def other_window(self, title="another program", place=(40, 40, 200, 150)):
        """Maps a plain window of another client, for the focus to go to."""
        x, y, width, height = place
        window = self.root.create_window(x, y, width, height, 0, self.x.screen().root_depth,
                                         background_pixel=self.x.screen().white_pixel)
        window.set_wm_name(title)
        window.set_wm_class("other", "Other")
        window.set_wm_normal_hints(flags=1, x=x, y=y)  # USPosition
        window.map()
        self.x.sync()
        return self.window(title)

    def ends(self, process, timeout=15.0):
        """Waits for `process` to end by itself and gives its exit status."""
        try:
            return process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program was still running {timeout:.0f} s later")

    # --- the player's setup: resources, keyboard layout, monitors ----------------------

    def _tool(self, *command, stdin=None):
        result = subprocess.run(list(command), env=self.environment(), input=stdin, text=True,
                                capture_output=True)
        check(result.returncode == 0, f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    def resources(self, text):
        """Sets X resources, such as "Xft.dpi: 288", as a desktop session does."""
        self._tool("xrdb", "-nocpp", "-merge", stdin=text + "\n")

    def layout(self, name):
        """Makes `name` (say "ru") the only keyboard layout."""
        self._tool("setxkbmap", "-layout", name)

    def key_at(self, keycode, *modifiers):
        """Presses and releases the key with this keycode, whatever it types, with the
        modifier keys named ("alt", ...) held."""
        held = [self.x.keysym_to_keycode(XK.string_to_keysym(self._keysym(name))) for name in modifiers]
        for code in held + [keycode]:
            xtest.fake_input(self.x, X.KeyPress, code)
        for code in reversed(held + [keycode]):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def monitors(self, *monitors):
        """Splits the screen into RandR monitors, each (name, width, height, x, y); the
        first is the primary one. The monitor that covered the whole screen goes."""
        subprocess.run(["xrandr", "--delmonitor", "screen"], env=self.environment(), capture_output=True)
        for number, (name, width, height, x, y) in enumerate(monitors):
            self._tool("xrandr", "--setmonitor", ("*" if number == 0 else "") + name,
                       f"{width}/{width // 4}x{height}/{height // 4}+{x}+{y}", "none")

    def close_answering_yes(self, main, game):
        """Close (Alt+C) answered Yes by Enter: the program ends with status 0, having
        written nothing on standard error."""
        self.key("alt+c")
        question = self.message_box(main)
        wait_for("the question to take the keys", lambda: self.has_keyboard(question))
        self.key("enter")
        status = self.ends(game)
        check(status == 0, f"Close answered Yes ended the program with status {status}")
        check(self.stderr() == "", f"the program wrote on standard error:\n{self.stderr()}")

    def key(self, *names):
        """Presses and releases each key, or each chord such as "alt+h", in turn."""
        for name in names:
            codes = [self.x.keysym_to_keycode(XK.string_to_keysym(self._keysym(part)))
                     for part in name.split("+")]
            for code in codes:
                xtest.fake_input(self.x, X.KeyPress, code)
            for code in reversed(codes):
                xtest.fake_input(self.x, X.KeyRelease, code)
            self.x.sync()

    def type(self, text):
        """Types `text` as a keyboard of the display's layout does (xdotool)."""
        self._tool("xdotool", "type", "--delay", "10", text)

    @staticmethod
    def _keysym(part):
        return {"alt": "Alt_L", "ctrl": "Control_L", "shift": "Shift_L", "esc": "Escape",
                "enter": "Return", "space": "space"}.get(part, part)

    def click(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        xtest.fake_input(self.x, X.ButtonPress, 1)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    # --- pixels ----------------------------------------------------------------------

    def pixels(self, x, y, width, height):
        """The screen's pixels in a rectangle, as an RGB image."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xffffffff)
        return from_bgrx(image.data, width, height)

    def glass(self, window):
        """The glass as the screen shows it in `window`'s client area (testkit's
        Painter.glass)."""
        left, top, width, height = self.client_geometry(window)
        return self.painter.glass(self.pixels(left, top, width, height))

    def shoot(self, name):
        """Keeps a picture of the whole screen as SHOTS/MANAGER-name.png, when asked for
        shots."""
        if not self.shots:
            return
        os.makedirs(self.shots, exist_ok=True)
        width, height = self.x.screen().width_in_pixels, self.x.screen().height_in_pixels
        prefix = self.manager.name if self.manager else "no-manager"
        self.pixels(0, 0, width, height).save(os.path.join(self.shots, f"{prefix}-{name}.png"))


