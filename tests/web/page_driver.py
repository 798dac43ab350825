"""The built page in headless Chromium, for the browser test and the benchmark script:
a static file server on the loopback address, a browser driven through chromedriver,
and screenshots of the client area read back as glass and preview cells.

Everything waits by bounded polling; nothing assumes how fast the machine is."""

import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import time
import zlib
from contextlib import contextmanager

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

NAVY = (0, 0, 128)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)
SILVER = (192, 192, 192)
# The screen colours of the cell colours 1 to 7.
FIGURE_COLOURS = [SILVER, (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 255),
                  (0, 255, 255), (255, 255, 0)]
GLASS_ROWS, GLASS_COLS = 23, 10


class Image:
    """A decoded screenshot: 8-bit RGB or RGBA PNG, rows of (r, g, b)."""

    def __init__(self, png):
        if png[:8] != b'\x89PNG\r\n\x1a\n':
            raise ValueError('not a PNG')
        pos, idat = 8, b''
        while pos < len(png):
            length, kind = struct.unpack('>I4s', png[pos:pos + 8])
            data = png[pos + 8:pos + 8 + length]
            if kind == b'IHDR':
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', data)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError(f'unexpected PNG format {depth}/{colour}/{interlace}')
                channels = 3 if colour == 2 else 4
            elif kind == b'IDAT':
                idat += data
            pos += 12 + length
        self.rows = self._unfilter(zlib.decompress(idat), channels)

    def _unfilter(self, raw, channels):
        stride = self.width * channels
        rows, previous, pos = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
            pos += 1 + stride
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                up = previous[i]
                corner = previous[i - channels] if i >= channels else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                    line[i] = (line[i] + pred) & 255
            rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
            previous = line
        return rows

    def pixel(self, x, y):
        return self.rows[y][x]


