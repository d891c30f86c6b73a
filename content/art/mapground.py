"""The painted ground of a map, drawn from the map's own terrain and layout.

The background faces the camera and spans 60 by 30 units of the view plane
(right -30..30, up -1..29); a ground cell (x, z) lies at right = 0.707 (x - z),
up = 0.354 (x + z). Painting from the terrain file keeps the picture true to the
grid: sea where the terrain has no area, a beach where land meets it, each
area in its own green, and open water under the docked ship.
"""

import json
import math
import os

from iso import fmt, shade

HERE = os.path.dirname(os.path.abspath(__file__))
TERRAIN_DIR = os.path.join(HERE, "..", "terrain")
S45 = math.sqrt(0.5)
PLANE_W, PLANE_H, PLANE_TOP = 60.0, 30.0, 29.0
SHIP = 5019  # the docked ship's item: its cells are water

AREA_FILL = {1: "#a6dc78", 2: "#c4e07e", 3: "#8cc765", 4: "#b0d470"}
# The open sea is lightest round the island and deepens to the plane's top and
# bottom edges, where it meets the camera's clear colour (the same deep blue),
# so a tall portrait view shows no edge where the ground picture ends.
SEA_DEEP, SEA_NEAR = "#2f92cf", "#52b8e6"
SHALLOW, SAND, BANK = "#8fdcf2", "#f1dca2", "#c9a96a"


