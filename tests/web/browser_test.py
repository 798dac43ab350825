#!/usr/bin/python3
"""The built page played in a real browser with real key and click events, checked by
the pixels of screenshots against the painter's own buffer.

    browser_test.py ENGINE SITE_DIR [SHOTS_DIR [CHECK]]
    browser_test.py --list

ENGINE is chromium, firefox or webkit (page_driver.py). With SHOTS_DIR it keeps a
screenshot of the page at each step there; with CHECK it runs that check alone (--list
names them), which is how CTest runs them side by side. The page's layout, captions and
colours are read from the product's own tables (facts.json, written by the page's
build); the tick intervals are the game's numbers, written here once, and measured by
the browser's own clock. A check that an engine's driver cannot carry out is reported
as not applicable, with the reason, and does not count as passed. Every wait is bounded
polling."""

import base64
import os
import re
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import page_driver as pd  # noqa: E402
from page_driver import wait_for  # noqa: E402
from PIL import Image  # noqa: E402
from testkit import check, differences, load_image  # noqa: E402

GLASS_ROWS, GLASS_COLS = 23, 10


class Facts:
    """The product's tables that the page is built from."""

    def __init__(self, site):
        facts = pd.load_facts(site)
        self.raw = facts
        self.buttons = facts['buttons']
        self.states = {name: dict(zip(self.buttons, state['enabled']))
                       for name, state in facts['states'].items()}
        self.interval = facts['startInterval'] / 1000
        self.empty = tuple(facts['palette'][0])
        self.figure_colours = [tuple(c) for c in facts['palette'][1:]]
        self.texts = facts['texts']
        self.faces = facts['faces']
        gx, gy, gw, gh = facts['areas']['glass']
        self.glass = (gx, gy, gw // GLASS_COLS)
        self.preview = tuple(facts['areas']['preview'])
        self.areas = facts['areas']
        self.client = tuple(facts['client'])
        self.help_cancel = facts['help']['cancel']
        self.help_cancel_id = 'help-' + next(control['name'] for control in facts['help']['controls']
                                             if control['kind'] == 'CancelButton')

    def small_buttons(self):
        """The ids of the buttons that show a glyph and no caption."""
        return tuple(name for name, (caption, _, _) in self.faces.items() if not caption)

    def button(self, what):
        """The id of the button whose caption (without its access-key mark) or hint is `what`."""
        for name, (caption, hint, _) in self.faces.items():
            if what in (caption.replace('&', ''), hint):
                return name
        raise KeyError(what)

    def glass_cell(self, r, c):
        left, top, side = self.glass
        return left + side * (c - 1), top + side * (r - 1), side


def caption_and_key(caption):
    """'&Start' shows 'Start' with S as its access key."""
    at = caption.find('&')
    return caption.replace('&', ''), caption[at + 1] if at >= 0 else None


expect = check


def scaled(picture, factor):
    """The picture with each pixel a factor x factor square, as a display draws it."""
    return picture.resize((picture.width * factor, picture.height * factor), Image.NEAREST)


class Page:
    def __init__(self, browser, facts, shots=None):
        self.browser = browser
        self.facts = facts
        self.shots = shots

    def keep(self, name):
        if self.shots:
            self.browser.screenshot().save(os.path.join(self.shots, f'{self.browser.engine}-{name}.png'))

    def screen(self):
        """The canvas as shown, in device pixels."""
        return self.browser.shot('screen')

    def buffer(self):
        """What the painter put into the canvas, one pixel a client pixel."""
        url = self.browser.js("return document.getElementById('screen').toDataURL('image/png')")
        return load_image(base64.b64decode(url.split(',', 1)[1]))

    def factor(self, screen):
        width = self.facts.client[0]
        expect(screen.width % width == 0, f'the canvas is {screen.width} device pixels wide for '
               f'{width} pixels: not a whole number of device pixels a pixel')
        return screen.width // width

    def differences(self):
        """[(area, shown, painted)] of the glass and the preview as the screen shows them
        and as the painter's buffer holds them (the canvas may hold a whole number of its
        pixels a client pixel), each canvas pixel a whole square of device pixels on the
        screen."""
        screen = self.screen()
        buffer = self.buffer()
        inner = buffer.width // self.facts.client[0]
        expect(buffer.width % self.facts.client[0] == 0 and screen.width % buffer.width == 0,
               f'a canvas of {buffer.width} pixels shown on {screen.width} device pixels '
               f'for a client area of {self.facts.client[0]}')
        outer = screen.width // buffer.width
        out = []
        for area, (left, top, width, height) in self.facts.areas.items():
            box = tuple(v * inner for v in (left, top, left + width, top + height))
            out.append((area, screen.crop(tuple(v * outer for v in box)), scaled(buffer.crop(box), outer)))
        return out

    def expect_shown_as_painted(self, what):
        """The screen shows what the painter drew, once the browser has shown its frame."""
        def seen():
            return [(area, differences(shown, painted)) for area, shown, painted in self.differences()]

        def settled():
            try:
                return not any(found for _, found in seen())
            except AssertionError:  # a frame in the middle of a change of size
                return False
        try:
            wait_for(what, settled, 5)
        except AssertionError:
            pass  # the checks below say where
        for area, found in seen():
            expect(not found, f'the {area} in {what} is not as painted: {found}')

    def next_frame(self):
        """Waits until the browser has drawn two more frames, by which what the page drew
        before is on its canvas."""
        self.browser.js('return new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))')

    def painted(self):
        """Whether the game runs: the glass's first cell is empty and the preview shows
        the next figure. The page shows the empty glass before its module runs, but only
        the module draws the preview."""
        buffer = self.buffer()
        k = buffer.width // self.facts.client[0]
        x, y, side = self.facts.glass
        left, top, width, height = self.facts.preview
        preview = buffer.crop((left * k, top * k, (left + width) * k, (top + height) * k))
        return (buffer.getpixel(((x + side // 2) * k, (y + side // 2) * k)) == self.facts.empty
                and len(preview.getcolors(preview.width * preview.height)) > 1)

    def glass(self):
        """{(row, column): colour} of the glass cells that are not empty, read from the
        middle of each cell on the screen."""
        screen = self.screen()
        f = self.factor(screen)
        cells = {}
        for r in range(1, GLASS_ROWS + 1):
            for c in range(1, GLASS_COLS + 1):
                left, top, side = self.facts.glass_cell(r, c)
                colour = screen.getpixel(((left + side // 2) * f, (top + side // 2) * f))
                if colour != self.facts.empty:
                    cells[(r, c)] = colour
        return cells

    def enabled(self):
        return dict(zip(self.facts.buttons, self.browser.js(
            'return arguments[0].map(id => !document.getElementById(id).disabled)', self.facts.buttons)))

    def expect_state(self, state, when):
        wait_for(f'the {state} buttons {when}', lambda: self.enabled() == self.facts.states[state], 5)

    def readouts(self):
        return tuple(self.browser.js("return ['Label3', 'Label4'].map(id => document.getElementById(id).textContent)"))

    def dialog_open(self, name):
        return self.browser.js('return document.getElementById(arguments[0]).open', name)

    def wait_dialog(self, name, open_, what):
        wait_for(what, lambda: self.dialog_open(name) == open_, 10)

    def wait_glass(self, what, test, timeout=30):
        return wait_for(what, lambda: (lambda cells: cells if test(cells) else None)(self.glass()), timeout)


def shape_of(cells):
    """The cells moved to the top-left corner, and that corner."""
    top = min(r for r, _ in cells)
    left = min(c for _, c in cells)
    return {(r - top, c - left) for r, c in cells}, (top, left)


def turned_counter_clockwise(shape):
    width = max(c for _, c in shape) + 1
    return {(width - 1 - c, r) for r, c in shape}


def moved(cells, rows, cols):
    return {(r + rows, c + cols) for r, c in cells}


def one_figure(cells):
    return len(cells) == 4 and len(set(cells.values())) == 1


def previewed_figure(page):
    """The filled preview cells as {(row, column)} of its 2 x 4 grid and their colour, read
    from the painter's buffer (the screen is compared with it as a whole). A filled cell
    has edges, so its corner differs from its middle; an empty one is one colour."""
    buffer = page.buffer()
    k = buffer.width // page.facts.client[0]
    left, top, width, height = (v * k for v in page.facts.preview)
    side = width // 4
    filled = {}
    for i in (1, 2):
        for j in (1, 2, 3, 4):
            x, y = left + side * (j - 1), top + side * (i - 1)
            middle = buffer.getpixel((x + side // 2, y + side // 2))
            if buffer.getpixel((x, y)) != middle:
                filled[(i, j)] = middle
    expect(one_figure(filled) and next(iter(filled.values())) in page.facts.figure_colours,
           f'the preview shows no figure: {filled}')
    return set(filled), next(iter(filled.values()))


def check_start_up(page):
    page.expect_shown_as_painted('the client area at start')
    expect(not page.glass(), 'the glass does not show 230 empty cells')
    for name, (caption, hint, _) in page.facts.faces.items():
        text, access = caption_and_key(caption)
        shown = page.browser.js(
            'const b = document.getElementById(arguments[0]), u = b.querySelector("u");'
            'return [b.textContent.trim(), b.title, u ? u.textContent : null]', name)
        expect(shown == [text, hint, access], f'{name} shows {shown}, not {[text, hint, access]}')
    page.expect_state('Idle', 'at start')
    expect(page.readouts() == ('1', '0'), f'read-outs at start: {page.readouts()}')
    previewed = previewed_figure(page)
    page.keep('1-start')
    page.browser.keys('Space', 'ArrowLeft', 'ArrowDown')
    expect(not page.glass(), 'keys moved something before Start')
    return previewed


def check_entry_and_ticks(page, previewed):
    """Start brings the previewed figure to row 1, column 6, one tick after Start, and it
    falls a row a tick. A tick never comes early, so seeing the figure in row k at time t
    means k ticks had passed: k * interval <= t - start."""
    filled, colour = previewed
    interval = page.facts.interval
    entered = {(i, 5 + j) for i, j in filled}
    clicked = time.monotonic()
    page.browser.click(page.facts.button('Start'))
    page.expect_state('Running', 'after Start')
    seen = []
    while len(seen) < 12:
        cells = page.glass()
        now = time.monotonic()
        if cells:
            expect(one_figure(cells) and set(cells.values()) == {colour},
                   f'not the previewed figure: {cells}')
            row = min(r for r, _ in cells)
            expect(set(cells) == moved(entered, row - 1, 0),
                   f'the figure is not the preview entered at row 1, column 6: {sorted(cells)}')
            expect(row * interval <= now - clicked + 0.005,
                   f'{row} ticks within {now - clicked:.3f} s: the timer runs fast')
            if not seen or seen[-1][1] != row:
                seen.append((now, row))
        expect(now - clicked < 60, 'the figure did not fall twelve rows in a minute')
        time.sleep(0.02)
    page.keep('2-falling')
    # Generous: a timer three times too slow fails, a loaded machine does not.
    period = (seen[-1][0] - seen[0][0]) / (seen[-1][1] - seen[0][1])
    expect(period < 3 * interval, f'one row every {period:.3f} s')
    print(f'first entry seen at row {seen[0][1]}, {len(seen)} rows, {period * 1000:.0f} ms a row')


def check_pause_and_moves(page):
    browser = page.browser
    browser.click(page.facts.button('Pause'))
    page.expect_state('Paused', 'after Pause')
    before = page.glass()
    time.sleep(3 * page.facts.interval)
    expect(page.glass() == before, 'the figure fell while paused')

    def after(codes, rows, cols):
        old = page.glass()
        target = moved(set(old), rows, cols)
        browser.keys(*codes)
        seen = []
        try:
            page.wait_glass(f'{codes} to move the figure', lambda cells: seen.append(cells) or set(cells) == target, 10)
        except AssertionError:
            raise AssertionError(f'{codes}: {sorted(old)} -> {sorted(seen[-1])}, not {sorted(target)}') from None

    after(['ArrowLeft'], 0, -1)
    after(['ArrowRight', 'ArrowRight'], 0, 2)
    after(['ArrowDown'], 1, 0)

    old = page.glass()
    browser.key('ArrowUp')
    old_shape, corner = shape_of(set(old))
    want = turned_counter_clockwise(old_shape)
    if want == old_shape:
        time.sleep(0.3)  # a square turns into itself
    new = page.wait_glass('Up to turn the figure', lambda cells: shape_of(set(cells))[0] == want, 10)
    expect(shape_of(set(new))[1] == corner, f'the turn moved the corner: {sorted(old)} -> {sorted(new)}')

    browser.key('Space')
    dropped = page.wait_glass('Space to drop the figure',
                              lambda cells: max(r for r, _ in cells) == GLASS_ROWS, 10)
    expect(shape_of(set(dropped))[0] == want, 'the drop changed the figure')
    page.keep('3-paused-after-moves')
    browser.key('KeyP', 'Alt')
    page.expect_state('Running', 'after Alt+P')


def help_closings(page):
    """Every way the help window closes: (what, how, what the driver must be able to do)."""
    cancel_key = caption_and_key(page.facts.help_cancel[0])[1]
    browser = page.browser
    return [
        ('Escape', lambda: browser.key('Escape'), None),
        ('Enter', lambda: browser.key('Enter'), 'activation'),
        ('Space', lambda: browser.key('Space'), 'activation'),
        ('a click on Cancel', lambda: browser.click(page.facts.help_cancel_id), None),
        (f'Alt+{cancel_key}', lambda: browser.key(f'Key{cancel_key.upper()}', 'Alt'), None),
    ]


def check_help_freezes(page):
    page.wait_glass('the next figure', lambda cells: len(cells) == 8, 30)
    page.browser.key('KeyH', 'Alt')
    page.wait_dialog('help', True, 'the help window after Alt+H')
    frozen = page.glass()
    page.keep('4-help')
    time.sleep(3 * page.facts.interval)
    expect(page.glass() == frozen, 'the game went on behind the help window')
    page.browser.key('ArrowLeft')
    expect(page.glass() == frozen, 'a key reached the game behind the help window')
    page.browser.key('Escape')
    page.wait_dialog('help', False, 'Escape to close the help window')
    page.wait_glass('the game to go on after help', lambda cells: cells != frozen, 30)
    page.expect_state('Running', 'after the help window closed')


def check_help_closes(page, what, close, needs):
    """The help window closes by `what`, and that key or click reaches only the help. The
    game is paused meanwhile, so that no tick moves the figure before the glass is read
    again (the keys still move a paused figure, so one that reached the game shows)."""
    if needs:
        page.browser.require(needs)
    page.browser.key('KeyP', 'Alt')
    page.expect_state('Paused', f'before the help window closed by {what}')
    page.next_frame()
    frozen = page.glass()
    page.browser.key('KeyH', 'Alt')
    page.wait_dialog('help', True, 'the help window after Alt+H')
    close()
    page.wait_dialog('help', False, f'{what} to close the help window')
    page.next_frame()
    expect(page.glass() == frozen, f'{what} in the help window reached the game')
    page.expect_state('Paused', f'after the help window closed by {what}')
    page.browser.key('KeyP', 'Alt')
    page.expect_state('Running', f'after the help window closed by {what} and Alt+P')


def check_close_question(page):
    page.browser.click(page.facts.button('Close'))
    page.wait_dialog('question', True, 'the close question')
    text = page.browser.js("return document.getElementById('question-text').textContent")
    expect(text == page.facts.texts['CloseQuestion'], f'the question reads {text!r}')
    hangul = page.browser.js(
        "return [...document.fonts].some(f => f.family === 'FalquinHangul' && f.status === 'loaded')")
    expect(hangul, 'the question is not shown in the page\'s own Hangul font')
    behind = page.glass()
    page.wait_glass('the game to go on behind the question', lambda cells: cells != behind, 30)
    page.keep('5-question')
    page.browser.key('KeyN', 'Alt')
    page.wait_dialog('question', False, 'Alt+N to close the question')
    page.expect_state('Running', 'after No')


def check_game_over(page):
    """Step every figure to the floor as it enters until one cannot enter. Down, not
    Space: the notice opens with the focus on Yes, and a Space that came just after it
    opened would answer it before the test could see it."""
    deadline = time.monotonic() + 180
    while not page.dialog_open('notice'):
        expect(time.monotonic() < deadline, 'no game over after three minutes of drops')
        page.browser.keys(*['ArrowDown'] * 24)
        time.sleep(0.05)
    full = page.glass()
    refused, colour = previewed_figure(page)
    expect(len(full) > 4 and any(r <= 2 for r, _ in full), 'the glass behind the notice is not shown full')
    text = page.browser.js("return document.getElementById('notice-text').textContent")
    expect(text == page.facts.texts['GameOverNotice'], f'the notice reads {text!r}')
    readouts = page.readouts()
    page.keep('6-game-over')
    page.browser.click('#notice button[value=yes]')
    page.wait_dialog('notice', False, 'Yes to close the notice')
    left = page.wait_glass('the emptied glass', lambda cells: len(cells) <= 4, 10)
    expect(left == {(i, 5 + j): colour for i, j in refused},
           f'the refused figure is not left at its entry point: {sorted(left)}')
    page.keep('7-after-game-over')
    page.expect_state('Idle', 'after the game over')
    expect(page.readouts() == readouts and readouts != ('1', '0'),
           f'the read-outs changed at the game over: {readouts} -> {page.readouts()}')
    page.expect_shown_as_painted('the client area after the game over')


def check_close_yes(page):
    browser = page.browser
    browser.click(page.facts.button('Start'))
    browser.click(page.facts.button('Close'))
    page.wait_dialog('question', True, 'the close question')
    browser.key('KeyY', 'Alt')
    wait_for('the page to say the game has ended',
             lambda: browser.js("return !document.getElementById('ended').hidden"), 10)
    expect(not any(page.enabled().values()), 'buttons still enabled after Close and Yes')
    # The ended page's words cover part of the glass: what the game draws is read from
    # the painter's buffer, once the last drawing has reached it at its frame.
    page.next_frame()
    stopped = page.buffer().tobytes()
    page.keep('8-ended')
    time.sleep(3 * page.facts.interval)
    browser.key('ArrowLeft')
    expect(page.buffer().tobytes() == stopped, 'the game went on after Close and Yes')


def check_quiet(page, site):
    """The page asks for its module and nothing but its own files, and keeps nothing."""
    browser = page.browser
    requests = browser.js("return performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")
    own = set(os.listdir(site)) - {'index.html'}
    expect('falquin.wasm' in requests and set(requests) <= own, f'requests: {requests}, not of the files {sorted(own)}')
    twice = sorted({name for name in requests if requests.count(name) > 1})
    expect(not twice, f'fetched more than once: {twice}')
    kept = browser.js('return [document.cookie, localStorage.length, sessionStorage.length]')
    expect(kept == ['', 0, 0], f'the page keeps something: {kept}')


def check_console(page):
    page.browser.require('console')
    messages = page.browser.console()
    notes = [m for m in messages if m.lower().startswith(('info', 'log', 'debug'))]
    if notes:
        print(f'{page.browser.engine}: the browser noted: {notes}')
    faults = [m for m in messages if m not in notes]
    expect(not faults, f'console warnings or errors: {faults}')


# The page's timer fires by the window's setTimeout: the time of each firing.
RECORD_FIRINGS = """
window.firings = [];
const plain = window.setTimeout;
window.setTimeout = function (callback, ...rest) {
  return plain.call(window, typeof callback !== 'function' ? callback :
                    function (...args) { firings.push(performance.now()); return callback.apply(this, args); },
                    ...rest);
};
"""

# A fresh game's ticks, and those at level 1 after the first landing, in milliseconds:
# numbers of the game's, written here once.
FIRST_INTERVAL, LEVEL_1_INTERVAL = 550, 609


def median_gap(times):
    gaps = sorted(b - a for a, b in zip(times, times[1:]))
    return gaps[len(gaps) // 2]


def check_tick_intervals(engine, url, facts):
    """The first figure falls a row every 550 ms; once it has landed the level-1 interval,
    609 ms, follows. Timed in the page by the browser's clock, the median of several
    ticks, which tells 550 from 500 or 609 even on a loaded machine."""
    with pd.open_browser(engine) as browser:
        browser.goto(url)
        page = Page(browser, facts)
        wait_for('the first frame', page.painted, 30)
        browser.js(RECORD_FIRINGS)
        browser.click(facts.button('Start'))
        first = wait_for('seven ticks of the first figure',
                         lambda: (lambda t: t if len(t) >= 7 else None)(browser.js('return firings')), 30)
        browser.key('Space')  # dropped: it lands on the next tick
        page.wait_glass('the dropped figure on the floor', lambda cells: max(r for r, _ in cells) == GLASS_ROWS, 10)
        landed = len(browser.js('return firings'))
        after = wait_for('seven ticks after the landing', lambda: (lambda t: t[landed + 1:] if len(t) >= landed + 8
                                                                    else None)(browser.js('return firings')), 30)
    # A busy machine makes a firing late, never early, and the load average lags the load
    # it reports (a run's heavier tests start beside this one): a tick may be 40 ms late,
    # still short of the next interval the game has above either (609 after 550; none
    # above 609), and any 5 ms early is a wrong interval.
    late = 40.0
    for what, times, want in (('the first figure', first, FIRST_INTERVAL),
                              ('after the first landing', after, LEVEL_1_INTERVAL)):
        gap = median_gap(times)
        expect(-5 < gap - want < late, f'{what}: a tick every {gap:.1f} ms, not every {want} ms')
    print(f'ticks every {median_gap(first):.1f} ms, then {median_gap(after):.1f} ms')


def check_sharp(engine, url, facts, shots, ratio):
    """At a device pixel ratio the canvas is the painter's buffer, every pixel a whole
    square of device pixels, the same for every cell."""
    with pd.open_browser(engine, ratio=ratio) as browser:
        browser.goto(url)
        page = Page(browser, facts)
        wait_for('the first frame', lambda: page.painted(), 30)
        page.expect_shown_as_painted(f'the client area at a device pixel ratio of {ratio}')
        if shots:
            page.screen().save(os.path.join(shots, f'{engine}-9-ratio-{ratio}.png'))


class Report:
    """Runs the checks, each once, with a line for each as it ends and how long it took;
    a check that does not apply on the engine is named with the reason."""

    def __init__(self, engine):
        self.engine, self.passed, self.not_applicable = engine, [], []

    def run(self, name, check, *args):
        started = time.monotonic()
        took = lambda: f'{time.monotonic() - started:.1f} s'  # noqa: E731
        try:
            check(*args)
            self.passed.append(name)
            print(f'{self.engine}: {name}: passed in {took()}', flush=True)
        except pd.NotApplicable as why:
            self.not_applicable.append(name)
            print(f'{self.engine}: {name}: not applicable: {why}', flush=True)
        except BaseException:
            print(f'{self.engine}: {name}: FAILED after {took()}', flush=True)
            raise

    def close(self):
        """Prints the outcome; where nothing ran but checks that do not apply, the test is
        reported as skipped (status 77), not as passed."""
        print(f'{os.path.basename(sys.argv[0])} on {self.engine}: {len(self.passed)} checks passed'
              + (f', not applicable here: {", ".join(self.not_applicable)}' if self.not_applicable else ''))
        if self.not_applicable and not self.passed:
            sys.exit(77)


def slug(name):
    """A check's name as a word for a test's name: 'sharp at ratio 2' is sharp_at_ratio_2."""
    return re.sub('[^a-z0-9]+', '_', name.lower()).strip('_')


def arguments(usage, names, not_on=None):
    """ENGINE SITE_DIR [SHOTS_DIR [CHECK]] from the command line: the engine, the site, the
    shots folder (made) or None, the product's tables, a report for the engine and the
    one check to run (None for all), each check named by its slug among `names`. With
    --list ENGINE, prints the slugs of the checks that apply on that engine, one a line,
    and ends: `not_on` maps a slug to the engines where its check cannot apply (it says
    why if it is run there all the same), so that no test is registered only to be
    skipped."""
    unknown = set(not_on or {}) - {slug(name) for name in names}
    if unknown:
        sys.exit(f'{os.path.basename(sys.argv[0])}: no check {", ".join(sorted(unknown))} to leave out')
    if len(sys.argv) == 3 and sys.argv[1] == '--list':
        print('\n'.join(slug(name) for name in names
                        if sys.argv[2] not in (not_on or {}).get(slug(name), ())))
        sys.exit(0)
    if len(sys.argv) not in (3, 4, 5) or sys.argv[1] not in pd.ENGINES:
        sys.exit(usage)
    engine, site = sys.argv[1], sys.argv[2]
    shots = sys.argv[3] if len(sys.argv) >= 4 and sys.argv[3] else None
    only = sys.argv[4] if len(sys.argv) == 5 else None
    if only is not None and only not in {slug(name) for name in names}:
        sys.exit(f'{os.path.basename(sys.argv[0])}: no check {only!r}; --list names them')
    if not os.path.exists(os.path.join(site, 'index.html')):
        sys.exit(f'{os.path.basename(sys.argv[0])}: no page in {site}; build it with scripts/build-web.sh')
    if shots:
        os.makedirs(shots, exist_ok=True)
    pd.use_private_temp()
    return engine, site, shots, Facts(site), Report(engine), only


def run_checks(usage, checks, not_on=None):
    """The main of a script whose checks are (name, run) pairs, each run taking the engine,
    the site and the product's tables: runs the one asked for, or all that apply."""
    engine, site, _, facts, report, only = arguments(usage, [name for name, _ in checks], not_on)
    for name, run in checks:
        if selected(only, name):
            report.run(name, run, engine, site, facts)
    report.close()


def selected(only, name):
    return only is None or slug(name) == only


def play_a_game(engine, site, url, facts, shots, report):
    """One page played from start-up to its end, each step a check of its own."""
    with pd.open_browser(engine) as browser:
        browser.goto(url)
        page = Page(browser, facts, shots)
        wait_for('the first frame', lambda: page.painted(), 30)
        previewed = []
        report.run('start-up', lambda: previewed.append(check_start_up(page)))
        report.run('entry and ticks', check_entry_and_ticks, page, previewed[0])
        report.run('pause and moves', check_pause_and_moves, page)
        report.run('help freezes the game', check_help_freezes, page)
        for what, close, needs in help_closings(page):
            report.run(f'help closed by {what}', check_help_closes, page, what, close, needs)
        report.run('close question', check_close_question, page)
        report.run('game over', check_game_over, page)
        report.run('close and yes', check_close_yes, page)
        report.run('quiet', check_quiet, page, site)
        report.run('console', check_console, page)


# The checks a test can run alone: a whole game, the ticks' intervals, and the picture
# at two ratios.
CHECKS = ('a whole game', 'tick intervals', 'sharp at ratio 2', 'sharp at ratio 3')


def main():
    engine, site, shots, facts, report, only = arguments(__doc__, CHECKS)
    with pd.served(site) as url:
        if selected(only, CHECKS[0]):
            play_a_game(engine, site, url, facts, shots, report)
        if selected(only, CHECKS[1]):
            report.run(CHECKS[1], check_tick_intervals, engine, url, facts)
        for ratio in (2, 3):
            name = f'sharp at ratio {ratio}'
            if selected(only, name):
                report.run(name, check_sharp, engine, url, facts, shots, ratio)
    report.close()


if __name__ == '__main__':
    main()
