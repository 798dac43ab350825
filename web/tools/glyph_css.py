#!/usr/bin/env python3
"""Turns the glyph pixels that the glyph facts program prints into CSS: one rule per
picture, each a PNG data URI, so the page shows the very pixels of the desktop window's
glyphs and asks for no file.

    glyph_css.py GLYPHS.json OUT.css

GLYPHS.json lists pictures by name and state, their pixels as hex AARRGGBB, olive
already transparent. A glyph's normal image becomes .glyph-NAME, its disabled image the
rule for that glyph inside a disabled button; the icon becomes .glyph-Icon, which the page
also takes for its favicon."""

import base64
import json
import struct
import sys
import zlib


def rgba_rows(picture):
    """The pixels as PNG rows of R, G, B, A bytes."""
    width, height = picture['width'], picture['height']
    argb = bytes.fromhex(picture['pixels'])
    if len(argb) != 4 * width * height:
        sys.exit(f"glyph_css: picture {picture['name']} does not match its size {width} x {height}")
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            a, r, g, b = argb[4 * (y * width + x):4 * (y * width + x) + 4]
            row.extend((r, g, b, a))
        rows.append(bytes(row))
    return rows


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    raw = b''.join(b'\x00' + row for row in rows)
    header = struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def rule(selector, picture):
    width, height = picture['width'], picture['height']
    uri = 'data:image/png;base64,' + base64.b64encode(png(width, height, rgba_rows(picture))).decode('ascii')
    return (f'{selector} {{ background-image: url({uri}); width: calc({width} * var(--u)); '
            f'height: calc({height} * var(--u)); }}\n')


def selector(picture):
    name = picture['name']
    return f':disabled > .glyph-{name}' if picture['state'] == 'disabled' else f'.glyph-{name}'


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: glyph_css.py GLYPHS.json OUT.css")
    with open(sys.argv[1], encoding='utf-8') as source:
        pictures = json.load(source)
    css = ['/* Made from the pixel art of the desktop window; do not edit. */\n']
    css += [rule(selector(picture), picture) for picture in pictures]
    with open(sys.argv[2], 'w', encoding='utf-8') as out:
        out.writelines(css)


if __name__ == '__main__':
    main()
