"""Frame sheets for the effects: a grid of cells, cell 0 at the bottom left,
numbered along the rows and up, as the sheet animations count them. Each shape
draws `cols` x `rows` cells of `cell` pixels with the effect at its n-th step."""

import math
import re


def _fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def _sheet(p, draw):
    cell = int(p.get("cell", 64))
    cols, rows = int(p.get("cols", 4)), int(p.get("rows", 2))
    n = cols * rows
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (cell * cols, cell * rows, cell * cols, cell * rows)]
    for i in range(n):
        col, row = i % cols, i // cols
        # Row 0 of the sheet is its bottom row.
        x, y = col * cell, (rows - 1 - row) * cell
        parts.append('<g transform="translate(%d %d)">%s</g>' % (x, y, draw(p, cell, i / max(1, n - 1))))
    parts.append("</svg>")
    return "".join(parts)


def _star(cx, cy, r, inner, color, opacity):
    pts = []
    for k in range(8):
        a = math.pi / 4 * k - math.pi / 2
        rr = r if k % 2 == 0 else r * inner
        pts.append("%s,%s" % (_fmt(cx + rr * math.cos(a)), _fmt(cy + rr * math.sin(a))))
    return '<polygon points="%s" fill="%s" fill-opacity="%s"/>' % (" ".join(pts), color, _fmt(opacity))


def sparkle_sheet(p):
    """A four-pointed glint that grows, turns and fades."""
    color, core = p.get("color", "#fff59d"), p.get("core", "#ffffff")

    def draw(p, s, t):
        grow = math.sin(math.pi * min(1.0, t * 1.15))
        r = s * (0.18 + 0.3 * grow)
        fade = 1.0 - 0.8 * t
        spin = 45 * t
        return ('<g transform="rotate(%s %s %s)">%s%s</g>'
                % (_fmt(spin), _fmt(s / 2), _fmt(s / 2), _star(s / 2, s / 2, r, 0.28, color, fade),
                   '<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>'
                   % (_fmt(s / 2), _fmt(s / 2), _fmt(r * 0.22), core, _fmt(fade))))
    return _sheet(p, draw)


def smoke_sheet(p):
    """A puff that swells, rises and thins out."""
    color = p.get("color", "#9e9e9e")

    def draw(p, s, t):
        out = []
        for k, (dx, dy, rr) in enumerate([(-0.14, 0.06, 0.2), (0.12, 0.02, 0.22), (0.0, -0.1, 0.24)]):
            r = s * rr * (0.6 + 0.7 * t)
            cx, cy = s / 2 + dx * s, s * (0.62 - 0.25 * t) + dy * s
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s" fill-opacity="%s"/>'
                       % (_fmt(cx), _fmt(cy), _fmt(r), color, _fmt(0.85 * (1 - t) + 0.05)))
        return "".join(out)
    return _sheet(p, draw)


def ripple_sheet(p):
    """Rings on water that widen and fade, squashed as the ground is seen."""
    color = p.get("color", "#e3f2fd")

    def draw(p, s, t):
        out = []
        for k in range(2):
            tt = (t + 0.5 * k) % 1.0
            rx = s * (0.08 + 0.4 * tt)
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-opacity="%s"/>' % (_fmt(s / 2), _fmt(s / 2), _fmt(rx), _fmt(rx * 0.5), color,
                                                  _fmt(max(1.0, s * 0.04)), _fmt(0.9 * (1 - tt))))
        return "".join(out)
    return _sheet(p, draw)


def water_panel(p):
    """A flat water colour with soft light bands, for the floor that mirrors the town."""
    w, h = int(p.get("w", 128)), int(p.get("h", 128))
    deep, light = p.get("deep", "#1e6091"), p.get("light", "#76c7e8")
    bands = "".join('<rect x="0" y="%d" width="%d" height="%d" fill="%s" fill-opacity="0.25"/>'
                    % (y, w, max(2, h // 32), light) for y in range(h // 8, h, h // 4))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="%d" height="%d" fill="%s"/>%s'
            '</svg>' % (w, h, w, h, deep, bands))


def particle_dot(p):
    """A soft round dot for particles, bright in the middle."""
    w = int(p.get("w", 32))
    color = p.get("color", "#ffffff")
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><defs><radialGradient id="g">'
            '<stop offset="0" stop-color="%s" stop-opacity="1"/><stop offset="0.45" stop-color="%s" stop-opacity="0.8"/>'
            '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient></defs>'
            '<circle cx="%s" cy="%s" r="%s" fill="url(#g)"/></svg>' % (w, w, color, color, color, _fmt(w / 2), _fmt(w / 2),
                                                                       _fmt(w / 2)))



def _frame_body(svg, tag):
    """An SVG's inside with its ids made unique to one cell of a sheet."""
    body = re.sub(r"^\s*<svg[^>]*>|</svg>\s*$", "", svg.strip())
    body = re.sub(r'id="', 'id="%s' % tag, body)
    body = re.sub(r"url\(#", "url(#%s" % tag, body)
    return re.sub(r'href="#', 'href="#%s' % tag, body)


def windmill_sheet(p):
    """The windmill with its sails turning: `cols` x `rows` frames of one whole
    picture, frame 0 at the top left, numbered along the rows and down. The four
    sails repeat every quarter turn, so the frames cover a quarter turn."""
    import shapes
    cols, rows = int(p.get("cols", 4)), int(p.get("rows", 2))
    n = cols * rows
    cells = []
    w = h = 0
    for i in range(n):
        c = shapes._canvas(p, 2, 2, 2.6)
        w, h = c.width, c.height
        shapes.ground(c, 0.2, 0.2, 1.8, 1.8, "#c5e1a5", edge=0.03)
        shapes.box(c, 0.6, 0.6, 1.4, 1.4, 0.03, 1.3, "#eeeeee")
        shapes.pyramid_roof(c, 0.6, 0.6, 1.4, 1.4, 1.3, 0.5, "#8d6e63")
        shapes.door_x(c, 0.85, 0.6, 0.3, 0.45, "#6d4c41")
        hx, hy = c.p(1.0, 1.45, 0.55)
        turn = (math.pi / 2) * i / n
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2 + turn
            ex, ey = hx + 110 * math.cos(a), hy + 110 * math.sin(a)
            px, py = -math.sin(a) * 16, math.cos(a) * 16
            c.poly2([(hx, hy), (ex, ey), (ex + px, ey + py), (hx + px * 0.3, hy + py * 0.3)], "#fff8e1", "#8d6e63", 2)
        c.circle(hx, hy, 8, "#5d4037")
        cells.append(_frame_body(c.svg(), "f%d" % i))
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (w * cols, h * rows, w * cols, h * rows)]
    for i, body in enumerate(cells):
        parts.append('<g transform="translate(%d %d)">%s</g>' % ((i % cols) * w, (i // cols) * h, body))
    parts.append("</svg>")
    return "".join(parts)

SHAPES = {"windmill_sheet": windmill_sheet, "particle_dot": particle_dot, "sparkle_sheet": sparkle_sheet, "smoke_sheet": smoke_sheet, "ripple_sheet": ripple_sheet,
          "water_panel": water_panel}
