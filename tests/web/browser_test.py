#!/usr/bin/python3
"""The built page played in headless Chromium with real key and click events, checked by
the pixels of screenshots of the client area.

    browser_test.py SITE_DIR [SHOTS_DIR]

With SHOTS_DIR it keeps a screenshot of the page at each step there. Exits 77 (skipped) when the page has not been built. Every wait is bounded polling; the
only timing asserted is what a timer cannot do (fire early), plus one generous bound on
a period far longer than the game's."""

import os
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import page_driver as pd  # noqa: E402
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

FIRST_INTERVAL = 0.550  # seconds between ticks until the first landing


class Page:
    def __init__(self, driver, geometry, shots=None):
        self.driver = driver
        self.geometry = geometry
        self.shots = shots

    def keep(self, name):
        if self.shots:
            self.driver.save_screenshot(os.path.join(self.shots, name + '.png'))

    def shot(self):
        return pd.screenshot(self.driver)

    def glass(self):
        return pd.read_glass(self.shot(), self.geometry)

    def button(self, name):
        return self.driver.find_element(By.ID, name)

    def click(self, name):
        self.button(name).click()

    def enabled(self):
        return {name: self.button(name).is_enabled() for name in
                ('SpeedButton1', 'SpeedButton2', 'SpeedButton3', 'SpeedButton4', 'SpeedButton5',
                 'SpeedButton6', 'SpeedButton7', 'SpeedButton8', 'SpeedButton9')}

    def readouts(self):
        return self.button('Label3').text, self.button('Label4').text

    def dialog_open(self, name):
        return self.driver.execute_script(f"return document.getElementById('{name}').open")

    def wait_glass(self, what, test, timeout=30):
        return pd.wait_for(what, lambda: (lambda cells: cells if test(cells) else None)(self.glass()),
                           timeout)


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


def state_enabled(start, pause, reset, small):
    names = {'SpeedButton5': start, 'SpeedButton6': pause, 'SpeedButton7': reset,
             'SpeedButton8': True, 'SpeedButton9': True}
    for small_button in ('SpeedButton1', 'SpeedButton2', 'SpeedButton3', 'SpeedButton4'):
        names[small_button] = small
    return names


IDLE = state_enabled(True, False, False, False)
RUNNING = state_enabled(False, True, True, True)
PAUSED = state_enabled(False, True, False, False)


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
    colours = set(cells.values())
    return len(cells) == 4 and len(colours) == 1


# Caption, tooltip and access key of each button.
FACES = {
    'SpeedButton1': ('', 'Move left', None), 'SpeedButton2': ('', 'Rotate', None),
    'SpeedButton3': ('', 'Move right', None), 'SpeedButton4': ('', 'Put', None),
    'SpeedButton5': ('Start', 'Start game', 'S'), 'SpeedButton6': ('Pause', 'Pause game', 'P'),
    'SpeedButton7': ('Reset', 'Reset game', 'R'), 'SpeedButton8': ('Close', 'Exit program', 'C'),
    'SpeedButton9': ('Help', 'Show help', 'H'),
}


def check_start_up(page):
    expect(pd.all_navy(page.shot(), page.geometry), 'the glass does not show 230 empty navy cells')
    for name, (caption, hint, access) in FACES.items():
        button = page.button(name)
        shown = (button.text, button.get_attribute('title'),
                 button.find_element(By.TAG_NAME, 'u').text if access else None)
        expect(shown == (caption, hint, access), f'{name} shows {shown}')
    expect(page.enabled() == IDLE, f'idle buttons wrong: {page.enabled()}')
    expect(page.readouts() == ('1', '0'), f'read-outs at start: {page.readouts()}')
    image = page.shot()
    filled, colour = pd.read_preview(image, page.geometry)
    expect(len(filled) == 4 and colour in pd.FIGURE_COLOURS, f'preview unreadable: {filled} {colour}')
    expect(pd.shown_preview_pixels(image, page.geometry) ==
           pd.expected_preview_pixels(filled, colour, page.geometry),
           'the preview is not drawn pixel for pixel')
    page.keep('1-start')
    pd.press(page.driver, Keys.SPACE, Keys.LEFT, Keys.DOWN)
    expect(pd.all_navy(page.shot(), page.geometry), 'keys moved something before Start')
    return filled, colour


