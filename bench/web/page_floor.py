#!/usr/bin/python3
"""The page against its floor on Chromium and Firefox, each engine's runs interleaved
with the floor's so that both pages meet the same machine:

    page_floor.py SITE_DIR [LOADS] [SECONDS] [ENGINE...]

- first contentful paint (the browser's own paint timing) and first drawing (the
  animation frame that carries the first drawing call on a canvas: the frame whose
  callbacks made it, else the next one), from navigation start, cold (a new browser with an empty profile for
  every load) and warm (one browser for each page, its cache and the page's service
  worker filled by a first load, then reloaded), LOADS loads each (default 10);
- CPU at level 7's pace: the page with its game running at the fastest level's 9 ms
  tick (the module's interval request replaced by 9 ms, the game restarted by its
  buttons whenever it ends), against the bare page moving a block every 9 ms and
  drawing it at the next frame, the CPU time over SECONDS (default 10) of the browser's
  whole process tree and of its busiest process (the one running the page), three
  runs each;
- the page / floor ratios of the medians, with the goals (1.2 for the paints, 1.3 for
  CPU).

The floor is measure_page.py's bare page: the glass drawn where the page draws it, no
module, no fonts. The only script added to either page is the hook that records the
first drawing, the same for both."""

import os
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver as pd  # noqa: E402
from measure_page import bare_page, describe  # noqa: E402

FIRST_DRAWING = r'''
(() => {
  // A drawing made in an animation frame's callbacks is carried by that frame; any other
  // by the next one.
  const request = window.requestAnimationFrame.bind(window);
  let frame = 0;  // the time of the frame whose callbacks are running
  window.requestAnimationFrame = callback => request(t => {
    frame = t;
    try { return callback(t); } finally { frame = 0; }
  });
  const proto = CanvasRenderingContext2D.prototype;
  for (const name of ['putImageData', 'fillRect', 'drawImage']) {
    const call = proto[name];
    proto[name] = function (...args) {
      if (!window.__drawnAt) {
        window.__drawnAt = frame || -1;
        if (!frame) request(t => { window.__drawnAt = t; });
      }
      return call.apply(this, args);
    };
  }
})();
'''

TIMES = ("const p = performance.getEntriesByName('first-contentful-paint')[0];"
         "return p && window.__drawnAt > 0 ? [p.startTime, window.__drawnAt] : null")

# The page's game at the fastest level's tick, kept going: every interval the module
# asks for becomes 9 ms, and a game that has ended is answered and started again.
LEVEL7 = r'''
(() => {
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (bytes, imports) => {
    if (imports && imports.page && imports.page.timerInterval) {
      const set = imports.page.timerInterval, on = imports.page.timerOn;
      imports.page = {...imports.page, timerInterval: () => set(9),
                      timerOn: running => { window.__running = running; on(running); }};
    }
    return instantiate(bytes, imports);
  };
  setInterval(() => {
    const notice = document.getElementById('notice');
    if (notice && notice.open) notice.querySelector('button[value=yes]').click();
    else if (!window.__running) document.getElementById('SpeedButton5')?.click();
  }, 200);
})();
'''

# The floor at level 7's pace: a block falling one row every 9 ms, drawn at the next frame.
TICKING_FLOOR = r'''
<script>
(() => {
  const c = document.getElementById('screen').getContext('2d');
  let row = 0, due = false;
  setInterval(() => {
    row = (row + 1) % 23;
    if (due) return;
    due = true;
    requestAnimationFrame(() => { due = false; draw(); c.fillStyle = '#ffffff'; c.fillRect(GX, GY + SIDE * row, SIDE, SIDE); });
  }, 9);
})();
</script></body>'''


