#!/usr/bin/env python3
"""Makes the page: the template with its style (the page's own, the glyphs', the fonts'
and the control places from the window's layout table) and the glue script inlined.

    make_page.py TEMPLATE.html FACTS.json OUT.html STYLE.css... GLUE.js

FACTS.json is what the layout program prints: the client area, every control's place,
the order of the buttons and which ones the idle state enables, the buttons' captions and
hints and the window's texts."""

import html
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


def caption_html(caption):
    """"&Start" as Start with its access letter underlined, and that letter."""
    if '&' not in caption:
        return html.escape(caption), None
    before, after = caption.split('&', 1)
    return f'{html.escape(before)}<u>{html.escape(after[0])}</u>{html.escape(after[1:])}', after[0].lower()


def make_buttons(page, facts):
    """Gives each button its index in the model's order, its idle enabled state, its
    caption, its hint as a tooltip and its access key."""
    for index, name in enumerate(facts['buttons']):
        pattern = re.compile(f'<button id="{name}">(.*?)</button>')
        if len(pattern.findall(page)) != 1:
            sys.exit(f'make_page: the template must hold exactly one <button id="{name}">')
        caption, hint = facts['faces'][name]
        text, access = caption_html(caption)
        attributes = [f'id="{name}"', f'data-control="{index}"', 'tabindex="-1"',
                      f'title="{html.escape(hint)}"']
        if access:
            attributes += [f'data-access="{access}"', f'aria-keyshortcuts="Alt+{access.upper()}"']
        else:
            attributes.append(f'aria-label="{html.escape(hint)}"')
        if not facts['idleEnabled'][index]:
            attributes.append('disabled')
        label = f'<span>{text}</span>' if text else ''
        page = pattern.sub(lambda m: f'<button {" ".join(attributes)}>{m.group(1)}{label}</button>', page)
    return page


def fill_texts(page, facts):
    def text(match):
        name = match.group(1)
        if name not in facts['texts']:
            sys.exit(f'make_page: the model has no text {name}')
        return html.escape(facts['texts'][name])
    return re.sub(r'\{\{text:(\w+)\}\}', text, page)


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
        page = fill_texts(make_buttons(source.read(), facts), facts)
    with open(glue, encoding='utf-8') as source:
        script = source.read()
    width, height = facts['client']
    for key, value in (('icon', icon_uri(style)), ('width', str(width)), ('height', str(height)),
                       ('style', style), ('glue', script)):
        page = page.replace('{{' + key + '}}', value)
    with open(out, 'w', encoding='utf-8') as made:
        made.write(page)


if __name__ == '__main__':
    main()
