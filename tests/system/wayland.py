"""The real program on Wayland, under a headless compositor of its own (weston, or sway
as players of a tiling desktop have it): Qt picks its Wayland platform by itself, the
window shows its client area as the painter draws it (read back from the compositor's
own picture of its output), plays by keys, opens Help and both message boxes, ends with
status 0 from Close and Yes, and prints nothing on standard error.

A player plugin inside the program follows the game and says what to do next. Weston
offers no virtual keyboard, so there the plugin types itself through Qt's own event
injection; sway takes keys from wtype, through the compositor, as a keyboard's, and
the plugin asks for them ("key ...") where it would click a button, by its access key.
    wayland.py FALQUIN PLUGINS COMPOSITOR [SHOTS]     (COMPOSITOR weston or sway)"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading

from PIL import Image, ImageChops

from testkit import STARTING, Failure, Painter, check, differences, load_factor, load_image, need, run, stop, wait_for


def check_glass_shown(picture, painter):
    """The compositor's picture shows the empty glass whole and unscaled: exactly as the
    painter draws it, and no pixel of the empty cells' colour elsewhere."""
    image = load_image(picture)
    left, top, width, height = painter.glass_area
    expected = painter.paint(painter.empty()).crop((left, top, left + width, top + height))
    empty = expected.getpixel((painter.side // 2, painter.side // 2))
    # Pixels of that colour, white in a mask; their bounding box is the glass shown.
    mask = ImageChops.difference(image, Image.new("RGB", image.size, empty)).convert("L") \
        .point(lambda v: 255 if v == 0 else 0)
    box = mask.getbbox()
    check(box is not None, f"the compositor's picture {picture} shows no glass")
    x, y = box[:2]
    size = (box[2] - x, box[3] - y)
    count = mask.histogram()[255]
    check(size == (width, height) and count == width * height,
          f"the glass on the compositor's output covers {box}, {count} pixels of its colour, "
          f"not one {width} x {height} rectangle")
    wrong = differences(image.crop(box), expected)
    check(not wrong, f"the glass on the compositor's output is not drawn as the painter draws it: {wrong}")
    print(f"the compositor shows the empty glass at {x, y}, {width} x {height}, as the painter draws it")


class Weston:
    """weston's headless output at the output scale `scale`, `size` in logical pixels (its
    mode, and the picture taken of it, are `scale` times that)."""
    tools = ["weston", "weston-screenshooter"]
    keys_from_outside = False

    def __init__(self, size=(1280, 1024), scale=1):
        self.size, self.scale = size, scale

    def start(self, work, base, processes):
        """Starts weston; gives the WAYLAND_DISPLAY its clients use."""
        # --debug offers the screenshooter; pixman renders the output into memory; no
        # animation, so that a picture shows the windows as their programs drew them.
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[core]\nidle-time=0\n[shell]\nstartup-animation=none\nanimation=none\n"
                      "close-animation=none\nfocus-animation=none\n")
        log = open(os.path.join(work, "weston.log"), "w")
        processes.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=falquin",
             f"--config={config}", f"--width={self.size[0]}", f"--height={self.size[1]}",
             f"--scale={self.scale}", "--debug"],
            env=base, stdout=log, stderr=subprocess.STDOUT))
        socket = os.path.join(base["XDG_RUNTIME_DIR"], "falquin")
        wait_for("weston to offer its socket", lambda: os.path.exists(socket), STARTING)
        self.env = dict(base, WAYLAND_DISPLAY="falquin")
        return "falquin"

    def shoot(self, folder):
        subprocess.run(["weston-screenshooter"], cwd=folder, env=self.env, check=False, timeout=30)
        taken = [f for f in os.listdir(folder) if f.endswith(".png")]
        return os.path.join(folder, taken[0]) if taken else None

    def press(self, keys):
        raise Failure(f"weston takes no keys from outside; the player asked for {keys}")


