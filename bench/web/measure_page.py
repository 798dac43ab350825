#!/usr/bin/python3
"""Measures the built page in headless Chromium against a floor, side by side in one run:

    measure_page.py SITE_DIR [LOADS] [GAMES]

- its compressed size;
- the first frame with the glass on the screen, from navigation start to the displayed
  frame, cold (a fresh profile and a new browser for every load) and warm (one browser,
  its cache filled), for the page and for a bare page of the same size that draws the
  same glass with no module and no fonts: the floor;
- a key press to the displayed frame that shows its change, for the page (paused, an
  arrow key moving the figure) and for the bare page (an arrow key moving a block);
- the ratios of the page's medians to the floor's;
- the tick periods of the first two figures;
- the growth over GAMES games in a row (default 1000, 0 for none): the JS heap, DOM nodes
  and listeners every tenth of the way, and what kinds of object the heap gained.

The displayed frame is read from the browser's screencast (Page.startScreencast over
the DevTools protocol): each frame comes with the time it was shown, and is looked at
until the glass, or the change, is in it. Neither page carries any measuring code."""

import base64
import gzip
import io
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request
from contextlib import contextmanager

import websocket
from PIL import Image

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver as pd  # noqa: E402
from testkit import stop  # noqa: E402 (on the path page_driver sets)

SIZE_LIMIT = 100 * 1024
VIEWPORT = (900, 600)

# Key events and the time origin, in epoch milliseconds like the screencast's frames.
RECORDER = r'''
window.__keys = [];
addEventListener('keydown', e => __keys.push(performance.timeOrigin + e.timeStamp), true);
'''

# For the games in a row: time a thousand times as fast for the page (its timer reads
# performance.now() and waits with setTimeout, which the browser then holds to its 4 ms
# floor), and Space pressed every 2 ms while no dialog is open, so that every figure
# drops as it enters. The key events are the page's own kind (untrusted, but its handler
# reads them as any other).
FAST_GAMES = r'''
(() => {
  const now = performance.now.bind(performance), start = now(), wait = setTimeout;
  performance.now = () => start + (now() - start) * 1000;
  window.setTimeout = (f, ms, ...rest) => wait(f, (ms || 0) / 1000, ...rest);
  setInterval(() => {
    if (document.querySelector('dialog[open]')) return;
    document.dispatchEvent(new KeyboardEvent('keydown', {key: ' ', code: 'Space', keyCode: 32, bubbles: true}));
  }, 2);
})();
'''


def bare_page(facts):
    """The floor: a page of the client area's size that draws the glass, navy, where the
    page draws it, and moves a white block in it on an arrow key; no module, no fonts."""
    width, height = facts['client']
    gx, gy, gw, gh = facts['areas']['glass']
    navy = '#%02x%02x%02x' % tuple(facts['palette'][0])
    return f'''<!doctype html>
<html lang="en"><head><meta charset="utf-8"><title>bare</title>
<style>html, body {{ margin: 0; height: 100%; background: #c8ccd0; }}
body {{ display: flex; align-items: center; justify-content: center; }}
#screen {{ width: {width}px; height: {height}px; background: #f0f0f0; }}</style></head>
<body><canvas id="screen" width="{width}" height="{height}"></canvas>
<script>
const c = document.getElementById('screen').getContext('2d'), side = {gw // 10};
let column = 5;
function draw() {{
  c.fillStyle = '{navy}'; c.fillRect({gx}, {gy}, {gw}, {gh});
  c.fillStyle = '#ffffff'; c.fillRect({gx} + side * column, {gy} + side * 11, side, side);
}}
draw();
addEventListener('keydown', e => {{
  if (e.code === 'ArrowLeft' || e.code === 'ArrowRight') {{
    column = e.code === 'ArrowLeft' ? column - 1 : column + 1;
    if (column < 0 || column > 9) column = 5;
    draw();
  }}
}});
</script></body></html>
'''


