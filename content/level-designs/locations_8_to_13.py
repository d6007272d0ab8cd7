"""The designs of locations 8 to 13 (levels 106 to 195 of the game).

Run `python3 content/level-designs/locations_8_to_13.py [location-L-level-n ...]` to write the records
(all of them, or the named ones), then calibrate their stars with the level checker.
Each location opens gently and ends on its hardest level; obstacles and goals tighten from one
location to the next. Mould first appears on level 151, paint on 166, double grids on 121.
"""

from levels import main

# Boosters the player owns by now; levels with chains offer the key as well.
B = ["pick", "ball", "nippers", "petard", "spring", "stepCancel", "rainbow"]
BK = B + ["key"]
NEST = [{"data": {"type": "nestling"}, "chance": 100}]


def green(rows, percent, colors=5, boosters=B, **kw):
    return dict(type="green", rows=rows, percent=percent, colors=colors, boosters=boosters, **kw)


def pink(rows, eggs, colors=5, boosters=B, **kw):
    return dict(type="pink", rows=rows, eggs=eggs, colors=colors, boosters=boosters, **kw)


def blue(rows, steps, eggs, colors=5, boosters=B, **kw):
    return dict(type="blue", rows=rows, steps=steps, eggs=eggs, colors=colors, boosters=boosters, **kw)


def yellow(rows, steps, eggs, colors=5, boosters=B, **kw):
    return dict(type="yellow", rows=rows, steps=steps, eggs=eggs, colors=colors, boosters=boosters, **kw)


def golden(rows, steps, colors=5, boosters=B, **kw):
    return dict(type="golden", rows=rows, steps=steps, colors=colors, boosters=boosters, **kw)


