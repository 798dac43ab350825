#!/usr/bin/env python3
"""Makes the page: the template with its style (the page's own, the glyphs', the fonts'
and the control places from the window's layout table) and the glue script inlined.

    make_page.py TEMPLATE.html FACTS.json OUT.html STYLE.css... GLUE.js

FACTS.json is what the layout program prints: the client area, every control's place,
the order of the buttons and which ones the idle state enables."""

import json
import re
import sys


def places_css(facts):
    width, height = facts['client']
    css = [f'#falquin, #screen {{ width: {width}px; height: {height}px; }}\n']
    for name, (left, top, w, h) in facts['controls'].items():
        size = f' width: {w}px; height: {h}px;' if w and h else ''
        css.append(f'#{name} {{ left: {left}px; top: {top}px;{size} }}\n')
    return ''.join(css)


def number_buttons(html, facts):
    """Gives each button its index in the model's order and its idle enabled state."""
    for index, name in enumerate(facts['buttons']):
        marker = f'id="{name}"'
        if html.count(marker) != 1:
            sys.exit(f'make_page: the template must hold exactly one {marker}')
        disabled = '' if facts['idleEnabled'][index] else ' disabled'
        html = html.replace(marker, f'{marker} data-control="{index}" tabindex="-1"{disabled}')
    return html


def icon_uri(styles):
    match = re.search(r'\.glyph-Icon \{ background-image: url\(([^)]*)\)', styles)
    if not match:
        sys.exit('make_page: the glyph style holds no icon')
    return match.group(1)


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    template, facts_path, out, *styles, glue = sys.argv[1:]
    with open(facts_path, encoding='utf-8') as source:
        facts = json.load(source)
    style = ''.join(open(path, encoding='utf-8').read() for path in styles) + places_css(facts)
    with open(template, encoding='utf-8') as source:
        html = number_buttons(source.read(), facts)
    with open(glue, encoding='utf-8') as source:
        script = source.read()
    width, height = facts['client']
    for key, value in (('icon', icon_uri(style)), ('width', str(width)), ('height', str(height)),
                       ('style', style), ('glue', script)):
        html = html.replace('{{' + key + '}}', value)
    with open(out, 'w', encoding='utf-8') as page:
        page.write(html)


if __name__ == '__main__':
    main()
