#!/usr/bin/env python3
"""Draws the icons of the skill items to content/sprites/items/ (128 x 128 RGBA PNG).

Every icon is a rounded badge in the skill's colour with a light pictogram on it: a fan of arrows for
裂变, a lightning bolt for 闪电五连, an hourglass for 续命斩杀, and so on. Shapes are drawn as signed distance
fields with one pixel of smoothing, so the edges are clean at any size the screens scale them to.

Standard library only (zlib + struct write the PNG). The output is deterministic: run it again and the
committed files come out byte for byte the same.
"""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "items")

LIGHT = (0.96, 0.96, 0.98)
DARK = (0.12, 0.12, 0.17)


# ---- signed distance fields (negative inside), in pixels ----

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r)


def sd_ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, (
        cx - r - width, cy - r - width, cx + r + width, cy + r + width)


def sd_segment(ax, ay, bx, by, width):
    """A line of the given width with round caps."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - width / 2

    pad = width
    return f, (min(ax, bx) - pad, min(ay, by) - pad, max(ax, bx) + pad, max(ay, by) + pad)


def sd_box(cx, cy, hw, hh, radius=0.0):
    """A rectangle of half sizes hw, hh with rounded corners."""
    def f(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return f, (cx - hw, cy - hh, cx + hw, cy + hh)


def sd_box_outline(cx, cy, hw, hh, radius, width):
    inner, bbox = sd_box(cx, cy, hw, hh, radius)
    return lambda x, y: abs(inner(x, y)) - width / 2, (
        bbox[0] - width, bbox[1] - width, bbox[2] + width, bbox[3] + width)


def sd_polygon(points):
    n = len(points)

    def f(x, y):
        d = float("inf")
        inside = False
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            dx, dy = bx - ax, by - ay
            length2 = dx * dx + dy * dy or 1e-9
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
            d = min(d, math.hypot(x - ax - t * dx, y - ay - t * dy))
            if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
                inside = not inside
        return -d if inside else d

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return f, (min(xs), min(ys), max(xs), max(ys))


# ---- the canvas ----

class Canvas:
    def __init__(self):
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(SIZE)] for _ in range(SIZE)]

    def fill(self, shape, color, alpha=1.0):
        """Paints the shape (sdf, bbox) over what is there."""
        sdf, (x0, y0, x1, y1) = shape
        for y in range(max(0, int(y0) - 2), min(SIZE, int(y1) + 3)):
            row = self.px[y]
            for x in range(max(0, int(x0) - 2), min(SIZE, int(x1) + 3)):
                cover = max(0.0, min(1.0, 0.5 - sdf(x + 0.5, y + 0.5))) * alpha
                if cover <= 0.0:
                    continue
                r, g, b, a = row[x]
                out_a = cover + a * (1 - cover)
                mix = lambda c, d: (c * cover + d * a * (1 - cover)) / out_a
                row[x] = (mix(color[0], r), mix(color[1], g), mix(color[2], b), out_a)

    def badge(self, color):
        """The rounded badge with a soft vertical shade of the skill's colour."""
        sdf, _ = sd_box(64, 64, 60, 60, 22)
        for y in range(SIZE):
            shade = 0.62 - 0.22 * (y / SIZE)
            tint = tuple(c * shade for c in color)
            row = self.px[y]
            for x in range(SIZE):
                cover = max(0.0, min(1.0, 0.5 - sdf(x + 0.5, y + 0.5)))
                if cover > 0:
                    row[x] = (*tint, cover)
        self.fill(sd_box_outline(64, 64, 58, 58, 20, 3), bright(color, 0.35), 0.9)

    def png(self):
        raw = bytearray()
        for row in self.px:
            raw.append(0)
            for r, g, b, a in row:
                raw += bytes(max(0, min(255, round(v * 255))) for v in (r, g, b, a))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def hex_color(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5))


def bright(color, amount):
    return tuple(c + (1 - c) * amount for c in color)


# ---- pictogram parts ----

