"""The main window under a window manager and without one: where it stands, the hints
that keep it from being resized, minimised or maximised, and the close box that ends
the program at once.
    wm_window.py FALQUIN MANAGER [SHOTS]     (MANAGER none: without one)"""

from Xlib import X
from Xlib.protocol import event

import desktop
from testkit import check, wait_for

# _MOTIF_WM_HINTS: flags, functions, decorations.
MWM_HINTS_FUNCTIONS, MWM_HINTS_DECORATIONS = 1, 2
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 1, 8, 16, 32
MWM_DECOR_ALL, MWM_DECOR_MINIMIZE, MWM_DECOR_MAXIMIZE = 1, 32, 64
P_MIN_SIZE, P_MAX_SIZE = 16, 32


def centred(size, span):
    """Where a rectangle of `size` starts when centred in `span` pixels, as Qt rounds it."""
    return (span - 1) // 2 - (size - 1) // 2


def check_hints(d, main):
    hints = main.get_wm_normal_hints()
    check(hints.flags & P_MIN_SIZE and hints.flags & P_MAX_SIZE,
          f"WM_NORMAL_HINTS sets no minimum and maximum size (flags {hints.flags:#x})")
    sizes = ((hints.min_width, hints.min_height), (hints.max_width, hints.max_height))
    check(sizes == (d.painter.client, d.painter.client),
          f"WM_NORMAL_HINTS minimum {sizes[0]}, maximum {sizes[1]}, not both {d.painter.client}")
    motif = main.get_full_property(d.atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
    check(motif is not None and len(motif.value) == 5, "the window sets no _MOTIF_WM_HINTS")
    flags, functions, decorations = motif.value[:3]
    check(flags & MWM_HINTS_FUNCTIONS and flags & MWM_HINTS_DECORATIONS,
          f"_MOTIF_WM_HINTS does not give functions and decorations (flags {flags})")
    check(not functions & (MWM_FUNC_ALL | MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE)
          and functions & MWM_FUNC_CLOSE,
          f"_MOTIF_WM_HINTS functions {functions:#x} offer minimise or maximise, or no close")
    check(not decorations & (MWM_DECOR_ALL | MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
          f"_MOTIF_WM_HINTS decorations {decorations:#x} ask for minimise or maximise buttons")
    protocols = [d.x.get_atom_name(a) for a in main.get_wm_protocols()]
    check("WM_DELETE_WINDOW" in protocols, f"WM_PROTOCOLS {protocols} lacks WM_DELETE_WINDOW")
    print(f"hints: minimum = maximum = {sizes[0][0]} x {sizes[0][1]}; "
          f"motif functions {functions:#x}, decorations {decorations:#x}")


def ends_without_question(d, game, main):
    """The program ends within 15 s, status 0, and no other window of it appears."""
    def ended():
        others = [w for w in d.windows("Falquin") if w.id != main.id]
        check(not others, "closing the window brought up a question")
        return game.poll() is not None
    wait_for("the program to end", ended, timeout=15)
    check(game.returncode == 0, f"the program ended with status {game.returncode}")
    check(d.stderr() == "", f"the program wrote on standard error:\n{d.stderr()}")


def under_manager(program, manager, shots):
    with desktop.Desktop(manager, shots=shots) as d:
        game = d.start(program)
        main = d.window("Falquin")
        client = d.painter.client
        check(d.client_geometry(main)[2:] == client,
              f"the client area is {d.client_geometry(main)[2:]}, not {client}")
        ax, ay, aw, ah = d.work_area()

        def frame_centred():
            x, y, width, height = d.frame_geometry(main)
            framed = (width, height) != client
            return framed and (x, y) == (ax + centred(width, aw), ay + centred(height, ah))
        try:
            wait_for("the frame to stand centred in the work area", frame_centred, timeout=10)
        finally:
            print(f"under {manager}: work area {ax, ay, aw, ah}, frame {d.frame_geometry(main)}, "
                  f"client {d.client_geometry(main)}")
        check_hints(d, main)
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        # A tiling manager that laid the window out would have resized it by now.
        check(d.client_geometry(main)[2:] == client,
              f"under {manager} the client area became {d.client_geometry(main)[2:]}")
        d.shoot("window-1-placed")

        d.close_by_manager(main)
        ends_without_question(d, game, main)
        print(f"closing the window under {manager} ended the program at once, status 0, "
              "nothing on standard error")


def without_manager(program, shots):
    with desktop.Desktop(None, shots=shots) as d:
        game = d.start(program)
        main = d.window("Falquin")
        client = d.painter.client
        expected = (centred(client[0], desktop.WIDTH), centred(client[1], desktop.HEIGHT))
        wait_for("the client area to stand centred", lambda: d.client_geometry(main)[:2] == expected)
        print(f"without a window manager: client {d.client_geometry(main)}")
        check_hints(d, main)
        d.shoot("window-1-placed")

        # What a window manager sends when its close box is clicked.
        message = event.ClientMessage(window=main, client_type=d.atom("WM_PROTOCOLS"),
                                      data=(32, [d.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        main.send_event(message)
        d.x.flush()
        ends_without_question(d, game, main)
        print("WM_DELETE_WINDOW ended the program at once, status 0, nothing on standard error")


def test():
    program, manager, shots = desktop.arguments()
    if manager == "none":
        without_manager(program, shots)
    else:
        under_manager(program, manager, shots)


desktop.run(test)
