#!/usr/bin/python3
"""The page against its floor on Chromium and Firefox, each engine's runs interleaved
with the floor's so that both pages meet the same machine:

    page_floor.py SITE_DIR [LOADS] [SECONDS] [ENGINE...]

- first contentful paint (the browser's own paint timing) and first drawing (the
  animation frame that carries the first drawing call on a canvas: the frame whose
  callbacks made it, else the next one), from navigation start, cold (a new browser with an empty profile for
  every load) and warm (one browser for each page, its cache and the page's service
  worker filled by a first load, then reloaded), LOADS loads each (default 10), in
  rounds of one load of each page, each round begun one page further on and each load
  followed by half a second for the page's later work;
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
first drawing, the same for both. Three more pages say what of the paints' gap is not the
page's script, each loaded in turn with the others (their ratios are given, not judged):
- the floor with a service worker like the page's, which keeps it and answers its loads
  from the cache, as the page's worker does for the page's warm loads;
- the page with its script left out: its own markup, style and fonts as a browser shows
  them before any script runs (its line that says the script did not run included), so
  the first contentful paint only;
- the page served without its service worker, so that its warm loads come from the HTTP
  cache as the floor's do: what the worker costs the page itself."""

import os
import re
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
# The pages that draw nothing, and what is read of them: the first contentful paint once
# the page has loaded.
DRAWS_NOTHING = {'page, no script'}
PAINT_ONLY = ("const p = performance.getEntriesByName('first-contentful-paint')[0];"
              "return p && document.readyState === 'complete' ? [p.startTime, null] : null")

# The floor keeps itself with the page's own service worker, its list of files cut to the
# floor's page, registered once the floor has drawn.
WORKER_FLOOR = r'''
<script>navigator.serviceWorker.register('falquin-sw.js');</script></body>'''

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


# A page goes on working after its first paint (the page asks for its module and starts
# it); the next load waits this long so that it does not run beside that work.
SETTLE = 0.5


def paint_times(browser, name, url):
    browser.goto('about:blank')
    browser.goto(url)
    times = PAINT_ONLY if name in DRAWS_NOTHING else TIMES
    found = pd.wait_for(f'the first paint and drawing of {url}', lambda: browser.js(times), 30)
    time.sleep(SETTLE)
    return found


def rounds(urls, loads):
    """(name, url) for `loads` rounds of every page, each round begun one page further on,
    so that no page always loads first or right after another."""
    order = list(urls.items())
    for round_ in range(loads):
        start = round_ % len(order)
        yield from order[start:] + order[:start]


def without_scripts(site):
    """The page's index.html with its script elements left out."""
    with open(os.path.join(site, 'index.html'), encoding='utf-8') as page:
        return re.sub(r'<script\b[^>]*>.*?</script>', '', page.read(), flags=re.S).encode('utf-8')


def floor_worker(site):
    """The page's service worker, keeping the floor's page instead of the site's files."""
    with open(os.path.join(site, 'falquin-sw.js'), encoding='utf-8') as worker:
        text, count = re.subn(r'const FILES = \[[^\]]*\];', "const FILES = ['./', 'index.html'];", worker.read())
    if count != 1:
        sys.exit('page_floor: the service worker has no list of files')
    return text


def cold(engine, urls, loads, out):
    for name, url in rounds(urls, loads):
        with pd.open_browser(engine, before_load=FIRST_DRAWING) as browser:
            out[(name, 'cold')].append(paint_times(browser, name, url))


def warm(engine, urls, loads, out):
    browsers = {}
    try:
        for name, url in urls.items():
            browsers[name] = pd.BACK_ENDS[engine](900, 600, 1, False)
            browsers[name].preload(FIRST_DRAWING)
            paint_times(browsers[name], name, url)
            time.sleep(1)  # the service worker installed and its files kept
            paint_times(browsers[name], name, url)  # now controlled by it
        for name, url in rounds(urls, loads):
            out[(name, 'warm')].append(paint_times(browsers[name], name, url))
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
            tempfile.TemporaryDirectory(prefix='falquin-kept-') as kept, \
            tempfile.TemporaryDirectory(prefix='falquin-ticking-') as ticking:
        page = bare_page(facts)
        for folder, text in ((bare, page), (kept, page.replace('</body>', WORKER_FLOOR)),
                             (ticking, page.replace('</body>', TICKING_FLOOR.replace('GX', str(gx))
                                                    .replace('GY', str(gy)).replace('SIDE', str(gw // 10))))):
            with open(os.path.join(folder, 'index.html'), 'w', encoding='utf-8') as out:
                out.write(text)
        with open(os.path.join(kept, 'falquin-sw.js'), 'w', encoding='utf-8') as out:
            out.write(floor_worker(site))
        with pd.served(site) as page_url, pd.served(bare) as bare_url, pd.served(ticking) as ticking_url, \
                pd.served(kept) as kept_url, \
                pd.served(site, replace={'index.html': without_scripts(site)}) as static_url, \
                pd.served(site, leave_out=('falquin-sw.js',)) as unkept_url:
            urls = {'page': page_url, 'bare': bare_url, 'bare + worker': kept_url, 'page, no script': static_url,
                    'page, no worker': unkept_url}
            for engine in engines:
                out = {(name, kind): [] for name in urls for kind in ('cold', 'warm')}
                cold(engine, urls, loads, out)
                warm(engine, urls, loads, out)
                for kind in ('cold', 'warm'):
                    for index, what in enumerate(('first contentful paint', 'first drawing')):
                        times = {name: [t[index] for t in out[(name, kind)]] for name in urls
                                 if index == 0 or name not in DRAWS_NOTHING}
                        for name in times:
                            print(f'{engine}, {what}, {kind}, {name}, ms: {describe(times[name])}')
                        print(ratio_line(engine, f'{what}, {kind}', times, 1.2))
                        for name in sorted(set(times) - {'page', 'bare'}):
                            ratio = statistics.median(times[name]) / statistics.median(times['bare'])
                            print(f'{engine}, {what}, {kind}: {name} / floor = {ratio:.2f}')
                cpu = cpu_at_level7(engine, {'page': page_url, 'bare': ticking_url}, seconds)
                for part in ('browser', 'page process'):
                    for name in ('page', 'bare'):
                        print(f'{engine}, CPU at level 7, {part}, {name}, % of a core: {describe(cpu[(name, part)])}')
                    times = {name: cpu[(name, part)] for name in ('page', 'bare')}
                    print(ratio_line(engine, f'CPU at level 7, {part}', times, 1.3), flush=True)

if __name__ == '__main__':
    main()
