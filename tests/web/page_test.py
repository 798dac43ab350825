#!/usr/bin/python3
"""The page where players open it: at every device pixel ratio and zoom, on a phone by
touch, with the keyboard on other layouts, with a dialog over another, when it cannot
load, and under its own Content-Security-Policy.

    page_test.py ENGINE SITE_DIR [SHOTS_DIR [CHECK]]
    page_test.py --list

ENGINE is chromium, firefox or webkit (page_driver.py). With SHOTS_DIR it keeps a
screenshot of the page at each ratio and on the phone there; with CHECK it runs that
check alone (--list names them). A check that the engine's driver cannot carry out is
reported as not applicable, with the reason. Every wait is bounded polling."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import browser_test as bt  # noqa: E402
import page_driver as pd  # noqa: E402
from page_driver import wait_for  # noqa: E402
from testkit import Failure, start_xvfb, stop  # noqa: E402
from PIL import Image  # noqa: E402

expect = bt.expect

# Run in every document before the page's own script (after it where the engine cannot):
# what the checks read back.
WATCH = """
window.seen = {violations: [], keys: []};
document.addEventListener('securitypolicyviolation',
  event => seen.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
window.addEventListener('keydown', event => seen.keys.push([event.code, event.defaultPrevented]));
"""



def open_page(browser, url, facts, shots=None):
    browser.goto(url)
    if browser.cannot('preload'):
        browser.js(WATCH)
    page = bt.Page(browser, facts, shots)
    wait_for('the first frame', page.painted, 30)
    return page


def watched(engine, **settings):
    """A browser that runs WATCH before the page where the engine can."""
    return pd.open_browser(engine, before_load=None if pd.LIMITS[engine].get('preload') else WATCH,
                           **settings)


def expect_no_violations(browser, what=''):
    violations = browser.js('return seen.violations')
    expect(not violations, f'{what}CSP violations: {violations}')


# The factor the page must pick: the largest whole number of device pixels a client
# pixel (222 x 338) that fits the viewport. Worked out by hand, once, for each viewport
# (CSS pixels) and device pixel ratio the checks use: (width, height, ratio): factor.
FACTORS = {
    (900, 600, 1): 1, (900, 600, 1.25): 2, (900, 600, 1.5): 2, (900, 600, 1.75): 3,
    (900, 600, 2): 3, (900, 600, 3): 5, (900, 600, 0.8): 1, (900, 600, 0.9): 1, (900, 600, 1.1): 1,
    (1400, 1000, 1): 2, (1400, 1000, 1.25): 3, (1400, 1000, 1.5): 4, (1400, 1000, 1.75): 5,
    (1400, 1000, 2): 5, (1400, 1000, 3): 8, (1400, 1000, 0.8): 2, (1400, 1000, 0.9): 2,
    (1400, 1000, 1.1): 3,
    (390, 844, 3): 5, (390, 844, 2): 3,
    (800, 700, 2): 4, (800, 700, 3): 6, (800, 700, 1.25): 2, (800, 700, 1): 2,
    # On either side of a bound: 3 x 222 = 666 and 2 x 338 = 676 pixels, and at 1.5
    # 3 x 338 / 1.5 = 676 CSS pixels, where an unrounded 675.99... must not lose a factor.
    (666, 1200, 1): 3, (665, 1200, 1): 2, (1400, 676, 1): 2, (1400, 675, 1): 1,
    (1400, 676, 1.5): 3, (1400, 675, 1.5): 2,
}


def shown_factor(browser):
    return int(browser.js("return document.getElementById('falquin').dataset.scale"))


def drop_one_figure(page):
    """Start, and the first figure dropped to the floor by Space as soon as it is in.
    The checks want filled cells, not the drop: a figure falls all the way within 30 s, so a
    Space that a loaded machine delivers late only makes it slower."""
    page.browser.click(page.facts.button('Start'))
    page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
    page.browser.key('Space')
    # The figure stays on the floor; the next one may have entered by the time a slow
    # screenshot (a large one, on a loaded machine) is read.
    return page.wait_glass('the figure on the floor', lambda cells: len(cells) in (4, 8) and
                           max(r for r, _ in cells) == bt.GLASS_ROWS, 30)


def control_blocks(page, shot, names):
    """Each control's picture in client pixels, or None for a control some client pixel
    of which is not one whole square of device pixels."""
    factor = page.factor(shot)
    out = {}
    for name in names:
        left, top, width, height = page.facts.raw['controls'][name]
        device = shot.crop(tuple(v * factor for v in (left, top, left + width, top + height)))
        small = device.resize((width, height), Image.NEAREST)
        whole = bt.scaled(small, factor).tobytes() == device.tobytes()
        out[name] = small.tobytes() if whole else None
    return out


# Device pixel ratios of the usual display scales, and ones that browser zoom makes at a
# ratio of 1 (80, 90 and 110 %; 125 % is the scale of 1.25), each with two window sizes.
RATIOS = (1, 1.25, 1.5, 1.75, 2, 3, 0.8, 0.9, 1.1)
WINDOWS = ((900, 600), (1400, 1000))
AT_RATIO_1 = {}  # the small buttons at ratio 1, which every ratio must show alike


def check_whole_pixels(engine, url, facts, shots, ratio):
    """At a ratio, in both window sizes: the factor the page picks, the client area
    covering that many device pixels a pixel, the glass and the preview shown as painted,
    and the buttons and frames in whole squares of device pixels, as at ratio 1."""
    for window in WINDOWS:
        what = f'ratio {ratio}, window {window[0]} x {window[1]}'
        with watched(engine, width=window[0], height=window[1], ratio=ratio) as browser:
            page = open_page(browser, url, facts)
            factor = FACTORS[(*window, ratio)]
            expect(shown_factor(browser) == factor, f'{what}: the page picked factor {shown_factor(browser)}, not {factor}')
            size = browser.js("const box = document.getElementById('screen').getBoundingClientRect();"
                              'return [box.width * devicePixelRatio, box.height * devicePixelRatio]')
            expect(all(abs(got - want * factor) < 0.6 for got, want in zip(size, facts.client)),
                   f'{what}: the client area covers {size} device pixels, not {factor} a pixel')
            drop_one_figure(page)
            browser.click(facts.button('Pause'))  # paused: the screen and the buffer hold still
            page.expect_state('Paused', f'{what}: after Pause')
            page.expect_shown_as_painted(what)
            # Bevel1 and Bevel2 frame the read-outs, whose text is anti-aliased.
            blocks = control_blocks(page, page.screen(), facts.small_buttons() + ('Bevel3', 'Bevel4'))
            broken = [name for name, pixels in blocks.items() if pixels is None]
            expect(not broken, f'{what}: {broken} are not drawn in whole device pixels')
            if not AT_RATIO_1:
                if ratio == 1:
                    AT_RATIO_1.update({name: blocks[name] for name in facts.small_buttons()})
                else:
                    with watched(engine, ratio=1) as plain:
                        AT_RATIO_1.update(control_blocks(open_page(plain, url, facts),
                                                         bt.Page(plain, facts).screen(), facts.small_buttons()))
            # The frames hold the glass and the preview, whose figures differ from game to
            # game; the small buttons must look as at ratio 1.
            buttons = {name: blocks[name] for name in facts.small_buttons()}
            expect(buttons == AT_RATIO_1, f'{what}: the small buttons differ from ratio 1: '
                   f'{[n for n in buttons if buttons[n] != AT_RATIO_1.get(n)]}')
            if shots:
                browser.screenshot().save(os.path.join(shots, f'{engine}-page-ratio-{ratio}-{window[0]}.png'))
            expect_no_violations(browser, f'{what}: ')


def check_ratio_change(engine, url, facts):
    """The page draws anew when the ratio changes under it (zoom, another screen)."""
    # Started at a ratio it never changes to: under Chromium's emulation a change back
    # to the ratio the browser started at reaches no media query of the page.
    with pd.open_browser(engine, width=800, height=700, ratio=1.5) as browser:
        page = open_page(browser, url, facts)
        for ratio in (2, 3, 1.25, 1):
            browser.viewport(800, 700, ratio)
            factor = FACTORS[(800, 700, ratio)]
            wait_for(f'the page to fit ratio {ratio}', lambda: browser.js(
                "return [+document.getElementById('falquin').dataset.scale, document.getElementById('screen').width]")
                == [factor, facts.client[0] * factor], 10)
            page.expect_shown_as_painted(f'the page after a change to ratio {ratio}')
            expect(not page.glass(), f'after a change to ratio {ratio} the glass is not redrawn empty')


def check_factor_bounds(engine, url, facts):
    """The factor on both sides of the viewports where it changes, by width and by
    height, at a ratio of 1 and of 1.5, in one page resized."""
    for ratio in (1, 1.5):
        if ratio != 1 and pd.LIMITS[engine].get('ratio'):
            print(f'{engine}: the factor\'s bounds at ratio {ratio}: not applicable: {pd.LIMITS[engine]["ratio"]}')
            continue
        cases = [(w, h) for w, h, r in FACTORS if r == ratio and (w, h) in
                 ((666, 1200), (665, 1200), (1400, 676), (1400, 675))]
        with pd.open_browser(engine, width=1400, height=1200, ratio=ratio) as browser:
            open_page(browser, url, facts)
            for width, height in cases:
                browser.viewport(width, height)
                want = FACTORS[(width, height, ratio)]
                try:
                    wait_for(f'factor {want} in a {width} x {height} viewport at ratio {ratio}',
                             lambda: shown_factor(browser) == want, 10)
                except AssertionError:
                    raise AssertionError(f'a {width} x {height} viewport at ratio {ratio}: factor '
                                         f'{shown_factor(browser)}, not {want}') from None


def glass_point(browser, facts, r, c):
    """The viewport point (CSS pixels) at the middle of glass cell (r, c); r and c may
    have fractions."""
    left, top, width, _ = browser.rect('screen')
    unit = width / facts.client[0]
    gx, gy, side = facts.glass
    return left + (gx + side * (c - 0.5)) * unit, top + (gy + side * (r - 0.5)) * unit


def check_phone(engine, url, facts, shots, ratio):
    """A 390 x 844 phone: the game as large as whole device pixels allow, every button at
    least 24 CSS pixels, a game played by touch, and no zoom, scrolling, selection or
    menu on the game."""
    with pd.open_browser(engine, width=390, height=844, ratio=ratio, touch=True) as browser:
        page = open_page(browser, url, facts)
        factor = FACTORS[(390, 844, ratio)]
        expect(shown_factor(browser) == factor,
               f'phone at {ratio}: factor {shown_factor(browser)}, not {factor}')
        for name in facts.buttons:
            _, _, width, height = browser.rect(name)
            expect(width >= 24 and height >= 24, f'phone at {ratio}: {name} is {width:.1f} x {height:.1f}')
        styles = browser.js("const s = getComputedStyle(document.getElementById('falquin'));"
                            'return [s.touchAction, s.userSelect || s.webkitUserSelect]')
        expect(styles == ['none', 'none'], f'phone: the game allows touch gestures or selection: {styles}')
        menu = browser.js("const e = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});"
                          "document.getElementById('screen').dispatchEvent(e); return e.defaultPrevented")
        expect(menu, 'phone: a long press opens the context menu on the game')

        browser.tap(facts.button('Start'))
        page.expect_state('Running', 'after a tap on Start')
        cells = page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
        top, _ = bt.shape_of(set(cells))[1]
        # Two cells to the left, where every entering figure has room (it enters at
        # column 6 or right of it), and a quarter cell more: a driver may round the
        # point to whole CSS pixels.
        browser.touch_path([glass_point(browser, facts, top, 7), glass_point(browser, facts, top, 4.75)])
        left = min(c for _, c in cells)
        seen = []
        try:  # the figure may fall a row meanwhile; its columns are what the swipe moves
            moved = page.wait_glass('a swipe to the left', lambda now: seen.append(now) or (
                len(now) == 4 and min(c for _, c in now) == left - 2), 5)
        except AssertionError:
            raise AssertionError(f'a swipe of two cells to the left moved {sorted(cells)} '
                                 f'to {sorted(seen[-1])}') from None
        shape = bt.shape_of(set(moved))[0]
        turned = bt.turned_counter_clockwise(shape)
        browser.tap_at(*glass_point(browser, facts, 15, 3))
        if turned == shape:
            time.sleep(0.3)  # a square turns into itself
        moved = page.wait_glass('a tap to turn the figure', lambda now: len(now) == 4 and
                                bt.shape_of(set(now))[0] == turned, 5)
        row = min(r for r, _ in moved)
        browser.touch_path([glass_point(browser, facts, row, 5), glass_point(browser, facts, row + 3, 5),
                            glass_point(browser, facts, row + 8, 5)])
        dropped = page.wait_glass('a swipe down to drop the figure',
                                  lambda now: max(r for r, _ in now) == bt.GLASS_ROWS, 5)
        expect(bt.shape_of(set(dropped))[0] == bt.shape_of(set(moved))[0], 'the swipe down turned the figure')
        if shots:
            browser.screenshot().save(os.path.join(shots, f'{engine}-page-phone-{ratio}.png'))
        scroll = browser.js('return [scrollX, scrollY, visualViewport.scale]')
        expect(scroll == [0, 0, 1], f'phone: the page scrolled or zoomed: {scroll}')
        # The widest dialog, the help window, stands whole on the phone's screen. (On a
        # loaded machine a driver's tap can come out as a long press, which clicks
        # nothing in a browser; the taps above have shown a tap clicks, so one more try.)
        time.sleep(0.5)
        for _ in range(2):
            browser.tap(facts.button('Help'))
            try:
                wait_for('the help window', lambda: page.dialog_open('help'), 5)
                break
            except AssertionError:
                pass
        expect(page.dialog_open('help'), f'phone at {ratio}: two taps on Help opened no help window')
        left, top, width, height = browser.rect('help')
        expect(left >= 0 and top >= 0 and left + width <= 390 and top + height <= 844,
               f'phone at {ratio}: the help window stands at {left:.0f}, {top:.0f}, {width:.0f} x {height:.0f}')
        browser.tap(facts.help_cancel_id)
        wait_for('Cancel tapped to close the help window', lambda: not page.dialog_open('help'), 10)


# Alt with a letter's key as three layouts type it: Russian, Greek, and a Mac's Option.
ACCESS_KEYS = (
    ('KeyS', 'ы', 'Start on a Russian layout', lambda page: page.enabled() == page.facts.states['Running']),
    ('KeyP', 'π', 'Pause on a Greek layout', lambda page: page.enabled() == page.facts.states['Paused']),
    ('KeyP', 'з', 'Pause again on a Russian layout', lambda page: page.enabled() == page.facts.states['Running']),
    ('KeyH', '˙', 'Help by Option+H on a Mac', lambda page: page.dialog_open('help')),
)


def check_focus_at_start(engine, url, facts):
    with watched(engine) as browser:
        open_page(browser, url, facts)
        active = browser.js('return document.activeElement.id')
        expect(active == 'falquin', f'the focus is on {active!r} at start-up, not on the game')


def check_layouts(engine, url, facts):
    with watched(engine) as browser:
        browser.require('layout')
        page = open_page(browser, url, facts)
        for code, typed, what, done in ACCESS_KEYS:
            browser.key(code, 'Alt', typed=typed)
            wait_for(what, lambda: done(page), 10)
        browser.key('Escape')
        page.wait_dialog('help', False, 'Escape to close the help window')
        expect_no_violations(browser)


def paused_with_figure(browser, url, facts):
    page = open_page(browser, url, facts)
    browser.click(facts.button('Start'))
    page.wait_glass('the figure', lambda cells: len(cells) == 4, 10)
    browser.click(facts.button('Pause'))  # paused: the figure stays where the keys put it
    page.expect_state('Paused', 'after Pause')
    return page


def check_browser_keys(engine, url, facts):
    """Keys with Ctrl or Meta that are not the game's are the browser's, untouched."""
    with watched(engine) as browser:
        page = paused_with_figure(browser, url, facts)
        before = page.glass()
        for modifier in ('Control', 'Meta'):
            browser.js('seen.keys = []')
            browser.key('ArrowLeft', modifier)
            keys = wait_for('the key', lambda: [k for k in browser.js('return seen.keys') if k[0] == 'ArrowLeft'], 5)
            expect(keys == [['ArrowLeft', False]], f'{modifier}+Left was kept from the browser')
        time.sleep(0.2)
        expect(page.glass() == before, 'a key with Ctrl or Meta moved the figure')


def check_tab(engine, url, facts):
    """Tab never takes the keys away from the game; an open dialog keeps Tab and
    Shift+Tab inside itself; Escape then answers the question No and no more."""
    with watched(engine) as browser:
        page = paused_with_figure(browser, url, facts)
        for tabs in (1, 2, 3):
            browser.keys(*['Tab'] * tabs)
            old = page.glass()
            browser.key('ArrowLeft' if tabs % 2 else 'ArrowRight')
            page.wait_glass(f'an arrow key after {tabs} Tab presses', lambda cells: cells != old, 5)
            active = browser.js('return document.activeElement.id')
            expect(active in ('falquin', ''), f'Tab took the focus to {active!r}')
        browser.key('KeyC', 'Alt')
        page.wait_dialog('question', True, 'the close question')
        inside = "return document.getElementById('question').contains(document.activeElement)"
        for tabs in (1, 2, 5):
            browser.keys(*['Tab'] * tabs)
            expect(browser.js(inside), f'{tabs} Tab presses took the focus out of the question')
        browser.key('Tab', 'Shift')
        expect(browser.js(inside), 'Shift+Tab took the focus out of the question')
        browser.key('Escape')
        page.wait_dialog('question', False, 'Escape to answer the question No')
        expect(page.enabled() == facts.states['Paused'] and browser.js("return document.getElementById('ended').hidden"),
               'Escape on the question did more than answer No')
        expect_no_violations(browser)


def check_history_keys(engine, url, facts):
    """Alt+Left and Alt+Right are the browser's Back and Forward."""
    with watched(engine) as browser:
        browser.goto('about:blank')
        open_page(browser, url, facts)
        browser.key('ArrowLeft', 'Alt')
        try:
            wait_for('Alt+Left to go back', lambda: browser.location() != url, 10)
        except AssertionError:
            # Did the page keep the key, or does this driver's key not reach the browser?
            browser.js('seen.keys = []')
            browser.key('ArrowLeft', 'Alt')
            kept = [k for k in browser.js('return seen.keys') if k[0] == 'ArrowLeft']
            expect(kept == [['ArrowLeft', False]], f'the page kept Alt+Left from the browser: {kept}')
            raise pd.NotApplicable('the key reaches the page unhandled, but the browser does not '
                                   'go back on a key its driver synthesises')
        browser.key('ArrowRight', 'Alt')
        wait_for('Alt+Right to come forward again', lambda: browser.location() == url, 10)


def heap(cells):
    """The cells joined to the floor: what has landed, without a figure still falling
    apart from it."""
    joined = {cell for cell in cells if cell[0] == bt.GLASS_ROWS}
    reach = list(joined)
    while reach:
        r, c = reach.pop()
        for near in ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1)):
            if near in cells and near not in joined:
                joined.add(near)
                reach.append(near)
    return joined


