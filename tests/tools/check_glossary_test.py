#!/usr/bin/env python3
"""Tests of tools/check_glossary.py: which declarations it counts, and what it reports."""

import pathlib
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import check_glossary  # noqa: E402


class DeclaredTypes(unittest.TestCase):
    CASES = [
        ("a definition with a base", "class 炮台 : public engine::Component {\n};", ["炮台"]),
        ("a forward declaration", "class 小球;\nstruct PromptRun;", []),
        ("template parameters", "template <class T, class = void>\nstruct DeepCopier {\n};", ["DeepCopier"]),
        ("a specialisation", "template <class T>\nstruct DeepCopier<std::vector<T>> {\n};", []),
        ("a one-line enumeration", "enum class 属性类型 : int32_t { 攻击力 = 0 };", ["属性类型"]),
        ("a final class", "class HttpTransport final : public BackendTransport {\n};", ["HttpTransport"]),
        (
            "nested types",
            "class Keeper {\n struct Entry {\n  struct Held { int x; };\n };\n enum class Shape { A };\n};",
            ["Keeper", "Keeper::Entry", "Keeper::Entry::Held", "Keeper::Shape"],
        ),
        ("a namespace is no owner", "namespace engine {\nstruct Hash {\n};\n}", ["Hash"]),
        (
            "comments and texts",
            '// class Commented {\n/* struct Block { */\nconst char* k = "class Quoted {";\n',
            [],
        ),
        (
            "a function body in a class",
            "class A {\n void F() { if (x) { y(); } }\n struct B {};\n};\nstruct C {};",
            ["A", "A::B", "C"],
        ),
    ]

    def test_each_case(self):
        for what, header, expected in self.CASES:
            with self.subTest(what):
                self.assertEqual(check_glossary.declared_types(header), expected)


class Problems(unittest.TestCase):
    def make_tree(self, root, glossary, readme=None, volley="[back](glossary.md)\n"):
        (root / "gameplay").mkdir()
        (root / "docs").mkdir()
        (root / "gameplay" / "turret.h").write_text(
            "class 炮台 {\n enum class Mode { A };\n};\n", encoding="utf-8"
        )
        (root / "docs" / "glossary.md").write_text(textwrap.dedent(glossary), encoding="utf-8")
        (root / "docs" / "volley.md").write_text(volley, encoding="utf-8")
        if readme is None:
            readme = "# Game\n\nSee docs/glossary.md and docs/volley.md.\n\n## Playing\n"
        (root / "README.md").write_text(readme, encoding="utf-8")

    COMPLETE = """\
        | Name | Meaning | File |
        |---|---|---|
        | `炮台` | turret | gameplay/turret.h |
        | `炮台::Mode` | its mode | gameplay/turret.h |
        """

    def problems(self, **tree):
        with tempfile.TemporaryDirectory() as tmp:
            root = pathlib.Path(tmp)
            self.make_tree(root, **tree)
            return check_glossary.problems(root)

    def test_complete_tree_passes(self):
        self.assertEqual(self.problems(glossary=self.COMPLETE), [])

    def test_reports(self):
        cases = [
            (
                "a missing nested entry",
                dict(glossary=self.COMPLETE.replace("| `炮台::Mode` | its mode | gameplay/turret.h |\n", "")),
                "no entry for 炮台::Mode (gameplay/turret.h)",
            ),
            (
                "a mention outside the first cell",
                dict(glossary=self.COMPLETE.replace("`炮台::Mode` | its mode", "Mode | `炮台::Mode`")),
                "no entry for 炮台::Mode",
            ),
            (
                "another file",
                dict(glossary=self.COMPLETE.replace("| turret | gameplay/turret.h", "| turret | gameplay/ball.h")),
                "the entry for 炮台 does not name its file gameplay/turret.h",
            ),
            (
                "a link below the first section",
                dict(glossary=self.COMPLETE, readme="# Game\n\n## Docs\n\ndocs/glossary.md docs/volley.md\n"),
                "README.md does not link docs/glossary.md before its first section",
            ),
            (
                "a file that does not exist",
                dict(glossary=self.COMPLETE, volley="`炮台::开火` (gameplay/cannon.cpp)\n"),
                "docs/volley.md names gameplay/cannon.cpp, which does not exist",
            ),
        ]
        for what, tree, expected in cases:
            with self.subTest(what):
                found = self.problems(**tree)
                self.assertTrue(any(expected in line for line in found), found)


if __name__ == "__main__":
    unittest.main()
