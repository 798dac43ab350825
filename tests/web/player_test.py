#!/usr/bin/python3
"""The page as players meet it beyond a plain game: access keys on keyboard layouts other
than US as the desktop window takes them, Tab in the game and in dialogs, the browser's
own keys while a dialog is open, targets a finger can hit on phones in both orientations,
a viewport smaller than the game, a module that is slow to come, and a page whose module
or script cannot run.

    player_test.py ENGINE SITE_DIR

ENGINE is chromium, firefox or webkit (page_driver.py). A check that the engine's driver
cannot carry out is reported as not applicable, with the reason. Every wait is bounded
polling."""

import os
import shutil
import subprocess
import sys
import tempfile
from contextlib import contextmanager

sys.dont_write_bytecode = True  # nothing written into the source tree
import browser_test as bt  # noqa: E402
import page_driver as pd  # noqa: E402
from page_driver import wait_for  # noqa: E402

expect = bt.expect

# Recorded in every document before the page's own script (just after it where the
# engine cannot): each keydown's place and whether the page kept it from the browser.
WATCH = """
if (!window.seen) {
  window.seen = {keys: []};
  window.addEventListener('keydown', event => seen.keys.push([event.code, event.defaultPrevented]));
}
"""


@contextmanager
def page_in(engine, url, facts, **settings):
    preload = None if pd.LIMITS[engine].get('preload') else WATCH
    with pd.open_browser(engine, before_load=preload, **settings) as browser:
        browser.goto(url)
        if not preload:
            try:
                browser.js(WATCH)
            except Exception as error:
                # WebKitWebDriver, loaded, once failed to read the result of a script run
                # right after the page loaded ("Could not parse script result"); the
                # watch sets itself up once, so it is simply run again.
                if 'Could not parse script result' not in str(error):
                    raise
                browser.js(WATCH)
        page = bt.Page(browser, facts)
        wait_for('the module to run', page.painted, 30)
        yield browser, page


def pressed(browser, key, code, **modifiers):
    """A keydown as the layout makes it, carrying the layout's `key` at the place `code`,
    dispatched in the page: whether the page kept it from the browser."""
    return not browser.js(
        'const e = new KeyboardEvent("keydown", Object.assign({key: arguments[0], code: arguments[1],'
        ' bubbles: true, cancelable: true}, arguments[2]));'
        'return (document.activeElement || document.body).dispatchEvent(e);', key, code,
        {name + 'Key': on for name, on in modifiers.items()})


# What Alt with a key does in the desktop window, by the letter the layout types on that
# key (the key's place counts only where the layout types no Latin letter), as
# (layout, place, what the layout types there, the state after). German QWERTZ swaps Y
# and Z; Dvorak has O on the key where QWERTY has S, P where QWERTY has R, and so on.
LAYOUT_KEYS = (
    ('Dvorak', 'KeyS', 'o', 'idle'),
    ('Dvorak', 'Semicolon', 's', 'running'),
    ('Dvorak', 'KeyP', 'l', 'running'),
    ('Dvorak', 'KeyR', 'p', 'paused'),
    ('Dvorak', 'KeyI', 'c', 'question'),
    ('Dvorak', 'KeyN', 'b', 'question'),
    ('Dvorak', 'KeyL', 'n', 'paused'),
    ('German', 'Quote', 'ä', 'paused'),
    ('German', 'KeyC', 'c', 'question'),
    ('German', 'KeyY', 'z', 'question'),
    ('German', 'KeyZ', 'y', 'ended'),
)


def state_of(page):
    browser = page.browser
    if not browser.js("return document.getElementById('ended').hidden"):
        return 'ended'
    for dialog in ('question', 'help', 'notice'):
        if page.dialog_open(dialog):
            return dialog
    enabled = page.enabled()
    return next((name.lower() for name, state in page.facts.states.items() if state == enabled), 'unknown')


