"""Writes level records from hand-drawn designs.

A design module lists one entry per level: its goal, colours, boosters and the field drawn row by row,
nine cells a row, one token a cell (the legend below). `write_location` turns a location's entries into
content/data/levels/location_L/location-L-level-n.json with placeholder stars; the level checker's
`--calibrate --write` sets the stars afterwards from its games.

Cell tokens (a trailing "+" lays a grid over the cell, "++" two grids):
  .        a stone of a colour drawn at the start (random_color_stone)
  r g b y p          a red / green / blue / yellow / pink stone; capitals double it (multiply 2)
  _        an empty cell               #   a static block
  n        a nestling                  e<c> an egg of colour c
  o<c>     a ball of colour c          *   a bomb
  k        a key                       z   a chain
  s<c>     a spring of colour c        v<c> an upright spring of colour c
  f        a frog block (iron)         l   a lotus (ruby)
  m        a mould                     t<c> a paint pot of colour c
  w<c><c>  a many-colour stone         q   an empty cage
"""

import json
import os
import sys

COLOURS = {"r": "red", "g": "green", "b": "blue", "y": "yellow", "p": "pink"}
ORDER = ["red", "green", "blue", "yellow", "pink"]
PLACEHOLDER_STARS = [3000, 2000, 1000]


def cell(token):
    grids = 0
    while token.endswith("+"):
        grids += 1
        token = token[:-1]
    c = body(token)
    if c is not None and grids:
        c["states"] = ["grid"] * grids
    return c


def body(token):
    head, rest = token[0], token[1:]
    if token == ".":
        return {"type": "random_color_stone"}
    if token == "_":
        return None
    if token == "#":
        return {"type": "static"}
    if head.lower() in COLOURS and not rest:
        c = {"color": COLOURS[head.lower()], "type": "stone"}
        if head.isupper():
            c["multiply"] = 2
        return c
    simple = {"n": "nestling", "*": "bomb", "k": "key", "z": "chain", "f": "iron", "l": "ruby",
              "m": "chestnut", "q": "empty_box"}
    if head in simple and not rest:
        return {"type": simple[head]}
    coloured = {"e": "egg", "o": "ball", "s": "spring", "v": "spring", "t": "paint"}
    if head in coloured and len(rest) == 1 and rest in COLOURS:
        c = {"color": COLOURS[rest], "type": coloured[head]}
        if head == "v":
            c["param"] = "vertical"
        return c
    if head == "w" and len(rest) == 2 and all(x in COLOURS for x in rest):
        return {"colors": [COLOURS[x] for x in rest], "type": "stone_many_colors"}
    raise ValueError("unknown cell token " + repr(token))


def field(rows):
    cells = []
    for r, row in enumerate(rows):
        tokens = row.split()
        if len(tokens) != 9:
            raise ValueError("row %d has %d cells: %r" % (r, len(tokens), row))
        cells.extend(cell(t) for t in tokens)
    return cells


def record(design):
    kind = design["type"]
    rows = design["rows"]
    colours = ORDER[: design.get("colors", 5)]
    out = {
        "type": kind,
        "height": len(rows),
        "fieldData": field(rows),
        "colors": colours,
        "colorCount": len(colours),
        "starPoints": PLACEHOLDER_STARS,
        "boosters": design["boosters"],
        "hasRocket": design.get("rocket", False),
        "randomBlock": design.get("special", []),
        "pracentSpecialBlock": design.get("chance", 0),
        "min_smart": design.get("min_smart", 0),
        "static_smart": 0,
    }
    if design.get("use_special"):
        out["useSpecialBlock"] = True
    if kind in ("blue", "yellow", "golden"):
        out["steps"] = design["steps"]
    if kind in ("blue", "yellow", "pink"):
        out["eggsCount"] = design["eggs"]
    if kind == "green":
        out["blocksPercent"] = design["percent"]
    if kind == "yellow" and (len(rows) > 8 or out["hasRocket"]):
        raise ValueError("a yellow level has at most 8 rows and no rocket")
    return out


def dump(rec):
    """One key a line, the field nine cells a line (the level checker writes the same form)."""
    lines = ["{"]
    keys = sorted(rec)
    for i, key in enumerate(keys):
        comma = "," if i + 1 < len(keys) else ""
        value = rec[key]
        if key == "fieldData":
            lines.append('  "fieldData": [')
            rows = [value[j: j + 9] for j in range(0, len(value), 9)]
            for r, row in enumerate(rows):
                text = ", ".join(json.dumps(c, sort_keys=True, separators=(",", ":")) for c in row)
                lines.append("    " + text + ("," if r + 1 < len(rows) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append("  %s: %s%s" % (json.dumps(key), json.dumps(value, separators=(",", ":")), comma))
    lines.append("}")
    return "\n".join(lines) + "\n"


def write_location(location, designs, root, only=None):
    if len(designs) != 15:
        raise ValueError("location %d has %d designs, not 15" % (location, len(designs)))
    folder = os.path.join(root, "location_%d" % location)
    os.makedirs(folder, exist_ok=True)
    for n, design in enumerate(designs, start=1):
        name = "location-%d-level-%d" % (location, n)
        if only and name not in only:
            continue
        path = os.path.join(folder, name + ".json")
        rec = record(design)
        if os.path.exists(path) and not design.get("restar"):
            # Stars calibrated earlier stay until the design asks for new ones.
            with open(path) as f:
                old = json.load(f)
            rec["starPoints"] = old.get("starPoints", PLACEHOLDER_STARS)
        with open(path, "w") as f:
            f.write(dump(rec))


def main(designs_by_location):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels")
    only = set(sys.argv[1:])
    for location, designs in sorted(designs_by_location.items()):
        write_location(location, designs, os.path.normpath(root), only)
