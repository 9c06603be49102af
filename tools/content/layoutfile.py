"""Tile layout files in their two forms, the game's screen geometry and the
rules every layout of ours keeps. Standard library only: the asset check
runs this on machines without the content tools."""

import xml.etree.ElementTree as ElementTree
from dataclasses import dataclass

# The grid: 10 layers of 24 rows and 40 columns of half-tile cells.
MAX_LAYER, MAX_ROW, MAX_COL, MAX_ITEMS = 9, 22, 38, 500
# Our own limit: the rows stay clear of the bottom panel at y 678.
MAX_ROWS = 16
SCREEN_W, SCREEN_H = 1024, 768
TILE_W, TILE_H = 58, 69

# Types whose counts must be even: ordinary, pair-only and target tiles.
PAIRED_TYPES = (0, 6, 16)
# Bonus tiles: not paired, and not locks of a chain.
BONUS_TYPES = (1, 2, 4, 5)


@dataclass
class Tile:
    layer: int
    row: int
    col: int
    type: int = 0
    extra: int = 0

    def line(self):
        """The file's "%d;%d;%d;%d;%d" line: layer, row, column, type + 1, extra."""
        return f"{self.layer};{self.row};{self.col};{self.type + 1};{self.extra}"

    def cells(self):
        return [(self.layer, self.row + dr, self.col + dc) for dr in (0, 1) for dc in (0, 1)]


@dataclass
class Layout:
    name: str
    tiles: list
    layers: int = 0
    rows: int = 0
    cols: int = 0

    def fit_counts(self):
        """Sets the counts the game reads: top layer + 1, last row and column + 2."""
        self.layers = max(t.layer for t in self.tiles) + 1
        self.rows = max(t.row for t in self.tiles) + 2
        self.cols = max(t.col for t in self.tiles) + 2


def screen_xy(tile):
    """Top-left of the tile's 58 by 69 picture on the 1024 by 768 screen."""
    return 44 + 24 * tile.col + 6 * tile.layer, 85 + 31 * tile.row - 5 * tile.layer


def parse_line(text):
    parts = text.split(";")
    if len(parts) != 5:
        raise ValueError(f"tile line {text!r} does not hold five numbers")
    layer, row, col, type_plus_one, extra = (int(p) for p in parts)
    return Tile(layer, row, col, type_plus_one - 1, extra)


def read_xml(path):
    root = ElementTree.parse(path).getroot()
    info = root.find("info")
    if info is None or root[0] is not info:
        raise ValueError("the first child element is not \"info\"")
    tiles = [parse_line(coll.get("i", "")) for coll in root.findall("coll")]
    layout = Layout(info.get("name", ""), tiles, int(info.get("layers", 0)),
                    int(info.get("rows", 0)), int(info.get("cols", 0)))
    items = int(info.get("items", 0))
    if items != len(tiles):
        raise ValueError(f"\"items\" is {items} but the file has {len(tiles)} tiles")
    return layout


def read_ini(path):
    data = open(path, "rb").read()
    lines = data.decode("ascii").split("\r\n")
    section, values = None, {}
    for text in lines:
        if text.startswith("["):
            section = text[1:text.index("]")]
        elif section == "info" and "=" in text:
            key, value = text.split("=", 1)
            values[key.strip()] = value
    count = int(values.get("ITEMSCOUNT", 0))
    tiles = [parse_line(values.get(str(i), "")) for i in range(count)]
    return Layout(values.get("LAYOUTNAME", ""), tiles, int(values.get("LAYERCOUNT", 0)),
                  int(values.get("ROWCOUNT", 0)), int(values.get("COLCOUNT", 0)))


def read(path):
    return read_ini(path) if str(path).endswith(".ini") else read_xml(path)


def xml_text(layout):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<layout>",
             f'  <info name="{layout.name}" items="{len(layout.tiles)}" layers="{layout.layers}" '
             f'rows="{layout.rows}" cols="{layout.cols}"/>']
    lines += [f'  <coll i="{tile.line()}"/>' for tile in layout.tiles]
    lines.append("</layout>")
    return ("\n".join(lines) + "\n").encode("ascii")


def ini_text(layout):
    """The INI form; the game's reader ends lines only at CR LF."""
    lines = ["[info]", f"LAYOUTNAME={layout.name}", f"ITEMSCOUNT={len(layout.tiles)}",
             f"LAYERCOUNT={layout.layers}", f"ROWCOUNT={layout.rows}", f"COLCOUNT={layout.cols}"]
    lines += [f"{i}={tile.line()}" for i, tile in enumerate(layout.tiles)]
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def chain_errors(layout):
    """A lock type k (any type but 0, 6, 16 and the bonus types, with tiles of
    type k + 1) has two lock tiles in one row and layer with every type-k+1
    tile between them, both on the board and in the file's order."""
    errors = []
    types = {t.type for t in layout.tiles}
    for k in sorted(types):
        if k in PAIRED_TYPES or k in BONUS_TYPES or k + 1 not in types:
            continue
        locks = [i for i, t in enumerate(layout.tiles) if t.type == k]
        links = [i for i, t in enumerate(layout.tiles) if t.type == k + 1]
        if len(locks) != 2:
            errors.append(f"lock type {k} has {len(locks)} tiles, not 2")
            continue
        a, b = (layout.tiles[i] for i in locks)
        between = list(range(locks[0] + 1, locks[1]))
        if (a.layer, a.row) != (b.layer, b.row):
            errors.append(f"the two type-{k} locks are not in one row")
        elif between != links:
            errors.append(f"the type-{k + 1} tiles are not exactly the tiles between the "
                          f"type-{k} locks in the file")
        elif any(not (min(a.col, b.col) < layout.tiles[i].col < max(a.col, b.col))
                 or (layout.tiles[i].layer, layout.tiles[i].row) != (a.layer, a.row)
                 for i in links):
            errors.append(f"the type-{k + 1} tiles do not lie between the type-{k} locks")
    return errors


