"""A screen smaller than the window even at ratio 1 (320 x 240), without a window manager:
the program says so on one line, the window's top left corner stands on the screen, and
the game runs.
    small_screen.py FALQUIN [SHOTS]"""

import sys

import desktop
import testkit
from testkit import check, wait_for

SCREEN = (320, 240)


def test():
    testkit.need("Xvfb")
    with desktop.Desktop(manager=None, shots=sys.argv[2] if len(sys.argv) > 2 else None, screen=SCREEN) as d:
        game = d.start(sys.argv[1])
        main = d.window("Falquin")
        x, y, width, height = wait_for("the window to be mapped", lambda: d.frame_geometry(main))
        d.shoot("small-screen")
        print(f"the window's frame at {x, y, width, height} on a {SCREEN[0]} x {SCREEN[1]} screen")
        check((width, height) == d.painter.client, f"the window is {width} x {height}")
        check(abs(x - (SCREEN[0] - width) // 2) <= 1 and y == 0,
              f"the window stands at {x, y}, not centred across with its top on the screen")
        client = f"{d.painter.client[0]} x {d.painter.client[1]}"
        expected = (f"falquin: the window, {client} with its frame, is larger than the room on the "
                    f"screen, {SCREEN[0]} x {SCREEN[1]}: its top left stays on the screen, the rest is cut off\n")
        wait_for("the program's line", lambda: d.stderr(), timeout=10)
        check(d.stderr() == expected, f"standard error says\n{d.stderr()}\nnot\n{expected}")
        check(game.poll() is None, f"the program ended with status {game.returncode}")


desktop.run(test)
