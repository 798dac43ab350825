"""The real program with every source of a scale a desktop may set: QT_SCALE_FACTOR,
QT_SCREEN_SCALE_FACTORS (by order and by screen name), Xft.dpi and QT_FONT_DPI, under
openbox and without a window manager, on one screen and on two monitors of different
sizes; the cases under a window manager also under the other managers the tests know.
Each time the window's device pixel ratio is the whole number expected (the
client area exactly its size at factor 1 times it), the whole window, frame included, stands
centred on the primary monitor and inside it, the program keeps running, and standard
error holds the one warning line expected, or nothing.
    scale_sources.py FALQUIN MANAGER [SHOTS]     (openbox runs every case)"""

import desktop
import testkit
from testkit import check, wait_for

# The screens are made of the window's own size at factor 1, so that a larger or smaller
# window changes the screens and not what each case is about: one screen where three times
# the client area fits without a frame but not with one (10 pixels to spare, less than
# any manager's title bar), and a smaller primary monitor where two times fits, frame and
# all, and three times does not.
SPARE, FRAMED_SPARE = 10, 92


def screens(client):
    """The one screen, the two monitors' setup and the primary monitor, for a client area
    of `client` (width, height) at factor 1."""
    width, height = max(desktop.WIDTH, 4 * client[0]), 3 * client[1] + SPARE
    one = {"screen": (width, height)}
    primary = (1024, 2 * client[1] + FRAMED_SPARE)
    two = {"screen": (width + primary[0], max(height, primary[1])),
           "monitors": [("HDMI-1", *primary, width, 0), ("VGA-1", width, height, 0, 0)]}
    return one, (0, 0, width, height), two, (width, 0, *primary)


def too_large(sources, used, screen=""):
    return f"falquin: {sources} would make the window larger than the screen{screen}; using {used}"


def fraction(sources, asked, used):
    return f"falquin: {sources} asks for a scale of {asked}, not a whole number; using {used}"


def cases(client):
    """name, under openbox, {variables}, X resources, setup, ratio, warning, monitor it
    opens on. On two monitors side by side the smaller one, on the right, is the primary
    one, where the window opens."""
    ONE, SCREEN, TWO, HDMI = screens(client)
    return [
        ("QT_SCREEN_SCALE_FACTORS 1000", False, {"QT_SCREEN_SCALE_FACTORS": "1000"}, None, ONE,
         3, too_large("QT_SCREEN_SCALE_FACTORS=1000", 3), SCREEN),
        ("QT_SCREEN_SCALE_FACTORS 100", False, {"QT_SCREEN_SCALE_FACTORS": "100"}, None, ONE,
         3, too_large("QT_SCREEN_SCALE_FACTORS=100", 3), SCREEN),
        ("QT_SCREEN_SCALE_FACTORS 4 under openbox", True, {"QT_SCREEN_SCALE_FACTORS": "4"}, None, ONE,
         2, too_large("QT_SCREEN_SCALE_FACTORS=4", 2), SCREEN),
        ("QT_SCREEN_SCALE_FACTORS 1.5", False, {"QT_SCREEN_SCALE_FACTORS": "1.5"}, None, ONE,
         2, fraction("QT_SCREEN_SCALE_FACTORS=1.5", "1.5", 2), SCREEN),
        ("QT_SCALE_FACTOR 3 without a frame", False, {"QT_SCALE_FACTOR": "3"}, None, ONE,
         3, "", SCREEN),
        ("QT_SCALE_FACTOR 3 under openbox: the frame counts", True, {"QT_SCALE_FACTOR": "3"}, None, ONE,
         2, too_large("QT_SCALE_FACTOR=3", 2), SCREEN),
        ("Xft.dpi 192", False, {}, "Xft.dpi: 192", ONE, 2, "", SCREEN),
        ("Xft.dpi 288 under openbox", True, {}, "Xft.dpi: 288", ONE,
         2, too_large("Xft.dpi=288", 2), SCREEN),
        ("Xft.dpi 120", False, {}, "Xft.dpi: 120", ONE, 1, fraction("Xft.dpi=120", "1.25", 1), SCREEN),
        ("QT_FONT_DPI 192", False, {"QT_FONT_DPI": "192"}, None, ONE, 2, "", SCREEN),
        ("QT_FONT_DPI 288 under openbox", True, {"QT_FONT_DPI": "288"}, None, ONE,
         2, too_large("QT_FONT_DPI=288", 2), SCREEN),
        ("a screen factor of 1 replaces Xft.dpi 288", True, {"QT_SCREEN_SCALE_FACTORS": "1"}, "Xft.dpi: 288", ONE,
         1, "", SCREEN),
        ("two monitors: QT_SCALE_FACTOR 3 fitted to the smaller primary", True, {"QT_SCALE_FACTOR": "3"}, None, TWO,
         2, too_large("QT_SCALE_FACTOR=3", 2, " HDMI-1"), HDMI),
        ("two monitors: QT_SCREEN_SCALE_FACTORS by order", False, {"QT_SCREEN_SCALE_FACTORS": "3;1"}, None, TWO,
         2, too_large("QT_SCREEN_SCALE_FACTORS=3;1", 2, " HDMI-1"), HDMI),
        ("two monitors: QT_SCREEN_SCALE_FACTORS by name", True,
         {"QT_SCREEN_SCALE_FACTORS": "VGA-1=2;HDMI-1=1"}, None, TWO, 1, "", HDMI),
        ("two monitors, nothing asked", True, {}, None, TWO, 1, "", HDMI),
    ]


