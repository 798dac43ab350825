"""The window's layout is left to right whatever the command line says: started with Qt's
-reverse, its buttons look exactly as they do without it, each glyph left of its caption.
    layout_direction.py FALQUIN [SHOTS]"""

import subprocess
import sys

import desktop
import testkit
from testkit import check, differences, wait_for


def buttons(program, shots, *arguments):
    """The Start, Pause and Reset buttons as the window shows them, started with `arguments`."""
    with desktop.Desktop(manager=None, shots=shots) as d:
        game = subprocess.Popen([program, *arguments], env=d.environment(),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        d.processes.append(game)
        main = d.window("Falquin")
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        left, top, _, _ = d.client_geometry(main)
        x, y, width, height = d.painter.reset
        d.shoot("layout-direction" + "".join(arguments))
        return d.pixels(left + x, top, width, y + height)


def test():
    testkit.need("Xvfb")
    program, shots = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None
    plain = buttons(program, shots)
    reversed_ = buttons(program, shots, "-reverse")
    found = differences(reversed_, plain)
    check(not found, f"with -reverse the buttons look otherwise: {found}")
    print("with -reverse the buttons look as they do without it")


desktop.run(test)
