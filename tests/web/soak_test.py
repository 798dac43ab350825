#!/usr/bin/python3
"""Long fast play: the page played for ten minutes at the fastest level, checking that its
timer keeps the level's pace, that the browser's memory stays flat and that the page is
alive and playing at the end.

    soak_test.py ENGINE SITE_DIR [SHOTS_DIR [CHECK]]
    soak_test.py --list

ENGINE is chromium, firefox or webkit (page_driver.py). FALQUIN_SOAK_SECONDS sets the
time played at the fastest level (600 by default).

The fastest level is reached as a player can reach it: with the game paused and a figure
in play, each Down press scores 5 points, and the landing after the score has passed the
last threshold raises the level. The presses that take it there are synthesised in the
page, 2,401 of them; the play at that level is the driver's real keys, random turns and
moves of up to five columns, which top the glass out within seconds: then the
game-over notice is answered, the next game started and the presses bring the level
back. Only the time at the fastest level counts as play."""

import os
import random
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import browser_test as bt  # noqa: E402
import page_driver as pd  # noqa: E402
from page_driver import wait_for  # noqa: E402

expect = bt.expect

# The fastest level, the score a landing must find above to reach it, and its interval.
TOP_LEVEL, TOP_SCORE, TOP_INTERVAL = 7, 12000, 0.009
STEP_POINTS = 5

# The page's timer fires by the window's setTimeout. Each firing while the game runs
# (Reset is enabled only then) at the fastest level, with no game-over notice open, before
# and after it, is timed from the one before: [firings, their total time in ms, the longest gap, and all
# firings at any level]. The
# mark `soak` is one that a page loaded anew (a crashed and restored one) would not have.
COUNT_TICKS = """
if (!window.soak) {
  window.soak = {fired: 0, time: 0, longest: 0, last: 0, all: 0};
  const [level, reset, notice] = ['Label3', arguments[0], 'notice'].map(id => document.getElementById(id));
  const fastest = arguments[1];
  const counting = () => level.textContent === fastest && !reset.disabled && !notice.open;
  const plain = window.setTimeout;
  window.setTimeout = function (callback, ...rest) {
    if (typeof callback !== 'function') return plain.call(window, callback, ...rest);
    return plain.call(window, function (...args) {
      const now = performance.now();
      ++soak.all;
      if (!counting()) soak.last = 0;
      else {
        if (soak.last) {
          ++soak.fired;
          soak.time += now - soak.last;
          soak.longest = Math.max(soak.longest, now - soak.last);
        }
        soak.last = now;
      }
      const result = callback.apply(this, args);
      if (!counting()) soak.last = 0;  // the tick that ended the game, or left the level
      return result;
    }, ...rest);
  };
}
return [soak.fired, soak.time, soak.longest, soak.all];
"""

STEP_DOWN = """
for (let n = 0; n < arguments[0]; ++n) {
  const event = new KeyboardEvent('keydown', {code: 'ArrowDown', key: 'ArrowDown', bubbles: true, cancelable: true});
  Object.defineProperty(event, 'keyCode', {value: 40});
  document.activeElement.dispatchEvent(event);
}
"""



def random_move(rng):
    """A player's move: a turn or none, and up to five steps to one side."""
    return ['ArrowUp'] * rng.randint(0, 1) + [rng.choice(('ArrowLeft', 'ArrowRight'))] * rng.randint(0, 5)


