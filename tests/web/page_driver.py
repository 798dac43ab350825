"""The built page in a real browser, one API over three engines, for the browser tests and
the page's benchmark:

    chromium   Debian's chromium through chromedriver (selenium), input and emulation
               through the DevTools protocol
    firefox    Debian's firefox-esr over WebDriver BiDi, through puppeteer-core in
               firefox_bridge.mjs (no geckodriver, no browser download)
    webkit     WebKitGTK's MiniBrowser through WebKitWebDriver (selenium as a generic
               remote end), on a virtual display of its own

A test opens a browser with `open_browser(engine, ...)` and uses only the methods of
`Browser`: keys by physical code, clicks, touch taps, viewport size and device pixel
ratio, screenshots in device pixels, and script evaluation. What an engine's driver
cannot do is in `LIMITS`; `Browser.cannot(feature)` says why, and a test reports that
check as not applicable on that engine instead of pretending it passed.

Browser zoom reaches a page only as a device pixel ratio and a CSS viewport (110 % zoom on
a 1000-pixel-wide window is devicePixelRatio 1.1 and innerWidth 909), and none of the
drivers has a zoom command, so `zoom()` sets exactly that.

Every wait is bounded polling (testkit.wait_for); nothing assumes how fast the machine is."""

import atexit
import base64
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
from contextlib import contextmanager


sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
from testkit import STARTING, Failure, load_factor, load_image, start_xvfb, stop, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINES = ('chromium', 'firefox', 'webkit')

# What each engine's driver cannot do here, and why.
LIMITS = {
    'chromium': {},
    'firefox': {
        'layout': 'WebDriver BiDi key actions carry only the typed character; Firefox derives '
                  'KeyboardEvent.code from it as on a US layout, so a layout whose key types '
                  'another character cannot be played',
        'activation': 'Firefox\'s remote agent fires Enter and Space at a focused button but '
                      'not the button\'s activation (its click), which a player\'s key gets',
    },
    'webkit': {
        'layout': 'WebDriver key actions carry only the typed character; WebKitGTK derives '
                  'KeyboardEvent.code from it as on a US layout',
        'ratio': 'WebKitGTK on X11 scales by whole factors only (GDK_SCALE), set when the '
                 'browser starts; there is no emulation of a fractional device pixel ratio',
        'touch': 'WebKitWebDriver delivers touch pointer actions as mouse events, and '
                 'WebKitGTK has no touch emulation',
        'console': 'WebKitWebDriver has no way to read the console',
        'preload': 'WebKitWebDriver cannot run a script in a document before the page\'s own',
    },
}


class NotApplicable(Exception):
    """A check that this engine's driver cannot carry out; the message says why."""


# Physical key code: (KeyboardEvent.key on a US layout, Windows virtual key code).
KEYS = {'Space': (' ', 32), 'Enter': ('Enter', 13), 'Escape': ('Escape', 27), 'Tab': ('Tab', 9),
        'Backspace': ('Backspace', 8),
        'ArrowLeft': ('ArrowLeft', 37), 'ArrowUp': ('ArrowUp', 38),
        'ArrowRight': ('ArrowRight', 39), 'ArrowDown': ('ArrowDown', 40),
        'AltLeft': ('Alt', 18), 'ControlLeft': ('Control', 17), 'ShiftLeft': ('Shift', 16),
        'MetaLeft': ('Meta', 91)}
