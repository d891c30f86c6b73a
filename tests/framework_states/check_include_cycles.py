#!/usr/bin/env python3
"""Fails when two folders of the game include each other, directly or round a
circle. A folder is a top-level folder, or its subfolder where it has them
(net/login, framework/states...). Only includes of files in the tree count.

usage: check_include_cycles.py SOURCE_ROOT
"""
import os
import re
import sys

SKIP = {"build", "tests", "bench", "fuzz", "tools", "content", "scripts", "cmake", "server"}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def folder(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def edges(root):
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in SKIP or top.startswith(".")):
            dirnames[:] = []
            continue
        for name in filenames:
            if not name.endswith((".h", ".cpp")):
                continue
            src = folder(os.path.join(rel, name))
            with open(os.path.join(dirpath, name), errors="ignore") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or not os.path.exists(os.path.join(root, m.group(1))):
                        continue
                    dst = folder(m.group(1))
                    if dst != src:
                        out.setdefault(src, {})[dst] = os.path.join(rel, name)
    return out


def cycles(graph):
    # Tarjan's strongly connected components, iterative.
    index, low, on, stack, found, counter = {}, {}, set(), [], [], [0]
    for start in list(graph):
        if start in index:
            continue
        work = [(start, iter(graph.get(start, {})))]
        index[start] = low[start] = counter[0]
        counter[0] += 1
        stack.append(start)
        on.add(start)
        while work:
            v, it = work[-1]
            advanced = False
            for w in it:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(graph.get(w, {}))))
                    advanced = True
                    break
                if w in on:
                    low[v] = min(low[v], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                comp = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    comp.append(w)
                    if w == v:
                        break
                if len(comp) > 1:
                    found.append(sorted(comp))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    graph = edges(root)
    bad = cycles(graph)
    for comp in bad:
        print("folders that include each other: " + ", ".join(comp))
        for a in comp:
            for b, where in sorted(graph.get(a, {}).items()):
                if b in comp:
                    print(f"  {a} -> {b}  (for one, {where})")
    if bad:
        return 1
    print(f"no include cycles among {len(graph)} folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
