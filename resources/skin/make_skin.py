#!/usr/bin/env python3
"""Draws the window-chrome pictures (PNG, 8 bits per channel) into this folder.

Run it once after changing the artwork: python3 resources/skin/make_skin.py
Standard library only; the output is deterministic, so re-running changes no file.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import pngfile  # noqa: E402  (the shared PNG writer)
ORANGE = (244, 70, 1)


def write_png(name, width, height, pixel, alpha=False):
    """pixel(x, y) -> (r, g, b) or (r, g, b, a)."""
    pngfile.write_png(os.path.join(HERE, name + ".png"), width, height, pixel, alpha)


clamp = pngfile.clamp


def noise(x, y, seed=0):
    """Deterministic texture in [-1, 1]."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 32767.5 - 1.0


def lerp(a, b, t):
    return a + (b - a) * t


def dark_strip(y, rows, top, bottom, x, seed):
    t = y / max(1, rows - 1)
    g = lerp(top, bottom, t) + 3.0 * noise(x, y, seed)
    return (g, g, g + 1)


# Header and footer strips: dark, slightly textured, with the orange edge.
def header(height):
    def pixel(x, y):
        if y >= height - 2:
            return ORANGE
        return dark_strip(y, height - 2, 73, 21, x, height)
    return pixel


def footerbar(x, y):
    if y < 2:
        return ORANGE
    return dark_strip(y - 2, 18, 48, 16, x, 7)


def footer(x, y):
    g = lerp(78, 34, y / 30)
    return (g, g, g + 2)


