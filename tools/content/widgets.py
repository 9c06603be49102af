"""Interface pictures in the game's palette, one set of drawing functions for
the board and every screen: button plates of four stacked frames (normal,
over, down, disabled), check boxes, the arrow button, dialog panels with a
title band, slider track and thumb, stars, the tip arrow, badges and word
banners. Light falls from the top left: highlights on upper edges, shadows
to the lower right."""

import math

from PIL import Image

from . import draw
from .palette import (GLOW, PANEL, PANEL_EDGE, SHADOW_BLUR, SHADOW_OFFSET, TEXT_LIGHT,
                      UI_CINNABAR, UI_GOLD, UI_IVORY, UI_JADE, UI_SLATE)


def _lighter(colour, amount):
    return tuple(min(255, round(c + (255 - c) * amount)) for c in colour)


def _darker(colour, amount):
    return tuple(round(c * (1 - amount)) for c in colour)


# Frame looks: (top colour, bottom colour, rim colour, shift down).
_FRAMES = [
    (_lighter(UI_JADE, 0.18), _darker(UI_JADE, 0.25), UI_GOLD, 0),
    (_lighter(UI_JADE, 0.34), _darker(UI_JADE, 0.05), _lighter(UI_GOLD, 0.45), 0),
    (_darker(UI_JADE, 0.28), _darker(UI_JADE, 0.45), _darker(UI_GOLD, 0.15), 1),
    ((112, 116, 118), (84, 88, 90), (140, 140, 136), 0),
]


def soft_shadow(canvas, x0, y0, x1, y1, radius, alpha=120, spread=1.0):
    """A soft shadow of a rounded shape, cast to the lower right."""
    layer = canvas.layer()
    dx, dy = (v * spread for v in SHADOW_OFFSET)
    draw.rounded(layer, x0 + dx * 0.5, y0 + dy * 0.5, x1 + dx * 0.5, y1 + dy * 0.5, radius,
                 fill=(0, 0, 0, alpha))
    canvas.paste(draw.blurred(layer, SHADOW_BLUR * 0.4 * spread))


