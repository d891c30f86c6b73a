"""The town's drawings. Each shape takes the parameters of its row in art.tsv and returns SVG text."""

import math

import badgemarks
import iso
import mapground
from iso import Canvas, box, door_x, door_z, gable_roof, ground, pyramid_roof, shade, shadow, window_x, window_z


def _grid(p, key, default):
    v = p.get(key)
    if not v:
        return default
    a, b = v.split("x")
    return int(a), int(b)


def _lvl(p):
    """Building levels come as the tables write them (10, 20, 30); the drawings count 1, 2, 3."""
    lv = int(p.get("level", "1"))
    return lv // 10 if lv >= 10 else lv


def _canvas(p, sx, sz, height):
    w = int(p.get("w", 0)) or None
    return iso.footprint_canvas(sx, sz, height, width=w)


# ----- buildings ----------------------------------------------------------------------------------------------

def house(p):
    """Cottages, the warehouse and the workshop: walls, a pitched roof, doors and windows; higher levels grow."""
    sx, sz = _grid(p, "grid", (3, 3))
    lv = _lvl(p)
    wall = p.get("wall", "#f3e2c0")
    roof = p.get("roof", "#d9534f")
    c = _canvas(p, sx, sz, 2.6)
    ground(c, 0, 0, sx, sz, p.get("pad", "#c9b48a"), edge=0.05)
    m = 0.35
    x0, z0, x1, z1 = m, m, sx - m, sz - m
    wh = 0.95 + 0.25 * (lv - 1)
    box(c, x0, z0, x1, z1, 0.05, wh, wall)
    # timber beams on higher levels
    if lv >= 2:
        for t in (0.05, wh - 0.06):
            c.poly([(x0, t, z0 - 0.005), (x1, t, z0 - 0.005), (x1, t + 0.06, z0 - 0.005), (x0, t + 0.06, z0 - 0.005)],
                   "#8d6e4a", "none", 0)
    dw = 0.45
    door_x(c, (x0 + x1) / 2 - dw / 2, z0, dw, 0.62, p.get("door", "#8a5a32"))
    n = max(1, int((x1 - x0) // 1.0))
    for k in range(n):
        xx = x0 + 0.15 + k * (x1 - x0 - 0.3) / n
        if abs(xx + 0.15 - (x0 + x1) / 2) > 0.45:
            window_x(c, xx, z0, 0.4, 0.3, 0.3)
    for k in range(max(1, int((z1 - z0) // 1.0))):
        window_z(c, x0, z0 + 0.3 + k * 0.9, 0.4, 0.32, 0.3)
    if lv >= 3:
        window_x(c, x0 + 0.2, z0, wh - 0.45, 0.28, 0.25)
        window_x(c, x1 - 0.5, z0, wh - 0.45, 0.28, 0.25)
    gable_roof(c, x0, z0, x1, z1, wh, 0.75 + 0.1 * lv, roof)
    if p.get("chimney") == "1":
        cx0 = x1 - 0.55
        box(c, cx0, (z0 + z1) / 2 + 0.1, cx0 + 0.25, (z0 + z1) / 2 + 0.35, wh + 0.4, wh + 1.25, "#b0524a")
        sx_, sy_ = c.p(cx0 + 0.12, wh + 1.4, (z0 + z1) / 2 + 0.2)
        for k, r in enumerate((10, 14, 18)):
            c.circle(sx_ + k * 8, sy_ - k * 18, r, "#ffffff", 'opacity="%.2f"' % (0.75 - k * 0.2))
    sign = p.get("sign")
    if sign == "saw":
        a = c.p(x0 + 0.3, 0.75, z0 - 0.02)
        c.circle(a[0], a[1], 16, "#cfd8dc", 'stroke="#607d8b" stroke-width="3"')
        c.circle(a[0], a[1], 4, "#607d8b")
    elif sign == "crate":
        box(c, x1 + 0.0, z0 - 0.3, x1 + 0.28, z0 - 0.02, 0, 0.28, "#c58b4a")
        box(c, x1 - 0.35, z0 - 0.3, x1 - 0.07, z0 - 0.02, 0, 0.28, "#b97d3f")
    if lv >= 3:
        fx, fy = c.p((x0 + x1) / 2, wh + 0.85 + 0.1 * lv, (z0 + z1) / 2)
        c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#5d4037" stroke-width="4"/>'
              % (iso.fmt(fx), iso.fmt(fy), iso.fmt(fx), iso.fmt(fy - 50)))
        c.poly2([(fx, fy - 50), (fx + 30, fy - 42), (fx, fy - 34)], "#ffca28")
    return c.svg()


def well(p):
    lv = _lvl(p)
    c = _canvas(p, 2, 2, 2.0)
    ground(c, 0, 0, 2, 2, "#cfd8dc", edge=0.04)
    # round stone ring drawn as stacked ellipses
    cx, cy = c.p(1, 0.1, 1)
    for k in range(3):
        c.ellipse(cx, cy - k * 14, 62, 30, shade("#90a4ae", 0.85 + 0.08 * k), 'stroke="#546e7a" stroke-width="2"')
    c.ellipse(cx, cy - 42, 52, 24, "#4fc3f7" if lv >= 1 else "#37474f", 'stroke="#546e7a" stroke-width="3"')
    c.ellipse(cx - 12, cy - 46, 16, 6, "#ffffff", 'opacity="0.6"')
    # posts and a little roof
    for dx in (-56, 56):
        c.raw('<rect x="%s" y="%s" width="10" height="110" fill="#8d6e63" stroke="#5d4037" stroke-width="2"/>'
              % (iso.fmt(cx + dx - 5), iso.fmt(cy - 150)))
    c.poly2([(cx - 80, cy - 140), (cx + 80, cy - 140), (cx + 40, cy - 190), (cx - 40, cy - 190)],
            "#2e7d32" if lv >= 2 else "#8d6e63", "#00000044", 2)
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#795548" stroke-width="4"/>'
          % (iso.fmt(cx - 50), iso.fmt(cy - 110), iso.fmt(cx + 50), iso.fmt(cy - 110)))
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#555" stroke-width="2"/>'
          % (iso.fmt(cx), iso.fmt(cy - 110), iso.fmt(cx), iso.fmt(cy - 70)))
    c.raw('<rect x="%s" y="%s" width="22" height="18" rx="3" fill="#a1887f" stroke="#5d4037" stroke-width="2"/>'
          % (iso.fmt(cx - 11), iso.fmt(cy - 72)))
    return c.svg()


def altar(p):
    lv = _lvl(p)
    c = _canvas(p, 3, 3, 2.6)
    ground(c, 0, 0, 3, 3, "#b0bec5", edge=0.08)
    if lv == 0:
        # broken pillars and scattered stones
        box(c, 0.5, 0.5, 0.9, 0.9, 0.08, 0.9, "#9e9e9e")
        box(c, 2.0, 0.6, 2.4, 1.0, 0.08, 0.5, "#9e9e9e")
        box(c, 0.6, 2.0, 1.0, 2.4, 0.08, 0.7, "#8f8f8f")
        box(c, 1.2, 1.2, 1.8, 1.8, 0.08, 0.25, "#a5a5a5")
        iso.rock(c, 2.3, 2.0, 0.5, "#8d8d8d")
        iso.rock(c, 1.6, 0.4, 0.35, "#9a9a9a")
        return c.svg()
    box(c, 0.3, 0.3, 2.7, 2.7, 0.08, 0.3, "#cfd8dc")
    box(c, 0.7, 0.7, 2.3, 2.3, 0.3, 0.5, "#eceff1")
    for (x, z) in ((0.45, 0.45), (2.25, 0.45), (0.45, 2.25), (2.25, 2.25)):
        box(c, x, z, x + 0.3, z + 0.3, 0.3, 1.6 + 0.2 * (lv >= 2), "#e0e0e0")
        box(c, x - 0.05, z - 0.05, x + 0.35, z + 0.35, 1.6 + 0.2 * (lv >= 2), 1.72 + 0.2 * (lv >= 2), "#bdbdbd")
    gx, gy = c.p(1.5, 1.2, 1.5)
    c.circle(gx, gy, 34, "#7e57c2" if lv >= 2 else "#4dd0e1", 'opacity="0.9" stroke="#ffffff" stroke-width="4"')
    iso.sparkle(c, gx - 12, gy - 12, 12)
    iso.sparkle(c, gx + 40, gy - 40, 9)
    return c.svg()


def ship(p):
    c = Canvas(int(p.get("w", 560)), int(p.get("h", 420)), 0, 0)
    w, h = c.width, c.height
    base = h - 90
    c.ellipse(w / 2, h - 40, w * 0.46, 26, "#1e88e5", 'opacity="0.35"')
    hull = [(40, base - 40), (w - 40, base - 90), (w - 80, base + 20), (110, base + 40)]
    c.poly2(hull, "#8d5a34", "#4e342e", 4)
    c.poly2([(40, base - 40), (w - 40, base - 90), (w - 44, base - 72), (46, base - 22)], "#c62828")
    for k in range(4):
        x = 140 + k * 90
        c.circle(x, base - 10 - k * 8, 10, "#ffe082", 'stroke="#4e342e" stroke-width="3"')
    mx = w * 0.52
    c.raw('<rect x="%d" y="%d" width="10" height="%d" fill="#5d4037"/>' % (mx - 5, base - 330, 280))
    c.poly2([(mx + 8, base - 320), (mx + 150, base - 150), (mx + 8, base - 120)], "#fafafa", "#b0bec5", 3)
    c.poly2([(mx - 8, base - 300), (mx - 140, base - 130), (mx - 8, base - 110)], "#fff3e0", "#b0bec5", 3)
    c.poly2([(mx, base - 330), (mx + 50, base - 318), (mx, base - 306)], "#ffca28")
    return c.svg()


def pier(p):
    c = _canvas(p, 4, 1, 0.8)
    for k in range(8):
        x0 = k * 0.5
        ground(c, x0 + 0.02, 0.05, x0 + 0.48, 0.95, "#a1774f" if k % 2 else "#b08660", y=0.15, edge=0.08)
    for x in (0.1, 1.9, 3.8):
        box(c, x, 0.0, x + 0.12, 0.12, -0.3, 0.3, "#6d4c41")
    return c.svg()


def field(p):
    sx, sz = _grid(p, "grid", (2, 2))
    c = _canvas(p, sx, sz, 0.9)
    ground(c, 0, 0, sx, sz, "#a1887f", edge=0.1, edge_fill="#6d4c41")
    for k in range(4):
        z = 0.2 + k * (sz - 0.4) / 4 + 0.12
        c.poly([(0.15, 0.11, z), (sx - 0.15, 0.11, z), (sx - 0.15, 0.11, z + 0.22), (0.15, 0.11, z + 0.22)],
               "#8d6e63", "none", 0)
    stage = int(p.get("stage", "0"))
    if stage:
        crop_p = p.get("crop", "wheat")
        iso.crop_plants(c, 0.1, 0.1, sx - 0.1, sz - 0.1, stage, p.get("leaf", "#7cb342"), p.get("fruit", "#fdd835"),
                        crop_p)
    return c.svg()


# ----- nature and small things --------------------------------------------------------------------------------

def small_tree(p):
    c = _canvas(p, 1, 1, 1.6)
    iso.tree(c, 0.5, 0.5, 0.8, p.get("leaf", "#66bb6a"))
    return c.svg()


def big_tree(p):
    c = _canvas(p, 2, 2, 2.4)
    iso.pine(c, 0.7, 1.2, 1.15, p.get("leaf", "#2e7d4f"))
    iso.tree(c, 1.2, 0.7, 1.1, "#43a047")
    return c.svg()


def stone(p):
    sx, sz = _grid(p, "grid", (1, 1))
    c = _canvas(p, sx, sz, 0.8 * sx)
    if sx == 1:
        iso.rock(c, 0.5, 0.5, 0.9, p.get("color", "#9e9e9e"))
    else:
        iso.rock(c, 1.2, 0.9, 1.6, p.get("color", "#8d8d8d"))
        iso.rock(c, 0.5, 0.4, 0.8, "#a8a8a8")
    return c.svg()


def weed(p):
    c = _canvas(p, 1, 1, 0.6)
    bx, by = c.p(0.5, 0, 0.5)
    c.ellipse(bx, by, 36, 13, "#000000", 'opacity="0.15"')
    for k in range(9):
        a = -1.2 + k * 0.3
        l = 30 + (k % 3) * 10
        c.raw('<path d="M%s %s Q%s %s %s %s" stroke="%s" stroke-width="5" fill="none" stroke-linecap="round"/>'
              % (iso.fmt(bx + a * 10), iso.fmt(by), iso.fmt(bx + a * 18), iso.fmt(by - l * 0.6),
                 iso.fmt(bx + a * 30), iso.fmt(by - l), shade("#7cb342", 0.8 + 0.05 * (k % 4))))
    c.circle(bx + 14, by - 30, 5, "#fff176")
    c.circle(bx - 18, by - 26, 4, "#ffffff")
    return c.svg()


def flowerbed(p):
    c = _canvas(p, 1, 1, 0.7)
    ground(c, 0.1, 0.1, 0.9, 0.9, "#6d4c41", edge=0.12, edge_fill="#bcaaa4")
    for k, col in enumerate(("#ec407a", "#ffca28", "#ab47bc", "#ff7043", "#ffffff", "#ec407a")):
        x = 0.25 + (k % 3) * 0.25
        z = 0.3 + (k // 3) * 0.35
        fx, fy = c.p(x, 0.3, z)
        c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#558b2f" stroke-width="3"/>'
              % (iso.fmt(fx), iso.fmt(fy + 14), iso.fmt(fx), iso.fmt(fy)))
        for a in range(5):
            ang = a * 2 * math.pi / 5
            c.circle(fx + 6 * math.cos(ang), fy + 6 * math.sin(ang), 5, col)
        c.circle(fx, fy, 3.5, "#fff59d")
    return c.svg()


def windmill(p):
    c = _canvas(p, 2, 2, 2.6)
    ground(c, 0.2, 0.2, 1.8, 1.8, "#c5e1a5", edge=0.03)
    box(c, 0.6, 0.6, 1.4, 1.4, 0.03, 1.3, "#eeeeee")
    pyramid_roof(c, 0.6, 0.6, 1.4, 1.4, 1.3, 0.5, "#8d6e63")
    door_x(c, 0.85, 0.6, 0.3, 0.45, "#6d4c41")
    hx, hy = c.p(1.0, 1.45, 0.55)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        ex, ey = hx + 110 * math.cos(a), hy + 110 * math.sin(a)
        px, py = -math.sin(a) * 16, math.cos(a) * 16
        c.poly2([(hx, hy), (ex, ey), (ex + px, ey + py), (hx + px * 0.3, hy + py * 0.3)], "#fff8e1", "#8d6e63", 2)
    c.circle(hx, hy, 8, "#5d4037")
    return c.svg()


def lantern(p):
    c = _canvas(p, 1, 1, 1.4)
    bx, by = c.p(0.5, 0, 0.5)
    c.ellipse(bx, by, 24, 9, "#000000", 'opacity="0.18"')
    c.raw('<rect x="%s" y="%s" width="8" height="100" fill="#5d4037"/>' % (iso.fmt(bx - 4), iso.fmt(by - 100)))
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#5d4037" stroke-width="5"/>'
          % (iso.fmt(bx), iso.fmt(by - 96), iso.fmt(bx + 30), iso.fmt(by - 96)))
    c.ellipse(bx + 30, by - 66, 20, 24, "#e53935", 'stroke="#b71c1c" stroke-width="2"')
    c.ellipse(bx + 30, by - 66, 12, 24, "none", 'stroke="#ffcdd2" stroke-width="1.5" opacity="0.8"')
    c.raw('<rect x="%s" y="%s" width="16" height="6" fill="#ffca28"/>' % (iso.fmt(bx + 22), iso.fmt(by - 94)))
    c.raw('<rect x="%s" y="%s" width="16" height="6" fill="#ffca28"/>' % (iso.fmt(bx + 22), iso.fmt(by - 44)))
    c.circle(bx + 30, by - 66, 34, "#ffeb3b", 'opacity="0.18"')
    return c.svg()


def barrel(p):
    c = _canvas(p, 1, 1, 1.0)
    bx, by = c.p(0.5, 0, 0.5)
    c.ellipse(bx, by, 30, 11, "#000000", 'opacity="0.2"')
    c.raw('<path d="M%s %s C%s %s %s %s %s %s L%s %s C%s %s %s %s %s %s Z" fill="#c62828" stroke="#7f0000" stroke-width="3"/>'
          % tuple(iso.fmt(v) for v in (bx - 26, by - 4, bx - 34, by - 40, bx - 34, by - 60, bx - 26, by - 86,
                                        bx + 26, by - 86, bx + 34, by - 60, bx + 34, by - 40, bx + 26, by - 4)))
    for y in (-20, -70):
        c.raw('<rect x="%s" y="%s" width="64" height="7" fill="#424242"/>' % (iso.fmt(bx - 32), iso.fmt(by + y)))
    c.ellipse(bx, by - 86, 26, 8, "#e57373", 'stroke="#7f0000" stroke-width="2"')
    c.poly2([(bx - 10, by - 50), (bx + 2, by - 62), (bx + 12, by - 46), (bx, by - 36)], "#ffeb3b")
    c.raw('<path d="M%s %s q10 -18 24 -10" stroke="#5d4037" stroke-width="3" fill="none"/>'
          % (iso.fmt(bx), iso.fmt(by - 90)))
    c.circle(bx + 26, by - 102, 5, "#ff9800")
    return c.svg()


def fog(p):
    c = _canvas(p, 2, 2, 1.2)
    bx, by = c.p(1, 0.3, 1)
    for dx, dy, r, a in ((-60, 0, 55, 0.75), (50, -5, 60, 0.8), (0, -30, 65, 0.85), (-20, 20, 50, 0.7),
                         (40, 25, 45, 0.7), (90, 10, 35, 0.6), (-100, 10, 35, 0.6)):
        c.circle(bx + dx, by + dy, r, "#eceff1", 'opacity="%s"' % a)
    c.circle(bx - 10, by - 40, 28, "#ffffff", 'opacity="0.8"')
    return c.svg()


def crate(p):
    c = _canvas(p, 1, 1, 0.9)
    box(c, 0.2, 0.2, 0.8, 0.8, 0, 0.55, "#c58b4a", "#d9a066")
    for t in (0.04, 0.5):
        c.poly([(0.2, t, 0.195), (0.8, t, 0.195), (0.8, t + 0.05, 0.195), (0.2, t + 0.05, 0.195)], "#8d5a2b", "none", 0)
    a, b = c.p(0.2, 0.05, 0.195), c.p(0.8, 0.5, 0.195)
    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#8d5a2b" stroke-width="5"/>'
          % (iso.fmt(a[0]), iso.fmt(a[1]), iso.fmt(b[0]), iso.fmt(b[1])))
    return c.svg()