# The watermark: white with a pale, warm globe and a few joined nodes to the right.
WARM = (236, 170, 120)
GLOBE = (372, 180, 126)
NODES = [(250, 70), (300, 300), (470, 40), (495, 300), (215, 205)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def watermark(x, y):
    cx, cy, r = GLOBE
    dx, dy = x - cx, y - cy
    dist = math.hypot(dx, dy)
    ink = 0.0
    ink = max(ink, 0.07 * max(0.0, 1 - dist / r))  # soft fill
    ink = max(ink, 0.45 * max(0.0, 1.6 - abs(dist - r)))  # outline
    if dist < r:
        for k in (-0.6, -0.3, 0.0, 0.3, 0.6):  # parallels
            ink = max(ink, 0.3 * max(0.0, 1.2 - abs(dy - k * r)))
        for a in (0.25, 0.55, 0.85):  # meridians
            e = math.sqrt((dx / (a * r)) ** 2 + (dy / r) ** 2)
            ink = max(ink, 0.3 * max(0.0, 1.2 - abs(e - 1) * a * r))
    for nx, ny in NODES:
        d = segment_distance(x, y, nx, ny, cx, cy) if dist > r else 1e9  # spokes end at the rim
        ink = max(ink, 0.25 * max(0.0, 1.1 - d))
        ink = max(ink, 0.5 * max(0.0, 1.0 - max(0.0, math.hypot(x - nx, y - ny) - 7) / 1.5))
    fade = min(1.0, max(0.0, (x - 150) / 120))  # nothing on the left half
    ink *= fade
    return tuple(lerp(255, c, ink) for c in WARM)


# Item frames: a rounded 4-pixel frame around a 449 x 73 centre, in three states.
ITEM_STATES = {
    "DRVITEM_": ((206, 206, 206), (255, 255, 255), (246, 246, 246)),
    "DRVITEM_HOVER_": ((150, 190, 232), (244, 249, 255), (229, 240, 252)),
    "DRVITEM_SELECTED_": ((244, 120, 50), (255, 246, 238), (253, 228, 210)),
}
ITEM_W, ITEM_H, ITEM_B = 449, 73, 4


def item_pixel(state, fx, fy):
    """Pixel at (fx, fy) of the whole frame of (449 + 8) x (73 + 8)."""
    border, top, bottom = ITEM_STATES[state]
    w, h, b = ITEM_W + 2 * ITEM_B, ITEM_H + 2 * ITEM_B, ITEM_B
    # Distance from the rounded outline (radius 4).
    qx = max(b - fx - 0.5, fx + 0.5 - (w - b), 0)
    qy = max(b - fy - 0.5, fy + 0.5 - (h - b), 0)
    outside = math.hypot(qx, qy) - b + 0.5
    alpha = max(0.0, min(1.0, 0.5 - outside))
    if alpha == 0:
        return (255, 255, 255, 0)
    inner = max(0.0, min(1.0, -outside - 1.0))  # 1 px border, then fill
    fill = tuple(lerp(top[i], bottom[i], fy / (h - 1)) for i in range(3))
    rgb = tuple(lerp(border[i], fill[i], inner) for i in range(3))
    return rgb + (alpha * 255,)


PIECES = {
    # suffix: (x0, y0, width, height) within the whole frame, for a border width b
    "TOPLEFT": lambda W, H, b: (0, 0, b, b),
    "TOP": lambda W, H, b: (b, 0, W, b),
    "TOPRIGHT": lambda W, H, b: (b + W, 0, b, b),
    "RIGHT": lambda W, H, b: (b + W, b, b, H),
    "BOTTOMRIGHT": lambda W, H, b: (b + W, b + H, b, b),
    "BOTTOM": lambda W, H, b: (b, b + H, W, b),
    "BOTTOMLEFT": lambda W, H, b: (0, b + H, b, b),
    "LEFT": lambda W, H, b: (0, b, b, H),
    "CENTER": lambda W, H, b: (b, b, W, H),
}


def item_frames():
    for state in ITEM_STATES:
        for suffix, place in PIECES.items():
            x0, y0, w, h = place(ITEM_W, ITEM_H, ITEM_B)
            write_png(state + suffix, w, h,
                      lambda x, y, s=state, x0=x0, y0=y0: item_pixel(s, x0 + x, y0 + y),
                      alpha=True)


# Lowered panel border: corners 6 x 6 and borders 3 x 3, shadow above and left, light below
# and right, partly transparent.
def lowered(suffix):
    def pixel(x, y):
        size = 6 if suffix not in ("TOP", "BOTTOM", "LEFT", "RIGHT") else 3
        top = "TOP" in suffix and "BOTTOM" not in suffix
        left = suffix.endswith("LEFT")
        # depth into the border, 0 at the outer edge
        if suffix in ("TOP", "BOTTOM"):
            d = y if suffix == "TOP" else size - 1 - y
            shade = suffix == "TOP"
        elif suffix in ("LEFT", "RIGHT"):
            d = x if suffix == "LEFT" else size - 1 - x
            shade = suffix == "LEFT"
        else:
            dx = x if left else size - 1 - x
            dy = y if top else size - 1 - y
            d = min(dx, dy) * 0.5  # corners are twice as large: the same three steps
            shade = top or left
        alphas = (150, 90, 35)
        a = alphas[min(2, int(d))]
        g = 60 if shade else 255
        return (g, g, g, a)
    return pixel


# The tabbed-header steps: four arrows in a row, step N highlighted.
def tab_step(active):
    def pixel(x, y):
        slot = 245 / 4
        cell = int(x // slot)
        local = x - cell * slot
        tip = 12 * (1 - abs(y - 22) / 22)  # a chevron at the right end of each step
        on = cell + 1 == active
        edge = abs(local - (slot - 13 + tip)) < 1.0
        if on:
            base = (lerp(255, 246, y / 44), lerp(150, 100, y / 44), lerp(70, 30, y / 44))
        elif cell + 1 < active:
            base = (lerp(120, 90, y / 44),) * 3
        else:
            base = (lerp(88, 52, y / 44),) * 3
        return (40, 40, 40) if edge else base
    return pixel


def tab_padding(x, y):
    g = lerp(88, 52, y / 44)
    return (g, g, g)


def caption_picture(x, y):
    """A pale rounded label shape with a row of bars standing for its caption."""
    qx = max(9 - x, x - 174, 0)
    outside = math.hypot(qx, y - 9) - 8.5
    a = max(0.0, min(1.0, 0.5 - outside))
    bar = 16 <= x <= 166 and 7 <= y <= 11 and (x // 9) % 2 == 0
    rgb = (255, 255, 255) if bar else (244, 70, 1)
    return rgb + (255 * a,)


def main():
    write_png("HEADERBAR_SMALL", 68, 20, header(20))
    write_png("HEADERBAR_MEDIUM", 68, 40, header(40))
    write_png("FOOTERBAR_BACKGROUND", 68, 20, footerbar)
    write_png("FOOTER", 132, 31, footer)
    write_png("WATERMARK", 510, 331, watermark)
    item_frames()
    for suffix in ("TOPLEFT", "TOP", "TOPRIGHT", "RIGHT", "BOTTOMRIGHT", "BOTTOM",
                   "BOTTOMLEFT", "LEFT"):
        size = 3 if suffix in ("TOP", "BOTTOM", "LEFT", "RIGHT") else 6
        write_png("PNLBRDLWR_" + suffix, size, size, lowered(suffix), alpha=True)
    for step in range(1, 5):
        write_png("TABBEDHEADER_STEP%d" % step, 245, 45, tab_step(step))
    write_png("TABBEDHEADER_PADDING", 204, 45, tab_padding)
    write_png("TABBEDHEADER_FILERECOVERY", 184, 19, caption_picture, alpha=True)


if __name__ == "__main__":
    main()
