#!/usr/bin/env python3
"""Turns the pixel art of ui/GlyphArt.h into CSS: one rule per picture, each a PNG data
URI, so the page shows the very glyphs of the desktop window and asks for no file.

    glyph_css.py GlyphArt.h OUT.css

A glyph gets two rules, .glyph-NAME for its normal image and .glyph-NAME-disabled for
the grey embossed outline a disabled button shows; olive, the glyphs' background, becomes
transparent. The icon gets .glyph-Icon and a data URI line for the page's favicon."""

import base64
import re
import struct
import sys
import zlib

OLIVE = (0x80, 0x80, 0x00)
EMBOSS_LIGHT = (0xFF, 0xFF, 0xFF)
EMBOSS_SHADE = (0x80, 0x80, 0x80)
CLEAR = None


def read_pictures(header_text):
    """Every `static constexpr const char* NAME[] = { "...", ... };` as (NAME, [lines])."""
    pictures = []
    pattern = re.compile(r'const\s+char\s*\*\s*(\w+)\s*\[\]\s*=\s*\{(.*?)\};', re.S)
    for name, body in pattern.findall(header_text):
        pictures.append((name, re.findall(r'"([^"]*)"', body)))
    if not pictures:
        sys.exit("glyph_css: no pictures found in the pixel art header")
    return pictures


def parse_xpm(name, lines):
    """XPM text as rows of (r, g, b) or None for a transparent pixel."""
    width, height, count, chars = (int(v) for v in lines[0].split()[:4])
    colours = {}
    for line in lines[1:1 + count]:
        key, spec = line[:chars], line[chars:].split()
        value = spec[spec.index('c') + 1]
        colours[key] = CLEAR if value.lower() == 'none' else \
            tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
    rows = lines[1 + count:1 + count + height]
    if len(rows) != height or any(len(row) != width * chars for row in rows):
        sys.exit(f"glyph_css: picture {name} does not match its size {width} x {height}")
    return [[colours[row[x:x + chars]] for x in range(0, len(row), chars)] for row in rows]


def disabled_image(normal):
    """The glyph's shape in grey over a white copy one pixel down and right, on olive."""
    height, width = len(normal), len(normal[0])
    image = [[OLIVE] * width for _ in range(height)]
    for offset, colour in ((1, EMBOSS_LIGHT), (0, EMBOSS_SHADE)):
        for y in range(height - offset):
            for x in range(width - offset):
                if normal[y][x] != OLIVE:
                    image[y + offset][x + offset] = colour
    return image


def without_olive(image):
    return [[CLEAR if pixel == OLIVE else pixel for pixel in row] for row in image]


def png(image):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    raw = bytearray()
    for row in image:
        raw.append(0)
        for pixel in row:
            raw.extend((0, 0, 0, 0) if pixel is CLEAR else (*pixel, 255))
    header = struct.pack('>IIBBBBB', len(image[0]), len(image), 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def data_uri(image):
    return 'data:image/png;base64,' + base64.b64encode(png(image)).decode('ascii')


def rule(selector, image):
    return (f'{selector} {{ background-image: url({data_uri(image)}); '
            f'width: {len(image[0])}px; height: {len(image)}px; }}\n')


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: glyph_css.py GlyphArt.h OUT.css")
    with open(sys.argv[1], encoding='utf-8') as header:
        pictures = read_pictures(header.read())
    css = ['/* Made from the pixel art of the desktop window; do not edit. */\n']
    for name, lines in pictures:
        image = parse_xpm(name, lines)
        if name == 'Icon':
            css.append(rule('.glyph-Icon', image))
            continue
        css.append(rule(f'.glyph-{name}', without_olive(image)))
        css.append(rule(f':disabled > .glyph-{name}', without_olive(disabled_image(image))))
    with open(sys.argv[2], 'w', encoding='utf-8') as out:
        out.writelines(css)


if __name__ == '__main__':
    main()
