#!/usr/bin/env python3
"""A screenshot of a terminal against the picture it was sent as sixel.

    compare_screenshot.py SCREEN.xwd PICTURE.png

The sixel picture is shrunk by a whole factor to fit the window (every n-th pixel of every n-th
row); its place in the screenshot is searched near the top-left corner. The colours are the
VGA colours sent in percent, so each channel may be off by a few steps. Passes when 99 % of the
pixels above the bottom text row match.
"""
import struct
import sys
import zlib

VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170), (170, 0, 0), (170, 0, 170),
       (170, 85, 0), (170, 170, 170), (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]


def read_xwd(path):
    """The screen's pixels as rows of (r, g, b) from an X window dump of 24 or 32 bits."""
    data = open(path, 'rb').read()
    h = struct.unpack('>25I', data[:100])
    header_size, width, height = h[0], h[4], h[5]
    byte_order, bits, line, colours = h[7], h[11], h[12], h[19]
    if bits not in (24, 32):
        sys.exit(f'compare_screenshot: {bits} bits a pixel, expected 24 or 32')
    step, at = bits // 8, header_size + colours * 12
    rows = []
    for y in range(height):
        row = data[at + y * line: at + y * line + width * step]
        pixels = []
        for x in range(width):
            p = row[x * step: x * step + step]
            pixels.append((p[2], p[1], p[0]) if byte_order == 0 else (p[-3], p[-2], p[-1]))
        rows.append(pixels)
    return width, height, rows


def read_png(path):
    """An 8-bit palette PNG as written by the suite: rows of palette indexes."""
    data = open(path, 'rb').read()
    at, idat, width, height = 8, b'', 0, 0
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour != 3:
                sys.exit('compare_screenshot: not an 8-bit palette PNG')
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    raw, rows, previous = zlib.decompress(idat), [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            left = row[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def main():
    sw, sh, screen = read_xwd(sys.argv[1])
    pw, ph, picture = read_png(sys.argv[2])
    best = None
    for shrink in (1, 2, 3, 4):
        w, h = pw // shrink, ph // shrink
        if w > sw or h > sh:
            continue
        # Rows above the last text row (where messages come and go), every fourth pixel.
        checked = [(x, y) for y in range(0, h - h // 25 - 1, 2) for x in range(0, w, 4)]
        for dy in range(0, 12):
            for dx in range(0, 12):
                if dx + w > sw or dy + h > sh:
                    continue
                good = 0
                for x, y in checked[::7]:
                    want = VGA[picture[y * shrink][x * shrink] & 15]
                    got = screen[dy + y][dx + x]
                    good += all(abs(a - b) <= 4 for a, b in zip(want, got))
                score = good / len(checked[::7])
                if best is None or score > best[0]:
                    best = (score, shrink, dx, dy, checked)
    if best is None:
        sys.exit('compare_screenshot: the picture does not fit the screen at any scale')
    _, shrink, dx, dy, checked = best
    good = 0
    for x, y in checked:
        want = VGA[picture[y * shrink][x * shrink] & 15]
        got = screen[dy + y][dx + x]
        good += all(abs(a - b) <= 4 for a, b in zip(want, got))
    share = good / len(checked)
    print(f'compare_screenshot: shrunk by {shrink}, at ({dx}, {dy}): '
          f'{100 * share:.2f} % of {len(checked)} pixels match')
    return 0 if share >= 0.99 else 1


sys.exit(main())