def browser_processes(browser):
    """{pid: name} of every process under the one that started the browser (its driver
    or bridge): the browser's own, its page's and its helpers'."""
    root = {'chromium': lambda: browser.driver.service.process.pid,
            'firefox': lambda: browser.process.pid,
            'webkit': lambda: browser.service.pid}[browser.engine]()
    parents, names = {}, {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as stat:
                    text = stat.read()
                parents[int(entry)] = int(text.rsplit(')', 1)[1].split()[1])
                names[int(entry)] = text[text.index('(') + 1:text.rindex(')')]
            except (OSError, IndexError, ValueError):
                pass
    family, grew = {root}, True
    while grew:
        more = {pid for pid, parent in parents.items() if parent in family} - family
        family |= more
        grew = bool(more)
    return {pid: names.get(pid, '?') for pid in family}


def browser_memory(browser):
    """The resident memory, in MB, of all the browser's processes."""
    total = 0
    for pid in browser_processes(browser):
        try:
            with open(f'/proc/{pid}/statm') as statm:
                total += int(statm.read().split()[1]) * os.sysconf('SC_PAGE_SIZE')
        except OSError:
            pass
    return total / 2 ** 20


class Soak:
    def __init__(self, page):
        self.page, self.browser, self.facts = page, page.browser, page.facts
        self.raises = 0

    def level(self):
        return int(self.page.readouts()[0])

    def press(self, what):
        """The button captioned `what` pressed by its access key (Alt and its letter),
        which every driver delivers faster than a click."""
        caption = self.facts.faces[self.facts.button(what)][0]
        self.browser.key(f'Key{bt.caption_and_key(caption)[1].upper()}', 'Alt')

    def raise_level(self):
        """From a running game (or its end) to a running game at the top level."""
        page = self.page
        self.reset = False
        wait_for('a running game, to raise the level in', self.new_game, 20)
        # Down presses score only while a figure is in play: from the tick that brings it
        # in until its landing tick. When the level has not come at the next landing
        # (the figure landed before the pause), the presses come again.
        presses = TOP_SCORE // STEP_POINTS + 1
        for attempt in range(1, 6):
            self.next_tick('the tick that brings a figure in')
            self.press('Pause')
            page.expect_state('Paused', 'for the Down presses')
            self.browser.js(STEP_DOWN, presses)
            self.press('Pause')
            try:
                wait_for(f'{presses} Down presses and a landing to raise the level to {TOP_LEVEL}',
                         lambda: self.level() == TOP_LEVEL, 3)
                break
            except AssertionError:
                if attempt == 5:
                    raise
        self.raises += 1

    def new_game(self):
        """One step towards a new running game: the game-over notice answered, Start
        where the game is idle, Reset where it runs; true once it runs anew."""
        page, states = self.page, self.facts.states
        if page.dialog_open('notice'):
            self.browser.key('KeyY', 'Alt')
            return False
        state = page.enabled()
        if state == states['Idle']:
            self.press('Start')
            self.reset = True  # a new game's score is 0
        elif state == states['Running'] and not self.reset:
            self.press('Reset')
            self.reset = True
        return self.reset and page.enabled() == states['Running'] and not page.dialog_open('notice')

    def ticks(self):
        return self.browser.js(COUNT_TICKS, self.facts.button('Reset'), str(TOP_LEVEL))

    def play(self, seconds):
        """Plays until the timer has fired for `seconds` at the top level, a random key
        the level raised again whenever a game has ended (or
        fallen back), with a report and the browser's memory once a minute."""
        rng = random.Random(7)
        memory, next_report = [], 60
        deadline = time.monotonic() + 3 * seconds + 120
        while self.played() < seconds:
            expect(time.monotonic() < deadline, f'only {self.played():.0f} s of play at level {TOP_LEVEL} '
                   f'in {3 * seconds + 120:.0f} s: the level was raised {self.raises} times')
            self.raise_level()
            checked = time.monotonic()
            while self.played() < seconds:
                self.browser.keys(*random_move(rng))
                time.sleep(0.05)
                if time.monotonic() - checked > 1:
                    checked = time.monotonic()
                    if self.page.dialog_open('notice') or self.level() != TOP_LEVEL:
                        break
                    if self.played() >= next_report:
                        memory.append(browser_memory(self.browser))
                        self.report(memory[-1])
                        next_report += 60
        memory.append(browser_memory(self.browser))
        return memory

    def next_tick(self, what):
        ticks = self.ticks()[3]
        wait_for(what, lambda: self.ticks()[3] > ticks, 10)

    def played(self):
        return self.ticks()[1] / 1000

    def report(self, memory):
        fired, played, longest, _ = self.ticks()
        print(f'{self.browser.engine}: {played / 60000:.0f} min at level {TOP_LEVEL}: a firing every '
              f'{played / max(1, fired):.1f} ms (longest {longest:.0f} ms), {memory:.0f} MB, '
              f'level raised {self.raises} times', flush=True)


def check_long_play(engine, url, facts, shots):
    seconds = float(os.environ.get('FALQUIN_SOAK_SECONDS', 600))
    with pd.open_browser(engine) as browser:
        browser.goto(url)
        page = bt.Page(browser, facts, shots)
        wait_for('the first frame', page.painted, 30)
        soak = Soak(page)
        soak.ticks()
        started = browser_processes(browser)
        try:
            memory = soak.play(seconds)
        except AssertionError:
            raise
        except Exception as fault:  # the driver lost the page
            gone = {pid: name for pid, name in started.items() if pid not in browser_processes(browser)}
            raise AssertionError(f'the page stopped answering after {soak.raises} games at level {TOP_LEVEL}'
                                 + (f': the browser\'s processes {gone} ended' if gone else '')
                                 + f' ({type(fault).__name__}: {str(fault).strip()})') from fault
        # The pace: a timer three times too slow fails, a loaded machine does not.
        fired, played, longest, _ = soak.ticks()
        period = played / max(1, fired) / 1000
        expect(period < 3 * TOP_INTERVAL,
               f'{fired} firings in {played / 1000:.0f} s of play: one every {period * 1000:.1f} ms, '
               f'not every {TOP_INTERVAL * 1000:.0f} ms')
        # Flat: what the first minute settled at, give or take what a collection frees.
        settled, last = memory[0], memory[-1]
        expect(last < settled * 1.25 + 50, f'the browser grew from {settled:.0f} MB after a minute '
               f'to {last:.0f} MB after {played / 60000:.0f} minutes')
        # Alive: the same document, which plays on and reaches the level again.
        expect(browser.js('return !!window.soak'), 'the page was loaded anew during the play')
        page.keep('soak-end')
        soak.raise_level()
        before = page.glass()
        page.wait_glass('the game to go on at the end', lambda cells: cells != before, 10)
        print(f'{engine}: {played / 1000:.0f} s at level {TOP_LEVEL}, a firing every {period * 1000:.1f} ms, '
              f'memory {settled:.0f} MB after a minute, {last:.0f} MB at the end, '
              f'level raised {soak.raises} times')


CHECKS = ('ten minutes at level 7',)


def main():
    engine, site, shots, facts, report, only = bt.arguments(__doc__, CHECKS)
    with pd.served(site) as url:
        report.run(CHECKS[0], check_long_play, engine, url, facts, shots)
    report.close()


if __name__ == '__main__':
    main()
