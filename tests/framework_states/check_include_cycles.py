#!/usr/bin/env python3
"""Fails when two folders of the game include each other, directly or round a
circle, at two grains: subfolders (net/client, framework/states...), and top
folders (city, mapitems, ui...), so each top folder is one layer. The
framework's states stand at the top over everything, so at the top grain they
count as a folder of their own. Only includes of files in the tree count, and
the files the build generates count as files of the folder that generates them
(the table records: the folder's gen_tables.py run on its schema.txt).

usage: check_include_cycles.py SOURCE_ROOT
"""
import os
import re
import subprocess
import sys
import tempfile

SKIP = {"build", "tests", "bench", "fuzz", "tools", "content", "scripts", "cmake", "server"}
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


# Folders that sit over the rest of their top folder.
TOP_OF_FOLDER = {"framework/states"}


def folder(path):
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 else parts[0]


def top_folder(path):
    sub = folder(path)
    return sub if sub in TOP_OF_FOLDER else path.split("/")[0]


def sources(root, scratch):
    """Every .h/.cpp of the game as {path from the root: file to read}, the
    generated ones included (written into scratch)."""
    files = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in SKIP or top.startswith(".")):
            dirnames[:] = []
            continue
        for name in filenames:
            if name.endswith((".h", ".cpp")):
                files[os.path.normpath(os.path.join(rel, name))] = os.path.join(dirpath, name)
        if "gen_tables.py" in filenames and "schema.txt" in filenames:
            out = os.path.join(scratch, rel)
            done = subprocess.run([sys.executable, os.path.join(dirpath, "gen_tables.py"), "--schema",
                                   os.path.join(dirpath, "schema.txt"), "--out", out],
                                  capture_output=True, text=True)
            if done.returncode != 0:
                sys.exit(f"{rel}/gen_tables.py failed: {done.stderr.strip()}")
            for name in os.listdir(out):
                if name.endswith((".h", ".cpp")):
                    files.setdefault(os.path.normpath(os.path.join(rel, name)), os.path.join(out, name))
    return files


def edges(root, folder=folder):
    out = {}
    with tempfile.TemporaryDirectory() as scratch:
        files = sources(root, scratch)
        for rel, path in sorted(files.items()):
            src = folder(rel)
            with open(path, errors="ignore") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m or os.path.normpath(m.group(1)) not in files:
                        continue
                    dst = folder(m.group(1))
                    if dst != src:
                        out.setdefault(src, {})[dst] = rel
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


def report(graph, grain):
    bad = cycles(graph)
    for comp in bad:
        print(f"{grain} that include each other: " + ", ".join(comp))
        for a in comp:
            for b, where in sorted(graph.get(a, {}).items()):
                if b in comp:
                    print(f"  {a} -> {b}  (for one, {where})")
    if not bad:
        print(f"no include cycles among {len(graph)} {grain}")
    return bool(bad)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    bad = report(edges(root), "folders")
    bad = report(edges(root, top_folder), "top folders") or bad
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
