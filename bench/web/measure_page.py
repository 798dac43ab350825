#!/usr/bin/python3
"""Measures the built page in headless Chromium: its compressed size, the first frame of
the glass after navigation, key press to changed pixels against the browser's own frame,
and the tick periods.

    measure_page.py SITE_DIR [LOADS]

A script run before the page's own records, with performance.now(), every drawing into
the canvas (putImageData), the frame that follows it (requestAnimationFrame), and the
time stamp of every key event; the page itself carries no measuring code."""

import gzip
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', '..', 'tests', 'web'))
import page_driver as pd  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

SIZE_LIMIT = 100 * 1024
FIRST_FRAME_GOAL = 150.0

RECORDER = r'''
window.__falquin = {draws: [], frames: [], keys: []};
(() => {
  const record = window.__falquin;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let waiting = false;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    record.draws.push(performance.now());
    put.apply(this, args);
    if (!waiting) {
      waiting = true;
      requestAnimationFrame(() => { waiting = false; record.frames.push(performance.now()); });
    }
  };
  addEventListener('keydown', e => record.keys.push(e.timeStamp), true);
})();
'''


def sizes(site):
    out = {}
    for name in ('index.html', 'falquin.js', 'falquin.wasm'):
        with open(os.path.join(site, name), 'rb') as source:
            data = source.read()
        out[name] = (len(data), len(gzip.compress(data, 9)))
    return out


def first_frames(url, geometry, loads):
    """Milliseconds from navigation start to the first drawing of the glass and to the
    frame that shows it, each load with an empty cache."""
    drawn, shown, loaded = [], [], []
    with pd.browser(before_load=RECORDER) as driver:
        driver.execute_cdp_cmd('Network.setCacheDisabled', {'cacheDisabled': True})
        for _ in range(loads):
            driver.get(url)
            pd.wait_for('the first frame', lambda: driver.execute_script(
                'return window.__falquin.frames.length'), 30)
            record = driver.execute_script('return window.__falquin')
            drawn.append(record['draws'][0])
            shown.append(record['frames'][0])
            loaded.append(driver.execute_script(
                "return performance.getEntriesByType('navigation')[0].loadEventEnd"))
    return drawn, shown, loaded


def key_latency(url, geometry, presses):
    """Key event to the drawing and to the frame that shows it, while paused, against the
    browser's own frame period."""
    with pd.browser(before_load=RECORDER) as driver:
        driver.get(url)
        page_glass = lambda: pd.read_glass(pd.screenshot(driver), geometry)  # noqa: E731
        driver.find_element('id', 'SpeedButton5').click()
        pd.wait_for('the first figure', page_glass, 30)
        driver.find_element('id', 'SpeedButton6').click()
        to_draw, to_frame = [], []
        for n in range(presses):
            driver.execute_script('const r = window.__falquin; r.draws = []; r.frames = []; r.keys = [];')
            pd.press(driver, Keys.LEFT if n % 2 else Keys.RIGHT)
            record = pd.wait_for('the drawing', lambda: (lambda r: r if r['frames'] else None)(
                driver.execute_script('return window.__falquin')), 10)
            to_draw.append(record['draws'][0] - record['keys'][0])
            to_frame.append(record['frames'][0] - record['keys'][0])
        period = driver.execute_async_script('''
            const done = arguments[0], times = [];
            const step = t => { times.push(t); times.length < 61 ? requestAnimationFrame(step) : done(times); };
            requestAnimationFrame(step);''')
    frames = [b - a for a, b in zip(period, period[1:])]
    return to_draw, to_frame, frames


def tick_periods(url, rows):
    """The time between the drawings of the first figure as it falls (550 ms a tick) and
    of the second one (609 ms, the level-1 interval after a landing). A falling figure
    draws once a tick; its landing tick draws nothing, which leaves one long gap."""
    with pd.browser(before_load=RECORDER) as driver:
        driver.get(url)
        pd.wait_for('the first frame', lambda: driver.execute_script('return window.__falquin.frames.length'), 30)
        driver.execute_script('window.__falquin.draws = []')
        driver.find_element('id', 'SpeedButton5').click()
        ticks = []
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            time.sleep(0.5)
            draws = driver.execute_script('return window.__falquin.draws')
            ticks = [t for n, t in enumerate(draws) if n == 0 or t - draws[n - 1] > 50]
            gaps = [b - a for a, b in zip(ticks, ticks[1:])]
            landing = next((n for n, gap in enumerate(gaps) if gap > 1.5 * 550), None)
            if landing is not None and len(gaps) > landing + rows + 1:
                return gaps[:rows], gaps[landing + 1:landing + 1 + rows]
    raise AssertionError('the first figure did not land within a minute')


def describe(values):
    return (f'median {statistics.median(values):.1f}, min {min(values):.1f}, '
            f'max {max(values):.1f} (n = {len(values)})')


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    site = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) == 3 else 10
    geometry = pd.Geometry(pd.load_facts(site))

    total = 0
    for name, (raw, packed) in sizes(site).items():
        print(f'size {name}: {raw} bytes, {packed} gzip -9')
        total += packed
    print(f'size total compressed: {total} bytes = {total / 1024:.1f} KiB '
          f'(limit 100 KiB: {"met" if total <= SIZE_LIMIT else "missed"})')

    with pd.served(site) as url:
        drawn, shown, loaded = first_frames(url, geometry, loads)
        print(f'first glass drawing after navigation start, ms: {describe(drawn)}')
        print(f'first glass frame after navigation start, ms: {describe(shown)} '
              f'(goal 150: {"met" if statistics.median(shown) <= FIRST_FRAME_GOAL else "missed"})')
        print(f'load event end after navigation start, ms: {describe(loaded)}')

        to_draw, to_frame, frames = key_latency(url, geometry, 20)
        print(f'key event to changed pixels in the canvas, ms: {describe(to_draw)}')
        print(f'key event to the frame that shows them, ms: {describe(to_frame)}')
        print(f"the browser's own frame period, ms: {describe(frames)}")

        first, second = tick_periods(url, 10)
        print(f'tick period of the first figure (550 ms), ms: {describe(first)}')
        print(f'tick period of the second figure (609 ms), ms: {describe(second)}')


if __name__ == '__main__':
    main()
