"""Our layouts, each from a compact description: rows of tiles centred on a
middle column, blocks, and the cells that hold special tiles. The script
centres each pile on the screen and writes it in the XML form (and the
144-tile pile also in the INI form)."""

from . import layoutfile
from .layoutfile import Layout, Tile

# Special tile types.
SWAP, CHANGE, REMOVER, FREE_TILES, PAIR, LOCK, CHAIN, TARGET = 1, 2, 4, 5, 6, 8, 9, 16


def rows(layer, first_row, widths, mid=0):
    """Rows two cells apart, row k being widths[k] tiles centred on column mid."""
    return [Tile(layer, first_row + 2 * k, mid - w + 2 * j)
            for k, w in enumerate(widths) for j in range(w)]


def column(layer, col, row_list):
    return [Tile(layer, r, col) for r in row_list]


def mark(tiles, tile_type, cells):
    """Gives the tiles at the (layer, row, col) cells the type."""
    wanted = set(cells)
    for tile in tiles:
        if (tile.layer, tile.row, tile.col) in wanted:
            tile.type = tile_type
            wanted.discard((tile.layer, tile.row, tile.col))
    if wanted:
        raise ValueError(f"no tile at {sorted(wanted)}")


def first_steps():
    """16 tiles: a low block with a little roof."""
    return rows(0, 0, [4, 4, 4]) + rows(1, 1, [2, 2])


def diamond():
    """36 tiles: a diamond of three layers."""
    return rows(0, 0, [2, 4, 6, 6, 4, 2]) + rows(1, 3, [3, 4, 3]) + rows(2, 5, [2])


def butterfly():
    """72 tiles: two wings around a raised body."""
    wing = [5, 5, 4, 3, 4, 3]
    tiles = []
    for side in (-1, 1):
        # Half a tile of air between each wing and the body.
        for k, w in enumerate(wing):
            tiles += [Tile(0, 2 * k, side * (3 + 2 * j)) for j in range(w)]
        tiles += [Tile(1, r, side * c) for r in (2, 4, 6) for c in (5, 7)]
        tiles.append(Tile(2, 4, side * 6))
    tiles += column(0, 0, [0, 2, 4, 6, 8, 10]) + column(1, 0, [2, 4, 6, 8])
    return tiles


def pyramid():
    """72 tiles: a stepped pyramid with the four bonus tiles at its corners."""
    tiles = rows(0, 0, [8] * 5) + rows(1, 1, [6] * 4) + rows(2, 3, [4] * 2)
    mark(tiles, SWAP, [(0, 0, -8)])
    mark(tiles, CHANGE, [(0, 0, 6)])
    mark(tiles, REMOVER, [(0, 8, -8)])
    mark(tiles, FREE_TILES, [(0, 8, 6)])
    return tiles


def fortress():
    """72 tiles: a walled keep with four corner towers; gems (pair-only tiles)
    buried under the keep, two targets on its roof, and a chained gate: two
    locks with chain tiles between them."""
    tiles = rows(0, 0, [10] * 4)
    for row in (0, 4):
        for col in (-10, 6):
            tiles += [Tile(1, row + dr, col + dc) for dr in (0, 2) for dc in (0, 2)]
            tiles.append(Tile(2, row + 1, col + 1))
    tiles += [Tile(1, r, c) for r in (2, 4) for c in (-2, 0)]
    tiles += [Tile(2, 3, -2, TARGET), Tile(2, 3, 0, TARGET)]
    tiles += rows(0, 8, [6])
    mark(tiles, PAIR, [(0, 2, -2), (0, 2, 0), (0, 4, -2), (0, 4, 0)])
    mark(tiles, LOCK, [(0, 8, -6), (0, 8, 4)])
    mark(tiles, CHAIN, [(0, 8, -4), (0, 8, -2), (0, 8, 0), (0, 8, 2)])
    return tiles


def lantern():
    """144 tiles in the classic style: a wide base with side wings and a
    stepped pyramid in the middle."""
    tiles = rows(0, 0, [8, 10, 12, 12, 12, 12, 10, 8])
    tiles += column(0, -14, [6, 8]) + column(0, -16, [7])
    tiles += column(0, 12, [6, 8]) + column(0, 14, [7])
    tiles += rows(1, 2, [6] * 6) + rows(2, 5, [4] * 3) + rows(3, 6, [2] * 2) + rows(4, 7, [2])
    return tiles


def gates():
    """36 tiles for logical pairs: two gate towers side by side."""
    tiles = []
    for mid in (-5, 5):
        tiles += rows(0, 0, [3, 3, 3, 3], mid) + rows(1, 1, [2, 2, 2], mid)
    return tiles


