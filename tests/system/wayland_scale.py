"""The real program on a Wayland output with a scale of its own, under a headless weston
or sway: the window's device pixel ratio is the whole one expected, read from the
compositor's picture of its output (the glass's size times it), and standard error
holds the one warning line expected, or nothing: the output's scale used as it stands
where the window fits, and lowered, with the frame Qt draws round it counted, where it
does not; on sway, an output shown at 1.5 is said in one line.
    wayland_scale.py FALQUIN COMPOSITOR [SHOTS]     (COMPOSITOR weston or sway)"""

import os
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

from testkit import Painter, check, load_image, need, run, wait_for
from wayland import COMPOSITORS, Session

PAINTER = Painter()
EMPTY = PAINTER.paint(PAINTER.empty()).getpixel(PAINTER.centre(1, 1))  # an empty cell's colour
GLASS = PAINTER.glass_area[2:]

# name, output size in its own pixels, output scale, {variables}, ratio, warning
CASES = [
    ("output scale 2", (1280, 1024), 2, {}, 2, ""),
    ("output scale 3 on a small output", (300, 300), 3, {}, 2,
     "falquin: the Wayland output's scale 3 would make the window larger than the screen; using 2"),
    ("QT_SCALE_FACTOR 1000 at output scale 1", (1280, 1024), 1, {"QT_SCALE_FACTOR": "1000"}, 2,
     "falquin: QT_SCALE_FACTOR=1000 would make the window larger than the screen; using 2"),
]

# sway alone shows an output at a fractional scale (weston's are whole numbers): Qt draws at
# the output's buffer scale, 2, and sway shrinks that to 1.5, so the glass shows at 1.5
# times its size, not sharp, and the one line says so.
FRACTIONAL_CASES = [
    ("output scale 1.5", (1280, 1024), 1.5, {}, 1.5,
     "falquin: the Wayland output HEADLESS-1 is shown at a scale of 1.5, not a whole number: "
     "the window is drawn at 2 and the compositor scales it, so it is not sharp"),
]


def glass_size(picture):
    """The size of the one rectangle of the empty glass's colour in the picture."""
    image = load_image(picture)
    mask = ImageChops.difference(image, Image.new("RGB", image.size, EMPTY)).convert("L") \
        .point(lambda v: 255 if v == 0 else 0)
    box = mask.getbbox()
    return (box[2] - box[0], box[3] - box[1]) if box else None


def run_case(program, compositor_name, kept, name, size, scale, variables, ratio, warning):
    compositor = COMPOSITORS[compositor_name](size, scale)
    with Session(compositor) as session:
        err = open(os.path.join(session.work, "stderr"), "w+")
        game = session.start(program, dict(session.env, **variables),
                             stdout=subprocess.DEVNULL, stderr=err)
        expected = (GLASS[0] * ratio, GLASS[1] * ratio)
        # A compositor that shrinks the window blurs the glass's edges, which are then no
        # longer the empty glass's exact colour.
        slack = 0 if ratio == int(ratio) else 2
        seen = []

        def shown():
            picture = compositor.shoot(tempfile.mkdtemp(dir=session.work))
            seen.append(glass_size(picture) if picture else None)
            right = seen[-1] is not None and all(abs(s - e) <= slack for s, e in zip(seen[-1], expected))
            if right and kept:
                os.makedirs(kept, exist_ok=True)
                shutil.copy(picture, os.path.join(kept, f"{compositor_name}-wayland-scale-" +
                                                  name.replace(" ", "-") + ".png"))
            return right
        try:
            wait_for(f"the glass {expected[0]} x {expected[1]} on the output", shown, 20)
        finally:
            print(f"{name}: the glass shows {seen[-1] if seen else None}")
        check(game.poll() is None, f"{name}: the program ended with status {game.returncode}")
        err.seek(0)
        said = err.read()
        check(said == (warning + "\n" if warning else ""), f"{name}: standard error says\n{said}")


def main():
    program, compositor = sys.argv[1], sys.argv[2]
    need(*COMPOSITORS[compositor].tools)
    kept = sys.argv[3] if len(sys.argv) > 3 else None
    for case in CASES + (FRACTIONAL_CASES if compositor == "sway" else []):
        run_case(program, compositor, kept, *case)


if __name__ == "__main__":
    run(main)
