"""The countdown rule every level table derives its timers from.

A level's countdown is the time a careful player needs for its work, scaled by an allowance that
tightens from the first level of a mode to its last:

    work seconds = base + perMetre * metres + perLoad * loads
    allowance    = first + (last - first) * (index - 1) / (count - 1)
    countdown    = work seconds * allowance, rounded up to a multiple of 5 s

`metres` is the path the machine drives (the legs between its stops), `loads` the units of work
(a load dug and tipped, a stone or pallet delivered, a piece drilled, a lift set down). Each mode's
constants are written beside its level table. A level with no timer has countdown 0.

Each tool writes its mode's table to tools/countdowns/mode<M>.json; a test recomputes every
countdown from it (the same formula, tests/autopilot/countdown_rule_test.cpp), checks the level
scene's timer agrees, and the autopilot table checks it finishes within 75% of it.
"""
import json
import math
from pathlib import Path

COUNTDOWN_DIR = Path(__file__).resolve().parent / "countdowns"


def allowance(rule, index, count):
    if count <= 1:
        return rule["first"]
    return rule["first"] + (rule["last"] - rule["first"]) * (index - 1) / (count - 1)


def countdown(rule, metres, loads, index, count):
    """Seconds allowed for level `index` (1-based) of `count` with this work."""
    seconds = rule["base"] + rule["perMetre"] * metres + rule["perLoad"] * loads
    return int(5 * math.ceil(seconds * allowance(rule, index, count) / 5 - 1e-9))


def table_file(mode, rule, rows):
    """(path, text) of a mode's countdown table for generated.write_all.

    rows: dicts with level, work (the job in words), metres, loads, timed (bool).
    """
    COUNTDOWN_DIR.mkdir(exist_ok=True)
    count = len(rows)
    levels = []
    for r in rows:
        seconds = countdown(rule, r["metres"], r["loads"], r["level"], count) if r["timed"] else 0
        levels.append({"level": r["level"], "work": r["work"], "metres": round(r["metres"], 1),
                       "loads": r["loads"], "countdown": seconds})
    doc = {"mode": mode, "rule": rule, "levels": levels}
    return COUNTDOWN_DIR / f"mode{mode}.json", json.dumps(doc, indent=1) + "\n"


def seconds_of(table_text, level):
    for row in json.loads(table_text)["levels"]:
        if row["level"] == level:
            return row["countdown"]
    raise KeyError(level)
