"""Pictures of the board's effects: the hint marker, the glowing dot of the
hint ring, the shuffle swirl, the lightning spark and swap sparkle strips,
the coloured rings, and the line strips of the crossed-lines game with
their interface records. Light effects are white or pale so that the game's
colours and additive drawing tint them."""

import math

from PIL import Image

from . import draw
from .palette import GLOW

EFFECT = "textures/effect/"
RINGS = {"yellow": (255, 214, 90), "blue": (110, 170, 255), "green": (120, 230, 140),
         "purple": (200, 130, 255)}
# Line strips: (name, colour); each is a left cap, a middle piece and a right cap.
LINES = [("layline1", (255, 214, 90)), ("layline2", (140, 230, 160)),
         ("layline1red", (235, 70, 60)), ("layline2red", (235, 70, 60))]
LINE_CAP, LINE_MIDDLE, LINE_HEIGHT = 8, 16, 12


def glow_dot(size, colour=(255, 255, 255), core=0.18, falloff=2.2):
    """A round glow: an opaque core fading smoothly to nothing at the edge."""
    image = Image.new("RGBA", (size, size), colour + (0,))
    alpha = Image.new("L", (size, size))
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2)
            t = 1.0 if d <= core else max(0.0, 1 - (d - core) / (1 - core)) ** falloff
            alpha.putpixel((x, y), round(255 * t))
    image.putalpha(alpha)
    return image


def star(layer, cx, cy, r_outer, r_inner, points, fill, turn=0.0):
    pts = []
    for k in range(points * 2):
        r = r_outer if k % 2 == 0 else r_inner
        a = turn + k * math.pi / points - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    draw.polygon(layer, pts, fill=fill)


def hint_marker():
    """A golden four-pointed star with a glow, turned slowly by the game."""
    canvas = draw.Canvas(64, 64)
    glow = canvas.layer()
    draw.ellipse(glow, 32, 32, 20, 20, fill=GLOW + (150,))
    canvas.paste(draw.blurred(glow, 6))
    shape = canvas.layer()
    star(shape, 32, 32, 30, 6, 4, (255, 236, 150, 255))
    star(shape, 32, 32, 15, 4, 4, (255, 255, 255, 230), math.pi / 4)
    canvas.paste(draw.blurred(shape, 0.4))
    return canvas.finish()


def shuffle_swirl():
    """Three soft arcs turning round a bright centre."""
    canvas = draw.Canvas(128, 128)
    arcs = canvas.layer()
    for k in range(3):
        start = k * 120
        for step in range(8):
            r = 22 + step * 5
            draw.arc(arcs, 64, 64, r, start + step * 9, start + 70 + step * 9,
                     (255, 244, 200, 200 - step * 20), 3.5 - step * 0.3)
    canvas.paste(draw.blurred(arcs, 1.2))
    canvas.paste(arcs)
    core = canvas.layer()
    draw.ellipse(core, 64, 64, 14, 14, fill=(255, 255, 255, 200))
    canvas.paste(draw.blurred(core, 5))
    return canvas.finish()


def _strip(frames):
    size = frames[0].size
    strip = Image.new("RGBA", (size[0] * len(frames), size[1]), (0, 0, 0, 0))
    for k, frame in enumerate(frames):
        strip.alpha_composite(frame, (k * size[0], 0))
    return strip


def lightning_strip():
    """19 frames of 20 by 20: a white spark that flares and fades to a dot."""
    frames = []
    for k in range(19):
        t = k / 18
        canvas = draw.Canvas(20, 20)
        layer = canvas.layer()
        r = 6.5 * (1 - t) + 1.5
        draw.ellipse(layer, 10, 10, r, r, fill=(200, 220, 255, round(160 * (1 - t) + 40)))
        canvas.paste(draw.blurred(layer, 1.5))
        core = canvas.layer()
        arm = 9 * (1 - t * 0.7)
        star(core, 10, 10, arm, 1.2, 4, (255, 255, 255, 255), t * math.pi / 2)
        draw.ellipse(core, 10, 10, 2.2, 2.2, fill=(255, 255, 255, 255))
        canvas.paste(core)
        frames.append(canvas.finish())
    return _strip(frames)


def sparkle_strip():
    """14 frames of 10 by 10: a twinkle that grows and shrinks as it turns."""
    frames = []
    for k in range(14):
        t = math.sin(math.pi * (k + 0.5) / 14)
        canvas = draw.Canvas(10, 10)
        layer = canvas.layer()
        star(layer, 5, 5, 1.5 + 3.4 * t, 0.8, 4, (255, 255, 230, 255), k * math.pi / 14)
        draw.ellipse(layer, 5, 5, 1.2, 1.2, fill=(255, 255, 255, 255))
        canvas.paste(draw.blurred(layer, 0.2))
        frames.append(canvas.finish())
    return _strip(frames)


def ring(colour):
    """A thin glowing ring, 64 by 64, drawn additively and grown by the game."""
    canvas = draw.Canvas(64, 64)
    glow = canvas.layer()
    draw.ellipse(glow, 32, 32, 26, 26, outline=colour + (200,), width=5)
    canvas.paste(draw.blurred(glow, 2.5))
    line = canvas.layer()
    draw.ellipse(line, 32, 32, 26, 26, outline=tuple(min(255, c + 60) for c in colour) + (255,),
                 width=1.6)
    canvas.paste(line)
    return canvas.finish()


def line_strip(colour):
    """Left cap, middle and right cap of a glowing line, side by side."""
    width = 2 * LINE_CAP + LINE_MIDDLE
    canvas = draw.Canvas(width, LINE_HEIGHT)
    mid = LINE_HEIGHT / 2
    glow = canvas.layer()
    draw.line(glow, [(4, mid), (width - 4, mid)], colour + (170,), 5)
    canvas.paste(draw.blurred(glow, 1.5))
    core = canvas.layer()
    draw.line(core, [(4, mid), (width - 4, mid)], tuple(min(255, c + 70) for c in colour) + (255,),
              2)
    draw.ellipse(core, 4, mid, 2.2, 2.2, fill=(255, 255, 255, 255))
    draw.ellipse(core, width - 4, mid, 2.2, 2.2, fill=(255, 255, 255, 255))
    canvas.paste(core)
    return canvas.finish()


def line_records():
    """The line drawers' interface records: "param" names the strip and the
    rectangle's width is the middle piece's."""
    return [("object", {"name": name, "type": "rect",
                        "rect": f"0.0.{LINE_MIDDLE}.{LINE_HEIGHT}",
                        "param": f"textures/gui/{name}"}) for name, _colour in LINES]


def write(assets):
    draw.save_png(hint_marker(), assets / (EFFECT + "hint.png"))
    draw.save_png(glow_dot(32), assets / (EFFECT + "adot_alpha.png"))
    draw.save_png(shuffle_swirl(), assets / (EFFECT + "shuffle.png"))
    draw.save_png(lightning_strip(), assets / (EFFECT + "particle_lightning.png"))
    draw.save_png(sparkle_strip(), assets / (EFFECT + "sparkle.png"))
    for name, colour in RINGS.items():
        draw.save_png(ring(colour), assets / f"textures/rings/ring{name}.png")
    for name, colour in LINES:
        draw.save_png(line_strip(colour), assets / f"textures/gui/{name}.png")
