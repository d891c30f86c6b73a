#!/usr/bin/env python3
"""The child-path check on a small tree: a row whose level sits under its
badge is looked up at the badge's path, and at the bare name."""
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_child_paths  # noqa: E402

ROW = {"name": "FriendRow", "components": [{"type": "FriendRow"}],
       "children": [{"name": "LvBg", "children": [{"name": "Lv"}]}, {"name": "Name"}]}


class ChildPaths(unittest.TestCase):
    def tree(self, source):
        d = tempfile.mkdtemp()
        os.makedirs(os.path.join(d, "content", "templates", "ui"))
        os.makedirs(os.path.join(d, "screens", "social"))
        with open(os.path.join(d, "content", "templates", "ui", "FriendRow.prefab"), "w") as f:
            json.dump(ROW, f)
        with open(os.path.join(d, "screens", "social", "FriendRow.cpp"), "w") as f:
            f.write(source)
        return d

    def test_cases(self):
        cases = [
            ("the badge's path", 'void FriendRow::Awake() {\n  Lv = Part<engine::Text>(self, "LvBg/Lv");\n}\n', 0),
            ("the bare name", 'void FriendRow::Awake() {\n  Lv = Part<engine::Text>(self, "Lv");\n}\n', 1),
            ("a find on the own object", 'void FriendRow::Start() {\n  auto* n = GetSceneObject().Find("Nme");\n}\n', 1),
            ("a find on another object is not the row's",
             'void FriendRow::Start() {\n  auto* n = ChatBtn->GetSceneObject().Find("RedPoint");\n}\n', 0),
            ("a class no layout carries", 'void Other::Awake() {\n  auto* n = self.Find("Lv");\n}\n', 0),
        ]
        for name, source, broken in cases:
            with self.subTest(name):
                problems = check_child_paths.broken_paths(self.tree(source))
                self.assertEqual(len(problems), broken, problems)


if __name__ == "__main__":
    unittest.main()
