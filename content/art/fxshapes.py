"""Frame sheets for the effects: a grid of cells, cell 0 at the bottom left,
numbered along the rows and up, as the sheet animations count them. Each shape
draws `cols` x `rows` cells of `cell` pixels with the effect at its n-th step."""

import math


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


SHAPES = {"particle_dot": particle_dot, "sparkle_sheet": sparkle_sheet, "smoke_sheet": smoke_sheet, "ripple_sheet": ripple_sheet,
          "water_panel": water_panel}
