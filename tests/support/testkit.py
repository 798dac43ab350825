"""What the Python tests share, in tests/system and tests/web: one bounded wait, pictures
read through Pillow (Debian's python3-pil), one pixel checker that compares what a screen
shows with what the game's painter draws, and one printer of the glass.

The painter's side comes from falquin_painted (tests/system/PaintedWindow.cpp), a small
program that paints a glass given as text with the game's own CellPainter; the tests find
it through FALQUIN_PAINTED, which CTest sets.
"""

import io
import os
import select
import shutil
import subprocess
import sys
import time

SKIP = 77

try:
    from PIL import Image
except ImportError:
    print("SKIPPED: python3-pil not installed; scripts/setup.sh test installs it")
    sys.exit(SKIP)


class Failure(AssertionError):
    """A check that did not hold; its text says what was seen."""


def check(ok, message):
    if not ok:
        raise Failure(message)


# The seconds a server, a window manager, a compositor or a browser may take to come up
# on an idle machine, before the load stretches it: generous, for its coming up is no
# test of the game.
STARTING = 60


def load_factor():
    """How many times longer than on an idle machine a wait may take here: the runnable
    processes per core this process may use (the last minute's load average), at least
    1 and at most 10. Two more copies of the suite, or two cores for all of it, make a
    server, a manager or a browser come up several times slower; none of that is a test
    of the game."""
    try:
        cores = len(os.sched_getaffinity(0))
    except AttributeError:
        cores = os.cpu_count() or 1
    return min(10.0, max(1.0, os.getloadavg()[0] / cores))


def wait_for(what, condition, timeout=20.0, pause=0.02):
    """Polls condition() until it gives something true and returns that; raises Failure
    naming `what` once `timeout` seconds, stretched by the machine's load, have passed."""
    allowed = timeout * load_factor()
    deadline = time.monotonic() + allowed
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            stretched = f" ({timeout:g} s at a load of {allowed / timeout:.1f} a core)" if allowed > timeout else ""
            raise Failure(f"waited {allowed:.0f} s{stretched} for {what}")
        time.sleep(pause)


def run(test):
    """Runs test(), prints its outcome and exits 0 or 1."""
    sys.stdout.reconfigure(line_buffering=True)
    try:
        test()
    except Failure as failure:
        print(f"FAIL: {failure}")
        sys.exit(1)
    print("ok")
    sys.exit(0)


def start_xvfb(width, height):
    """A virtual X server of its own, 24 bits deep on a screen of `width` x `height`: its
    display's name (":N") and its process. The server takes the first display number it
    can (-displayfd), so that servers started at once never share one; it listens on no
    network port, and it never resets when its last client leaves (-noreset), so that a
    client that polls for a window cannot leave it resetting just as the next one
    connects."""
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp", "-noreset"],
                              pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    allowed = STARTING * load_factor()
    deadline = time.monotonic() + allowed
    while not number.endswith(b"\n"):
        # Bounded: a server that hangs before it says its number fails the test.
        left = deadline - time.monotonic()
        chunk = os.read(read, 16) if left > 0 and select.select([read], [], [], left)[0] else b""
        if not chunk:
            os.close(read)
            stop([server])
            raise Failure(f"the virtual X server did not start within {allowed:.0f} s")
        number += chunk
    os.close(read)
    return ":" + number.decode().strip(), server


