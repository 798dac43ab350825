"""Under a window manager, the game-over notice stands over the main window and takes
the keys; once it closes, the keys reach the game again without a click.
    wm_game_over.py FALQUIN MANAGER [SHOTS]"""

import time

import desktop
from testkit import filled, glass_text, wait_for


def test():
    program, manager, shots = desktop.arguments()
    with desktop.Desktop(manager, shots=shots) as d:
        game, main = d.open_game(program)
        d.key("alt+s")

        # Every figure stepped to the floor where it enters: the glass fills up in the
        # middle. Down, not Space: the notice opens with the focus on Yes, and a Space
        # that came just after it opened would answer it before the test could see it.
        def notice():
            others = [w for w in d.windows("Falquin") if w.id != main.id]
            if not others:
                d.key(*["Down"] * 24)
                time.sleep(0.05)  # paces the key presses only; the wait is the bound
            return others
        box = wait_for("the game-over notice", notice, timeout=90)[0]
        d.check_modal_over(box, main, "the game-over notice")
        print(f"the game-over notice: frame {d.frame_geometry(box)}, modal over the main window, "
              "has the keyboard")
        d.shoot("game-over-1-notice")
        d.key("enter")
        wait_for("the notice to close", lambda: len(d.windows("Falquin")) == 1)
        wait_for("the main window to have the keyboard", lambda: d.has_keyboard(main))

        after = wait_for("the emptied glass with the figure at its entry point",
                         lambda: (lambda g: g if len(filled(g)) == 4 and
                                  max(r for r, _ in filled(g)) <= 2 else None)(d.glass(main)))
        d.shoot("game-over-2-after")
        d.key("Left")
        wait_for("the figure to move left", lambda: filled(d.glass(main)) ==
                 {(r, c - 1) for r, c in filled(after)})
        print("after the notice: the keys reach the game again without a click")
        print(glass_text(d.glass(main)[:3]))

        d.close_answering_yes(main, game)


desktop.run(test)
