"""The village's own buildings, each drawn so it reads at a glance: the warehouse
as a barn with wide doors and goods at its side, the cabin as a log home with a
porch, the kitchen with its chimney and a brick oven in the yard, the canteen
with tables and parasols before its hall. Levels add size and details."""

import iso
from iso import box, door_x, gable_roof, ground, shade, window_x, window_z


def _lvl(p):
    lv = int(p.get("level", "1"))
    return lv // 10 if lv >= 10 else lv


def _canvas(p, sx, sz, height):
    return iso.footprint_canvas(sx, sz, height, width=int(p.get("w", 0)) or None)


def _line3(c, a, b, color, width, extra=""):
    pa, pb = c.p(*a), c.p(*b)
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round" %s/>'
          % (iso.fmt(pa[0]), iso.fmt(pa[1]), iso.fmt(pb[0]), iso.fmt(pb[1]), color, width, extra))


def _sack(c, x, z, color="#e8d3a0"):
    bx, by = c.p(x, 0, z)
    c.raw('<path d="M%s %s q-22 -4 -16 -34 q4 -10 16 -12 q12 2 16 12 q6 30 -16 34z" fill="%s" stroke="#8d6e63" '
          'stroke-width="2"/>' % (iso.fmt(bx), iso.fmt(by), color))
    c.raw('<path d="M%s %s l-6 -8 m6 8 l6 -8" stroke="#8d6e63" stroke-width="2" fill="none"/>'
          % (iso.fmt(bx), iso.fmt(by - 44)))


def _crate(c, x0, z0, s, y0=0.0):
    box(c, x0, z0, x0 + s, z0 + s, y0, y0 + s, "#c58b4a", "#d9a066")
    _line3(c, (x0, y0, z0 - 0.005), (x0 + s, y0 + s, z0 - 0.005), "#8d5a2b", 3)
    _line3(c, (x0 + s, y0, z0 - 0.005), (x0, y0 + s, z0 - 0.005), "#8d5a2b", 3)


def warehouse(p):
    """A red barn: plank walls, a wide double door braced with an X, a hay loft and goods outside."""
    lv = _lvl(p)
    c = _canvas(p, 3, 3, 2.8)
    ground(c, 0, 0, 3, 3, "#c9b48a", edge=0.05)
    x0, z0, x1, z1 = 0.25, 0.55, 2.75, 2.75
    wh = 1.05 + 0.2 * (lv - 1)
    red = p.get("wall", "#b94a3a")
    box(c, x0, z0, x1, z1, 0.05, wh, red)
    # planks on both walls
    for k in range(1, 10):
        x = x0 + (x1 - x0) * k / 10
        _line3(c, (x, 0.06, z0 - 0.005), (x, wh, z0 - 0.005), shade(red, 0.8), 1.5)
    for k in range(1, 8):
        z = z0 + (z1 - z0) * k / 8
        _line3(c, (x0 - 0.005, 0.06, z), (x0 - 0.005, wh, z), shade(red, 0.65), 1.5)
    # white corner trim
    for a, b in (((x0, 0.05, z0 - 0.01), (x0, wh, z0 - 0.01)), ((x1, 0.05, z0 - 0.01), (x1, wh, z0 - 0.01))):
        _line3(c, a, b, "#fafafa", 5)
    # the wide double door with its X braces
    dx0, dx1, dh = 1.0, 2.0, 0.85
    door = "#7b3f2e"
    c.poly([(dx0, 0.05, z0 - 0.01), (dx1, 0.05, z0 - 0.01), (dx1, dh, z0 - 0.01), (dx0, dh, z0 - 0.01)], door,
           "#fafafa", 4)
    xm = (dx0 + dx1) / 2
    for a0, a1 in ((dx0, xm), (xm, dx1)):
        _line3(c, (a0, 0.08, z0 - 0.015), (a1, dh - 0.03, z0 - 0.015), "#fafafa", 4)
        _line3(c, (a1, 0.08, z0 - 0.015), (a0, dh - 0.03, z0 - 0.015), "#fafafa", 4)
    _line3(c, (xm, 0.05, z0 - 0.015), (xm, dh, z0 - 0.015), "#fafafa", 3)
    # a hay loft door under the roof
    window_x(c, 1.3, z0, wh - 0.02, 0.4, 0.32, frame="#fafafa", glass="#f6d36b")
    gable_roof(c, x0, z0, x1, z1, wh, 0.8 + 0.1 * lv, p.get("roof", "#5d6d7e"))
    # goods waiting by the door: crates and sacks, more as the store grows
    _crate(c, 2.3, 0.1, 0.35)
    if lv >= 2:
        _crate(c, 2.3, 0.1, 0.3, 0.35)
    _sack(c, 0.55, 0.3)
    _sack(c, 0.85, 0.22, "#f0ddb0")
    if lv >= 3:
        _crate(c, 0.2, 0.05, 0.3)
    # a weather vane on top
    fx, fy = c.p((x0 + x1) / 2, wh + 0.8 + 0.1 * lv, (z0 + z1) / 2)
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#37474f" stroke-width="3"/>'
          % (iso.fmt(fx), iso.fmt(fy), iso.fmt(fx), iso.fmt(fy - 40)))
    c.poly2([(fx - 18, fy - 40), (fx + 22, fy - 36), (fx - 18, fy - 30)], "#37474f")
    return c.svg()


