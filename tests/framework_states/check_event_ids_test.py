#!/usr/bin/env python3
"""Small trees through the event-id check: each case is one source file beside
a two-name EventDefine, and whether the check must pass."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_event_ids.py")
DEFINE = "struct EventDefine {\n  static constexpr int CurBuildUpdate = 2002;\n  static constexpr int Ping = 900;\n};\n"
WRAPPER = "void Box::Listen(int id, void (Box::*fn)(const Args&), bool on) {\n  bus.AddEventListener(id, {this, fn});\n}\n"

CASES = [
    # name, source of game/a/A.cpp, passes
    ("names from EventDefine", "void F() { bus.NotifyEvent(EventDefine::CurBuildUpdate, {}); }", True),
    ("a bare id to the bus", "void F() { Events().NotifyEvent(2002, {}); }", False),
    ("a bare id split over lines", "void F() {\n  ZVK::EventManager::Instance().Notify(\n      2002, 1);\n}", False),
    ("a bare id the bus does not know", "void F() { bus.RemoveAllEventListener(31337); }", False),
    ("a constant of its own", "constexpr int kBuild = 2002;\nvoid F() { bus.AddEventListener(kBuild, d); }", False),
    ("a wrapper's bare id", WRAPPER + "void G() { Listen(2002, &Box::On, true); }", False),
    ("a wrapper's constant", WRAPPER + "constexpr int kA = 1, kPing = 900;\nvoid G() { Listen(kPing, &Box::On, true); }",
     False),
    ("a wrapper of a wrapper", WRAPPER + "void Up(int e) { Listen(e, &Box::On, true); }\nvoid G() { Up(900); }", False),
    ("a wrapper's name used for something else", WRAPPER + "void G() { list.Listen(7, &Box::On, true); }", True),
    ("message ids go to the socket dispatcher", "void F() { SocketDispatcher::AddEventListener(2002, fn); }", True),
    ("a parameter passed on is no id of its own", "void Up(int e) { bus.NotifyEvent(e, {}); }", True),
    ("ids in comments and texts", "// NotifyEvent(2002)\nvoid F() { Log(\"NotifyEvent(2002)\"); }", True),
]


def run(source):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {"framework/core/EventDefine.h": DEFINE, "game/a/A.cpp": source}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    for name, source, passes in CASES:
        code, out = run(source)
        if (code == 0) != passes:
            failed += 1
            print(f"FAIL {name}: expected {'pass' if passes else 'a finding'}, got exit {code}\n{out}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