def arrow(c, ax, ay, bx, by, width, head, color=LIGHT):
    """A shaft from a to b with a triangular head at b."""
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    nx, ny = -uy, ux
    base_x, base_y = bx - ux * head, by - uy * head
    c.fill(sd_segment(ax, ay, base_x + ux * 2, base_y + uy * 2, width), color)
    c.fill(sd_polygon([(bx + ux * 2, by + uy * 2),
                       (base_x + nx * head * 0.7, base_y + ny * head * 0.7),
                       (base_x - nx * head * 0.7, base_y - ny * head * 0.7)]), color)


def block(c, cx, cy, half, color=LIGHT, alpha=1.0):
    c.fill(sd_box(cx, cy, half, half, half * 0.28), color, alpha)


def block_outline(c, cx, cy, half, color=LIGHT, alpha=1.0):
    c.fill(sd_box_outline(cx, cy, half, half, half * 0.28, 3), color, alpha)


def ball(c, cx, cy, r, color=LIGHT):
    c.fill(sd_circle(cx, cy, r), color)


def chevron(c, cx, cy, size, width, direction, color=LIGHT):
    """A V pointing along direction ('up' or 'right')."""
    if direction == "up":
        pts = [(cx - size, cy + size * 0.5), (cx, cy - size * 0.5), (cx + size, cy + size * 0.5)]
    else:
        pts = [(cx - size * 0.5, cy - size), (cx + size * 0.5, cy), (cx - size * 0.5, cy + size)]
    c.fill(sd_segment(*pts[0], *pts[1], width), color)
    c.fill(sd_segment(*pts[1], *pts[2], width), color)


def plus(c, cx, cy, size, width, color=LIGHT):
    c.fill(sd_segment(cx - size, cy, cx + size, cy, width), color)
    c.fill(sd_segment(cx, cy - size, cx, cy + size, width), color)


def fan(c, count, spread_degrees, accent):
    """Arrows fanned upward from a ball near the bottom."""
    ox, oy = 64, 92
    for i in range(count):
        a = math.radians(-90 - spread_degrees / 2 + spread_degrees * i / (count - 1))
        arrow(c, ox + math.cos(a) * 14, oy + math.sin(a) * 14, ox + math.cos(a) * 60, oy + math.sin(a) * 60, 6,
              13)
    ball(c, ox, oy, 11, bright(accent, 0.6))


# ---- the icons, one per item ----

def double_hit(c, accent):
    block(c, 64, 44, 24)
    chevron(c, 64, 84, 16, 7, "up", bright(accent, 0.6))
    chevron(c, 64, 102, 16, 7, "up", bright(accent, 0.6))


def low_row_strike(c, accent):
    for i, y in enumerate((32, 52, 72)):
        c.fill(sd_box(64, y, 40, 6, 3), LIGHT, 0.35 + 0.1 * i)
    c.fill(sd_box(64, 96, 40, 8, 4), LIGHT)
    c.fill(sd_ring(64, 96, 17, 5), bright(accent, 0.65))
    c.fill(sd_segment(64, 72, 64, 120, 4), bright(accent, 0.65))
    c.fill(sd_segment(40, 96, 88, 96, 4), bright(accent, 0.65))


def tough_block_strike(c, accent):
    block(c, 58, 58, 34)
    crack = [(58, 24), (50, 44), (64, 56), (52, 72), (62, 92)]
    for a, b in zip(crack, crack[1:]):
        c.fill(sd_segment(*a, *b, 5), tuple(v * 0.45 for v in accent))
    ball(c, 100, 102, 10, bright(accent, 0.6))


def isolated_block_strike(c, accent):
    for gx in (-1, 0, 1):
        for gy in (-1, 0, 1):
            if gx or gy:
                block_outline(c, 64 + gx * 34, 64 + gy * 34, 13, LIGHT, 0.4)
    block(c, 64, 64, 15)
    c.fill(sd_ring(64, 64, 24, 3), bright(accent, 0.65))


