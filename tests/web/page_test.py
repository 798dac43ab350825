#!/usr/bin/python3
"""The page where players open it, in headless Chromium: at every device pixel ratio and
zoom, on a phone by touch, with the keyboard on other layouts, with a dialog over another,
when it cannot load, and under its own Content-Security-Policy.

    page_test.py SITE_DIR [SHOTS_DIR]

With SHOTS_DIR it keeps a screenshot of the page at each ratio and on the phone there.
Exits 77 (skipped) when the page has not been built. Every wait is bounded polling."""

import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import browser_test as bt  # noqa: E402
import page_driver as pd  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

expect = bt.expect

# Run in every document before the page's own script: what the checks read back.
WATCH = """
window.seen = {violations: [], keys: []};
document.addEventListener('securitypolicyviolation',
  event => seen.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
window.addEventListener('keydown', event => seen.keys.push([event.code, event.defaultPrevented]));
"""

SMALL_BUTTONS = ('SpeedButton1', 'SpeedButton2', 'SpeedButton3', 'SpeedButton4')


class Page(bt.Page):
    """The page read from device-pixel screenshots, whatever its factor."""

    def shot(self):
        return pd.client_shot(self.driver)


def open_page(driver, url, geometry, shots=None):
    driver.get(url)
    page = Page(driver, geometry, shots)
    pd.wait_for('the first frame', lambda: pd.all_navy(pd.client_shot(driver), geometry), 30)
    return page


def whole_factor(driver, width, height):
    """The factor the page ought to pick: the largest whole one that fits the viewport."""
    view_width, view_height, ratio = driver.execute_script(
        'return [document.documentElement.clientWidth, document.documentElement.clientHeight, devicePixelRatio]')
    return max(1, int(min(view_width * ratio / width, view_height * ratio / height) + 1e-6)), ratio


def drop_one_figure(page):
    """Start, and the first figure dropped to the floor by Space as soon as it is in."""
    page.click('SpeedButton5')
    page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
    pd.press(page.driver, Keys.SPACE)
    return page.wait_glass('the figure on the floor', lambda cells: len(cells) == 4 and
                           max(r for r, _ in cells) == pd.GLASS_ROWS, 10)


