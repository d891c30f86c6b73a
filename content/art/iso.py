"""Drawing helpers for the game's view: a 45 degree turned grid seen from 30 degrees up.

One world unit is 100 pixels. A ground point (x, z) in cells, with the footprint's
front corner at (0, 0), lands on screen at (0.707 (x - z), -0.354 (x + z)) units;
a height y lifts it by y units. Every shape is written in those terms, so walls,
roofs and fields stay true to the map at any footprint.
"""

import math
from xml.sax.saxutils import escape as xml_escape

PX = 100.0
CX = 0.7071 * PX   # screen x per cell along a ground axis
CY = 0.3536 * PX   # screen y per cell along a ground axis


def fmt(v):
    return ("%.1f" % v).rstrip("0").rstrip(".")


class Canvas:
    """An SVG picture whose origin (0, 0, 0) is the front corner of a footprint."""

    def __init__(self, width, height, ox, oy):
        self.width = width
        self.height = height
        self.ox = ox
        self.oy = oy
        self.defs = []
        self.parts = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    # World (x, y, z) in cells and units of height to screen pixels.
    def p(self, x, y, z):
        return (self.ox + (x - z) * CX, self.oy - (x + z) * CY - y * PX)

    def poly(self, pts3, fill, stroke="#00000033", sw=2, extra=""):
        pts = " ".join("%s,%s" % (fmt(a), fmt(b)) for a, b in (self.p(*q) for q in pts3))
        self.parts.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" %s/>'
                          % (pts, fill, stroke, sw, extra))

    def poly2(self, pts2, fill, stroke="none", sw=0, extra=""):
        pts = " ".join("%s,%s" % (fmt(a), fmt(b)) for a, b in pts2)
        self.parts.append('<polygon points="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" %s/>'
                          % (pts, fill, stroke, sw, extra))

    def raw(self, text):
        self.parts.append(text)

    def ellipse(self, cx, cy, rx, ry, fill, extra=""):
        self.parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>'
                          % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill, extra))

    def circle(self, cx, cy, r, fill, extra=""):
        self.parts.append('<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (fmt(cx), fmt(cy), fmt(r), fill, extra))

    def gradient(self, top, bottom, vertical=True):
        gid = self.uid("g")
        x2, y2 = ("0", "1") if vertical else ("1", "0")
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="%s" y2="%s">'
                         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>'
                         % (gid, x2, y2, top, bottom))
        return "url(#%s)" % gid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
                '<defs>%s</defs>%s</svg>\n'
                % (self.width, self.height, self.width, self.height, "".join(self.defs), "\n".join(self.parts)))


def shade(color, k):
    """Darkens (k < 1) or lightens (k > 1) a #rrggbb colour."""
    c = color.lstrip("#")
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    if k < 1:
        r, g, b = (int(v * k) for v in (r, g, b))
    else:
        r, g, b = (int(v + (255 - v) * (k - 1)) for v in (r, g, b))
    return "#%02x%02x%02x" % (max(0, min(255, r)), max(0, min(255, g)), max(0, min(255, b)))


def footprint_canvas(sx, sz, height_units, width=None, pad=10):
    """A canvas wide enough for an sx by sz footprint and `height_units` of height."""
    natural = (sx + sz) * CX
    w = int(width or natural + 2 * pad)
    scale_pad = (w - natural) / 2.0
    h = int((sx + sz) * CY + height_units * PX + 2 * pad)
    ox = scale_pad + sz * CX
    oy = h - pad
    return Canvas(w, h, ox, oy)


# ----- pieces -----------------------------------------------------------------------------------------------

def ground(c, x0, z0, x1, z1, fill, y=0.0, edge=0.0, edge_fill=None):
    """A flat slab on the ground, optionally with a visible edge of `edge` units."""
    if edge > 0:
        ef = edge_fill or shade(fill, 0.7)
        c.poly([(x0, y, z0), (x1, y, z0), (x1, y + edge, z0), (x0, y + edge, z0)], shade(ef, 1.0))
        c.poly([(x0, y, z0), (x0, y, z1), (x0, y + edge, z1), (x0, y + edge, z0)], shade(ef, 0.85))
    t = y + edge
    c.poly([(x0, t, z0), (x1, t, z0), (x1, t, z1), (x0, t, z1)], fill)


def box(c, x0, z0, x1, z1, y0, y1, color, top=None, outline="#00000040"):
    """A box seen from the front: the right face lit, the left face in shade, the top lightest."""
    c.poly([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], color, outline)            # front right
    c.poly([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], shade(color, 0.78), outline)  # front left
    c.poly([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], top or shade(color, 1.15), outline)