def splash(c, accent):
    for gx in (-1, 0, 1):
        for gy in (-1, 0, 1):
            block(c, 64 + gx * 30, 64 + gy * 30, 12, LIGHT, 1.0 if gx == gy == 0 else 0.75)
    for k in range(8):
        a = math.radians(45 * k + 22.5)
        c.fill(sd_segment(64 + math.cos(a) * 20, 64 + math.sin(a) * 20, 64 + math.cos(a) * 27,
                          64 + math.sin(a) * 27, 3), bright(accent, 0.7))
    block(c, 64, 64, 12, bright(accent, 0.55))


def row_strike(c, accent):
    for i in range(5):
        block(c, 24 + i * 20, 64, 8, LIGHT, 1.0 if i == 2 else 0.7)
    arrow(c, 64, 38, 114, 38, 5, 11, bright(accent, 0.65))
    arrow(c, 64, 38, 14, 38, 5, 11, bright(accent, 0.65))


def column_strike(c, accent):
    for i in range(5):
        block(c, 64, 24 + i * 20, 8, LIGHT, 1.0 if i == 2 else 0.7)
    arrow(c, 90, 64, 90, 114, 5, 11, bright(accent, 0.65))
    arrow(c, 90, 64, 90, 14, 5, 11, bright(accent, 0.65))


def keep_course(c, accent):
    block(c, 64, 58, 20, LIGHT, 0.55)
    arrow(c, 64, 116, 64, 12, 8, 18, LIGHT)
    ball(c, 64, 104, 9, bright(accent, 0.6))


def fission_fan3(c, accent):
    fan(c, 3, 100, accent)


def fission_fan5(c, accent):
    fan(c, 5, 150, accent)


def lead_ball(c, accent):
    ball(c, 64, 64, 22)
    for k in range(6):
        a = math.radians(60 * k - 90)
        ball(c, 64 + math.cos(a) * 42, 64 + math.sin(a) * 42, 7, bright(accent, 0.6))


def lone_ball(c, accent):
    c.fill(sd_ring(64, 64, 44, 3), LIGHT, 0.35)
    c.fill(sd_ring(64, 64, 33, 4), LIGHT, 0.6)
    ball(c, 64, 64, 19, bright(accent, 0.6))


def speed_to_attack(c, accent):
    for i, (y, length) in enumerate(((46, 40), (64, 52), (82, 40))):
        c.fill(sd_segment(18, y, 18 + length, y, 6), LIGHT, 0.45 + 0.15 * i)
    ball(c, 86, 64, 20)
    c.fill(sd_polygon([(86, 50), (96, 64), (86, 78), (76, 64)]), bright(accent, 0.2))


def attack_growth(c, accent):
    for i in range(3):
        h = 18 + i * 20
        c.fill(sd_box(34 + i * 26, 110 - h / 2, 10, h / 2, 3), LIGHT, 0.6 + 0.2 * i)
    arrow(c, 28, 64, 96, 18, 6, 15, bright(accent, 0.6))


def speed_growth(c, accent):
    chevron(c, 48, 64, 26, 10, "right")
    chevron(c, 80, 64, 26, 10, "right", bright(accent, 0.6))


def flight_extension(c, accent):
    c.fill(sd_box(56, 22, 28, 4, 2), LIGHT)
    c.fill(sd_box(56, 106, 28, 4, 2), LIGHT)
    c.fill(sd_polygon([(34, 28), (78, 28), (58, 64), (78, 100), (34, 100), (54, 64)]), LIGHT, 0.9)
    c.fill(sd_polygon([(44, 92), (68, 92), (56, 76)]), bright(accent, 0.3))
    plus(c, 100, 84, 12, 6, bright(accent, 0.65))


def slow_start(c, accent):
    pts = [(20 + t * 84, 104 - 80 * (t ** 2.6)) for t in (i / 24 for i in range(25))]
    for a, b in zip(pts, pts[1:]):
        c.fill(sd_segment(*a, *b, 7), LIGHT)
    arrow(c, pts[-3][0], pts[-3][1], 108, 14, 7, 16, LIGHT)
    c.fill(sd_segment(20, 112, 110, 112, 3), bright(accent, 0.5), 0.8)
    c.fill(sd_segment(16, 20, 16, 112, 3), bright(accent, 0.5), 0.8)


