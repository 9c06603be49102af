"""The help pages ("help.txt", INI with CR LF) and their illustrations
("textures/help/"), drawn from the game's own tiles and map cards. Page
positions are the help dialog's own (its panel's top-left corner)."""

from PIL import Image

from . import draw
from .palette import UI_GOLD, UI_IVORY

FOLDER = "textures/help/"
TILES = "tilesets/"
GOLD = "FF%02X%02X%02X" % UI_GOLD
IVORY = "FF%02X%02X%02X" % UI_IVORY
LEFT = 2
# Text boxes: the heading across the page, the text left of the picture.
HEADING = (48, 84, 672, 44)
BODY = (48, 140, 376, 344)
PICTURE_XY = (448, 148)
PICTURE_SIZE = (280, 280)

# (heading key, heading, [(text key, words)], picture maker)
PAGES = [
    ("HelpFreeTitle", "Free and Blocked Tiles",
     [("HelpFreeText", "Clear the board by removing its tiles two at a time. A tile is free "
                       "when no tile lies on top of it and its left or right side is open. "
                       "Only free tiles can be taken; blocked tiles are shown greyed.")],
     "free"),
    ("HelpMatchTitle", "Matching Pairs",
     [("HelpMatchText", "Click two free tiles with the same face to remove them. Any flower "
                        "matches any other flower, and any season matches any other season. "
                        "Quick pairs one after another score a combo.")],
     "match"),
    ("HelpHintTitle", "Hints, Shuffles and Undo",
     [("HelpHintText", "Hint shows a pair you can remove now. Shuffle deals new faces to the "
                       "tiles that are left. Both take a while to recharge after use. Undo "
                       "takes back your last pair. If no pair is left, shuffle or undo.")],
     "hint"),
    ("HelpBonusTitle", "Bonus Tiles",
     [("HelpBonusText", "Special tiles help you along: a swap tile trades two tiles, a change "
                        "tile turns faces, the lightning clears tiles and the eye shows every "
                        "free tile. Locks and chains keep tiles in place until you open them.")],
     "bonus"),
    ("HelpTypesTitle", "Game Types",
     [("HelpTypesText", "Classic Mahjong: match equal faces. Logical Pairs: a numeral goes "
                        "with its dots, a capital with its small letter. Solitaire Three: a "
                        "pair of cards goes onto a slot of its suit one value higher. Find "
                        "the Number: two numbers that add up to the target.")],
     "types1"),
    ("HelpTypesTitle2", "More Game Types",
     [("HelpTypesText2", "One Minute: beat the clock; every pair gives you three seconds more. "
                         "Match the Picture: click single tiles that show the picture in the "
                         "slot. Crossed Lines: remove two pairs at once whose lines cross.")],
     "types2"),
]


def _tile(assets, tileset, face):
    return Image.open(assets / f"{TILES}{tileset}/{face}.png").convert("RGBA")


def _place(picture, tile, x, y):
    picture.alpha_composite(tile, (x, y))


def _greyed(assets, tile):
    grey = tile.copy()
    grey.alpha_composite(Image.open(assets / "textures/collgrey.png").convert("RGBA"))
    return grey


def _picture(assets, kind):
    """One page's illustration, on transparency, at the page's picture size."""
    picture = Image.new("RGBA", PICTURE_SIZE, (0, 0, 0, 0))
    tile = lambda face, tileset="classic": _tile(assets, tileset, face)  # noqa: E731
    if kind == "free":
        row = ["bamboo3", "dot7", "char2", "windnorth"]
        for k, face in enumerate(row):
            image = tile(face) if k in (0, 3) else _greyed(assets, tile(face))
            _place(picture, image, 24 + 52 * k, 130)
        _place(picture, tile("dragongreen"), 24 + 52 + 26 - 6, 130 - 12 - 30)
    elif kind == "match":
        for k, face in enumerate(("dot5", "dot5")):
            _place(picture, tile(face), 60 + 100 * k, 40)
        for k, face in enumerate(("flower1", "flower3")):
            _place(picture, tile(face), 60 + 100 * k, 160)
    elif kind == "hint":
        over = Image.open(assets / "textures/over.png").convert("RGBA")
        for k, face in enumerate(("char7", "bamboo5", "char7")):
            image = tile(face)
            if k != 1:
                image.alpha_composite(over)
            _place(picture, image, 36 + 76 * k, 100)
    elif kind == "bonus":
        for k, face in enumerate(("swap", "change", "remover", "freetiles", "lock", "chain")):
            _place(picture, tile(face), 30 + 80 * (k % 3), 40 + 110 * (k // 3))
    else:
        for k, (number, tileset, face) in enumerate(TYPE_CARDS[kind]):
            card = Image.open(assets / f"textures/map/level{number}.png").convert("RGBA")
            card = card.crop((0, 0, card.width, card.height // 3))
            sample = tile(face, tileset)
            sample = sample.resize((sample.width * 5 // 6, sample.height * 5 // 6), Image.LANCZOS)
            card.alpha_composite(sample, (50 - sample.width // 2, 50 - sample.height // 2))
            _place(picture, card, 30 + 120 * (k % 2), 16 + 130 * (k // 2))
    return picture


# The game types' map cards, each with a tile of its own set in the window:
# (card number, tileset, face), in the order the page's text names them.
TYPE_CARDS = {
    "types1": [(1, "classic", "dragonred"), (2, "logic", "capitala"), (3, "cards", "card001"),
               (4, "numbers", "number7")],
    "types2": [(7, "classic", "windeast"), (6, "classic", "flower2"), (5, "classic", "bamboo5")],
}


def _text_line(box, key, colour, font):
    x, y, w, h = box
    return f"{x},{y},{w},{h},{key},{colour},{LEFT},0,{font}"


def help_text():
    lines = ["[Main]", f"PagesCount={len(PAGES)}"]
    for number, (heading_key, _heading, texts, kind) in enumerate(PAGES):
        lines += ["", f"[Page{number}]", "DX=0", "DY=0",
                  "Text0=" + _text_line(HEADING, heading_key, GOLD, "title")]
        for k, (key, _words) in enumerate(texts, 1):
            lines.append(f"Text{k}=" + _text_line(BODY, key, IVORY, "default"))
        lines.append(f"Image0={PICTURE_XY[0]},{PICTURE_XY[1]},{FOLDER}{kind}")
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def words():
    """The pages' text keys and words, for "termins.txt"."""
    out = []
    for heading_key, heading, texts, _kind in PAGES:
        out.append((heading_key, heading))
        out += texts
    return out


def write(assets):
    (assets / "help.txt").write_bytes(help_text())
    for _key, _heading, _texts, kind in PAGES:
        draw.save_png(_picture(assets, kind), assets / f"{FOLDER}{kind}.png")
