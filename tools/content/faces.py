"""The classic faces, each drawn onto a tile body: dots, bamboo, characters,
winds, dragons, flowers and seasons (the special tiles are in pictograms).
Offsets are in output pixels from the face's centre (tilebody.CX, tilebody.CY)."""

import math

from . import draw, tilebody
from .palette import (INK_BLACK, INK_BLUE, INK_GOLD, INK_GREEN, INK_PINK, INK_PURPLE, INK_RED,
                      IVORY_LIGHT)

CX, CY = tilebody.CX, tilebody.CY
LEAF = (62, 140, 60)
ORANGE = (222, 112, 32)

# Dots: (dx, dy, colour) per circle, radius per count.
_DOT_LAYOUTS = {
    2: ([(0, -13, INK_GREEN), (0, 13, INK_BLUE)], 9),
    3: ([(-11, -16, INK_BLUE), (0, 0, INK_RED), (11, 16, INK_GREEN)], 7.5),
    4: ([(x, y, INK_BLUE if x == y else INK_GREEN) for y in (-11, 11) for x in (-9, 9)], 8),
    5: ([(x, y, INK_BLUE if x == y else INK_GREEN) for y in (-14, 14) for x in (-10, 10)]
        + [(0, 0, INK_RED)], 6.8),
    6: ([(x, -16, INK_GREEN) for x in (-9, 9)]
        + [(x, y, INK_RED) for y in (1, 17) for x in (-9, 9)], 6.8),
    7: ([(-11, -19, INK_GREEN), (0, -14, INK_GREEN), (11, -9, INK_GREEN)]
        + [(x, y, INK_RED) for y in (5, 19) for x in (-8, 8)], 5.8),
    8: ([(x, y, INK_BLUE) for y in (-19.5, -6.5, 6.5, 19.5) for x in (-9, 9)], 6),
    9: ([(x, y, c) for y, c in ((-17, INK_BLUE), (0, INK_RED), (17, INK_GREEN))
         for x in (-12, 0, 12)], 6.2),
}

# Bamboo: (dx, dy, colour) per stick, and the stick's width and height.
_G, _R, _B = INK_GREEN, INK_RED, INK_BLUE
_BAMBOO_LAYOUTS = {
    2: ([(0, -11, _G), (0, 11, _B)], 6, 19),
    3: ([(0, -12, _G), (-9, 12, _G), (9, 12, _G)], 6, 19),
    4: ([(x, y, _G if x < 0 else _B) for y in (-12, 12) for x in (-9, 9)], 6, 19),
    5: ([(x, y, _G) for y in (-13, 13) for x in (-12, 12)] + [(0, 0, _R)], 5.5, 17),
    6: ([(x, y, _G) for y in (-12, 12) for x in (-12, 0, 12)], 5.5, 19),
    7: ([(0, -18, _R)] + [(x, y, _G) for y in (0, 17) for x in (-12, 0, 12)], 5.5, 14),
    8: ([(x, y, _G if abs(x) > 6 else _B) for y in (-12, 12) for x in (-14, -4.7, 4.7, 14)],
        4.6, 19),
    9: ([(x, y, _R if x == 0 else _G) for y in (-17, 0, 17) for x in (-12, 0, 12)], 5.5, 14),
}

NUMERALS = "一二三四五六七八九"
WINDS = [("東", "E"), ("南", "S"), ("西", "W"), ("北", "N")]


def _index(layer, label, colour):
    """A small index in the face's top-left corner, for new players."""
    draw.text(layer, CX - 15.5, CY - 22, label, draw.font("DejaVuSans-Bold", 8.5), colour + (255,))


def _dot(layer, x, y, r, colour):
    draw.ellipse(layer, x, y, r, r, fill=colour + (255,))
    draw.ellipse(layer, x, y, r * 0.62, r * 0.62, fill=IVORY_LIGHT + (255,))
    draw.ellipse(layer, x, y, r * 0.36, r * 0.36, fill=colour + (255,))


def dots(layer, n):
    if n == 1:
        _dot(layer, CX, CY, 17, INK_BLUE)
        for k in range(8):
            a = k * math.pi / 4
            draw.ellipse(layer, CX + 11.2 * math.cos(a), CY + 11.2 * math.sin(a), 2, 2,
                         fill=INK_RED + (255,))
        draw.ellipse(layer, CX, CY, 4.5, 4.5, fill=INK_GREEN + (255,))
        return
    circles, r = _DOT_LAYOUTS[n]
    for dx, dy, colour in circles:
        _dot(layer, CX + dx, CY + dy, r, colour)


