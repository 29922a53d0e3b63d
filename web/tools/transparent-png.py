#!/usr/bin/env python3
"""Turns the window's 24-bit bitmaps into PNG for the browser page.

    python3 transparent-png.py IN.bmp OUT.png

The desktop leaves every pixel of the colour of a picture's bottom-left pixel undrawn; a
browser cannot be told that of a BMP, so those pixels become fully transparent here and all
others opaque. Standard library only.
"""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, 'rb').read()
    if data[:2] != b'BM':
        raise SystemExit(f'{path}: not a BMP file')
    offset = struct.unpack_from('<I', data, 10)[0]
    width, height = struct.unpack_from('<ii', data, 18)
    bits, compression = struct.unpack_from('<HI', data, 28)
    if bits != 24 or compression != 0:
        raise SystemExit(f'{path}: only uncompressed 24-bit bitmaps are read')
    bottom_up = height > 0
    height = abs(height)
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        row_start = offset + (height - 1 - y if bottom_up else y) * stride
        row = data[row_start:row_start + width * 3]
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, width * 3, 3)])
    return width, height, rows


def write_png(path, width, height, rows):
    key = rows[height - 1][0]  # the bottom-left pixel's colour is the transparent one
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(pixel)
            raw.append(0 if pixel == key else 255)

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff))

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as out:
        out.write(png)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    write_png(sys.argv[2], *read_bmp(sys.argv[1]))
