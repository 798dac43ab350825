#!/usr/bin/env python3
"""Writes the licence of the page's fonts, which travels with the site: the page's faces
are cut from free fonts under the SIL Open Font License 1.1, whose copies must carry the
fonts' copyright notices and the licence. Each font's notice and licence is taken whole
from the copyright file its package installed.

    font_licence.py OUT.txt FACE=COPYRIGHT_FILE..."""

import sys

HEADER = """The fonts inside this site's index.html
=======================================

The page's faces are subsets of free fonts, renamed (they are not the original fonts):
{faces}
Each is used under the SIL Open Font License, Version 1.1, as its copyright notice
and licence below say.
"""


def main():
    if len(sys.argv) < 3 or any('=' not in pair for pair in sys.argv[2:]):
        sys.exit(__doc__)
    out, *pairs = sys.argv[1:]
    parts = []
    faces = ''
    for pair in pairs:
        face, path = pair.split('=', 1)
        with open(path, encoding='utf-8') as source:
            text = source.read()
        if 'Open Font License' not in text:
            sys.exit(f'font_licence: {path} holds no SIL Open Font License')
        faces += f'  {face}\n'
        parts.append(f'\n{"-" * 72}\n{face}: {path}\n{"-" * 72}\n\n{text}')
    with open(out, 'w', encoding='utf-8') as made:
        made.write(HEADER.format(faces=faces) + ''.join(parts))


if __name__ == '__main__':
    main()
