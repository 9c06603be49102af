#!/usr/bin/env python3
"""Renders a layout file as the board shows it: the faces of a plain set
dealt in pairs (or a variant's set as its game deals it), drawn at the
game's geometry and in its drawing order over the board background. Needs
Pillow (./dev content installs it).

    preview_layout.py assets/layouts/lantern.xml -o lantern.png [--grey] [--tileset jade]
"""

import argparse
import random
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
from content import layoutfile  # noqa: E402
from content.tileset import PLAIN_SETS  # noqa: E402

ASSETS = Path(__file__).resolve().parent.parent / "assets"
BACKGROUND = "textures/backgrounds/felt.png"  # the stages' "back" picture


def face_list():
    """The game's 144 faces: 1-27 four times, 28-31 once, 32-35 four times,
    36-39 once, 40-42 four times."""
    faces = []
    for first, last, times in ((1, 27, 4), (28, 31, 1), (32, 35, 4), (36, 39, 1), (40, 42, 4)):
        for face in range(first, last + 1):
            faces += [face] * times
    return faces


def deal(layout, entries, seed):
    """A face per tile: ordinary tiles in pairs from the shuffled face list,
    special tiles the last entry of their type."""
    rng = random.Random(seed)
    faces = face_list()
    rng.shuffle(faces)
    ordinary = [i for i, t in enumerate(layout.tiles) if t.type == 0]
    rng.shuffle(ordinary)
    dealt = {}
    for k in range(0, len(ordinary) - 1, 2):
        face = faces[(k // 2) % len(faces)]
        dealt[ordinary[k]] = dealt[ordinary[k + 1]] = face
    for i, tile in enumerate(layout.tiles):
        if tile.type:
            found = [p for p, (_sprite, kind) in enumerate(entries) if kind == tile.type]
            dealt[i] = found[-1] + 1 if found else 1
    return dealt


def deal_variant(layout, entries, kind, seed):
    """Faces for a variant's tileset, as its deal pairs them: logical pairs
    (faces 2k+1 and 2k+2), one card twice, or two numbers making 10."""
    rng = random.Random(seed)
    ordinary = [p + 1 for p, (_sprite, t) in enumerate(entries) if t == 0]
    tiles = [i for i, t in enumerate(layout.tiles) if t.type == 0]
    rng.shuffle(tiles)
    dealt = {}
    for k in range(0, len(tiles) - 1, 2):
        if kind == "logic":
            first = rng.randrange(len(ordinary) // 2) * 2 + 1
            faces = (first, first + 1)
        elif kind == "numbers":
            first = rng.choice(ordinary)
            faces = (first, 10 - first)
        else:
            card = rng.choice(ordinary)
            faces = (card, card)
        dealt[tiles[k]], dealt[tiles[k + 1]] = faces
    return dealt


def render(layout_path, assets=ASSETS, seed=1, grey=False, tileset_name="classic",
           background=BACKGROUND):
    layout = layoutfile.read(layout_path)
    tileset = ElementTree.parse(assets / f"tilesets/{tileset_name}.xml").getroot()
    entries = [(tile.get("sprite"), int(tile.get("type", 0))) for tile in tileset.findall("tile")]
    pictures = {}
    board = Image.open(assets / background).convert("RGBA") if background else \
        Image.new("RGBA", (1024, 768), (0, 0, 0, 0))
    over_grey = Image.open(assets / "textures/collgrey.png")
    occupied = {cell for t in layout.tiles for cell in t.cells()}
    if tileset_name in PLAIN_SETS:
        faces = deal(layout, entries, seed)
    else:
        faces = deal_variant(layout, entries, tileset_name, seed)
    for i in layoutfile.draw_order(layout):
        tile = layout.tiles[i]
        sprite = entries[faces[i] - 1][0]
        if sprite not in pictures:
            pictures[sprite] = Image.open(assets / (sprite + ".png"))
        xy = layoutfile.screen_xy(tile)
        board.alpha_composite(pictures[sprite], xy)
        if grey and not layoutfile.selectable(layout, occupied, tile):
            board.alpha_composite(over_grey, xy)
    return board


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout", type=Path)
    parser.add_argument("-o", "--output", type=Path, required=True)
    parser.add_argument("--assets", type=Path, default=ASSETS)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--grey", action="store_true", help="grey the tiles that are not free")
    parser.add_argument("--tileset", default="classic")
    args = parser.parse_args()
    render(args.layout, args.assets, args.seed, args.grey, args.tileset).save(args.output,
                                                                              optimize=True)


if __name__ == "__main__":
    main()
