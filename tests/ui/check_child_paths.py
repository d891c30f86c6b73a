#!/usr/bin/env python3
"""Fails when a screen's component looks up a child of its own object by a
path that the layouts carrying that component do not have: the lookup then
finds nothing, and the part it was meant for stays blank or dead on screen.

A lookup is one of Part<T>(self, "path"), self.Find("path"),
GetSceneObject().Find("path") or Part("path") inside a member function of a
component class; it is checked under every layout node that carries a
component of that class's name.

usage: check_child_paths.py SOURCE_ROOT
"""
import json
import os
import re
import sys

SOURCE_FOLDERS = ("screens", "ui")
TEMPLATES = os.path.join("content", "templates")

DEFINITION = re.compile(r"^[\w:<>*&\s]*?\b(\w+)::(~?\w+)\s*\(")
LOOKUP = re.compile(
    r"Part<[^>]*>\(\s*(?:self|GetSceneObject\(\))\s*,\s*\"([^\"]+)\"\s*\)"
    r"|(?<![\w>.])(?:self|GetSceneObject\(\))\.Find\(\"([^\"]+)\"\)"
    r"|(?<![\w>.])Part\(\"([^\"]+)\"\)")


def layout_nodes(root):
    """Component type -> [(layout file, node)] over every layout."""
    by_type = {}
    for folder, _, files in os.walk(os.path.join(root, TEMPLATES)):
        for name in sorted(files):
            if not name.endswith(".prefab"):
                continue
            path = os.path.join(folder, name)
            try:
                with open(path, encoding="utf-8") as f:
                    doc = json.load(f)
            except (OSError, ValueError):
                continue
            stack = [doc]
            while stack:
                node = stack.pop()
                if not isinstance(node, dict):
                    continue
                for c in node.get("components") or []:
                    if isinstance(c, dict) and isinstance(c.get("type"), str):
                        by_type.setdefault(c["type"], []).append((path, node))
                stack.extend(node.get("children") or [])
    return by_type


def resolves(node, path):
    for part in path.split("/"):
        node = next((c for c in node.get("children") or [] if isinstance(c, dict) and c.get("name") == part), None)
        if node is None:
            return False
    return True


def lookups(root):
    """(source file, line, class, path) of every lookup of a component's own children."""
    for top in SOURCE_FOLDERS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(".cpp"):
                    continue
                path = os.path.join(folder, name)
                owner = None
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = DEFINITION.match(line)
                        if m and not line[:1].isspace():
                            owner = m.group(1)
                        for hit in LOOKUP.finditer(line):
                            if owner:
                                yield path, number, owner, next(g for g in hit.groups() if g)


def broken_paths(root):
    nodes = layout_nodes(root)
    problems = []
    for source, number, owner, child in lookups(root):
        for layout, node in nodes.get(owner, []):
            if not resolves(node, child):
                problems.append("%s:%d: %s looks up \"%s\", which node \"%s\" of %s does not have" % (
                    os.path.relpath(source, root), number, owner, child, node.get("name", ""),
                    os.path.relpath(layout, root)))
    return problems


def main(root):
    problems = broken_paths(root)
    for p in problems:
        print(p)
    if problems:
        print("%d child path(s) that resolve nowhere" % len(problems))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