def tree(root):
    """The process ids of `root` and all its descendants."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(children.get(pid, []))
    return out


def cpu_seconds(pids):
    """{pid: seconds of CPU used so far} for those of `pids` still running."""
    tick = os.sysconf('SC_CLK_TCK')
    out = {}
    for pid in pids:
        try:
            with open(f'/proc/{pid}/stat') as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
            out[pid] = (int(fields[11]) + int(fields[12])) / tick
        except (OSError, IndexError, ValueError):
            pass
    return out


def root_process(browser):
    return browser.process.pid if browser.engine == 'firefox' else browser.driver.service.process.pid


def paint_times(browser, url):
    browser.goto('about:blank')
    browser.goto(url)
    return pd.wait_for(f'the first paint and drawing of {url}', lambda: browser.js(TIMES), 30)


def cold(engine, urls, loads, out):
    for _ in range(loads):
        for name, url in urls.items():
            with pd.open_browser(engine, before_load=FIRST_DRAWING) as browser:
                out[(name, 'cold')].append(paint_times(browser, url))


def warm(engine, urls, loads, out):
    browsers = {}
    try:
        for name, url in urls.items():
            browsers[name] = pd.BACK_ENDS[engine](900, 600, 1, False)
            browsers[name].preload(FIRST_DRAWING)
            paint_times(browsers[name], url)
            time.sleep(1)  # the service worker installed and its files kept
            paint_times(browsers[name], url)  # now controlled by it
        for _ in range(loads):
            for name, url in urls.items():
                out[(name, 'warm')].append(paint_times(browsers[name], url))
    finally:
        for browser in browsers.values():
            browser.close()


def cpu_at_level7(engine, urls, seconds, runs=3):
    """{(name, 'browser' | 'page process'): [% of a core]}: the browser's whole process
    tree, and its busiest process, which is the one that runs the page."""
    out = {(name, part): [] for name in urls for part in ('browser', 'page process')}
    for _ in range(runs):
        for name, url in urls.items():
            with pd.open_browser(engine, before_load=LEVEL7) as browser:
                browser.goto(url)
                time.sleep(3)  # loaded, the game started and at its pace
                before, start = cpu_seconds(tree(root_process(browser))), time.monotonic()
                time.sleep(seconds)
                after = cpu_seconds(tree(root_process(browser)))
                elapsed = time.monotonic() - start
                used = {pid: after[pid] - before.get(pid, 0) for pid in after}
                out[(name, 'browser')].append(100 * sum(used.values()) / elapsed)
                out[(name, 'page process')].append(100 * max(used.values()) / elapsed)
    return out


def ratio_line(engine, what, times, goal):
    ratio = statistics.median(times['page']) / statistics.median(times['bare'])
    return f'{engine}, {what}: page / floor = {ratio:.2f} (goal {goal}: {"met" if ratio <= goal else "missed"})'


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 10
    engines = sys.argv[4:] or ['chromium', 'firefox']
    pd.use_private_temp()  # the browsers' profiles go with this process
    facts = pd.load_facts(site)
    gx, gy, gw, _ = facts['areas']['glass']
    with tempfile.TemporaryDirectory(prefix='falquin-bare-') as bare, \
            tempfile.TemporaryDirectory(prefix='falquin-ticking-') as ticking:
        page = bare_page(facts)
        with open(os.path.join(bare, 'index.html'), 'w', encoding='utf-8') as out:
            out.write(page)
        with open(os.path.join(ticking, 'index.html'), 'w', encoding='utf-8') as out:
            out.write(page.replace('</body>', TICKING_FLOOR.replace('GX', str(gx)).replace('GY', str(gy))
                                   .replace('SIDE', str(gw // 10))))
        with pd.served(site) as page_url, pd.served(bare) as bare_url, pd.served(ticking) as ticking_url:
            urls = {'page': page_url, 'bare': bare_url}
            for engine in engines:
                out = {(name, kind): [] for name in urls for kind in ('cold', 'warm')}
                cold(engine, urls, loads, out)
                warm(engine, urls, loads, out)
                for kind in ('cold', 'warm'):
                    for index, what in enumerate(('first contentful paint', 'first drawing')):
                        times = {name: [t[index] for t in out[(name, kind)]] for name in urls}
                        for name in urls:
                            print(f'{engine}, {what}, {kind}, {name}, ms: {describe(times[name])}')
                        print(ratio_line(engine, f'{what}, {kind}', times, 1.2))
                cpu = cpu_at_level7(engine, {'page': page_url, 'bare': ticking_url}, seconds)
                for part in ('browser', 'page process'):
                    for name in ('page', 'bare'):
                        print(f'{engine}, CPU at level 7, {part}, {name}, % of a core: {describe(cpu[(name, part)])}')
                    times = {name: cpu[(name, part)] for name in ('page', 'bare')}
                    print(ratio_line(engine, f'CPU at level 7, {part}', times, 1.3), flush=True)

if __name__ == '__main__':
    main()