def card_table():
    """40 tiles for the card game: a low table with a raised middle."""
    return rows(0, 0, [8, 8, 8]) + rows(1, 1, [6, 6]) + rows(2, 2, [4])


def number_bridge():
    """32 tiles for the number game: a long span with a raised deck."""
    return rows(0, 0, [8, 8, 8]) + rows(1, 1, [4, 4])


def hourglass():
    """40 tiles against the clock: wide at the top and the bottom."""
    return rows(0, 0, [6, 4, 4, 6]) + rows(1, 1, [5, 2, 5]) + rows(0, 8, [4, 4])


def gallery():
    """36 tiles for matching the picture: a wall of frames two deep."""
    return rows(0, 0, [7, 7, 7, 7]) + rows(1, 1, [4]) + rows(1, 5, [4])


def crossroads():
    """36 tiles spread wide for crossed lines: four corner blocks and a
    middle column, so that pairs across the board cross one another."""
    tiles = column(0, -1, [3, 5, 7, 9])
    for mid in (-11, 11):
        for top in (0, 8):
            tiles += rows(0, top, [3, 3], mid) + rows(1, top + 1, [2], mid)
    return tiles


# (file stem, name, description, tile count, also in INI form), smallest first.
DESIGNS = [
    ("firststeps", "First Steps", first_steps, 16, False),
    ("diamond", "Diamond", diamond, 36, False),
    ("butterfly", "Butterfly", butterfly, 72, False),
    ("pyramid", "Pyramid", pyramid, 72, False),
    ("fortress", "Fortress", fortress, 72, False),
    ("lantern", "Lantern", lantern, 144, True),
]


def _centred(name, tiles):
    """Moves the pile so it sits in the middle of the screen's free area
    (between the top labels and the bottom buttons), then sorts the tiles by
    layer, row and column and fits the counts."""
    xs = [layoutfile.screen_xy(t)[0] for t in tiles]
    min_col = min(t.col for t in tiles)
    centre = (min(xs) + max(xs) + layoutfile.TILE_W) / 2
    shift_col = round((512 - centre) / 24)
    shift_col = max(shift_col, -min_col)
    ys = [layoutfile.screen_xy(t)[1] for t in tiles]
    min_row, max_row = min(t.row for t in tiles), max(t.row for t in tiles)
    middle = (min(ys) + max(ys) + layoutfile.TILE_H) / 2
    shift_row = round((360 - middle) / 31)
    shift_row = max(-min_row, min(shift_row, layoutfile.MAX_ROWS - 2 - max_row))
    for t in tiles:
        t.col += shift_col
        t.row += shift_row
    tiles.sort(key=lambda t: (t.layer, t.row, t.col))
    layout = Layout(name, tiles)
    layout.fit_counts()
    return layout


# The variants' levels: (file stem, name, description, tile count, stage,
# game type, tileset).
VARIANT_DESIGNS = [
    ("gates", "Twin Gates", gates, 36, 2, 4, "logic"),
    ("cardtable", "Card Table", card_table, 40, 2, 19, "cards"),
    ("numberbridge", "Number Bridge", number_bridge, 32, 2, 20, "numbers"),
    ("hourglass", "Hourglass", hourglass, 40, 3, 21, "classic"),
    ("gallery", "Gallery", gallery, 36, 3, 22, "classic"),
    ("crossroads", "Crossroads", crossroads, 36, 3, 23, "classic"),
]


def build():
    """(file stem, layout, also in INI form) for every design, checked; the
    variants' layouts follow the plain ones."""
    designs = list(DESIGNS)
    designs += [(stem, name, make, count, False) for stem, name, make, count, *_ in VARIANT_DESIGNS]
    out = []
    for stem, name, make, count, ini in designs:
        layout = _centred(name, make())
        if len(layout.tiles) != count:
            raise ValueError(f"{stem} has {len(layout.tiles)} tiles, not {count}")
        errors = layoutfile.rule_errors(layout)
        if errors:
            raise ValueError(f"{stem}: " + "; ".join(errors))
        out.append((stem, layout, ini))
    return out


def write(assets):
    built = build()
    for stem, layout, ini in built:
        (assets / "layouts").mkdir(parents=True, exist_ok=True)
        (assets / f"layouts/{stem}.xml").write_bytes(layoutfile.xml_text(layout))
        if ini:
            (assets / f"layouts/{stem}.ini").write_bytes(layoutfile.ini_text(layout))
    return built