def fill_glass_to(page, row):
    """Steps every figure to the floor until the heap reaches `row`, without a game over.
    The keys that put one figure down step the next one on, so a figure in the middle of
    the glass is not taken for the heap."""
    deadline = time.monotonic() + 180
    while True:
        expect(time.monotonic() < deadline, f'the heap did not reach row {row} in three minutes')
        expect(not page.dialog_open('notice'), 'the game ended while the glass was being filled')
        landed = heap(page.glass())
        if landed and min(r for r, _ in landed) <= row:
            return
        page.browser.keys(*['ArrowDown'] * 24)
        time.sleep(0.05)


def answer(browser, how):
    """Answers the dialog on top by `how`: 'Alt+Y', 'Alt+N', 'Escape', 'Enter'."""
    if how.startswith('Alt+'):
        browser.key(f'Key{how[-1]}', 'Alt')
    else:
        browser.key(how)


# The notice comes over the open question; each answer must go to the dialog on top, and
# the page must end as the desktop window would: idle after No, ended after Yes.
STACKED_ORDERS = (
    ('Alt+Y', 'Alt+N', 'idle'),
    ('Escape', 'Alt+Y', 'ended'),
    ('Enter', 'Escape', 'idle'),
)


def check_stacked_dialogs(engine, url, facts, shots, order):
    to_notice, to_question, ends = order
    with watched(engine) as browser:
        if 'Enter' in (to_notice, to_question):
            browser.require('activation')
        page = open_page(browser, url, facts, shots)
        browser.click(facts.button('Start'))
        fill_glass_to(page, 7)
        browser.click(facts.button('Close'))
        page.wait_dialog('question', True, 'the close question')
        wait_for('the game-over notice over the question', lambda: page.dialog_open('notice'), 120)
        icons = browser.js(
            "return ['question', 'notice'].map(id => { const icon = document.querySelector(`#${id} .box-icon`);"
            'const box = icon.getBoundingClientRect();'
            'return [getComputedStyle(icon).backgroundImage.startsWith("url("), box.width, box.height]; })')
        expect(all(shown and width >= 32 and height >= 32 for shown, width, height in icons),
               f'the question and the notice do not show their icons: {icons}')
        if shots:
            browser.screenshot().save(os.path.join(shots, f'{engine}-page-notice-over-question.png'))
        ended = "return !document.getElementById('ended').hidden"
        answer(browser, to_notice)
        page.wait_dialog('notice', False, f'{to_notice} to close the notice')
        expect(page.dialog_open('question'), f'{to_notice} to the notice answered the question under it')
        expect(not browser.js(ended), f'{to_notice} to the notice ended the page')
        page.expect_state('Idle', 'after the notice')
        answer(browser, to_question)
        page.wait_dialog('question', False, f'{to_question} to close the question')
        if ends == 'idle':
            page.expect_state('Idle', f'after {to_notice}, {to_question}')
            browser.click(facts.button('Start'))
            page.expect_state('Running', f'after {to_notice}, {to_question} and Start')
        else:
            wait_for('the page to end', lambda: browser.js(ended), 10)
            time.sleep(0.3)
            expect(not any(page.enabled().values()), f'{to_notice}, {to_question}: buttons enabled after the end')
        expect_no_violations(browser)


