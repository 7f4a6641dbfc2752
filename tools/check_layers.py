#!/usr/bin/env python3
"""Checks the direction of dependencies by the includes of every floor of the house.

Each library folder may include headers of the folders listed for it (and system headers); a
program folder may include the libraries and its own files, never another program's; the
terminal's headers are included by platform/ alone. Tests, benchmarks and fuzz targets (tests/,
bench/, fuzz/ anywhere) and python/ are callers over everything, checked for the terminal's
headers only; a source file in a folder on no floor is a fault.
Prints every include that breaks a rule, naming the rule, and exits 1 when there is one.
Usage: tools/check_layers.py [REPOSITORY_ROOT]
"""
import pathlib
import re
import sys

# Library floor -> the floors whose headers it may include (its own included). A floor is a
# folder; screen/views is a floor of its own above the screen widgets (screen/).
LIBRARIES = {
    "text": {"text"},
    "platform": {"platform", "text"},
    "charts": {"charts", "platform", "text"},
    "data": {"data", "text"},
    "systems": {"systems", "data", "text"},
    "tester": {"tester", "systems", "data", "text"},
    "analysis": {"analysis", "data", "text"},
    "results": {"results", "systems", "data", "text"},
    "sweeps": {"sweeps", "tester", "analysis", "systems", "data", "text"},
    "exports": {"exports", "results", "analysis", "systems", "data", "text"},
    "screen": {"screen", "platform", "text"},
    "screen/views": {"screen/views", "screen", "charts", "platform", "systems", "data", "text"},
}
# The program folders: each may include every library and its own files.
PROGRAMS = {"builder", "simrun", "reports", "startup", "mainmenu", "tools/dataload", "screen/demo"}
# Callers over everything: not fenced (terminal headers aside). The top-level folders, and the
# tests, benchmarks and fuzz targets inside any floor.
CALLERS = {"tests", "fuzz", "bench", "python"}
CALLERS_INSIDE = {"tests", "fuzz", "bench"}
TERMINAL_HEADERS = {"termios.h", "sys/ioctl.h", "pty.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
FLOORS = sorted(set(LIBRARIES) | PROGRAMS, key=len, reverse=True)


def is_caller(rel_path: str) -> bool:
    parts = rel_path.split("/")
    return parts[0] in CALLERS or bool(CALLERS_INSIDE & set(parts[:-1]))


def floor_of(rel_path: str) -> str | None:
    """The floor a file or header lies in; None for a caller, a test or an unknown folder."""
    if is_caller(rel_path):
        return None
    for floor in FLOORS:
        if rel_path.startswith(floor + "/"):
            return floor
    return None


def include_fault(folder: str, header: str) -> str | None:
    """Why folder may not include header, or None when it may."""
    target = floor_of(header)
    if folder in LIBRARIES:
        if target not in LIBRARIES[folder]:
            allowed = ", ".join(sorted(LIBRARIES[folder]))
            return f"{folder}/ may include only {allowed}"
        return None
    if folder in PROGRAMS and target in PROGRAMS and target != folder:
        return f"the program {folder}/ may not include another program's files ({target}/)"
    if folder in PROGRAMS and is_caller(header):
        return f"the program {folder}/ may not include test or caller files"
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(root.rglob("*")):
        rel = path.relative_to(root)
        if path.suffix not in {".h", ".cpp"} or rel.parts[0] == "build":
            continue
        folder = floor_of(rel.as_posix())
        if folder is None and not is_caller(rel.as_posix()):
            faults.append(f"{rel}: {rel.parts[0]}/ lies on no floor: give it one in "
                          "tools/check_layers.py")
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, header = m.groups()
            if kind == "<" and header in TERMINAL_HEADERS and rel.parts[0] != "platform":
                faults.append(f"{rel}:{number}: <{header}>: only platform/ knows the terminal")
            if kind == '"' and folder is not None and "/" in header:
                fault = include_fault(folder, header)
                if fault:
                    faults.append(f'{rel}:{number}: "{header}": {fault}')
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
