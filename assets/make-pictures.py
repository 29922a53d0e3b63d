#!/usr/bin/env python3
"""Draws the window's pictures and the application icon of Tyngdlek.

    python3 assets/make-pictures.py [--out DIR]

writes ground.bmp, edge.bmp, ball.bmp, icon-16.png, icon-32.png, icon-48.png and
tyngdlek.ico into DIR (default: the folder of this script). Standard library only.

    python3 assets/make-pictures.py --web-icons DIR --background RRGGBB

writes instead the browser page's larger icons, the same ball drawn at their sizes:
icon-192.png and icon-512.png with the ball filling the square on transparency, and
icon-maskable-512.png and icon-180.png (the home screen's icon on an iPad) opaque, the ball
inside the middle circle a launcher may cut to, on the page's background colour. These are
built with the page and never committed, so they are compressed as zlib does it here.

The output is the same byte for byte on every machine, so the committed files can be
checked against a fresh run:
  * only +, -, *, / and sqrt on doubles (all correctly rounded by IEEE 754); no exp, pow,
    sin or other library functions whose last bit may differ between C libraries;
  * noise comes from an integer hash, not from the random module;
  * PNG data is written as stored (uncompressed) deflate blocks, because the bytes that
    zlib's compressor produces differ between zlib and zlib-ng.

Pure white (255, 255, 255) is the transparent colour of the three bitmaps (the window
drops every pixel of the colour of the bottom-left pixel), so no drawn pixel may be
pure white; every drawn channel stays below 255.
"""

import argparse
import math
import os
import re
import struct
import sys
import zlib

WHITE = (255, 255, 255)

# ---------------------------------------------------------------------------------------
# Geometry of the floor, in window terms.
#
# The ground strip (871 x 62) stands at x = -176 with its top 60 px above the bottom of
# the client area; the edge piece (105 x 39) stands at x = 692 with its top 37 px above
# it. Both end 2 px below the client area. "Depth row" r counts rows from the floor's far
# edge (the strip's top row, r = 0) to its near edge (r = 59, the client area's last row).
# ---------------------------------------------------------------------------------------
GROUND_W, GROUND_H = 871, 62
GROUND_LEFT = -176  # window x of the strip's column 0
EDGE_W, EDGE_H = 105, 39
EDGE_LEFT = 692  # window x of the edge piece's column 0
EDGE_TOP_ROW = 23  # depth row of the edge piece's top row (60 - 37)
NEAR_ROW = 59  # last depth row on screen: the client area's bottom row
SLOPE = 3  # px per row by which the floor's ends spread outwards

# Perspective of the floor texture: a camera 1 unit above the floor, focal length
# FOCAL px, horizon HORIZON rows above the far edge, vanishing point at window x VP_X.
# The floor's left end (window x = -3 r) runs straight into the vanishing point.
HORIZON = 116.0
VP_X = 348.0
FOCAL = 600.0
TILE = 0.5  # side of a floor tile in camera heights


def hash2(a, b, seed):
    """A small integer hash of two integers, 0..255."""
    h = (a * 73856093) ^ (b * 19349663) ^ (seed * 83492791)
    h &= 0xFFFFFFFF
    h ^= h >> 13
    h = (h * 0x5BD1E995) & 0xFFFFFFFF
    h ^= h >> 15
    return h & 0xFF


def clamp_channel(v, hi=250):
    v = int(v + 0.5) if v >= 0 else 0
    return max(0, min(hi, v))