def help_close_ways(browser, facts):
    """(what, how, what the driver must be able to do) for each way Help closes."""
    cancel_key = bt.caption_and_key(facts.help_cancel[0])[1]
    return (
        ('Escape', lambda: browser.key('Escape'), None),
        ('Enter', lambda: browser.key('Enter'), 'activation'),
        ('Space', lambda: browser.key('Space'), 'activation'),
        ('a click on Cancel', lambda: browser.click(facts.help_cancel_id), None),
        (f'Alt+{cancel_key}', lambda: browser.key(f'Key{cancel_key.upper()}', 'Alt'), None),
        ('the close box', lambda: browser.click('#help .close-box'), None),
    )


def check_help_closing(engine, url, facts, report):
    """Help closes each way, and each time the game goes on as it was, the focus back
    with the game."""
    with watched(engine) as browser:
        page = open_page(browser, url, facts)
        browser.click(facts.button('Start'))

        def closes(how, close, needs):
            if needs:
                browser.require(needs)
            browser.key('KeyH', 'Alt')
            page.wait_dialog('help', True, 'the help window')
            _, _, width, height = browser.rect('#help .close-box')
            expect(width > 0 and height > 0, 'the help window shows no close box')
            frozen = page.glass()
            close()
            page.wait_dialog('help', False, f'{how} to close the help window')
            page.expect_state('Running', f'after {how}')
            page.wait_glass(f'the game to go on after {how}', lambda cells: cells != frozen, 10)
            active = browser.js('return document.activeElement.id')
            expect(active == 'falquin', f'after {how} the focus is on {active!r}, not the game')

        for how, close, needs in help_close_ways(browser, facts):
            report.run(f'help closed by {how}', closes, how, close, needs)
        expect_no_violations(browser)


