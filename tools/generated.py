"""Writes generated content files, or with --check only says which are out of date (CTest runs
the check, so a table edited without running its tool fails)."""
import sys
from pathlib import Path


def write_all(files, tool):
    """files: (path, text) pairs. Returns the exit status: 1 when --check found stale files."""
    check = "--check" in sys.argv[1:]
    stale = []
    for path, text in files:
        path = Path(path)
        if path.exists() and path.read_text() == text:
            continue
        if check:
            stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        print(f"out of date (run {tool}):", " ".join(stale))
        return 1
    return 0
