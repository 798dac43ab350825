#!/usr/bin/env python3
"""Makes the page: the template with the main window's and the help window's controls
made from the window's tables and filled in, its style (the page's own, the glyphs' and
the control places from the window's layout tables) and the glue script inlined.

    make_page.py TEMPLATE.html FACTS.json GLYPHS.json FONTS.json FITTING.wasm OUT.html THEME STYLE.css... GLUE.js

FACTS.json is what the layout program prints: the client area, the font, every control's place,
each control's kind, the order of the buttons and which ones the idle state enables, the
buttons' captions, hints and glyphs, the headings' and read-outs' texts, the window's
texts, the help window's controls in the order it declares them, each with its
kind, place and text, and the pictures the model paints of both windows. GLYPHS.json is
what the glyph program prints, of which the page keeps the icon's style, its favicon:
the glyphs are in the model's pictures. FONTS.json is the page's fonts (page_fonts.py),
which the style carries as data URIs. THEME is the site's theme colour
(#rrggbb), which the browser gives its bars."""

import base64
import hashlib
import html
import json
import re
import sys


def units(pixels):
    """A length of the window's pixels, each var(--u) CSS pixels on the page."""
    return f'calc({pixels} * var(--u))'


def place_rule(selector, place, extra=''):
    """A control's place; a width and height of 0 leave it sized to fit its text."""
    left, top, w, h = place
    size = f' width: {units(w)}; height: {units(h)};' if w and h else ''
    return f'{selector} {{ left: {units(left)}; top: {units(top)};{size}{extra} }}\n'


def font_css(facts):
    """The window's font and the headings' size, from the layout table."""
    font = facts['font']
    return (f'body {{ font-family: FalquinSans, "{font["family"]}", Arial, sans-serif; font-size: {units(font["height"])}; }}\n'
            f'.heading {{ font-size: {units(font["headingHeight"])}; }}\n')


def font_faces_css(fonts):
    """The page's faces as data URIs. The engines decode such a face at the first layout
    whose text uses it, so the first frame shows the text in it (the Hangul face waits for
    the question), and keep it by its URI for the page's next load; `block` keeps any
    engine that loads it later from showing the text in another font meanwhile."""
    return ''.join(f'@font-face {{ font-family: {face["family"]}; font-weight: {face["weight"]}; font-display: block; '
                   f'src: url(data:font/woff2;base64,{face["woff2"]}) format("woff2"); }}\n' for face in fonts)


def greys_css(facts):
    """The window's greys, as the model paints them, for whatever the page draws itself."""
    return ':root { ' + ' '.join(f'--{name}: {value};' for name, value in facts['greys'].items()) + ' }\n'


def places_css(facts):
    width, height = facts['client']
    css = [greys_css(facts), font_css(facts), f'#falquin {{ width: {units(width)}; height: {units(height)}; }}\n']
    css += [place_rule(f'#{name}', place) for name, place in facts['controls'].items()]
    help_width, help_height = facts['help']['client']
    css.append(f'#help .client {{ width: {units(help_width)}; height: {units(help_height)}; }}\n')
    css.append(f'#help .key {{ font-size: {units(facts["help"]["keyNameHeight"])}; }}\n')
    for control in facts['help']['controls']:
        # A credit line is one line centred in its box, so its line is the box's height.
        extra = f' line-height: {units(control["place"][3])};' if control['kind'] == 'Credit' else ''
        css.append(place_rule(f'#help-{control["name"]}', control['place'], extra))
    return ''.join(css)


def reading_order(places):
    """Names in the order a reader meets their places: top to bottom, left to right."""
    return sorted(places, key=lambda name: (places[name][1], places[name][0]))


# The canvas draws the frames: they have no element.
CONTROL_MARKUP = {
    'Frame': '',
    'Button': '<button id="{name}"></button>',
    'Heading': '<span class="label heading" id="{name}">{text}</span>',
    'Readout': '<output class="label" id="{name}" aria-label="{text}"></output>',
}


def controls_html(facts):
    """An empty element for each of the main window's controls, of its kind, for
    make_buttons to fill; a heading shows, and a read-out is named by, what it counts."""
    texts = {**facts['headings'], **facts['readouts']}
    lines = []
    for name in reading_order(facts['controls']):
        kind = facts['kinds'][name]
        if kind not in CONTROL_MARKUP:
            sys.exit(f'make_page: the window has a control of unknown kind {kind}')
        if CONTROL_MARKUP[kind]:
            lines.append(CONTROL_MARKUP[kind].format(name=name, text=html.escape(texts.get(name, ''))))
    return '\n  '.join(lines)


