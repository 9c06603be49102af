"""The tilesets: the plain game's two (42 ordinary faces in face order, then
one face per special tile type; the same faces on an ivory or a celadon
body) and the variants' sets; their pictures, XML files, catalogue entries,
previews and a contact sheet of every face."""

from PIL import Image, ImageDraw

from . import draw, faces, pictograms, tilebody, variantsets, xmlfile
from .palette import FELT, FELT_DARK, TEXT_LIGHT

NAME = "classic"
# The plain game's tilesets, the first one the default, with their bodies.
PLAIN_SETS = {NAME: tilebody.IVORY_BODY, "jade": tilebody.CELADON_BODY}
PREVIEW_STEMS = ["dot5", "char8", "dragonred"]

# (sprite stem, tile type, pictogram) of the special tiles.
SPECIALS = [("swap", 1, pictograms.swap), ("change", 2, pictograms.change),
            ("remover", 4, pictograms.remover), ("freetiles", 5, pictograms.free_tiles),
            ("pair", 6, pictograms.pair), ("lock", 8, pictograms.lock),
            ("chain", 9, pictograms.chain), ("target", 16, pictograms.target)]


def entries():
    """(sprite stem, group, type, drawer) in face order: faces 28-31 are group 1
    and 36-39 group 2, the groups whose members all match one another."""
    out = []
    out += [(f"dot{n}", 0, 0, lambda l, n=n: faces.dots(l, n)) for n in range(1, 10)]
    out += [(f"bamboo{n}", 0, 0, lambda l, n=n: faces.bamboo(l, n)) for n in range(1, 10)]
    out += [(f"char{n}", 0, 0, lambda l, n=n: faces.character(l, n)) for n in range(1, 10)]
    out += [(f"flower{n}", 1, 0, lambda l, n=n: faces.flower(l, n)) for n in range(1, 5)]
    out += [(f"wind{name}", 0, 0, lambda l, n=n: faces.wind(l, n))
            for n, name in enumerate(["east", "south", "west", "north"])]
    out += [(f"season{n}", 2, 0, lambda l, n=n: faces.season(l, n)) for n in range(1, 5)]
    out += [(f"dragon{kind}", 0, 0, lambda l, k=kind: faces.dragon(l, k))
            for kind in ("red", "green", "white")]
    out += [(stem, 0, tile_type, drawer) for stem, tile_type, drawer in SPECIALS]
    return out


def tile_picture(drawer, colours=tilebody.IVORY_BODY):
    canvas = tilebody.body(colours)
    layer = canvas.layer()
    drawer(layer)
    canvas.paste(layer)
    return canvas.finish()


def write_set(assets, name, tiles, preview_stems, colours=tilebody.IVORY_BODY):
    """One tileset's pictures, XML file and preview; tiles are (stem, group,
    type, drawer) or (stem, group, type, mast, drawer). Returns the pictures."""
    folder = f"tilesets/{name}/"
    pictures, records = {}, []
    for stem, *numbers, drawer in tiles:
        pictures[stem] = tile_picture(drawer, colours)
        draw.save_png(pictures[stem], assets / (folder + stem + ".png"))
        attributes = dict(zip(("group", "type", "mast"), numbers))
        records.append(("tile", {**attributes, "sprite": folder + stem}))
    xmlfile.write(assets / f"tilesets/{name}.xml", "tileset", records)
    draw.save_png(_preview([pictures[stem] for stem in preview_stems]),
                  assets / f"tilesets/{name}preview.png")
    return pictures


def write(assets, previews):
    """Every tileset, the catalogue and the tile overlays, with a contact
    sheet of each set's faces."""
    over, grey = tilebody.hover_overlay(), tilebody.blocked_overlay()
    draw.save_png(over, assets / "textures/over.png")
    draw.save_png(grey, assets / "textures/collgrey.png")
    for name, colours in PLAIN_SETS.items():
        pictures = write_set(assets, name, entries(), PREVIEW_STEMS, colours)
        draw.save_png(_contact_sheet(pictures, (over, grey)), previews / f"{name}-faces.png")
    for name, (tiles, preview_stems) in variantsets.TILESETS.items():
        sheet = write_set(assets, name, tiles(), preview_stems)
        draw.save_png(_contact_sheet(sheet), previews / f"{name}-faces.png")
    catalogue = list(PLAIN_SETS) + list(variantsets.TILESETS)
    xmlfile.write(assets / "tilesets/tilesets.xml", "tilesets", [
        ("tileset", {"path": f"tilesets/{name}.xml", "name": name,
                     "preview": f"tilesets/{name}preview"}) for name in catalogue])


def _preview(tiles):
    """Three tiles in a short row, as the tileset picker shows them."""
    image = Image.new("RGBA", (154, 69), (0, 0, 0, 0))
    for k, picture in enumerate(tiles):
        image.alpha_composite(picture, (k * 48, 0))
    return image


def _contact_sheet(pictures, overlays=None):
    """Every face at 1:1 with its name over the board's felt colour; given the
    overlays (hover, blocked), a last row of one tile's states."""
    columns, cell_w, cell_h = 10, 74, 92
    stems = list(pictures)
    rows = (len(stems) + columns - 1) // columns + (1 if overlays else 0)
    width, height = columns * cell_w + 16, rows * cell_h + 16
    image = draw.vertical_gradient((width, height), FELT + (255,), FELT_DARK + (255,))
    label = draw.flat_font("DejaVuSans", 9)
    for k, stem in enumerate(stems):
        x, y = 16 + (k % columns) * cell_w, 8 + (k // columns) * cell_h
        image.alpha_composite(pictures[stem], (x, y))
        _label(image, x + 29, y + 78, stem, label)
    if not overlays:
        return image
    over, grey = overlays
    y = 8 + (rows - 1) * cell_h
    states = [("normal", []), ("hover", [over]), ("selected", [over]), ("blocked", [grey])]
    for k, (name, overlays) in enumerate(states):
        x = 16 + k * cell_w
        image.alpha_composite(pictures["bamboo5"], (x, y))
        for overlay in overlays:
            image.alpha_composite(overlay, (x, y))
        _label(image, x + 29, y + 78, name, label)
    return image


def _label(image, cx, cy, words, face):
    ImageDraw.Draw(image).text((cx, cy), words, font=face, fill=TEXT_LIGHT + (255,), anchor="mm")