def shadow_blob(p):
    """A soft shadow on the footprint. `height` (units) is how tall the one who
    stands on it is drawn: the picture reaches that high, clear above the
    shadow, so the widgets over the item stand above its model."""
    sx, sz = _grid(p, "grid", (1, 1))
    c = _canvas(p, sx, sz, float(p.get("height", 0.1)))
    cx, cy = c.p(sx / 2.0, 0, sz / 2.0)
    g = c.uid("s")
    c.defs.append('<radialGradient id="%s"><stop offset="0" stop-color="#000" stop-opacity="0.45"/>'
                  '<stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient>' % g)
    c.ellipse(cx, cy, 60 * (sx + sz) / 2.0, 26 * (sx + sz) / 2.0, "url(#%s)" % g)
    return c.svg()


# ----- characters and animals ---------------------------------------------------------------------------------

def person(p):
    """A chibi villager: front, side or back; poses bend the arms and legs."""
    w, h = int(p.get("w", 128)), int(p.get("h", 192))
    c = Canvas(w, h, 0, 0)
    facing = p.get("facing", "front")
    pose = p.get("pose", "idle")
    shirt = p.get("shirt", "#42a5f5")
    pants = p.get("pants", "#5d4037")
    hair = p.get("hair", "#4e342e")
    skin = "#ffd8b5"
    cx = w / 2
    c.ellipse(cx, h - 10, 34, 9, "#000000", 'opacity="0.2"')
    step = {"walk": 10, "run": 16}.get(pose, 0)
    for s in (-1, 1):
        off = s * step if facing == "side" else 0
        c.raw('<rect x="%s" y="%s" width="16" height="40" rx="6" fill="%s"/>'
              % (iso.fmt(cx + s * 10 - 8 + off), h - 56, pants))
        c.ellipse(cx + s * 10 + off + (4 if facing == "side" else 0), h - 14, 11, 6, "#3e2723")
    c.raw('<rect x="%s" y="%s" width="52" height="56" rx="16" fill="%s" stroke="#00000030" stroke-width="2"/>'
          % (iso.fmt(cx - 26), h - 106, shirt))
    arm = {"collect": -40, "work_eat": -30, "click_response": -60, "run": 20, "walk": 12}.get(pose, 0)
    for s in (-1, 1):
        if facing == "side" and s == -1:
            continue
        ax = cx + s * 30
        c.raw('<rect x="%s" y="%s" width="13" height="42" rx="6" fill="%s" transform="rotate(%d %s %s)"/>'
              % (iso.fmt(ax - 6), h - 104, shade(shirt, 0.85), s * arm if facing != "side" else arm,
                 iso.fmt(ax), h - 100))
    hy = h - 138
    c.circle(cx, hy, 34, skin, 'stroke="#00000025" stroke-width="2"')
    if facing == "back":
        c.circle(cx, hy - 4, 34, hair)
    else:
        c.raw('<path d="M%s %s a34 34 0 0 1 68 0 q-20 -12 -34 -4 q-16 -10 -34 4z" fill="%s"/>'
              % (iso.fmt(cx - 34), hy - 2, hair))
        # The eyes and mouth are the model's face quad (the expression's picture).
    hat = p.get("hat")
    if hat == "straw":
        c.ellipse(cx, hy - 24, 50, 12, "#ffe082", 'stroke="#c8a24a" stroke-width="2"')
        c.raw('<path d="M%s %s q26 -40 52 0z" fill="#ffd54f" stroke="#c8a24a" stroke-width="2"/>'
              % (iso.fmt(cx - 26), hy - 24))
        c.raw('<rect x="%s" y="%s" width="52" height="6" fill="#e53935"/>' % (iso.fmt(cx - 26), hy - 30))
    elif hat == "bun":
        c.circle(cx, hy - 40, 14, hair)
        c.circle(cx + 12, hy - 38, 5, "#f06292")
    elif hat == "cap":
        c.raw('<path d="M%s %s q36 -44 72 0z" fill="#546e7a"/>' % (iso.fmt(cx - 36), hy - 14))
        c.raw('<rect x="%s" y="%s" width="40" height="7" rx="3" fill="#455a64"/>' % (iso.fmt(cx), hy - 17))
        c.raw('<path d="M%s %s q-6 30 10 40" stroke="#eeeeee" stroke-width="8" fill="none"/>'
              % (iso.fmt(cx - 24), hy + 10))
    if pose == "collect":
        c.raw('<rect x="%s" y="%s" width="8" height="60" fill="#795548" transform="rotate(-35 %s %s)"/>'
              % (iso.fmt(cx + 28), h - 150, iso.fmt(cx + 28), h - 120))
        c.raw('<rect x="%s" y="%s" width="30" height="14" rx="3" fill="#90a4ae" transform="rotate(-35 %s %s)"/>'
              % (iso.fmt(cx + 20), h - 156, iso.fmt(cx + 28), h - 120))
    if pose == "work_eat":
        c.circle(cx + 24, h - 92, 11, "#ffb74d", 'stroke="#e65100" stroke-width="2"')
    if pose == "click_response":
        iso.star(c, cx + 40, hy - 40, 12, "#ffeb3b")
    return c.svg()


