"""Writes PNG files (8 bits per channel, RGB or RGBA) for the picture generators.

Standard library only; the same pixels always give the same bytes.
"""
import struct
import zlib


def clamp(v):
    return max(0, min(255, int(round(v))))


def write_png(path, width, height, pixel, alpha=True):
    """pixel(x, y) -> (r, g, b) or (r, g, b, a); values are rounded and clamped to 0..255."""
    channels = 4 if alpha else 3
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(bytes(clamp(v) for v in pixel(x, y)[:channels]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
           chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
