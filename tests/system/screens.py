"""The window on a laptop with an external monitor, without a window manager: two RandR
monitors whose scale factors differ, the window moved from one to the other and back, then
its monitor unplugged (the screen shrinks to the other one); and a single screen whose
resolution is lowered under the window, and raised again where the window was asked to be
larger than now fits. Each time the client area becomes exactly 222 x 338 times the
ratio of the monitor it is on, every pixel of the glass an exact square of that many
device pixels showing the glass the game holds, the window stands inside its monitor, and
the game goes on. The help window, dragged between the monitors, keeps the same.
    screens.py FALQUIN [SHOTS]"""

import os
import subprocess
import sys

import desktop
import testkit
from testkit import check, filled, wait_for

# The primary monitor, DP-1, on the left of a larger HDMI-1.
SCREEN = (3200, 1200)
DP = ("DP-1", 1280, 1024, 0, 0)
HDMI = ("HDMI-1", 1920, 1200, 1280, 0)


def scaled_glass(d, main, ratio):
    """The glass the client area shows at `ratio`, or None unless every window pixel of
    the glass is an exact ratio x ratio square of device pixels (the text is drawn finer)."""
    left, top, width, height = d.client_geometry(main)
    if (width, height) != (d.painter.client[0] * ratio, d.painter.client[1] * ratio):
        return None
    small = d.pixels(left, top, width, height).resize(d.painter.client, testkit.Image.NEAREST)
    gx, gy, gw, gh = d.painter.glass_area
    glass = d.pixels(left + gx * ratio, top + gy * ratio, gw * ratio, gh * ratio)
    if small.crop((gx, gy, gx + gw, gy + gh)).resize(glass.size, testkit.Image.NEAREST).tobytes() \
            != glass.tobytes():
        return None
    return d.painter.glass(small)


def inside(d, main, monitor):
    _, width, height, mx, my = monitor
    x, y, w, h = d.frame_geometry(main)
    return mx <= x and my <= y and x + w <= mx + width and y + h <= my + height


def check_on(d, main, monitor, ratio, figure, what):
    """The window on `monitor` at `ratio`, inside it, showing `figure` sharp."""
    def shown():
        if not inside(d, main, monitor):  # nor are its pixels to be read off the screen
            return False
        glass = scaled_glass(d, main, ratio)
        return glass is not None and filled(glass) == figure
    try:
        wait_for(f"{what}: the window {ratio * 222} x {ratio * 338}, sharp, inside {monitor[0]}",
                 shown, timeout=10)
    finally:
        print(f"{what}: client {d.client_geometry(main)}, frame {d.frame_geometry(main)}")
    if d.shots:  # the monitor alone: the screen may have shrunk since the server started
        _, width, height, mx, my = monitor
        os.makedirs(d.shots, exist_ok=True)
        name = "".join(c if c.isalnum() else "-" for c in what)
        d.pixels(mx, my, width, height).save(os.path.join(d.shots, f"screens-{name}.png"))


# The help window's client area at ratio 1, and a part of it that shows only pixel art:
# the picture at its top left, up to where the texts begin.
HELP = (280, 125)
HELP_ART = (0, 0, 55, 62)


def help_art(d, help_window, ratio):
    """The help window's picture at ratio 1, or None unless its client area is exactly
    HELP times `ratio` and the picture an exact enlargement in ratio x ratio squares."""
    left, top, width, height = d.client_geometry(help_window)
    if (width, height) != (HELP[0] * ratio, HELP[1] * ratio):
        return None
    shown = d.pixels(left, top, width, height).crop(tuple(side * ratio for side in HELP_ART))
    art = shown.resize((HELP_ART[2], HELP_ART[3]), testkit.Image.NEAREST)
    if art.resize(shown.size, testkit.Image.NEAREST).tobytes() != shown.tobytes():
        return None
    return art.tobytes()