def animal(p):
    kind = p.get("kind", "chicken")
    facing = p.get("facing", "front")
    w, h = int(p.get("w", 160)), int(p.get("h", 140))
    c = Canvas(w, h, 0, 0)
    cx = w / 2
    c.ellipse(cx, h - 10, w * 0.32, 10, "#000000", 'opacity="0.2"')
    if kind == "chicken":
        for s in (-1, 1):
            c.raw('<line x1="%s" y1="%d" x2="%s" y2="%d" stroke="#ff9800" stroke-width="5"/>'
                  % (iso.fmt(cx + s * 10), h - 40, iso.fmt(cx + s * 12), h - 12))
        c.ellipse(cx, h - 60, 40, 32, "#ffffff", 'stroke="#00000030" stroke-width="2"')
        c.ellipse(cx - (24 if facing == "side" else 0), h - 60, 18, 14, "#eeeeee")
        hx = cx + (30 if facing == "side" else 0)
        if facing != "back":
            c.circle(hx, h - 96, 20, "#ffffff", 'stroke="#00000030" stroke-width="2"')
            c.poly2([(hx + 12, h - 98), (hx + 28, h - 92), (hx + 12, h - 88)], "#ffb300")
            c.ellipse(hx + 4, h - 100, 3, 4, "#212121")
            c.raw('<path d="M%s %d q6 -14 12 0 q6 -14 12 0z" fill="#e53935"/>' % (iso.fmt(hx - 12), h - 112))
    else:
        body = "#ffffff" if kind == "cow" else "#f5f5f5"
        for dx in (-30, -12, 12, 30):
            c.raw('<rect x="%s" y="%d" width="12" height="34" rx="4" fill="%s"/>'
                  % (iso.fmt(cx + dx - 6), h - 46, "#424242" if kind == "sheep" else "#eeeeee"))
        if kind == "sheep":
            for dx, dy in ((-30, 0), (0, -10), (30, 0), (-15, 12), (15, 12), (0, 8)):
                c.circle(cx + dx, h - 66 + dy, 26, "#fafafa", 'stroke="#e0e0e0" stroke-width="2"')
        else:
            c.ellipse(cx, h - 64, 54, 32, body, 'stroke="#00000030" stroke-width="2"')
            c.ellipse(cx - 20, h - 70, 14, 10, "#3e2723")
            c.ellipse(cx + 22, h - 58, 12, 9, "#3e2723")
            c.ellipse(cx + 4, h - 40, 12, 7, "#f8bbd0")
        if facing != "back":
            hx = cx + (50 if facing == "side" else 0)
            hy = h - 80 if facing == "side" else h - 90
            c.ellipse(hx, hy, 24, 22, "#424242" if kind == "sheep" else body, 'stroke="#00000030" stroke-width="2"')
            c.ellipse(hx, hy + 12, 16, 10, "#ffccbc" if kind == "cow" else "#616161")
            for s in (-1, 1):
                c.ellipse(hx + s * 9, hy - 4, 3, 4, "#ffffff" if kind == "sheep" else "#212121")
            if kind == "cow":
                for s in (-1, 1):
                    c.raw('<path d="M%s %s q%d -14 %d -18" stroke="#fff3e0" stroke-width="6" fill="none" '
                          'stroke-linecap="round"/>' % (iso.fmt(hx + s * 14), iso.fmt(hy - 14), s * 4, s * 10))
    return c.svg()