def check_entry_and_ticks(page, previewed):
    """Start brings the previewed figure to row 1, column 6, one tick after Start, and it
    falls a row a tick. A tick never comes early, so seeing the figure in row k at time t
    means k ticks had passed: k * interval <= t - start."""
    filled, colour = previewed
    entered = {(i, 5 + j) for i, j in filled}
    clicked = time.monotonic()
    page.click('SpeedButton5')
    expect(page.enabled() == RUNNING, f'running buttons wrong: {page.enabled()}')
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
            ticks = row
            expect(ticks * FIRST_INTERVAL <= now - clicked + 0.005,
                   f'{ticks} ticks within {now - clicked:.3f} s: the timer runs fast')
            if not seen or seen[-1][1] != row:
                seen.append((now, row))
        expect(now - clicked < 60, 'the figure did not fall twelve rows in a minute')
        time.sleep(0.02)
    page.keep('2-falling')
    # Generous: a timer three times too slow fails, a loaded machine does not.
    period = (seen[-1][0] - seen[0][0]) / (seen[-1][1] - seen[0][1])
    expect(period < 3 * FIRST_INTERVAL, f'one row every {period:.3f} s')
    print(f'first entry seen at row {seen[0][1]}, {len(seen)} rows, {period * 1000:.0f} ms a row')


def check_pause_and_moves(page):
    page.click('SpeedButton6')
    expect(page.enabled() == PAUSED, f'paused buttons wrong: {page.enabled()}')
    before = page.glass()
    time.sleep(3 * FIRST_INTERVAL)
    expect(page.glass() == before, 'the figure fell while paused')

    def after(keys, rows, cols):
        old = page.glass()
        pd.press(page.driver, *keys)
        new = page.wait_glass(f'{keys} to move the figure', lambda cells: cells != old, 10)
        expect(set(new) == moved(set(old), rows, cols), f'{keys}: {sorted(old)} -> {sorted(new)}')
        return new

    after([Keys.LEFT], 0, -1)
    after([Keys.RIGHT, Keys.RIGHT], 0, 2)
    after([Keys.DOWN], 1, 0)

    old = page.glass()
    pd.press(page.driver, Keys.UP)
    old_shape, corner = shape_of(set(old))
    want = turned_counter_clockwise(old_shape)
    if want == old_shape:
        time.sleep(0.3)  # a square turns into itself
    new = page.wait_glass('Up to turn the figure', lambda cells: shape_of(set(cells))[0] == want, 10)
    expect(shape_of(set(new))[1] == corner, f'the turn moved the corner: {sorted(old)} -> {sorted(new)}')

    pd.press(page.driver, Keys.SPACE)
    dropped = page.wait_glass('Space to drop the figure', lambda cells: max(r for r, _ in cells) == 23, 10)
    expect(shape_of(set(dropped))[0] == want, 'the drop changed the figure')
    page.keep('3-paused-after-moves')
    pd.press_with_alt(page.driver, 'p')
    pd.wait_for('Alt+P to go on', lambda: page.enabled() == RUNNING, 10)


def check_help_freezes(page):
    page.wait_glass('the next figure', lambda cells: len(cells) == 8, 30)
    pd.press_with_alt(page.driver, 'h')
    pd.wait_for('the help window', lambda: page.dialog_open('help'), 10)
    frozen = page.glass()
    page.keep('4-help')
    time.sleep(3 * FIRST_INTERVAL)
    expect(page.glass() == frozen, 'the game went on behind the help window')
    pd.press(page.driver, Keys.LEFT)
    expect(page.glass() == frozen, 'a key reached the game behind the help window')
    pd.press(page.driver, Keys.ESCAPE)
    pd.wait_for('the help window to close', lambda: not page.dialog_open('help'), 10)
    page.wait_glass('the game to go on after help', lambda cells: cells != frozen, 30)
    expect(page.enabled() == RUNNING, f'buttons after help: {page.enabled()}')


def check_close_question(page):
    page.click('SpeedButton8')
    pd.wait_for('the close question', lambda: page.dialog_open('question'), 10)
    text = page.driver.find_element(By.ID, 'question-text').text
    expect(text == '프로그램을 끝내시겠습니까??', f'the question reads {text!r}')
    hangul = page.driver.execute_script(
        "return [...document.fonts].some(f => f.family === 'FalquinHangul' && f.status === 'loaded')")
    expect(hangul, 'the question is not shown in the page\'s own Hangul font')
    behind = page.glass()
    page.wait_glass('the game to go on behind the question', lambda cells: cells != behind, 30)
    page.keep('5-question')
    pd.press_with_alt(page.driver, 'n')
    pd.wait_for('the question to close', lambda: not page.dialog_open('question'), 10)
    expect(page.enabled() == RUNNING, f'buttons after No: {page.enabled()}')


