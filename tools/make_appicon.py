#!/usr/bin/env python3
"""Draws Gizmora's application icon (512 x 512 RGBA PNG) with the standard library only.

Run once: python3 tools/make_appicon.py src/model/resources/appicon.png
"""
import struct
import sys
import zlib

SIZE = 512
SAMPLES = 3  # per axis, for smooth edges


def inside_round_rect(x, y, left, top, right, bottom, radius):
    if x < left or x > right or y < top or y > bottom:
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def sample(x, y):
    """Colour (r, g, b, a) of the icon at a point in 0..SIZE coordinates."""
    if not inside_round_rect(x, y, 24, 24, 488, 488, 96):
        return (0, 0, 0, 0)
    t = (y - 24) / 464.0
    r, g, b = 40 + 20 * t, 150 - 70 * t, 220 - 40 * t  # teal to deep blue
    # A widget card: white rounded panel with three "inspector" rows.
    if inside_round_rect(x, y, 120, 128, 392, 384, 28):
        r, g, b = 250, 250, 252
        for i, colour in enumerate(((255, 170, 40), (70, 190, 120), (230, 80, 90))):
            top = 168 + i * 68
            if inside_round_rect(x, y, 156, top, 196, top + 40, 10):
                r, g, b = colour
            elif inside_round_rect(x, y, 216, top + 10, 356, top + 30, 10):
                r, g, b = 200, 205, 215
    return (r, g, b, 255)


def render():
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # filter type 0
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = sample(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / n
            if alpha > 0:
                pixel = [acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha]
            else:
                pixel = [0, 0, 0, 0]
            row.extend(int(round(v)) for v in pixel)
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "appicon.png"
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + \
        chunk(b"IDAT", zlib.compress(render(), 9)) + chunk(b"IEND", b"")
    with open(out, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