def rule_errors(layout):
    """Every rule the game and our screens need, as a list of messages."""
    errors = []
    tiles = layout.tiles
    if not tiles or len(tiles) > MAX_ITEMS:
        return [f"{len(tiles)} tiles (1 to {MAX_ITEMS} allowed)"]
    if layout.layers != max(t.layer for t in tiles) + 1:
        errors.append(f"layers {layout.layers} is not the top layer + 1")
    if layout.rows < max(t.row for t in tiles) + 2:
        errors.append(f"rows {layout.rows} is below the last row + 2")
    if layout.cols < max(t.col for t in tiles) + 2:
        errors.append(f"cols {layout.cols} is below the last column + 2")
    if layout.rows > MAX_ROWS:
        errors.append(f"rows {layout.rows} is above {MAX_ROWS}")
    occupied = {}
    for i, t in enumerate(tiles):
        if not (0 <= t.layer <= MAX_LAYER and 0 <= t.row <= MAX_ROW and 0 <= t.col <= MAX_COL):
            errors.append(f"tile {i} at layer {t.layer}, row {t.row}, column {t.col} "
                          "is off the grid")
            continue
        x, y = screen_xy(t)
        if x < 0 or y < 0 or x + TILE_W > SCREEN_W or y + TILE_H > SCREEN_H:
            errors.append(f"tile {i} lies outside the 1024 by 768 screen")
        for cell in t.cells():
            if cell in occupied:
                errors.append(f"tiles {occupied[cell]} and {i} overlap")
                break
            occupied[cell] = i
    for i, t in enumerate(tiles):
        if t.layer > 0 and not any((l - 1, r, c) in occupied for l, r, c in t.cells()):
            errors.append(f"tile {i} on layer {t.layer} rests on nothing")
    for k in sorted({t.type for t in tiles}):
        count = sum(1 for t in tiles if t.type == k)
        lock = k not in BONUS_TYPES and k + 1 in {t.type for t in tiles}
        if (k in PAIRED_TYPES or lock) and count % 2:
            errors.append(f"{count} tiles of type {k}, an odd count")
    return errors + chain_errors(layout)


def selectable(layout, occupied, tile):
    """Uncovered, with a free left or right side (the game's rule)."""
    top = tile.layer == layout.layers - 1
    if not top and any((tile.layer + 1, tile.row + dr, tile.col + dc) in occupied
                       for dr in (0, 1) for dc in (0, 1)):
        return False
    left = all((tile.layer, tile.row + dr, tile.col - 1) not in occupied for dr in (0, 1))
    right = all((tile.layer, tile.row + dr, tile.col + 2) not in occupied for dr in (0, 1))
    return tile.col == 0 or left or right


def _centre(tile):
    x, y = screen_xy(tile)
    return x + TILE_W // 2, y + TILE_H // 2


def _crosses(p, q, r, s):
    """Whether segment p-q crosses segment r-s, touching included."""
    def cross(a, b):
        return a[0] * b[1] - a[1] * b[0]

    def minus(a, b):
        return a[0] - b[0], a[1] - b[1]

    d = cross(minus(p, q), minus(s, r))
    if d == 0:
        return False
    t = cross(minus(p, r), minus(s, r)) / d
    u = cross(minus(p, q), minus(p, r)) / d
    return 0 <= t <= 1 and 0 <= u <= 1


def has_crossing_pairs(layout):
    """True when four tiles free at the start can be split into two pairs
    whose lines cross, as the crossed-lines game needs."""
    occupied = {cell for t in layout.tiles for cell in t.cells()}
    free = [_centre(t) for t in layout.tiles if selectable(layout, occupied, t)]
    for a in range(len(free)):
        for b in range(a + 1, len(free)):
            for c in range(a + 1, len(free)):
                for d in range(c + 1, len(free)):
                    if len({a, b, c, d}) == 4 and _crosses(free[a], free[b], free[c], free[d]):
                        return True
    return False


def is_hidden(layout, occupied, tile):
    """The game does not draw a tile fully hidden by the shifted layer above."""
    if tile.col == 0 or tile.layer >= layout.layers - 1:
        return False
    return all((tile.layer + 1, tile.row + dr, tile.col + dc) in occupied
               for dr in (0, 1, 2) for dc in (-1, 0, 1))


def draw_order(layout):
    """Tile indices in the game's drawing order: layer by layer, and within a
    layer by falling column minus row (top right first), ties in file order."""
    occupied = {cell for t in layout.tiles for cell in t.cells()}
    order = []
    for layer in range(min(layout.layers, MAX_LAYER + 1)):
        for k in range(layout.cols - 1, -layout.cols - 1, -1):
            order += [i for i, t in enumerate(layout.tiles)
                      if t.layer == layer and t.col - t.row == k - 1
                      and not is_hidden(layout, occupied, t)]
    return order
