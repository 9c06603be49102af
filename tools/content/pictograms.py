"""The special tiles' pictograms, one function each, drawn on the face
around its centre (tilebody.CX, tilebody.CY) in output pixels."""

import math

from . import draw, tilebody
from .palette import INK_BLACK, INK_BLUE, INK_GOLD, INK_GREEN, INK_PURPLE, INK_RED

CX, CY = tilebody.CX, tilebody.CY
WHITE = (255, 255, 255, 255)


def _badge(layer, colour):
    """A soft coloured disc behind a pictogram, so special tiles stand out."""
    draw.ellipse(layer, CX, CY, 19, 19, fill=colour + (60,))
    draw.ellipse(layer, CX, CY, 19, 19, outline=colour + (200,), width=1.4)


def _arrow(layer, x0, x1, y, colour):
    direction = 1 if x1 > x0 else -1
    draw.line(layer, [(x0, y), (x1 - 6 * direction, y)], colour, 3.2)
    draw.polygon(layer, [(x1, y), (x1 - 8 * direction, y - 6), (x1 - 8 * direction, y + 6)],
                 fill=colour)


def _ring(layer, cx, cy, rx, ry, angle, colour, width):
    """The outline of an ellipse turned by angle (radians): one chain link."""
    ca, sa = math.cos(angle), math.sin(angle)
    points = []
    for k in range(33):
        t = k * 2 * math.pi / 32
        x, y = rx * math.cos(t), ry * math.sin(t)
        points.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    draw.line(layer, points, colour, width)


def swap(layer):
    """Two arrows, one each way."""
    _badge(layer, INK_BLUE)
    _arrow(layer, CX - 13, CX + 14, CY - 6, INK_BLUE + (255,))
    _arrow(layer, CX + 13, CX - 14, CY + 7, (40, 140, 200, 255))


def change(layer):
    """Two arrows chasing each other round a circle."""
    _badge(layer, INK_PURPLE)
    colour = INK_PURPLE + (255,)
    for start in (200, 20):
        draw.arc(layer, CX, CY, 12, start, start + 140, colour, 3)
        a = math.radians(start + 140)
        tx, ty = CX + 12 * math.cos(a), CY + 12 * math.sin(a)
        t = a + math.pi / 2
        draw.polygon(layer, [(tx + 5 * math.cos(t), ty + 5 * math.sin(t)),
                             (tx + 5 * math.cos(a), ty + 5 * math.sin(a)),
                             (tx - 5 * math.cos(a), ty - 5 * math.sin(a))], fill=colour)


def remover(layer):
    """A lightning bolt."""
    _badge(layer, INK_GOLD)
    draw.polygon(layer, [(CX + 5, CY - 21), (CX - 10, CY + 3), (CX - 1, CY + 3), (CX - 6, CY + 21),
                         (CX + 10, CY - 4), (CX + 1, CY - 4)], fill=(250, 196, 40, 255),
                 outline=(140, 80, 10, 255), width=1.2)


def free_tiles(layer):
    """An open eye."""
    _badge(layer, INK_GREEN)
    upper = [(CX - 17 + 34 * k / 16, CY - 11 * math.sin(math.pi * k / 16)) for k in range(17)]
    lower = [(CX + 17 - 34 * k / 16, CY + 11 * math.sin(math.pi * k / 16)) for k in range(17)]
    draw.polygon(layer, upper + lower, fill=WHITE, outline=INK_GREEN + (255,), width=1.6)
    draw.ellipse(layer, CX, CY, 7, 7, fill=INK_GREEN + (255,))
    draw.ellipse(layer, CX, CY, 3, 3, fill=INK_BLACK + (255,))
    draw.ellipse(layer, CX - 2.5, CY - 2.5, 1.4, 1.4, fill=WHITE)


def pair(layer):
    """A cut gem: these tiles pair only with one another."""
    _badge(layer, INK_RED)
    top, mid, bottom = CY - 13, CY - 4, CY + 18
    outline = [(CX - 9, top), (CX + 9, top), (CX + 17, mid), (CX, bottom), (CX - 17, mid)]
    draw.polygon(layer, outline, fill=(214, 40, 72, 255), outline=(120, 10, 40, 255), width=1.2)
    draw.polygon(layer, [(CX - 9, top), (CX + 9, top), (CX + 5, mid), (CX - 5, mid)],
                 fill=(246, 120, 150, 255))
    draw.line(layer, [(CX - 17, mid), (CX + 17, mid)], (120, 10, 40, 255), 1)
    draw.line(layer, [(CX - 5, mid), (CX, bottom), (CX + 5, mid)], (150, 20, 50, 255), 0.8)


def lock(layer):
    """A padlock."""
    _badge(layer, INK_BLACK)
    steel = (90, 90, 100, 255)
    draw.arc(layer, CX, CY - 6, 8, 180, 360, steel, 3.4)
    for x in (CX - 8, CX + 8):
        draw.line(layer, [(x, CY - 6), (x, CY)], steel, 3.4)
    draw.rounded(layer, CX - 13, CY - 1, CX + 13, CY + 18, 3, fill=INK_GOLD + (255,),
                 outline=(130, 90, 20, 255), width=1.2)
    draw.ellipse(layer, CX, CY + 6, 2.8, 2.8, fill=INK_BLACK + (255,))
    draw.line(layer, [(CX, CY + 7), (CX, CY + 13)], INK_BLACK + (255,), 2)


def chain(layer):
    """Three links."""
    _badge(layer, (96, 100, 112))
    for d, angle, rx, ry in ((-9, 0.79, 8, 4.6), (0, -0.79, 7, 3.4), (9, 0.79, 8, 4.6)):
        _ring(layer, CX + d, CY + d, rx, ry, angle, (80, 84, 96, 255), 2.6)


def target(layer):
    """A bullseye: the tile waits for a piece to be brought to it."""
    for r, colour in ((19, INK_RED), (15, (255, 255, 255)), (11, INK_RED), (7, (255, 255, 255)),
                      (3.5, INK_RED)):
        draw.ellipse(layer, CX, CY, r, r, fill=colour + (255,))
