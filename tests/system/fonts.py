"""The real program where the fonts it needs are missing: with an empty font
configuration (no font at all) and with DejaVu alone (a build from source on a machine
without the game's font packages). Each time it runs, says in one line which Debian
packages to install, and shows Help; with DejaVu the help window's texts stay inside
their frame.
    fonts.py FALQUIN [SHOTS]"""

import os
import sys

import desktop
import testkit
from testkit import check, wait_for

CONFIG = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>{}</fontconfig>
"""
DEJAVU = "/usr/share/fonts/truetype/dejavu"

WARNING = ("falquin: fonts the window needs are missing, so texts may show in another font or "
           "as empty boxes; install fonts-liberation2 and fonts-nanum\n")

# Help's frame round the key list, in its client area: texts end left of its inner edge.
HELP_FRAME_RIGHT = 2 + 275 - 1
HELP_TEXT_ROWS = (8, 60)


def text_right(d, help_window):
    """The rightmost column, in the help window, where the key list shows ink: a pixel
    darker than the window's background between the list's first and last lines."""
    left, top, width, _ = d.client_geometry(help_window)
    height = HELP_TEXT_ROWS[1] - HELP_TEXT_ROWS[0]
    image = d.pixels(left, top + HELP_TEXT_ROWS[0], width, height)
    pixel = image.load()
    ink = [x for y in range(height) for x in range(min(width, HELP_FRAME_RIGHT + 3))
           if sum(pixel[x, y][:3]) < 3 * 128]
    return max(ink) if ink else None


def case(program, shots, name, config):
    with desktop.Desktop(shots=shots) as d:
        path = os.path.join(d.work, "fonts.conf")
        with open(path, "w") as file:
            file.write(CONFIG.format(config))
        env = d.environment()
        env["FONTCONFIG_FILE"] = path
        game = d.start(program, env)
        main = d.window("Falquin")
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        wait_for("the game's window to have the keyboard", lambda: d.has_keyboard(main))
        wait_for("the warning", lambda: d.stderr() == WARNING, timeout=5)
        d.key("alt+h")
        help_window = d.window("Help", timeout=5)
        wait_for("the help window to take the keyboard", lambda: d.has_keyboard(help_window))
        d.shoot(f"fonts-{name}-help")
        right = text_right(d, help_window)
        print(f"{name}: the key list's ink ends at column {right}; said: {d.stderr().strip()}")
        d.key("esc")
        wait_for("the help window to close", lambda: not d.windows("Help"), timeout=5)
        check(game.poll() is None, f"{name}: the program ended with status {game.returncode}")
        return right


def test():
    testkit.need("Xvfb", "openbox")
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    case(sys.argv[1], shots, "none", "")
    if os.path.isdir(DEJAVU):
        right = case(sys.argv[1], shots, "dejavu-only",
                     f"<dir>{DEJAVU}</dir><include ignore_missing=\"yes\">/etc/fonts/conf.d</include>")
        check(right is not None, "with DejaVu the key list shows no text")
        check(right < HELP_FRAME_RIGHT - 1,
              f"with DejaVu a text of the key list reaches column {right}, into or past its frame")


desktop.run(test)
