"""The interface's pictures: button plates and check boxes, dialog panels,
slider, stars, the level-complete badge, the tip arrow, the pocket's back
and close button, and the map's level cards with one emblem per game type,
its name plate and the layouts' previews."""

from PIL import Image

from . import draw, widgets
from .palette import UI_GOLD, UI_IVORY, UI_JADE, UI_SLATE
from .screens import CHECK_BOX, PANELS, PLACE_H, PLACE_W

MAP = "textures/map/"
PREVIEW_BOX = (84, 60)  # a layout preview fits this, centred on the card's window


def write_controls(assets, plates, panels):
    for name, (w, h) in plates.items():
        draw.save_png(widgets.button_plate(w, h), assets / (name + ".png"))
    draw.save_png(widgets.check_box(32), assets / (CHECK_BOX + ".png"))
    for name, (w, h, band, wells) in panels.items():
        draw.save_png(widgets.panel(w, h, band, wells), assets / (name + ".png"))
    draw.save_png(widgets.well(368, 272), assets / (PANELS + "listwell.png"))
    draw.save_png(ornament(24), assets / (PANELS + "ornament.png"))
    draw.save_png(widgets.slider_track(256, 32, 16), assets / "textures/gui/slider/track.png")
    draw.save_png(widgets.slider_thumb(28, 32), assets / "textures/gui/slider/thumb.png")
    for gold, name in ((True, "goldstar"), (False, "graystar")):
        draw.save_png(widgets.star(64, gold), assets / f"textures/gui/levelcomplete/{name}.png")
        draw.save_png(widgets.star(22, gold), assets / f"{MAP}{name}.png")
    draw.save_png(widgets.badge("New High Score!", 288, 64), assets /
                  "textures/loc/newhighscore.png")
    draw.save_png(widgets.tip_arrow(48, 112), assets / "textures/gui/tip/arrow.png")
    draw.save_png(widgets.panel(512, 400, 0), assets / "textures/gui/pocket/back.png")
    draw.save_png(close_button(40), assets / "textures/gui/pocket/close.png")


def ornament(size):
    """A small gold lozenge for a dialog's corners."""
    canvas = draw.Canvas(size, size)
    layer = canvas.layer()
    c = size / 2
    draw.polygon(layer, [(c, 2), (size - 2, c), (c, size - 2), (2, c)], fill=UI_GOLD + (230,))
    draw.polygon(layer, [(c, 7), (size - 7, c), (c, size - 7), (7, c)], fill=UI_JADE + (255,))
    canvas.paste(layer)
    return canvas.finish()


def close_button(size):
    """A round plate with a cross: closes an opened close-up."""
    strip = widgets.button_plate(size, size, size / 2 - 1)
    canvas = draw.Canvas(size, 4 * size)
    canvas.image = strip.resize(canvas.image.size, Image.LANCZOS)
    layer = canvas.layer()
    for k in range(4):
        c, y, d = size / 2, k * size + size / 2 - 1 + (1 if k == 2 else 0), size * 0.2
        for a, b in (((c - d, y - d), (c + d, y + d)), ((c - d, y + d), (c + d, y - d))):
            draw.line(layer, [a, b], UI_IVORY + (255,), 3)
    canvas.paste(layer)
    return canvas.finish()


# Emblems of the map's cards, by picture number: the plain game, logical
# pairs, cards, numbers, crossed lines, matching pictures, one minute.
def _emblem(layer, number, cx, cy, ink):
    r = 9
    if number == 1:
        for dx, dy in ((-4, -4), (4, -4), (-4, 4), (4, 4)):
            draw.ellipse(layer, cx + dx, cy + dy, 3, 3, fill=ink)
    elif number == 2:
        draw.ellipse(layer, cx - 3.5, cy, 5.5, 5.5, outline=ink, width=2)
        draw.ellipse(layer, cx + 3.5, cy, 5.5, 5.5, outline=ink, width=2)
    elif number == 3:
        draw.polygon(layer, [(cx, cy - r + 1), (cx + 7, cy + 1), (cx, cy + r - 1),
                             (cx - 7, cy + 1)], fill=ink)
    elif number == 4:
        draw.text(layer, cx, cy, "7", draw.font("DejaVuSans-Bold", 16), ink)
    elif number == 5:
        draw.line(layer, [(cx - 6, cy - 6), (cx + 6, cy + 6)], ink, 2.6)
        draw.line(layer, [(cx - 6, cy + 6), (cx + 6, cy - 6)], ink, 2.6)
    elif number == 6:
        draw.rounded(layer, cx - 7, cy - 7, cx + 7, cy + 7, 2, outline=ink, width=2)
        draw.polygon(layer, [(cx - 5, cy + 5), (cx - 1, cy - 1), (cx + 5, cy + 5)], fill=ink)
    else:
        draw.ellipse(layer, cx, cy, 7.5, 7.5, outline=ink, width=2)
        draw.line(layer, [(cx, cy - 5), (cx, cy), (cx + 4, cy + 2)], ink, 2)