def gable_roof(c, x0, z0, x1, z1, y, rise, color, overhang=0.12, along_x=True):
    """A pitched roof whose ridge runs along x (or z)."""
    o = overhang
    dark = shade(color, 0.75)
    if along_x:
        zm = (z0 + z1) / 2.0
        # left gable end (triangle on the x0 side), then the two slopes
        c.poly([(x0, y, z0), (x0, y, z1), (x0, y + rise, zm)], shade(color, 0.6))
        c.poly([(x0 - o, y - 0.05, z0 - o), (x1 + o, y - 0.05, z0 - o), (x1 + o, y + rise, zm), (x0 - o, y + rise, zm)],
               color)
        c.poly([(x0 - o, y + rise, zm), (x0 - o, y - 0.05, z1 + o), (x0 - o, y - 0.05, z0 - o)], dark)
        # ridge line
        a = c.p(x0 - o, y + rise, zm)
        b = c.p(x1 + o, y + rise, zm)
        c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
              % (fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]), shade(color, 0.55)))
        # shingle lines across the front slope
        for k in range(1, 4):
            t = k / 4.0
            p0 = (x0 - o, y - 0.05 + rise * t, z0 - o + (zm - z0 + o) * t)
            p1 = (x1 + o, y - 0.05 + rise * t, z0 - o + (zm - z0 + o) * t)
            a, b = c.p(*p0), c.p(*p1)
            c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="2" opacity="0.6"/>'
                  % (fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]), shade(color, 0.7)))
    else:
        xm = (x0 + x1) / 2.0
        c.poly([(x0, y, z0), (x1, y, z0), (xm, y + rise, z0)], shade(color, 0.8))
        c.poly([(x0 - o, y - 0.05, z0 - o), (x0 - o, y - 0.05, z1 + o), (xm, y + rise, z1 + o), (xm, y + rise, z0 - o)],
               shade(color, 0.82))
        c.poly([(xm, y + rise, z0 - o), (x1 + o, y - 0.05, z0 - o), (x1 + o, y - 0.05, z1 + o), (xm, y + rise, z1 + o)],
               color)
        a = c.p(xm, y + rise, z0 - o)
        b = c.p(xm, y + rise, z1 + o)
        c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="5" stroke-linecap="round"/>'
              % (fmt(a[0]), fmt(a[1]), fmt(b[0]), fmt(b[1]), shade(color, 0.55)))


def pyramid_roof(c, x0, z0, x1, z1, y, rise, color, overhang=0.12):
    o = overhang
    xm, zm = (x0 + x1) / 2.0, (z0 + z1) / 2.0
    apex = (xm, y + rise, zm)
    c.poly([(x0 - o, y, z0 - o), (x1 + o, y, z0 - o), apex], color)
    c.poly([(x0 - o, y, z0 - o), (x0 - o, y, z1 + o), apex], shade(color, 0.75))


def window_x(c, x, z, y, w, h, frame="#6b4a2b", glass="#bfe6ff"):
    """A window on a wall facing -z (the front-right wall), at x..x+w, height y..y+h."""
    z -= 0.01
    c.poly([(x, y, z), (x + w, y, z), (x + w, y + h, z), (x, y + h, z)], frame, "none", 0)
    d = 0.04
    c.poly([(x + d, y + d, z), (x + w - d, y + d, z), (x + w - d, y + h - d, z), (x + d, y + h - d, z)], glass,
           "none", 0)
    c.poly([(x + w / 2 - 0.015, y + d, z), (x + w / 2 + 0.015, y + d, z), (x + w / 2 + 0.015, y + h - d, z),
            (x + w / 2 - 0.015, y + h - d, z)], frame, "none", 0)


def window_z(c, x, z, y, w, h, frame="#6b4a2b", glass="#a8d4ee"):
    """A window on a wall facing -x (the front-left wall), at z..z+w."""
    x -= 0.01
    c.poly([(x, y, z), (x, y, z + w), (x, y + h, z + w), (x, y + h, z)], frame, "none", 0)
    d = 0.04
    c.poly([(x, y + d, z + d), (x, y + d, z + w - d), (x, y + h - d, z + w - d), (x, y + h - d, z + d)], glass,
           "none", 0)


def door_x(c, x, z, w, h, color="#8a5a32"):
    z -= 0.01
    c.poly([(x, 0, z), (x + w, 0, z), (x + w, h, z), (x, h, z)], color, "#00000055")
    k = c.p(x + w * 0.8, h * 0.5, z)
    c.circle(k[0], k[1], 3, "#f2d16b")


def door_z(c, x, z, w, h, color="#8a5a32"):
    x -= 0.01
    c.poly([(x, 0, z), (x, 0, z + w), (x, h, z + w), (x, h, z)], shade(color, 0.85), "#00000055")


def shadow(c, x0, z0, x1, z1, alpha=0.18):
    xm, zm = (x0 + x1) / 2.0, (z0 + z1) / 2.0
    cx, cy = c.p(xm, 0, zm)
    rx = ((x1 - x0) + (z1 - z0)) * CX / 2.0
    ry = ((x1 - x0) + (z1 - z0)) * CY / 2.0
    c.ellipse(cx, cy, rx, ry, "#000000", 'opacity="%s"' % alpha)


