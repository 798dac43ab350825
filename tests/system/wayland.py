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

from PIL import Image, ImageChops

from testkit import Failure, Painter, check, differences, load_image, need, wait_for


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


def main():
    program, plugins = sys.argv[1], sys.argv[2]
    kept = sys.argv[3] if len(sys.argv) > 3 else None
    need("weston", "weston-screenshooter")
    painter = Painter()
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
                    check_glass_shown(os.path.join(cwd, taken[0]), painter)
                except Failure as failure:
                    said.append(f"FAIL: {failure}")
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
            raise Failure("the program was still running after 150 s")
        if failures:
            raise Failure(failures[0][len("FAIL: "):])
        if not any(line == "ok: the Close question again" for line in said):
            raise Failure("the player did not play through")
        if status != 0:
            raise Failure(f"Close answered Yes ended the program with status {status}")
        if errors:
            raise Failure(f"the program wrote on standard error:\n{errors}")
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
    try:
        main()
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
