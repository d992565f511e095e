#!/usr/bin/env python3
"""Keeps docs/glossary.md complete.

Every class, struct and enumeration that a header of the game's folders defines must have a row in one of
the glossary's tables: its name (nested ones as Owner::Name) in a code span of the row's first cell, and its
header's path somewhere in the row. The README must link the glossary and the volley walk-through before its
first section, and every file path that those two pages name must exist.

Usage: check_glossary.py [ROOT]   (ROOT defaults to the checkout this script sits in)
Exits 1 after one line per problem.
"""

import pathlib
import re
import sys

FOLDERS = ("core", "online", "gameplay", "skills", "ui")
GLOSSARY = "docs/glossary.md"
PAGES = (GLOSSARY, "docs/volley.md")

# A definition: the keyword, the name, then a base clause or the body. Template parameters ("class T>",
# "class = void") and forward declarations ("class 小球;") are followed by something else; a specialisation
# ("struct Serde<X> {") by "<", so it is not a new name.
_DEFINITION = re.compile(
    r"\b(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?([^\W\d]\w*)\s*(?:final\s*)?"
    r"(?=[:{])"
)
_PATH = re.compile(
    r"\b(?:core|online|gameplay|skills|ui|engine|content|tools|tests|server|bench|docs)/[\w./-]*\w\."
    r"(?:h|cpp|json|md|py|sh|txt)\b"
)


def strip_comments_and_literals(text):
    """The text with comments and string and character literals blanked, positions kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_types(text):
    """The names of the classes, structs, unions and enumerations the header text defines, in order; nested
    ones qualified by their owners (Owner::Name)."""
    code = strip_comments_and_literals(text)
    # Where each definition's body opens; a match whose base clause ends in ";" is no definition.
    bodies = {}
    for m in _DEFINITION.finditer(code):
        if code.startswith("::", m.end()):
            continue
        brace = code.find("{", m.end())
        semicolon = code.find(";", m.end())
        if brace < 0 or (0 <= semicolon < brace):
            continue
        bodies[brace] = (m.start(), m.group(1))
    starts = sorted((start, brace, name) for brace, (start, name) in bodies.items())
    def qualified(name):
        owner = next((o for o in reversed(stack) if o), None)
        return owner + "::" + name if owner else name

    names = []
    stack = []  # for each open brace, the qualified name of the type whose body it opens, or None
    k = 0
    for pos, c in enumerate(code):
        while k < len(starts) and starts[k][0] == pos:
            names.append(qualified(starts[k][2]))
            k += 1
        if c == "{":
            entry = bodies.get(pos)
            stack.append(qualified(entry[1]) if entry else None)
        elif c == "}" and stack:
            stack.pop()
    return names


def headers(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*.h")):
            yield path.relative_to(root).as_posix(), path.read_text(encoding="utf-8")


def _entry_name(span):
    """`InstanceBase<T>` and `Instance()` name InstanceBase and Instance."""
    return re.sub(r"\(.*\)$", "", re.sub(r"<[^<>]*>", "", span)).strip()


def glossary_rows(text):
    """Entry name -> the whole row, for every table row of the glossary."""
    rows = {}
    for line in text.splitlines():
        if not line.startswith("|"):
            continue
        cells = line.strip().strip("|").split("|")
        if not cells or set(cells[0].strip()) <= set("-: "):
            continue
        for span in re.findall(r"`([^`]+)`", cells[0]):
            rows.setdefault(_entry_name(span), line)
    return rows


def problems(root):
    root = pathlib.Path(root)
    found = []
    glossary_path = root / GLOSSARY
    if not glossary_path.is_file():
        return [GLOSSARY + " is missing"]
    rows = glossary_rows(glossary_path.read_text(encoding="utf-8"))
    for header, text in headers(root):
        for name in declared_types(text):
            row = rows.get(name)
            if row is None:
                found.append(f"{GLOSSARY} has no entry for {name} ({header})")
            elif header not in row:
                found.append(f"{GLOSSARY}: the entry for {name} does not name its file {header}")
    readme = root / "README.md"
    if readme.is_file():
        top = re.split(r"^## ", readme.read_text(encoding="utf-8"), maxsplit=1, flags=re.M)[0]
        for page in PAGES:
            if page not in top:
                found.append(f"README.md does not link {page} before its first section")
    for page in PAGES:
        path = root / page
        if not path.is_file():
            found.append(page + " is missing")
            continue
        for named in sorted(set(_PATH.findall(path.read_text(encoding="utf-8")))):
            if not (root / named).is_file():
                found.append(f"{page} names {named}, which does not exist")
    return found


def main(argv):
    root = pathlib.Path(argv[1]) if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = problems(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} problem(s) with {GLOSSARY} and the pages it goes with")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
