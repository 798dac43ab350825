"""Under a window manager, the help window and the Close question stand over the main
window and take the keys while they are open; once each closes, the keys reach the game
again without a click. The help window's frame first stands where the layout puts it.
    wm_modal.py FALQUIN MANAGER [SHOTS]"""

import desktop
from testkit import Failure, check, filled, glass_text, wait_for


def shifted(cells, columns):
    return {(r, c + columns) for r, c in cells}


def check_keys_reach_the_game(d, main, before, key, columns, what):
    """After `what`, one press of `key` brings the figure `columns` to the right of where
    it stood before; a Left taken by the game while `what` was open would show."""
    wait_for(f"the main window to have the keyboard after {what}", lambda: d.has_keyboard(main))
    d.key(key)
    try:
        wait_for(f"the figure to move by {columns} after {what}",
                 lambda: filled(d.glass(main)) == shifted(before, columns))
    except Failure as failure:
        raise Failure(f"{failure}; the glass shows\n{glass_text(d.glass(main))}\nthe figure "
                      f"stood at {sorted(before)} before") from None
    print(f"{what}: the keys reach the game again without a click")


def test():
    program, manager, shots = desktop.arguments()
    with desktop.Desktop(manager, shots=shots) as d:
        game, main = d.open_game(program)
        d.key("alt+s")
        wait_for("the first figure", lambda: filled(d.glass(main)))
        # Paused once Reset is drawn again, disabled; the figure stands still.
        d.watch_drawing(main)
        d.forget_drawing()
        d.key("alt+p")
        check(d.drawn_over(*d.painter.reset, timeout=20), "Pause did not disable Reset")
        figure = filled(d.glass(main))
        check(len(figure) == 4, f"the paused glass shows {len(figure)} filled cells, not 4")

        d.key("alt+h")
        help_window = d.window("Help")
        d.check_modal_over(help_window, main, "the help window")
        frame = d.frame_geometry(help_window)
        check(frame[:2] == d.painter.help_frame,
              f"the help window's frame stands at {frame[:2]}, not {d.painter.help_frame}")
        print(f"the help window: frame {frame}, modal over the main window, has the keyboard")
        d.key("Left")  # taken by the help window
        d.shoot("modal-1-help")
        d.key("esc")
        wait_for("the help window to close", lambda: not d.windows("Help"))
        check_keys_reach_the_game(d, main, figure, "Right", 1, "the help window")

        d.key("alt+c")
        question = d.message_box(main)
        d.check_modal_over(question, main, "the Close question")
        qx, qy, qw, qh = d.frame_geometry(question)
        mx, my, mw, mh = d.frame_geometry(main)
        check(mx <= qx + qw // 2 < mx + mw and my <= qy + qh // 2 < my + mh,
              f"the Close question at {qx, qy, qw, qh} does not stand over the main window")
        print(f"the Close question: frame {(qx, qy, qw, qh)}, modal over the main window, has the keyboard")
        d.key("Left")  # taken by the question
        d.shoot("modal-2-close-question")
        d.key("esc")
        wait_for("the question to close", lambda: len(d.windows("Falquin")) == 1)
        check_keys_reach_the_game(d, main, figure, "Left", 0, "the Close question")

        d.close_answering_yes(main, game)


if __name__ == "__main__":
    desktop.run(test)