def cabin(p):
    """A small log home: round logs, a green roof, a porch with steps, flowers at the window."""
    lv = _lvl(p)
    c = _canvas(p, 3, 3, 2.6)
    ground(c, 0, 0, 3, 3, "#b9d68a", edge=0.05)
    x0, z0, x1, z1 = 0.55, 0.9, 2.45, 2.6
    wh = 0.9 + 0.2 * (lv - 1)
    log = p.get("wall", "#a66a3f")
    box(c, x0, z0, x1, z1, 0.05, wh, log)
    n = 6 + 2 * (lv - 1)
    for k in range(1, n):
        y = 0.05 + (wh - 0.05) * k / n
        _line3(c, (x0 - 0.04, y, z0 - 0.01), (x1 + 0.04, y, z0 - 0.01), shade(log, 0.7), 3)
        _line3(c, (x0 - 0.01, y, z0 - 0.04), (x0 - 0.01, y, z1 + 0.02), shade(log, 0.55), 3)
    # log ends at the front corner
    for k in range(n):
        y = 0.05 + (wh - 0.05) * (k + 0.5) / n
        q = c.p(x0, y, z0)
        c.circle(q[0], q[1], 6, "#e3b989", 'stroke="#7a4a2a" stroke-width="1.5"')
    door_x(c, 1.35, z0, 0.4, 0.62, "#6d4226")
    window_x(c, 0.75, z0, 0.35, 0.4, 0.3)
    window_z(c, x0, z0 + 0.6, 0.38, 0.45, 0.3)
    # flower box under the front window
    box(c, 0.72, z0 - 0.1, 1.18, z0 - 0.01, 0.25, 0.33, "#8d5a34")
    for k, col in enumerate(("#f06292", "#ffee58", "#ef5350", "#ba68c8")):
        q = c.p(0.78 + k * 0.12, 0.38, z0 - 0.06)
        c.circle(q[0], q[1], 6, col)
    # porch: planks before the door, two posts holding a little roof
    ground(c, 1.05, 0.3, 2.2, z0, "#c4976a", y=0.0, edge=0.1)
    for px in (1.1, 2.1):
        box(c, px, 0.33, px + 0.07, 0.4, 0.1, 0.75, "#7a4a2a")
    c.poly([(1.0, 0.75, 0.25), (2.25, 0.75, 0.25), (2.25, 0.95, z0), (1.0, 0.95, z0)], "#4f8a3c", "#00000040")
    gable_roof(c, x0, z0, x1, z1, wh, 0.75 + 0.1 * lv, p.get("roof", "#3e8e41"))
    # stone chimney on the far side, no smoke: the home, not the kitchen
    box(c, 0.75, 1.9, 1.0, 2.15, wh + 0.1, wh + 0.95, "#9e9e9e")
    return c.svg()


