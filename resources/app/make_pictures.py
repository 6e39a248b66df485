#!/usr/bin/env python3
"""Draws the program's own pictures (PNG with alpha) into this folder: the command pictures of
the Profiles page and the profile editor, and the program icon in the hicolor sizes.

Run it once after changing the artwork: python3 resources/app/make_pictures.py
Standard library only; the output is deterministic, so re-running changes no file.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
import pngfile  # noqa: E402  (the shared PNG writer)
SAMPLES = 4  # per axis: 16 samples per pixel for smooth edges


def write_png(path, size, pixels):
    pngfile.write_png(path, size, size, lambda x, y: pixels[y * size + x])


def render(size, layers):
    """layers: list of (inside(u, v) -> bool, colour(u, v) -> (r, g, b, a)) in unit coordinates
    (0..1 across the picture), painted in order with 'over' blending."""
    pixels = []
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    u = (x + (sx + 0.5) / SAMPLES) / size
                    v = (y + (sy + 0.5) / SAMPLES) / size
                    r = g = b = a = 0.0
                    for inside, colour in layers:
                        if not inside(u, v):
                            continue
                        cr, cg, cb, ca = colour(u, v)
                        ca /= 255.0
                        na = ca + a * (1 - ca)
                        if na > 0:
                            r = (cr * ca + r * a * (1 - ca)) / na
                            g = (cg * ca + g * a * (1 - ca)) / na
                            b = (cb * ca + b * a * (1 - ca)) / na
                        a = na
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                pixels.append((acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], alpha * 255))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


# Shapes in unit coordinates.
def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(u, v):
        if not (x0 <= u <= x1 and y0 <= v <= y1):
            return False
        cx = min(max(u, x0 + r), x1 - r)
        cy = min(max(v, y0 + r), y1 - r)
        return (u - cx) ** 2 + (v - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, gap_from=None, gap_to=None):
    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        if not (r0 <= d <= r1):
            return False
        if gap_from is None:
            return True
        angle = math.degrees(math.atan2(u - cx, cy - v)) % 360  # 0 at the top, clockwise
        return not (gap_from <= angle or angle <= gap_to)
    return inside


def segment(x0, y0, x1, y1, w):
    def inside(u, v):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - (x0 + t * dx), v - (y0 + t * dy)) <= w / 2
    return inside


def polygon(points):
    def inside(u, v):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > v) != (yj > v) and u < (xj - xi) * (v - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda u, v: any(s(u, v) for s in shapes)


def solid(r, g, b, a=255):
    return lambda u, v: (r, g, b, a)


def vgradient(top, bottom):
    return lambda u, v: tuple(t + (b - t) * v for t, b in zip(top, bottom))


GREEN = ((120, 200, 80, 255), (40, 140, 30, 255))
BLUE = ((110, 170, 240, 255), (30, 90, 190, 255))
ORANGE = ((255, 150, 60, 255), (230, 80, 10, 255))
RED = ((240, 90, 80, 255), (190, 30, 30, 255))
GREY = ((250, 250, 250, 255), (205, 210, 215, 255))
DARK = (60, 70, 80, 255)


def plus():
    bar = 0.22
    shape = union(rounded(0.5 - bar / 2, 0.1, 0.5 + bar / 2, 0.9, 0.05),
                  rounded(0.1, 0.5 - bar / 2, 0.9, 0.5 + bar / 2, 0.05))
    return [(shape, vgradient(*GREEN))]


def add_profile():
    return [(rounded(0.12, 0.08, 0.72, 0.92, 0.08), vgradient(*GREY)),
            (rect(0.22, 0.25, 0.6, 0.31), solid(*DARK)),
            (rect(0.22, 0.42, 0.52, 0.48), solid(*DARK)),
            (circle(0.7, 0.72, 0.27), vgradient(*GREEN)),
            (union(rect(0.66, 0.56, 0.74, 0.88), rect(0.54, 0.68, 0.86, 0.76)),
             solid(255, 255, 255))]


def ip_profile():
    # A screen with a network plug below it: a configuration for a connection.
    return [(rounded(0.06, 0.08, 0.94, 0.66, 0.08), solid(*DARK)),
            (rect(0.12, 0.14, 0.88, 0.6), vgradient(*BLUE)),
            (polygon([(0.12, 0.14), (0.88, 0.14), (0.12, 0.45)]), solid(255, 255, 255, 60)),
            (rect(0.44, 0.66, 0.56, 0.78), solid(*DARK)),
            (rect(0.14, 0.78, 0.86, 0.84), solid(*DARK)),
            (rounded(0.38, 0.78, 0.62, 0.96, 0.04), vgradient(*ORANGE)),
            (union(rect(0.24, 0.28, 0.3, 0.46), rect(0.36, 0.28, 0.42, 0.46),
                   rect(0.42, 0.28, 0.5, 0.34), rect(0.48, 0.34, 0.5, 0.37),
                   rect(0.42, 0.37, 0.5, 0.4)), solid(255, 255, 255))]


def power():
    return [(union(ring(0.5, 0.55, 0.26, 0.38, 325, 35), rounded(0.43, 0.08, 0.57, 0.55, 0.06)),
             vgradient(*GREEN))]


def edit():
    return [(polygon([(0.78, 0.08), (0.94, 0.24), (0.36, 0.82), (0.2, 0.66)]), vgradient(*ORANGE)),
            (polygon([(0.2, 0.66), (0.36, 0.82), (0.08, 0.94)]), solid(240, 215, 170)),
            (polygon([(0.12, 0.84), (0.17, 0.89), (0.08, 0.94)]), solid(*DARK))]


def delete():
    return [(union(segment(0.2, 0.2, 0.8, 0.8, 0.2), segment(0.8, 0.2, 0.2, 0.8, 0.2)),
             vgradient(*RED))]


def refresh():
    return [(ring(0.5, 0.5, 0.24, 0.38, 300, 20), vgradient(*BLUE)),
            (polygon([(0.5, 0.0), (0.5, 0.32), (0.28, 0.16)]), vgradient(*BLUE))]


def import_profiles():
    # A sheet with a blue arrow coming into it from above.
    return [(rounded(0.16, 0.36, 0.84, 0.94, 0.08), vgradient(*GREY)),
            (rect(0.28, 0.62, 0.72, 0.67), solid(*DARK)),
            (rect(0.28, 0.76, 0.6, 0.81), solid(*DARK)),
            (union(rect(0.42, 0.02, 0.58, 0.34), polygon([(0.24, 0.3), (0.76, 0.3), (0.5, 0.56)])),
             vgradient(*BLUE))]


def export_profiles():
    # A sheet with a green arrow leaving it upwards.
    return [(rounded(0.16, 0.36, 0.84, 0.94, 0.08), vgradient(*GREY)),
            (rect(0.28, 0.62, 0.72, 0.67), solid(*DARK)),
            (rect(0.28, 0.76, 0.6, 0.81), solid(*DARK)),
            (union(rect(0.42, 0.26, 0.58, 0.56), polygon([(0.24, 0.3), (0.76, 0.3), (0.5, 0.02)])),
             vgradient(*GREEN))]


def program_icon():
    # An orange disc with a white "Z" made of two bars and a diagonal.
    return [(circle(0.5, 0.5, 0.47), vgradient(*ORANGE)),
            (ring(0.5, 0.5, 0.44, 0.47), solid(180, 60, 0, 200)),
            (union(rect(0.28, 0.25, 0.72, 0.35), rect(0.28, 0.65, 0.72, 0.75),
                   polygon([(0.6, 0.33), (0.72, 0.33), (0.4, 0.67), (0.28, 0.67)])),
             solid(255, 255, 255))]


PICTURES = {  # resource name: (size, drawing)
    "plus": (16, plus),
    "add_16x16": (16, add_profile),
    "ip-profile-32": (32, ip_profile),
    "power-16-2": (16, power),
    "edit-16": (16, edit),
    "delete_16x16": (16, delete),
    "refresh-16": (16, refresh),
    "import-16": (16, import_profiles),
    "export-16": (16, export_profiles),
    "zentrio-32": (32, program_icon),
}
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def main():
    for name, (size, drawing) in PICTURES.items():
        write_png(os.path.join(HERE, name + ".png"), size, render(size, drawing()))
    for size in ICON_SIZES:
        folder = os.path.join(HERE, "icons", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        write_png(os.path.join(folder, "zentrio.png"), size, render(size, program_icon()))


if __name__ == "__main__":
    main()