def stop(processes):
    """Ends the processes, the last started first: asked to end, then killed after 10 s."""
    for process in reversed(processes):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def need(*tools):
    """Skips the test (status 77) when a program it needs is not installed."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print(f"SKIPPED: {' '.join(missing)} not installed; scripts/setup.sh test installs them")
        sys.exit(SKIP)


# --- pictures --------------------------------------------------------------------------

def load_image(source):
    """A picture as an RGB image: `source` is a file name or the bytes of a PNG or PPM."""
    image = Image.open(io.BytesIO(source) if isinstance(source, (bytes, bytearray)) else source)
    return image.convert("RGB")


def from_bgrx(data, width, height):
    """An RGB image from 32-bit pixels stored blue, green, red, unused (an X server's
    ZPixmap at depth 24)."""
    return Image.frombytes("RGB", (width, height), bytes(data), "raw", "BGRX")


def differences(shown, expected, limit=5):
    """The first `limit` pixels where two images of one size differ, as text; empty when
    they are the same."""
    if shown.size != expected.size:
        return f"a {shown.size[0]} x {shown.size[1]} picture, not {expected.size[0]} x {expected.size[1]}"
    if shown.tobytes() == expected.tobytes():
        return ""
    width = shown.size[0]
    found = []
    for at, (a, b) in enumerate(zip(shown.getdata(), expected.getdata())):
        if a != b:
            found.append(f"({at % width}, {at // width}) shows {a}, not {b}")
            if len(found) == limit:
                break
    return "; ".join(found)


# --- the painter -----------------------------------------------------------------------

class Painter:
    """The game's painter, run through falquin_painted: the window's layout facts (the
    client area's size, the glass, the Reset button, the help window's first place) and
    what it draws for a glass given as rows of colour numbers."""

    def __init__(self, tool=None):
        self.tool = tool or os.environ.get("FALQUIN_PAINTED")
        if not self.tool or not os.access(self.tool, os.X_OK):
            raise Failure("FALQUIN_PAINTED does not name the built falquin_painted program")
        facts = dict(line.split(" ", 1) for line in self._run("--layout").decode().splitlines())
        self.client = tuple(int(v) for v in facts["client"].split())
        self.glass_area = tuple(int(v) for v in facts["glass"].split())
        self.side = int(facts["side"])
        self.rows, self.cols = (int(v) for v in facts["cells"].split())
        self.reset = tuple(int(v) for v in facts["reset"].split())
        self.help_frame = tuple(int(v) for v in facts["help"].split())
        # One cell of each colour, from a glass whose top row holds the colours 0 to 7.
        colours = range(int(facts["colours"]))
        top = self.paint([list(colours) + [0] * (self.cols - len(colours))])
        self._cells = {colour: top.crop(self.cell(1, colour + 1)).tobytes() for colour in colours}
        self._centres = {top.getpixel(self.centre(1, colour + 1)): colour for colour in colours}

    def _run(self, *arguments):
        return subprocess.run([self.tool, *arguments], check=True, capture_output=True,
                              timeout=20).stdout

    def paint(self, glass, next_figure=(0, 1)):
        """The client area as the painter draws `glass` (rows from the top, missing rows
        empty) with the next figure (kind, colour) in the preview."""
        rows = "/".join("".join(str(v) for v in row) for row in glass)
        return load_image(self._run(rows, *(str(v) for v in next_figure)))

    def cell(self, r, c):
        """Glass cell (r, c), counted from 1, as a box (left, top, right, bottom) of the
        client area."""
        left, top = self.glass_area[0] + self.side * (c - 1), self.glass_area[1] + self.side * (r - 1)
        return left, top, left + self.side, top + self.side

    def centre(self, r, c):
        left, top, _, _ = self.cell(r, c)
        return left + self.side // 2, top + self.side // 2

    def glass(self, image, origin=(0, 0)):
        """The glass as `image` shows it, the client area's top-left pixel at `origin`:
        rows of colour numbers, None where a cell is not drawn as the painter draws a cell
        of the colour at its centre."""
        ox, oy = origin
        rows = []
        for r in range(1, self.rows + 1):
            row = []
            for c in range(1, self.cols + 1):
                left, top, right, bottom = self.cell(r, c)
                cx, cy = self.centre(r, c)
                colour = self._centres.get(image.getpixel((ox + cx, oy + cy)))
                shown = image.crop((ox + left, oy + top, ox + right, oy + bottom)).tobytes()
                row.append(colour if colour is not None and shown == self._cells[colour] else None)
            rows.append(row)
        return rows

    def empty(self):
        return [[0] * self.cols for _ in range(self.rows)]


# --- the game's state, printed -----------------------------------------------------------

def filled(glass):
    """The (row, column) places, counted from 0, of the cells that are not empty."""
    return {(r, c) for r, row in enumerate(glass) for c, v in enumerate(row) if v}


def glass_text(glass):
    """The glass as lines of '.' for an empty cell, the colour digit for a filled one and
    '?' for one drawn as no cell is, for messages."""
    return "\n".join("".join("?" if v is None else "." if v == 0 else str(v) for v in row)
                     for row in glass)