_CARD_LOOKS = [  # (top, bottom, rim, shift) for normal, hover, pressed
    (UI_IVORY, (222, 209, 178), UI_GOLD, 0),
    ((255, 252, 240), (236, 226, 200), (255, 214, 90), 0),
    ((214, 202, 172), (190, 176, 144), UI_GOLD, 2),
]


def level_card(number):
    """Three frames stacked: an ivory card with a window for the layout's
    preview, a jade corner seal with the game type's emblem, and room for
    three stars along the bottom."""
    frames = []
    for top, bottom, rim, shift in _CARD_LOOKS:
        canvas = draw.Canvas(PLACE_W, PLACE_H)
        widgets.soft_shadow(canvas, 4, 4 + shift, PLACE_W - 4, PLACE_H - 4 + shift, 10,
                        90 if shift else 130)
        shape = canvas.layer()
        draw.rounded(shape, 4, 4 + shift, PLACE_W - 4, PLACE_H - 4 + shift, 10,
                     fill=(255, 255, 255, 255))
        fill = draw.vertical_gradient(shape.size, top + (255,), bottom + (255,))
        fill.putalpha(draw.mask_of(shape))
        canvas.paste(fill)
        layer = canvas.layer()
        draw.rounded(layer, 4, 4 + shift, PLACE_W - 4, PLACE_H - 4 + shift, 10, outline=rim +
                     (255,), width=2)
        draw.rounded(layer, 8, 19 + shift, 92, 81 + shift, 6, fill=UI_SLATE + (255,),
                     outline=(150, 128, 76, 255), width=1.2)
        draw.ellipse(layer, 16, 16 + shift, 12, 12, fill=UI_JADE + (255,),
                     outline=UI_GOLD + (255,), width=1.5)
        canvas.paste(layer)
        emblem = canvas.layer()
        _emblem(emblem, number, 16, 16 + shift, UI_IVORY + (255,))
        canvas.paste(emblem)
        frames.append(canvas.finish())
    return widgets.stack_frames(frames)


def name_plate(width=240, height=26):
    """The plate under a hovered card's game-type name: light, so the dark
    brown label reads on it."""
    canvas = draw.Canvas(width, height)
    widgets.soft_shadow(canvas, 2, 2, width - 2, height - 3, height / 2 - 2, 120)
    layer = canvas.layer()
    draw.rounded(layer, 2, 1, width - 2, height - 3, height / 2 - 2,
                 fill=(250, 240, 210, 255), outline=UI_GOLD + (255,), width=1.6)
    canvas.paste(layer)
    return canvas.finish()


def write_map(assets, previews):
    """The cards, stars' plate and the layouts' previews; previews: {title:
    picture of the dealt layout}, reduced to fit the card's window."""
    for number in range(1, 8):
        draw.save_png(level_card(number), assets / f"{MAP}level{number}.png")
    draw.save_png(name_plate(), assets / f"{MAP}plashka_mini.png")
    for title, picture in previews.items():
        box = picture.getbbox() or (0, 0, 1, 1)
        picture = picture.crop(box)
        scale = min(PREVIEW_BOX[0] / picture.width, PREVIEW_BOX[1] / picture.height)
        small = picture.resize((max(1, round(picture.width * scale)),
                                max(1, round(picture.height * scale))), Image.LANCZOS)
        draw.save_png(small, assets / f"textures/layouts/{title}.png")

