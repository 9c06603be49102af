"""The calm board background: a felt-green field lit from the middle, with
faint wave lines, 1024 by 768."""

import math

from PIL import Image, ImageDraw, ImageFilter

from .palette import FELT, FELT_DARK, FELT_LIGHT

WIDTH, HEIGHT = 1024, 768


def _radial(light, dark):
    """Light in the middle fading to the dark felt at the corners, computed
    small and scaled up so the gradient stays smooth."""
    small_w, small_h = 128, 96
    field = Image.new("RGB", (small_w, small_h))
    for y in range(small_h):
        for x in range(small_w):
            dx, dy = (x - small_w / 2) / (small_w / 2), (y - small_h * 0.45) / (small_h / 2)
            t = min(1.0, math.sqrt(dx * dx * 0.8 + dy * dy) / 1.25)
            t = t * t * (3 - 2 * t)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(light, dark))
            field.putpixel((x, y), colour)
    return field.resize((WIDTH, HEIGHT), Image.BICUBIC)


def _waves(seed):
    """Faint, wide wave lines across the field; the seed shifts their phases."""
    layer = Image.new("L", (WIDTH, HEIGHT), 0)
    draw = ImageDraw.Draw(layer)
    for k in range(9):
        base = 90 + k * 80
        phase = k * 0.9 + seed * 1.7
        points = [(x, base + 22 * math.sin(x / 170 + phase) + 10 * math.sin(x / 61 + k + seed))
                  for x in range(-10, WIDTH + 11, 8)]
        draw.line(points, fill=255, width=3)
    return layer.filter(ImageFilter.GaussianBlur(2))


# The bands behind the board's labels (top) and buttons (bottom).
TOP_BAND, BOTTOM_BAND = 56, 682


def _bands(field):
    shade = Image.new("L", (WIDTH, HEIGHT), 0)
    draw = ImageDraw.Draw(shade)
    draw.rectangle([0, 0, WIDTH, TOP_BAND - 1], fill=110)
    draw.rectangle([0, BOTTOM_BAND, WIDTH, HEIGHT], fill=110)
    field = Image.composite(Image.new("RGB", field.size, (6, 20, 22)), field, shade)
    lines = ImageDraw.Draw(field)
    for y in (TOP_BAND, BOTTOM_BAND - 1):
        lines.line([(0, y), (WIDTH, y)], fill=(150, 128, 76), width=1)
    return field


def picture(light=FELT_LIGHT, middle=FELT, dark=FELT_DARK, seed=0):
    """The field lit from the middle (light to dark) with waves of the middle
    colour; the default is the board's felt."""
    field = _radial(light, dark)
    waves = Image.new("RGB", (WIDTH, HEIGHT), middle)
    field = Image.composite(waves, field, _waves(seed).point(lambda v: v * 40 // 255))
    return _bands(field).convert("RGBA")
