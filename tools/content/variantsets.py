"""The variants' tilesets on the classic tile body: "logic" (21 logical
pairs a new player reads at a glance: a numeral and its dots, a capital and
its small letter), "cards" (a deck of 52: face 13s + v is value v of suit
s, with "group" v and "mast" 1 << s) and "numbers" (faces 1 to 9 with their
number as "mast", then the target pictures of types 1 to 19)."""

from . import draw, faces
from .palette import INK_BLACK, INK_BLUE, INK_GOLD, INK_GREEN, INK_PURPLE, INK_RED

CX, CY = faces.CX, faces.CY

# Capital letters of the logic set's letter pairs, with their colours.
LETTERS = "ABDEFGHKMNQR"
LETTER_COLOURS = [INK_BLUE, INK_GREEN, INK_PURPLE, INK_RED]
# A four-colour deck, so that suits tell apart at a glance.
SUITS = [("♠", INK_BLACK), ("♥", INK_RED), ("♦", INK_BLUE), ("♣", INK_GREEN)]
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
NUMBER_COLOURS = [INK_RED, INK_BLUE, INK_GREEN, INK_PURPLE, (200, 110, 20), INK_BLUE,
                  INK_GREEN, INK_RED, INK_PURPLE]


def _text(layer, x, y, words, size, colour, face="DejaVuSans-Bold"):
    draw.text(layer, x, y, words, draw.font(face, size), colour + (255,))


def _numeral(n):
    return lambda layer: _text(layer, CX, CY, str(n), 34, INK_RED)


def _dots(n):
    return lambda layer: faces.dots(layer, n)


def _letter(c, colour):
    return lambda layer: _text(layer, CX, CY - 1, c, 34, colour, "DejaVuSerif-Bold")


def logic_entries():
    """(stem, group, type, mast, drawer) in pair order: faces 2k+1 and 2k+2
    are the two halves of logical pair k."""
    out = []
    for n in range(1, 10):
        out.append((f"number{n}", 0, 0, 0, _numeral(n)))
        out.append((f"dots{n}", 0, 0, 0, _dots(n)))
    for k, capital in enumerate(LETTERS):
        colour = LETTER_COLOURS[k % len(LETTER_COLOURS)]
        out.append((f"capital{capital.lower()}", 0, 0, 0, _letter(capital, colour)))
        out.append((f"small{capital.lower()}", 0, 0, 0, _letter(capital.lower(), colour)))
    return out


def _card(value, suit):
    """A card: its rank big above, its suit's pip below, and a small pip in
    the corner so a half-covered tile still tells its suit."""
    pip, colour = SUITS[suit]
    rank = RANKS[value - 1]

    def drawer(layer):
        size = 22 if len(rank) == 1 else 19
        _text(layer, CX, CY - 11, rank, size, colour, "DejaVuSerif-Bold")
        _text(layer, CX, CY + 14, pip, 26, colour, "DejaVuSans")
        _text(layer, CX - 14, CY - 21, pip, 9, colour, "DejaVuSans")
    return drawer


def card_entries():
    out = []
    for suit in range(4):
        for value in range(1, 14):
            out.append((f"card{suit}{value:02d}", value, 0, 1 << suit, _card(value, suit)))
    return out


def _number(n):
    colour = NUMBER_COLOURS[n - 1]

    def drawer(layer):
        draw.ellipse(layer, CX, CY, 17, 17, outline=colour + (255,), width=2)
        _text(layer, CX, CY, str(n), 26, colour)
    return drawer


def _target(n):
    """A target: the number to make, white on a gold disc with "=" above it."""
    def drawer(layer):
        draw.ellipse(layer, CX, CY + 3, 18, 18, fill=INK_GOLD + (255,),
                     outline=(150, 96, 20, 255), width=1.6)
        _text(layer, CX, CY + 3, str(n), 22 if n < 10 else 19, (255, 255, 255))
        _text(layer, CX, CY - 21, "=", 13, (150, 96, 20))
    return drawer


def numbers_entries():
    out = [(f"number{n}", 0, 0, n, _number(n)) for n in range(1, 10)]
    out += [(f"target{n}", 0, n, 0, _target(n)) for n in range(1, 20)]
    return out


# name: (entries, preview stems)
TILESETS = {
    "logic": (logic_entries, ["capitala", "smalla", "dots3"]),
    "cards": (card_entries, ["card001", "card113", "card212"]),
    "numbers": (numbers_entries, ["number3", "number7", "target10"]),
}