def check_help_on(d, help_window, monitor, ratio, what, expected=None):
    """The help window on `monitor` at `ratio`: whole, drawn and sharp, and showing the
    picture `expected` at ratio 1 where one is given (a window still being drawn can be
    sharp and show another); its picture at ratio 1."""
    art = []

    def shown():
        x, y, w, h = d.frame_geometry(help_window)
        _, width, height, mx, my = monitor
        art[:] = [help_art(d, help_window, ratio)]
        # A window not drawn yet is one colour, which is sharp at any ratio.
        drawn = art[0] is not None and art[0] != art[0][:3] * (len(art[0]) // 3)
        return (mx <= x and my <= y and x + w <= mx + width and y + h <= my + height and drawn
                and expected in (None, art[0]))
    try:
        wait_for(f"{what}: the help window {HELP[0] * ratio} x {HELP[1] * ratio}, sharp, inside {monitor[0]}"
                 + (", showing the picture it showed first" if expected else ""),
                 shown, timeout=10)
    finally:
        print(f"{what}: help client {d.client_geometry(help_window)}")
    return art[0]


def move(d, main, x, y):
    subprocess.run(["xdotool", "windowmove", str(main.id), str(x), str(y)],
                   env=d.environment(), check=True, timeout=10)


def set_resolution(d, width, height):
    """Gives Xvfb's one output the mode `width` x `height`, the screen shrinking with it."""
    mode = f"{width}x{height}"
    if f" {mode} " not in d._tool("xrandr"):  # a mode the output had, or was given before
        d._tool("xrandr", "--newmode", mode, "0", str(width), "0", "0", "0", str(height), "0", "0", "0")
        d._tool("xrandr", "--addmode", "screen", mode)
    d._tool("xrandr", "--output", "screen", "--mode", mode, "--fb", mode)


def check_pushed_in(d, main, width, height):
    """A window centred on a larger screen, its right and bottom edges now beyond a screen
    of `width` x `height`: it is moved no further than it must be, into the corner."""
    x, y, w, h = d.frame_geometry(main)
    check((x, y) == (width - w, height - h),
          f"the window was moved to ({x}, {y}), not just inside the screen at ({width - w}, {height - h})")


def run_case(program, shots, ratios):
    """`ratios`: the ratio on DP-1 and on HDMI-1, asked for by QT_SCREEN_SCALE_FACTORS.
    Xvfb keeps a monitor of its own, "screen", over its whole output; it is given DP-1's
    factor, so that once HDMI-1 is unplugged the window has DP-1's ratio on either."""
    factors = f"DP-1={ratios[0]};screen={ratios[0]};HDMI-1={ratios[1]}"
    with desktop.Desktop(manager=None, shots=shots, screen=SCREEN) as d:
        d.monitors(DP, HDMI)
        env = d.environment()
        env["QT_SCREEN_SCALE_FACTORS"] = factors
        game = d.start(program, env)
        main = d.window("Falquin")
        wait_for("the window to show its glass", lambda: scaled_glass(d, main, ratios[0]))
        d.key("alt+s")
        wait_for("Start to bring in the first figure", lambda: filled(scaled_glass(d, main, ratios[0]) or []))
        d.key("alt+p")
        figure = filled(scaled_glass(d, main, ratios[0]))
        print(f"{factors}: paused with the figure at {sorted(figure)}")

        move(d, main, 1480, 100)
        check_on(d, main, HDMI, ratios[1], figure, f"{factors} moved onto HDMI-1")
        move(d, main, 200, 100)
        check_on(d, main, DP, ratios[0], figure, f"{factors} moved back onto DP-1")
        move(d, main, 1480, 100)
        check_on(d, main, HDMI, ratios[1], figure, f"{factors} onto HDMI-1 again")
        # The help window, which opens in its first place on DP-1, dragged to HDMI-1 and
        # back, as the game.
        d.key("alt+h")
        help_window = d.window("Help")
        art = check_help_on(d, help_window, DP, ratios[0], f"{factors} Help on DP-1")
        move(d, help_window, 1500, 100)
        check_help_on(d, help_window, HDMI, ratios[1], f"{factors} Help moved onto HDMI-1", art)
        move(d, help_window, 300, 100)
        check_help_on(d, help_window, DP, ratios[0], f"{factors} Help moved back onto DP-1", art)
        d.key("Escape")
        wait_for("the help window to close", lambda: not d.windows("Help"), timeout=10)
        d._tool("xrandr", "--delmonitor", "HDMI-1")
        set_resolution(d, DP[1], DP[2])
        check_on(d, main, DP, ratios[0], figure, f"{factors} with HDMI-1 unplugged")

        d.key("alt+p")
        wait_for("the game to go on: the figure to fall",
                 lambda: filled(scaled_glass(d, main, ratios[0]) or []) not in ({}, set(), figure))
        check(game.poll() is None, f"the program ended with status {game.returncode}")
        check(d.stderr() == "", f"the program wrote on standard error:\n{d.stderr()}")


def lowered_resolution(program, shots):
    """One screen, its resolution lowered to 640 x 480 under the centred window."""
    with desktop.Desktop(manager=None, shots=shots) as d:
        game = d.start(program)
        main = d.window("Falquin")
        wait_for("the window to show its glass", lambda: scaled_glass(d, main, 1))
        set_resolution(d, 640, 480)
        check_on(d, main, ("screen", 640, 480, 0, 0), 1, set(), "the resolution lowered to 640 x 480")
        check_pushed_in(d, main, 640, 480)
        check(game.poll() is None, f"the program ended with status {game.returncode}")


def ratio_follows_resolution(program, shots):
    """One screen asked for ratio 2 by QT_SCALE_FACTOR: at 640 x 480 the window no longer
    fits at 2 and drops to 1, saying so once; back at 1280 x 1024 it takes 2 again."""
    with desktop.Desktop(manager=None, shots=shots) as d:
        env = d.environment()
        env["QT_SCALE_FACTOR"] = "2"
        game = d.start(program, env)
        main = d.window("Falquin")
        wait_for("the window to show its glass at 2", lambda: scaled_glass(d, main, 2))
        check(d.stderr() == "", f"the program wrote on standard error at start:\n{d.stderr()}")
        d.key("alt+s")
        wait_for("Start to bring in the first figure", lambda: filled(scaled_glass(d, main, 2) or []))
        d.key("alt+p")
        figure = filled(scaled_glass(d, main, 2))
        set_resolution(d, 640, 480)
        check_on(d, main, ("screen", 640, 480, 0, 0), 1, figure, "QT_SCALE_FACTOR=2 at 640 x 480")
        check_pushed_in(d, main, 640, 480)
        set_resolution(d, desktop.WIDTH, desktop.HEIGHT)
        check_on(d, main, ("screen", desktop.WIDTH, desktop.HEIGHT, 0, 0), 2, figure,
                 "QT_SCALE_FACTOR=2 back at 1280 x 1024")
        said = "falquin: QT_SCALE_FACTOR=2 would make the window larger than the screen; using 1\n"
        check(d.stderr() == said, f"the program should have said {said!r}, and said:\n{d.stderr()}")
        check(game.poll() is None, f"the program ended with status {game.returncode}")


def test():
    testkit.need("Xvfb", "xrandr", "xdotool")
    program, shots = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None
    run_case(program, shots, (1, 2))
    run_case(program, shots, (2, 1))
    lowered_resolution(program, shots)
    ratio_follows_resolution(program, shots)


if __name__ == "__main__":
    desktop.run(test)
