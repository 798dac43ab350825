"""The real program on Wayland, under a headless weston of its own: Qt picks its Wayland
platform by itself, the window shows its 222 x 338 client area (read back from the
compositor's own picture of its output), plays by keys, opens Help and both message
boxes, ends with status 0 from Close and Yes, and prints nothing on standard error.
The compositor offers no virtual keyboard, so the player plugin types from inside the
program through Qt's own event injection.
    wayland.py FALQUIN PLUGINS [SHOTS]"""

import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77


def skip_unless(tools):
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: {' '.join(missing)} not installed; scripts/setup.sh test installs them")
        sys.exit(SKIP)


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise SystemExit(f"FAIL: waited {timeout} s for {what}")
        time.sleep(0.02)


def read_ppm(data):
    """Width, height and the rows of (red, green, blue) of a binary PPM picture."""
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, pixels


def check_glass_shown(picture):
    """The compositor's picture shows the empty glass whole and unscaled: one navy
    rectangle of 140 x 322 pixels, and no other navy pixel."""
    ppm = subprocess.run(["convert", picture, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    width, height, pixels = read_ppm(ppm)
    navy = bytes((0, 0, 128))
    xs, ys, count = [], [], 0
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        at = row.find(navy)
        while at != -1:
            if at % 3 == 0:
                xs.append(at // 3)
                ys.append(y)
                count += 1
            at = row.find(navy, at + 1)
    if not count:
        raise SystemExit(f"FAIL: the compositor's picture {picture} shows no glass")
    box = (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)
    if box[2:] != (140, 322) or count != 140 * 322:
        raise SystemExit(f"FAIL: the glass on the compositor's output covers {box}, "
                         f"{count} navy pixels, not one 140 x 322 rectangle")
    print(f"the compositor shows the empty glass at {box[:2]}, 140 x 322, unscaled")


def main():
    program, plugins = sys.argv[1], sys.argv[2]
    kept = sys.argv[3] if len(sys.argv) > 3 else None
    skip_unless(["weston", "weston-screenshooter", "convert"])
    work = tempfile.mkdtemp(prefix="falquin-wayland-")
    runtime, home, shots = (os.path.join(work, name) for name in ("runtime", "home", "shots"))
    for folder in (runtime, home, shots):
        os.makedirs(folder, mode=0o700)
    base = {key: value for key, value in os.environ.items()
            if not key.startswith(("QT_", "WAYLAND", "XDG_", "DISPLAY"))}
    base.update(XDG_RUNTIME_DIR=runtime, HOME=home, WAYLAND_DISPLAY="falquin")
    processes = []
    try:
        # --debug offers the screenshooter; pixman renders the output into memory; no
        # animation, so that a picture shows the windows as their programs drew them.
        config = os.path.join(work, "weston.ini")
        with open(config, "w") as ini:
            ini.write("[core]\nidle-time=0\n[shell]\nstartup-animation=none\nanimation=none\n"
                      "close-animation=none\nfocus-animation=none\n")
        weston_log = open(os.path.join(work, "weston.log"), "w")
        processes.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=falquin",
             f"--config={config}", "--width=1280", "--height=1024", "--debug"],
            env=base, stdout=weston_log, stderr=subprocess.STDOUT))
        wait_for("weston to offer its socket",
                 lambda: os.path.exists(os.path.join(runtime, "falquin")), 30)

        env = dict(base, XDG_SESSION_TYPE="wayland", QT_PLUGIN_PATH=plugins,
                   QT_QPA_GENERIC_PLUGINS="falquinplayer", FALQUIN_PLAYER_SHOTS=shots,
                   DBUS_SESSION_BUS_ADDRESS=f"unix:path={work}/no-bus")
        # A sanitizer build checks for leaks everywhere else; here Qt's Wayland platform
        # leaves libwayland-client's objects at exit, which are not the game's.
        asan = os.environ.get("ASAN_OPTIONS")
        env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        err = open(os.path.join(work, "stderr"), "w+")
        game = subprocess.Popen([program], env=env, stdout=subprocess.PIPE, stderr=err, text=True)
        processes.append(game)

        said = []

        def listen():
            for line in game.stdout:
                line = line.rstrip("\n")
                said.append(line)
                if line.startswith("shot "):
                    take(line[5:])

        def take(name):
            cwd = tempfile.mkdtemp(dir=work)
            subprocess.run(["weston-screenshooter"], cwd=cwd, env=base, check=False, timeout=30)
            taken = [f for f in os.listdir(cwd) if f.endswith(".png")]
            if not taken:
                said.append(f"FAIL: weston-screenshooter took no picture for {name}")
                return
            if kept:
                os.makedirs(kept, exist_ok=True)
                shutil.copy(os.path.join(cwd, taken[0]), os.path.join(kept, name + ".png"))
            if name == "wayland-1-start":
                try:
                    check_glass_shown(os.path.join(cwd, taken[0]))
                except SystemExit as failure:
                    said.append(str(failure))
            os.rename(os.path.join(cwd, taken[0]), os.path.join(shots, name + ".png"))

        listener = threading.Thread(target=listen, daemon=True)
        listener.start()
        try:
            status = game.wait(150)
        except subprocess.TimeoutExpired:
            status = None
        listener.join(10)
        print("\n".join(said))
        err.seek(0)
        errors = err.read()
        failures = [line for line in said if line.startswith("FAIL")]
        if status is None:
            raise SystemExit("FAIL: the program was still running after 150 s")
        if failures:
            raise SystemExit(failures[0])
        if not any(line == "ok: the Close question again" for line in said):
            raise SystemExit("FAIL: the player did not play through")
        if status != 0:
            raise SystemExit(f"FAIL: Close answered Yes ended the program with status {status}")
        if errors:
            raise SystemExit(f"FAIL: the program wrote on standard error:\n{errors}")
        print("Close answered Yes ended the program with status 0; nothing on standard error")
        print("ok")
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
