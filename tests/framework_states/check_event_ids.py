#!/usr/bin/env python3
"""Fails when a source file names an event id of its own. Event ids have one
home, EventDefine; a file breaks that by handing the event bus (notify, listen,
stop listening) or one of its wrappers
- a constant of its own that holds an EventDefine value, or
- a bare number (to a wrapper, one that is an EventDefine value).
A wrapper is any function that passes one of its int parameters on as the
event id of a bus call or of another wrapper; the check finds them itself, so a
new helper over the bus is covered the day it is written. The socket
dispatcher's message ids are not event ids and are not looked at.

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
# The bus itself (EventManager), named here; its wrappers are found.
BUS = {"AddEventListener", "RemoveEventListener", "RemoveAllEventListener", "IsHasEventListener", "ListenerCount",
       "NotifyEvent", "Notify"}
# Calls through these owners take message ids, not event ids.
NOT_BUS = {"SocketDispatcher", "LuaHelper"}
# A definition "Name(int id, ...) ... {": the name and the parameter list.
# Parameters may hold one level of parentheses (a member function pointer).
DEFINITION = re.compile(r"\b(\w+)\s*\(((?:[^()]|\([^()]*\))*\bint\s+\w+(?:[^()]|\([^()]*\))*)\)\s*"
                        r"(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>]+\s*)?\{")
INT_PARAM = re.compile(r"(?:^|,)\s*(?:const\s+)?(?:int|int32_t|std::int32_t)\s+(\w+)\s*(?:=[^,]*)?(?=,|$)")
COMMENT = re.compile(r"//[^\n]*|/\*.*?\*/", re.S)
QUOTED = re.compile(r'"(?:\\.|[^"\\\n])*"')


def calls(names):
    """A call of one of `names`, with its owner (if any) and its first argument."""
    alts = "|".join(sorted(map(re.escape, names)))
    return re.compile(r"(?<!\w)(?:(\w+)\s*(?:::|\.|->)\s*)?\b(" + alts +
                      r")\s*(?:<[^<>();]*>)?\s*\(\s*([\w:]+)")


def body(text, brace):
    """The text of the block opening at `brace`."""
    depth = 0
    for i in range(brace, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return text[brace:i + 1]
    return text[brace:]


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        top = rel.split("/")[0]
        if rel != "." and (top in SKIP or top.startswith(".")):
            dirnames[:] = []
            continue
        for name in sorted(filenames):
            if name.endswith((".h", ".cpp")):
                path = os.path.normpath(os.path.join(rel, name))
                if path != HOME:
                    with open(os.path.join(dirpath, name), errors="ignore") as f:
                        # Comments and strings may name ids freely.
                        yield path, QUOTED.sub('""', COMMENT.sub(" ", f.read()))


def wrappers(texts):
    """The bus's names and every function that hands an int parameter on to one of them."""
    names = set(BUS)
    while True:
        found = set()
        pattern = calls(names)
        for text in texts.values():
            for d in DEFINITION.finditer(text):
                if d.group(1) in names or d.group(1) in {"if", "for", "while", "switch", "return"}:
                    continue
                params = set(INT_PARAM.findall(d.group(2)))
                for c in pattern.finditer(body(text, d.end() - 1)):
                    if c.group(1) not in NOT_BUS and c.group(3) in params:
                        found.add(d.group(1))
                        break
        if found <= names:
            return names
        names |= found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    with open(os.path.join(root, HOME)) as f:
        ids = {}
        for name, value in DEFINE.findall(f.read()):
            ids.setdefault(value, []).append(name)
    texts = dict(sources(root))
    names = wrappers(texts)
    pattern = calls(names)
    bad = []
    for path, text in texts.items():
        consts = {const: value for decl in LOCAL.findall(text) for const, value in PAIR.findall(decl) if value in ids}
        for c in pattern.finditer(text):
            owner, fn, arg = c.groups()
            if owner in NOT_BUS:
                continue
            line = text.count("\n", 0, c.start()) + 1
            if arg.isdigit() and arg in ids:
                bad.append(f"{path}:{line}: {fn}({arg}) names a bare event id (EventDefine::{ids[arg][0]})")
            elif arg.isdigit() and fn in BUS:
                # A wrapper's name may be common (Add); the bus's own calls take nothing but event ids.
                bad.append(f"{path}:{line}: {fn}({arg}) names a bare event id (not in EventDefine)")
            elif arg in consts:
                bad.append(f"{path}:{line}: {fn}({arg}): {arg} = {consts[arg]} is EventDefine::{ids[consts[arg]][0]}")
    for line in bad:
        print(line)
    if bad:
        return 1
    print(f"event ids only in EventDefine ({sum(len(v) for v in ids.values())} names; "
          f"bus calls and {len(names - BUS)} wrappers looked at)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