class Sway:
    """sway on its headless back end, drawing with pixman, with no input device but the
    virtual keyboard wtype makes for each press; its output as weston's, `size` in logical
    pixels at the output scale `scale`."""
    tools = ["sway", "wtype", "grim"]
    keys_from_outside = True

    def __init__(self, size=(1280, 1024), scale=1):
        self.size, self.scale = size, scale

    def start(self, work, base, processes):
        # sway will not run as root: there it runs as nobody, in folders of its own,
        # and the programs that talk to it reach its socket by its full path.
        folder = os.path.join(work, "sway")
        runtime, home = os.path.join(folder, "runtime"), os.path.join(folder, "home")
        for path in (folder, runtime, home):
            os.makedirs(path, mode=0o700)
        command = ["sway", "-c", os.path.join(folder, "config")]
        if os.geteuid() == 0:
            need("setpriv")
            os.chmod(work, 0o711)
            for path in (folder, runtime, home):
                os.chown(path, 65534, 65534)
            command = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + command
        with open(os.path.join(folder, "config"), "w") as config:
            width, height = (round(side * self.scale) for side in self.size)
            config.write(f"output HEADLESS-1 resolution {width}x{height} position 0 0 "
                         f"scale {self.scale}\nxwayland disable\n")
        env = dict(base, HOME=home, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless",
                   WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")
        log = open(os.path.join(work, "sway.log"), "w")
        processes.append(subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT))
        socket = os.path.join(runtime, "wayland-1")
        wait_for("sway to offer its socket", lambda: os.path.exists(socket), STARTING)
        self.env = dict(base, WAYLAND_DISPLAY=socket)
        # A keyboard that stays, as a player's does: the seat keeps its keyboard while
        # each press comes from a virtual keyboard of its own. Without it, the program's
        # keyboard would go with every press and come back without the focus.
        processes.append(subprocess.Popen(["wtype", "-s", "3600000"], env=self.env))
        return socket

    def shoot(self, folder):
        path = os.path.join(folder, "output.png")
        subprocess.run(["grim", path], env=self.env, check=False, timeout=30)
        return path if os.path.exists(path) else None

    def press(self, keys):
        """Presses a key, or a chord such as alt+s, through wtype."""
        *modifiers, key = keys.split("+")
        command = ["wtype"]
        for modifier in modifiers:
            command += ["-M", modifier]
        command += ["-k", key] if len(key) > 1 else [key]
        for modifier in reversed(modifiers):
            command += ["-m", modifier]
        subprocess.run(command, env=self.env, check=True, timeout=10)


COMPOSITORS = {"weston": Weston, "sway": Sway}


class Session:
    """A Wayland session of its own: a fresh folder with a home and a runtime folder, the
    compositor started there, and the programs started in it; all of them stopped and the
    folder removed when the `with` block ends. `env` is a program's environment there: no
    session bus, and no leak check in a sanitizer build, since Qt's Wayland platform leaves
    libwayland-client's objects at exit, which are not the game's."""

    def __init__(self, compositor):
        self.compositor = compositor
        self.processes = []

    def __enter__(self):
        self.work = tempfile.mkdtemp(prefix="falquin-wayland-")
        runtime, home = os.path.join(self.work, "runtime"), os.path.join(self.work, "home")
        for folder in (runtime, home):
            os.makedirs(folder, mode=0o700)
        base = {key: value for key, value in os.environ.items()
                if not key.startswith(("QT_", "WAYLAND", "XDG_", "DISPLAY"))}
        base.update(XDG_RUNTIME_DIR=runtime, HOME=home)
        try:
            display = self.compositor.start(self.work, base, self.processes)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        asan = os.environ.get("ASAN_OPTIONS")
        self.env = dict(base, WAYLAND_DISPLAY=display, XDG_SESSION_TYPE="wayland",
                        DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.work}/no-bus",
                        ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
        return self

    def start(self, program, env, **options):
        process = subprocess.Popen([program], env=env, **options)
        self.processes.append(process)
        return process

    def __exit__(self, *exc):
        stop(self.processes)
        shutil.rmtree(self.work, ignore_errors=True)
        return False


