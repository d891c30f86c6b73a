#!/usr/bin/env python3
"""Fails when a name of the engine or audio middleware the game used to stand
on comes back into the tree. The platform layer speaks its own words: scene
objects, routines, preferences, keys, our math and audio names.

Names match whatever their case, and a family matches every name that starts
with it (a lookup's "in children" and "in parent" forms, a wait's variants),
so a new variant or a lower-case field is caught too. The game's own names
that the design gives verbatim are let through by exact spelling.

usage: check_platform_names.py SOURCE_ROOT
       check_platform_names.py --self-test
"""
import os
import re
import sys

# Written in parts, so this file does not itself use the names it keeps out.
# Whole names.
PARTS = [
    ("Get", "Game", "Object"), ("Game", "Object"), ("IsPointerOver", "Game", "Object"),
    ("SetSelected", "Game", "Object"), ("Player", "Prefs"), ("Start", "Coroutine"), ("Stop", "Coroutine"),
    ("StopAll", "Coroutines"), ("Math", "f"), ("Key", "Code"), ("System", "Info"), ("Mono", "Behaviour"),
    ("AK", "RESULT"), ("Ak", "CurveInterpolation"), ("Ak", "EventCallback"), ("Ak", "ActionOnEventType"),
    ("Ak", "BankCallback"), ("Ak", "CallbackType"), ("Ak", "AudioListener"), ("Ak", "SoundEngine"),
    ("AK_", "Success"), ("AK_", "Fail"), ("AK_", "BankNotFound"), ("AK_", "EndOfEvent"),
    ("AssetBundle", "CreateRequest"), ("AssetBundle", "Request"), ("DO", "Tween"),
    ("persistent", "DataPath"), ("streaming", "AssetsPath"), ("Compare", "Tag"), ("Set", "ObjectPosition"),
    # the device report's members and their setters
    ("device", "UniqueIdentifier"), ("system", "MemorySize"), ("graphics", "DeviceName"),
    ("graphics", "MemorySize"), ("processor", "Frequency"), ("processor", "Count"), ("device", "Model"),
    ("operating", "System"), ("touch", "Count"), ("Find", "ObjectByName"),
]
# Families: every name starting with these.
FAMILY_PARTS = [
    ("Get", "Component"), ("Wait", "For"), ("Wait", "Until"), ("Wait", "While"), ("Touch", "Phase"),
    ("Get", "Touch"), ("Get", "MouseButton"), ("Find", "ObjectOfType"), ("Find", "ObjectsOfType"),
    ("Material", "PropertyBlock"), ("On", "Application"), ("game", "Object"), ("Vector2", "Int"),
    ("Vector3", "Int"), ("Load", "FromFile"), ("Unload", "Bank"),
    ("Set", "DeviceUniqueIdentifier"), ("Set", "SystemMemorySize"), ("Set", "GraphicsDeviceName"),
    ("Set", "GraphicsMemorySize"), ("Set", "ProcessorFrequency"), ("Set", "ProcessorCount"),
    ("Set", "DeviceModel"), ("Set", "OperatingSystem"), ("GetKey", "Down"), ("GetKey", "Up"),
]
# The game's own names, spelt as the design gives them.
ALLOWED = {"".join(p) for p in [("Un", "Load", "Bank")]}

BANNED = ["".join(p) for p in PARTS]
FAMILIES = ["".join(p) for p in FAMILY_PARTS]
PATTERN = re.compile(
    r"\b(?:" + "|".join(BANNED) + r")\b|\b(?:" + "|".join(FAMILIES) + r")\w*", re.IGNORECASE)
SKIP = {"build", ".git", ".cache"}
SUFFIXES = (".h", ".cpp", ".py", ".txt", ".md", ".cmake", ".json", ".prefab", ".tsv", ".sh", ".xml")


def offending(line):
    """The first name of the line the platform layer does not speak, or None."""
    for m in PATTERN.finditer(line):
        if m.group(0) not in ALLOWED:
            return m.group(0)
    return None


def main(root):
    me = os.path.abspath(__file__)
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        # build trees sit at the top; a buildings/ folder further down is source
        top = os.path.abspath(dirpath) == os.path.abspath(root)
        dirnames[:] = [d for d in dirnames if d not in SKIP and not (top and d.startswith("build"))]
        for name in filenames:
            path = os.path.join(dirpath, name)
            if os.path.abspath(path) == me:
                continue
            if not (name.endswith(SUFFIXES) or os.path.basename(dirpath) == "scripts"):
                continue
            with open(path, errors="ignore") as f:
                for no, line in enumerate(f, 1):
                    word = offending(line)
                    if word:
                        found.append(f"{os.path.relpath(path, root)}:{no}: {word}")
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} use(s) of names the platform layer does not speak; use our own words")
        return 1
    return 0


def self_test():
    j = "".join
    # (line, flagged): variants by case and by family, and the names that must pass.
    cases = [
        (j(["go->Get", "Component", "<Image>()"]), True),
        (j(["go->Get", "Components", "InChildren<Image>(out)"]), True),
        (j(["get", "component", "_cache"]), True),
        (j(["co_await Wait", "ForSeconds", "Realtime{1}"]), True),
        (j(["co_await wait", "until{p}"]), True),
        (j(["void On", "Application", "Pause(bool) override"]), True),
        (j(["hit.game", "Object->Name()"]), True),
        (j(["engine::Device", "Info::device", "Model()"]), True),
        (j(["Mw().Un", "loadBank(name)"]), True),
        (j(["std::vector<vector3", "int> cells"]), True),
        (j(["Input::Get", "MouseButton", "Down(0)"]), True),
        (j(["WAudioManager::Un", "Load", "Bank(id)"]), False),
        (j(["SaveTool::DoOn", "Application", "Quit()"]), False),
        (j(["Friend", "PollUntil", "CheckFriendsList"]), False),
        ("go->Locate<Image>(); co_await WaitSeconds{1}; hit.object; Vec2i range; OnPause(true);", False),
        ("GetSizeIntV2() GetOrAddComponent<T>() AddComponentOnce<T>()", False),
    ]
    bad = [(line, want) for line, want in cases if (offending(line) is not None) != want]
    for line, want in bad:
        print(f"{'missed' if want else 'flagged'}: {line}")
    return 1 if bad else 0


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--self-test":
        sys.exit(self_test())
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