def _stick(layer, x, y, w, h, colour):
    dark = tuple(max(0, c - 50) for c in colour)
    draw.rounded(layer, x - w / 2, y - h / 2, x + w / 2, y + h / 2, w / 2, fill=colour + (255,))
    draw.line(layer, [(x - w / 2 + 1.6, y - h / 2 + 2), (x - w / 2 + 1.6, y + h / 2 - 2)],
              (255, 255, 255, 110), 0.8)
    for ny in (y - h / 2 + 1.2, y, y + h / 2 - 1.2):
        draw.line(layer, [(x - w / 2, ny), (x + w / 2, ny)], dark + (255,), 1.1)


def _leaf(layer, x, y, angle, length, width, colour):
    ca, sa = math.cos(angle), math.sin(angle)
    tip = (x + ca * length, y + sa * length)
    mid = (x + ca * length / 2, y + sa * length / 2)
    side = (-sa * width / 2, ca * width / 2)
    draw.polygon(layer, [(x, y), (mid[0] + side[0], mid[1] + side[1]), tip,
                         (mid[0] - side[0], mid[1] - side[1])], fill=colour + (255,))


def bamboo(layer, n):
    if n == 1:
        # One tall shoot with leaves.
        _stick(layer, CX - 2, CY + 2, 8, 46, INK_GREEN)
        _leaf(layer, CX + 1, CY - 8, -0.6, 17, 7, LEAF)
        _leaf(layer, CX - 5, CY + 6, math.pi + 0.5, 15, 6, LEAF)
        _leaf(layer, CX + 1, CY + 12, -0.2, 14, 6, LEAF)
        draw.ellipse(layer, CX - 2, CY - 23, 3, 3, fill=INK_RED + (255,))
        return
    sticks, w, h = _BAMBOO_LAYOUTS[n]
    for dx, dy, colour in sticks:
        _stick(layer, CX + dx, CY + dy, w, h, colour)


def character(layer, n):
    draw.text(layer, CX + 1, CY - 13, NUMERALS[n - 1], draw.cjk_font(21), INK_BLUE + (255,))
    draw.text(layer, CX + 1, CY + 13, "萬", draw.cjk_font(25), INK_RED + (255,))
    _index(layer, str(n), INK_BLACK)


def wind(layer, n):
    glyph, letter = WINDS[n]
    draw.text(layer, CX + 1, CY + 1, glyph, draw.cjk_font(34), INK_BLACK + (255,))
    _index(layer, letter, INK_RED)


def dragon(layer, kind):
    if kind == "red":
        draw.text(layer, CX + 1, CY, "中", draw.cjk_font(36), INK_RED + (255,))
    elif kind == "green":
        draw.text(layer, CX + 1, CY, "發", draw.cjk_font(34), INK_GREEN + (255,))
    else:
        x0, y0, x1, y1 = tilebody.CONTENT
        draw.rounded(layer, x0 + 2, y0 + 2, x1 - 2, y1 - 2, 3, outline=INK_BLUE + (255,), width=2.4)
        draw.rounded(layer, x0 + 6.5, y0 + 6.5, x1 - 6.5, y1 - 6.5, 2, outline=INK_BLUE + (255,),
                     width=1.2)


def _petals(layer, x, y, count, length, width, colour, turn=0.0):
    for k in range(count):
        a = turn + k * 2 * math.pi / count
        _leaf(layer, x, y, a, length, width, colour)


def _stem(layer, x0, y0, x1, y1):
    draw.line(layer, [(x0, y0), (x1, y1)], (70, 110, 50, 255), 1.6)


def _plum(layer):
    """Five round pink petals on a dark branch."""
    draw.line(layer, [(CX - 16, CY + 22), (CX - 4, CY + 8), (CX + 2, CY - 4)], (92, 60, 40, 255),
              2.2)
    for bx, by, r in ((CX + 3, CY - 8, 7.5), (CX - 10, CY + 12, 5)):
        for k in range(5):
            a = -math.pi / 2 + k * 2 * math.pi / 5
            draw.ellipse(layer, bx + r * 0.62 * math.cos(a), by + r * 0.62 * math.sin(a),
                         r * 0.5, r * 0.5, fill=INK_PINK + (255,))
        draw.ellipse(layer, bx, by, r * 0.28, r * 0.28, fill=INK_GOLD + (255,))


