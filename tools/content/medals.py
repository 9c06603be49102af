"""Reward pictures: a medallion per reward with its own emblem, earned
(gold), not earned (a dim grey shape of it) and small (the earned one at
icon size), and the bottom panels behind the variants' slots."""

from PIL import Image

from . import draw
from .effects import star
from .palette import GLOW, INK_RED, PANEL, PANEL_EDGE

FOLDER = "textures/rewards/"
SIZE, SMALL = 96, 40


def _star(layer, cx, cy, r, fill):
    """A five-pointed star."""
    star(layer, cx, cy, r, r * 0.45, 5, fill)


def _words(layer, text, size, fill, cy=48):
    draw.text(layer, 48, cy, text, draw.font("DejaVuSans-Bold", size), fill)


def _tile(layer, x, y, fill, edge):
    draw.rounded(layer, x - 9, y - 12, x + 9, y + 12, 3, fill=fill, outline=edge, width=1.2)


def _cross(layer, colour):
    draw.line(layer, [(28, 68), (68, 28)], colour, 5)


def _emblem(kind, ink, light):
    """Draws the reward's emblem in the ink colour; returns a drawer."""
    def scores(layer):
        _star(layer, 48, 40, 20, ink)
        _words(layer, "10000", 13, ink, 70)

    def first(layer):
        _words(layer, "1", 42, ink, 46)
        draw.line(layer, [(30, 70), (66, 70)], ink, 3)

    def percent(layer):
        _words(layer, "50%", 26, ink)

    def tiles(layer):
        for k, x in enumerate((36, 48, 60)):
            _tile(layer, x, 44 + (k % 2) * 4, light, ink)
        _words(layer, "500", 13, ink, 74)

    def stars(layer):
        for x, y in ((32, 52), (48, 40), (64, 52)):
            _star(layer, x, y, 11, ink)

    def no_hint(layer):
        draw.ellipse(layer, 48, 42, 13, 13, fill=ink)
        draw.rounded(layer, 42, 53, 54, 64, 2, fill=ink)
        _cross(layer, INK_RED + (255,))

    def no_shuffle(layer):
        draw.arc(layer, 48, 48, 17, 200, 340, ink, 4)
        draw.arc(layer, 48, 48, 17, 20, 160, ink, 4)
        draw.polygon(layer, [(62, 36), (70, 44), (60, 47)], fill=ink)
        draw.polygon(layer, [(34, 60), (26, 52), (36, 49)], fill=ink)
        _cross(layer, INK_RED + (255,))

    return {"scores": scores, "pairs10": first, "percent": percent, "removecolls": tiles,
            "3stars": stars, "hint": no_hint, "shuffle": no_shuffle}[kind]


def medal(kind, earned):
    canvas = draw.Canvas(SIZE, SIZE)
    shadow = canvas.layer()
    draw.ellipse(shadow, 49, 51, 42, 42, fill=(0, 0, 0, 120))
    canvas.paste(draw.blurred(shadow, 2))
    disc = canvas.layer()
    if earned:
        rim, face_top, face_bottom, ink = (150, 96, 20), (255, 232, 140), (222, 160, 40), \
            (110, 60, 10, 255)
    else:
        rim, face_top, face_bottom, ink = (70, 74, 80), (128, 132, 138), (92, 96, 102), \
            (60, 62, 68, 255)
    draw.ellipse(disc, 48, 48, 42, 42, fill=rim + (255,))
    canvas.paste(disc)
    face = canvas.layer()
    draw.ellipse(face, 48, 48, 37, 37, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(face.size, face_top + (255,), face_bottom + (255,))
    fill.putalpha(draw.mask_of(face))
    canvas.paste(fill)
    emblem = canvas.layer()
    _emblem(kind, ink, face_top + (255,))(emblem)
    canvas.paste(emblem)
    shine = canvas.layer()
    draw.arc(shine, 48, 48, 34, 200, 290, (255, 255, 255, 150 if earned else 60), 2)
    canvas.paste(shine)
    picture = canvas.finish()
    if not earned:
        picture.putalpha(picture.getchannel("A").point(lambda v: v * 170 // 255))
    return picture


def slot_panel(slots):
    """The bottom panel behind the variants' slots, placed by its top-left
    corner: a framed plate with a recessed well under each slot's tile
    (slot centres 78 from the left, 75 apart, 47 down)."""
    width, height = 156 + 75 * (slots - 1), 90
    canvas = draw.Canvas(width, height)
    plate = canvas.layer()
    draw.rounded(plate, 2, 2, width - 2, height, 14, fill=PANEL + (230,),
                 outline=PANEL_EDGE + (255,), width=1.6)
    canvas.paste(plate)
    wells = canvas.layer()
    for k in range(slots):
        cx = 78 + 75 * k
        draw.rounded(wells, cx - 31, 9, cx + 31, 85, 7, fill=(8, 14, 20, 200),
                     outline=GLOW + (90,), width=1)
    canvas.paste(wells)
    return canvas.finish()


def write(assets, kinds):
    """Three pictures per reward kind; returns {kind: (image, imagenotget,
    small)} names. Also the two slot panels."""
    names = {}
    for kind in kinds:
        stem = FOLDER + kind.replace("3stars", "threestars")
        earned = medal(kind, True)
        draw.save_png(earned, assets / (stem + ".png"))
        draw.save_png(medal(kind, False), assets / (stem + "off.png"))
        draw.save_png(earned.resize((SMALL, SMALL), Image.LANCZOS), assets / (stem + "small.png"))
        names[kind] = (stem, stem + "off", stem + "small")
    draw.save_png(slot_panel(1), assets / "textures/gui/gamescreen/one.png")
    draw.save_png(slot_panel(4), assets / "textures/gui/gamescreen/four.png")
    return names