def help_controls_html(facts):
    """An empty element for each of the help window's controls, for make_help to fill;
    the Cancel button closes the dialog's form."""
    controls = facts['help']['controls']
    places = {control['name']: control['place'] for control in controls}
    kinds = {control['name']: control['kind'] for control in controls}
    # The canvas shows every pixel but the text, drawn by the model; the rest stands over it.
    lines = [f'<canvas id="help-screen" width="{facts["help"]["client"][0]}" height="{facts["help"]["client"][1]}"></canvas>']
    for name in reading_order(places):
        if kinds[name] == 'CancelButton':
            lines.append(f'<form method="dialog" id="help-form"><button id="help-{name}"></button></form>')
        elif kinds[name] in ('LoweredFrame', 'RaisedFrame'):
            lines.append(f'<div id="help-{name}"></div>')
        else:
            lines.append(f'<span id="help-{name}"></span>')
    return '\n    '.join(lines)


def caption_html(caption):
    """"&Start" as Start with its access letter underlined, and that letter."""
    if '&' not in caption:
        return html.escape(caption), None
    before, after = caption.split('&', 1)
    return f'{html.escape(before)}<u>{html.escape(after[0])}</u>{html.escape(after[1:])}', after[0].lower()


def access_attributes(access):
    """An access letter, which the page's script matches with the letter the layout
    types, or the key's place where the layout types no Latin letter."""
    return [f'data-access="{access}"', f'aria-keyshortcuts="Alt+{access.upper()}"']


def make_buttons(page, facts):
    """Gives each button its index in the model's order, its caption, its glyph's name
    (the model draws the glyph and the face), its hint as a tooltip and its access key."""
    for index, name in enumerate(facts['buttons']):
        pattern = re.compile(f'<button id="{name}"></button>')
        if len(pattern.findall(page)) != 1:
            sys.exit(f'make_page: the template must hold exactly one empty <button id="{name}">')
        caption, hint, glyph = facts['faces'][name]
        text, access = caption_html(caption)
        attributes = [f'id="{name}"', f'data-control="{index}"', 'tabindex="-1"',
                      f'title="{html.escape(hint)}"']
        if glyph:
            attributes.append(f'data-glyph="{glyph}"')
        if text:
            attributes.append('data-caption')
        if access:
            attributes += access_attributes(access)
        else:
            attributes.append(f'aria-label="{html.escape(hint)}"')
        # Every button comes disabled: the module, once it runs, enables those the idle
        # game has.
        attributes.append('disabled')
        face = f'<span>{text}</span>' if text else ''
        page = pattern.sub(lambda m: f'<button {" ".join(attributes)}>{face}</button>', page)
    return page


def help_cancel_attributes(face):
    """The help window's Cancel button closes the dialog, has the focus when the dialog
    opens, and its caption's letter with Alt presses it."""
    caption, hint, glyph = face
    text, access = caption_html(caption)
    inner = f'<span>{text}</span>' if text else ''
    attributes = ['value="cancel"', f'title="{html.escape(hint)}"']
    if glyph:
        attributes.append(f'data-glyph="{glyph}"')
    if access:
        attributes += access_attributes(access)
    attributes.append('data-default')
    return ' '.join(attributes), inner


HELP_CLASSES = {
    'KeyName': 'label key',
    'Description': 'label',
    'Credit': 'label credit',
    'LoweredFrame': 'frame',
    'RaisedFrame': 'frame',
    'Picture': 'picture',
}


def make_help(page, facts):
    """Fills each of the help window's controls, which the template holds empty in the
    order they are painted, by its kind and its text."""
    help_facts = facts['help']
    for control in help_facts['controls']:
        kind, name = control['kind'], control['name']
        pattern = re.compile(f'<(\\w+) id="help-{name}"></\\1>')
        if len(pattern.findall(page)) != 1:
            sys.exit(f'make_page: the template must hold exactly one empty element id="help-{name}"')
        if kind == 'CancelButton':
            attributes, inner = help_cancel_attributes(help_facts['cancel'])
        elif kind in HELP_CLASSES:
            attributes, inner = f'class="{HELP_CLASSES[kind]}"', html.escape(control['text'])
        else:
            sys.exit(f'make_page: the help window has a control of unknown kind {kind}')
        page = pattern.sub(
            lambda m: f'<{m.group(1)} id="help-{name}" {attributes}>{inner}</{m.group(1)}>', page)
    return page