def failure_shown(browser, what):
    text = wait_for(f'{what}: the failure message', lambda: browser.js(
        "const m = document.getElementById('failed'); return !m.hidden && m.textContent"), 30)
    expect(browser.js("return [...document.querySelectorAll('button')].filter(b => !b.closest('dialog'))"
                      ".every(b => b.disabled)"), f'{what}: a button of the window looks enabled')
    return text


def check_no_module(engine, site):
    with pd.served(site, leave_out=('falquin.wasm',)) as broken, pd.open_browser(engine) as browser:
        browser.goto(broken)
        expect('falquin.wasm' in failure_shown(browser, 'no falquin.wasm'), 'the message does not name the module')


# A module that fails at each stage of the start-up after its fetch: bytes that are no
# WebAssembly (it does not compile); a module that asks for an import the page does not
# give, page.none (it compiles, its instantiation fails); and one whose _initialize traps
# (it instantiates, its start fails).
WASM = bytes([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0])   # magic, version 1
ONE_TYPE = bytes([1, 4, 1, 0x60, 0, 0])            # types: func [] -> []
BROKEN_MODULES = {
    'no WebAssembly bytes': b'<!doctype html><title>Not here</title>',
    'an import the page lacks': WASM + ONE_TYPE + bytes([2, 13, 1, 4, *b'page', 4, *b'none', 0, 0]),
    'a start that traps': WASM + ONE_TYPE + bytes([
        3, 2, 1, 0,                                                # one function of that type
        5, 3, 1, 0, 1,                                             # a memory of one page
        7, 24, 2, 6, *b'memory', 2, 0, 11, *b'_initialize', 0, 0,  # exported as the page wants
        10, 5, 1, 3, 0, 0x00, 0x0b]),                              # its body: unreachable
}