def crowd_attack(c, accent):
    for row, count in enumerate((3, 2, 1)):
        for i in range(count):
            ball(c, 64 + (i - (count - 1) / 2) * 30, 98 - row * 27, 13, LIGHT if row < 2 else bright(accent, 0.6))


def follow_on(c, accent):
    c.fill(sd_segment(64, 70, 64, 116, 6), bright(accent, 0.4))
    c.fill(sd_polygon([(64, 100), (86, 86), (70, 104)]), bright(accent, 0.4))
    for k in range(6):
        a = math.radians(60 * k)
        ball(c, 64 + math.cos(a) * 20, 48 + math.sin(a) * 20, 13, LIGHT)
    ball(c, 64, 48, 11, bright(accent, 0.55))


def legacy(c, accent):
    """A flame: a teardrop whose point is at the top, a smaller one inside."""
    def drop(cx, cy, w, h):
        pts = []
        for i in range(48):
            t = i / 48 * 2 * math.pi
            pts.append((cx + w * math.sin(t) * math.sin(t / 2) ** 1.6, cy - h * math.cos(t)))
        return pts

    c.fill(sd_polygon(drop(64, 62, 40, 46)), LIGHT)
    c.fill(sd_polygon(drop(64, 80, 20, 26)), bright(accent, 0.35))
    c.fill(sd_box(64, 114, 26, 4, 2), LIGHT, 0.7)


def five_charges(c, accent):
    c.fill(sd_polygon([(72, 10), (34, 70), (60, 70), (50, 118), (94, 52), (66, 52), (82, 10)]), LIGHT)
    for i in range(5):
        ball(c, 22 + i * 21, 118 - 4, 4.5, bright(accent, 0.65))


def attack_per_second(c, accent):
    c.fill(sd_ring(60, 68, 40, 7), LIGHT)
    for k in range(12):
        a = math.radians(30 * k)
        c.fill(sd_segment(60 + math.cos(a) * 29, 68 + math.sin(a) * 29, 60 + math.cos(a) * 33,
                          68 + math.sin(a) * 33, 3), LIGHT, 0.7)
    c.fill(sd_segment(60, 68, 60, 44, 6), LIGHT)
    c.fill(sd_segment(60, 68, 78, 78, 6), LIGHT)
    arrow(c, 106, 46, 106, 10, 6, 12, bright(accent, 0.6))


# file name, drawing, the skill's colour
ICONS = [
    ("double_hit", double_hit, "#E4572E"),
    ("low_row_strike", low_row_strike, "#D1495B"),
    ("tough_block_strike", tough_block_strike, "#A23B72"),
    ("isolated_block_strike", isolated_block_strike, "#C06C84"),
    ("splash", splash, "#F18F01"),
    ("row_strike", row_strike, "#EDAE49"),
    ("column_strike", column_strike, "#C98B2B"),
    ("keep_course", keep_course, "#E07A5F"),
    ("fission_fan3", fission_fan3, "#3D9970"),
    ("fission_fan5", fission_fan5, "#1B998B"),
    ("lead_ball", lead_ball, "#F2C14E"),
    ("lone_ball", lone_ball, "#6C5B7B"),
    ("speed_to_attack", speed_to_attack, "#E63946"),
    ("attack_growth", attack_growth, "#C0392B"),
    ("speed_growth", speed_growth, "#2A9D8F"),
    ("flight_extension", flight_extension, "#457B9D"),
    ("slow_start", slow_start, "#4D908E"),
    ("crowd_attack", crowd_attack, "#8E7DBE"),
    ("follow_on", follow_on, "#90BE6D"),
    ("legacy", legacy, "#F3722C"),
    ("five_charges", five_charges, "#5E60CE"),
    ("attack_per_second", attack_per_second, "#277DA1"),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw, color in ICONS:
        canvas = Canvas()
        accent = hex_color(color)
        canvas.badge(accent)
        draw(canvas, accent)
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(canvas.png())
    print("wrote", len(ICONS), "icons to", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