def _orchid(layer):
    """Purple petals on a curved stem."""
    _stem(layer, CX, CY + 24, CX - 2, CY - 2)
    _leaf(layer, CX - 1, CY + 22, -2.2, 20, 5, LEAF)
    _leaf(layer, CX, CY + 22, -0.9, 18, 5, LEAF)
    _petals(layer, CX - 1, CY - 8, 5, 13, 7.5, INK_PURPLE, -math.pi / 2)
    draw.ellipse(layer, CX - 1, CY - 8, 2.6, 2.6, fill=INK_GOLD + (255,))


def _chrysanthemum(layer):
    """Many thin golden petals."""
    _stem(layer, CX, CY + 24, CX, CY)
    _leaf(layer, CX, CY + 16, -0.5, 12, 5, LEAF)
    _petals(layer, CX, CY - 6, 16, 14, 3.6, INK_GOLD)
    _petals(layer, CX, CY - 6, 12, 9, 3.2, ORANGE, 0.26)
    draw.ellipse(layer, CX, CY - 6, 3, 3, fill=(150, 80, 20, 255))


def _fan(layer, x, y, petals, width, colour):
    """Petals (angle from straight up, length) fanned out from (x, y)."""
    for turn, length in petals:
        _leaf(layer, x, y, -math.pi / 2 + turn, length, width, colour)


def _lotus(layer):
    """A pink cup over a round leaf."""
    draw.ellipse(layer, CX, CY + 17, 15, 5, fill=LEAF + (255,))
    _fan(layer, CX, CY + 10, ((0, 20), (-0.55, 17), (0.55, 17), (-1.1, 13), (1.1, 13)), 8,
         INK_PINK)


def _spring(layer):
    """A sprouting seedling."""
    draw.ellipse(layer, CX, CY + 19, 13, 4, fill=(150, 110, 70, 255))
    _stem(layer, CX, CY + 18, CX, CY - 6)
    _leaf(layer, CX, CY - 4, -0.45, 17, 8, INK_GREEN)
    _leaf(layer, CX, CY - 4, math.pi + 0.45, 17, 8, LEAF)
    _leaf(layer, CX, CY + 6, -0.2, 11, 5, LEAF)


def _summer(layer):
    """The sun."""
    for k in range(12):
        a = k * math.pi / 6
        _leaf(layer, CX + 10 * math.cos(a), CY + 10 * math.sin(a), a, 9, 4, ORANGE)
    draw.ellipse(layer, CX, CY, 10, 10, fill=INK_GOLD + (255,))
    draw.ellipse(layer, CX - 2.5, CY - 2.5, 4, 4, fill=(255, 230, 140, 255))


def _autumn(layer):
    """A maple leaf."""
    _stem(layer, CX, CY + 24, CX, CY + 6)
    _fan(layer, CX, CY + 8, ((0, 24), (-0.95, 19), (0.95, 19), (-1.9, 12), (1.9, 12)), 10,
         (208, 84, 28))


def _winter(layer):
    """A snowflake."""
    colour = (60, 120, 200, 255)
    for k in range(6):
        a = k * math.pi / 3 + math.pi / 2
        draw.line(layer, [(CX, CY), (CX + 18 * math.cos(a), CY + 18 * math.sin(a))], colour, 2.2)
        for d in (9, 14):
            bx, by = CX + d * math.cos(a), CY + d * math.sin(a)
            for turn in (-0.8, 0.8):
                draw.line(layer, [(bx, by), (bx + 5 * math.cos(a + turn),
                                             by + 5 * math.sin(a + turn))], colour, 1.5)
    draw.ellipse(layer, CX, CY, 3, 3, fill=colour)


FLOWERS = [_plum, _orchid, _chrysanthemum, _lotus]
SEASONS = [_spring, _summer, _autumn, _winter]


def flower(layer, n):
    """Group 1: plum, orchid, chrysanthemum, lotus, with a red index."""
    FLOWERS[n - 1](layer)
    _index(layer, str(n), INK_RED)


def season(layer, n):
    """Group 2: spring, summer, autumn, winter, with a blue index."""
    SEASONS[n - 1](layer)
    _index(layer, str(n), INK_BLUE)