def tree(c, x, z, scale, leaf="#4caf50", trunk="#8d5a34"):
    bx, by = c.p(x, 0, z)
    c.ellipse(bx, by, 34 * scale, 14 * scale, "#000000", 'opacity="0.18"')
    c.poly2([(bx - 7 * scale, by), (bx + 7 * scale, by), (bx + 5 * scale, by - 45 * scale), (bx - 5 * scale, by - 45 * scale)],
            trunk)
    for dx, dy, r, k in ((0, -80, 38, 1.0), (-24, -62, 28, 0.85), (24, -64, 28, 0.92), (0, -108, 26, 1.12)):
        c.circle(bx + dx * scale, by + dy * scale, r * scale, shade(leaf, k), 'stroke="#00000022" stroke-width="2"')
    c.circle(bx - 10 * scale, by - 96 * scale, 8 * scale, "#ffffff", 'opacity="0.25"')


def pine(c, x, z, scale, leaf="#2e7d4f", trunk="#7a4a2a"):
    bx, by = c.p(x, 0, z)
    c.ellipse(bx, by, 30 * scale, 12 * scale, "#000000", 'opacity="0.18"')
    c.poly2([(bx - 6 * scale, by), (bx + 6 * scale, by), (bx + 6 * scale, by - 28 * scale), (bx - 6 * scale, by - 28 * scale)],
            trunk)
    for k, (w, y0, y1) in enumerate(((40, -22, -80), (32, -55, -110), (22, -88, -135))):
        c.poly2([(bx - w * scale, by + y0 * scale), (bx + w * scale, by + y0 * scale), (bx, by + y1 * scale)],
                shade(leaf, 1.0 + 0.08 * k), "#00000022", 2)


def rock(c, x, z, scale, color="#9e9e9e"):
    bx, by = c.p(x, 0, z)
    c.ellipse(bx, by + 2, 40 * scale, 15 * scale, "#000000", 'opacity="0.2"')
    pts = [(-38, 0), (-30, -28), (-8, -46), (20, -40), (38, -18), (36, 0)]
    c.poly2([(bx + a * scale, by + b * scale) for a, b in pts], color, "#00000044", 2)
    c.poly2([(bx + a * scale, by + b * scale) for a, b in ((-8, -46), (20, -40), (10, -20), (-14, -24))],
            shade(color, 1.25))
    c.poly2([(bx + a * scale, by + b * scale) for a, b in ((10, -20), (38, -18), (36, 0), (6, 0))], shade(color, 0.8))


def crop_plants(c, x0, z0, x1, z1, stage, leaf, fruit, kind):
    """Rows of plants on a field; stage 1 sprouts .. 4 ripe."""
    rows, cols = 4, 4
    for i in range(rows):
        for j in range(cols):
            x = x0 + (x1 - x0) * (j + 0.5) / cols
            z = z1 - (z1 - z0) * (i + 0.5) / rows
            bx, by = c.p(x, 0, z)
            h = (8, 18, 30, 38)[stage - 1]
            w = (5, 9, 13, 15)[stage - 1]
            if kind == "wheat" or kind == "corn":
                col = leaf if stage < 4 else fruit
                for dx in (-w * 0.5, 0, w * 0.5):
                    c.raw('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                          % (fmt(bx + dx), fmt(by), fmt(bx + dx * 1.6), fmt(by - h), col, 3 if kind == "wheat" else 4))
                if stage >= 3:
                    c.ellipse(bx, by - h, w * 0.45, h * 0.28, fruit if stage == 4 else shade(fruit, 0.8))
            else:
                c.ellipse(bx - w * 0.4, by - h * 0.45, w * 0.6, h * 0.35, shade(leaf, 0.9))
                c.ellipse(bx + w * 0.4, by - h * 0.5, w * 0.6, h * 0.35, leaf)
                if stage >= 3:
                    r = (0, 0, 5, 9)[stage - 1] * (1.5 if kind == "pumpkin" else 1.0)
                    c.circle(bx, by - h * 0.25, r, fruit if stage == 4 else shade(fruit, 0.85),
                             'stroke="#00000033" stroke-width="1.5"')


def sparkle(c, x, y, r, color="#fff6c2"):
    c.poly2([(x, y - r), (x + r * 0.25, y - r * 0.25), (x + r, y), (x + r * 0.25, y + r * 0.25), (x, y + r),
             (x - r * 0.25, y + r * 0.25), (x - r, y), (x - r * 0.25, y - r * 0.25)], color)


def flat_rect(c, x, y, w, h, r, fill, extra=""):
    c.raw('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>'
          % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fill, extra))


def text(c, x, y, size, s, fill="#ffffff", weight="bold", anchor="middle", extra=""):
    c.raw('<text x="%s" y="%s" font-family="WenQuanYi Micro Hei, sans-serif" font-size="%s" font-weight="%s" '
          'text-anchor="%s" fill="%s" %s>%s</text>' % (fmt(x), fmt(y), fmt(size), weight, anchor, fill, extra,
                                                       xml_escape(str(s))))


def star(c, cx, cy, r, fill, points=5, inner=0.45, extra=""):
    pts = []
    for k in range(points * 2):
        a = -math.pi / 2 + k * math.pi / points
        rr = r if k % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.poly2(pts, fill, "#00000033", 2, extra)
