#!/usr/bin/env python3
"""Fails when a source file names an event id of its own: a constant holding
an EventDefine value that the file hands to the event bus (notify, listen,
stop listening). Event ids have one home, EventDefine.

usage: check_event_ids.py SOURCE_ROOT
"""
import os
import re
import sys

SKIP = {"build", "tests", "bench", "fuzz", "tools", "content", "scripts", "cmake", "server"}
HOME = os.path.join("framework", "core", "EventDefine.h")
DEFINE = re.compile(r"static\s+constexpr\s+int\s+(\w+)\s*=\s*(\d+)\s*;")
# One declaration may hold several: "constexpr int kA = 1, kB = 2;".
LOCAL = re.compile(r"\b(?:constexpr|const)\s+(?:int|int32_t|std::int32_t)\s+(\w+\s*=\s*\d+(?:\s*,\s*\w+\s*=\s*\d+)*)\s*;")
PAIR = re.compile(r"(\w+)\s*=\s*(\d+)")
BUS = r"\b(?:Notify\w*|AddEventListener|RemoveEventListener|ListenMessage\w*)\s*\(\s*{}\b"


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(os.path.join(root, HOME)) as f:
        ids = {}
        for name, value in DEFINE.findall(f.read()):
            ids.setdefault(value, []).append(name)
    bad = []
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in SKIP or top.startswith(".")):
            dirnames[:] = []
            continue
        for name in filenames:
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(rel, name)
            if path == HOME:
                continue
            with open(os.path.join(dirpath, name), errors="ignore") as f:
                text = f.read()
            for const, value in (p for decl in LOCAL.findall(text) for p in PAIR.findall(decl)):
                if value in ids and re.search(BUS.format(re.escape(const)), text):
                    bad.append(f"{path}: {const} = {value} is EventDefine::{ids[value][0]}")
    for line in bad:
        print(line)
    if bad:
        return 1
    print(f"event ids only in EventDefine ({sum(len(v) for v in ids.values())} names)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