def floor_colour(wx, r, rim=False):
    """Colour of the floor at window column wx on depth row r."""
    px = wx + 0.5
    pr = r + 0.5 + HORIZON  # rows below the horizon
    u = (px - VP_X) / pr  # across the floor, camera heights
    z = FOCAL / pr  # into the floor, camera heights
    iu = int(u // TILE)
    iz = int(z // TILE)
    fu = u / TILE - iu
    fz = z / TILE - iz
    # Distance from the nearest tile border, in pixels on the screen.
    du = min(fu, 1.0 - fu) * TILE * pr
    dz = min(fz, 1.0 - fz) * TILE * pr * pr / FOCAL
    # Lighter towards the viewer, darker in the distance.
    light = 0.80 + 0.20 * (r / NEAR_ROW)
    if du < 0.75 or dz < 0.6:
        base = (78.0, 90.0, 76.0)  # joints between the tiles
        grain = (hash2(wx, r, 7) - 128) / 128.0 * 3.0
    else:
        checker = 7.0 if (iu + iz) % 2 == 0 else -7.0
        tile = (hash2(iu, iz, 3) - 128) / 128.0 * 6.0
        grain = (hash2(wx, r, 11) - 128) / 128.0 * 6.0 + checker + tile
        base = (120.0, 136.0, 114.0)
    colour = [(c + grain) * light for c in base]
    if rim:
        colour = [c + 42.0 for c in colour]
    return tuple(clamp_channel(c) for c in colour)


def ground_picture():
    """The ground strip: floor plate from the far edge (row 0) to the near edge.

    On depth row r the floor starts at window x = -3 r, i.e. picture column 176 - 3 r, and
    runs to the picture's right border (window x 694) on every row. From row 59 on this
    would leave the picture at its left border; the floor is simply cut there.

    The strip's last two rows lie below the client area, past the plate's near edge
    (depth row 59 is the client area's bottom row). They stay white: they are never seen,
    and so the bottom-left pixel, whose colour is the transparent one, is white as it
    must be (the floor itself would otherwise reach column 0 there).
    """
    rows = []
    for y in range(GROUND_H):
        row = []
        start = max(0, -GROUND_LEFT - SLOPE * y)
        for x in range(GROUND_W):
            if y > NEAR_ROW or x < start:
                row.append(WHITE)
                continue
            wx = GROUND_LEFT + x
            # A light rim along the far edge; the left end is never on screen.
            row.append(floor_colour(wx, y, rim=(y == 0)))
        rows.append(row)
    return rows


def edge_picture():
    """The edge piece: the floor's right end, slanting away 3 px per row.

    Columns 0..2 are white. Column 3 (window x 695, right after the ground strip's last
    column) is the wedge's vertical left side. On row k the floor reaches column 3 k + 5,
    so the upper side steps down 3 px to the right per row, like the floor's left end
    spreads 3 px per row. As with the ground strip, the rows below the client area (the
    last two) stay white.
    """
    rows = []
    for y in range(EDGE_H):
        r = EDGE_TOP_ROW + y
        row = []
        for x in range(EDGE_W):
            if x < 3 or r > NEAR_ROW or x > SLOPE * y + 5:
                row.append(WHITE)
                continue
            top = (x - 3) // SLOPE == y  # first floor pixel of this column
            row.append(floor_colour(EDGE_LEFT + x, r, rim=top))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------
# The golden ball
# ---------------------------------------------------------------------------------------

# Shade 0..1 to colour: dark bronze through gold to a pale highlight (never pure white).
GOLD_RAMP = [
    (0.00, (84.0, 52.0, 6.0)),
    (0.40, (186.0, 132.0, 18.0)),
    (0.70, (236.0, 188.0, 40.0)),
    (0.88, (250.0, 224.0, 112.0)),
    (1.00, (254.0, 248.0, 208.0)),
]


def gold(s):
    s = max(0.0, min(1.0, s))
    for (s0, c0), (s1, c1) in zip(GOLD_RAMP, GOLD_RAMP[1:]):
        if s <= s1:
            t = (s - s0) / (s1 - s0)
            return tuple(clamp_channel(a + (b - a) * t, 254) for a, b in zip(c0, c1))
    return tuple(clamp_channel(c, 254) for c in GOLD_RAMP[-1][1])


def normalise(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n)


LIGHT = normalise((-0.45, -0.60, 0.66))  # from the upper left, in front
HALF = normalise((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))  # halfway to the viewer
BOUNCE = normalise((0.35, 0.75, 0.25))  # light thrown back from the floor


def sphere_shade(nx, ny, nz):
    diffuse = max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
    shine = max(0.0, nx * HALF[0] + ny * HALF[1] + nz * HALF[2])
    for _ in range(5):  # shine ** 32 by squaring
        shine *= shine
    back = max(0.0, nx * BOUNCE[0] + ny * BOUNCE[1] + nz * BOUNCE[2])
    return 0.10 + 0.66 * diffuse + 0.30 * shine + 0.10 * back


SUB = 4  # subsamples per pixel side


def ball_samples(size):
    """Per pixel: (covered share of subsamples, mean shade of the covered ones)."""
    radius = size / 2.0
    grid = []
    for y in range(size):
        row = []
        for x in range(size):
            hits, total = 0, 0.0
            for sy in range(SUB):
                for sx in range(SUB):
                    dx = (x + (sx + 0.5) / SUB - radius) / radius
                    dy = (y + (sy + 0.5) / SUB - radius) / radius
                    d2 = dx * dx + dy * dy
                    if d2 <= 1.0:
                        hits += 1
                        total += sphere_shade(dx, dy, math.sqrt(1.0 - d2))
            row.append((hits / (SUB * SUB), total / hits if hits else 0.0))
        grid.append(row)
    return grid


def ball_picture():
    """The 31 x 31 ball: a disc filling the square, white around it.

    The edge is hard (a pixel belongs to the ball when its centre lies on the disc): the
    window drops white pixels exactly, so an edge blended towards white would leave a
    light fringe on a dark background. Inside, the shade is averaged over subsamples.
    """
    size = 31
    radius = size / 2.0
    samples = ball_samples(size)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x + 0.5 - radius, y + 0.5 - radius
            if dx * dx + dy * dy > radius * radius:
                row.append(WHITE)
            else:
                cover, shade = samples[y][x]
                if cover == 0.0:  # centre on the disc but no subsample: shade the centre
                    d2 = (dx * dx + dy * dy) / (radius * radius)
                    shade = sphere_shade(dx / radius, dy / radius, math.sqrt(1.0 - d2))
                row.append(gold(shade))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------------------
# File formats
# ---------------------------------------------------------------------------------------


def bmp24(rows):
    """24-bit uncompressed (BI_RGB) Windows bitmap, bottom-up, rows padded to 4 bytes."""
    height, width = len(rows), len(rows[0])
    stride = (width * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b in row:
            pixels += bytes((b, g, r))
        pixels += b"\0" * (stride - width * 3)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    return header + info + bytes(pixels)


def stored_zlib(data):
    """A zlib stream of stored deflate blocks: the same bytes with any zlib build."""
    out = bytearray(b"\x78\x01")
    pos = 0
    while True:
        chunk = data[pos : pos + 65535]
        pos += len(chunk)
        last = pos >= len(data)
        out += struct.pack("<BHH", 1 if last else 0, len(chunk), len(chunk) ^ 0xFFFF)
        out += chunk
        if last:
            break
    out += struct.pack(">I", zlib.adler32(data) & 0xFFFFFFFF)
    return bytes(out)


def png_rgba(pixels):
    """8-bit RGBA PNG from rows of (r, g, b, a)."""
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for p in row:
            raw += bytes(p)

    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", stored_zlib(bytes(raw)))
        + chunk(b"IEND", b"")
    )


def icon_png(size):
    """The ball at icon size with a soft, alpha-blended edge."""
    pixels = []
    for row in ball_samples(size):
        out = []
        for cover, shade in row:
            if cover == 0.0:
                out.append((0, 0, 0, 0))
            else:
                r, g, b = gold(shade)
                out.append((r, g, b, int(cover * 255 + 0.5)))
        pixels.append(out)
    return png_rgba(pixels)


def png_rgba_compressed(pixels):
    """png_rgba, its pixel data compressed: for the page's large icons only (not committed)."""
    stored = png_rgba(pixels)
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(kind, body):
        crc = zlib.crc32(kind + body) & 0xFFFFFFFF
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)

    header = stored[: 8 + 25]  # the signature and the IHDR chunk (25 bytes) as png_rgba wrote them
    return header + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def padded_icon_png(size, ball, background):
    """The ball, `ball` pixels across, in the middle of an opaque square of `background`."""
    samples = ball_samples(ball)
    offset = (size - ball) // 2
    pixels = []
    for y in range(size):
        out = []
        for x in range(size):
            sy, sx = y - offset, x - offset
            cover, shade = samples[sy][sx] if 0 <= sy < ball and 0 <= sx < ball else (0.0, 0.0)
            ball_colour = gold(shade)
            out.append(
                tuple(int(c * cover + b * (1.0 - cover) + 0.5) for c, b in zip(ball_colour, background))
                + (255,)
            )
        pixels.append(out)
    return png_rgba_compressed(pixels)


def web_icons(background):
    """The page's larger icons, by file name. A maskable icon's launcher may keep only the
    circle of 80 % of its side around the middle: the ball there spans 70 %, kept whole with a
    margin; the iPad's 180 px icon, whose corners it rounds, has the ball as large."""

    def transparent(size):
        pixels = []
        for row in ball_samples(size):
            out = []
            for cover, shade in row:
                out.append((0, 0, 0, 0) if cover == 0.0 else gold(shade) + (int(cover * 255 + 0.5),))
            pixels.append(out)
        return png_rgba_compressed(pixels)

    return {
        "icon-192.png": transparent(192),
        "icon-512.png": transparent(512),
        "icon-maskable-512.png": padded_icon_png(512, 358, background),
        "icon-180.png": padded_icon_png(180, 126, background),
    }


# Palette of the 256-colour icons: entry 0 is the (masked) background, entries 1..255
# run along the gold ramp, so each shade has a colour of its own.
ICON_PALETTE = [(0, 0, 0)] + [gold(i / 254.0) for i in range(255)]


def icon_dib(size):
    """One 8-bit icon image: BITMAPINFOHEADER, palette, XOR pixels, AND mask."""
    samples = ball_samples(size)
    xor_stride = (size + 3) & ~3
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(samples):  # bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, (cover, shade) in enumerate(row):
            if cover >= 0.5:
                line[x] = 1 + int(max(0.0, min(1.0, shade)) * 254 + 0.5)
            else:
                bits[x // 8] |= 0x80 >> (x % 8)  # transparent
        xor += line
        mask += bits
    info = struct.pack(
        "<IiiHHIIiiII", 40, size, 2 * size, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0
    )
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in ICON_PALETTE)
    return info + palette + bytes(xor) + bytes(mask)


def ico(sizes):
    images = [icon_dib(s) for s in sizes]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries = b""
    for size, image in zip(sizes, images):
        # Colour count 0: 256 colours or more.
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 8, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--web-icons", metavar="DIR")
    parser.add_argument("--background", metavar="RRGGBB", default="000000")
    args = parser.parse_args(argv)
    if args.web_icons:
        if not re.fullmatch(r"[0-9A-Fa-f]{6}", args.background):
            parser.error("--background: six hexadecimal digits, RRGGBB")
        background = tuple(int(args.background[i : i + 2], 16) for i in (0, 2, 4))
        os.makedirs(args.web_icons, exist_ok=True)
        for name, data in web_icons(background).items():
            with open(os.path.join(args.web_icons, name), "wb") as f:
                f.write(data)
        return 0
    os.makedirs(args.out, exist_ok=True)

    files = {
        "ground.bmp": bmp24(ground_picture()),
        "edge.bmp": bmp24(edge_picture()),
        "ball.bmp": bmp24(ball_picture()),
        "icon-16.png": icon_png(16),
        "icon-32.png": icon_png(32),
        "icon-48.png": icon_png(48),
        "tyngdlek.ico": ico([16, 32, 48]),
    }
    for name, data in files.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
