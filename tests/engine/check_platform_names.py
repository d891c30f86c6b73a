#!/usr/bin/env python3
"""Fails when a name of the engine or audio middleware the game used to stand
on comes back into the tree. The platform layer speaks its own words: scene
objects, routines, preferences, keys, our math and audio names.

usage: check_platform_names.py SOURCE_ROOT
"""
import os
import re
import sys

# Written in parts, so this file does not itself use the names it keeps out.
PARTS = [
    ("Get", "Game", "Object"), ("Game", "Object"), ("IsPointerOver", "Game", "Object"),
    ("SetSelected", "Game", "Object"), ("Player", "Prefs"), ("Start", "Coroutine"), ("Stop", "Coroutine"),
    ("StopAll", "Coroutines"), ("Math", "f"), ("Key", "Code"), ("System", "Info"), ("Mono", "Behaviour"),
    ("AK", "RESULT"), ("Ak", "CurveInterpolation"), ("Ak", "EventCallback"), ("Ak", "ActionOnEventType"),
    ("Ak", "BankCallback"), ("Ak", "CallbackType"), ("Ak", "AudioListener"), ("Ak", "SoundEngine"),
    ("AK_", "Success"), ("AK_", "Fail"), ("AK_", "BankNotFound"), ("AK_", "EndOfEvent"),
    ("AssetBundle", "CreateRequest"), ("AssetBundle", "Request"), ("DO", "Tween"),
]
BANNED = ["".join(p) for p in PARTS]
PATTERN = re.compile(r"\b(" + "|".join(BANNED) + r")\b")
SKIP = {"build", ".git", ".cache"}
SUFFIXES = (".h", ".cpp", ".py", ".txt", ".md", ".cmake", ".json", ".prefab", ".tsv", ".sh", ".xml")


def main(root):
    me = os.path.abspath(__file__)
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in SKIP and not d.startswith("build")]
        for name in filenames:
            path = os.path.join(dirpath, name)
            if os.path.abspath(path) == me:
                continue
            if not (name.endswith(SUFFIXES) or os.path.basename(dirpath) == "scripts"):
                continue
            with open(path, errors="ignore") as f:
                for no, line in enumerate(f, 1):
                    m = PATTERN.search(line)
                    if m:
                        found.append(f"{os.path.relpath(path, root)}:{no}: {m.group(1)}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} use(s) of names the platform layer does not speak; use our own words")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