def kitchen(p):
    """A white kitchen with a tall smoking chimney, a brick oven glowing in the yard and a pot sign."""
    lv = _lvl(p)
    c = _canvas(p, 3, 3, 3.7)
    ground(c, 0, 0, 3, 3, "#d8c7a4", edge=0.05)
    x0, z0, x1, z1 = 0.3, 1.0, 2.7, 2.7
    wh = 1.0 + 0.2 * (lv - 1)
    wall = p.get("wall", "#fff3e0")
    box(c, x0, z0, x1, z1, 0.05, wh, wall)
    # tiled band along the bottom of the walls
    c.poly([(x0, 0.05, z0 - 0.005), (x1, 0.05, z0 - 0.005), (x1, 0.3, z0 - 0.005), (x0, 0.3, z0 - 0.005)],
           "#90caf9", "none", 0)
    for k in range(1, 12):
        x = x0 + (x1 - x0) * k / 12
        _line3(c, (x, 0.05, z0 - 0.01), (x, 0.3, z0 - 0.01), "#ffffff", 1.5)
    door_x(c, 1.8, z0, 0.45, 0.65, "#8d5a34")
    window_x(c, 0.55, z0, 0.4, 0.5, 0.32)
    window_z(c, x0, z0 + 0.5, 0.4, 0.5, 0.32)
    # the sign beside the door, a pot with steam, low enough that the eave leaves all of it showing
    sx, sy = c.p(1.4, 0.6, z0 - 0.02)
    c.circle(sx, sy, 20, "#ffffff", 'stroke="#8d5a34" stroke-width="3"')
    c.raw('<path d="M%s %s h24 l-3 12 h-18z" fill="#546e7a"/>' % (iso.fmt(sx - 12), iso.fmt(sy - 2)))
    c.raw('<path d="M%s %s q-4 -6 0 -10 M%s %s q-4 -6 0 -10" stroke="#90a4ae" stroke-width="2" fill="none"/>'
          % (iso.fmt(sx - 4), iso.fmt(sy - 4), iso.fmt(sx + 5), iso.fmt(sy - 4)))
    gable_roof(c, x0, z0, x1, z1, wh, 0.75 + 0.1 * lv, p.get("roof", "#ef6c00"))
    # a tall brick chimney with smoke
    cx0, cz0 = 2.0, 1.75
    top = wh + 1.35 + 0.1 * lv
    box(c, cx0, cz0, cx0 + 0.32, cz0 + 0.32, wh + 0.3, top, "#b0524a")
    box(c, cx0 - 0.04, cz0 - 0.04, cx0 + 0.36, cz0 + 0.36, top, top + 0.08, "#8e3b34")
    sx_, sy_ = c.p(cx0 + 0.16, top + 0.2, cz0 + 0.16)
    for k, r in enumerate((12, 16, 20, 24)):
        c.circle(sx_ + k * 10, sy_ - k * 20, r, "#ffffff", 'opacity="%.2f"' % (0.85 - k * 0.18))
    # the brick oven in the yard: a dome with a glowing mouth
    ox, oz = 0.75, 0.45
    bx, by = c.p(ox, 0.05, oz)
    c.ellipse(bx, by, 48, 20, "#8e3b34")
    c.raw('<path d="M%s %s a46 46 0 0 1 92 0z" fill="#c0614f" stroke="#7b2e25" stroke-width="3"/>'
          % (iso.fmt(bx - 46), iso.fmt(by)))
    for k in range(3):
        c.raw('<path d="M%s %s a%d %d 0 0 1 %d 0" stroke="#a34b3c" stroke-width="2" fill="none"/>'
              % (iso.fmt(bx - 34 + k * 6), iso.fmt(by - 6 - k * 10), 34 - k * 6, 34 - k * 6, 2 * (34 - k * 6)))
    c.raw('<path d="M%s %s a16 16 0 0 1 32 0z" fill="#3e2723"/>' % (iso.fmt(bx - 16), iso.fmt(by)))
    c.raw('<path d="M%s %s q6 -14 10 -4 q4 -14 10 0 q2 -10 8 -2 v6 h-28z" fill="#ffb300"/>'
          % (iso.fmt(bx - 14), iso.fmt(by - 2)))
    # firewood beside the oven
    for k in range(3):
        q = c.p(1.3, 0.08 + k * 0.08, 0.3 + (k % 2) * 0.04)
        c.raw('<rect x="%s" y="%s" width="40" height="12" rx="6" fill="#8d5a34" stroke="#5d4037" stroke-width="2"/>'
              % (iso.fmt(q[0] - 20), iso.fmt(q[1] - 6)))
    return c.svg()


