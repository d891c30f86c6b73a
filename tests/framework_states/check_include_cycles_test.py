#!/usr/bin/env python3
"""Small trees through the include-cycle check: each case lists its files and
what they include, and whether the check must pass."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_include_cycles.py")

# A stand-in for the table generator: writes one record header that includes
# what the real records include, the table reader.
GENERATOR = """import os, sys
out = sys.argv[sys.argv.index("--out") + 1]
os.makedirs(out, exist_ok=True)
open(os.path.join(out, "CSVItem.h"), "w").write('#include "reader/r/Reader.h"\\n')
"""

CASES = [
    # name, {file: [included files] or its text}, passes
    ("layers that point one way",
     {"low/a/A.h": [], "high/b/B.h": ["low/a/A.h"], "high/c/C.cpp": ["high/b/B.h", "low/a/A.h"]}, True),
    ("two subfolders that include each other",
     {"low/a/A.h": ["high/b/B.h"], "high/b/B.h": ["low/a/A.h"]}, False),
    ("a circle of three subfolders",
     {"x/a/A.h": ["y/b/B.h"], "y/b/B.h": ["z/c/C.h"], "z/c/C.h": ["x/a/A.h"]}, False),
    # No subfolder circle, yet the two top folders lean on each other.
    ("top folders that include each other through different subfolders",
     {"city/ground/G.h": ["items/kinds/K.h"], "items/kinds/K.h": [],
      "items/drag/D.h": ["city/camera/C.h"], "city/camera/C.h": []}, False),
    ("the framework's states over what stands on the framework's core",
     {"framework/core/E.h": [], "framework/states/S.cpp": ["ui/manager/M.h"],
      "ui/manager/M.h": ["framework/core/E.h"]}, True),
    ("the framework's core leaning on a folder above it",
     {"framework/core/E.h": ["ui/manager/M.h"], "ui/manager/M.h": ["framework/utils/U.h"],
      "framework/utils/U.h": []}, False),
    ("includes of files outside the tree do not count",
     {"low/a/A.h": ["high/b/Missing.h"], "high/b/B.h": ["low/a/A.h"]}, True),
    ("tests may include any folder",
     {"low/a/A.h": [], "high/b/B.h": ["low/a/A.h"], "tests/low/T.cpp": ["high/b/B.h"],
      "tests/high/U.cpp": ["low/a/A.h"]}, True),
    ("generated headers count as their folder's files",
     {"tables/gen_tables.py": GENERATOR, "tables/schema.txt": "",
      "reader/r/Reader.h": [], "assets/core/A.cpp": ["tables/CSVItem.h"]}, True),
    ("a reader that includes the records generated over it",
     {"tables/gen_tables.py": GENERATOR, "tables/schema.txt": "",
      "reader/r/Reader.h": ["assets/core/A.h"], "assets/core/A.h": ["tables/CSVItem.h"]}, False),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, includes in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                if isinstance(includes, str):
                    f.write(includes)
                else:
                    f.write("#pragma once\n" + "".join(f'#include "{inc}"\n' for inc in includes))
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


def main():
    failed = 0
    for name, files, passes in CASES:
        code, out = run(files)
        if (code == 0) != passes:
            failed += 1
            print(f"FAIL {name}: expected {'pass' if passes else 'a cycle'}, got exit {code}\n{out}")
    print(f"{len(CASES) - failed} of {len(CASES)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
