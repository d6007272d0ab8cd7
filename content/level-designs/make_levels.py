#!/usr/bin/env python3
"""Writes the level records of locations 2 to 7 from the hand-made design table below.

A field is a list of rows, nine cells each, top row first; a row "*" is nine random-colour
stones. Cells:
  .  empty            ?  random-colour stone   #  static block
  r g b y p  stones (red, green, blue, yellow, pink); R G B Y P the same stone doubled
  n  nestling   o  bomb   k  key   c  chain   i  iron (frog level)   l  lotus
  Ax ball of colour x   Ex egg of colour x   Sx spring of colour x   Vx upright spring
  Mxy many-colour stone of colours x and y   m  mould   Tx  paint pot of colour x
  a "+" after a cell lays a sugar net (grid) over it, "++" two nets.
`mirror=True` in a design draws its field right to left (the same level, dealt other stones).
Stars are not written here: `nestora-levelcheck --calibrate --write` sets them from play,
and this script keeps the stars a record already holds.

usage: make_levels.py LEVELS_DIR   (the content/data/levels folder)
"""
import json
import os
import sys

COLOURS = {"r": "red", "g": "green", "b": "blue", "y": "yellow", "p": "pink"}
PALETTES = {
    3: ["red", "green", "pink"],
    4: ["red", "green", "blue", "yellow"],
    5: ["red", "green", "blue", "yellow", "pink"],
}
# The boosters on offer from the level (counted over the whole game) at which the booster
# catalogue unlocks each ("need"): a level's own list must agree, or a button unlocked by the
# catalogue locks once its count changes.
CATALOGUE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "figures", "boosters.json")
BOOSTER_FROM = sorted((entry["need"], entry["name"]) for entry in json.load(open(CATALOGUE)).values()
                      if entry.get("type") in ("booster", "in_game"))


def cell(token):
    kind, body = token[0], token.rstrip("+")
    grids = len(token) - len(body)
    if kind == ".":
        return None
    if kind == "?":
        rec = {"type": "random_color_stone"}
    elif kind == "#":
        rec = {"type": "static"}
    elif kind in COLOURS:
        rec = {"color": COLOURS[kind], "type": "stone"}
    elif kind.lower() in COLOURS:
        rec = {"color": COLOURS[kind.lower()], "multiply": 2, "type": "stone"}
    elif kind == "n":
        rec = {"type": "nestling"}
    elif kind == "o":
        rec = {"type": "bomb"}
    elif kind == "k":
        rec = {"type": "key"}
    elif kind == "c":
        rec = {"type": "chain"}
    elif kind == "i":
        rec = {"type": "iron"}
    elif kind == "l":
        rec = {"type": "ruby"}
    elif kind == "m":
        rec = {"type": "chestnut"}
    elif kind == "T":
        rec = {"color": COLOURS[body[1]], "type": "paint"}
    elif kind == "A":
        rec = {"color": COLOURS[body[1]], "type": "ball"}
    elif kind == "E":
        rec = {"color": COLOURS[body[1]], "type": "egg"}
    elif kind == "S":
        rec = {"color": COLOURS[body[1]], "type": "spring"}
    elif kind == "V":
        rec = {"color": COLOURS[body[1]], "param": "vertical", "type": "spring"}
    elif kind == "M":
        rec = {"colors": [COLOURS[body[1]], COLOURS[body[2]]], "type": "stone_many_colors"}
    else:
        raise ValueError("unknown cell " + token)
    if grids:
        rec["states"] = ["grid"] * grids
    return rec


def tokens(row):
    if row == "*":
        row = "?" * 9
    out, i = [], 0
    while i < len(row):
        width = {"A": 2, "E": 2, "S": 2, "V": 2, "T": 2, "M": 3}.get(row[i], 1)
        token = row[i:i + width]
        i += width
        while i < len(row) and row[i] == "+":
            token += "+"
            i += 1
        out.append(token)
    if len(out) != 9:
        raise ValueError("a row of %d cells: %s" % (len(out), row))
    return out


def drawn(row_tokens, mirror):
    return list(reversed(row_tokens)) if mirror else row_tokens


def boosters_for(number):
    return [name for start, name in BOOSTER_FROM if number >= start]


def record(number, design, old):
    kind = design["type"]
    rows = design["rows"]
    colours = PALETTES[design.get("colours", 5)]
    rec = {
        "boosters": design.get("boosters", boosters_for(number)),
        "colorCount": len(colours),
        "colors": colours,
        "fieldData": [cell(t) for row in rows for t in drawn(tokens(row), design.get("mirror", False))],
        "hasRocket": design.get("rocket", False) and kind != "yellow",
        "height": len(rows),
        "min_smart": 0,
        "pracentSpecialBlock": design.get("special", 0),
        "randomBlock": design.get("randomBlock", []),
        "starPoints": old.get("starPoints", [3000, 2000, 1000]),
        "static_smart": 0,
        "type": kind,
    }
    if kind in ("blue", "yellow", "pink"):
        rec["eggsCount"] = design["eggs"]
    if kind in ("blue", "yellow", "golden"):
        rec["steps"] = design["steps"]
    if kind == "green":
        rec["blocksPercent"] = design["percent"]
    # useSpecial=False keeps the special blocks to new stones (refills, rising rows).
    if "randomBlock" in design and design.get("useSpecial", True):
        rec["useSpecialBlock"] = True
    return rec


def write(path, rec):
    # One key a line, the field nine cells a line: the form the checker writes back.
    lines = ["{"]
    keys = sorted(rec)
    for n, key in enumerate(keys):
        end = "," if n + 1 < len(keys) else ""
        value = rec[key]
        if key == "fieldData":
            cells = [json.dumps(c, separators=(",", ":"), sort_keys=True) for c in value]
            rows = [", ".join(cells[i:i + 9]) for i in range(0, len(cells), 9)]
            lines.append('  "fieldData": [')
            lines.append(",\n".join("    " + r for r in rows))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (key, json.dumps(value, separators=(",", ":")), end))
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from designs import DESIGNS
    from designs_8_to_13 import DESIGNS as LATER_DESIGNS
    root = sys.argv[1]
    for number, design in sorted({**DESIGNS, **LATER_DESIGNS}.items()):
        loc, n = (number - 1) // 15 + 1, (number - 1) % 15 + 1
        folder = os.path.join(root, "location_%d" % loc)
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "location-%d-level-%d.json" % (loc, n))
        old = json.load(open(path)) if os.path.exists(path) else {}
        write(path, record(number, design, old))


if __name__ == "__main__":
    main()