# Location 8: every kind met so far comes back together; four colours at first, five from level 5.
LOCATION_8 = [
    # 106: a gentle green field with a band of grids
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".+ .+ . . . . . .+ .+",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], percent=70, colors=4),
    # 107: pink, two nestlings over a soft bed
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . ey . . . eb . .",
        ". . . . . . . . .",
        ". . . n . n . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1, colors=4),
    # 108: blue with springs at hand
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". sr . . . . . sg .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . n . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=1, colors=4),
    # 109: golden, a frog block or two in the way
    golden([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . f . f . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], steps=28, colors=4),
    # 110: yellow, rising rows bring a nestling or two
    yellow([
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=30, eggs=2, special=NEST, chance=3),
    # 111: green with keys and chains
    green([
        ". . . . k . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z . . # # # . . z",
    ], percent=75, boosters=BK),
    # 112: pink with lotus flowers
    pink([
        ". . . . . . . . .",
        ". . . . l . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". l . . . . . l .",
        ". . . . . . . . .",
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 113: blue with eggs under grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". er+ . . . . . eg+ .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ".+ .+ . . . . . .+ .+",
        ". . . . . . . . .",
    ], steps=30, eggs=1),
    # 114: green, many-colour stones in a cross
    green([
        ". . . . . . . . .",
        ". . . . wrg . . . .",
        ". . . . . . . . .",
        ". . . . wby . . . .",
        ". wpr . wgb . wyp . wrb .",
        ". . . . wpg . . . .",
        ". . . . . . . . .",
        ". . . . wry . . . .",
        ". . . . . . . . .",
    ], percent=80),
    # 115: yellow with bombs
    yellow([
        ". n . . . . . n .",
        ". . . * . * . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=2, special=NEST, chance=4),
    # 116: golden, frog blocks and upright springs
    golden([
        ". . . . . . . . .",
        ". . . f . f . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . f . f . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# # . . . . . # #",
    ], steps=22),
    # 117: pink behind chains, with a key to open them
    pink([
        ". . . . . . . . .",
        ". . . . k . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z z . . . . . z z",
    ], eggs=1, boosters=BK),
    # 118: blue, grids and balls
    blue([
        ". . . . . . . . .",
        ". . . . or . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ".+ . .+ . .+ . .+ . .+",
        ". . . . . . . . .",
        ". ob . . . . . oy .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=1),
    # 119: green, grids over doubled stones and a static frame
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
        ". . R+ . . . G+ . .",
        ". . . . . . . . .",
        ". . B+ . . . Y+ . .",
        "# . . . . . . . #",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=85),
    # 120: blue, the location's last test: three nestlings, fewer moves
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . * . * . . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ".+ .+ . . . . . .+ .+",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], steps=34, eggs=1),
]

# Location 9: double grids come in (level 121) and stay; five colours throughout.
LOCATION_9 = [
    # 121: the double grid. Only red, green and pink fall at random, so the framed yellow and blue groups
    # of exactly five are the only ones; fifteen fixed stones under double grids lie around them.
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "r++ g++ p++ r++ g++ p++ r++ g++ p++",
        "y y y y y r b b b",
        "g++ p++ r++ g++ p++ r b b p++",
        ". . . . . g g g .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=65, colors=3),
    # 122: blue, a band of grids near the floor
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ".+ . .+ . .+ . .+ . .+",
        ". . . . . . . . .",
    ], steps=30, eggs=1, colors=4),
    # 123: pink, a nest walled by grids
    pink([
        ". . . . . . . . .",
        ". . .+ . . . .+ . .",
        ". . .+ . . . .+ . .",
        ". . .++ . . . .++ . .",
        ". . . . . . . . .",
        ". . . n . n . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1, colors=4),
    # 124: yellow with eggs
    yellow([
        ". . . . . . . . .",
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . ep . . . eg . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=30, eggs=2, special=NEST, chance=3),
    # 125: golden, a frog block on each side
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". . f . . . f . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=30),
    # 126: green, double grids in a diamond
    green([
        ". . . . . . . . .",
        ". . . . .++ . . . .",
        ". . . .++ . .++ . . .",
        ". . .++ . . . .++ . .",
        ". . . .++ . .++ . . .",
        ". . . . .++ . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=75),
    # 127: blue with springs under grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". sg+ . . . . . sp+ .",
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . . vy . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=1),
    # 128: pink, lotus and bombs
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". * . . l . . * .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], eggs=1),
    # 129: yellow, double grids in the rising rows' way
    yellow([
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . . . . . . . .++",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=2, special=NEST, chance=4),
    # 130: green, chains behind a double-grid band
    green([
        ". . . . k . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ .++ . . . . . .++ .++",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        "z z . . . . . z z",
    ], percent=80, boosters=BK),
    # 131: golden with static ledges
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . f . . . #",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". f . . . . . f .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28),
    # 132: blue, many-colour stones and a ball
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". wrg . . . . . wby .",
        ". . n . . . n . .",
        ". . . . or . . . .",
        ". wpg . . . . . wry .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=1),
    # 133: pink, three nestlings over double grids
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . .++ . .++ . .++ . .++",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=2),
    # 134: yellow, bombs and a spring
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . * . . . * . .",
        ". . . . sb . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2, special=NEST, chance=4),
    # 135: blue, the location's last test: three nestlings behind double grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ .++ . . . . . .++ .++",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . .++ . .++ . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2),
]

# Location 10: cages and locked cells join the obstacles; goals tighten.
LOCATION_10 = [
    # 136: pink, an easy start with cages to catch the nestlings' fall
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . n . n . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1, colors=4),
    # 137: green with a locked ring in the middle
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . # . # . . .",
        ". . . . . . . . .",
        ". . . # . # . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=75, colors=4),
    # 138: blue, springs both ways
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". sr . . vg . . sb .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=1),
    # 139: yellow with a lotus
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . . l . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=2, special=NEST, chance=4),
    # 140: golden, frog blocks in a V
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". f . . . . . f .",
        ". . f . . . f . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], steps=28),
    # 141: pink, chains hold the middle
    pink([
        ". . . . . . . . .",
        ". . . . k . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . z . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1, boosters=BK),
    # 142: green, grids and double grids in stripes
    green([
        ". . . . . . . . .",
        ".+ .+ .+ .+ .+ .+ .+ .+ .+",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . .++ . .++ . .++ . .++",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=75),
    # 143: blue, eggs between bombs
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". * ey . . . eb * .",
        ". . . . . . . . .",
        ". . . n . n . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=1),
    # 144: yellow, many-colour stones rise with the rows
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . wrg . . . wby . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2, special=NEST, chance=4),
    # 145: golden, a static shelf to roll over
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . f . f . f . .",
        ". . . . . . . . .",
        "# # . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26),
    # 146: pink, three nestlings and grids
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". .+ . .+ . .+ . .+ .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 147: green, keys, chains and doubled stones
    green([
        ". . . k . k . . .",
        ". . . . . . . . .",
        ". . R . . . G . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . B . . . Y . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        "z z . . . . . z z",
    ], percent=75, boosters=BK),
    # 148: blue, grids over a ball row
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". n . . n . . n .",
        ". or+ . . og+ . . ob+ .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".+ .+ . . . . . .+ .+",
        ". . . . . . . . .",
    ], steps=30, eggs=1),
    # 149: yellow, three nestlings to bring down
    yellow([
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . .++ . . . . .",
        ". . . . . . . . .",
        ".+ . . . . . . . .+",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=3, special=NEST, chance=5),
    # 150: green, the location's last test: a high goal on a crowded field
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . .++ . . . .++ . #",
        ". . . . . . . . .",
        ". .+ . . * . . .+ .",
        ". . . . . . . . .",
        "# . .++ . . . .++ . #",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=85),
]

# Location 11: the mould (level 151) spreads over everything from here on.
LOCATION_11 = [
    # 151: the mould. Three moulds side by side; one tap clears them before they spread.
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . m m m . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=2, colors=4),
    # 152: blue, two mould pairs
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". m . . . . . m .",
        ". m . . . . . m .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=1, colors=4),
    # 153: green, a lone mould in each corner
    green([
        "m . . . . . . . m",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "m . . . . . . . m",
    ], percent=75),
    # 154: yellow, mould rising with the rows
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . m m . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=2, special=NEST, chance=4),
    # 155: golden, frog blocks and a static gate
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". . f . . . f . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
        ". . . . f . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26),
    # 156: pink, mould under grids and a lotus
    pink([
        ". . . . . . . . .",
        ". . . . l . . . .",
        ". . . . . . . . .",
        ". . m+ . . . m+ . .",
        ". . . . . . . . .",
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 157: blue, springs to cut the mould
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . m . . . .",
        ". sy . . . . . sr .",
        ". n . . n . . n .",
        ". . . . m . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2),
    # 158: green, mould among doubled stones
    green([
        ". . . . . . . . .",
        ". R . . . . . G .",
        ". . . . m . . . .",
        ". . . . . . . . .",
        ". m . . . . . m .",
        ". . . . . . . . .",
        ". . . . m . . . .",
        ". B . . . . . Y .",
        ". . . . . . . . .",
    ], percent=75),
    # 159: yellow, bombs against the mould
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . * . m . * . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2, special=NEST, chance=4),
    # 160: golden, a narrow start
    golden([
        "_ _ _ _ _ _ _ _ _",
        "# . . . . . . . #",
        ". . . . . . . . .",
        ". f . f . f . f .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26),
    # 161: blue, mould behind double grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . . . . . . . .++",
        ". n . . n . . n .",
        ". . . m . m . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=27, eggs=1),
    # 162: pink, chains and mould
    pink([
        ". . . . . . . . .",
        ". . . . k . . . .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z z . . . . . z z",
    ], eggs=2, boosters=BK),
    # 163: green, many-colour stones against four moulds
    green([
        ". . . . . . . . .",
        ". . wrg . . . wby . .",
        ". . . . m . . . .",
        ". . . m . m . . .",
        ". . . . m . . . .",
        ". . wpb . . . wgy . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=80),
    # 164: yellow, three nestlings and mould
    yellow([
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=3, special=NEST, chance=5),
    # 165: blue, the location's last test: mould on every side
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        "m . . . . . . . m",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . m . m . . .",
        ". . . . . . . . .",
        "m . . . . . . . m",
        ". . . . . . . . .",
    ], steps=30, eggs=1),
]

# Location 12: paint pots (level 166) turn stones to their colour.
LOCATION_12 = [
    # 166: the paint. Two pots, a red one and a blue one, on an open field.
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . tr . . . tb . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=70, colors=4),
    # 167: pink with paint
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". tg . . . . . ty .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1, colors=4),
    # 168: blue, paint and springs
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . tp . . . .",
        ". sg . . . . . sb .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=1),
    # 169: yellow, paint rising with the rows
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . . tr . . . . .",
        ". . . . . . tb . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=2, special=NEST, chance=4),
    # 170: golden, frog blocks in two rows
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". f . . f . . f .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . f . . . f . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], steps=26),
    # 171: green, paint against the mould
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". tg . . m . . ty .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=75),
    # 172: pink, paint under grids
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . tr+ . . . tb+ . .",
        ". . . . . . . . .",
        ". . . . l . . . .",
        ". . . . . . . . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 173: blue, paint and double grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . ty . . . .",
        ".++ . . . . . . . .++",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . .++ . . . .++ . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=28, eggs=1),
    # 174: yellow, bombs and paint
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". * . . tp . . * .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2, special=NEST, chance=4),
    # 175: golden, a frog wall with a gap
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "f f . . . . . f f",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . # . # . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26),
    # 176: green, chains and paint
    green([
        ". . . k . k . . .",
        ". . . . . . . . .",
        ". tg . . . . . tr .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        "z z . . . . . z z",
    ], percent=80, boosters=BK),
    # 177: pink, three nestlings, mould and paint
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". . . . tb . . . .",
        ". . . . . . . . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 178: blue, many-colour stones and a ball
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". wrg . . og . . wby .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . tp . . . ty . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=24, eggs=2),
    # 179: yellow, three nestlings behind grids
    yellow([
        ". n . . n . . n .",
        ". . . . . . . . .",
        ".+ . . .++ . . . . .+",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=25, eggs=3, special=NEST, chance=5),
    # 180: pink, the location's last test: four nestlings, mould and double grids
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . . . . . . . .++",
        ". . m . . . m . .",
        ". . . . tr . . . .",
        ". n . n . n . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=2),
]

# Location 13: the last location; every kind together, the tightest goals.
LOCATION_13 = [
    # 181: blue, a breather
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . * . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . n . . . n . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=32, eggs=1, colors=4),
    # 182: green, paint and a lotus
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . tb . l . ty . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], percent=75),
    # 183: pink, springs both ways and grids
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . vr . . . .",
        ". sg+ . . . . . sb+ .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=1),
    # 184: yellow, mould and paint on the rise
    yellow([
        ". n . . . . . n .",
        ". . . . . . . . .",
        ". . m . tg . m . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=2, special=NEST, chance=4),
    # 185: golden, frog blocks everywhere
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        ". f . . f . . f .",
        ". . . f . f . . .",
        ". . . . . . . . .",
        ". f . . . . . f .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "# . . . . . . . #",
    ], steps=26),
    # 186: blue, mould, eggs and double grids
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". ep . . m . . er .",
        ".++ . . . . . . . .++",
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=25, eggs=2),
    # 187: green, chains, keys and mould
    green([
        ". . . k . k . . .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ". . . . . . . . .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . R . . . B . .",
        "z . . . . . . . z",
        "z z . . . . . z z",
    ], percent=80, boosters=BK),
    # 188: pink, four nestlings, paint and bombs
    pink([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". * . . tg . . * .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". n . n . n . n .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], eggs=2),
    # 189: yellow, three nestlings, grids and many-colour stones
    yellow([
        ". n . . n . . n .",
        ". . . . . . . . .",
        ". wrg+ . . . . . wby+ .",
        ". . . .++ . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=25, eggs=3, special=NEST, chance=5),
    # 190: golden, a static maze to roll through
    golden([
        "_ _ _ _ _ _ _ _ _",
        ". . . . . . . . .",
        "# . f . . . f . #",
        ". . . . . . . . .",
        ". . . # . # . . .",
        ". f . . . . . f .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=24),
    # 191: blue, springs against four moulds
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". m . . . . . m .",
        ". n . . n . . n .",
        ". sr . . vy . . sb .",
        ". m . . . . . m .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=26, eggs=1),
    # 192: green, a crowded field: double grids, mould and paint
    green([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". .++ . . m . . .++ .",
        ". . . . . . . . .",
        ". tr . . . . . tb .",
        ". . . . . . . . .",
        ". .++ . . m . . .++ .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], percent=85),
    # 193: pink, four nestlings behind chains
    pink([
        ". . . . . . . . .",
        ". . . . k . . . .",
        ". . m . . . m . .",
        ". . . . . . . . .",
        ". n . n . n . n .",
        "z . . . . . . . z",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
        "z z . . . . . z z",
    ], eggs=3, boosters=BK),
    # 194: yellow, four nestlings and every pest
    yellow([
        ". n . n . n . n .",
        ". . . . . . . . .",
        ". . m . . . m . .",
        ".+ . . . tp . . . .+",
        ". . . . . . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=24, eggs=4, special=NEST, chance=5),
    # 195: blue, the game's last level: four nestlings, mould, double grids and few moves
    blue([
        ". . . . . . . . .",
        ". . . . . . . . .",
        ".++ . . m . m . . .++",
        ". n . n . n . n .",
        ". . . . . . . . .",
        ". . .++ . . . .++ . .",
        ". . . . * . . . .",
        ". . . . . . . . .",
        ". . . . . . . . .",
    ], steps=24, eggs=3),
]

LOCATIONS = {8: LOCATION_8, 9: LOCATION_9, 10: LOCATION_10, 11: LOCATION_11, 12: LOCATION_12, 13: LOCATION_13}

if __name__ == "__main__":
    main(LOCATIONS)