def face(p):
    """An expression: eyes, mouth and blush on a clear ground, drawn over a
    villager's head by the model's face quad (the picture spans the head's disc)."""
    mood = p.get("mood", "normal")
    c = Canvas(128, 128, 0, 0)
    ink, lips = "#3e2723", "#c62828"
    eye_y = 70
    line = 'stroke="%s" stroke-width="%d" fill="none" stroke-linecap="round" stroke-linejoin="round"'
    if mood in ("smile", "lead_smile"):
        for s in (-1, 1):
            c.raw('<path d="M%d %d q12 -15 24 0" %s/>' % (64 + s * 23 - 12, eye_y + 4, line % (ink, 7)))
    else:
        rx, ry = (9, 11) if mood == "surprise" else (7, 9)
        for s in (-1, 1):
            c.ellipse(64 + s * 23, eye_y, rx, ry, ink)
            c.circle(64 + s * 23 - 2, eye_y - 3, 3, "#ffffff")
    if mood == "surprise":
        for s in (-1, 1):
            c.raw('<path d="M%d 50 q10 -8 20 0" %s/>' % (64 + s * 23 - 10, line % (ink, 5)))
    if mood == "sad":
        for s in (-1, 1):
            c.raw('<path d="M%d %d L%d %d" %s/>' % (64 + s * 14, 52, 64 + s * 32, 58, line % (ink, 5)))
    mouth = {
        "normal": '<path d="M52 94 q12 9 24 0" %s/>' % (line % (lips, 6)),
        "smile": '<path d="M46 90 q18 24 36 0z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                 '<path d="M56 102 q8 -6 16 0" fill="#ff8a80"/>' % (lips, lips),
        "lead_smile": '<path d="M42 88 q22 30 44 0z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>'
                      '<path d="M52 88 h24 v5 h-24z" fill="#ffffff"/>' % (lips, lips),
        "surprise": '<ellipse cx="64" cy="98" rx="9" ry="12" fill="%s"/>' % lips,
        "sad": '<path d="M50 102 q14 -14 28 0" %s/>' % (line % (lips, 6)),
    }[mood]
    c.raw(mouth)
    for s in (-1, 1):
        c.ellipse(64 + s * 42, 88, 11, 7, "#ff5252", 'opacity="0.45"')
    if mood == "sad":
        c.raw('<path d="M89 78 q7 12 0 17 q-7 -5 0 -17z" fill="#42a5f5"/>')
    if mood == "lead_smile":
        iso.star(c, 108, 30, 10, "#ffd54f")
    return c.svg()


# ----- icons ---------------------------------------------------------------------------------------------------

def _icon_canvas(p):
    s = int(p.get("w", 128))
    return Canvas(s, s, 0, 0), s


