#!/usr/bin/env python3
"""Checks the direction of dependencies by the includes of the library folders.

Each library folder may include headers of the folders listed for it (and system headers); the
terminal's headers are included by platform/ alone. Prints every include that breaks a rule and
exits 1 when there is one. Usage: tools/check_layers.py [REPOSITORY_ROOT]
"""
import pathlib
import re
import sys

# Folder -> the folders whose headers it may include (its own included).
ALLOWED = {
    "text": {"text"},
    "platform": {"platform", "text"},
    "charts": {"charts", "platform", "text"},
    "data": {"data", "text"},
    "systems": {"systems", "data", "text"},
    "tester": {"tester", "systems", "data", "text"},
    "analysis": {"analysis", "data", "text"},
}
TERMINAL_HEADERS = {"termios.h", "sys/ioctl.h", "pty.h"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in {".h", ".cpp"} or "build" in path.relative_to(root).parts[:1]:
            continue
        rel = path.relative_to(root)
        folder = rel.parts[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, header = m.groups()
            if kind == "<" and header in TERMINAL_HEADERS and folder != "platform":
                faults.append(f"{rel}:{number}: <{header}>: only platform/ knows the terminal")
            if kind == '"' and folder in ALLOWED and "/" in header:
                target = header.split("/", 1)[0]
                if target not in ALLOWED[folder]:
                    allowed = ", ".join(sorted(ALLOWED[folder]))
                    faults.append(f'{rel}:{number}: "{header}": {folder}/ may include only '
                                  f"{allowed}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