def check_broken_module(engine, site):
    """The module fails after it is fetched, at each stage: the message names it."""
    for what, data in BROKEN_MODULES.items():
        with pd.served(site, replace={'falquin.wasm': data}) as broken, pd.open_browser(engine) as browser:
            browser.goto(broken)
            text = failure_shown(browser, f'a module with {what}')
            expect('falquin.wasm' in text, f'a module with {what}: the message does not name the module: {text!r}')


def check_opened_from_file(engine, site):
    with pd.open_browser(engine) as browser:
        browser.goto('file://' + os.path.abspath(os.path.join(site, 'index.html')))
        text = failure_shown(browser, 'opened from a file')
        expect('file' in text, 'the message does not say the page is a file')
        expect('python3 -m http.server' in text and 'http://' in text,
               f'opened from a file: the message does not say how to serve the page: {text!r}')


def check_no_webassembly(engine, url):
    with pd.open_browser(engine) as browser:
        browser.require('preload')
        browser.preload('delete window.WebAssembly;')
        browser.goto(url)
        expect('WebAssembly' in failure_shown(browser, 'no WebAssembly'), 'the message does not name WebAssembly')


GRAB_DESKTOP = """
. "$1/scripts/display.sh"
XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR
QT_SCALE_FACTOR=$4 "$2" & game=$!
if window=$(falquin_window $game) && sleep 1 && import -window "$window" "$3/main.png"; then
  xdotool key alt+h
  for _ in $(seq 100); do
    help=$(xdotool search --onlyvisible --name '^Help$' 2>/dev/null | head -1)
    [ -n "$help" ] && break
    sleep 0.1
  done
  [ -n "$help" ] && sleep 1 && import -window "$help" "$3/help.png"
fi
kill $game; wait $game 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"
"""


