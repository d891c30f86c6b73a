#!/usr/bin/env python3
"""Fails when a file under screens/ changes the player's values itself instead
of running an action (playerdata/actions): a call of the store's setters, or
of the reward fly-out, which credits what it flies, outside the one deliverer
each screen folder hands its actions.

usage: check_screen_spends.py SOURCE_ROOT
"""
import os
import re
import sys

# The store's setters, and the fly-out's crediting call.
SETTERS = re.compile(
    r"\b(ReduceValue|PlusValue|SetCostValue|SetRewardValue|FlyRewardIcon)\s*\("
    r"|\b(UserData::Instance\(\)|store|data)\s*(\.|->)\s*SetValue\s*\("
    r"|\bUserData::Set(Volume|PowerMax)\s*\(")
COMMENT = re.compile(r"^\s*//")

# Where an action's gains are handed to the fly-out (its Deliver).
DELIVERERS = {
    "screens/buildings/ScreenParts.cpp",
    "screens/catalogue/CatalogueCommon.cpp",
    "screens/social/chat/ChatMsgItem.cpp",
}


def offenders(root):
    found = []
    for dirpath, _, filenames in os.walk(os.path.join(root, "screens")):
        for name in sorted(filenames):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root)
            with open(path, errors="ignore") as f:
                for number, line in enumerate(f, 1):
                    if COMMENT.match(line):
                        continue
                    m = SETTERS.search(line)
                    if not m:
                        continue
                    if m.group(1) == "FlyRewardIcon" and rel in DELIVERERS:
                        continue
                    found.append(f"{rel}:{number}: {line.strip()}")
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = offenders(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} change(s) of the player's values in screens/ without an action")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