def read_terrain(map_id):
    """(width, height, area grid) from origal/<map>.txt: later rectangles win."""
    if not str(map_id).isdigit():
        raise ValueError("map=%s: want a map id" % map_id)
    try:
        with open(os.path.join(TERRAIN_DIR, "origal", "%s.txt" % map_id), encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        raise ValueError("no terrain for map %s" % map_id)
    w = h = 0
    grid = None
    ours = False
    for n, line in enumerate(lines, 1):
        words = line.split("#", 1)[0].split()
        if not words:
            continue
        try:
            if words[0] == "map":
                ours = int(words[1]) == int(map_id)
                if ours:
                    w, h = int(words[2]), int(words[3])
                    grid = [[0] * h for _ in range(w)]
            elif words[0] == "area" and ours:
                a = int(words[1])
                x0, x1 = (int(v) for v in words[2].split("-"))
                z0, z1 = (int(v) for v in words[3].split("-"))
                for x in range(max(0, x0), min(w - 1, x1) + 1):
                    for z in range(max(0, z0), min(h - 1, z1) + 1):
                        grid[x][z] = a
        except (IndexError, ValueError):
            raise ValueError("terrain of map %s, line %d: %r does not read" % (map_id, n, line))
    if grid is None:
        raise ValueError("no terrain for map %s" % map_id)
    return w, h, grid


def ship_cells(map_id):
    """Cells under the docked ship in the map's layout (4 by 3 from its corner)."""
    path = os.path.join(TERRAIN_DIR, "%s.json" % map_id)
    if not os.path.exists(path):
        return set()
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    out = set()
    for text in doc.get("value", []):
        item = json.loads(text)
        if item.get("itd") == SHIP:
            for dx in range(4):
                for dz in range(3):
                    out.add((item["x"] + dx, item["z"] + dz))
    return out


class Plane:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.k = w / PLANE_W
        self.parts = []

    def pt(self, x, z, lift=0.0):
        right = S45 * (x - z)
        up = S45 * 0.5 * (x + z) + lift
        return ((right + PLANE_W / 2) * self.k, (PLANE_TOP - up) * self.k)

    def quad(self, pts, fill, extra=""):
        self.parts.append('<polygon points="%s" fill="%s" %s/>'
                          % (" ".join("%s,%s" % (fmt(a), fmt(b)) for a, b in pts), fill, extra))

    def cell(self, x, z, grow, fill):
        """A cell's diamond grown by `grow` cells each way, stroked in its fill so neighbours join."""
        g = grow
        self.quad([self.pt(x - g, z - g), self.pt(x + 1 + g, z - g), self.pt(x + 1 + g, z + 1 + g),
                   self.pt(x - g, z + 1 + g)], fill, 'stroke="%s" stroke-width="1.5" stroke-linejoin="round"' % fill)


def background(p):
    w, h = int(p.get("w", 2048)), int(p.get("h", 1024))
    map_id = p.get("map", "30001")
    tw, th, grid = read_terrain(map_id)
    water = ship_cells(map_id)

    def land(x, z):
        return 0 <= x < tw and 0 <= z < th and grid[x][z] > 0 and (x, z) not in water

    pl = Plane(w, h)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (w, h, w, h),
           '<defs><linearGradient id="sea" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
           '<stop offset="0.5" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient></defs>'
           % (SEA_DEEP, SEA_NEAR, SEA_DEEP),
           '<rect width="%d" height="%d" fill="url(#sea)"/>' % (w, h)]
    # waves scattered over the open sea, none cut by the picture's top or bottom edge
    for k in range(90):
        x, y = (k * 397 + 61) % w, 24 + (k * 211 + 37) % (h - 48)
        pl.parts.append('<path d="M%d %d q14 -8 28 0 q14 8 28 0" stroke="#ffffff" stroke-width="3" fill="none" '
                        'opacity="0.35"/>' % (x, y))
    cells = [(x, z) for x in range(tw) for z in range(th) if land(x, z)]
    # shallows, then a beach, then the land itself
    for x, z in cells:
        pl.cell(x, z, 0.7, SHALLOW)
    for x, z in cells:
        pl.cell(x, z, 0.28, SAND)
    # a low bank where the land drops to the water on the near (lower) sides
    for x, z in cells:
        for dx, dz in ((0, -1), (-1, 0)):
            if land(x + dx, z + dz):
                continue
            if dz:
                a, b = (x - 0.28, z - 0.28), (x + 1.28, z - 0.28)
            else:
                a, b = (x - 0.28, z - 0.28), (x - 0.28, z + 1.28)
            pl.quad([pl.pt(*a), pl.pt(*b), pl.pt(*b, lift=-0.22), pl.pt(*a, lift=-0.22)], BANK)
    for x, z in cells:
        pl.cell(x, z, 0.0, AREA_FILL.get(grid[x][z], "#a6dc78"))
    # tufts and flowers on the land, placed by a fixed pattern so the picture is the same every build
    for n, (x, z) in enumerate(cells):
        r = (x * 73 + z * 151 + n * 7) % 97
        if r < 18:
            cx, cy = pl.pt(x + 0.3 + (r % 5) * 0.1, z + 0.3 + (r % 3) * 0.15)
            col = shade(AREA_FILL.get(grid[x][z], "#a6dc78"), 0.82)
            pl.parts.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.7"/>'
                            % (fmt(cx), fmt(cy), fmt(pl.k * 0.35), fmt(pl.k * 0.16), col))
        elif r < 22 and grid[x][z] != 2:
            cx, cy = pl.pt(x + 0.5, z + 0.5)
            col = ("#ffffff", "#fff176", "#f48fb1")[r % 3]
            for a in range(5):
                ang = a * 2 * math.pi / 5
                pl.parts.append('<circle cx="%s" cy="%s" r="2.2" fill="%s"/>'
                                % (fmt(cx + 3.5 * math.cos(ang)), fmt(cy + 2 * math.sin(ang)), col))
    # a dirt road from the pier up through the village, where the layout leaves room
    road = p.get("road")
    if road:
        pts = [tuple(float(v) for v in q.split(",")) for q in road.split(";")]
        d = " ".join(("M" if i == 0 else "L") + "%s %s" % tuple(fmt(v) for v in pl.pt(*q)) for i, q in enumerate(pts))
        pl.parts.append('<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linejoin="round" '
                        'stroke-linecap="round" opacity="0.9"/>' % (d, "#e2c98e", fmt(pl.k * 0.55)))
    out.extend(pl.parts)
    out.append("</svg>\n")
    return "\n".join(out)