def icon(p):
    """A round-cornered badge with a small drawing of the thing."""
    c, s = _icon_canvas(p)
    k = s / 128.0
    what = p.get("draw", "dot")
    col = p.get("color", "#ffca28")
    if p.get("badge", "1") == "1":
        iso.flat_rect(c, 4 * k, 4 * k, 120 * k, 120 * k, 26 * k, c.gradient("#fffdf5", "#ffe9b8"),
                      'stroke="#e0b870" stroke-width="%s"' % iso.fmt(4 * k))
    cx, cy = 64 * k, 66 * k
    if what == "star":
        iso.star(c, cx, cy, 46 * k, col)
    elif what == "bolt":
        c.poly2([(cx + 8 * k, cy - 50 * k), (cx - 28 * k, cy + 6 * k), (cx - 2 * k, cy + 6 * k), (cx - 10 * k, cy + 50 * k),
                 (cx + 28 * k, cy - 8 * k), (cx + 2 * k, cy - 8 * k)], col, "#00000040", 3 * k)
    elif what == "gem":
        c.poly2([(cx - 40 * k, cy - 14 * k), (cx - 22 * k, cy - 38 * k), (cx + 22 * k, cy - 38 * k), (cx + 40 * k, cy - 14 * k),
                 (cx, cy + 42 * k)], col, "#00000040", 3 * k)
        c.poly2([(cx - 40 * k, cy - 14 * k), (cx + 40 * k, cy - 14 * k), (cx, cy + 42 * k)], shade(col, 0.85))
        c.poly2([(cx - 22 * k, cy - 38 * k), (cx - 6 * k, cy - 14 * k), (cx - 40 * k, cy - 14 * k)], shade(col, 1.35))
    elif what == "xp":
        c.circle(cx, cy, 44 * k, col, 'stroke="#00000040" stroke-width="%s"' % iso.fmt(3 * k))
        iso.text(c, cx, cy + 15 * k, 40 * k, "EXP", "#ffffff")
    elif what == "coin":
        c.circle(cx, cy, 44 * k, col, 'stroke="#00000040" stroke-width="%s"' % iso.fmt(3 * k))
        iso.text(c, cx, cy + 18 * k, 52 * k, "¥", "#ffffff")
    elif what == "box":
        box_icon(c, k, col)
    elif what == "log":
        for dy in (18, -6):
            iso.flat_rect(c, cx - 44 * k, cy + dy * k - 12 * k, 80 * k, 26 * k, 12 * k, col,
                          'stroke="#5d4037" stroke-width="%s"' % iso.fmt(3 * k))
            c.ellipse(cx + 36 * k, cy + dy * k + 1 * k, 11 * k, 13 * k, "#ffe0b2", 'stroke="#5d4037" stroke-width="2"')
    elif what == "rock":
        pts = [(-44, 30), (-34, -10), (-8, -34), (24, -28), (44, 0), (40, 30)]
        c.poly2([(cx + a * k, cy + b * k) for a, b in pts], col, "#00000044", 3 * k)
        c.poly2([(cx + a * k, cy + b * k) for a, b in ((-8, -34), (24, -28), (12, 0), (-16, -6))], shade(col, 1.25))
    elif what == "hay":
        for dx in range(-36, 40, 8):
            c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                  % (iso.fmt(cx + dx * k), iso.fmt(cy + 40 * k), iso.fmt(cx + dx * 0.6 * k), iso.fmt(cy - 40 * k),
                     shade(col, 0.85 + (dx % 3) * 0.1), iso.fmt(6 * k)))
        c.raw('<rect x="%s" y="%s" width="%s" height="%s" fill="#8d6e63"/>'
              % (iso.fmt(cx - 36 * k), iso.fmt(cy - 4 * k), iso.fmt(72 * k), iso.fmt(10 * k)))
    elif what == "grain":
        for dx in (-18, 0, 18):
            c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#8d6e3f" stroke-width="%s"/>'
                  % (iso.fmt(cx + dx * k), iso.fmt(cy + 46 * k), iso.fmt(cx + dx * 0.5 * k), iso.fmt(cy - 10 * k),
                     iso.fmt(4 * k)))
            for j in range(4):
                c.ellipse(cx + dx * 0.5 * k, cy - 14 * k - j * 11 * k, 7 * k, 9 * k, col)
    elif what == "corn":
        c.ellipse(cx, cy, 20 * k, 42 * k, col, 'stroke="#c79100" stroke-width="%s"' % iso.fmt(3 * k))
        for j in range(5):
            c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#c79100" stroke-width="2"/>'
                  % (iso.fmt(cx - 16 * k), iso.fmt(cy - 28 * k + j * 14 * k), iso.fmt(cx + 16 * k),
                     iso.fmt(cy - 28 * k + j * 14 * k)))
        c.raw('<path d="M%s %s q-30 -20 -14 -60 q6 40 14 50z" fill="#7cb342"/>' % (iso.fmt(cx - 6 * k), iso.fmt(cy + 44 * k)))
        c.raw('<path d="M%s %s q30 -20 14 -60 q-6 40 -14 50z" fill="#8bc34a"/>' % (iso.fmt(cx + 6 * k), iso.fmt(cy + 44 * k)))
    elif what == "carrot":
        c.poly2([(cx - 18 * k, cy - 26 * k), (cx + 18 * k, cy - 26 * k), (cx, cy + 48 * k)], col, "#00000030", 3 * k)
        for a in (-20, 0, 20):
            c.raw('<path d="M%s %s l%s %s" stroke="#43a047" stroke-width="%s" stroke-linecap="round"/>'
                  % (iso.fmt(cx), iso.fmt(cy - 26 * k), iso.fmt(a * k), iso.fmt(-24 * k), iso.fmt(7 * k)))
    elif what in ("round", "pumpkin", "berry"):
        r = {"round": 36, "pumpkin": 42, "berry": 32}[what]
        if what == "berry":
            c.poly2([(cx - 34 * k, cy - 16 * k), (cx + 34 * k, cy - 16 * k), (cx, cy + 44 * k)], col, "#00000030", 3 * k)
            c.circle(cx - 17 * k, cy - 14 * k, 17 * k, col)
            c.circle(cx + 17 * k, cy - 14 * k, 17 * k, col)
            for (dx, dy) in ((-12, 0), (10, 4), (0, 18), (-4, -14), (16, -12)):
                c.ellipse(cx + dx * k, cy + dy * k, 2 * k, 3 * k, "#fff59d")
        else:
            if what == "pumpkin":
                for dx in (-16, 16, 0):
                    c.ellipse(cx + dx * k, cy + 6 * k, 24 * k, 34 * k, shade(col, 0.9 if dx else 1.0),
                              'stroke="#bf360c" stroke-width="2"')
            else:
                c.circle(cx, cy + 6 * k, r * k, col, 'stroke="#00000030" stroke-width="%s"' % iso.fmt(3 * k))
                c.circle(cx - 12 * k, cy - 6 * k, 8 * k, "#ffffff", 'opacity="0.45"')
        c.raw('<path d="M%s %s q10 -16 26 -12 q-12 6 -18 16z" fill="#43a047"/>'
              % (iso.fmt(cx - 4 * k), iso.fmt(cy - 22 * k)))
    elif what == "egg":
        c.ellipse(cx, cy + 4 * k, 30 * k, 40 * k, col, 'stroke="#00000025" stroke-width="%s"' % iso.fmt(3 * k))
        c.ellipse(cx - 10 * k, cy - 10 * k, 7 * k, 12 * k, "#ffffff", 'opacity="0.6"')
    elif what == "milk":
        c.poly2([(cx - 26 * k, cy - 20 * k), (cx + 26 * k, cy - 20 * k), (cx + 26 * k, cy + 46 * k), (cx - 26 * k, cy + 46 * k)],
                "#ffffff", "#90a4ae", 3 * k)
        c.poly2([(cx - 26 * k, cy - 20 * k), (cx, cy - 44 * k), (cx + 26 * k, cy - 20 * k)], "#64b5f6", "#90a4ae", 3 * k)
        iso.flat_rect(c, cx - 18 * k, cy, 36 * k, 24 * k, 4 * k, col)
    elif what == "wool":
        for dx, dy in ((-18, 8), (18, 8), (0, -12), (0, 18)):
            c.circle(cx + dx * k, cy + dy * k, 24 * k, col, 'stroke="#e0e0e0" stroke-width="2"')
    elif what == "bread":
        c.raw('<path d="M%s %s q0 -50 50 -50 q50 0 50 50z" fill="%s" stroke="#8d5a2b" stroke-width="%s"/>'
              % (iso.fmt(cx - 50 * k), iso.fmt(cy + 24 * k), col, iso.fmt(3 * k)))
        for dx in (-20, 0, 20):
            c.raw('<path d="M%s %s l12 -16" stroke="#fff3e0" stroke-width="%s" stroke-linecap="round"/>'
                  % (iso.fmt(cx + dx * k - 6 * k), iso.fmt(cy - 2 * k), iso.fmt(5 * k)))
    elif what == "plate":
        c.ellipse(cx, cy + 20 * k, 50 * k, 20 * k, "#ffffff", 'stroke="#b0bec5" stroke-width="%s"' % iso.fmt(3 * k))
        c.ellipse(cx, cy + 10 * k, 34 * k, 22 * k, col, 'stroke="#00000025" stroke-width="2"')
        c.circle(cx - 8 * k, cy + 4 * k, 5 * k, "#ffffff", 'opacity="0.5"')
    elif what == "bowl":
        c.raw('<path d="M%s %s q48 60 96 0z" fill="#ffffff" stroke="#90a4ae" stroke-width="%s"/>'
              % (iso.fmt(cx - 48 * k), iso.fmt(cy), iso.fmt(3 * k)))
        c.ellipse(cx, cy, 48 * k, 12 * k, col)
        for dx in (-20, 0, 20):
            c.raw('<path d="M%s %s q6 -12 0 -24" stroke="#cfd8dc" stroke-width="%s" fill="none"/>'
                  % (iso.fmt(cx + dx * k), iso.fmt(cy - 10 * k), iso.fmt(4 * k)))
    elif what == "plank":
        for j in range(3):
            iso.flat_rect(c, cx - 46 * k, cy - 32 * k + j * 24 * k, 92 * k, 20 * k, 4 * k, shade(col, 1.0 - 0.08 * j),
                          'stroke="#6d4c41" stroke-width="%s"' % iso.fmt(2 * k))
    elif what == "brick":
        for j in range(3):
            for i in range(2 + (j % 2)):
                x0 = max(cx - 46 * k, cx - 46 * k + i * 46 * k - (23 * k if j % 2 else 0))
                x1 = min(cx + 46 * k, x0 + 44 * k)
                iso.flat_rect(c, x0, cy - 34 * k + j * 24 * k, x1 - x0, 20 * k, 3 * k, col,
                              'stroke="#8d6e63" stroke-width="%s"' % iso.fmt(2 * k))
    elif what == "yarn":
        c.circle(cx, cy, 40 * k, col, 'stroke="#00000030" stroke-width="%s"' % iso.fmt(3 * k))
        for a in (-30, 0, 30):
            c.raw('<path d="M%s %s q40 %s 80 0" stroke="%s" stroke-width="%s" fill="none"/>'
                  % (iso.fmt(cx - 40 * k), iso.fmt(cy + a * k * 0.6), iso.fmt(a * k), shade(col, 0.75), iso.fmt(3 * k)))
    elif what == "toolbox":
        iso.flat_rect(c, cx - 44 * k, cy - 16 * k, 88 * k, 54 * k, 8 * k, col, 'stroke="#00000040" stroke-width="3"')
        c.raw('<path d="M%s %s v-14 h40 v14" stroke="#424242" stroke-width="%s" fill="none"/>'
              % (iso.fmt(cx - 20 * k), iso.fmt(cy - 16 * k), iso.fmt(6 * k)))
        iso.flat_rect(c, cx - 10 * k, cy - 2 * k, 20 * k, 10 * k, 2 * k, "#ffca28")
    elif what == "scarf":
        c.raw('<path d="M%s %s q44 -30 88 0 l-10 20 q-34 -20 -68 0z" fill="%s" stroke="#00000030" stroke-width="2"/>'
              % (iso.fmt(cx - 44 * k), iso.fmt(cy - 10 * k), col))
        c.raw('<path d="M%s %s l-8 50 l22 0 l4 -44z" fill="%s"/>' % (iso.fmt(cx + 14 * k), iso.fmt(cy), shade(col, 0.85)))
    elif what == "feed":
        c.raw('<path d="M%s %s l10 -60 h48 l10 60z" fill="%s" stroke="#8d6e63" stroke-width="%s"/>'
              % (iso.fmt(cx - 34 * k), iso.fmt(cy + 40 * k), col, iso.fmt(3 * k)))
        iso.text(c, cx, cy + 24 * k, 30 * k, "饲", "#6d4c41")
    elif what == "bag":
        c.raw('<path d="M%s %s q-10 -50 20 -60 h20 q30 10 20 60z" fill="%s" stroke="#00000040" stroke-width="%s"/>'
              % (iso.fmt(cx - 30 * k), iso.fmt(cy + 40 * k), col, iso.fmt(3 * k)))
        iso.sparkle(c, cx + 2 * k, cy + 8 * k, 18 * k, "#ffffff")
    elif what == "drink":
        iso.flat_rect(c, cx - 20 * k, cy - 30 * k, 40 * k, 72 * k, 10 * k, col, 'stroke="#00000040" stroke-width="3"')
        iso.flat_rect(c, cx - 10 * k, cy - 46 * k, 20 * k, 16 * k, 3 * k, "#eceff1")
        c.poly2([(cx + 4 * k, cy - 18 * k), (cx - 10 * k, cy + 6 * k), (cx, cy + 6 * k), (cx - 4 * k, cy + 28 * k),
                 (cx + 10 * k, cy), (cx, cy)], "#fff176")
    elif what == "tomato":
        c.circle(cx, cy + 6 * k, 40 * k, col, 'stroke="#00000030" stroke-width="%s"' % iso.fmt(3 * k))
        c.ellipse(cx - 14 * k, cy - 8 * k, 10 * k, 6 * k, "#ffffff", 'opacity="0.45"')
        for a in range(5):
            ang = -math.pi / 2 + a * 2 * math.pi / 5
            c.poly2([(cx, cy - 32 * k), (cx + math.cos(ang - 0.3) * 10 * k, cy - 32 * k + math.sin(ang - 0.3) * 10 * k),
                     (cx + math.cos(ang) * 24 * k, cy - 32 * k + math.sin(ang) * 14 * k),
                     (cx + math.cos(ang + 0.3) * 10 * k, cy - 32 * k + math.sin(ang + 0.3) * 10 * k)], "#43a047")
        c.raw('<path d="M%s %s q2 -10 8 -14" stroke="#2e7d32" stroke-width="%s" fill="none" stroke-linecap="round"/>'
              % (iso.fmt(cx), iso.fmt(cy - 32 * k), iso.fmt(5 * k)))
    elif what == "storage":
        # the warehouse's load: crates stacked two and one
        for bx, by, s_ in ((-40, 4, 40), (2, 4, 40), (-19, -36, 40)):
            x0, y0 = cx + bx * k, cy + by * k
            iso.flat_rect(c, x0, y0, s_ * k, s_ * k, 4 * k, col, 'stroke="#6d4c41" stroke-width="%s"' % iso.fmt(3 * k))
            c.raw('<path d="M%s %s l%s %s M%s %s l%s %s" stroke="#6d4c41" stroke-width="%s"/>'
                  % (iso.fmt(x0 + 4 * k), iso.fmt(y0 + 4 * k), iso.fmt((s_ - 8) * k), iso.fmt((s_ - 8) * k),
                     iso.fmt(x0 + (s_ - 4) * k), iso.fmt(y0 + 4 * k), iso.fmt(-(s_ - 8) * k), iso.fmt((s_ - 8) * k),
                     iso.fmt(3 * k)))
    elif what == "tv":
        iso.flat_rect(c, cx - 44 * k, cy - 30 * k, 88 * k, 60 * k, 8 * k, col, 'stroke="#00000040" stroke-width="3"')
        c.poly2([(cx - 10 * k, cy - 16 * k), (cx + 16 * k, cy), (cx - 10 * k, cy + 16 * k)], "#ffffff")
    elif what == "image":
        pass
    else:
        c.circle(cx, cy, 36 * k, col)
    label = p.get("label")
    if label:
        iso.text(c, cx, 118 * k, 22 * k, label, "#6d4c41")
    return c.svg()


def box_icon(c, k, col):
    cx, cy = 64 * k, 70 * k
    c.poly2([(cx - 44 * k, cy - 20 * k), (cx, cy - 40 * k), (cx + 44 * k, cy - 20 * k), (cx, cy)], shade(col, 1.2),
            "#00000040", 2)
    c.poly2([(cx - 44 * k, cy - 20 * k), (cx, cy), (cx, cy + 44 * k), (cx - 44 * k, cy + 24 * k)], shade(col, 0.85),
            "#00000040", 2)
    c.poly2([(cx, cy), (cx + 44 * k, cy - 20 * k), (cx + 44 * k, cy + 24 * k), (cx, cy + 44 * k)], col, "#00000040", 2)


