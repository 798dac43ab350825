#!/usr/bin/env python3
"""Makes what turns the page into an app a browser installs and plays offline: the web
app manifest, the icons enlarged from the program's pixel-art icon by whole factors, and
the service worker that keeps the site's files, all written into the site folder.

    make_site.py GLYPHS.json SITE_DIR THEME_COLOUR FILE...

FILE... are the site's other files (the page, the module, the timer worker, the fonts'
licence), by their names in SITE_DIR. The worker's cache is named after the contents of
every file, so that an update replaces them all together: a browser never pairs an old
module with a new page."""

import hashlib
import json
import os
import struct
import sys
import zlib

NAME = 'Falquin'
MANIFEST = 'falquin.webmanifest'
WORKER = 'falquin-sw.js'

# (file name, side in pixels, maskable). A maskable icon keeps its picture inside the
# middle 80 % circle that any mask leaves, on the theme colour.
ICONS = (('falquin-192.png', 192, False), ('falquin-512.png', 512, False),
         ('falquin-maskable-512.png', 512, True))


def icon_picture(glyphs):
    icon = next((g for g in glyphs if g['name'] == 'Icon'), None)
    if not icon:
        sys.exit('make_site: the glyphs hold no icon')
    argb = bytes.fromhex(icon['pixels'])
    return icon['width'], icon['height'], [argb[i:i + 4] for i in range(0, len(argb), 4)]


def png(side, rows):
    """An RGBA PNG of `side` x `side` pixels from its rows of RGBA bytes."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    raw = b''.join(b'\0' + row for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', side, side, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def enlarged(picture, side, maskable, theme):
    """The icon at the largest whole factor that fits the side (or the safe circle of a
    maskable icon), centred; transparent around it, or the theme colour if maskable."""
    width, height, words = picture
    room = side * 0.8 / 2 ** 0.5 if maskable else side
    factor = int(room // max(width, height))
    if factor < 1:
        sys.exit(f'make_site: the icon does not fit {side} pixels')
    left, top = (side - width * factor) // 2, (side - height * factor) // 2
    ground = bytes(theme) + b'\xff' if maskable else bytes(4)
    rows = []
    for y in range(side):
        row = bytearray(ground * side)
        sy = (y - top) // factor
        if 0 <= y - top < height * factor:
            for sx in range(width):
                word = words[sy * width + sx]
                if word[0]:  # A R G B, A 0 where the picture is transparent
                    pixel = word[1:] + word[:1]
                    for x in range(left + sx * factor, left + (sx + 1) * factor):
                        row[4 * x:4 * x + 4] = pixel
        rows.append(bytes(row))
    return png(side, rows), factor


def manifest(theme):
    return {
        'name': NAME,
        'short_name': NAME,
        'description': 'A falling-block puzzle game.',
        'start_url': './',
        'scope': './',
        'id': './',
        'display': 'standalone',
        'background_color': theme,
        'theme_color': theme,
        'icons': [{'src': name, 'sizes': f'{side}x{side}', 'type': 'image/png',
                   'purpose': 'maskable' if maskable else 'any'} for name, side, maskable in ICONS],
    }


# The service worker: on install it fetches every file of the site into a cache named
# after their contents; once it is the site's worker it drops the caches of earlier
# versions, and answers each of the site's requests from its own cache, going to the
# network only for what the cache does not hold. An open page keeps the version it came
# with: a new worker waits until no page of the old one is open.
WORKER_SOURCE = """'use strict';
// Keeps the site's files so that the game opens and plays with the network off. The
// cache's name is made from the files' contents: a new version is fetched whole, and
// replaces the old one only when no page of the old one is open.
const CACHE = 'falquin-{version}';
const FILES = {files};

self.addEventListener('install', event => {{
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES.map(file => new Request(file, {{cache: 'reload'}})))));
}});

self.addEventListener('activate', event => {{
  event.waitUntil(caches.keys().then(names => Promise.all(
    names.filter(name => name.startsWith('falquin-') && name !== CACHE).map(name => caches.delete(name)))));
}});

self.addEventListener('fetch', event => {{
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then(cache =>
    cache.match(event.request, {{ignoreSearch: true}}).then(kept => kept || fetch(event.request))));
}});
"""


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    glyphs_path, site, theme, *files = sys.argv[1:]
    with open(glyphs_path, encoding='utf-8') as source:
        picture = icon_picture(json.load(source))
    rgb = bytes.fromhex(theme.lstrip('#'))
    for name, side, maskable in ICONS:
        data, _ = enlarged(picture, side, maskable, rgb)
        with open(os.path.join(site, name), 'wb') as out:
            out.write(data)
    with open(os.path.join(site, MANIFEST), 'w', encoding='utf-8') as out:
        json.dump(manifest(theme), out, indent=1)
    kept = ['./', *files, MANIFEST, *(name for name, _, _ in ICONS)]
    version = hashlib.sha256()
    for name in kept[1:]:
        with open(os.path.join(site, name), 'rb') as source:
            version.update(name.encode() + b'\0' + hashlib.sha256(source.read()).digest())
    with open(os.path.join(site, WORKER), 'w', encoding='utf-8') as out:
        out.write(WORKER_SOURCE.format(version=version.hexdigest()[:16], files=json.dumps(kept)))


if __name__ == '__main__':
    main()