def desktop_pictures(desktop, work, ratio):
    """The desktop window's client area at start-up and its help window's, at the whole
    scale factor `ratio`, on a virtual display of their own with no window manager (so a
    window is its client area), grabbed by ImageMagick's import."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..')
    display, server = start_xvfb(2400, 1600)
    try:
        subprocess.run(['bash', '-c', GRAB_DESKTOP, 'grab', source, desktop, work, str(ratio)],
                       env=dict(os.environ, DISPLAY=display), check=True, timeout=60,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        stop([server])
    pictures = []
    for name in ('main', 'help'):
        path = os.path.join(work, f'{name}.png')
        expect(os.path.exists(path), f'at ratio {ratio} the desktop\'s {name} window could not be grabbed')
        pictures.append(Image.open(path).convert('RGB'))
    return pictures


def text_boxes(browser, canvas, selector, width):
    """The boxes of the text inside the canvas's window, in its pixels, two pixels larger
    all round so that either window's letters fall inside."""
    return browser.js("""
        const origin = document.getElementById(arguments[0]).getBoundingClientRect();
        const unit = origin.width / arguments[2];
        return [...document.querySelectorAll(arguments[1])].map(e => {
          const b = e.getBoundingClientRect();
          return [(b.left - origin.left) / unit - 2, (b.top - origin.top) / unit - 2,
                  (b.right - origin.left) / unit + 2, (b.bottom - origin.top) / unit + 2];
        });""", canvas, selector, width)