def check_layout_keys(engine, url, facts, real):
    """German and Dvorak with the desktop's answers: by events dispatched in the page on
    every engine, and by the browser's own key input where its driver takes a layout's
    key and place (Chromium)."""
    with page_in(engine, url, facts) as (browser, page):
        if real:
            browser.require('layout')
        expect(state_of(page) == 'idle', f'the page starts {state_of(page)}, not idle')
        for layout, code, typed, after in LAYOUT_KEYS:
            if real:
                send_real_alt_key(browser, code, typed)
            else:
                pressed(browser, typed, code, alt=True)
            what = f'Alt with {typed!r} at {code} on {layout}'
            try:
                wait_for(f'{what} to leave the page {after}', lambda: state_of(page) == after, 3)
            except AssertionError:
                raise AssertionError(f'{what}: the page is {state_of(page)}, the desktop window {after}') from None


def send_real_alt_key(browser, code, typed):
    """Alt and the key, as Chromium's input takes them from a keyboard of that layout."""
    def send(kind, place, key, modifiers, vk):
        browser.cdp('Input.dispatchKeyEvent', type=kind, code=place, key=key, modifiers=modifiers,
                    windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)
    vk = ord(typed.upper()) if typed.isascii() and typed.isalpha() else 0xDE
    send('rawKeyDown', 'AltLeft', 'Alt', 1, 18)
    send('rawKeyDown', code, typed, 1, vk)
    send('keyUp', code, typed, 1, vk)
    send('keyUp', 'AltLeft', 'Alt', 0, 18)


def kept(browser, code):
    keys = [k for k in browser.js('return seen.keys') if k[0] == code]
    expect(keys, f'no keydown at {code} reached the page')
    return keys[-1][1]


def check_tab(engine, url, facts):
    """Tab and Shift+Tab do nothing in the game, which keeps the keyboard; in a dialog they
    go round its buttons, also as WebKit reports Shift+Tab (key "Unidentified")."""
    with page_in(engine, url, facts) as (browser, page):
        browser.click(facts.button('Start'))
        page.wait_glass('the figure', lambda cells: len(cells) == 4, 10)
        browser.click(facts.button('Pause'))
        for modifiers in ((), ('Shift',)):
            browser.key('Tab', *modifiers)
            name = '+'.join(modifiers + ('Tab',))
            expect(kept(browser, 'Tab'), f'{name} in the game went to the browser')
            active = browser.js('return document.activeElement.id')
            expect(active == 'falquin', f'{name} took the focus to {active!r}')
        browser.key('KeyC', 'Alt')
        page.wait_dialog('question', True, 'the close question')
        focused = "return document.activeElement.value"
        expect(browser.js(focused) == 'yes', f'the question opens with {browser.js(focused)!r} focused')
        for modifiers, after in (((), 'no'), ((), 'yes'), (('Shift',), 'no'), (('Shift',), 'yes')):
            browser.key('Tab', *modifiers)
            expect(browser.js(focused) == after, f'{"+".join(modifiers + ("Tab",))} in the question '
                   f'focused {browser.js(focused)!r}, not {after!r}')
        expect(pressed(browser, 'Unidentified', 'Tab', shift=True), 'WebKit\'s Shift+Tab left to the browser')
        expect(browser.js(focused) == 'no', f'WebKit\'s Shift+Tab focused {browser.js(focused)!r}, not No')
        browser.key('Escape')
        page.wait_dialog('question', False, 'Escape to answer No')