KEYS.update({f'Key{c}': (c.lower(), ord(c)) for c in 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'})
KEYS.update({f'Digit{d}': (d, ord(d)) for d in '0123456789'})
MODIFIERS = {'Alt': 'AltLeft', 'Control': 'ControlLeft', 'Shift': 'ShiftLeft', 'Meta': 'MetaLeft'}


# The longest temporary folder a browser's sockets still fit under (sun_path holds 108
# bytes with its final NUL; Chromium adds 46 of its own).
MAX_TEMP_PATH = 60


def use_private_temp():
    """Gives this process and every browser, driver and server it starts a temporary
    folder of its own, removed when the process ends, so that what a browser leaves
    behind (Chromium's profile folders, a driver's files) goes with it. Its parent is
    TMPDIR, which CTest points into the build tree, so even a test killed by its time
    limit leaves nothing in /tmp. A request to end (SIGTERM) ends the test as a failure
    would, closing its browsers and servers on the way."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(f'ended by signal {signal.SIGTERM}'))
    parent = os.environ.get('TMPDIR')
    if parent:
        os.makedirs(parent, exist_ok=True)
        # Chromium binds its singleton socket at TMPDIR/.org.chromium.Chromium.XXXXXX/
        # SingletonSocket, and a socket's path has 108 bytes at most: from a checkout deep
        # in a home folder the build tree is too far down, and the folder goes to the
        # system's temporary folder instead (still removed when the test ends).
        if len(os.path.abspath(parent)) + len('/falquin-web-xxxxxxxx') > MAX_TEMP_PATH:
            parent = '/tmp'
    folder = tempfile.mkdtemp(prefix='falquin-web-', dir=parent)
    os.environ['TMPDIR'] = tempfile.tempdir = folder
    atexit.register(shutil.rmtree, folder, ignore_errors=True)


def find_executable(*names):
    for name in names:
        path = shutil.which(name) or next((f'{d}/{name}' for d in ('/usr/bin', '/usr/lib/chromium')
                                           if os.path.exists(f'{d}/{name}')), None)
        if path:
            return path
    raise RuntimeError(f'none of {names} is installed: run scripts/setup.sh test')


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def wait_for_port(port, process, what):
    def listening():
        if process.poll() is not None:
            raise RuntimeError(f'{what} exited with status {process.returncode}')
        try:
            socket.create_connection(('127.0.0.1', port), timeout=1).close()
            return True
        except OSError:
            return False
    wait_for(f'{what} to listen on port {port}', listening, 30)


# A file server that answers every request but those for the files it is given, which
# it holds unanswered (for at most ten minutes), so that a page waits for them.
HOLDING_SERVER = r'''
import functools, http.server, sys, time
port, folder, held = int(sys.argv[1]), sys.argv[2], set(sys.argv[3:])
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.lstrip('/').split('?')[0] in held:
            time.sleep(600)
            return self.send_error(503)
        return super().do_GET()
    def log_message(self, *args):
        pass
http.server.ThreadingHTTPServer(('127.0.0.1', port), functools.partial(Handler, directory=folder)).serve_forever()
'''


@contextmanager
def served(site, leave_out=(), hold=(), replace=None):
    """`python3 -m http.server` on a free loopback port, serving the built page; the files
    named in `leave_out` are not served (a copy of the site without them is), those in
    `replace` ({name: bytes}) are served with other bytes, and requests for those named
    in `hold` are never answered."""
    with tempfile.TemporaryDirectory(prefix='falquin-site-') as copy:
        if leave_out or replace:
            shutil.copytree(site, copy, dirs_exist_ok=True)
            for name in leave_out:
                os.remove(os.path.join(copy, name))
            for name, data in (replace or {}).items():
                with open(os.path.join(copy, name), 'wb') as out:
                    out.write(data)
            site = copy
        port = free_port()
        command = ([sys.executable, '-c', HOLDING_SERVER, str(port), site, *hold] if hold else
                   [sys.executable, '-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, str(port)])
        server = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for_port(port, server, 'the file server')
            yield f'http://127.0.0.1:{port}/'
        finally:
            server.terminate()
            server.wait(timeout=10)


class Browser:
    """One browser with one page. Coordinates are CSS pixels of the viewport; screenshots
    are in device pixels."""

    engine = None

    def __init__(self, width, height, ratio, touch, desktop=None):
        self.width, self.height, self.ratio, self.touch = width, height, ratio, touch
        self.desktop = desktop
        if desktop:  # the window's own viewport, whatever it is
            self.width = self.height = None

    # What the engine cannot do.
    def cannot(self, feature):
        """Why this engine's driver cannot do `feature` ('layout', 'ratio', 'touch',
        'console', 'preload', 'activation'), or None when it can."""
        return LIMITS[self.engine].get(feature)

    def require(self, feature):
        why = self.cannot(feature)
        if why:
            raise NotApplicable(why)

    # The page.
    def goto(self, url):
        raise NotImplementedError

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page, a promise awaited; the value
        must be JSON."""
        raise NotImplementedError

    def js(self, body, *args):
        """Runs a function body with `arguments` bound to args and returns its value."""
        return self.evaluate(f'(function () {{ {body} }}).apply(null, {json.dumps(list(args))})')

    def console(self):
        """The console messages since the last call (errors, warnings and logs)."""
        raise NotImplementedError

    # Input.
    def key(self, code, *modifiers, typed=None):
        """Presses and releases the key at physical position `code` (KeyboardEvent.code)
        with the modifiers held ('Alt', 'Control', 'Shift', 'Meta'). `typed` is the
        character a non-US layout types on that key (KeyboardEvent.key)."""
        if code not in KEYS:
            raise ValueError(f'no key {code}')
        if typed is not None and typed != KEYS[code][0]:
            self.require('layout')
        held = [MODIFIERS[m] for m in modifiers]
        self._key_down_up(code, held, typed if typed is not None else KEYS[code][0])

    def keys(self, *codes):
        for code in codes:
            self.key(code)

    def rect(self, element):
        """The box of an element, named by its id or a CSS selector: (left, top, width,
        height) in CSS pixels of the viewport."""
        box = self.js(
            'const e = document.getElementById(arguments[0]) || document.querySelector(arguments[0]);'
            'if (!e) return null; const r = e.getBoundingClientRect();'
            'return [r.left, r.top, r.width, r.height];', element)
        if box is None:
            raise AssertionError(f'the page has no element {element}')
        return tuple(box)

    def centre(self, element_id):
        left, top, width, height = self.rect(element_id)
        return left + width / 2, top + height / 2

    def click(self, element_id):
        self.click_at(*self.centre(element_id))

    def tap(self, element_id):
        self.tap_at(*self.centre(element_id))

    def click_at(self, x, y):
        raise NotImplementedError

    def tap_at(self, x, y):
        self.touch_path([(x, y)])

    def touch_path(self, points, pause=0.02):
        """One finger put down at the first point (CSS pixels of the viewport), moved
        through the others, `pause` seconds apart, and lifted."""
        raise NotImplementedError

    def location(self):
        return self.js('return location.href')

    # Size, ratio, zoom.
    def viewport(self, width, height, ratio=None):
        """Sets the viewport to width x height CSS pixels at a device pixel ratio."""
        ratio = self.ratio if ratio is None else ratio
        self._viewport(width, height, ratio)
        self.width, self.height, self.ratio = width, height, ratio
        wait_for(f'the page to see a {width} x {height} viewport at ratio {ratio}',
                 lambda: (lambda w, h, r: [w, h] == [width, height] and abs(r - ratio) < 1e-6)(
                     *self.js('return [innerWidth, innerHeight, devicePixelRatio]')), 10)

    def zoom(self, percent, window=(900, 600), ratio=1):
        """What browser zoom does to the page: the device pixel ratio times the zoom, the
        window's device pixels shared out among fewer CSS pixels."""
        factor = percent / 100
        self.viewport(round(window[0] / factor), round(window[1] / factor), ratio * factor)

    # Pictures.
    def screenshot(self):
        """The viewport in device pixels, as an RGB image."""
        return load_image(self._screenshot_png())

    def shot(self, element_id='falquin'):
        """The element's box cut from a screenshot, in device pixels."""
        image = self.screenshot()
        left, top, width, height = self.rect(element_id)
        scale = image.width / (self.width or self.js('return innerWidth'))
        x, y = round(left * scale), round(top * scale)
        return image.crop((x, y, x + round(width * scale), y + round(height * scale)))

    def close(self):
        raise NotImplementedError


class ChromiumBrowser(Browser):
    engine = 'chromium'

    def __init__(self, width, height, ratio, touch, desktop=None, profile=None):
        super().__init__(width, height, ratio, touch, desktop)
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = find_executable('chromium', 'chromium-browser')
        # The sandbox cannot start as root, where the tests may run; a player's browser
        # is not root's and keeps it.
        if desktop:
            arguments = ('--no-sandbox', '--window-position=0,0', '--window-size=1000,800', '--no-first-run')
        else:
            arguments = ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=1400,1000',
                         '--no-first-run', '--disable-extensions', '--disable-component-update',
                         '--hide-scrollbars',
                         # The ratio the browser starts at is its own, as a display's would
                         # be; later changes are emulated.
                         f'--force-device-scale-factor={ratio}')
        for argument in arguments:
            options.add_argument(argument)
        if profile:
            options.add_argument(f'--user-data-dir={profile}')
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        service = Service(find_executable('chromedriver'), env=desktop)
        try:
            self.driver = webdriver.Chrome(service=service, options=options)
        except BaseException:  # also an end asked for while the driver starts
            service.stop()
            raise
        if touch:
            self.cdp('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        if not desktop:
            self._viewport(width, height, ratio)

    def cdp(self, command, **params):
        return self.driver.execute_cdp_cmd(command, params)

    def _viewport(self, width, height, ratio):
        self.cdp('Emulation.setDeviceMetricsOverride', width=width, height=height,
                 deviceScaleFactor=ratio, mobile=self.touch)
        # Headless Chromium draws a frame, in which the page sees the change, only when
        # something asks for one.
        self._screenshot_png()

    def preload(self, source):
        self.cdp('Page.addScriptToEvaluateOnNewDocument', source=source)

    def goto(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        result = self.cdp('Runtime.evaluate', expression=expression, awaitPromise=True,
                          returnByValue=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'script failed: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def console(self):
        return [f'{m["level"]}: {m["message"]}' for m in self.driver.get_log('browser')]

    def _key_down_up(self, code, held, typed):
        bits = {'AltLeft': 1, 'ControlLeft': 2, 'MetaLeft': 4, 'ShiftLeft': 8}
        modifiers = 0

        def send(kind, code, key, text=''):
            self.cdp('Input.dispatchKeyEvent', type=kind, code=code, key=key, text=text,
                     unmodifiedText=text, windowsVirtualKeyCode=KEYS[code][1],
                     nativeVirtualKeyCode=KEYS[code][1], modifiers=modifiers)

        for modifier in held:
            modifiers |= bits[modifier]
            send('rawKeyDown', modifier, KEYS[modifier][0])
        text = typed if len(typed) == 1 else '\r' if code == 'Enter' else ''
        if text and not modifiers & 0b0111:
            send('keyDown', code, typed, text)
        else:
            send('rawKeyDown', code, typed)
        send('keyUp', code, typed)
        for modifier in reversed(held):
            modifiers &= ~bits[modifier]
            send('keyUp', modifier, KEYS[modifier][0])

    def _mouse(self, x, y, *kinds):
        for kind in kinds:
            self.cdp('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                     buttons=1 if kind == 'mousePressed' else 0, clickCount=1)

    def click_at(self, x, y):
        self._mouse(x, y, 'mouseMoved', 'mousePressed', 'mouseReleased')

    def touch_path(self, points, pause=0.02):
        if not self.touch:
            raise RuntimeError('open the browser with touch=True to touch')

        def send(kind, point=None):
            touches = [{'x': point[0], 'y': point[1], 'id': 1}] if point else []
            self.cdp('Input.dispatchTouchEvent', type=kind, touchPoints=touches)
        send('touchStart', points[0])
        for point in points[1:]:
            time.sleep(pause)
            send('touchMove', point)
        send('touchEnd')

    def _screenshot_png(self):
        return base64.b64decode(self.cdp('Page.captureScreenshot', format='png')['data'])

    def close(self):
        self.driver.quit()


class FirefoxBrowser(Browser):
    engine = 'firefox'

    def __init__(self, width, height, ratio, touch, desktop=None):
        super().__init__(width, height, ratio, touch, desktop)
        bridge = os.path.join(HERE, 'firefox_bridge.mjs')
        if not os.path.isdir(os.path.join(HERE, 'node_modules', 'puppeteer-core')):
            raise RuntimeError('puppeteer-core is not installed in tests/web: run scripts/setup.sh test')
        self.process = subprocess.Popen(
            [find_executable('node', 'nodejs'), bridge, find_executable('firefox-esr', 'firefox'),
             'touch' if touch else 'mouse', 'window' if desktop else 'headless'],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1,
            env=dict(desktop or os.environ, PUPPETEER_SKIP_DOWNLOAD='1'))
        try:
            self._answer('to start', STARTING)  # the browser's version: it is up
        except BaseException:
            # Asked to end, puppeteer ends the browser it started too; killed, the bridge
            # would leave that browser behind.
            stop([self.process])
            raise
        if not desktop:
            self._viewport(width, height, ratio)

    def _answer(self, what, seconds=120):
        """The bridge's answer to the last request, waited for at most `seconds`,
        stretched by the machine's load."""
        allowed = seconds * load_factor()
        if not select.select([self.process.stdout], [], [], allowed)[0]:
            raise Failure(f'waited {allowed:.0f} s for Firefox {what}')
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f'the Firefox bridge ended (status {self.process.wait()})')
        reply = json.loads(line)
        if not reply['ok']:
            raise RuntimeError(f'Firefox: {reply["error"]}')
        return reply['value']

    def _do(self, op, **args):
        self.process.stdin.write(json.dumps(dict(args, op=op)) + '\n')
        return self._answer(f'to answer {op!r}')

    def _viewport(self, width, height, ratio):
        self._do('viewport', width=width, height=height, ratio=ratio)

    def preload(self, source):
        self._do('preload', source=source)

    def goto(self, url):
        self._do('goto', url=url)

    def evaluate(self, expression):
        return self._do('eval', expression=expression)

    def console(self):
        return self._do('console')

    def _key_down_up(self, code, held, typed):
        def name(code):
            key = KEYS[code][0]
            if code == 'Enter':
                return '\ue006'  # WebDriver's Return; its Enter is the keypad's
            return key if code.startswith(('Key', 'Digit')) or code == 'Space' else code
        for modifier in held:
            self._do('key', down=KEYS[modifier][0])
        self._do('key', down=name(code))
        self._do('key', up=name(code))
        for modifier in reversed(held):
            self._do('key', up=KEYS[modifier][0])

    def click_at(self, x, y):
        self._do('click', x=x, y=y)

    def touch_path(self, points, pause=0.02):
        if not self.touch:
            raise RuntimeError('open the browser with touch=True to touch')
        self._do('touch', points=[list(p) for p in points], pause=pause * 1000)

    def _screenshot_png(self):
        return base64.b64decode(self._do('screenshot'))

    def close(self):
        try:
            self.process.stdin.close()
            self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            stop([self.process])


class WebKitBrowser(Browser):
    engine = 'webkit'
    MINIBROWSER = ('/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                   '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser')

    def __init__(self, width, height, ratio, touch, desktop=None):
        if ratio != int(ratio):
            raise NotApplicable(LIMITS['webkit']['ratio'])
        if touch:
            raise NotApplicable(LIMITS['webkit']['touch'])
        super().__init__(width, height, ratio, touch, desktop)
        from selenium import webdriver
        from selenium.webdriver.common.options import ArgOptions
        if desktop:
            self.display, self.xvfb = desktop['DISPLAY'], None
            env = dict(desktop, GDK_BACKEND='x11')
        else:
            self.display, self.xvfb = start_xvfb(2600, 2000)
            env = dict(os.environ, DISPLAY=self.display, GDK_SCALE=str(int(ratio)), GDK_BACKEND='x11')
        port = free_port()
        self.service = subprocess.Popen(
            [find_executable('WebKitWebDriver'), f'--port={port}'], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for_port(port, self.service, 'WebKitWebDriver')
            options = ArgOptions()
            options.set_capability('browserName', 'MiniBrowser')
            binary = next((b for b in self.MINIBROWSER if os.path.exists(b)), None)
            if not binary:
                raise RuntimeError('MiniBrowser is missing: run scripts/setup.sh test')
            options.set_capability('webkitgtk:browserOptions', {'binary': binary, 'args': ['--automation']})
            self.driver = webdriver.Remote(f'http://127.0.0.1:{port}', options=options)
        except BaseException:
            self._stop_processes()
            raise
        self.frame = None
        if not desktop:
            self._viewport(width, height, ratio)

    def _viewport(self, width, height, ratio):
        if ratio != self.ratio:
            raise NotApplicable(LIMITS['webkit']['ratio'])
        if self.frame is None:
            self.driver.set_window_size(width, height)
            outer = self.driver.get_window_size()
            inner = self.driver.execute_script('return [innerWidth, innerHeight]')
            self.frame = (outer['width'] - inner[0], outer['height'] - inner[1])
        self.driver.set_window_size(width + self.frame[0], height + self.frame[1])

    def goto(self, url):
        self.driver.get(url)

    def evaluate(self, expression):
        return self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1];'
            f'Promise.resolve().then(() => ({expression})).then(done, e => done({{__error: String(e)}}));')

    def js(self, body, *args):
        value = self.driver.execute_async_script(
            'const done = arguments[arguments.length - 1], args = [...arguments].slice(0, -1);'
            f'Promise.resolve().then(() => (function () {{ {body} }}).apply(null, args))'
            '.then(done, e => done({__error: String(e)}));', *args)
        if isinstance(value, dict) and '__error' in value:
            raise RuntimeError(f'script failed: {value["__error"]}')
        return value

    def console(self):
        self.require('console')

    def keys(self, *codes):
        """The keys one after another in one action of the driver's, which WebKitWebDriver
        carries out many times faster than an action a key."""
        from selenium.webdriver.common.action_chains import ActionChains
        if not codes:
            return
        actions = ActionChains(self.driver)
        for code in codes:
            if code not in KEYS:
                raise ValueError(f'no key {code}')
            value = self._key_value(code, KEYS[code][0])
            actions.key_down(value).key_up(value)
        actions.perform()

    @staticmethod
    def _key_value(code, typed):
        from selenium.webdriver.common.keys import Keys
        special = {'Space': Keys.SPACE, 'Enter': Keys.ENTER, 'Escape': Keys.ESCAPE, 'Tab': Keys.TAB,
                   'Backspace': Keys.BACKSPACE, 'ArrowLeft': Keys.LEFT, 'ArrowUp': Keys.UP,
                   'ArrowRight': Keys.RIGHT, 'ArrowDown': Keys.DOWN, 'AltLeft': Keys.ALT,
                   'ControlLeft': Keys.CONTROL, 'ShiftLeft': Keys.SHIFT, 'MetaLeft': Keys.META}
        return special.get(code, typed)

    def _key_down_up(self, code, held, typed):
        from selenium.webdriver.common.action_chains import ActionChains
        value = self._key_value(code, typed)
        actions = ActionChains(self.driver)
        for modifier in held:
            actions.key_down(self._key_value(modifier, None))
        actions.key_down(value).key_up(value)
        for modifier in reversed(held):
            actions.key_up(self._key_value(modifier, None))
        actions.perform()

    def click_at(self, x, y):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(int(x), int(y)).pointer_down().pointer_up()
        builder.perform()

    def touch_path(self, points, pause=0.02):
        self.require('touch')

    def _screenshot_png(self):
        return self.driver.get_screenshot_as_png()

    def _stop_processes(self):
        stop([process for process in (self.xvfb, self.service) if process])

    def close(self):
        try:
            self.driver.quit()
        finally:
            self._stop_processes()


BACK_ENDS = {'chromium': ChromiumBrowser, 'firefox': FirefoxBrowser, 'webkit': WebKitBrowser}


@contextmanager
def open_browser(engine, width=900, height=600, ratio=1, touch=False, before_load=None, desktop=None):
    """A browser of `engine` with a viewport of width x height CSS pixels at a device pixel
    ratio, a touch screen if asked. `before_load` is script run in every document before
    the page's own. Raises NotApplicable where the engine cannot be set up so.

    With `desktop`, the environment of an X display with a window manager, the browser
    opens there as a player's does instead: a window with its toolbar, at the display's
    ratio and the window's own viewport, nothing emulated; keys then come best from the
    display (tests/system/desktop.py), as a keyboard's do."""
    browser = BACK_ENDS[engine](width, height, ratio, touch, desktop)
    try:
        if before_load:
            browser.require('preload')
            browser.preload(before_load)
        yield browser
    finally:
        browser.close()


def load_facts(site):
    """The product's own tables, as the page's build wrote them (web/PageFacts.cpp)."""
    with open(os.path.join(site, '..', 'facts.json'), encoding='utf-8') as source:
        return json.load(source)