class DevTools:
    """A headless Chromium of its own (its profile in `profile`) and one page, driven
    over the DevTools protocol; events are kept until read."""

    def __init__(self, profile):
        self.profile = profile
        self.process = subprocess.Popen(
            [pd.find_executable('chromium', 'chromium-browser'), '--headless=new', '--no-sandbox',
             '--disable-gpu', '--no-first-run', '--disable-extensions', '--disable-component-update',
             '--hide-scrollbars', f'--window-size={VIEWPORT[0]},{VIEWPORT[1]}',
             '--remote-debugging-port=0', f'--user-data-dir={profile}', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        active = os.path.join(profile, 'DevToolsActivePort')
        port = pd.wait_for('Chromium to open its DevTools port',
                           lambda: os.path.exists(active) and open(active).read().split('\n')[0], 30)
        pages = pd.wait_for('the blank page', lambda: [t for t in json.load(urllib.request.urlopen(
            f'http://127.0.0.1:{port}/json/list', timeout=5)) if t['type'] == 'page'], 30)
        self.socket = websocket.create_connection(pages[0]['webSocketDebuggerUrl'], timeout=30,
                                                  suppress_origin=True)
        self.next_id, self.events = 0, []
        self.send('Page.enable')
        self.send('Runtime.enable')

    def load(self, url, before=None):
        """Opens `url`, with `before` run in the document ahead of the page's own script,
        and waits for its load and half a second more for its first drawing."""
        if before:
            self.send('Page.addScriptToEvaluateOnNewDocument', source=before)
        self.send('Page.navigate', url=url)
        pd.wait_for('the page to load', lambda: self.evaluate("document.readyState === 'complete'"), 30)
        time.sleep(0.5)

    def send(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message['result']
            self.events.append(message)

    def evaluate(self, expression):
        result = self.send('Runtime.evaluate', expression=expression, awaitPromise=True, returnByValue=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def event(self, timeout):
        """The next event, or None after `timeout` seconds."""
        if self.events:
            return self.events.pop(0)
        self.socket.settimeout(timeout)
        try:
            return json.loads(self.socket.recv())
        except websocket.WebSocketTimeoutException:
            return None
        finally:
            self.socket.settimeout(30)

    def frames_until(self, seen, timeout=30):
        """Screencast frames, each acknowledged, until seen(image) holds for one: returns
        that frame's display time in epoch milliseconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            message = self.event(max(0.01, deadline - time.monotonic()))
            if not message or message.get('method') != 'Page.screencastFrame':
                continue
            frame = message['params']
            self.send('Page.screencastFrameAck', sessionId=frame['sessionId'])
            image = Image.open(io.BytesIO(base64.b64decode(frame['data']))).convert('RGB')
            if seen(image):
                return frame['metadata']['timestamp'] * 1000
        raise AssertionError('no displayed frame showed it within the time')

    def start_screencast(self):
        self.events = [e for e in self.events if e.get('method') != 'Page.screencastFrame']
        self.send('Page.startScreencast', format='png', everyNthFrame=1,
                  maxWidth=VIEWPORT[0], maxHeight=VIEWPORT[1])

    def stop_screencast(self):
        self.send('Page.stopScreencast')

    def close(self):
        try:
            self.socket.close()
        finally:
            stop([self.process])


@contextmanager
def fresh_profile():
    """An empty profile folder, removed afterwards (the browser's last writes may race
    the removal, so what is left then is ignored)."""
    profile = tempfile.mkdtemp(prefix='falquin-bench-')
    try:
        yield profile
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def glass_box(devtools, facts):
    """Where the glass lies on the screen, in the viewport's pixels, as the loaded page
    places it."""
    left, top, width, _ = devtools.evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        'return [r.left, r.top, r.width, r.height]; })()')
    unit = width / facts['client'][0]
    gx, gy, gw, gh = facts['areas']['glass']
    return tuple(round(v) for v in (left + gx * unit, top + gy * unit,
                                    left + (gx + gw) * unit, top + (gy + gh) * unit))


def shows_glass(box, navy):
    """Whether a frame shows the glass: its every pixel navy but for a falling figure or
    a block, so at least nine in ten, with the corners navy."""
    def seen(image):
        glass = image.crop(box)
        corners = [glass.getpixel(p) for p in ((0, 0), (glass.width - 1, 0), (0, glass.height - 1),
                                                 (glass.width - 1, glass.height - 1))]
        if any(c != navy for c in corners):
            return False
        count = sum(n for n, colour in glass.getcolors(glass.width * glass.height) if colour == navy)
        return count >= 0.9 * glass.width * glass.height
    return seen


def load_once(devtools, url, seen):
    """Navigates and returns milliseconds from navigation start to the first displayed
    frame that shows the glass."""
    devtools.send('Page.navigate', url='about:blank')
    time.sleep(0.1)
    devtools.start_screencast()
    devtools.send('Page.navigate', url=url)
    shown = devtools.frames_until(seen)
    devtools.stop_screencast()
    origin = pd.wait_for('the time origin', lambda: devtools.evaluate(
        "document.readyState === 'complete' && performance.timeOrigin"), 30)
    return shown - origin


def find_box(url, facts):
    """The glass's place on the screen for a page, from one load."""
    with fresh_profile() as profile:
        devtools = DevTools(profile)
        try:
            devtools.load(url)
            return glass_box(devtools, facts)
        finally:
            devtools.close()


def first_frames(urls, facts, loads):
    """{(name, 'cold' | 'warm'): [milliseconds]}, the pages' loads interleaved so that
    both see the same machine."""
    navy = tuple(facts['palette'][0])
    seen = {name: shows_glass(find_box(url, facts), navy) for name, url in urls.items()}
    out = {(name, kind): [] for name in urls for kind in ('cold', 'warm')}
    for _ in range(loads):
        for name, url in urls.items():
            with fresh_profile() as profile:
                devtools = DevTools(profile)
                try:
                    out[(name, 'cold')].append(load_once(devtools, url, seen[name]))
                finally:
                    devtools.close()
    warm = {}
    profiles = {name: tempfile.mkdtemp(prefix='falquin-bench-') for name in urls}
    try:
        for name, url in urls.items():
            warm[name] = DevTools(profiles[name])
            load_once(warm[name], url, seen[name])  # fills the cache
        for _ in range(loads):
            for name, url in urls.items():
                out[(name, 'warm')].append(load_once(warm[name], url, seen[name]))
    finally:
        for devtools in warm.values():
            devtools.close()
        for profile in profiles.values():
            shutil.rmtree(profile, ignore_errors=True)
    return out


def key_code_params(code):
    key, number = pd.KEYS[code]
    return dict(code=code, key=key, windowsVirtualKeyCode=number, nativeVirtualKeyCode=number)


def key_to_frames(url, facts, presses, start):
    """Milliseconds from each key event to the displayed frame that shows its change;
    `start` readies the page (the game started and paused). Also the browser's own frame
    period."""
    with fresh_profile() as profile:
        devtools = DevTools(profile)
        try:
            devtools.load(url, RECORDER)
            box = glass_box(devtools, facts)
            start(devtools)
            out = []
            for n in range(presses):
                devtools.start_screencast()
                devtools.frames_until(lambda image: True, 5)  # the frame shown now
                shot = base64.b64decode(devtools.send('Page.captureScreenshot', format='png')['data'])
                old = Image.open(io.BytesIO(shot)).convert('RGB').crop(box).tobytes()
                devtools.evaluate('__keys = []')
                code = 'ArrowLeft' if n % 2 else 'ArrowRight'
                devtools.send('Input.dispatchKeyEvent', type='rawKeyDown', **key_code_params(code))
                devtools.send('Input.dispatchKeyEvent', type='keyUp', **key_code_params(code))
                shown = devtools.frames_until(lambda image: image.crop(box).tobytes() != old, 10)
                devtools.stop_screencast()
                pressed = devtools.evaluate('__keys[0]')
                out.append(shown - pressed)
            period = devtools.evaluate('''new Promise(done => { const times = [];
                const step = t => { times.push(t); times.length < 61 ? requestAnimationFrame(step) : done(times); };
                requestAnimationFrame(step); })''')
            return out, [b - a for a, b in zip(period, period[1:])]
        finally:
            devtools.close()


def start_and_pause(devtools):
    """The game started, its first figure in the glass, and paused, by its buttons."""
    for button in ('SpeedButton5',):
        devtools.evaluate(f"document.getElementById('{button}').click()")
    time.sleep(1.5)
    devtools.evaluate("document.getElementById('SpeedButton6').click()")
    time.sleep(0.3)


def heap_kinds(devtools):
    """{(node type, name): (count, self size)} of a heap snapshot after a collection."""
    devtools.send('HeapProfiler.enable')
    devtools.send('HeapProfiler.collectGarbage')
    chunks = []
    devtools.socket.send(json.dumps({'id': 999999, 'method': 'HeapProfiler.takeHeapSnapshot',
                                     'params': {'reportProgress': False}}))
    while True:
        message = json.loads(devtools.socket.recv())
        if message.get('method') == 'HeapProfiler.addHeapSnapshotChunk':
            chunks.append(message['params']['chunk'])
        elif message.get('id') == 999999:
            break
    snapshot = json.loads(''.join(chunks))
    meta = snapshot['snapshot']['meta']
    fields, types = meta['node_fields'], meta['node_types'][0]
    width = len(fields)
    at = {name: fields.index(name) for name in ('type', 'name', 'self_size')}
    nodes, strings = snapshot['nodes'], snapshot['strings']
    kinds = {}
    for i in range(0, len(nodes), width):
        key = (types[nodes[i + at['type']]], strings[nodes[i + at['name']]][:60])
        count, size = kinds.get(key, (0, 0))
        kinds[key] = (count + 1, size + nodes[i + at['self_size']])
    return kinds


def metrics(devtools):
    devtools.send('HeapProfiler.collectGarbage')
    values = {m['name']: m['value'] for m in devtools.send('Performance.getMetrics')['metrics']}
    return values['JSHeapUsedSize'], values['Nodes'], values['JSEventListeners']


def growth(url, games):
    """The JS heap, DOM nodes and listeners over `games` games in a row, each played to
    its end by the page's own timer at a thousand times its pace with every figure
    dropped as it enters (FAST_GAMES), the notice answered Yes and
    the next game started by a click on Start; and the kinds of object the heap gained between
    the first tenth and the end."""
    with fresh_profile() as profile:
        devtools = DevTools(profile)
        try:
            devtools.send('Performance.enable')
            devtools.load(url, FAST_GAMES)
            points, kinds_early = [(0, metrics(devtools))], None
            kinds_start = heap_kinds(devtools)
            step = max(1, games // 10)
            for game in range(1, games + 1):
                pd.wait_for(f'Start to be enabled for game {game}', lambda: devtools.evaluate(
                    "!document.getElementById('SpeedButton5').disabled"), 10, 0.005)
                devtools.evaluate("document.getElementById('SpeedButton5').click()")
                pd.wait_for(f'game {game} to end', lambda: devtools.evaluate(
                    "document.getElementById('notice').open"), 120, 0.005)
                devtools.evaluate("document.querySelector('#notice button[value=yes]').click()")
                pd.wait_for('the notice to close', lambda: not devtools.evaluate(
                    "document.getElementById('notice').open"), 10, 0.005)
                if game % step == 0:
                    points.append((game, metrics(devtools)))
                    if game == step:
                        kinds_early = heap_kinds(devtools)
            kinds_late = heap_kinds(devtools) if kinds_early is not None else {}
        finally:
            devtools.close()
    return points, gains(kinds_start, kinds_early or {}), gains(kinds_early or {}, kinds_late)


def gains(before, after, most=8):
    """The kinds of heap object that grew most from one snapshot to the next, as
    [(bytes, count, (node type, name))]."""
    out = []
    for key, (count, size) in after.items():
        old_count, old_size = before.get(key, (0, 0))
        if size - old_size > 0:
            out.append((size - old_size, count - old_count, key))
    return sorted(out, reverse=True)[:most]


DRAWS = r'''
window.__draws = [];
(() => {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    __draws.push(performance.now());
    return put.apply(this, args);
  };
})();
'''


def tick_periods(url, rows, interval):
    """The time between the drawings of the first figure as it falls (the first interval)
    and of the second one (the level's interval after a landing). A falling figure draws
    once a tick; its landing tick draws nothing, which leaves one long gap."""
    with fresh_profile() as profile:
        devtools = DevTools(profile)
        try:
            devtools.load(url, DRAWS)
            devtools.evaluate("__draws = []; document.getElementById('SpeedButton5').click()")
            deadline = time.monotonic() + 60
            while time.monotonic() < deadline:
                time.sleep(0.5)
                draws = devtools.evaluate('__draws')
                ticks = [t for n, t in enumerate(draws) if n == 0 or t - draws[n - 1] > 50]
                gaps = [b - a for a, b in zip(ticks, ticks[1:])]
                landing = next((n for n, gap in enumerate(gaps) if gap > 1.5 * interval), None)
                if landing is not None and len(gaps) > landing + rows + 1:
                    return gaps[:rows], gaps[landing + 1:landing + 1 + rows]
        finally:
            devtools.close()
    raise AssertionError('the first figure did not land within a minute')


def sizes(site):
    out = {}
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), 'rb') as source:
            data = source.read()
        out[name] = (len(data), len(gzip.compress(data, 9)))
    return out


def describe(values):
    return (f'median {statistics.median(values):.1f}, min {min(values):.1f}, '
            f'max {max(values):.1f} (n = {len(values)})')


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    site = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    games = int(sys.argv[3]) if len(sys.argv) > 3 else 1000
    facts = pd.load_facts(site)

    total = 0
    for name, (raw, packed) in sizes(site).items():
        print(f'size {name}: {raw} bytes, {packed} gzip -9')
        total += packed
    print(f'size total compressed: {total} bytes = {total / 1024:.1f} KiB '
          f'(limit 100 KiB: {"met" if total <= SIZE_LIMIT else "missed"})')

    with tempfile.TemporaryDirectory(prefix='falquin-bare-') as bare:
        with open(os.path.join(bare, 'index.html'), 'w', encoding='utf-8') as out:
            out.write(bare_page(facts))
        with pd.served(site) as page_url, pd.served(bare) as bare_url:
            urls = {'page': page_url, 'bare': bare_url}
            frames = first_frames(urls, facts, loads)
            for kind in ('cold', 'warm'):
                for name in urls:
                    print(f'first frame with the glass, {kind}, {name}, ms: {describe(frames[(name, kind)])}')
                ratio = statistics.median(frames[('page', kind)]) / statistics.median(frames[('bare', kind)])
                print(f'first frame, {kind}: page / floor = {ratio:.2f} (goal 1.2: '
                      f'{"met" if ratio <= 1.2 else "missed"})')

            page_keys, period = key_to_frames(page_url, facts, 20, start_and_pause)
            bare_keys, _ = key_to_frames(bare_url, facts, 20, lambda devtools: None)
            print(f'key to displayed frame, page, ms: {describe(page_keys)}')
            print(f'key to displayed frame, bare, ms: {describe(bare_keys)}')
            print(f'key to displayed frame: page / floor = '
                  f'{statistics.median(page_keys) / statistics.median(bare_keys):.2f}')
            print(f"the browser's own frame period, ms: {describe(period)}")

            interval = facts['startInterval']
            first, second = tick_periods(page_url, 10, interval)
            print(f'tick period of the first figure ({interval} ms), ms: {describe(first)}')
            print(f'tick period of the second figure, after the first landing, ms: {describe(second)}')

            if games:
                points, gained_first, gained_later = growth(page_url, games)
                for game, (heap, nodes, listeners) in points:
                    print(f'after {game} games: JS heap {heap / 1024:.1f} KiB, {nodes:.0f} nodes, '
                          f'{listeners:.0f} listeners')
                first, tenth = points[0][1][0], points[1][1][0]
                later = points[1:]
                # The heap after a collection moves by some KiB from one reading to the
                # next: the trend is the least-squares line through the later readings.
                per100 = statistics.linear_regression([g for g, _ in later], [m[0] for _, m in later]).slope * 100 \
                    if len(later) > 2 else 0
                print(f'heap growth: {(tenth - first) / 1024:.1f} KiB over the first {points[1][0]} games, '
                      f'then {per100 / 1024:.2f} KiB per 100 games (least squares from game {later[0][0]})')
                for when, gained in ((f'over the first {points[1][0]} games', gained_first),
                                     (f'from then to game {points[-1][0]}', gained_later)):
                    print(f'what the heap gained {when}:')
                    for size, count, (kind, name) in gained:
                        print(f'  {size / 1024:.1f} KiB in {count:+d} {kind} {name!r}')


if __name__ == '__main__':
    main()