def check_cells(shot, geometry, what):
    """Every glass cell and preview cell, pixel for pixel in whole device-pixel blocks."""
    for r in range(1, pd.GLASS_ROWS + 1):
        for c in range(1, pd.GLASS_COLS + 1):
            cell = geometry.glass_cell(r, c)
            pixels = pd.cell_pixels(shot, cell)
            inside = pixels[cell[2] * (cell[2] // 2) + cell[2] // 2]
            want = [pd.NAVY] * len(pixels) if inside == pd.NAVY else pd.filled_cell(cell[2], inside)
            expect(pixels == want, f'{what}: glass cell ({r}, {c}) is not whole device pixels: '
                                   f'{pixels[:cell[2] + 2]}...')
    filled, colour = pd.read_preview(shot, geometry)
    expect(pd.shown_preview_pixels(shot, geometry) == pd.expected_preview_pixels(filled, colour, geometry),
           f'{what}: the preview is not whole device pixels')


def control_blocks(shot, facts, names):
    """The client pixels of controls that hold no text, block by block: the whole of a
    button, the outline of a frame (the glass inside one changes from game to game)."""
    out = {}
    for name in names:
        left, top, width, height = facts['controls'][name]
        outline = name.startswith('Bevel')
        out[name] = [shot.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)
                     if not outline or x in (left, left + width - 1) or y in (top, top + height - 1)]
    return out


# Device pixel ratios of the usual display scales, and ones that browser zoom makes at a
# ratio of 1 (80, 90 and 110 %; 125 % is the scale of 1.25), in a small window; a larger
# window, where the game grows, at a few of them.
SMALL, LARGE = (900, 600), (1400, 1000)
SCREENS = tuple((ratio, SMALL) for ratio in (1, 1.25, 1.5, 1.75, 2, 3, 0.8, 0.9, 1.1)) + \
    tuple((ratio, LARGE) for ratio in (1, 1.25, 1.75))


def check_whole_pixels(url, facts, geometry, shots):
    reference = None
    for ratio, window in SCREENS:
        what = f'ratio {ratio}, window {window[0]} x {window[1]}'
        with pd.browser(ratio, before_load=WATCH) as driver:
            driver.set_window_size(*window)
            page = open_page(driver, url, geometry)
            factor, _ = whole_factor(driver, *geometry.client)
            shown = int(driver.find_element(By.ID, 'falquin').get_attribute('data-scale'))
            expect(shown == factor, f'{what}: the page picked factor {shown}, not {factor}')
            size = driver.execute_script(
                "const box = document.getElementById('screen').getBoundingClientRect();"
                'return [box.width * devicePixelRatio, box.height * devicePixelRatio]')
            expect(all(abs(got - want * factor) < 0.6 for got, want in zip(size, geometry.client)),
                   f'{what}: the client area covers {size} device pixels, not {factor} a pixel')
            drop_one_figure(page)
            shot = pd.client_shot(driver)
            check_cells(shot, geometry, what)
            blocks = control_blocks(shot, facts, SMALL_BUTTONS + ('Bevel3', 'Bevel4', 'Bevel1', 'Bevel2'))
            broken = [name for name, pixels in blocks.items() if None in pixels]
            expect(not broken, f'{what}: {broken} are not drawn in whole device pixels')
            if reference is None:
                reference = blocks
            differ = {name: next((i, a, b) for i, (a, b) in enumerate(zip(pixels, reference[name])) if a != b)
                      for name, pixels in blocks.items() if pixels != reference[name]}
            expect(not differ, f'{what}: buttons and frames differ from ratio 1 (index, here, there): {differ}')
            if shots:
                driver.save_screenshot(os.path.join(shots, f'page-ratio-{ratio}-{window[0]}.png'))
            expect(not driver.execute_script('return seen.violations'), f'{what}: CSP violations')
            print(f'whole device pixels at {what}: factor {factor}')


def check_ratio_change(url, geometry):
    """The page draws anew when the ratio changes under it (zoom, another screen)."""
    with pd.browser(1) as driver:
        open_page(driver, url, geometry)
        for ratio in (2, 3, 1.25, 2):
            pd.emulate_screen(driver, 800, 700, ratio)
            factor = max(1, int(min(800 * ratio / 222, 700 * ratio / 338) + 1e-6))
            pd.wait_for(f'the page to fit ratio {ratio}', lambda: driver.execute_script(
                "const c = document.getElementById('screen');"
                "return [+document.getElementById('falquin').dataset.scale, c.width,"
                'Math.round(c.getBoundingClientRect().width * devicePixelRatio)]')
                == [factor] + [geometry.client[0] * factor] * 2, 10)
            driver.get_screenshot_as_png()
            shot = pd.client_shot(driver)
            expect(pd.all_navy(shot, geometry), f'after a change to ratio {ratio} the glass is not redrawn')
            filled, colour = pd.read_preview(shot, geometry)
            expect(pd.shown_preview_pixels(shot, geometry) == pd.expected_preview_pixels(filled, colour, geometry),
                   f'after a change to ratio {ratio} the preview is not redrawn')
    print('redrawn on changes of the device pixel ratio')


def rect(driver, element_id):
    return driver.execute_script(
        f"const b = document.getElementById('{element_id}').getBoundingClientRect();"
        'return [b.left, b.top, b.width, b.height]')


def centre(driver, element_id):
    left, top, width, height = rect(driver, element_id)
    return left + width / 2, top + height / 2


def glass_point(driver, geometry, r, c):
    """The viewport point (CSS pixels) at the middle of glass cell (r, c)."""
    left, top, width, _ = rect(driver, 'screen')
    unit = width / geometry.client[0]
    x, y, side = geometry.glass_cell(r, c)
    return left + (x + side / 2) * unit, top + (y + side / 2) * unit


def check_phone(url, facts, geometry, shots):
    """A 390 x 844 phone: the game as large as whole device pixels allow, every button at
    least 24 CSS pixels, a game played by touch, and no zoom, scrolling, selection or
    menu on the game."""
    for ratio in (3, 2):
        with pd.browser(ratio, before_load=WATCH) as driver:
            driver.get(url)
            pd.set_viewport(driver, 390, 844)
            page = open_page(driver, url, geometry)
            factor, _ = whole_factor(driver, *geometry.client)
            shown = int(driver.find_element(By.ID, 'falquin').get_attribute('data-scale'))
            expect(shown == factor and factor >= ratio, f'phone at {ratio}: factor {shown}, not {factor}')
            for name in facts['buttons']:
                _, _, width, height = rect(driver, name)
                expect(width >= 24 and height >= 24, f'phone at {ratio}: {name} is {width:.1f} x {height:.1f}')
            styles = driver.execute_script(
                "const s = getComputedStyle(document.getElementById('falquin'));"
                'return [s.touchAction, s.userSelect || s.webkitUserSelect]')
            expect(styles == ['none', 'none'], f'phone: the game allows touch gestures or selection: {styles}')
            menu = driver.execute_script(
                "const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                "document.getElementById('screen').dispatchEvent(e); return e.defaultPrevented")
            expect(menu, 'phone: a long press opens the context menu on the game')

            pd.touch_path(driver, [centre(driver, 'SpeedButton5')])
            pd.wait_for('a tap on Start', lambda: page.enabled() == bt.RUNNING, 10)
            page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
            pd.touch_path(driver, [centre(driver, 'SpeedButton6')])  # paused: only touches move it
            pd.wait_for('a tap on Pause', lambda: page.enabled() == bt.PAUSED, 10)
            cells = page.glass()
            top, _ = bt.shape_of(set(cells))[1]
            pd.touch_path(driver, [glass_point(driver, geometry, top, 7), glass_point(driver, geometry, top, 6),
                                   glass_point(driver, geometry, top, 4.6)])
            moved = page.wait_glass('a swipe to the left', lambda now: now != cells, 5)
            time.sleep(0.3)
            moved = page.glass()
            expect(moved == {(r, c - 2): colour for (r, c), colour in cells.items()},
                   f'a swipe of two cells to the left moved {sorted(cells)} to {sorted(moved)}')
            shape, corner = bt.shape_of(set(moved))
            turned = bt.turned_counter_clockwise(shape)
            pd.touch_path(driver, [glass_point(driver, geometry, 15, 3)])
            if turned == shape:
                time.sleep(0.3)  # a square turns into itself
            moved = page.wait_glass('a tap to turn the figure', lambda now: bt.shape_of(set(now)) == (turned, corner), 5)
            row = min(r for r, _ in moved)
            pd.touch_path(driver, [glass_point(driver, geometry, row, 5), glass_point(driver, geometry, row + 3, 5),
                                   glass_point(driver, geometry, row + 8, 5)])
            dropped = page.wait_glass('a swipe down to drop the figure',
                                      lambda now: max(r for r, _ in now) == pd.GLASS_ROWS, 5)
            expect(bt.shape_of(set(dropped))[0] == bt.shape_of(set(moved))[0], 'the swipe down turned the figure')
            if shots:
                driver.save_screenshot(os.path.join(shots, f'page-phone-{ratio}.png'))
            scroll = driver.execute_script('return [scrollX, scrollY, visualViewport.scale]')
            expect(scroll == [0, 0, 1], f'phone: the page scrolled or zoomed: {scroll}')
    print('phone: 24-pixel targets; Start and Pause tapped, a figure moved, turned and dropped by touch')


# Alt with a letter's key as three layouts type it: Russian, Greek, and a Mac's Option.
ACCESS_KEYS = (
    ('KeyS', 'ы', 'Start on a Russian layout', lambda page: page.enabled() == bt.RUNNING),
    ('KeyP', 'π', 'Pause on a Greek layout', lambda page: page.enabled() == bt.PAUSED),
    ('KeyP', 'з', 'Pause again on a Russian layout', lambda page: page.enabled() == bt.RUNNING),
    ('KeyH', '˙', 'Help by Option+H on a Mac', lambda page: page.dialog_open('help')),
)


def check_keyboard(url, geometry):
    with pd.browser(1, before_load=WATCH) as driver:
        page = open_page(driver, url, geometry)
        active = driver.execute_script('return document.activeElement.id')
        expect(active == 'falquin', f'the focus is on {active!r} at start-up, not on the game')
        for code, key, what, done in ACCESS_KEYS:
            pd.press_physical(driver, code, key, ord(code[-1]), pd.ALT)
            pd.wait_for(what, lambda: done(page), 10)
        pd.press(driver, Keys.ESCAPE)
        pd.wait_for('Escape to close the help window', lambda: not page.dialog_open('help'), 10)
        page.wait_glass('the figure', lambda cells: len(cells) == 4, 10)
        page.click('SpeedButton6')  # paused: the figure stays where the keys put it

        # Keys with Ctrl or Meta that are not the game's are the browser's, untouched.
        before = page.glass()
        for modifiers in (pd.CTRL, pd.META):
            driver.execute_script('seen.keys = []')
            pd.press_physical(driver, 'ArrowLeft', 'ArrowLeft', 37, modifiers)
            keys = pd.wait_for('the key', lambda: driver.execute_script('return seen.keys'), 5)
            expect(keys == [['ArrowLeft', False]], f'Left with modifiers {modifiers} was kept from the browser')
        time.sleep(0.2)
        expect(page.glass() == before, 'a key with Ctrl or Meta moved the figure')

        # Tab never takes the keys away from the game.
        for tabs in (1, 2, 3):
            pd.press(driver, *[Keys.TAB] * tabs)
            old = page.glass()
            pd.press(driver, Keys.LEFT if tabs % 2 else Keys.RIGHT)
            page.wait_glass(f'an arrow key after {tabs} Tab presses', lambda cells: cells != old, 5)
            active = driver.execute_script('return document.activeElement.id')
            expect(active in ('falquin', ''), f'Tab took the focus to {active!r}')

        # An open dialog keeps Tab and Shift+Tab inside itself.
        pd.press_with_alt(driver, 'c')
        pd.wait_for('the close question', lambda: page.dialog_open('question'), 10)
        for keys in ([Keys.TAB], [Keys.TAB, Keys.TAB], [Keys.TAB] * 5):
            pd.press(driver, *keys)
            inside = driver.execute_script("return document.getElementById('question').contains(document.activeElement)")
            expect(inside, f'{len(keys)} Tab presses took the focus out of the question')
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()
        inside = driver.execute_script("return document.getElementById('question').contains(document.activeElement)")
        expect(inside, 'Shift+Tab took the focus out of the question')
        pd.press(driver, Keys.ESCAPE)
        pd.wait_for('Escape to answer the question No', lambda: not page.dialog_open('question'), 10)
        expect(page.enabled() == bt.PAUSED and not driver.find_element(By.ID, 'ended').is_displayed(),
               'Escape on the question did more than answer No')
        violations = driver.execute_script('return seen.violations')
        expect(not violations, f'CSP violations: {violations}')

        # Alt+Left and Alt+Right are the browser's Back and Forward.
        pd.press_physical(driver, 'ArrowLeft', 'ArrowLeft', 37, pd.ALT)
        pd.wait_for('Alt+Left to go back', lambda: driver.current_url != url, 10)
        pd.press_physical(driver, 'ArrowRight', 'ArrowRight', 39, pd.ALT)
        pd.wait_for('Alt+Right to come forward again', lambda: driver.current_url == url, 10)
    print('keyboard: access keys by their place on three layouts, Alt+arrows to the browser, '
          'Tab kept with the game and inside a dialog')


def fill_glass_to(page, row):
    """Steps every figure to the floor until the heap reaches `row`, without a game over."""
    deadline = time.monotonic() + 180
    while True:
        expect(time.monotonic() < deadline, f'the heap did not reach row {row} in three minutes')
        expect(not page.dialog_open('notice'), 'the game ended while the glass was being filled')
        cells = page.glass()
        landed = [r for r, _ in cells if r > 4]
        if landed and min(landed) <= row:
            return
        pd.press(page.driver, *[Keys.DOWN] * 24)
        time.sleep(0.05)


def answer(page, dialog, how):
    """Answers a dialog by the key or the button `how`: 'Alt+Y', 'Alt+N', 'Escape', 'Enter'."""
    driver = page.driver
    if how.startswith('Alt+'):
        letter = how[-1]
        pd.press_physical(driver, f'Key{letter}', letter.lower(), ord(letter), pd.ALT)
    else:
        pd.press(driver, {'Escape': Keys.ESCAPE, 'Enter': Keys.ENTER}[how])


# The notice comes over the open question; each answer must go to the dialog on top, and
# the page must end as the desktop window would: idle after No, ended after Yes.
STACKED_ORDERS = (
    ('Alt+Y', 'Alt+N', 'idle'),
    ('Escape', 'Alt+Y', 'ended'),
    ('Enter', 'Escape', 'idle'),
)


def check_stacked_dialogs(url, geometry, shots):
    with pd.browser(1, before_load=WATCH) as driver:
        for to_notice, to_question, ends in STACKED_ORDERS:
            page = open_page(driver, url, geometry, shots)
            page.click('SpeedButton5')
            fill_glass_to(page, 7)
            page.click('SpeedButton8')
            pd.wait_for('the close question', lambda: page.dialog_open('question'), 10)
            pd.wait_for('the game-over notice over the question', lambda: page.dialog_open('notice'), 120)
            icons = driver.execute_script(
                "return ['question', 'notice'].map(id => { const icon = document.querySelector(`#${id} .box-icon`);"
                'const box = icon.getBoundingClientRect();'
                'return [getComputedStyle(icon).backgroundImage.startsWith("url("), box.width, box.height]; })')
            expect(all(shown and width >= 32 and height >= 32 for shown, width, height in icons),
                   f'the question and the notice do not show their icons: {icons}')
            if shots:
                driver.save_screenshot(os.path.join(shots, 'page-notice-over-question.png'))
            answer(page, 'notice', to_notice)
            pd.wait_for(f'{to_notice} to close the notice', lambda: not page.dialog_open('notice'), 10)
            expect(page.dialog_open('question'), f'{to_notice} to the notice answered the question under it')
            expect(not driver.find_element(By.ID, 'ended').is_displayed(), f'{to_notice} to the notice ended the page')
            expect(page.enabled() == bt.IDLE, f'not idle after the notice: {page.enabled()}')
            answer(page, 'question', to_question)
            pd.wait_for(f'{to_question} to close the question', lambda: not page.dialog_open('question'), 10)
            if ends == 'idle':
                expect(page.enabled() == bt.IDLE, f'{to_notice}, {to_question}: buttons {page.enabled()}')
                page.click('SpeedButton5')
                expect(page.enabled() == bt.RUNNING, f'{to_notice}, {to_question}: Start does not start')
            else:
                pd.wait_for('the page to end', lambda: driver.find_element(By.ID, 'ended').is_displayed(), 10)
                time.sleep(0.3)
                expect(not any(page.enabled().values()), f'{to_notice}, {to_question}: buttons enabled after the end')
            print(f'notice over question: {to_notice} then {to_question}: {ends}')
        violations = driver.execute_script('return seen.violations')
        expect(not violations, f'CSP violations: {violations}')


def help_close_ways(page):
    driver = page.driver
    cancel = lambda: driver.find_element(By.ID, 'help-BitBtn1')  # noqa: E731
    return (
        ('Escape', lambda: pd.press(driver, Keys.ESCAPE)),
        ('Enter', lambda: pd.press(driver, Keys.ENTER)),
        ('Space', lambda: pd.press(driver, Keys.SPACE)),
        ('a click on Cancel', lambda: cancel().click()),
        ('Alt+C', lambda: pd.press_physical(driver, 'KeyC', 'c', ord('C'), pd.ALT)),
        ('the close box', lambda: driver.find_element(By.CSS_SELECTOR, '#help .close-box').click()),
    )


def check_help_closing(url, geometry):
    """Help closes each way, and each time the game goes on as it was."""
    with pd.browser(1, before_load=WATCH) as driver:
        page = open_page(driver, url, geometry)
        page.click('SpeedButton5')
        for how, close in help_close_ways(page):
            pd.press_physical(driver, 'KeyH', 'h', ord('H'), pd.ALT)
            pd.wait_for('the help window', lambda: page.dialog_open('help'), 10)
            box = driver.find_element(By.CSS_SELECTOR, '#help .close-box')
            expect(box.is_displayed(), 'the help window shows no close box')
            frozen = page.glass()
            close()
            pd.wait_for(f'{how} to close the help window', lambda: not page.dialog_open('help'), 10)
            expect(page.enabled() == bt.RUNNING, f'after {how}: {page.enabled()}')
            page.wait_glass(f'the game to go on after {how}', lambda cells: cells != frozen, 10)
            active = driver.execute_script('return document.activeElement.id')
            expect(active == 'falquin', f'after {how} the focus is on {active!r}, not the game')
        violations = driver.execute_script('return seen.violations')
        expect(not violations, f'CSP violations: {violations}')
    print('help closed by ' + ', '.join(how for how, _ in help_close_ways(page)))


def failure_shown(driver, what):
    message = pd.wait_for(f'{what}: the failure message', lambda: (
        lambda m: m if m.is_displayed() else None)(driver.find_element(By.ID, 'failed')), 30)
    text = message.text
    expect('python3 -m http.server' in text and 'http://' in text,
           f'{what}: the message does not say how to serve the page: {text!r}')
    start = driver.find_element(By.ID, 'SpeedButton5')
    expect(not start.is_enabled(), f'{what}: Start looks enabled')
    return text


def check_load_failures(site, url):
    with tempfile.TemporaryDirectory() as copy:
        for name in os.listdir(site):
            if name != 'falquin.wasm':
                shutil.copy(os.path.join(site, name), copy)
        with pd.served(copy) as broken, pd.browser(1) as driver:
            driver.get(broken)
            expect('falquin.wasm' in failure_shown(driver, 'no falquin.wasm'), 'the message does not name the module')
    with pd.browser(1) as driver:
        driver.get('file://' + os.path.abspath(os.path.join(site, 'index.html')))
        expect('file' in failure_shown(driver, 'opened from a file'), 'the message does not say the page is a file')
    with pd.browser(1, before_load='delete window.WebAssembly;') as driver:
        driver.get(url)
        expect('WebAssembly' in failure_shown(driver, 'no WebAssembly'), 'the message does not name WebAssembly')
    print('load failures: no module, a file, no WebAssembly: each says so, Start disabled')


def check_policy(site):
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as page:
        text = page.read()
    marker = 'http-equiv="Content-Security-Policy" content="'
    start = text.index(marker) + len(marker)
    policy = text[start:text.index('"', start)]
    directives = dict((part.split(' ', 1) + [''])[:2] for part in policy.split('; '))
    expect(directives.get('default-src') == "'none'", f'the policy allows by default: {policy}')
    expect("'unsafe-inline'" not in policy and "'unsafe-eval'" not in policy.replace("'wasm-unsafe-eval'", ''),
           f'the policy allows inline code: {policy}')
    expect("'sha256-" in directives.get('script-src', '') and "'sha256-" in directives.get('style-src', ''),
           f'the policy holds no hashes: {policy}')


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) == 3 else None
    if not os.path.exists(os.path.join(site, 'index.html')):
        print(f'page test: no page in {site}; build it with scripts/build-web.sh')
        sys.exit(77)
    facts = pd.load_facts(site)
    geometry = pd.Geometry(facts)
    if shots:
        os.makedirs(shots, exist_ok=True)
    check_policy(site)
    only = os.environ.get('PAGE_TEST_ONLY')
    with pd.served(site) as url:
        if only:
            return globals()[only](**{name: value for name, value in dict(
                url=url, facts=facts, geometry=geometry, shots=shots, site=site).items()
                if name in globals()[only].__code__.co_varnames})
        check_keyboard(url, geometry)
        check_help_closing(url, geometry)
        check_phone(url, facts, geometry, shots)
        check_ratio_change(url, geometry)
        check_whole_pixels(url, facts, geometry, shots)
        check_load_failures(site, url)
        check_stacked_dialogs(url, geometry, shots)
    print('page test: all checks passed')


if __name__ == '__main__':
    main()
