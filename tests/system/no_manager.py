"""Without a window manager (a bare X session): the window has the keyboard as soon as
it shows, so the keys play with no click first; the help window takes the keyboard when
it opens, and the main window gets it back when Help closes, so the keys play on.
    no_manager.py FALQUIN [SHOTS]"""

import sys

import desktop
import testkit
from testkit import check, filled, wait_for


def columns(d, main):
    return sorted({c for _, c in filled(d.glass(main))})


def moves_left(d, main, what):
    """Left moves the figure one column: the keys reach the game."""
    before = columns(d, main)
    check(before and before[0] > 0, f"{what}: no figure away from the left wall to move")
    d.key("Left")
    wait_for(f"{what}: Left to move the figure",
             lambda: columns(d, main) and columns(d, main)[0] < before[0], timeout=5)


def test():
    testkit.need("Xvfb")
    with desktop.Desktop(manager=False, shots=sys.argv[2] if len(sys.argv) > 2 else None) as d:
        game = d.start(sys.argv[1])
        main = d.window("Falquin")
        wait_for("the empty glass", lambda: d.glass(main) == d.painter.empty())
        wait_for("the window to have the keyboard without a click", lambda: d.sends_keys_to(main), timeout=5)

        d.key("alt+s")
        wait_for("Start to bring in the first figure", lambda: filled(d.glass(main)))
        d.key("alt+p")
        moves_left(d, main, "at start")
        print("the window had the keyboard from the start: Alt+S started and Left moved the figure")

        d.key("alt+h")
        help_window = d.window("Help", timeout=5)
        wait_for("the help window to take the keyboard", lambda: d.sends_keys_to(help_window), timeout=5)
        d.shoot("no-manager-1-help")
        d.key("esc")
        wait_for("the help window to close", lambda: not d.windows("Help"), timeout=5)
        wait_for("the main window to have the keyboard back", lambda: d.sends_keys_to(main), timeout=5)
        moves_left(d, main, "after Help")
        print("Help took the keyboard and gave it back: Left moved the figure after it closed")

        d.close_answering_yes(main, game)


desktop.run(test)