def main():
    program, plugins, name = sys.argv[1], sys.argv[2], sys.argv[3]
    kept = sys.argv[4] if len(sys.argv) > 4 else None
    compositor = COMPOSITORS[name]()
    need(*compositor.tools)
    painter = Painter()
    with Session(compositor) as session:
        work = session.work
        shots = os.path.join(work, "shots")
        os.makedirs(shots, mode=0o700)
        env = dict(session.env, QT_PLUGIN_PATH=plugins, QT_QPA_GENERIC_PLUGINS="falquinplayer",
                   FALQUIN_PLAYER_SHOTS=shots, FALQUIN_PLAYER_SLACK=f"{load_factor():.2f}")
        typed_file = os.path.join(work, "typed")
        if compositor.keys_from_outside:
            env.update(FALQUIN_PLAYER_KEYS="outside", FALQUIN_PLAYER_TYPED=typed_file)
        typed = [0]

        def count_typed():
            typed[0] += 1
            with open(typed_file + ".new", "w") as file:
                file.write(str(typed[0]))
            os.rename(typed_file + ".new", typed_file)

        err = open(os.path.join(work, "stderr"), "w+")
        game = session.start(program, env, stdout=subprocess.PIPE, stderr=err, text=True)

        said = []

        def listen():
            for line in game.stdout:
                line = line.rstrip("\n")
                said.append(line)
                try:
                    if line.startswith("shot "):
                        take(line[5:])
                    elif line.startswith("key "):
                        compositor.press(line[4:])
                        count_typed()
                    elif line.startswith("FAIL") and kept:
                        # What the screen showed when the player gave up.
                        failure = compositor.shoot(tempfile.mkdtemp(dir=work))
                        if failure:
                            os.makedirs(kept, exist_ok=True)
                            shutil.copy(failure, os.path.join(kept, f"{name}-failure.png"))
                except (Failure, subprocess.SubprocessError) as failure:
                    said.append(f"FAIL: {failure}")

        def take(shot):
            taken = compositor.shoot(tempfile.mkdtemp(dir=work))
            check(taken, f"the compositor took no picture for {shot}")
            if kept:
                os.makedirs(kept, exist_ok=True)
                shutil.copy(taken, os.path.join(kept, f"{name}-{shot}.png"))
            if shot == "wayland-1-start":
                check_glass_shown(taken, painter)
            os.rename(taken, os.path.join(shots, shot + ".png"))

        listener = threading.Thread(target=listen, daemon=True)
        listener.start()
        # The player gives up on a step after its own limit; this wall is for a player
        # that hangs, and names the last step it reported.
        wall = min(300 * load_factor(), 1100)
        try:
            status = game.wait(wall)
        except subprocess.TimeoutExpired:
            status = None
        listener.join(10)
        print("\n".join(said))
        err.seek(0)
        errors = err.read()
        failures = [line for line in said if line.startswith("FAIL")]
        if status is None:
            last = next((line for line in reversed(said) if line.startswith(("ok", "FAIL"))), None)
            raise Failure(f"the program was still running after {wall:.0f} s; "
                          + (f"the last step it reported: {last!r}" if last else "it reported no step"))
        if failures:
            raise Failure(failures[0][len("FAIL: "):])
        if not any(line == "ok: the Close question again" for line in said):
            raise Failure("the player did not play through")
        if status != 0:
            raise Failure(f"Close answered Yes ended the program with status {status}")
        if errors:
            raise Failure(f"the program wrote on standard error:\n{errors}")
        print("Close answered Yes ended the program with status 0; nothing on standard error")


if __name__ == "__main__":
    run(main)