def portrait(p):
    """A head-and-shoulders badge of a character for dialogs and small icons."""
    s = int(p.get("w", 128))
    c = Canvas(s, s, 0, 0)
    k = s / 128.0
    c.circle(64 * k, 64 * k, 62 * k, c.gradient(p.get("bg", "#b3e5fc"), "#ffffff"))
    def inner(svg):
        body = svg[svg.index(">", svg.index("<defs>")) + 1:]
        return body[body.index("</defs>") + 7:body.rindex("</svg>")]
    body = inner(person(dict(p, w="128", h="192", facing="front", pose="idle")))
    # The still picture wears the everyday face over the head (a disc of 68 px at 64, 54).
    body += '<g transform="translate(30 20) scale(%s)">%s</g>' % (iso.fmt(68 / 128.0), inner(face({"mood": "normal"})))
    c.raw('<g transform="translate(%s %s) scale(%s)">%s</g>' % (iso.fmt(0), iso.fmt(-12 * k), iso.fmt(k * 1.0), body))
    return c.svg()


# ----- screens and maps ----------------------------------------------------------------------------------------

def _hills(c, w, h, sea):
    c.raw('<rect width="%d" height="%d" fill="%s"/>' % (w, h, c.gradient("#9be37a", "#6cc35a") if not sea else
                                                          c.gradient("#7fd3f0", "#3aa0d8")))


def map_card(p):
    w, h = int(p.get("w", 320)), int(p.get("h", 200))
    c = Canvas(w, h, 0, 0)
    isle = p.get("set") == "isle"
    iso.flat_rect(c, 4, 4, w - 8, h - 8, 24, c.gradient("#6ec6ff" if isle else "#aee571", "#2196f3" if isle else "#7cb342"),
                  'stroke="#ffffff" stroke-width="8"')
    if isle:
        c.ellipse(w / 2, h * 0.62, w * 0.32, h * 0.2, "#f6e3a8")
        c.ellipse(w / 2, h * 0.56, w * 0.22, h * 0.14, "#8fd16b")
        c.raw('<path d="M%d %d q-6 -60 10 -70" stroke="#795548" stroke-width="8" fill="none"/>' % (w * 0.55, h * 0.56))
        for a in (-60, -20, 20, 60):
            c.raw('<path d="M%d %d q%d -10 %d 20" stroke="#388e3c" stroke-width="10" fill="none" stroke-linecap="round"/>'
                  % (w * 0.55 + 10, h * 0.56 - 70, a, a * 1.2))
    else:
        c.poly2([(w * 0.25, h * 0.7), (w * 0.25, h * 0.45), (w * 0.4, h * 0.32), (w * 0.55, h * 0.45), (w * 0.55, h * 0.7)],
                "#fff3e0", "#8d6e63", 3)
        c.poly2([(w * 0.2, h * 0.47), (w * 0.4, h * 0.28), (w * 0.6, h * 0.47)], "#e53935", "#8d6e63", 3)
        for k in range(3):
            cx = w * (0.68 + k * 0.09)
            c.poly2([(cx - 22, h * 0.72), (cx + 22, h * 0.72), (cx, h * 0.38 + k * 8)], "#2e7d32")
    iso.text(c, w / 2, h - 22, 30, p.get("label", ""), "#ffffff", extra='stroke="#5d4037" stroke-width="1.5"')
    return c.svg()


def loading(p):
    w, h = int(p.get("w", 1920)), int(p.get("h", 1080))
    c = Canvas(w, h, 0, 0)
    c.raw('<rect width="%d" height="%d" fill="%s"/>' % (w, h, c.gradient("#8fd3ff", "#e8f8ff")))
    c.circle(w * 0.82, h * 0.18, min(w, h) * 0.09, "#ffe066", 'opacity="0.95"')
    for k, (cx, cy, r) in enumerate(((0.2, 0.2, 0.06), (0.5, 0.14, 0.05), (0.7, 0.3, 0.04))):
        for dx in (-1, 0, 1):
            c.circle(w * cx + dx * w * r * 0.8, h * cy, min(w, h) * r, "#ffffff", 'opacity="0.9"')
    c.raw('<path d="M0 %d Q %d %d %d %d T %d %d V %d H 0 Z" fill="#7ccf5e"/>'
          % (h * 0.62, w * 0.25, h * 0.5, w * 0.5, h * 0.62, w, h * 0.6, h))
    c.raw('<path d="M0 %d Q %d %d %d %d T %d %d V %d H 0 Z" fill="#5fb548"/>'
          % (h * 0.75, w * 0.3, h * 0.66, w * 0.6, h * 0.76, w, h * 0.7, h))
    # a few houses on the hill
    for k in range(4):
        bx = w * (0.18 + k * 0.2)
        by = h * (0.66 + (k % 2) * 0.04)
        s = min(w, h) * 0.07
        c.raw('<rect x="%s" y="%s" width="%s" height="%s" fill="#fff3e0" stroke="#8d6e63" stroke-width="3"/>'
              % (iso.fmt(bx - s), iso.fmt(by - s), iso.fmt(2 * s), iso.fmt(s)))
        c.poly2([(bx - s * 1.25, by - s), (bx, by - s * 1.9), (bx + s * 1.25, by - s)],
                ("#e53935", "#fb8c00", "#8e24aa", "#1e88e5")[k], "#8d6e63", 3)
        c.raw('<rect x="%s" y="%s" width="%s" height="%s" fill="#8a5a32"/>'
              % (iso.fmt(bx - s * 0.2), iso.fmt(by - s * 0.6), iso.fmt(s * 0.4), iso.fmt(s * 0.6)))
    iso.text(c, w / 2, h * 0.4, min(w, h) * 0.12, "松果镇", "#ffffff",
             extra='stroke="#6d4c41" stroke-width="%s" paint-order="stroke"' % iso.fmt(min(w, h) * 0.012))
    return c.svg()


def tab(p):
    w, h = int(p.get("w", 96)), int(p.get("h", 96))
    c = Canvas(w, h, 0, 0)
    on = p.get("on") == "1"
    iso.flat_rect(c, 4, 4, w - 8, h - 8, 20, "#ffb74d" if on else "#fff3e0",
                  'stroke="%s" stroke-width="5"' % ("#e65100" if on else "#d7ccc8"))
    iso.text(c, w / 2, h / 2 + 14, 40, p.get("label", ""), "#ffffff" if on else "#8d6e63")
    return c.svg()


def badge(p):
    """Round badges: achievements, heads, teams, gifts and accelerations."""
    s = int(p.get("w", 128))
    c = Canvas(s, s, 0, 0)
    col = p.get("color", "#ffca28")
    ring = p.get("ring", shade(col, 0.7))
    c.circle(s / 2, s / 2, s * 0.46, c.gradient(shade(col, 1.3), col), 'stroke="%s" stroke-width="%s"' % (ring, s * 0.05))
    mark = p.get("mark", "star")
    if mark == "star":
        iso.star(c, s / 2, s / 2, s * 0.26, "#ffffff")
    elif mark == "gift":
        iso.flat_rect(c, s * 0.28, s * 0.42, s * 0.44, s * 0.32, 6, "#ffffff")
        iso.flat_rect(c, s * 0.46, s * 0.38, s * 0.08, s * 0.36, 2, shade(col, 0.7))
        c.circle(s * 0.42, s * 0.34, s * 0.07, "none", 'stroke="#ffffff" stroke-width="5"')
        c.circle(s * 0.58, s * 0.34, s * 0.07, "none", 'stroke="#ffffff" stroke-width="5"')
    elif mark == "clock":
        c.circle(s / 2, s / 2, s * 0.26, "#ffffff")
        c.raw('<path d="M%s %s v-%s M%s %s h%s" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
              % (iso.fmt(s / 2), iso.fmt(s / 2), iso.fmt(s * 0.18), iso.fmt(s / 2), iso.fmt(s / 2), iso.fmt(s * 0.14),
                 shade(col, 0.6)))
    elif mark == "flag":
        c.raw('<path d="M%s %s v%s" stroke="#ffffff" stroke-width="6"/>' % (iso.fmt(s * 0.36), iso.fmt(s * 0.26), iso.fmt(s * 0.5)))
        c.poly2([(s * 0.38, s * 0.26), (s * 0.72, s * 0.36), (s * 0.38, s * 0.48)], "#ffffff")
    elif badgemarks.draw(c, mark, s / 2, s / 2, s / 128.0, "#ffffff", col):
        pass
    elif mark == "text":
        iso.text(c, s / 2, s / 2 + s * 0.12, s * 0.32, p.get("label", ""), "#ffffff")
    return c.svg()


def ui_panel(p):
    """Rounded panels and buttons for nine-slicing: white so that the widget's colour tints them."""
    w, h = int(p.get("w", 96)), int(p.get("h", 96))
    r = int(p.get("r", 20))
    c = Canvas(w, h, 0, 0)
    edge = p.get("edge", "#c8c0b4")
    iso.flat_rect(c, 3, 3, w - 6, h - 6, r, c.gradient("#ffffff", p.get("low", "#ebe7e0")),
                  'stroke="%s" stroke-width="%s"' % (edge, p.get("stroke", "4")))
    return c.svg()


