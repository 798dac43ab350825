"""What the Python tests share: one bounded wait and one pixel checker.

Every wait polls with a deadline, so a test under a fault fails in seconds rather than
hanging; pictures are PIL images, compared pixel for pixel."""

import time

from PIL import Image, ImageChops


def wait_for(what, probe, timeout=30, pause=0.02):
    """Polls probe() until it returns something true and returns that, or fails after
    `timeout` seconds saying what it waited for."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f'timed out after {timeout} s waiting for {what}')
        time.sleep(pause)


def pixel_differences(shown, expected):
    """The pixels where two pictures of one size differ, as [(x, y, shown, expected)]."""
    if shown.size != expected.size:
        raise AssertionError(f'pictures of {shown.size} and {expected.size} pixels')
    shown, expected = shown.convert('RGB'), expected.convert('RGB')
    box = ImageChops.difference(shown, expected).getbbox()
    if box is None:
        return []
    left, top, right, bottom = box
    return [(x, y, shown.getpixel((x, y)), expected.getpixel((x, y)))
            for y in range(top, bottom) for x in range(left, right)
            if shown.getpixel((x, y)) != expected.getpixel((x, y))]


def expect_same_pixels(shown, expected, what, allowed=0):
    """Fails, naming the first few, when more than `allowed` pixels differ."""
    differences = pixel_differences(shown, expected)
    if len(differences) > allowed:
        first = ', '.join(f'({x}, {y}) {a} not {b}' for x, y, a, b in differences[:5])
        raise AssertionError(f'{what}: {len(differences)} pixels differ, first {first}')


def scaled(picture, factor):
    """The picture with each pixel a factor x factor block, as a display draws it."""
    return picture.resize((picture.width * factor, picture.height * factor), Image.NEAREST)