def near(actual, expected, ratio):
    """Within a window pixel: a position is a whole number of them."""
    return abs(actual - expected) <= max(1, ratio)


def intersection(a, b):
    left, top = max(a[0], b[0]), max(a[1], b[1])
    right, bottom = min(a[0] + a[2], b[0] + b[2]), min(a[1] + a[3], b[1] + b[3])
    return left, top, right - left, bottom - top


def run_case(program, manager, shots, name, managed, variables, resources, setup, ratio, warning,
             monitor):
    screen = setup["screen"]
    if managed and manager != "openbox":
        name = f"{name.replace(' under openbox', '')}, under {manager}"
    with desktop.Desktop(manager=manager if managed else None, shots=shots, screen=screen) as d:
        if setup.get("monitors"):
            d.monitors(*setup["monitors"])
        if resources:
            d.resources(resources)
        env = d.environment()
        env.update(variables)
        game = d.start(program, env)
        main = d.window("Falquin")
        size = (d.painter.client[0] * ratio, d.painter.client[1] * ratio)
        wait_for(f"a {size[0]} x {size[1]} client area", lambda: d.client_geometry(main)[2:] == size)
        # Where the window may stand: the monitor, less what the manager keeps for itself
        # (a toolbar, say) as it says in _NET_WORKAREA.
        mx, my, mw, mh = intersection(monitor, d.work_area())

        def centred_inside():
            x, y, width, height = d.frame_geometry(main)
            framed = not managed or (width, height) != size
            return (framed and near(x, mx + (mw - width) // 2, ratio) and near(y, my + (mh - height) // 2, ratio)
                    and x >= mx and y >= my and x + width <= mx + mw and y + height <= my + mh)
        try:
            wait_for("the whole window to stand centred inside the monitor", centred_inside, timeout=10)
        finally:
            print(f"{name}: frame {d.frame_geometry(main)}, client {d.client_geometry(main)}, "
                  f"room {mx, my, mw, mh}")
        d.shoot("scale-" + "".join(c if c.isalnum() else "-" for c in name.lower()))
        check(game.poll() is None, f"{name}: the program ended with status {game.returncode}")
        said = d.stderr()
        expected = warning + "\n" if warning else ""
        check(said == expected, f"{name}: standard error says\n{said}\nnot\n{expected}")


def test():
    program, manager, shots = desktop.arguments()
    testkit.need("xrdb", "xrandr")
    for case in cases(testkit.Painter().client):
        if manager == "openbox" or case[1]:
            run_case(program, manager, shots, *case)


desktop.run(test)