def guide_arrow(p):
    """The guide arrow: a rounded shaft and a wide head, bright with a dark rim so it reads on any ground. It points
    down turned by `dir` degrees counter-clockwise (the guide's own angle: 45 points down-right, 135 up-right)."""
    s = int(p.get("w", 128))
    c = Canvas(s, s, 0, 0)
    fill = c.gradient(p.get("top", "#fff59d"), p.get("low", "#ffb300"))
    rim = p.get("edge", "#8d4a00")
    sw = max(3, s // 24)
    shaft, top, head, tip = s * 0.11, s * 0.14, s * 0.52, s * 0.86
    cx = s / 2
    pts = [(cx - shaft, top), (cx + shaft, top), (cx + shaft, head), (cx + s * 0.27, head),
           (cx, tip), (cx - s * 0.27, head), (cx - shaft, head)]
    spin = -float(p.get("dir", "0"))
    c.raw('<g transform="rotate(%s %s %s)">' % (iso.fmt(spin), iso.fmt(cx), iso.fmt(cx)))
    c.poly2(pts, fill, rim, sw)
    c.raw('</g>')
    return c.svg()


def guide_ring(p):
    """The glow laid over the control a guide covers: a soft rounded frame, clear in the middle."""
    w, h = int(p.get("w", 96)), int(p.get("h", 96))
    r = int(p.get("r", 26))
    c = Canvas(w, h, 0, 0)
    iso.flat_rect(c, 6, 6, w - 12, h - 12, r, "#ffffff",
                  'fill-opacity="0.18" stroke="%s" stroke-width="%s"' % (p.get("edge", "#ffffff"), p.get("stroke", "8")))
    return c.svg()


def ground_ring(p):
    """A flat ring for the ground under a tap; the sprite lies on the ground, so the view squashes it."""
    w = int(p.get("w", 100))
    c = Canvas(w, w, 0, 0)
    r = w / 2
    col = p.get("color", "#ffffff")
    c.circle(r, r, r * 0.86, "none", 'stroke="%s" stroke-width="%s" stroke-opacity="0.95"' % (col, iso.fmt(w * 0.08)))
    c.circle(r, r, r * 0.52, "none", 'stroke="%s" stroke-width="%s" stroke-opacity="0.7"' % (col, iso.fmt(w * 0.06)))
    c.circle(r, r, r * 0.16, p.get("dot", col), 'fill-opacity="0.9"')
    return c.svg()


def drag_cell(p):
    """One cell of the grid of a lifted item, tiled over its footprint and laid over its base: a light fill, a bright rim."""
    w = int(p.get("w", 100))
    c = Canvas(w, w, 0, 0)
    col = p.get("color", "#43a047")
    iso.flat_rect(c, 3, 3, w - 6, w - 6, int(p.get("r", 10)), col,
                  'fill-opacity="0.34" stroke="#ffffff" stroke-opacity="0.85" stroke-width="%s"' % iso.fmt(w * 0.05))
    return c.svg()


def drag_button(p):
    """The round buttons over a lifted item: a tick to place it, a cross to put it back, a box arrow to store it."""
    s = int(p.get("w", 96))
    c = Canvas(s, s, 0, 0)
    col = p.get("color", "#43a047")
    c.circle(s / 2, s / 2, s * 0.44, c.gradient(shade(col, 1.25), col),
             'stroke="#ffffff" stroke-width="%s"' % iso.fmt(s * 0.06))
    line = 'fill="none" stroke="#ffffff" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % iso.fmt(s * 0.1)
    mark = p.get("mark", "ok")
    f = iso.fmt
    if mark == "ok":
        c.raw('<path d="M%s %s L%s %s L%s %s" %s/>' % (f(s * 0.3), f(s * 0.52), f(s * 0.44), f(s * 0.66), f(s * 0.7), f(s * 0.36), line))
    elif mark == "cancel":
        c.raw('<path d="M%s %s L%s %s M%s %s L%s %s" %s/>' % (f(s * 0.34), f(s * 0.34), f(s * 0.66), f(s * 0.66),
                                                          f(s * 0.66), f(s * 0.34), f(s * 0.34), f(s * 0.66), line))
    elif mark == "store":
        c.raw('<path d="M%s %s v%s h%s v-%s" %s/>' % (f(s * 0.3), f(s * 0.5), f(s * 0.2), f(s * 0.4), f(s * 0.2), line))
        c.raw('<path d="M%s %s v%s M%s %s l%s %s l%s -%s" %s/>' % (f(s * 0.5), f(s * 0.26), f(s * 0.3), f(s * 0.4), f(s * 0.46),
                                                                f(s * 0.1), f(s * 0.1), f(s * 0.1), f(s * 0.1), line))
    return c.svg()


# ----- HUD buttons ------------------------------------------------------------------------------------------------

def hud_button(p):
    """The main screen's round buttons: a coloured disc with a white drawing of what it opens."""
    s = int(p.get("w", 128))
    k = s / 128.0
    c = Canvas(s, s, 0, 0)
    col = p.get("color", "#42a5f5")
    c.circle(s / 2, s / 2 + 3 * k, 58 * k, "#00000033")
    c.circle(s / 2, s / 2, 58 * k, c.gradient(shade(col, 1.25), col),
             'stroke="#ffffff" stroke-width="%s"' % iso.fmt(6 * k))
    cx, cy = 64 * k, 64 * k
    w = "#ffffff"
    line = 'stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round" fill="none"'
    mark = p.get("mark", "dot")
    if mark == "shop":
        iso.flat_rect(c, cx - 34 * k, cy - 6 * k, 68 * k, 40 * k, 4 * k, w)
        for i in range(4):
            c.poly2([(cx - 40 * k + i * 20 * k, cy - 30 * k), (cx - 20 * k + i * 20 * k, cy - 30 * k),
                     (cx - 20 * k + i * 20 * k, cy - 10 * k), (cx - 40 * k + i * 20 * k, cy - 10 * k)],
                    w if i % 2 == 0 else shade(col, 0.8))
        iso.flat_rect(c, cx - 10 * k, cy + 8 * k, 20 * k, 26 * k, 3 * k, shade(col, 0.8))
    elif mark == "build":
        c.raw('<path d="M%s %s L%s %s" %s/>' % (iso.fmt(cx - 26 * k), iso.fmt(cy + 32 * k), iso.fmt(cx + 10 * k),
                                               iso.fmt(cy - 4 * k), line % (w, iso.fmt(12 * k))))
        c.poly2([(cx - 4 * k, cy - 30 * k), (cx + 22 * k, cy - 36 * k), (cx + 38 * k, cy - 20 * k),
                 (cx + 30 * k, cy - 4 * k), (cx + 14 * k, cy + 2 * k)], w)
    elif mark == "storage":
        iso.flat_rect(c, cx - 34 * k, cy - 24 * k, 68 * k, 56 * k, 6 * k, w)
        iso.flat_rect(c, cx - 38 * k, cy - 34 * k, 76 * k, 16 * k, 5 * k, w, 'stroke="%s" stroke-width="%s"'
                      % (shade(col, 0.8), iso.fmt(3 * k)))
        iso.flat_rect(c, cx - 12 * k, cy - 10 * k, 24 * k, 10 * k, 3 * k, shade(col, 0.8))
    elif mark == "map":
        c.poly2([(cx - 38 * k, cy - 26 * k), (cx - 14 * k, cy - 34 * k), (cx + 14 * k, cy - 26 * k),
                 (cx + 38 * k, cy - 34 * k), (cx + 38 * k, cy + 26 * k), (cx + 14 * k, cy + 34 * k),
                 (cx - 14 * k, cy + 26 * k), (cx - 38 * k, cy + 34 * k)], w)
        c.raw('<path d="M%s %s V%s M%s %s V%s" %s/>' % (
            iso.fmt(cx - 14 * k), iso.fmt(cy - 30 * k), iso.fmt(cy + 28 * k), iso.fmt(cx + 14 * k),
            iso.fmt(cy - 24 * k), iso.fmt(cy + 32 * k), line % (shade(col, 0.8), iso.fmt(3 * k))))
        c.circle(cx + 2 * k, cy - 2 * k, 9 * k, "#e53935")
    elif mark == "mission":
        iso.flat_rect(c, cx - 28 * k, cy - 34 * k, 56 * k, 70 * k, 6 * k, w)
        iso.flat_rect(c, cx - 12 * k, cy - 40 * k, 24 * k, 12 * k, 4 * k, shade(col, 0.75))
        for j in range(3):
            y = cy - 14 * k + j * 18 * k
            c.raw('<path d="M%s %s l5 5 l9 -10" %s/>' % (iso.fmt(cx - 20 * k), iso.fmt(y), line % ("#43a047", iso.fmt(4 * k))))
            c.raw('<path d="M%s %s H%s" %s/>' % (iso.fmt(cx - 2 * k), iso.fmt(y), iso.fmt(cx + 20 * k),
                                                line % (shade(col, 0.75), iso.fmt(4 * k))))
    elif mark == "trophy":
        c.raw('<path d="M%s %s H%s V%s Q%s %s %s %s Q%s %s %s %s Z" fill="%s"/>' % (
            iso.fmt(cx - 26 * k), iso.fmt(cy - 34 * k), iso.fmt(cx + 26 * k), iso.fmt(cy - 10 * k),
            iso.fmt(cx + 26 * k), iso.fmt(cy + 14 * k), iso.fmt(cx), iso.fmt(cy + 14 * k),
            iso.fmt(cx - 26 * k), iso.fmt(cy + 14 * k), iso.fmt(cx - 26 * k), iso.fmt(cy - 10 * k), w))
        for sgn in (-1, 1):
            c.raw('<path d="M%s %s q%s 4 %s 22 q-4 6 %s 8" %s/>' % (
                iso.fmt(cx + sgn * 26 * k), iso.fmt(cy - 28 * k), iso.fmt(sgn * 16 * k), iso.fmt(sgn * 2 * k),
                iso.fmt(-sgn * 8 * k), line % (w, iso.fmt(6 * k))))
        iso.flat_rect(c, cx - 5 * k, cy + 12 * k, 10 * k, 14 * k, 0, w)
        iso.flat_rect(c, cx - 20 * k, cy + 24 * k, 40 * k, 10 * k, 3 * k, w)
        iso.star(c, cx, cy - 12 * k, 11 * k, shade(col, 0.8))
    elif mark == "friend":
        for dx, r, f in ((-14, 13, shade(col, 0.85)), (14, 15, w)):
            c.circle(cx + dx * k, cy - 14 * k, r * k, w if f == w else "#ffffffcc")
            c.raw('<path d="M%s %s a%s %s 0 0 1 %s 0 z" fill="%s"/>' % (
                iso.fmt(cx + dx * k - (r + 9) * k), iso.fmt(cy + 32 * k), iso.fmt((r + 9) * k), iso.fmt((r + 9) * k),
                iso.fmt(2 * (r + 9) * k), w if f == w else "#ffffffcc"))
    elif mark == "setting":
        for i in range(8):
            a = i * math.pi / 4
            c.raw('<path d="M%s %s L%s %s" %s/>' % (
                iso.fmt(cx + math.cos(a) * 22 * k), iso.fmt(cy + math.sin(a) * 22 * k),
                iso.fmt(cx + math.cos(a) * 36 * k), iso.fmt(cy + math.sin(a) * 36 * k), line % (w, iso.fmt(13 * k))))
        c.circle(cx, cy, 26 * k, w)
        c.circle(cx, cy, 10 * k, shade(col, 0.9))
    elif mark == "more":
        for dx in (-24, 0, 24):
            c.circle(cx + dx * k, cy, 9 * k, w)
    elif mark == "mail":
        iso.flat_rect(c, cx - 36 * k, cy - 24 * k, 72 * k, 50 * k, 6 * k, w)
        c.raw('<path d="M%s %s L%s %s L%s %s" %s/>' % (
            iso.fmt(cx - 32 * k), iso.fmt(cy - 18 * k), iso.fmt(cx), iso.fmt(cy + 6 * k), iso.fmt(cx + 32 * k),
            iso.fmt(cy - 18 * k), line % (shade(col, 0.8), iso.fmt(5 * k))))
    elif mark == "bag":
        c.raw('<path d="M%s %s q0 -22 %s -22 q%s 0 %s 22" %s/>' % (
            iso.fmt(cx - 14 * k), iso.fmt(cy - 14 * k), iso.fmt(14 * k), iso.fmt(14 * k), iso.fmt(14 * k),
            line % (w, iso.fmt(6 * k))))
        iso.flat_rect(c, cx - 32 * k, cy - 16 * k, 64 * k, 52 * k, 10 * k, w)
    elif mark == "book":
        c.poly2([(cx - 36 * k, cy - 28 * k), (cx - 2 * k, cy - 22 * k), (cx - 2 * k, cy + 32 * k),
                 (cx - 36 * k, cy + 26 * k)], w)
        c.poly2([(cx + 36 * k, cy - 28 * k), (cx + 2 * k, cy - 22 * k), (cx + 2 * k, cy + 32 * k),
                 (cx + 36 * k, cy + 26 * k)], w)
    elif mark == "tree":
        iso.flat_rect(c, cx - 6 * k, cy + 6 * k, 12 * k, 30 * k, 3 * k, w)
        c.circle(cx, cy - 10 * k, 28 * k, w)
    elif mark == "alliance":
        c.raw('<path d="M%s %s V%s" %s/>' % (iso.fmt(cx - 24 * k), iso.fmt(cy - 36 * k), iso.fmt(cy + 36 * k),
                                            line % (w, iso.fmt(7 * k))))
        c.poly2([(cx - 20 * k, cy - 34 * k), (cx + 34 * k, cy - 22 * k), (cx - 20 * k, cy - 2 * k)], w)
    elif mark == "discount":
        c.poly2([(cx - 34 * k, cy - 6 * k), (cx - 6 * k, cy - 34 * k), (cx + 34 * k, cy - 34 * k),
                 (cx + 34 * k, cy + 6 * k), (cx + 6 * k, cy + 34 * k)], w)
        iso.text(c, cx + 8 * k, cy + 12 * k, 34 * k, "%", shade(col, 0.8))
    elif mark == "close":
        c.raw('<path d="M%s %s L%s %s M%s %s L%s %s" %s/>' % (
            iso.fmt(cx - 22 * k), iso.fmt(cy - 22 * k), iso.fmt(cx + 22 * k), iso.fmt(cy + 22 * k),
            iso.fmt(cx + 22 * k), iso.fmt(cy - 22 * k), iso.fmt(cx - 22 * k), iso.fmt(cy + 22 * k),
            line % (w, iso.fmt(12 * k))))
    elif mark == "plus":
        c.raw('<path d="M%s %s H%s M%s %s V%s" %s/>' % (
            iso.fmt(cx - 30 * k), iso.fmt(cy), iso.fmt(cx + 30 * k), iso.fmt(cx), iso.fmt(cy - 30 * k),
            iso.fmt(cy + 30 * k), line % (w, iso.fmt(14 * k))))
    elif badgemarks.draw(c, mark, cx, cy, k, w, col):
        pass
    elif mark == "text":
        iso.text(c, cx, cy + 14 * k, 40 * k, p.get("label", ""), w)
    return c.svg()


def hud_label(p):
    """A caption drawn into the picture: a rounded pill with white text, for widgets that hide by scale."""
    w, h = int(p.get("w", 160)), int(p.get("h", 44))
    c = Canvas(w, h, 0, 0)
    iso.flat_rect(c, 1, 1, w - 2, h - 2, (h - 2) / 2, p.get("color", "#3e2723c8"))
    iso.text(c, w / 2, h * 0.72, h * 0.6, p.get("label", ""), p.get("ink", "#ffffff"))
    return c.svg()


SHAPES = {
    "house": house, "well": well, "altar": altar, "ship": ship, "pier": pier,
    "field": field, "small_tree": small_tree, "big_tree": big_tree, "stone": stone, "weed": weed,
    "flowerbed": flowerbed, "windmill": windmill, "lantern": lantern, "barrel": barrel, "fog": fog, "crate": crate,
    "shadow": shadow_blob, "person": person, "animal": animal, "face": face, "icon": icon, "portrait": portrait,
    "background": mapground.background, "map_card": map_card, "loading": loading, "tab": tab, "badge": badge, "ui_panel": ui_panel, "hud_button": hud_button, "hud_label": hud_label,
    "guide_arrow": guide_arrow, "guide_ring": guide_ring,
    "ground_ring": ground_ring,
    "drag_cell": drag_cell, "drag_button": drag_button,
}

# Frame sheets of the effects live beside this file.
import fxshapes  # noqa: E402

SHAPES.update(fxshapes.SHAPES)

import buildings  # noqa: E402

SHAPES.update(buildings.SHAPES)


def logo(p):
    """The game's mark for the logo screen: a pine cone with its needles over the town's name."""
    w, h = int(p.get("w", 800)), int(p.get("h", 520))
    c = Canvas(w, h, 0, 0)
    cx, cy, s = w / 2, h * 0.42, min(w, h) * 0.22
    for k, ang in enumerate((-40, -15, 15, 40)):
        c.raw('<path d="M%s %s q %s %s %s %s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>'
              % (iso.fmt(cx), iso.fmt(cy - s * 0.95), iso.fmt(s * math.sin(math.radians(ang)) * 0.4),
                 iso.fmt(-s * 0.35), iso.fmt(s * math.sin(math.radians(ang)) * 0.9), iso.fmt(-s * 0.55),
                 ("#2e7d32", "#43a047", "#43a047", "#2e7d32")[k], iso.fmt(s * 0.09)))
    c.ellipse(cx, cy, s * 0.62, s * 0.95, "#8d5a2b", 'stroke="#5d3a1a" stroke-width="%s"' % iso.fmt(s * 0.05))
    for row in range(5):
        y = cy - s * 0.6 + row * s * 0.3
        half = s * 0.55 * math.sqrt(max(0.0, 1 - ((y - cy) / (s * 0.95)) ** 2))
        n = 2 + row % 2
        for i in range(n):
            x = cx - half + (i + 0.5) * (2 * half / n)
            c.raw('<path d="M%s %s q %s %s %s 0" stroke="#d7a86e" stroke-width="%s" fill="none"/>'
                  % (iso.fmt(x - s * 0.16), iso.fmt(y), iso.fmt(s * 0.16), iso.fmt(s * 0.16), iso.fmt(s * 0.32),
                     iso.fmt(s * 0.05)))
    iso.text(c, w / 2, h * 0.86, h * 0.2, "松果镇", "#ffffff",
             extra='stroke="#6d4c41" stroke-width="%s" paint-order="stroke"' % iso.fmt(h * 0.025))
    iso.text(c, w / 2, h * 0.98, h * 0.075, "城市农场", "#6d4c41", weight="normal")
    return c.svg()


SHAPES["logo"] = logo