def answers_html(facts):
    """The buttons of the question and of the notice, the first the default, each with
    its access letter."""
    buttons = []
    for index, caption in enumerate(facts['answers']):
        text, access = caption_html(caption)
        attributes = [f'value="{"yes" if index == 0 else "no"}"'] + (access_attributes(access) if access else [])
        if index == 0:
            attributes.append('data-default')
        buttons.append(f'<button {" ".join(attributes)}><span>{text}</span></button>')
    return '\n    '.join(buttons)


def fill_texts(page, facts):
    def text(match):
        name = match.group(1)
        if name not in facts['texts']:
            sys.exit(f'make_page: the model has no text {name}')
        return html.escape(facts['texts'][name])
    return re.sub(r'\{\{text:(\w+)\}\}', text, page)


def icon_uri(styles):
    """The icon's picture, from the glyph style."""
    match = re.search(r'^\.glyph-Icon \{ background-image: url\(([^)]*)\)', styles, re.M)
    if not match:
        sys.exit('make_page: the glyph style holds no icon')
    return match.group(1)


def glyph_rule_name(line):
    match = re.match(r'^(?::disabled > )?\.glyph-(\w+) \{', line)
    return match.group(1) if match else None


def without_unused_glyphs(style, kept):
    """The style without the glyph rules of pictures that the model's buffer shows; the
    icon, the page's own, stays."""
    return ''.join(line for line in style.splitlines(keepends=True)
                   if glyph_rule_name(line) in (None, *kept))


def script_facts(facts, fitting):
    """What the page's script draws the client area from, the buttons' places its hit
    areas grow around, the game's keys its gestures stand for and the fitting rule's
    module, as JSON that is safe inside a script element."""
    wanted = {'client': facts['client'], 'help': facts['help']['client'],
              'buttons': {name: facts['controls'][name] for name in facts['buttons']},
              'readouts': facts['readouts'], 'areas': facts['areas'], 'firstWindow': facts['firstWindow'],
              'disabledButtons': facts['disabledButtons'],
              'helpPicture': {key: facts['help'][key] for key in ('picture', 'cancelArea', 'cancelDown')},
              'keys': facts['keys'], 'cellSide': facts['glass']['cellSide'],
              'fitting': base64.b64encode(fitting).decode('ascii')}
    return json.dumps(wanted, separators=(',', ':')).replace('<', '\\u003c')


def sha256_source(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode('utf-8')).digest()).decode('ascii') + "'"


def content_security_policy(style, script):
    """Nothing runs or loads but the page's own style and script (by their hashes), the
    module its script fetches, the timer worker and the service worker, the manifest and
    its icons, all from the same place, and the pictures and fonts inlined in the style."""
    return '; '.join([
        "default-src 'none'",
        f"script-src {sha256_source(script)} 'wasm-unsafe-eval'",
        f"style-src {sha256_source(style)}",
        "img-src data: 'self'",
        "font-src data:",
        "connect-src 'self'",
        "worker-src 'self'",
        "manifest-src 'self'",
        "base-uri 'none'",
        "form-action 'none'",
    ])


def main():
    if len(sys.argv) < 9:
        sys.exit(__doc__)
    template, facts_path, _glyphs, fonts_path, fitting_path, out, theme, *styles, glue = sys.argv[1:]
    with open(facts_path, encoding='utf-8') as source:
        facts = json.load(source)
    with open(fonts_path, encoding='utf-8') as source:
        fonts = json.load(source)
    with open(fitting_path, 'rb') as source:
        fitting = source.read()
    style = (font_faces_css(fonts) + ''.join(open(path, encoding='utf-8').read() for path in styles)
             + places_css(facts))
    with open(template, encoding='utf-8') as source:
        page = source.read()
    page = page.replace('{{controls}}', controls_html(facts)).replace('{{helpControls}}', help_controls_html(facts))
    page = page.replace('{{answers}}', answers_html(facts))
    page = fill_texts(make_help(make_buttons(page, facts), facts), facts)
    with open(glue, encoding='utf-8') as source:
        script = '\n' + source.read()
    icon = icon_uri(style)
    style = '\n' + without_unused_glyphs(style, {'Icon'})
    width, height = facts['client']
    for key, value in (('icon', icon), ('themeColour', theme), ('width', str(width)),
                       ('height', str(height)), ('facts', script_facts(facts, fitting)),
                       ('csp', content_security_policy(style, script)),
                       ('style', style), ('glue', script)):
        page = page.replace('{{' + key + '}}', value)
    with open(out, 'w', encoding='utf-8') as made:
        made.write(page)


if __name__ == '__main__':
    main()
