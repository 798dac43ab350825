"""Under i3 with its bar, which sets no _NET_WORKAREA and keeps its room by a strut: a
scale too large for the screen is lowered to the largest whole ratio at which the window,
frame included, leaves the bar free, and the warning says which ratio is used.
    i3_bar.py FALQUIN [SHOTS]"""

import sys

import desktop
import testkit
from testkit import check, wait_for

# 1,050 rows: ratio 3 (a client area 1,014 rows high) fits the screen with a title bar,
# but not beside the bar.
SCREEN = (1920, 1050)
RATIO = 2


def bar(d):
    """The bar's place on the screen, x, y, width, height, once it shows."""
    for window in d._clients(d.root):
        try:
            name = window.get_wm_class()
        except desktop.xerror.XError:
            continue
        if name and "i3bar" in name:
            return d.client_geometry(window)
    return None


def test():
    testkit.need("Xvfb", "i3", "i3bar")
    with desktop.Desktop(manager="i3", shots=sys.argv[2] if len(sys.argv) > 2 else None, screen=SCREEN) as d:
        bx, by, bw, bh = wait_for("i3's bar", lambda: bar(d))
        env = d.environment()
        env["QT_SCALE_FACTOR"] = "1000"
        game = d.start(sys.argv[1], env)
        main = d.window("Falquin")
        size = (d.painter.client[0] * RATIO, d.painter.client[1] * RATIO)
        wait_for(f"a {size[0]} x {size[1]} client area", lambda: d.client_geometry(main)[2:] == size)
        x, y, width, height = d.frame_geometry(main)
        d.shoot("i3-bar")
        print(f"the bar at {bx, by, bw, bh}, the window's frame at {x, y, width, height}")
        check(y + height <= by or y >= by + bh, "the window's frame covers the bar")
        said = d.stderr()
        expected = (f"falquin: QT_SCALE_FACTOR=1000 would make the window larger than the screen; "
                    f"using {RATIO}\n")
        check(said == expected, f"standard error says\n{said}\nnot\n{expected}")
        check(game.poll() is None, f"the program ended with status {game.returncode}")


desktop.run(test)
