"""The seven background pairs of "stages.xml": a calm field per pair (the
board's felt and six more of the one palette) and a "hero" picture with
alpha that fades in over it during a long level: a soft motif at one side,
clear of the middle where the tiles lie."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

from . import background, draw

WIDTH, HEIGHT = 1024, 768
SCALE = 2  # heroes are drawn twice as large and reduced
FOLDER = "textures/backgrounds/"


def _canvas():
    return Image.new("RGBA", (WIDTH * SCALE, HEIGHT * SCALE), (0, 0, 0, 0))


def _pen(image):
    return ImageDraw.Draw(image)


def _p(x, y):
    return (round(x * SCALE), round(y * SCALE))


def _circle(d, x, y, r, fill):
    d.ellipse([_p(x - r, y - r), _p(x + r, y + r)], fill=fill)


def _finish(image, blur=0.6, alpha=0.85):
    image = image.filter(ImageFilter.GaussianBlur(blur * SCALE))
    image = image.resize((WIDTH, HEIGHT), Image.LANCZOS)
    image.putalpha(image.getchannel("A").point(lambda v: round(v * alpha)))
    return image


def bamboo():
    """Bamboo stalks with nodes and leaves rising at the right edge."""
    image, rng = _canvas(), random.Random(1)
    d = _pen(image)
    for k, (x, w, shade) in enumerate([(905, 20, 0), (958, 26, 30), (860, 14, -20),
                                       (1000, 18, 10)]):
        colour = (120 + shade, 170 + shade, 110 + shade // 2, 200)
        d.rectangle([_p(x - w / 2, 60 + k * 30), _p(x + w / 2, 700)], fill=colour)
        for y in range(90 + k * 30, 700, 92 - k * 6):
            d.rectangle([_p(x - w / 2 - 2, y), _p(x + w / 2 + 2, y + 4)],
                        fill=(90 + shade, 130 + shade, 80, 220))
            if rng.random() < 0.6:
                side = rng.choice((-1, 1))
                for leaf in range(3):
                    a = math.radians(200 + side * 40 + leaf * 18 * side)
                    tip = (x + side * 70 * abs(math.cos(a)), y + 10 + leaf * 14)
                    d.polygon([_p(x, y + 2), _p(tip[0], tip[1] - 4), _p(tip[0] + side * 4, tip[1]),
                               _p(x, y + 8)], fill=(100, 160, 90, 190))
    return _finish(image)


def plum_branch():
    """A dark branch from the top-left corner with pink blossoms."""
    image, rng = _canvas(), random.Random(2)
    d = _pen(image)
    points = [(-10, 70), (80, 110), (150, 170), (190, 260), (260, 300)]
    d.line([_p(*q) for q in points], fill=(70, 44, 40, 230), width=12 * SCALE, joint="curve")
    d.line([_p(80, 110), _p(130, 60), _p(200, 40)], fill=(70, 44, 40, 230), width=7 * SCALE)
    d.line([_p(190, 260), _p(170, 360), _p(200, 430)], fill=(70, 44, 40, 230), width=6 * SCALE)
    for x, y in [(130, 60), (200, 40), (150, 170), (260, 300), (200, 430), (90, 110),
                 (185, 255), (170, 360), (230, 290), (60, 95)]:
        for _ in range(2):
            cx, cy = x + rng.uniform(-16, 16), y + rng.uniform(-14, 14)
            for petal in range(5):
                a = petal * 2 * math.pi / 5
                _circle(d, cx + 7 * math.cos(a), cy + 7 * math.sin(a), 6.5, (244, 170, 190, 235))
            _circle(d, cx, cy, 3.5, (255, 226, 140, 255))
    return _finish(image, 0.5)


def mountains():
    """Layered misty hills at the bottom left under a pale sun."""
    image = _canvas()
    d = _pen(image)
    _circle(d, 170, 170, 56, (255, 236, 200, 150))
    for k, (base, tint) in enumerate([(520, 170), (590, 130), (660, 95)]):
        pts = [_p(-20, 768)]
        for x in range(-20, 420, 20):
            h = 90 - k * 15
            y = base - h * math.sin(x / (80 + k * 25) + k) ** 2 + x * 0.62
            pts.append(_p(x, y))
        pts.append(_p(420, 768))
        d.polygon(pts, fill=(tint // 2, tint // 2 + 20, tint // 2 + 40, 170 + k * 25))
    return _finish(image, 1.5)


def lanterns():
    """Three paper lanterns hanging at the top right."""
    image = _canvas()
    d = _pen(image)
    for x, y, r in [(880, 150, 44), (960, 250, 34), (820, 270, 28)]:
        d.line([_p(x, 0), _p(x, y - r)], fill=(60, 40, 30, 220), width=2 * SCALE)
        glow = _canvas()
        _circle(_pen(glow), x, y, r * 1.9, (255, 170, 70, 110))
        image.alpha_composite(glow.filter(ImageFilter.GaussianBlur(14 * SCALE)))
        d = _pen(image)
        d.ellipse([_p(x - r, y - r * 0.85), _p(x + r, y + r * 0.85)], fill=(220, 70, 50, 235))
        for k in (-0.5, 0, 0.5):
            d.arc([_p(x - r * abs(k) * 1.6 - 2, y - r * 0.85), _p(x + r * abs(k) * 1.6 + 2,
                                                                  y + r * 0.85)],
                  0, 360, fill=(170, 40, 30, 200), width=SCALE)
        d.rectangle([_p(x - r * 0.4, y - r * 0.95), _p(x + r * 0.4, y - r * 0.8)],
                    fill=(60, 40, 30, 240))
        d.rectangle([_p(x - r * 0.4, y + r * 0.8), _p(x + r * 0.4, y + r * 0.95)],
                    fill=(60, 40, 30, 240))
        d.line([_p(x, y + r * 0.95), _p(x, y + r * 1.5)], fill=(230, 180, 60, 220),
               width=3 * SCALE)
    return _finish(image, 0.4)


def clouds():
    """Soft cloud banks drifting in from the left: a shaded underside and a
    lit top."""
    image, rng = _canvas(), random.Random(5)
    for k, (y, length) in enumerate([(150, 320), (360, 240), (580, 280)]):
        puffs = []
        for x in range(-60, length, 22):
            radius = 46 * (1 - x / length) + 12
            puffs.append((x, y + 10 * math.sin(x / 50) - 14 * rng.random(), radius))
        for dy, colour in ((8, (120, 140, 160, 150 - k * 20)), (0, (226, 232, 242, 160 - k * 20)),
                           (-6, (255, 255, 255, 90))):
            layer = _canvas()
            for x, cy, radius in puffs:
                _circle(_pen(layer), x, cy + dy, radius * (0.75 if dy < 0 else 1), colour)
            image.alpha_composite(layer)
    return _finish(image, 6, alpha=0.6)


def lotus():
    """Lotus flowers and round leaves on still water, bottom right."""
    image = _canvas()
    d = _pen(image)
    for x, y, r in [(900, 640, 70), (780, 700, 50), (990, 520, 46)]:
        d.ellipse([_p(x - r, y - r * 0.4), _p(x + r, y + r * 0.4)], fill=(70, 140, 90, 210))
        d.line([_p(x, y), _p(x + r * 0.9, y - r * 0.2)], fill=(50, 110, 70, 210), width=SCALE)
    for x, y, s in [(880, 600, 1.0), (990, 485, 0.7)]:
        for petal in range(-3, 4):
            a = math.radians(petal * 22)
            tip = (x + 60 * s * math.sin(a), y - 60 * s * math.cos(a))
            d.polygon([_p(x - 9 * s, y), _p(*tip), _p(x + 9 * s, y)], fill=(246, 180, 200, 235))
        _circle(d, x, y - 6 * s, 9 * s, (255, 220, 120, 240))
    return _finish(image, 0.5)


def moon_pine():
    """A round moon and a pine bough reaching in from the right."""
    image = _canvas()
    d = _pen(image)
    _circle(d, 880, 150, 70, (250, 244, 220, 170))
    d.line([_p(1030, 300), _p(930, 330), _p(840, 320), _p(770, 350)], fill=(60, 46, 36, 230),
           width=9 * SCALE, joint="curve")
    for x, y in [(930, 330), (840, 320), (780, 348), (980, 312), (880, 326)]:
        for k in range(14):
            a = math.radians(180 + k * 13)
            d.line([_p(x, y), _p(x + 34 * math.cos(a), y + 30 * math.sin(a) + 10)],
                   fill=(50, 110, 80, 220), width=3 * SCALE)
    return _finish(image, 0.4)


# (background stem, (light, middle, dark) or None for the board's felt, seed,
#  hero stem, hero motif), in pair order.
PAIRS = [
    ("felt", None, 0, "herobamboo", bamboo),
    ("teal", ((46, 108, 124), (30, 78, 94), (12, 40, 52)), 1, "heroplum", plum_branch),
    ("indigo", ((58, 78, 128), (38, 54, 96), (16, 24, 50)), 2, "heromountains", mountains),
    ("plum", ((110, 66, 96), (80, 46, 72), (36, 18, 36)), 3, "herolanterns", lanterns),
    ("jade", ((40, 116, 86), (26, 84, 62), (10, 44, 34)), 4, "heroclouds", clouds),
    ("slate", ((92, 104, 116), (64, 74, 86), (28, 32, 40)), 5, "herolotus", lotus),
    ("bronze", ((124, 94, 58), (92, 68, 40), (44, 30, 16)), 6, "heromoon", moon_pine),
]


def write(assets):
    """Writes the pairs; returns [(background name, hero name)] in pair order."""
    records = []
    for stem, colours, seed, hero_stem, motif in PAIRS:
        if colours:
            light, middle, dark = colours
            draw.save_png(background.picture(light, middle, dark, seed),
                          assets / (FOLDER + stem + ".png"))
        draw.save_png(motif(), assets / (FOLDER + hero_stem + ".png"))
        records.append((FOLDER + stem, FOLDER + hero_stem))
    return records