def _table(c, x, z, parasol):
    """A round table with two stools and, on higher levels, a parasol."""
    for dx, dz in ((-0.28, 0.0), (0.28, 0.0)):
        q = c.p(x + dx, 0.0, z + dz)
        c.ellipse(q[0], q[1] - 12, 12, 6, "#8d6e63", 'stroke="#5d4037" stroke-width="2"')
        c.raw('<rect x="%s" y="%s" width="4" height="12" fill="#5d4037"/>' % (iso.fmt(q[0] - 2), iso.fmt(q[1] - 12)))
    q = c.p(x, 0.0, z)
    c.raw('<rect x="%s" y="%s" width="6" height="26" fill="#6d4c41"/>' % (iso.fmt(q[0] - 3), iso.fmt(q[1] - 26)))
    c.ellipse(q[0], q[1] - 26, 30, 13, "#ffffff", 'stroke="#bcaaa4" stroke-width="3"')
    c.ellipse(q[0] - 8, q[1] - 28, 7, 3, "#ff7043")
    c.ellipse(q[0] + 9, q[1] - 25, 6, 3, "#8bc34a")
    if parasol:
        c.raw('<rect x="%s" y="%s" width="3" height="62" fill="#5d4037"/>' % (iso.fmt(q[0] - 1.5), iso.fmt(q[1] - 88)))
        for k in range(6):
            col = "#e53935" if k % 2 == 0 else "#ffffff"
            a0, a1 = -44 + k * 88 / 6, -44 + (k + 1) * 88 / 6
            c.poly2([(q[0], q[1] - 100), (q[0] + a0, q[1] - 76), (q[0] + a1, q[1] - 76)], col, "#00000022", 1)


def canteen(p):
    """A long hall with a striped awning, its name board and dining tables out front."""
    lv = _lvl(p)
    c = _canvas(p, 3, 3, 2.5)
    ground(c, 0, 0, 3, 3, "#e3cfa5", edge=0.05)
    x0, z0, x1, z1 = 0.25, 1.35, 2.75, 2.75
    wh = 1.0 + 0.2 * (lv - 1)
    box(c, x0, z0, x1, z1, 0.05, wh, p.get("wall", "#ffe0b2"))
    door_x(c, 1.25, z0, 0.5, 0.65, "#795548")
    window_x(c, 0.45, z0, 0.35, 0.55, 0.35)
    window_x(c, 2.0, z0, 0.35, 0.55, 0.35)
    window_z(c, x0, z0 + 0.4, 0.4, 0.5, 0.32)
    gable_roof(c, x0, z0, x1, z1, wh, 0.65, p.get("roof", "#c62828"))
    n = 10
    for k in range(n):
        xa = x0 + (x1 - x0) * k / n
        xb = x0 + (x1 - x0) * (k + 1) / n
        col = "#ffffff" if k % 2 == 0 else "#e53935"
        c.poly([(xa, wh - 0.1, z0), (xb, wh - 0.1, z0), (xb, wh - 0.35, z0 - 0.4), (xa, wh - 0.35, z0 - 0.4)], col,
               "#00000022", 1)
    # the name board: a bowl with chopsticks over the door
    bx, by = c.p(1.5, wh + 0.25, z0 - 0.02)
    iso.flat_rect(c, bx - 34, by - 20, 68, 36, 8, "#fff8e1", 'stroke="#8d6e63" stroke-width="3"')
    c.raw('<path d="M%s %s q16 16 32 0z" fill="#e53935"/>' % (iso.fmt(bx - 16), iso.fmt(by - 2)))
    c.raw('<path d="M%s %s l22 -14 M%s %s l22 -10" stroke="#6d4c41" stroke-width="3"/>'
          % (iso.fmt(bx - 2), iso.fmt(by - 4), iso.fmt(bx + 2), iso.fmt(by - 2)))
    # tables in the yard, back row first
    spots = [(0.7, 0.85), (2.2, 0.85), (1.45, 0.4)]
    for x, z in spots[:2 + (lv >= 2)]:
        _table(c, x, z, lv >= 2 or z < 0.6)
    return c.svg()


SHAPES = {"warehouse": warehouse, "cabin": cabin, "kitchen": kitchen, "canteen": canteen}
