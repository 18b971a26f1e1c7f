#!/usr/bin/env python3
"""Checks that the library's folders include one another only downwards.

Every folder of src/ is a floor; a source file may include headers of its own folder, of the folders
beneath it and of include/orvane/. The class folders stand side by side and never include each
other; a floor beneath them includes no public header of a class that another folder defines (the
ground floors would otherwise link and call upwards). Prints each offending include and exits 1.
Argument: the repository's root folder.
"""
import pathlib
import re
import sys

# The floors from the ground up; the class folders share one level.
FLOORS = [
    ["core"],
    ["settings"],
    ["text"],
    ["frame"],
    ["db"],
    ["site"],
    ["contacts", "forms", "reports", "mailmerge", "dedupe", "documents", "utilities",
     "likely_duplicates"],
    ["catalogue"],
]
CLASS_LEVEL = 6
LEVEL = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
DEFINES_CLASS = re.compile(r"\b(\w+)::classInfo\(\)\s*const\s*\{")


def main(root: pathlib.Path) -> int:
    src = root / "src"
    sources = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".hpp"))
    faults = [f"src/{p.name} is outside every folder" for p in src.iterdir() if p.is_file()]
    unknown = sorted({p.relative_to(src).parts[0] for p in sources} - LEVEL.keys())
    faults += [f"src/{folder}/ is no known floor" for folder in unknown]

    # Which folder defines each class with a public header: that folder may include its header.
    public_class_header = {}
    for header in (root / "include" / "orvane").glob("*.hpp"):
        for name in re.findall(r"class ORVANE_EXPORT (\w+)", header.read_text()):
            public_class_header[name] = f"orvane/{header.name}"
    header_owner = {}
    for path in sources:
        for name in DEFINES_CLASS.findall(path.read_text()):
            if name in public_class_header:
                header_owner.setdefault(public_class_header[name], set()).add(
                    path.relative_to(src).parts[0])

    for path in sources:
        folder = path.relative_to(src).parts[0]
        if folder not in LEVEL:
            continue
        for included in INCLUDE.findall(path.read_text()):
            target = included.split("/")[0]
            where = f"{path.relative_to(root)} includes {included}"
            if target == "orvane":
                owners = header_owner.get(included, set())
                if LEVEL[folder] < CLASS_LEVEL and owners and folder not in owners:
                    faults.append(f"{where}: a class family's header on a lower floor")
            elif target == folder or target not in LEVEL:
                continue
            elif LEVEL[target] > LEVEL[folder]:
                faults.append(f"{where}: a floor above its own")
            elif LEVEL[target] == LEVEL[folder]:
                faults.append(f"{where}: another class folder")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