def desktop_differences(ours, theirs, masks, factor=1):
    """The device pixels, as (x, y, page, desktop), where the page's picture differs from
    the desktop window's outside the boxes `masks`, given in the window's pixels."""
    width, height = theirs.size
    return [(x, y, ours.getpixel((x, y)), theirs.getpixel((x, y)))
            for y in range(height) for x in range(width)
            if not any(left <= x / factor < right and top <= y / factor < bottom for left, top, right, bottom in masks)
            and ours.getpixel((x, y)) != theirs.getpixel((x, y))]


def expect_same(ours, theirs, masks, factor, what):
    expect(ours.size == theirs.size, f'{what}: the page shows {ours.size}, the desktop {theirs.size}')
    differ = desktop_differences(ours, theirs, masks, factor)
    expect(not differ, f'{what}: {len(differ)} device pixels outside the text differ from the desktop window '
                       f'(x, y, page, desktop): {differ[:8]}')


def check_desktop_pixels(engine, url, site, facts, shots, desktop):
    """At ratios 1, 2 and 3 the main window and the help window are the desktop's, device
    pixel for device pixel, but for the anti-aliasing of the text and the next figure,
    which each game draws at random: once the game runs, and already (at ratio 1) while
    the page waits for its module."""
    if not os.access(desktop, os.X_OK):
        raise Failure(f'no desktop window built at {desktop!r} (FALQUIN_DESKTOP) to compare with: '
                      'build the test preset first, as scripts/test.sh does')
    for tool in ('Xvfb', 'import', 'xdotool'):
        if not shutil.which(tool):
            raise Failure(f'{tool} is not installed to take the desktop window\'s picture; '
                          'scripts/setup.sh test installs it')
    px, py, pw, ph = facts.raw['areas']['preview']
    width, height = facts.client
    help_width, help_height = facts.raw['help']['client']
    theirs_at_1 = masks_at_1 = None
    for ratio in (1, 2, 3):
        with tempfile.TemporaryDirectory() as work:
            theirs, their_help = desktop_pictures(desktop, work, ratio)
        theirs_at_1 = theirs_at_1 or theirs
        if shots:
            theirs.save(os.path.join(shots, f'desktop-idle-{ratio}.png'))
            their_help.save(os.path.join(shots, f'desktop-help-{ratio}.png'))
        expect(theirs.size == (width * ratio, height * ratio), f'at ratio {ratio} the desktop window is {theirs.size}')
        # A viewport whose height lets the client area be `ratio` device pixels a pixel, no more.
        view = (max(800, 3 * help_width), int(height * (ratio + 0.5) / ratio))
        with watched(engine, width=view[0], height=view[1], ratio=ratio) as browser:
            page = open_page(browser, url, facts)
            ours = page.screen().convert('RGB')
            masks = text_boxes(browser, 'screen', '#falquin button span, #falquin .label', width)
            masks_at_1 = masks_at_1 or masks
            if shots:
                ours.save(os.path.join(shots, f'{engine}-page-idle-{ratio}.png'))
            expect_same(ours, theirs, masks + [[px, py, px + pw, py + ph]], ratio, f'main window at ratio {ratio}')
            browser.click('SpeedButton9')
            page.wait_dialog('help', True, f'help at ratio {ratio}')
            our_help = browser.shot('help-screen').convert('RGB')
            help_masks = text_boxes(browser, 'help-screen', '#help .label, #help button span', help_width)
            if shots:
                our_help.save(os.path.join(shots, f'{engine}-page-help-{ratio}.png'))
            expect(our_help.size == (help_width * ratio, help_height * ratio),
                   f'at ratio {ratio} the page\'s help window is {our_help.size}')
            expect_same(our_help, their_help, help_masks, ratio, f'help window at ratio {ratio}')
    # While the module comes, the buttons show disabled: the rest is the desktop's.
    buttons = [[x, y, x + w, y + h] for x, y, w, h in (facts.raw['controls'][name] for name in facts.buttons)]
    with pd.served(site, hold=('falquin.wasm',)) as waiting, watched(engine, ratio=1) as browser:
        browser.goto(waiting)
        page = bt.Page(browser, facts)
        # The read-outs are empty until the module runs: the running page's boxes hold the desktop's.
        masks = masks_at_1 + [[px, py, px + pw, py + ph]]
        def differ():  # and the line that says the game is loading, once it shows: asked
            # for after the picture is taken, so a line that came in between is masked too
            shown = page.screen().convert('RGB')
            loading = text_boxes(browser, 'screen', '#loading:not([hidden])', width)
            return desktop_differences(shown, theirs_at_1, masks + buttons + loading)
        try:  # the glyphs may come a frame later than the rest
            wait_for('the page waiting for its module to match the desktop window', lambda: not differ(), 10)
        except Failure:
            pass  # the check below says where
        found = differ()
        expect(not found, f'while the page waits for its module, {len(found)} pixels outside the text and '
                          f'the preview differ from the desktop window (x, y, page, desktop): {found[:8]}')
        expect(not page.painted(), 'the preview was drawn with no module')
        faces = browser.js("return [...document.fonts].filter(f => f.family === 'FalquinSans')"
                           ".map(f => `${f.weight} ${f.status}`).sort()")
        expect(faces == ['400 loaded', '700 loaded'] or faces == ['bold loaded', 'normal loaded'],
               f'while the page waits for its module, its text is not in its own fonts: {faces}')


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


