#!/usr/bin/python3
"""The page's first contentful paint against the floor's, in Chromium and Firefox:

    paint_timing.py SITE_DIR [LOADS] [ENGINE...]

For each engine (default chromium and firefox), LOADS loads (default 10) of the page
and of the bare page that draws the same glass with no module and no fonts (the floor of
measure_page.py), interleaved so that both meet the same machine: cold, a new browser
with an empty profile for every load; warm, one browser for each page, reloaded, its
cache (and the page's service worker) filled by a first load. The time is the browser's
own paint timing (performance's 'first-contentful-paint' entry, from navigation start),
read after the load; neither page carries any measuring code. Prints the medians and the
page / floor ratios."""

import os
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'web'))
import page_driver as pd  # noqa: E402
from measure_page import bare_page, describe  # noqa: E402

PAINT = ("return (performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
         " || null")


def first_paint(browser, url):
    browser.goto('about:blank')
    browser.goto(url)
    return pd.wait_for(f'the first contentful paint of {url}', lambda: browser.js(PAINT), 30)


def cold(engine, urls, loads):
    out = {name: [] for name in urls}
    for _ in range(loads):
        for name, url in urls.items():
            with pd.open_browser(engine) as browser:
                out[name].append(first_paint(browser, url))
    return out


def warm(engine, urls, loads):
    out = {name: [] for name in urls}
    browsers = {}
    try:
        for name, url in urls.items():
            browsers[name] = pd.BACK_ENDS[engine](900, 600, 1, False)
            first_paint(browsers[name], url)
        for _ in range(loads):
            for name, url in urls.items():
                out[name].append(first_paint(browsers[name], url))
    finally:
        for browser in browsers.values():
            browser.close()
    return out


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    loads = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    engines = sys.argv[3:] or ['chromium', 'firefox']
    facts = pd.load_facts(site)
    with tempfile.TemporaryDirectory(prefix='falquin-bare-') as bare:
        with open(os.path.join(bare, 'index.html'), 'w', encoding='utf-8') as out:
            out.write(bare_page(facts))
        with pd.served(site) as page_url, pd.served(bare) as bare_url:
            urls = {'page': page_url, 'bare': bare_url}
            for engine in engines:
                for kind, measure in (('cold', cold), ('warm', warm)):
                    times = measure(engine, urls, loads)
                    for name in urls:
                        print(f'{engine}, first contentful paint, {kind}, {name}, ms: {describe(times[name])}')
                    ratio = statistics.median(times['page']) / statistics.median(times['bare'])
                    print(f'{engine}, first contentful paint, {kind}: page / floor = {ratio:.2f} '
                          f'(goal 1.2: {"met" if ratio <= 1.2 else "missed"})')


if __name__ == '__main__':
    main()
