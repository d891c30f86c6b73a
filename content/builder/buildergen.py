#!/usr/bin/env python3
"""Writes the builder data "Data/Builder/Item.json" and "Data/Builder/Sprite.json"
from builder.tsv and the drawn images (their sizes place each image).

The outlines written here are the images' rectangles; spritetool then
replaces them by the outlines of their opaque pixels.

Every image is drawn with the footprint's front corner at the bottom centre, 10 px
above the edge (content/art/iso.py). The quad sits at the footprint's centre, so the
image's centre lies (h / 2 - 10) px above the front corner, and the front corner lies
17.68 (sx + sz) px below the centre: that difference is the image's offsetY.
"""
import argparse
import json
import os
import struct
import sys

PAD = 10
CY = 35.36  # screen px per cell along a ground axis, vertical part (iso.py)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("buildergen: %s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def parse_sheet(text):
    """"CxR/frames/fps" of a sprite sheet, or None for a single picture."""
    if not text:
        return None
    try:
        grid, frames, fps = text.split("/")
        cols, rows = (int(v) for v in grid.split("x"))
        frames, fps = int(frames), int(fps)
    except ValueError:
        raise SystemExit("buildergen: sheet \"%s\" is not CxR/frames/fps" % text)
    if cols < 1 or rows < 1 or not 1 <= frames <= cols * rows or fps < 1:
        raise SystemExit("buildergen: sheet \"%s\" has no whole frames" % text)
    return cols, rows, frames, fps


def frame_size(path, sheet):
    """A sheet's quad shows one frame, so its placement is one frame's."""
    w, h = png_size(path)
    if sheet:
        w, h = w // sheet[0], h // sheet[1]
    return w, h


def texture(name, images, sx, sz, override, sheet=None):
    if name == "-":
        return {"texture": "", "offsetX": 0.0, "offsetY": 50.0, "scale": 50.0, "textureType": 1, "numberOfColumns": 1,
                "numberOfRows": 1, "framesCount": 1, "fps": 1, "vertices_x": None, "vertices_y": None,
                "triangles": None}
    w, h = frame_size(os.path.join(images, name + ".png"), sheet)
    oy = float(override) if override else h / 2.0 - PAD - CY / 2.0 * (sx + sz)
    hx, hy = int(w / 20), int(h / 20)  # half size in tenths of a unit
    cols, rows, frames, fps = sheet or (1, 1, 1, 1)
    return {"texture": name, "offsetX": 0.0, "offsetY": round(oy, 2), "scale": 100.0, "textureType": 2 if sheet else 1,
            "numberOfColumns": cols, "numberOfRows": rows, "framesCount": frames, "fps": fps,
            "vertices_x": [-hx, -hx, hx, hx], "vertices_y": [-hy, hy, hy, -hy], "triangles": [0, 1, 2, 0, 2, 3]}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--table", required=True)
    ap.add_argument("--images", required=True, help="folder of Builder/Buildings")
    ap.add_argument("--out", required=True, help="folder for Item.json and Sprite.json")
    a = ap.parse_args()

    items = {}   # builder item -> {state: [sprite ids]}
    order = []
    sprites = []
    for n, line in enumerate(open(a.table, encoding="utf-8"), 1):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        cols = line.split("\t")
        if len(cols) < 7:
            raise SystemExit("buildergen: %s:%d needs 7 columns" % (a.table, n))
        item, states, sid, sname, grid, layer, imgs = cols[:7]
        override = cols[7] if len(cols) > 7 else ""
        sheet = parse_sheet(cols[8] if len(cols) > 8 else "")
        sx, sz = (int(v) for v in grid.split("x"))
        names = imgs.split(",")
        if len(names) == 1:
            names = [names[0], "-", "-", "-", "-"]
        if len(names) != 5:
            raise SystemExit("buildergen: %s:%d needs 1 or 5 images" % (a.table, n))
        item = int(item)
        if item not in items:
            items[item] = {}
            order.append(item)
        for s in states.split(","):
            items[item].setdefault(int(s), []).append(int(sid))
        tex = [texture(nm, a.images, sx, sz, override, sheet) for nm in names]
        w, h = frame_size(os.path.join(a.images, names[0] + ".png"), sheet)
        height = max(0, int(h - 2 * PAD - CY * (sx + sz)))
        keys = ["bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"]
        record = {"id": int(sid), "name": sname, "gridx": sx, "gridz": sz, "height": height,
                  "renderingLayer": int(layer), "renderingOrder": 0}
        for k, t in zip(keys, tex):
            record[k] = json.dumps(t, ensure_ascii=False, separators=(",", ":"))
        sprites.append(json.dumps(record, ensure_ascii=False, separators=(",", ":")))

    item_texts = []
    for item in order:
        rec = {"id": item, "name": str(item), "num": 0, "gridx": 0, "gridz": 0, "configuration": None,
               "Sprites": {str(k): v for k, v in sorted(items[item].items())}}
        item_texts.append(json.dumps(rec, ensure_ascii=False, separators=(",", ":")))
    os.makedirs(a.out, exist_ok=True)
    with open(os.path.join(a.out, "Item.json"), "w", encoding="utf-8") as f:
        json.dump({"list": item_texts}, f, ensure_ascii=False)
    with open(os.path.join(a.out, "Sprite.json"), "w", encoding="utf-8") as f:
        json.dump({"list": sprites}, f, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
