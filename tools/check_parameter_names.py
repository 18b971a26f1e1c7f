#!/usr/bin/env python3
"""Checks that each late-bound member names its parameters as the typed method declares them.

A named call (Object::invokeNamed, the Python module's keywords, a script's "named") finds its
parameter by the name the class registers; a registered name list that has two names swapped
would bind each value to the other parameter without any error. The compiler checks the number of
names; this check reads every member binding under src/ and compares its names, in order, with the
parameter names of the method's declaration in its header (for a checked public member,
`Checked<&C::work> Name{this};`, the declaration of the member function it stands for). Prints
each mismatch and exits 1. Argument: the repository's root folder.
"""
import pathlib
import re
import sys

BINDING = re.compile(r'\.(?:method|readOnlyProperty)\(\s*"(\w+)",\s*&(\w+)::(\w+)\s*([,)])')
ALIAS = re.compile(r"using (\w+) = (\w+);")
CHECKED = re.compile(r"\bChecked<&(\w+)::(\w+)>\s+(\w+)\s*\{")
CLASS = re.compile(r"^(?:class|struct) (?:ORVANE_EXPORT )?(\w+)\b[^;]*\{", re.MULTILINE)


def strip_comments(text: str) -> str:
    return re.sub(r"//[^\n]*", "", text)


def closing(text: str, start: int) -> int:
    """The index of the parenthesis that closes the one opened just before start."""
    depth = 1
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    raise ValueError("unbalanced parentheses")


def split_top(text: str) -> list:
    parts, depth, current = [], 0, ""
    for c in text:
        if c in "<([{":
            depth += 1
        elif c in ">)]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(current)
            current = ""
        else:
            current += c
    if current.strip():
        parts.append(current)
    return parts


def declared_parameters(headers: list) -> dict:
    """(class, method) -> the parameter names of its declaration."""
    found, checked = {}, {}
    for header in headers:
        text = strip_comments(header.read_text())
        classes = [(m.start(), m.group(1)) for m in CLASS.finditer(text)]
        for match in re.finditer(r"\b(\w+)\(", text):
            owner = [name for start, name in classes if start < match.start()]
            if not owner:
                continue
            end = closing(text, match.end())
            if not re.match(r"\s*(const\s*)?(override\s*)?[;{]", text[end + 1:]):
                continue
            names = []
            for parameter in split_top(text[match.end():end]):
                words = re.findall(r"\w+", parameter.split("=")[0])
                if words:
                    names.append(words[-1])
            found.setdefault((owner[-1], match.group(1)), names)
        for match in CHECKED.finditer(text):
            owner, work, public = match.groups()
            checked[(owner, public)] = (owner, work)
    return {key: found.get(checked.get(key, key)) for key in set(found) | set(checked)}


def main(root: pathlib.Path) -> int:
    headers = list((root / "include" / "orvane").glob("*.hpp")) + list(
        (root / "src").rglob("*.hpp"))
    declared = declared_parameters(headers)
    faults, checked = [], 0
    for path in sorted((root / "src").rglob("*.cpp")) + sorted((root / "src").rglob("*.hpp")):
        text = strip_comments(path.read_text())
        aliases = dict(ALIAS.findall(text))
        for match in BINDING.finditer(text):
            member, owner, method, after = match.groups()
            owner = aliases.get(owner, owner)
            names = []
            if after == ",":
                end = closing(text, match.start() + text[match.start():].index("(") + 1)
                listed = text[match.end():end].strip()
                # A name list kept in a constant for several members.
                kept = re.search(r"\bauto %s\s*=([^;]*);" % re.escape(listed), text)
                if re.fullmatch(r"\w+", listed) and kept:
                    listed = kept.group(1)
                names = re.findall(r'"(\w+)"', listed)
            expected = declared.get((owner, method))
            if expected is None:
                faults.append(f"{path.relative_to(root)}: no declaration of {owner}::{method}")
            elif names != expected:
                faults.append(f"{path.relative_to(root)}: {member} names {names}, "
                              f"{owner}::{method} declares {expected}")
            checked += 1
    if checked == 0:
        faults.append("no member binding found")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