def check_game_over(page):
    """Step every figure to the floor as it enters until one cannot enter. Down, not
    Space: the notice opens with the focus on Yes, and a Space that came just after it
    opened would answer it before the test could see it."""
    deadline = time.monotonic() + 180
    while not page.dialog_open('notice'):
        expect(time.monotonic() < deadline, 'no game over after three minutes of drops')
        pd.press(page.driver, *[Keys.DOWN] * 24)
        time.sleep(0.05)
    image = page.shot()
    full = pd.read_glass(image, page.geometry)
    refused, colour = pd.read_preview(image, page.geometry)
    expect(len(full) > 4 and any(r <= 2 for r, _ in full),
           'the glass behind the notice is not shown full')
    text = page.driver.find_element(By.ID, 'notice-text').text
    expect(text == 'Glass is full... Game over!', f'the notice reads {text!r}')
    readouts = page.readouts()
    page.keep('6-game-over')
    page.driver.find_element(By.CSS_SELECTOR, '#notice button[value=yes]').click()
    pd.wait_for('the notice to close', lambda: not page.dialog_open('notice'), 10)
    left = page.wait_glass('the emptied glass', lambda cells: len(cells) <= 4, 10)
    expect(left == {(i, 5 + j): colour for i, j in refused},
           f'the refused figure is not left at its entry point: {sorted(left)}')
    page.keep('7-after-game-over')
    expect(page.enabled() == IDLE, f'buttons after the game over: {page.enabled()}')
    expect(page.readouts() == readouts and readouts != ('1', '0'),
           f'the read-outs changed at the game over: {readouts} -> {page.readouts()}')


def check_close_yes(page):
    page.click('SpeedButton5')
    page.click('SpeedButton8')
    pd.wait_for('the close question', lambda: page.dialog_open('question'), 10)
    page.driver.find_element(By.CSS_SELECTOR, '#question button[value=yes]').click()
    pd.wait_for('the page to say the game has ended',
                lambda: page.driver.find_element(By.ID, 'ended').is_displayed(), 10)
    expect(not any(page.enabled().values()), 'buttons still enabled after Close and Yes')
    stopped = page.glass()
    page.keep('8-ended')
    time.sleep(3 * FIRST_INTERVAL)
    pd.press(page.driver, Keys.LEFT)
    expect(page.glass() == stopped, 'the game went on after Close and Yes')


def check_quiet(page):
    driver = page.driver
    requests = driver.execute_script(
        "return performance.getEntriesByType('resource').map(e => e.name.split('/').pop())")
    expect(sorted(requests) == ['falquin-timer.js', 'falquin.js', 'falquin.wasm'], f'requests: {requests}')
    kept = driver.execute_script(
        'return [document.cookie, localStorage.length, sessionStorage.length]')
    expect(kept == ['', 0, 0], f'the page keeps something: {kept}')
    messages = driver.get_log('browser')
    expect(not messages, f'console messages: {messages}')


def check_sharp(url, geometry, ratio, shots):
    with pd.browser(ratio) as driver:
        driver.get(url)
        # The page shows each pixel as a whole number of device pixels, the most that fit.
        scale = pd.wait_for('the page to pick its size',
                            lambda: int(driver.find_element(By.ID, 'falquin').get_attribute('data-scale') or 0))
        left, top, side = geometry.glass_cell(12, 5)
        middle = ((left + side // 2) * scale, (top + side // 2) * scale)
        pd.wait_for('the first frame', lambda: pd.screenshot(driver).pixel(*middle) == pd.NAVY, 30)
        image = pd.screenshot(driver)
        expect(pd.all_navy(image, geometry, scale),
               f'the glass is not 230 sharp navy cells at a device pixel ratio of {ratio}')
        if shots:
            driver.find_element(By.ID, 'falquin').screenshot(os.path.join(shots, f'9-scale-{ratio}.png'))
        width, height = geometry.client
        # An element's screenshot is cut at whole CSS pixels, which may add a few device
        # pixels of the page beyond the client area.
        expect(all(0 <= got - want * scale < ratio for got, want in
                   ((image.width, width), (image.height, height))),
               f'screenshot {image.width} x {image.height} at ratio {ratio}')
        filled, colour = pd.read_preview(image, geometry, scale)
        expect(pd.shown_preview_pixels(image, geometry, scale) ==
               pd.expected_preview_pixels(filled, colour, geometry),
               f'the preview is not sharp at a device pixel ratio of {ratio}')
        expect(not driver.get_log('browser'), 'console messages')


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) == 3 else None
    if not os.path.exists(os.path.join(site, 'index.html')):
        print(f'browser test: no page in {site}; build it with scripts/build-web.sh')
        sys.exit(77)
    geometry = pd.Geometry(pd.load_facts(site))
    if shots:
        os.makedirs(shots, exist_ok=True)
    with pd.served(site) as url, pd.browser() as driver:
        driver.get(url)
        page = Page(driver, geometry, shots)
        pd.wait_for('the first frame', lambda: pd.all_navy(page.shot(), geometry), 30)
        check_entry_and_ticks(page, check_start_up(page))
        check_pause_and_moves(page)
        check_help_freezes(page)
        check_close_question(page)
        check_game_over(page)
        check_close_yes(page)
        check_quiet(page)
        for scale in (2, 3):
            check_sharp(url, geometry, scale, shots)
    print('browser test: all checks passed')


if __name__ == '__main__':
    main()