def checks(engine, site, url, facts, shots, report):
    """(name, check, arguments) of every check; the names alone need no page."""
    return [
        ('the page\'s Content-Security-Policy', check_policy, site),
        ('focus at start', check_focus_at_start, engine, url, facts),
        ('access keys on other layouts', check_layouts, engine, url, facts),
        ('Ctrl and Meta keys to the browser', check_browser_keys, engine, url, facts),
        ('Tab kept with the game and in a dialog', check_tab, engine, url, facts),
        ('Alt+Left and Alt+Right to the browser', check_history_keys, engine, url, facts),
        ('help closing', check_help_closing, engine, url, facts, report),
        *[(f'phone at ratio {ratio}', check_phone, engine, url, facts, shots, ratio) for ratio in (3, 2)],
        ('redrawn when the ratio changes', check_ratio_change, engine, url, facts),
        ('the factor on both sides of its bounds', check_factor_bounds, engine, url, facts),
        *[(f'whole device pixels at ratio {ratio}', check_whole_pixels, engine, url, facts, shots, ratio)
          for ratio in RATIOS],
        ('load failure: no module', check_no_module, engine, site),
        ('load failure: a broken module', check_broken_module, engine, site),
        ('load failure: opened from a file', check_opened_from_file, engine, site),
        ('load failure: no WebAssembly', check_no_webassembly, engine, url),
        *[(f'notice over the question: {order[0]}, then {order[1]}', check_stacked_dialogs,
           engine, url, facts, shots, order) for order in STACKED_ORDERS],
        # against the desktop window's program, where it is built
        ('both windows against the desktop\'s at ratios 1, 2 and 3', check_desktop_pixels,
         engine, url, site, facts, shots, os.environ.get('FALQUIN_DESKTOP', '')),
    ]


# Where a check cannot apply, by the engine's driver or platform; each check says why if it
# is run there all the same.
NOT_ON = {
    'access_keys_on_other_layouts': ('firefox', 'webkit'),
    'alt_left_and_alt_right_to_the_browser': ('firefox', 'webkit'),
    'notice_over_the_question_enter_then_escape': ('firefox',),
    'load_failure_no_webassembly': ('webkit',),
    'phone_at_ratio_2': ('webkit',),
    'phone_at_ratio_3': ('webkit',),
    'redrawn_when_the_ratio_changes': ('webkit',),
    **{f'whole_device_pixels_at_ratio_{ratio}': ('webkit',)
       for ratio in ('0_8', '0_9', '1_1', '1_25', '1_5', '1_75')},
}


def main():
    names = [name for name, *_ in checks(*[None] * 6)]
    engine, site, shots, facts, report, only = bt.arguments(__doc__, names, NOT_ON)
    with pd.served(site) as url:
        for name, check, *args in checks(engine, site, url, facts, shots, report):
            if bt.selected(only, name):
                report.run(name, check, *args)
    report.close()


if __name__ == '__main__':
    main()
