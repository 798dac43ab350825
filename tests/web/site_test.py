#!/usr/bin/python3
"""The site as deployers and installing players meet it.

    site_test.py ENGINE SITE_DIR       in a browser: installable, and once opened it opens
                                       and plays again with the server gone
    site_test.py install BUILD_DIR     `cmake --install` of the browser build writes the
                                       whole site, its app files and its fonts' licence

ENGINE is chromium, firefox or webkit (page_driver.py). A check that the engine cannot
carry out is reported as not applicable, with the reason. Every wait is bounded polling."""

import json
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
from PIL import Image  # noqa: E402

expect = bt.expect

# The site's kept files as its service worker caches them: [name, ...] once every file
# of the worker's list is in its cache, else null.
KEPT = """
const registration = await navigator.serviceWorker.getRegistration();
if (!registration || !registration.active) return null;
const names = (await caches.keys()).filter(name => name.startsWith('falquin-'));
if (names.length !== 1) return null;
const cache = await caches.open(names[0]);
return (await cache.keys()).map(request => new URL(request.url).pathname.split('/').pop());
"""


@contextmanager
def server_of(site):
    """A file server for the site that the test can stop while the page is open."""
    port = pd.free_port()
    server = subprocess.Popen([sys.executable, '-m', 'http.server', '--bind', '127.0.0.1', '--directory',
                               site, str(port)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        pd.wait_for_port(port, server, 'the file server')
        yield f'http://127.0.0.1:{port}/', server
    finally:
        if server.poll() is None:
            server.terminate()
            server.wait(timeout=10)


def kept_files(browser):
    return browser.js(f'return (async () => {{ {KEPT} }})()')


def opened(browser, url, facts):
    browser.goto(url)
    page = bt.Page(browser, facts)
    wait_for('the module to run', page.painted, 30)
    return page


def check_offline(engine, site, facts):
    """Once opened, the page is kept whole; with the server gone, a reload opens it and
    it plays."""
    with server_of(site) as (url, server), pd.open_browser(engine) as browser:
        opened(browser, url, facts)
        expect(browser.js("return 'serviceWorker' in navigator"), 'the browser has no service workers')
        wanted = sorted(set(os.listdir(site)) - {'falquin-sw.js'})
        kept = wait_for('the service worker to keep the site', lambda: kept_files(browser), 30)
        expect(sorted(set(kept) - {''}) == wanted, f'the worker keeps {sorted(kept)}, not the site\'s {wanted}')
        server.terminate()
        server.wait(timeout=10)
        page = opened(browser, url, facts)
        expect(browser.js('return !!navigator.serviceWorker.controller'),
               'the page opened with the server gone, but not from its service worker')
        browser.click(facts.button('Start'))
        page.expect_state('Running', 'after Start with the server gone')
        page.wait_glass('a figure with the server gone', lambda cells: len(cells) == 4, 10)
        browser.js('document.getElementById("falquin").focus()')
        kept = browser.js('return [document.cookie, localStorage.length, sessionStorage.length]')
        expect(kept == ['', 0, 0], f'the page keeps something of its own: {kept}')


# The site's kept versions: [[cache name, whether its page holds arguments[0]], ...].
CACHES = """
const names = (await caches.keys()).filter(name => name.startsWith('falquin-'));
const page = async name => {
  const cache = await caches.open(name);
  const key = (await cache.keys()).find(request => request.url.endsWith('/index.html'));
  return key ? (await cache.match(key)).text() : '';
};
const pages = await Promise.all(names.map(page));
return names.map((name, i) => [name, pages[i].includes(arguments[0])]);
"""


def check_update(engine, site, facts):
    """A new version of the site replaces the old one whole: while a page of the old one
    is open, a reload shows the old page from the old files; once it is closed, the next
    visit shows the new page, and the old files are gone. The site stands in a sub-path,
    so that the test can wait outside it, on the server's own listing."""
    marker = '<!-- the next version -->'
    caches = f'return (async () => {{ {CACHES.replace("arguments[0]", json.dumps(marker))} }})()'
    with tempfile.TemporaryDirectory(prefix='falquin-site-') as root:
        copy = os.path.join(root, 'game')
        shutil.copytree(site, copy)
        with server_of(root) as (server, _), pd.open_browser(engine) as browser:
            url = server + 'game/'
            opened(browser, url, facts)
            wait_for('the service worker to keep the site', lambda: kept_files(browser), 30)
            [(name, _)] = browser.js(caches)
            # The next build: another page, and so another worker, whose cache is named anew.
            with open(os.path.join(copy, 'index.html'), encoding='utf-8') as page:
                text = page.read()
            with open(os.path.join(copy, 'index.html'), 'w', encoding='utf-8') as page:
                page.write(text.replace('<title>', marker + '<title>', 1))
            worker = os.path.join(copy, 'falquin-sw.js')
            with open(worker, encoding='utf-8') as source:
                text = source.read()
            with open(worker, 'w', encoding='utf-8') as out:
                out.write(text.replace(name, name + '-next'))
            opened(browser, url, facts)
            shown = browser.js('return document.documentElement.outerHTML')
            expect(marker not in shown, 'a reload with the old page open showed the new page')
            wait_for('the new version fetched whole beside the old one', lambda: browser.js(
                "return navigator.serviceWorker.getRegistration().then(r => !!r.waiting)")
                and browser.js(caches) == [[name, False], [name + '-next', True]], 30)
            if engine == 'firefox':
                raise pd.NotApplicable('the new version waits beside the old one, but Firefox keeps a page '
                                       'navigated away from in its back-forward cache, still the old '
                                       'version\'s, and the bridge cannot close its tab')
            browser.goto(server)  # the old version's last page closes
            wait_for('the new version to take over', lambda: browser.js(
                "return navigator.serviceWorker.getRegistration('game/').then(r => !!r && !r.waiting && !r.installing)")
                and browser.js(caches) == [[name + '-next', True]], 30)
            opened(browser, url, facts)
            expect(marker in browser.js('return document.documentElement.outerHTML'),
                   'after the update the page is the old one')
            kept = wait_for('the new version kept whole', lambda: kept_files(browser), 30)
            expect(sorted(set(kept) - {''}) == sorted(set(os.listdir(copy)) - {'falquin-sw.js'}),
                   f'the new version keeps {sorted(kept)}')


def check_installable(engine, site, facts):
    """Chromium finds nothing that keeps the site from being installed as an app."""
    if engine != 'chromium':
        raise pd.NotApplicable('only Chromium\'s DevTools protocol tells whether a page is installable')
    with server_of(site) as (url, _), pd.open_browser(engine) as browser:
        opened(browser, url, facts)
        wait_for('the service worker to keep the site', lambda: kept_files(browser), 30)
        errors = browser.cdp('Page.getInstallabilityErrors')['installabilityErrors']
        expect(not errors, f'Chromium finds the site not installable: {errors}')
        manifest = browser.cdp('Page.getAppManifest')
        expect(not manifest.get('errors'), f'the manifest has errors: {manifest.get("errors")}')


def check_icons(site):
    """Each icon the manifest names is the program's pixel-art icon enlarged by a whole
    factor: every pixel of the picture a square of one colour, the picture's own."""
    with open(os.path.join(site, 'falquin.webmanifest'), encoding='utf-8') as source:
        manifest = json.load(source)
    with open(os.path.join(site, '..', 'glyphs.json'), encoding='utf-8') as source:
        icon = next(g for g in json.load(source) if g['name'] == 'Icon')
    argb = bytes.fromhex(icon['pixels'])
    picture = [tuple(argb[i + 1:i + 4]) + (argb[i],) for i in range(0, len(argb), 4)]
    sizes = set()
    for entry in manifest['icons']:
        image = Image.open(os.path.join(site, entry['src'])).convert('RGBA')
        side = int(entry['sizes'].split('x')[0])
        expect(image.size == (side, side), f'{entry["src"]} is {image.size}, not {entry["sizes"]}')
        sizes.add((side, entry.get('purpose', 'any')))
        opaque = [(x, y) for y in range(side) for x in range(side) if image.getpixel((x, y)) != image.getpixel((0, 0))]
        left, top = min(x for x, _ in opaque), min(y for _, y in opaque)
        right, bottom = max(x for x, _ in opaque) + 1, max(y for _, y in opaque) + 1
        # The picture's own opaque box, which the icon's is that many times as large.
        shown = [(x, y) for y in range(icon['height']) for x in range(icon['width']) if picture[y * icon['width'] + x][3]]
        px0, py0 = min(x for x, _ in shown), min(y for _, y in shown)
        factor = (right - left) // (max(x for x, _ in shown) + 1 - px0)
        expect(factor >= 1 and (bottom - top) == factor * (max(y for _, y in shown) + 1 - py0),
               f'{entry["src"]} is not the icon at a whole factor: its picture is {right - left} x {bottom - top}')
        x0, y0 = left - px0 * factor, top - py0 * factor
        wrong = [(x, y) for y in range(icon['height']) for x in range(icon['width'])
                 if picture[y * icon['width'] + x][3] and any(
                     image.getpixel((x0 + x * factor + dx, y0 + y * factor + dy)) != picture[y * icon['width'] + x]
                     for dx in (0, factor - 1) for dy in (0, factor - 1))]
        expect(not wrong, f'{entry["src"]} is not the icon at {factor}x: pixels {wrong[:5]} differ')
        if entry.get('purpose') == 'maskable':
            corner = max(abs(x - side / 2) ** 2 + abs(y - side / 2) ** 2 for x, y in
                         ((left, top), (right, top), (left, bottom), (right, bottom))) ** 0.5
            expect(corner <= 0.4 * side, f'{entry["src"]}: the picture reaches out of the safe circle')
            expect(image.getpixel((0, 0))[3] == 255, f'{entry["src"]}: a maskable icon has a transparent ground')
    expect({(192, 'any'), (512, 'any'), (512, 'maskable')} <= sizes, f'the manifest\'s icons are {sorted(sizes)}')
    expect(manifest.get('theme_color') and manifest.get('display') in ('standalone', 'fullscreen', 'minimal-ui'),
           f'the manifest has no theme colour or app display: {manifest}')


def check_installed(build):
    """`cmake --install` writes every file of the built site, and the fonts' copyright
    notices and licence travel with it."""
    site = os.path.join(build, 'web', 'site')
    with tempfile.TemporaryDirectory(prefix='falquin-install-') as folder:
        subprocess.run([os.environ.get('FALQUIN_CMAKE', 'cmake'), '--install', build, '--prefix', folder], check=True, stdout=subprocess.DEVNULL)
        installed = sorted(os.listdir(folder))
        expect(installed == sorted(os.listdir(site)), f'installed {installed}, not the site {sorted(os.listdir(site))}')
        for name in installed:
            with open(os.path.join(folder, name), 'rb') as ours, open(os.path.join(site, name), 'rb') as built:
                expect(ours.read() == built.read(), f'the installed {name} is not the built one')
        with open(os.path.join(folder, 'fonts-licence.txt'), encoding='utf-8') as source:
            licence = source.read()
    for needed in ('SIL OPEN FONT LICENSE Version 1.1', 'Red Hat', 'NAVER', 'Reserved Font Name'):
        expect(needed.lower() in licence.lower(), f'the fonts\' licence does not hold {needed!r}')
    check_icons(site)


CHECKS = [
    ('installable', check_installable),
    ('a reload with the server gone plays', check_offline),
    ('an update replaces the site whole', check_update),
]


# Where a check cannot apply, by the engine's driver or platform; each check says why if it
# is run there all the same.
NOT_ON = {
    'installable': ('firefox', 'webkit'),
    'an_update_replaces_the_site_whole': ('firefox',),
}


def main():
    if len(sys.argv) == 3 and sys.argv[1] == 'install':
        check_installed(sys.argv[2])
        print('site_test.py install: the installed site holds its files and licences')
        return
    bt.run_checks(__doc__, CHECKS, NOT_ON)


if __name__ == '__main__':
    main()
