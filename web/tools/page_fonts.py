#!/usr/bin/env python3
"""Makes the page's fonts: subsets of free fonts holding just the characters the page
shows, cut with fonttools' pyftsubset, so the page looks the same on any machine (a
Korean font or not) and asks for no file. They are written as JSON, each face its
family, its weight and its WOFF2 bytes in base64, for the page's style to carry as data
URIs.

    page_fonts.py FACTS.json OUT.json SANS.ttf SANS-BOLD.ttf HANGUL.ttf

The Hangul subset holds the characters of the window's texts in FACTS.json; the Latin
ones hold all of printable ASCII, which covers every other text of the page. Each keeps
its copyright notice and its licence's name records (0, 13 and 14); the names that would
call it the original font go, for it is a subset under another name."""

import base64
import json
import os
import subprocess
import sys
import tempfile

LATIN_FAMILY = 'FalquinSans'
HANGUL_FAMILY = 'FalquinHangul'


def subset(font, text, out):
    with tempfile.NamedTemporaryFile('w', encoding='utf-8', suffix='.txt', delete=False) as chars:
        chars.write(text)
    try:
        subprocess.run(['pyftsubset', font, f'--text-file={chars.name}', f'--output-file={out}',
                        '--flavor=woff2', '--no-hinting', '--layout-features=', '--desubroutinize',
                        '--name-IDs=0,13,14', '--drop-tables+=FFTM,TSI0,TSI1,TSI2,TSI3,TSI5'],
                       check=True, stderr=subprocess.DEVNULL)
    finally:
        os.unlink(chars.name)
    with open(out, 'rb') as woff:
        return woff.read()


def face(family, weight, woff):
    return {'family': family, 'weight': weight, 'woff2': base64.b64encode(woff).decode('ascii')}


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    facts, out, sans, sans_bold, hangul = sys.argv[1:]
    with open(facts, encoding='utf-8') as source:
        text = ''.join(json.load(source)['texts'].values())
    latin = ''.join(chr(c) for c in range(0x20, 0x7F)) + '\u00d7'  # and the close box's ×
    korean = ''.join(sorted({c for c in text if '\uac00' <= c <= '\ud7a3'})) + '?'
    if len(korean) < 2:
        sys.exit('page_fonts: the window has no Hangul text')
    with tempfile.TemporaryDirectory() as work:
        faces = [
            face(LATIN_FAMILY, 'normal', subset(sans, latin, os.path.join(work, 'r.woff2'))),
            face(LATIN_FAMILY, 'bold', subset(sans_bold, latin, os.path.join(work, 'b.woff2'))),
            face(HANGUL_FAMILY, 'normal', subset(hangul, korean, os.path.join(work, 'k.woff2'))),
        ]
    with open(out, 'w', encoding='utf-8') as made:
        json.dump(faces, made)


if __name__ == '__main__':
    main()
