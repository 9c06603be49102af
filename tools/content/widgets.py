"""Interface pictures in the game's palette: button strips of four stacked
frames (normal, over, down, disabled) with their words drawn in, a check
box, the arrow button and word banners."""

from PIL import Image

from . import draw
from .palette import GLOW, PANEL, PANEL_EDGE, PANEL_LIGHT, TEXT_LIGHT

# Frame looks: (top colour, bottom colour, edge colour, text colour, shift).
_FRAMES = [
    (PANEL_LIGHT, PANEL, PANEL_EDGE, TEXT_LIGHT, 0),
    ((86, 108, 130), (48, 64, 80), GLOW, (255, 255, 255), 0),
    (PANEL, (24, 32, 42), PANEL_EDGE, (226, 216, 190), 1),
    ((96, 98, 102), (72, 74, 78), (130, 130, 130), (160, 160, 160), 0),
]


def _plate(width, height, frame, radius):
    """One frame: a rounded, lit plate with an edge and a soft inner shine."""
    top, bottom, edge, _text, _shift = _FRAMES[frame]
    canvas = draw.Canvas(width, height)
    shadow = canvas.layer()
    draw.rounded(shadow, 1, 2, width - 1, height, radius, fill=(0, 0, 0, 110))
    canvas.paste(draw.blurred(shadow, 1))
    shape = canvas.layer()
    draw.rounded(shape, 1, 1, width - 1, height - 2, radius, fill=(255, 255, 255, 255))
    fill = draw.vertical_gradient(shape.size, top + (255,), bottom + (255,))
    fill.putalpha(draw.mask_of(shape))
    canvas.paste(fill)
    rim = canvas.layer()
    draw.rounded(rim, 1, 1, width - 1, height - 2, radius, outline=edge + (255,), width=1.4)
    draw.line(rim, [(radius + 2, 3), (width - radius - 2, 3)], (255, 255, 255, 60), 1)
    canvas.paste(rim)
    return canvas


def _strip(frames):
    width, height = frames[0].size
    strip = Image.new("RGBA", (width, height * len(frames)), (0, 0, 0, 0))
    for k, frame in enumerate(frames):
        strip.alpha_composite(frame, (0, k * height))
    return strip


def button(words, width, height, text_size=17):
    """A button strip with the words drawn into each frame."""
    frames = []
    face = draw.font("DejaVuSans-Bold", text_size)
    for k in range(4):
        canvas = _plate(width, height, k, 9)
        shift = _FRAMES[k][4]
        layer = canvas.layer()
        draw.text(layer, width / 2 + shift, height / 2 - 1 + shift, words, face, (0, 0, 0, 120))
        canvas.paste(draw.blurred(layer, 0.8))
        layer = canvas.layer()
        draw.text(layer, width / 2 + shift, height / 2 - 1.5 + shift, words, face,
                  _FRAMES[k][3] + (255,))
        canvas.paste(layer)
        frames.append(canvas.finish())
    return _strip(frames)


def check_box(size):
    """Normal, over, checked (the down frame) and disabled frames."""
    frames = []
    for k in range(4):
        canvas = _plate(size, size, k, 6)
        if k == 2:
            layer = canvas.layer()
            draw.line(layer, [(size * 0.26, size * 0.5), (size * 0.43, size * 0.68),
                              (size * 0.76, size * 0.3)], (120, 220, 120, 255), 3.4)
            canvas.paste(layer)
        frames.append(canvas.finish())
    return _strip(frames)


def arrow_button(size):
    """A round button with an arrow pointing left, at the panel it opens."""
    frames = []
    for k in range(4):
        canvas = _plate(size, size, k, size / 2 - 1)
        layer = canvas.layer()
        c = size / 2
        colour = _FRAMES[k][3] + (255,)
        draw.polygon(layer, [(c - 7, c - 1), (c + 5, c - 9), (c + 5, c + 7)], fill=colour)
        canvas.paste(layer)
        frames.append(canvas.finish())
    return _strip(frames)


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
