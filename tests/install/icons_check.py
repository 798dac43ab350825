#!/usr/bin/env python3
"""The installed icons are pixel art shown in whole blocks, and the SVG is the 32-pixel one.

    icons_check.py ICON_DIR APP_ID SIZE...

ICON_DIR is an installed share/icons/hicolor. Each SIZE.png must be made of square blocks
of equal pixels, as many to a side as the drawing it comes from has pixels (32, 24 or 16,
the largest that divides SIZE); the SVG's squares, painted into 32 x 32 pixels, must give
the 32-pixel PNG exactly. Prints one line per finding; exits 1 if there is any.
"""
import re
import sys

from PIL import Image


def drawing_side(size):
    return next(side for side in (32, 24, 16) if size % side == 0)


def block_findings(path, size):
    image = Image.open(path).convert("RGBA")
    block = size // drawing_side(size)
    pixels = image.load()
    for y in range(size):
        for x in range(size):
            if pixels[x, y] != pixels[x - x % block, y - y % block]:
                return [f"{path}: pixel ({x}, {y}) differs from its {block} x {block} block"]
    return []


def svg_findings(svg_path, png_path):
    text = open(svg_path, encoding="utf-8").read()
    painted = {}
    for x, y, width, height, colour in re.findall(
            r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9a-f]{6})"/>', text):
        for dy in range(int(height)):
            for dx in range(int(width)):
                painted[(int(x) + dx, int(y) + dy)] = (*bytes.fromhex(colour), 255)
    pixels = Image.open(png_path).convert("RGBA").load()
    for y in range(32):
        for x in range(32):
            wanted = pixels[x, y] if pixels[x, y][3] else None
            if painted.get((x, y)) != wanted:
                return [f"{svg_path}: pixel ({x}, {y}) is {painted.get((x, y))}, the 32-pixel icon's is {wanted}"]
    return []


def main():
    icon_dir, app_id, sizes = sys.argv[1], sys.argv[2], [int(size) for size in sys.argv[3:]]
    findings = []
    for size in sizes:
        findings += block_findings(f"{icon_dir}/{size}x{size}/apps/{app_id}.png", size)
    findings += svg_findings(f"{icon_dir}/scalable/apps/{app_id}.svg", f"{icon_dir}/32x32/apps/{app_id}.png")
    for finding in findings:
        print(f"FAIL: {finding}")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
