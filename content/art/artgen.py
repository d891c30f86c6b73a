#!/usr/bin/env python3
"""Draws the town's art: every row of art.tsv becomes an SVG and a PNG under --out.

    artgen.py --table art.tsv --out DIR [--svg-dir DIR] [--jobs N] [--stamp FILE]

A row is `path<TAB>shape<TAB>params`: the output path without ".png" (a resources
path), a shape of shapes.py, and space-separated key=value parameters. Braces
expand a row into several: "Icon/{3001,3002}" or "bg_{01..64}", and "$1" in the
parameters stands for the first brace's value. Two parameters are read here:
`tiles=CxR` cuts the drawing into C by R tiles numbered from 01, row by row from
the top left; `of=<path>` frames another row's drawing as an icon badge.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import shapes  # noqa: E402


MAX_EXPANSION = 4096  # pictures one row may stand for
MAX_TILES = 64        # tiles a side


def expand(text):
    """Brace expansion with numeric ranges; returns [(expanded, first_brace_value)]."""
    m = re.search(r"\{([^{}]*)\}", text)
    if not m:
        return [(text, None)]
    body = m.group(1)
    rng = re.fullmatch(r"(\d+)\.\.(\d+)", body)
    if rng:
        a, b = rng.group(1), rng.group(2)
        if int(b) - int(a) + 1 > MAX_EXPANSION:
            raise ValueError("the range {%s} stands for more than %d pictures" % (body, MAX_EXPANSION))
        width = len(a) if a.startswith("0") else 0
        values = [str(v).zfill(width) for v in range(int(a), int(b) + 1)]
    else:
        values = body.split(",")
    out = []
    for v in values:
        for rest, _ in expand(text[:m.start()] + v + text[m.end():]):
            out.append((rest, v))
            if len(out) > MAX_EXPANSION:
                raise ValueError("%r stands for more than %d pictures" % (text, MAX_EXPANSION))
    return out


def safe_name(name):
    """A picture's path must stay inside --out: relative, forward slashes, no '..'."""
    parts = name.split("/")
    return (bool(name) and not name.startswith("/") and "\\" not in name and ":" not in name
            and all(p not in ("", ".", "..") for p in parts))


def parse_tiles(text):
    m = re.fullmatch(r"(\d+)x(\d+)", text or "")
    if not m or not (1 <= int(m.group(1)) <= MAX_TILES and 1 <= int(m.group(2)) <= MAX_TILES):
        raise ValueError("tiles=%s: want CxR with 1 to %d a side" % (text, MAX_TILES))
    return int(m.group(1)), int(m.group(2))


def parse_params(text):
    params = {}
    for tok in text.split():
        if "=" not in tok:
            raise ValueError("parameter without '=': %r" % tok)
        k, v = tok.split("=", 1)
        params[k] = v.replace("_", " ") if k in ("label",) else v
    return params


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) < 2:
                raise ValueError("%s:%d: want path<TAB>shape<TAB>params" % (path, n))
            out, shape = cells[0].strip(), cells[1].strip()
            params_text = cells[2] if len(cells) > 2 else ""
            if shape not in shapes.SHAPES and shape != "framed":
                raise ValueError("%s:%d: unknown shape %r" % (path, n, shape))
            try:
                expanded = expand(out)
            except ValueError as e:
                raise ValueError("%s:%d: %s" % (path, n, e))
            for name, first in expanded:
                if not safe_name(name):
                    raise ValueError("%s:%d: %r is not a path inside the output folder" % (path, n, name))
                text = params_text.replace("$1", first) if first is not None else params_text
                params = parse_params(text)
                if "tiles" in params:
                    try:
                        parse_tiles(params["tiles"])
                    except ValueError as e:
                        raise ValueError("%s:%d: %s" % (path, n, e))
                rows.append((n, name, shape, params))
    return rows


def svg_body(svg):
    """The inner drawing and size of an SVG that shapes.py wrote."""
    m = re.match(r'<svg [^>]*width="(\d+)" height="(\d+)"[^>]*>', svg)
    w, h = int(m.group(1)), int(m.group(2))
    return w, h, svg[m.end():svg.rindex("</svg>")]


def framed(inner_svg, size):
    w, h, body = svg_body(inner_svg)
    badge = shapes.icon({"draw": "image", "w": str(size)})
    bw, bh, bbody = svg_body(badge)
    pad = size * 0.1
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s'
            '<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %d %d">%s</svg></svg>\n'
            % (size, size, size, size, bbody, pad, pad, size - 2 * pad, size - 2 * pad, w, h, body))


def tile_svgs(svg, cols, rows):
    w, h, body = svg_body(svg)
    tw, th = w // cols, h // rows
    out = []
    for r in range(rows):
        for c in range(cols):
            out.append(('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">%s</svg>\n'
                        % (tw, th, c * tw, r * th, tw, th, body)))
    return out


def rasterise(job):
    svg_path, png_path = job
    os.makedirs(os.path.dirname(png_path), exist_ok=True)
    tmp = png_path + ".tmp"
    r = subprocess.run(["rsvg-convert", "-f", "png", "-o", tmp, svg_path], capture_output=True, text=True)
    if r.returncode != 0:
        return "%s: %s" % (svg_path, r.stderr.strip())
    os.replace(tmp, png_path)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--svg-dir")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--stamp")
    args = ap.parse_args()

    if not shutil.which("rsvg-convert"):
        print("artgen: rsvg-convert not found (Debian package librsvg2-bin)", file=sys.stderr)
        return 1
    try:
        rows = read_table(args.table)
    except (OSError, ValueError) as e:
        print("artgen: %s" % e, file=sys.stderr)
        return 1

    svg_dir = args.svg_dir or os.path.join(args.out, "..", "art-svg")
    drawn = {}
    jobs = []
    seen = set()

    def emit(name, svg):
        if name in seen:
            raise ValueError("%s is drawn twice" % name)
        seen.add(name)
        svg_path = os.path.join(svg_dir, name + ".svg")
        os.makedirs(os.path.dirname(svg_path), exist_ok=True)
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg)
        jobs.append((svg_path, os.path.join(args.out, name + ".png")))

    try:
        for n, name, shape, params in rows:
            if shape == "framed":
                src = params.get("of")
                if src not in drawn:
                    raise ValueError("%s:%d: %s frames %r, which no earlier row draws" % (args.table, n, name, src))
                svg = framed(drawn[src], int(params.get("w", 128)))
            else:
                svg = shapes.SHAPES[shape](params)
            drawn[name] = svg
            tiles = params.get("tiles")
            if tiles:
                cols, nrows = parse_tiles(tiles)
                for k, t in enumerate(tile_svgs(svg, cols, nrows), 1):
                    emit("%s_%02d" % (name, k), t)
            else:
                emit(name, svg)
    except (KeyError, ValueError) as e:
        print("artgen: %s" % e, file=sys.stderr)
        return 1

    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        errors = [e for e in pool.map(rasterise, jobs) if e]
    for e in errors:
        print("artgen: %s" % e, file=sys.stderr)
    if errors:
        return 1
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as f:
            f.write("\n".join(sorted(seen)) + "\n")
    print("artgen: %d pictures" % len(jobs))
    return 0


if __name__ == "__main__":
    sys.exit(main())
