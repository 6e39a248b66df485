#!/usr/bin/env python3
"""Draws the product pictures of the update dialog and the About dialog (PNG with alpha).

Run it once after changing the artwork: python3 update/pictures/make_pictures.py
Standard library only; the output is deterministic, so re-running changes no file.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "resources"))
import pngfile  # noqa: E402  (the shared PNG writer)
SAMPLES = 4  # per axis


def write_png(path, width, height, pixels):
    pngfile.write_png(path, width, height, lambda x, y: pixels[y * width + x])


def over(dst, src):
    sa = src[3] / 255.0
    da = dst[3] / 255.0
    oa = sa + da * (1 - sa)
    if oa == 0:
        return (0, 0, 0, 0)
    rgb = [(src[i] * sa + dst[i] * da * (1 - sa)) / oa for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], oa * 255)


def render(width, height, background, layers):
    """layers: (inside(x, y), colour(x, y)) in pixel coordinates, painted in order."""
    pixels = []
    for py in range(height):
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    c = background
                    for inside, colour in layers:
                        if inside(x, y):
                            c = over(c, colour(x, y))
                    a = c[3] / 255.0
                    for i in range(3):
                        acc[i] += c[i] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            a = acc[3] / n
            rgb = [acc[i] / acc[3] if acc[3] else 0 for i in range(3)]
            pixels.append((rgb[0], rgb[1], rgb[2], a * 255))
    return pixels


def emblem(cx, cy, r):
    """The product emblem: an orange disc with two white arrows swapping between two nodes."""
    def disc(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    def disc_colour(x, y):
        t = max(0.0, min(1.0, (y - (cy - r)) / (2 * r)))
        return (255 - 40 * t, 110 - 50 * t, 20, 255)

    def ring(x, y):
        d = math.hypot(x - cx, y - cy)
        return r * 0.56 <= d <= r * 0.70 and not (abs(y - cy) < r * 0.12)

    def heads(x, y):
        # Two arrow heads at the gaps of the ring, pointing opposite ways.
        for sign in (1, -1):
            hx = cx + sign * r * 0.63
            hy = cy + sign * r * 0.05
            u = (y - hy) * sign
            if 0 <= u <= r * 0.30 and abs(x - hx) <= (r * 0.30 - u) * 0.9:
                return True
        return False

    def node(x, y):
        return (x - cx) ** 2 + (y - cy) ** 2 <= (r * 0.22) ** 2

    white = lambda x, y: (255, 255, 255, 255)
    return [(disc, disc_colour), (ring, white), (heads, white), (node, white)]


def main():
    transparent = (0, 0, 0, 0)
    write_png(os.path.join(HERE, "PRODUCT_48.png"), 48, 48,
              render(48, 48, transparent, emblem(24, 24, 22)))
    # The About dialog's picture on its black top panel.
    width, height = 173, 137
    write_png(os.path.join(HERE, "PRODUCT_ABOUT.png"), width, height,
              render(width, height, (0, 0, 0, 255), emblem(86, 68, 52)))


if __name__ == "__main__":
    main()