class Geometry:
    """Where the glass and preview cells lie, from the page's own layout facts."""

    def __init__(self, facts):
        gx, gy, gw, _ = facts['areas']['glass']
        px, py, pw, _ = facts['areas']['preview']
        self.glass = (gx, gy, gw // GLASS_COLS)
        self.preview = (px, py, pw // 4)
        self.client = tuple(facts['client'])

    def glass_cell(self, r, c):
        left, top, side = self.glass
        return left + side * (c - 1), top + side * (r - 1), side

    def preview_cell(self, i, j):
        left, top, side = self.preview
        return left + side * (j - 1), top + side * (i - 1), side


def cell_pixels(image, cell, scale=1):
    """Every pixel of a cell, in client-area pixels: at a device pixel ratio above 1 each
    client pixel must be a uniform block, or None is returned for it."""
    left, top, side = cell
    out = []
    for y in range(top, top + side):
        for x in range(left, left + side):
            block = {image.pixel(x * scale + dx, y * scale + dy)
                     for dy in range(scale) for dx in range(scale)}
            out.append(block.pop() if len(block) == 1 else None)
    return out


def filled_cell(side, fill):
    """The pixels of a filled cell: grey left and bottom edges, white top and right."""
    out = []
    for y in range(side):
        for x in range(side):
            if x == 0 and y < side - 1 or y == side - 1 and x < side - 1:
                out.append(GREY)
            elif x == side - 1 or y == 0:
                out.append(WHITE)
            else:
                out.append(fill)
    return out


def read_glass(image, geometry):
    """The glass as {(row, column): colour} of the cells that are not empty navy, read
    from each cell's inner pixel; an unknown colour is kept as it is."""
    cells = {}
    for r in range(1, GLASS_ROWS + 1):
        for c in range(1, GLASS_COLS + 1):
            left, top, side = geometry.glass_cell(r, c)
            colour = image.pixel(left + side // 2, top + side // 2)
            if colour != NAVY:
                cells[(r, c)] = colour
    return cells


def read_preview(image, geometry, scale=1):
    """The preview as ({(i, j) of the filled cells}, their colour). A filled cell has a
    grey top-left pixel; an empty one is silver all over."""
    filled, colour = set(), None
    for i in (1, 2):
        for j in (1, 2, 3, 4):
            pixels = cell_pixels(image, geometry.preview_cell(i, j), scale)
            if pixels[0] == GREY:
                filled.add((i, j))
                colour = pixels[len(pixels) // 2]
    return filled, colour


def expected_preview_pixels(filled, colour, geometry):
    """Every pixel of the preview as the painter's rules draw it, cell after cell."""
    side = geometry.preview[2]
    out = []
    for i in (1, 2):
        for j in (1, 2, 3, 4):
            out.append(filled_cell(side, colour) if (i, j) in filled else [SILVER] * side * side)
    return out


def shown_preview_pixels(image, geometry, scale=1):
    return [cell_pixels(image, geometry.preview_cell(i, j), scale)
            for i in (1, 2) for j in (1, 2, 3, 4)]


def all_navy(image, geometry, scale=1):
    return all(p == NAVY for r in range(1, GLASS_ROWS + 1) for c in range(1, GLASS_COLS + 1)
               for p in cell_pixels(image, geometry.glass_cell(r, c), scale))


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


@contextmanager
def served(site):
    """`python3 -m http.server` on a free loopback port, serving the built page."""
    port = free_port()
    server = subprocess.Popen([sys.executable, '-m', 'http.server', '--bind', '127.0.0.1',
                               '--directory', site, str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        while True:
            try:
                socket.create_connection(('127.0.0.1', port), timeout=1).close()
                break
            except OSError:
                if time.monotonic() > deadline or server.poll() is not None:
                    raise RuntimeError('the file server did not come up')
                time.sleep(0.05)
        yield f'http://127.0.0.1:{port}/'
    finally:
        server.terminate()
        server.wait(timeout=10)


def find_executable(*names):
    for name in names:
        path = shutil.which(name) or (f'/usr/bin/{name}' if os.path.exists(f'/usr/bin/{name}') else None)
        if path:
            return path
    raise RuntimeError(f'none of {names} is installed')


@contextmanager
def browser(scale=1, before_load=None):
    """Headless Chromium at a device pixel ratio of `scale`, its console kept for
    reading. `before_load` is script run in every document before the page's own."""
    options = webdriver.ChromeOptions()
    options.binary_location = find_executable('chromium', 'chromium-browser')
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--window-size=900,600',
                     f'--force-device-scale-factor={scale}', '--no-first-run',
                     '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                     '--disable-extensions', '--disable-component-update'):
        options.add_argument(argument)
    options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service(find_executable('chromedriver')), options=options)
    try:
        if before_load:
            driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': before_load})
        yield driver
    finally:
        driver.quit()


def load_facts(site):
    with open(os.path.join(site, '..', 'facts.json'), encoding='utf-8') as source:
        return json.load(source)


def screenshot(driver):
    return Image(driver.find_element(By.ID, 'falquin').screenshot_as_png)


def wait_for(what, probe, timeout=30, pause=0.02):
    """Polls probe() until it returns something true, within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out waiting for {what}')
        time.sleep(pause)


def press(driver, *keys):
    actions = ActionChains(driver)
    for key in keys:
        actions.send_keys(key)
    actions.perform()


def press_with_alt(driver, letter):
    from selenium.webdriver.common.keys import Keys
    ActionChains(driver).key_down(Keys.ALT).send_keys(letter).key_up(Keys.ALT).perform()


# ---- Added for the page behaviour tests (page_test.py): device-pixel screenshots,
# ---- keys by their place on the keyboard, emulated screens and touches. Chromium
# ---- only (DevTools protocol); another engine needs its own way to each.

class ClientShot:
    """A screenshot in device pixels, read in the client area's own pixels: each client
    pixel is a block of `scale` x `scale` device pixels from the canvas's top-left device
    pixel; pixel() gives the block's colour, or None when the block is not one colour."""

    def __init__(self, image, left, top, scale):
        self.image, self.left, self.top, self.scale = image, left, top, scale

    def pixel(self, x, y):
        k = self.scale
        block = {self.image.pixel(self.left + x * k + dx, self.top + y * k + dy)
                 for dy in range(k) for dx in range(k)}
        return block.pop() if len(block) == 1 else None


def client_shot(driver):
    """The viewport in device pixels with the client area's place and whole factor."""
    left, top, ratio, scale = driver.execute_script(
        "const box = document.getElementById('screen').getBoundingClientRect();"
        "return [box.left, box.top, devicePixelRatio, +document.getElementById('falquin').dataset.scale]")
    image = Image(driver.get_screenshot_as_png())
    return ClientShot(image, round(left * ratio), round(top * ratio), scale)


def emulate_screen(driver, width, height, ratio, mobile=False):
    """An emulated viewport of width x height CSS pixels at a device pixel ratio, with
    touch for a mobile one. A screenshot makes the page draw a frame, in which it sees
    the change."""
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile})
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': mobile, 'maxTouchPoints': 5})
    driver.get_screenshot_as_png()


ALT, CTRL, META, SHIFT = 1, 2, 4, 8


def press_physical(driver, code, key, key_code, modifiers=0):
    """One key down and up as a keyboard layout makes it: `code` is the key's place
    ("KeyS"), `key` what the layout types there ("ы" on a Russian one)."""
    common = {'code': code, 'key': key, 'windowsVirtualKeyCode': key_code,
              'nativeVirtualKeyCode': key_code, 'modifiers': modifiers}
    driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'rawKeyDown', **common})
    driver.execute_cdp_cmd('Input.dispatchKeyEvent', {'type': 'keyUp', **common})


def touch_path(driver, points, pause=0.02):
    """One finger put down at the first point (CSS pixels of the viewport), moved through
    the others and lifted."""
    def send(kind, point=None):
        touches = [{'x': point[0], 'y': point[1], 'id': 1}] if point else []
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': touches})
    send('touchStart', points[0])
    for point in points[1:]:
        time.sleep(pause)
        send('touchMove', point)
    send('touchEnd')


def set_viewport(driver, width, height):
    """Sizes the window so that its viewport is width x height CSS pixels (or one off,
    where the ratio makes the window's size round), at the ratio the browser was started
    with, with touch input."""
    for _ in range(3):
        inner = driver.execute_script('return [innerWidth, innerHeight]')
        if inner == [width, height]:
            break
        outer = driver.get_window_size()
        driver.set_window_size(outer['width'] - inner[0] + width, outer['height'] - inner[1] + height)
        time.sleep(0.1)
    driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    wait_for(f'a viewport of {width} x {height}', lambda: all(
        abs(got - want) <= 1 for got, want in zip(driver.execute_script('return [innerWidth, innerHeight]'),
                                                  (width, height))), 10)
