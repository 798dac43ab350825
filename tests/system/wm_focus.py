"""Under a window manager, a focus change leaves every glass cell as the player saw it,
the figure that rests out of the glass after a refused step included: to another
program's window and back, and to the help window and the Close question.
    wm_focus.py FALQUIN MANAGER [SHOTS]"""

import desktop
from testkit import check, glass_text, wait_for


def covered_by(d, box, main):
    """The glass cells that `box` covers, as (row, column) pairs counted from 1."""
    bx, by, bw, bh = d.frame_geometry(box)
    left, top, _, _ = d.client_geometry(main)
    painter = d.painter
    covered = set()
    for r in range(1, painter.rows + 1):
        for c in range(1, painter.cols + 1):
            x0, y0, x1, y1 = painter.cell(r, c)
            if left + x0 < bx + bw and bx < left + x1 and top + y0 < by + bh and by < top + y1:
                covered.add((r, c))
    return covered


def test():
    program, manager, shots = desktop.arguments()
    with desktop.Desktop(manager, shots=shots) as d:
        game, main = d.open_game(program)
        d.watch_drawing(main)

        # Start, pause as soon as the first figure stands in the glass, and drop it: its
        # last step is refused and it rests on the floor, out of the glass.
        d.key("alt+s")
        wait_for("the first figure", lambda: any(any(row) for row in d.glass(main)))
        d.key("alt+p", "space")

        # The drop may be on the screen a step at a time: the figure is on the floor once
        # its lowest cell stands in the bottom row, every cell drawn as a cell.
        def on_floor():
            glass = d.glass(main)
            cells = [(r, c) for r, row in enumerate(glass) for c, v in enumerate(row) if v != 0]
            whole = all(v is not None for row in glass for v in row)
            return glass if whole and len(cells) == 4 and max(r for r, _ in cells) == len(glass) - 1 else None
        shown = wait_for("the figure on the floor", on_floor)
        d.shoot("focus-1-on-the-floor")

        left, top, _, _ = d.client_geometry(main)
        other = []

        def open_other():
            other.append(d.other_window())  # each manager gives a new window the focus
            return other[0]

        def click(x, y, window):
            d.click(x, y)
            return window

        def key(name, opens=None):
            d.key(name)
            return opens() if opens else main

        # Each step does what the player does and gives the window that has the focus then.
        steps = [
            ("another program's window opens and takes the focus", open_other),
            ("a click on the glass gives the focus back", lambda: click(left + 60, top + 100, main)),
            ("a click on the other window takes it again", lambda: click(100, 100, other[0])),
            ("a click on the glass gives it back", lambda: click(left + 60, top + 100, main)),
            ("the help window opens", lambda: key("alt+h", lambda: d.window("Help"))),
            ("the help window closes", lambda: key("esc")),
            ("the Close question opens", lambda: key("alt+c", lambda: d.message_box(main))),
            ("the Close question is answered No", lambda: key("esc")),
        ]
        for number, (step, action) in enumerate(steps, 2):
            d.forget_drawing()
            focused = action()
            wait_for(f"the focus after: {step}", lambda: d.has_keyboard(focused))
            # Qt repaints the window as its focus changes; the check waits for that.
            d.drawn_over(*d.painter.glass_area, timeout=3)
            # A tiling manager lays another program's window out under the floating game.
            above = focused.id != main.id and d.stacked_above(focused, main)
            hidden = covered_by(d, focused, main) if above else set()
            glass = d.glass(main)
            seen = [[v if (r + 1, c + 1) not in hidden else None for c, v in enumerate(row)]
                    for r, row in enumerate(glass)]
            expected = [[v if (r + 1, c + 1) not in hidden else None for c, v in enumerate(row)]
                        for r, row in enumerate(shown)]
            d.shoot(f"focus-{number}-" + step.replace(" ", "-").replace("'", ""))
            check(seen == expected, f"after {step} the glass shows\n{glass_text(seen)}\nnot\n"
                                    f"{glass_text(expected)}")
            print(f"{step}: every uncovered cell as shown ({d.painter.rows * d.painter.cols - len(hidden)} cells)")

        d.close_answering_yes(main, game)


desktop.run(test)
