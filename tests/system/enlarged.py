"""The window made larger than its fixed size, as full screen, maximising or a tiling
manager's cell make it: the client area is whole and its layout stands centred in it,
the window's face round it. Without a window manager the client window is resized from
outside; under i3 it is put in full screen.
    enlarged.py FALQUIN MANAGER [SHOTS]     (MANAGER none or i3)"""

import os
import subprocess

import desktop
from testkit import check, wait_for

FACE = (0xef, 0xef, 0xef)


def centred(d, main):
    """Whether the client area shows the empty glass with the layout centred in it and
    the face all round; gives the client area's size then."""
    left, top, width, height = d.client_geometry(main)
    client_width, client_height = d.painter.client
    if (width, height) == (client_width, client_height):
        return None
    ox, oy = (width - client_width) // 2, (height - client_height) // 2
    shown = d.pixels(left, top, width, height)
    if d.painter.glass(shown, (ox, oy)) != d.painter.empty():
        return None
    corners = [(0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)]
    edges = [(ox - 1, oy + client_height // 2), (ox + client_width, oy + client_height // 2)]
    around = [point for point in corners + edges if 0 <= point[0] < width]
    return (width, height) if all(shown.getpixel(point) == FACE for point in around) else None


def test():
    program, manager, shots = desktop.arguments()
    with desktop.Desktop(None if manager == "none" else manager, shots=shots) as d:
        game = d.start(program)
        main = d.window("Falquin")
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        if manager == "none":
            subprocess.run(["xdotool", "windowsize", str(main.id), "600", "500"],
                           env=d.environment(), check=True, timeout=10)
        else:
            wait_for("the main window to have the keyboard", lambda: d.has_keyboard(main))
            subprocess.run(["i3-msg", "-s", os.path.join(d.work, "i3-ipc"), "fullscreen", "enable"],
                           check=True, capture_output=True, timeout=10)
        try:
            size = wait_for("the enlarged client area with the layout centred in it",
                            lambda: centred(d, main), timeout=10)
        finally:
            d.shoot("enlarged")
        print(f"{manager}: the layout stands centred in a {size[0]} x {size[1]} client area")
        check(game.poll() is None, f"the program ended with status {game.returncode}")


desktop.run(test)