def _plate(width, height, frame, radius):
    """One frame: a rounded, lit plate with a rim, a shine along its upper
    edge and a soft shadow; the down frame sits one pixel lower."""
    top, bottom, rim, shift = _FRAMES[frame]
    canvas = draw.Canvas(width, height)
    y0, y1 = 1 + shift, height - 3 + shift
    soft_shadow(canvas, 1, y0, width - 1, y1, radius, 70 if shift else 110, 0.6 if shift else 1.0)
    shape = canvas.layer()
    draw.rounded(shape, 1, y0, width - 1, y1, radius, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(shape.size, top + (255,), bottom + (255,))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    rim_layer = canvas.layer()
    draw.rounded(rim_layer, 1, y0, width - 1, y1, radius, outline=rim + (255,), width=1.4)
    draw.line(rim_layer, [(radius + 1, y0 + 2.2), (width - radius - 1, y0 + 2.2)],
              (255, 255, 255, 70 if frame != 2 else 25), 1.2)
    canvas.paste(rim_layer)
    return canvas


def stack_frames(frames):
    width, height = frames[0].size
    strip = Image.new("RGBA", (width, height * len(frames)), (0, 0, 0, 0))
    for k, frame in enumerate(frames):
        strip.alpha_composite(frame, (0, k * height))
    return strip


def button_plate(width, height, radius=10):
    """A button strip without words: the caption is drawn by the game in a
    font over whichever frame shows."""
    return stack_frames([_plate(width, height, k, radius).finish() for k in range(4)])


def check_box(size):
    """Normal, over, checked (the down frame) and disabled frames."""
    frames = []
    for k in range(4):
        canvas = _plate(size, size, k, 6)
        if k == 2:
            layer = canvas.layer()
            draw.line(layer, [(size * 0.26, size * 0.52), (size * 0.43, size * 0.7),
                              (size * 0.76, size * 0.32)], UI_IVORY + (255,), 3.4)
            canvas.paste(layer)
        frames.append(canvas.finish())
    return stack_frames(frames)


def arrow_button(size, pointing=-1):
    """A round button with an arrow pointing left (-1) or right (1)."""
    frames = []
    for k in range(4):
        canvas = _plate(size, size, k, size / 2 - 1)
        layer = canvas.layer()
        c, shift = size / 2, _FRAMES[k][3]
        colour = (UI_IVORY if k != 3 else (196, 196, 190)) + (255,)
        tip, back = c + 7 * pointing, c - 5 * pointing
        draw.polygon(layer, [(tip, c - 2 + shift), (back, c - 10 + shift), (back, c + 6 + shift)],
                     fill=colour)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return stack_frames(frames)


def panel(width, height, band=0, wells=(), margin=16, radius=14):
    """A dialog panel: a slate body with a gold rim and a bevel, an optional
    jade title band of the given height, recessed fields at the given
    (x, y, width, height) boxes, and a soft shadow inside the margin."""
    canvas = draw.Canvas(width, height)
    x0, y0, x1, y1 = margin, margin, width - margin, height - margin
    soft_shadow(canvas, x0, y0, x1, y1, radius, 150, 2.2)
    shape = canvas.layer()
    draw.rounded(shape, x0, y0, x1, y1, radius, fill=(255, 255, 255, 255))
    body = draw.vertical_gradient(shape.size, _lighter(UI_SLATE, 0.1) + (250,),
                                  _darker(UI_SLATE, 0.2) + (250,))
    body.putalpha(draw.mask_of(shape).point(lambda v: v * 250 // 255))
    canvas.paste(body)
    if band:
        top = canvas.layer()
        draw.rounded(top, x0, y0, x1, y0 + band + radius, radius, fill=(255, 255, 255, 255))
        cut = canvas.layer()
        draw.rounded(cut, x0, y0, x1, y0 + band, 0, fill=(255, 255, 255, 255))
        mask = Image.composite(draw.mask_of(top), Image.new("L", top.size, 0), draw.mask_of(cut))
        fill = draw.vertical_gradient(top.size, _lighter(UI_JADE, 0.12) + (255,),
                                      _darker(UI_JADE, 0.3) + (255,))
        fill.putalpha(mask)
        canvas.paste(fill)
        line = canvas.layer()
        draw.line(line, [(x0 + 2, y0 + band), (x1 - 2, y0 + band)], UI_GOLD + (200,), 1.4)
        canvas.paste(line)
    if wells:
        layer = canvas.layer()
        for box in wells:
            _draw_well(layer, *box)
        canvas.paste(layer)
    rim = canvas.layer()
    draw.rounded(rim, x0, y0, x1, y1, radius, outline=UI_GOLD + (255,), width=2)
    draw.rounded(rim, x0 + 3, y0 + 3, x1 - 3, y1 - 3, radius - 3,
                 outline=(255, 255, 255, 34), width=1)
    canvas.paste(rim)
    return canvas.finish()


def well(width, height):
    """A recessed field inside a panel (lists, edit fields), as a picture of
    its own."""
    canvas = draw.Canvas(width, height)
    layer = canvas.layer()
    _draw_well(layer, 0, 0, width, height)
    canvas.paste(layer)
    return canvas.finish()


def _draw_well(layer, x0, y0, width, height, radius=8):
    draw.rounded(layer, x0, y0, x0 + width, y0 + height, radius,
                 fill=_darker(UI_SLATE, 0.45) + (235,), outline=_darker(UI_GOLD, 0.35) + (255,),
                 width=1.2)
    draw.line(layer, [(x0 + radius, y0 + 1.5), (x0 + width - radius, y0 + 1.5)], (0, 0, 0, 120),
              1.5)


def slider_track(width, height, groove):
    """A groove with a gold rim, lit from below, across the middle of a clear
    picture: the picture is the slider's hit area, so it is as tall as the
    thumb that moves along the groove."""
    canvas = draw.Canvas(width, height)
    layer = canvas.layer()
    top = (height - groove) // 2
    draw.rounded(layer, 1, top + 1, width - 1, top + groove - 1, groove / 2 - 1,
                 fill=_darker(UI_SLATE, 0.5) + (255,), outline=UI_GOLD + (255,), width=1.4)
    draw.line(layer, [(groove / 2, top + groove - 3), (width - groove / 2, top + groove - 3)],
              (255, 255, 255, 40), 1)
    canvas.paste(layer)
    return canvas.finish()


def slider_thumb(width, height):
    """A rounded ivory knob with grip lines and a shadow."""
    canvas = draw.Canvas(width, height)
    soft_shadow(canvas, 2, 1, width - 2, height - 3, 6, 130)
    shape = canvas.layer()
    draw.rounded(shape, 2, 1, width - 2, height - 3, 6, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(shape.size, UI_IVORY + (255,), _darker(UI_IVORY, 0.22) + (255,))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    lines = canvas.layer()
    draw.rounded(lines, 2, 1, width - 2, height - 3, 6, outline=_darker(UI_GOLD, 0.3) + (255,),
                 width=1.2)
    for k in (-4, 0, 4):
        x = width / 2 + k
        draw.line(lines, [(x, height * 0.3), (x, height * 0.65)], _darker(UI_GOLD, 0.45) + (200,), 1)
    canvas.paste(lines)
    return canvas.finish()


def star_points(cx, cy, outer, inner):
    return [(cx + (outer if k % 2 == 0 else inner) * math.sin(math.pi * k / 5),
             cy - (outer if k % 2 == 0 else inner) * math.cos(math.pi * k / 5)) for k in range(10)]


def star(size, gold=True):
    """A five-pointed star, gold and lit, or a grey empty one."""
    canvas = draw.Canvas(size, size)
    c, r = size / 2, size / 2 - 2
    points = star_points(c, c + 1, r, r * 0.45)
    shadow = canvas.layer()
    draw.polygon(shadow, [(x + 1, y + 1.5) for x, y in points], fill=(0, 0, 0, 110))
    canvas.paste(draw.blurred(shadow, 1))
    shape = canvas.layer()
    draw.polygon(shape, points, fill=(255, 255, 255, 255))
    top, bottom = ((255, 236, 150), (206, 140, 28)) if gold else ((150, 156, 160), (96, 102, 108))
    fill = draw.vertical_gradient(shape.size, top + (255,), bottom + (255,))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    rim = canvas.layer()
    draw.polygon(rim, points, outline=((120, 70, 10) if gold else (60, 64, 70)) + (255,),
                 width=max(1.0, size / 28))
    canvas.paste(rim)
    return canvas.finish()


def tip_arrow(width, height):
    """An ivory arrow pointing down with a gold rim; its root hides under the
    tip window."""
    canvas = draw.Canvas(width, height)
    c = width / 2
    points = [(c - width * 0.22, 0), (c + width * 0.22, 0), (c + width * 0.22, height * 0.55),
              (width - 2, height * 0.55), (c, height - 2), (2, height * 0.55),
              (c - width * 0.22, height * 0.55)]
    _shadow_poly = canvas.layer()
    draw.polygon(_shadow_poly, [(x + 2, y + 3) for x, y in points], fill=(0, 0, 0, 110))
    canvas.paste(draw.blurred(_shadow_poly, 2))
    layer = canvas.layer()
    draw.polygon(layer, points, fill=UI_IVORY + (255,), outline=UI_GOLD + (255,), width=2)
    canvas.paste(layer)
    return canvas.finish()


def badge(words, width, height, size=26):
    """A cinnabar seal-like badge with a gold rim and ivory words (a picture
    the game scales in; the one place words are drawn into a picture)."""
    canvas = draw.Canvas(width, height)
    soft_shadow(canvas, 4, 4, width - 4, height - 6, height / 2 - 4, 140, 1.4)
    shape = canvas.layer()
    draw.rounded(shape, 4, 4, width - 4, height - 6, height / 2 - 4, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(shape.size, _lighter(UI_CINNABAR, 0.15) + (255,),
                                  _darker(UI_CINNABAR, 0.25) + (255,))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    rim = canvas.layer()
    draw.rounded(rim, 4, 4, width - 4, height - 6, height / 2 - 4, outline=UI_GOLD + (255,),
                 width=2.2)
    draw.rounded(rim, 8, 8, width - 8, height - 10, height / 2 - 8,
                 outline=UI_GOLD + (140,), width=1)
    canvas.paste(rim)
    text = canvas.layer()
    face = draw.font("DejaVuSans-Bold", size)
    draw.text(text, width / 2 + 1, height / 2 - 0.5, words, face, (0, 0, 0, 150))
    draw.text(text, width / 2, height / 2 - 1.5, words, face, UI_IVORY + (255,))
    canvas.paste(text)
    return canvas.finish()


def plate_with_words(words, width, height, text_left):
    """A translucent panel with words, leaving room at the left (for a check box)."""
    canvas = draw.Canvas(width, height)
    layer = canvas.layer()
    draw.rounded(layer, 0, 0, width, height, 10, fill=PANEL + (225,), outline=PANEL_EDGE + (255,),
                 width=1.4)
    draw.text(layer, (text_left + width) / 2, height / 2 - 1, words,
              draw.font("DejaVuSans-Bold", 15), TEXT_LIGHT + (255,))
    canvas.paste(layer)
    return canvas.finish()


def banner(words, width=720, height=130):
    """Big gold words with a dark rim and a soft shadow, for the board's banners."""
    canvas = draw.Canvas(width, height)
    face = draw.font("DejaVuSans-Bold", 64)
    shadow = canvas.layer()
    draw.text(shadow, width / 2 + 3, height / 2 + 4, words, face, (0, 0, 0, 170), 4, (0, 0, 0, 170))
    canvas.paste(draw.blurred(shadow, 3))
    rim = canvas.layer()
    draw.text(rim, width / 2, height / 2, words, face, (92, 52, 12, 255), 3.5, (92, 52, 12, 255))
    canvas.paste(rim)
    body = canvas.layer()
    draw.text(body, width / 2, height / 2, words, face, (255, 255, 255, 255))
    gold = draw.vertical_gradient(body.size, (255, 240, 160, 255), (222, 150, 30, 255))
    gold.putalpha(draw.mask_of(body))
    canvas.paste(gold)
    return canvas.finish()


def time_bar(width, height, cap):
    """The bar picture: rounded caps of the given width and a stretchable middle."""
    canvas = draw.Canvas(width, height)
    shape = canvas.layer()
    draw.rounded(shape, 0, 0, width, height, cap, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(shape.size, (255, 226, 120, 255), (214, 140, 20, 255))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    return canvas.finish()


def time_bar_frame(width, height):
    canvas = draw.Canvas(width, height)
    layer = canvas.layer()
    draw.rounded(layer, 0, 0, width, height, height / 2, fill=(10, 16, 22, 200),
                 outline=PANEL_EDGE + (255,), width=1.4)
    canvas.paste(layer)
    return canvas.finish()
