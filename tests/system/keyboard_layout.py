"""Access keys with a keyboard layout whose letters are not Latin, alone (setxkbmap ru):
the key that stands where S, P, H, R and C stand on a Latin keyboard, typed with Alt,
clicks Start, Pause, Help, Reset and Close, and the one in Y's place answers the close
question Yes, under each window manager as a player has it.
    keyboard_layout.py FALQUIN MANAGER [SHOTS]"""

import time

import desktop
import testkit
from testkit import check, filled, wait_for

# X keycodes of the letter keys on a PC keyboard (the evdev code + 8).
KEYCODE = {"s": 39, "p": 33, "r": 27, "h": 43, "c": 54, "y": 29}


def top_row(d, main):
    """The highest row, from 0, that holds a filled cell; None for an empty glass."""
    cells = filled(d.glass(main))
    return min(r for r, _ in cells) if cells else None


def stands_still(d, main, seconds):
    """Whether the glass shows the same for `seconds`: no tick moves the figure."""
    before = d.glass(main)
    time.sleep(seconds)
    return d.glass(main) == before


def test():
    program, manager, shots = desktop.arguments()
    testkit.need("setxkbmap")
    with desktop.Desktop(manager, shots=shots) as d:
        d.layout("ru")
        game, main = d.open_game(program)
        alt = lambda letter: d.key_at(KEYCODE[letter], "alt")

        alt("s")
        wait_for("Start to bring in the first figure", lambda: filled(d.glass(main)))
        print("Alt and the key in S's place started the game")

        alt("p")
        time.sleep(0.2)
        check(stands_still(d, main, 1.5), "Alt and the key in P's place did not pause the game")
        alt("p")
        entered = filled(d.glass(main))
        wait_for("the game to go on", lambda: filled(d.glass(main)) != entered, timeout=5)
        print("Alt and the key in P's place paused the game and set it going again")

        wait_for("the figure to fall two rows or more", lambda: (top_row(d, main) or 0) >= 2)
        alt("r")
        wait_for("Reset to bring a figure in at the top again", lambda: top_row(d, main) == 0, timeout=5)
        print("Alt and the key in R's place reset the game")

        alt("h")
        help_window = d.window("Help", timeout=5)
        d.check_modal_over(help_window, main, "the help window")
        d.shoot("layout-1-help-from-the-russian-layout")
        d.key("esc")
        wait_for("the help window to close", lambda: not d.windows("Help"), timeout=5)
        print("Alt and the key in H's place opened Help")

        alt("c")
        question = d.message_box(main)
        wait_for("the question to take the keys", lambda: d.has_keyboard(question))
        alt("y")
        status = d.ends(game)
        check(status == 0, f"the question answered by Alt and Y's key ended the program with status {status}")
        check(d.stderr() == "", f"the program wrote on standard error:\n{d.stderr()}")
        print("Alt and the key in C's place asked to close, and the key in Y's place answered Yes")


desktop.run(test)