def check_keyboard_in_a_window(engine, url, facts):
    """A player's browser: a window with its toolbar under a window manager, the keys a
    keyboard's (XTest). Alt+S starts; after Tab and after Shift+Tab, Left still moves the
    figure, the keys staying with the game and not going to the toolbar; Alt+P pauses;
    in the close question Tab goes to No and Escape answers it."""
    with desktop_module().Desktop('openbox') as desktop, \
            pd.open_browser(engine, desktop=desktop.environment()) as browser:
        # Opened as a player opens it, by its address typed into the address bar.
        window = wait_for('the browser\'s window to take the keys', desktop.active_window, 20)
        has_keys = 'return document.hasFocus()'
        desktop.key('ctrl+l')
        wait_for('the address bar to take the keys', lambda: not browser.js(has_keys), 10)
        desktop.type(url)
        desktop.key('Return')
        wait_for('the page to open from the address bar', lambda: browser.location().startswith(url), 20)
        if engine == 'webkit':
            # WebKit's MiniBrowser keeps the keys in its address bar; a player clicks the
            # page, here its face just above the window's bottom edge.
            x, y, width, height = desktop.client_geometry(window)
            desktop.click(x + width // 2, y + height - 30)
        wait_for('the page to take the keys', lambda: browser.js(has_keys), 10)
        page = bt.Page(browser, facts)
        wait_for('the module to run', page.painted, 30)
        desktop.key('alt+s')
        page.expect_state('Running', 'after Alt+S from the keyboard')
        cells = page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
        for tab in ('Tab', 'shift+Tab'):
            desktop.key(tab)
            # The first Left may reach the page before the browser has acted on the Tab
            # (it asks the page first); the second comes after.
            for _ in range(2):
                left = min(c for _, c in cells)
                desktop.key('Left')
                cells = page.wait_glass(f'Left after {tab} to move the figure from column {left}',
                                        lambda cells: len(cells) == 4 and min(c for _, c in cells) == left - 1, 5)
            expect(browser.js(has_keys), f'{tab} took the keys from the page')
        desktop.key('alt+p')
        page.expect_state('Paused', 'after Alt+P from the keyboard')
        desktop.key('alt+c')
        page.wait_dialog('question', True, 'Alt+C to ask the close question')
        desktop.key('Tab')
        wait_for('Tab in the question to focus No',
                 lambda: browser.js('return document.activeElement.value') == 'no', 5)
        desktop.key('esc')
        page.wait_dialog('question', False, 'Escape to answer the question')
        page.expect_state('Paused', 'after the question was answered No')


def desktop_module():
    """The system tests' desktop (a virtual X server, a window manager, XTest input)."""
    sys.path.insert(0, os.path.join(pd.HERE, '..', 'system'))
    import desktop
    return desktop


# The browser's keys, which a dialog must leave to it: reload, back, home, full screen,
# developer tools, the address bar, the menu, and the move between the browser's parts.
BROWSER_KEYS = (('F5', 'F5', {}), ('ArrowLeft', 'ArrowLeft', {'alt': True}), ('Home', 'Home', {'alt': True}),
                ('F11', 'F11', {}), ('F12', 'F12', {}), ('d', 'KeyD', {'alt': True}),
                ('f', 'KeyF', {'alt': True}), ('l', 'KeyL', {'ctrl': True}), ('F6', 'F6', {}))


def check_browser_keys_in_dialogs(engine, url, facts):
    """With the question or the help window open, only the dialog's own keys are taken."""
    with page_in(engine, url, facts) as (browser, page):
        for opener, dialog in (('KeyC', 'question'), ('KeyH', 'help')):
            browser.key(opener, 'Alt')
            page.wait_dialog(dialog, True, f'the {dialog}')
            taken = [f'{"+".join(m.title() for m in mods)}{"+" if mods else ""}{key}'
                     for key, code, mods in BROWSER_KEYS if pressed(browser, key, code, **mods)]
            expect(not taken, f'the {dialog} kept the browser\'s keys {taken}')
            expect(page.dialog_open(dialog), f'a browser key closed the {dialog}')
            browser.key('Escape')
            page.wait_dialog(dialog, False, f'Escape to close the {dialog}')
            expect(state_of(page) == 'idle', f'the {dialog} answered a browser key: the page is {state_of(page)}')


# Phones in both orientations: the viewport in CSS pixels and the device pixel ratio.
# In landscape the game's pixel is one CSS pixel, and its buttons' faces are under 24.
PHONES = ((844, 390, 3), (390, 844, 3), (640, 360, 2), (360, 640, 2))
TARGET = 24

# The hit area of an element: tried at the middle of every device pixel around it (where
# a touch lands), the points where the element (or its child) takes the pointer; the
# width and height of their box, and whether a square of TARGET CSS pixels lies wholly
# among them.
HIT_AREA = """
const element = document.querySelector(arguments[0]), side = arguments[1], step = 1 / devicePixelRatio;
const box = element.getBoundingClientRect();
const [x0, y0] = [Math.floor((box.left - 16) / step), Math.floor((box.top - 16) / step)];
const [w, h] = [Math.ceil((box.right + 16) / step) - x0, Math.ceil((box.bottom + 16) / step) - y0];
const sum = Array.from({length: h + 1}, () => new Int32Array(w + 1));
let l = Infinity, r = -Infinity, t = Infinity, b = -Infinity;
for (let j = 0; j < h; ++j) for (let i = 0; i < w; ++i) {
  const at = document.elementFromPoint((x0 + i + 0.5) * step, (y0 + j + 0.5) * step);
  const hit = !!at && (at === element || element.contains(at)) ? 1 : 0;
  if (hit) { l = Math.min(l, i); r = Math.max(r, i); t = Math.min(t, j); b = Math.max(b, j); }
  sum[j + 1][i + 1] = hit + sum[j][i + 1] + sum[j + 1][i] - sum[j][i];
}
if (l === Infinity) return null;
const n = Math.ceil(side / step - 1e-6);
let square = false;
for (let j = 0; j + n <= h && !square; ++j) for (let i = 0; i + n <= w; ++i)
  if (sum[j + n][i + n] - sum[j][i + n] - sum[j + n][i] + sum[j][i] === n * n) { square = true; break; }
return [(r - l + 1) * step, (b - t + 1) * step, square];
"""


def hit_areas(browser, selectors):
    out = {}
    for selector in selectors:
        area = browser.js(HIT_AREA, selector, TARGET)
        expect(area is not None, f'{selector} takes the pointer nowhere')
        out[selector] = area
    return out


def expect_targets(browser, selectors, where):
    small = {s: a for s, a in hit_areas(browser, selectors).items() if not a[2]}
    expect(not small, f'{where}: targets that hold no {TARGET} x {TARGET} CSS px square: ' +
           ', '.join(f'{s} (within {w:.2f} x {h:.2f})' for s, (w, h, _) in small.items()))


def require_viewport(browser, width, height):
    seen = browser.js('return [innerWidth, innerHeight]')
    if seen != [width, height]:
        raise pd.NotApplicable(f'the browser\'s window cannot make a {width} x {height} viewport here '
                               f'(it makes {seen[0]} x {seen[1]})')


def check_phone_targets(engine, url, facts, width, height, ratio):
    """Every button, the help window's close box and Cancel, and the question's Yes and No
    take a finger over at least 24 x 24 CSS pixels; the faces keep their size."""
    with page_in(engine, url, facts, width=width, height=height, ratio=ratio) as (browser, page):
        where = f'{width} x {height} at {ratio}'
        require_viewport(browser, width, height)
        unit = browser.js("return document.getElementById('falquin').dataset.scale / devicePixelRatio")
        for name in facts.buttons:
            _, _, w, h = browser.rect(name)
            place = facts.raw['controls'][name]
            expect(abs(w - place[2] * unit) < 0.01 and abs(h - place[3] * unit) < 0.01,
                   f'{where}: the face of {name} is {w} x {h}, not its place at {unit} CSS px a pixel')
        expect_targets(browser, [f'#{name}' for name in facts.buttons], where)
        browser.key('KeyH', 'Alt')
        page.wait_dialog('help', True, 'the help window')
        expect_targets(browser, ['#help .close-box', f'#{facts.help_cancel_id}'], f'{where}, help')
        browser.key('Escape')
        page.wait_dialog('help', False, 'Escape to close help')
        browser.key('KeyC', 'Alt')
        page.wait_dialog('question', True, 'the close question')
        expect_targets(browser, ['#question button[value=yes]', '#question button[value=no]'], f'{where}, question')
        browser.key('Escape')


def inside_viewport(browser, element):
    left, top, width, height = browser.rect(element)
    view = browser.js('return [document.documentElement.clientWidth, document.documentElement.clientHeight]')
    return left >= 0 and top >= 0 and left + width <= view[0] + 0.01 and top + height <= view[1] + 0.01


def check_turned_with_help(engine, url, facts):
    """A phone turned with the help window open: the window is placed again, whole in
    the new viewport; and its name is its title, as the desktop's window's."""
    with page_in(engine, url, facts, width=390, height=844, ratio=3) as (browser, page):
        require_viewport(browser, 390, 844)
        browser.key('KeyH', 'Alt')
        page.wait_dialog('help', True, 'the help window')
        for width, height in ((844, 390), (390, 844), (640, 360)):
            browser.viewport(width, height)
            wait_for(f'the help window whole in a {width} x {height} viewport',
                     lambda: inside_viewport(browser, 'help'), 5)
        if engine == 'chromium':
            names = [node.get('name', {}).get('value') for node in
                     browser.cdp('Accessibility.getFullAXTree')['nodes'] if node.get('role', {}).get('value') == 'dialog']
            expect(names == [facts.texts['HelpTitle']], f'the help window is named {names}, not '
                   f'{facts.texts["HelpTitle"]!r} as the desktop\'s')


def check_small_viewport(engine, url, facts):
    """A viewport smaller than the game at its smallest scrolls to every part of it: each
    button can be brought into view and clicked."""
    with page_in(engine, url, facts, width=200, height=260) as (browser, page):
        for what in ('Start', 'Help'):
            name = facts.button(what)
            browser.js('document.getElementById(arguments[0]).scrollIntoView({block: "center", inline: "center"})', name)
            wait_for(f'{what} scrolled into view', lambda: inside_viewport(browser, name), 5)
            browser.click(name)
        page.wait_dialog('help', True, 'a click on Help, scrolled to')
        expect(page.enabled() == facts.states['Running'], 'a click on Start, scrolled to, did not start the game')
        browser.key('Escape')
        page.wait_dialog('help', False, 'Escape to close help')
        name = facts.button('Close')
        browser.js('document.getElementById(arguments[0]).scrollIntoView({block: "center", inline: "center"})', name)
        wait_for('Close scrolled into view', lambda: inside_viewport(browser, name), 5)
        scrolled = browser.js('return [scrollX, scrollY]')
        expect(scrolled[1] > 0, f'the page did not scroll to Close: {scrolled}')


def check_no_worker_while_shown(engine, url, facts):
    """While the page is shown the game's timer is the page's own: its worker, which keeps
    the pace only a hidden page needs, is not started."""
    with page_in(engine, url, facts) as (browser, page):
        browser.click(facts.button('Start'))
        page.wait_glass('the first figure', lambda cells: len(cells) == 4, 10)
        before = page.glass()
        page.wait_glass('the figure to fall a row', lambda cells: cells != before, 3 * facts.interval + 5)
        workers = browser.js("return performance.getEntriesByType('resource')"
                             ".filter(e => e.name.endsWith('falquin-timer.js')).length")
        expect(workers == 0, 'the timer\'s worker was started while the page is shown')


def check_webkit_zoom(engine, url, facts):
    """WebKit's own page zoom, by its keys: the glass stays on whole device pixels, each
    of the game's pixels a square of them, as the page's canvas holds it."""
    if engine != 'webkit':
        raise pd.NotApplicable('this engine\'s zoom reaches the page as its device pixel ratio, '
                               'which the page test tries')
    if not shutil.which('xdotool'):
        raise pd.NotApplicable('xdotool is not installed to press the browser\'s zoom keys')
    with page_in(engine, url, facts) as (browser, page):
        env = dict(os.environ, DISPLAY=browser.display)
        subprocess.run(['xdotool', 'mousemove', '20', '200', 'click', '1'], env=env, check=True)
        wide = browser.js('return innerWidth')
        for zoomed in range(1, 3):
            subprocess.run(['xdotool', 'key', 'ctrl+plus'], env=env, check=True)
            wait_for(f'the page zoomed in {zoomed} times', lambda: browser.js('return innerWidth') < wide, 10)
            wide = browser.js('return innerWidth')
            shot = browser.screenshot().convert('RGB')
            per_css = shot.width / wide  # device pixels a CSS pixel, as the screenshot shows
            left, top, width, _ = browser.rect('screen')
            factor = int(browser.js("return document.getElementById('falquin').dataset.scale"))
            expect(abs(width * per_css - facts.client[0] * factor) < 1,
                   f'zoomed {zoomed} times, the game is {width * per_css:.2f} device pixels wide, '
                   f'not {facts.client[0]} pixels at factor {factor}')
            gx, gy, gw, gh = facts.areas['glass']
            x, y = round(left * per_css), round(top * per_css)
            shown = shot.crop((x + gx * factor, y + gy * factor, x + (gx + gw) * factor, y + (gy + gh) * factor))
            painted = bt.scaled(page.buffer().convert('RGB').crop((gx, gy, gx + gw, gy + gh)), factor)
            found = bt.differences(shown, painted)
            expect(not found, f'zoomed {zoomed} times, the glass is not on whole device pixels: {found}')


# A file server for a copy of the site: it holds back the module for `delay` seconds,
# and sends `policy` as a Content-Security-Policy header if it is given.
SERVER = r'''
import functools, http.server, sys, time
port, folder, delay, policy = int(sys.argv[1]), sys.argv[2], float(sys.argv[3]), sys.argv[4]
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.lstrip('/').split('?')[0] == 'falquin.wasm':
            time.sleep(delay)
        return super().do_GET()
    def end_headers(self):
        if policy:
            self.send_header('Content-Security-Policy', policy)
        super().end_headers()
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder)).serve_forever()
'''


@contextmanager
def served_as(site, delay=0, policy='', module=None):
    """The site served from a copy, its module replaced by the bytes `module` if given."""
    with tempfile.TemporaryDirectory(prefix='falquin-site-') as copy:
        shutil.copytree(site, copy, dirs_exist_ok=True)
        if module is not None:
            with open(os.path.join(copy, 'falquin.wasm'), 'wb') as out:
                out.write(module)
        port = pd.free_port()
        server = subprocess.Popen([sys.executable, '-c', SERVER, str(port), copy, str(delay), policy],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            pd.wait_for_port(port, server, 'the file server')
            yield f'http://127.0.0.1:{port}/'
        finally:
            server.terminate()
            server.wait(timeout=10)


def main_buttons_disabled(browser):
    return browser.js("return [...document.querySelectorAll('#falquin button')].every(b => b.disabled)")


def check_slow_module(engine, site, facts):
    """While the module comes, every button shows disabled and a line says the game is
    loading; once it runs the line goes and the game plays."""
    with served_as(site, delay=4) as url, pd.open_browser(engine) as browser:
        browser.goto(url)
        page = bt.Page(browser, facts)
        expect(main_buttons_disabled(browser), 'a button looks enabled before the module runs')
        line = wait_for('the loading line', lambda: browser.js(
            "const l = document.getElementById('loading'); return !l.hidden && l.textContent"), 10)
        expect('loading' in line.lower(), f'the line while the module comes says {line!r}')
        expect(not page.painted() and main_buttons_disabled(browser), 'the game ran before its module came')
        wait_for('the module to run', page.painted, 30)
        expect(browser.js("return document.getElementById('loading').hidden"), 'the loading line stays')
        browser.click(facts.button('Start'))
        page.expect_state('Running', 'after Start, once the module came')


def failure_text(browser, what):
    text = wait_for(f'{what}: the failure message', lambda: browser.js(
        "const m = document.getElementById('failed'); return !m.hidden && m.textContent"), 30)
    expect(main_buttons_disabled(browser), f'{what}: a button looks enabled')
    return text


def check_failures(engine, site):
    """Each cause has its own message, which says what to do for it, and only the page
    opened from a file is told to be served over http."""
    cases = (
        ('a broken module', {'module': b'\0asm\1\0\0\0broken'}, 'broken'),
        ('no module', {'module': None, 'missing': True}, '404'),
        ('a policy without WebAssembly', {'policy': 'WASM'}, 'Content-Security-Policy'),
    )
    for what, how, says in cases:
        with tempfile.TemporaryDirectory(prefix='falquin-site-') as work:
            source = site
            if how.get('missing'):
                source = os.path.join(work, 'site')
                shutil.copytree(site, source)
                os.remove(os.path.join(source, 'falquin.wasm'))
            policy = page_policy(site).replace(" 'wasm-unsafe-eval'", '') if how.get('policy') else ''
            with served_as(source, policy=policy, module=how.get('module')) as url, pd.open_browser(engine) as browser:
                browser.goto(url)
                text = failure_text(browser, what)
                expect(says in text, f'{what}: the message does not say {says!r}: {text!r}')
                expect('http.server' not in text, f'{what}: the message tells a served page to be served: {text!r}')


def page_policy(site):
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as page:
        text = page.read()
    marker = 'http-equiv="Content-Security-Policy" content="'
    start = text.index(marker) + len(marker)
    return text[start:text.index('"', start)]


def check_script_blocked(engine, site, facts):
    """Under a server's policy that lets nothing run, a static line says why and the
    buttons look disabled."""
    with served_as(site, policy="default-src 'none'") as url, pd.open_browser(engine) as browser:
        browser.goto(url)
        line = wait_for('the page to be there', lambda: browser.js(
            "const l = document.getElementById('no-script'); return l && l.textContent"), 10)
        expect('script' in line.lower(), f'the line where the script cannot run says {line!r}')
        expect(main_buttons_disabled(browser), 'a button looks enabled where the script cannot run')


def served_check(check, *args):
    """A check that takes the page's address, run against the site served for it alone."""
    def run(engine, site, facts):
        with pd.served(site) as url:
            check(engine, url, facts, *args)
    return run


CHECKS = [
    ('access keys on German and Dvorak, dispatched', served_check(check_layout_keys, False)),
    ('access keys on German and Dvorak, from the browser\'s input', served_check(check_layout_keys, True)),
    ('Tab and Shift+Tab in the game and in a dialog', served_check(check_tab)),
    ('the keyboard in a browser window', served_check(check_keyboard_in_a_window)),
    ('browser keys with a dialog open', served_check(check_browser_keys_in_dialogs)),
    *[(f'targets on {phone[0]} x {phone[1]} at {phone[2]}', served_check(check_phone_targets, *phone))
      for phone in PHONES],
    ('a phone turned with help open', served_check(check_turned_with_help)),
    ('a viewport smaller than the game', served_check(check_small_viewport)),
    ('no timer worker while shown', served_check(check_no_worker_while_shown)),
    ('WebKit\'s page zoom', served_check(check_webkit_zoom)),
    ('a slow module', check_slow_module),
    ('failures by cause', lambda engine, site, facts: check_failures(engine, site)),
    ('a script that cannot run', check_script_blocked),
]


# Where a check cannot apply, by the engine's driver or platform; each check says why if it
# is run there all the same.
NOT_ON = {
    'webkit_s_page_zoom': ('chromium', 'firefox'),
    'access_keys_on_german_and_dvorak_from_the_browser_s_input': ('firefox', 'webkit'),
    'a_phone_turned_with_help_open': ('webkit',),
    'targets_on_360_x_640_at_2': ('webkit',),
    'targets_on_390_x_844_at_3': ('webkit',),
}


def main():
    bt.run_checks(__doc__, CHECKS, NOT_ON)


if __name__ == '__main__':
    main()
