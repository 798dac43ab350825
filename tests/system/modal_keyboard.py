"""Without a window manager, every modal window gives the keyboard back as it closes: after
the Close question and after the game-over notice, each answered by the keyboard, the X
server sends the keys to the main window again, so the arrows move the figure and Alt+S
starts a new game with no click and whatever the pointer is over.
    modal_keyboard.py FALQUIN [SHOTS]"""

import sys
import time

import desktop
import testkit
from testkit import filled, wait_for


def others(d, main):
    return [w for w in d.windows("Falquin") if w.id != main.id]


def answer(d, main, box, key, what):
    """Answers `box` with `key`; the main window has the keyboard again once it closes."""
    wait_for(f"{what} to take the keyboard", lambda: d.sends_keys_to(box), timeout=10)
    d.key(key)
    wait_for(f"{what} to close", lambda: not others(d, main), timeout=10)
    wait_for(f"the main window to have the keyboard back after {what}", lambda: d.sends_keys_to(main), timeout=10)


def test():
    testkit.need("Xvfb")
    with desktop.Desktop(manager=False, shots=sys.argv[2] if len(sys.argv) > 2 else None) as d:
        game = d.start(sys.argv[1])
        main = d.window("Falquin")
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        wait_for("the window to have the keyboard", lambda: d.sends_keys_to(main), timeout=10)
        # The pointer away from the window: no key may reach it by the pointer alone.
        d.click(d.x.screen().width_in_pixels - 5, d.x.screen().height_in_pixels - 5)
        wait_for("the main window to keep the keyboard", lambda: d.sends_keys_to(main), timeout=10)

        d.key("alt+s")
        wait_for("Start to bring in the first figure", lambda: filled(d.glass(main)))
        d.key("alt+p")
        figure = filled(d.glass(main))

        d.key("alt+c")
        answer(d, main, d.message_box(main), "esc", "the Close question answered No")
        d.key("Right")
        wait_for("Right to move the figure after the Close question",
                 lambda: filled(d.glass(main)) == {(r, c + 1) for r, c in figure}, timeout=10)
        print("the Close question gave the keyboard back: Right moved the figure")

        d.key("alt+p")

        def notice():
            boxes = others(d, main)
            if not boxes:
                d.key(*["Down"] * 24)
                time.sleep(0.05)  # paces the key presses only; the wait is the bound
            return boxes
        box = wait_for("the game-over notice", notice, timeout=90)[0]
        d.shoot("modal-keyboard-notice")
        answer(d, main, box, "esc", "the game-over notice answered No")
        d.key("alt+s")
        wait_for("Alt+S to start a new game after the notice",
                 lambda: (lambda g: len(filled(g)) == 4 and max(r for r, _ in filled(g)) <= 2)(d.glass(main)),
                 timeout=10)
        print("the game-over notice gave the keyboard back: Alt+S started a new game")

        d.close_answering_yes(main, game)


desktop.run(test)
