"""Particle files (INI form, CR LF) and their sprites: the burst of a found
item and the four coloured flashes of the change bonus. Each is over within
1.5 s: a short emission cycle and particles that live well under a second.

Curves are "x,y" keys joined by ";". The game walks a curve by its segment
widths and gives the first key's value once x reaches their sum, so every
curve over a particle's life ends a little past 1."""

from . import draw
from .effects import glow_dot, star

SPRITES = "particles/"

# (file stem, colour of the flash)
FLASHES = {"red": 0xFFFF6450, "blue": 0xFF64A0FF, "green": 0xFF6EE68C, "yellow": 0xFFFFDC5A}


def _curve(*keys):
    return ";".join(f"{x:g},{y:g}" for x, y in keys)


def _colour(*keys):
    return ";".join(f"{x:g},0x{c:08X}" for x, c in keys)


def _section(name, values):
    return [f"[{name}]"] + [f"{key}={value}" for key, value in values.items()]


def _emitter(image, number, life, size, velocity, colour, alpha=255, **extra):
    """An emitter of one short burst: every particle born in the first frames,
    flying out in all directions, shrinking and fading."""
    values = {
        "Image": image, "Shape": 0, "Intense": 0, "AngleType": 1, "DrawAdditive": 1,
        "NUMBER": _curve((0, number), (1.01, number)),
        "EMISSION_RANGE": _curve((0, 1), (0.15, 1), (0.16, 0), (1.01, 0)),
        "LIFE": _curve((0, life), (1.01, life)),
        "LIFE_VAR": _curve((0, life * 0.4), (1.01, life * 0.4)),
        "WIDTH": _curve((0, 16), (1.01, 16)), "HEIGHT": _curve((0, 16), (1.01, 16)),
        "START_DIRECTION": _curve((0, 0), (1.01, 0)),
        "START_SPREAD": _curve((0, 6.28), (1.01, 6.28)),
        "SIZE": _curve((0, size), (0.3, size * 1.1), (1.01, size * 0.2)),
        "SIZE_VAR": _curve((0, size * 0.3), (1.01, size * 0.3)),
        "SPIN": _curve((0, 0.08), (1.01, 0.02)),
        "VELOCITY": _curve((0, velocity), (1.01, velocity * 0.15)),
        "ALPHA": _curve((0, alpha), (0.6, alpha * 0.8), (1.01, 0)),
        "COLOR": _colour((0, colour), (1.01, colour)),
    }
    values.update(extra)
    return values


def flash(colour):
    """A bright flash of the colour over a tile: a few large glows and a ring of
    small stars thrown outwards."""
    lines = _section("Main", {"X": 0, "Y": 0, "Time": 0.3})
    lines += _section("Item1", _emitter(SPRITES + "glow", 5, 0.5, 1.3, 0.5, colour, 170))
    lines += _section("Item2", _emitter(SPRITES + "star", 14, 0.7, 0.7, 2.4, colour,
                                        WEIGHT=_curve((0, 0), (1.01, 0.6))))
    return lines


def strawberry():
    """The burst of a found item: red and pink sparks with a few green leaves'
    worth of glints, falling a little."""
    lines = _section("Main", {"X": 0, "Y": 0, "Time": 0.35})
    lines += _section("Item1", _emitter(SPRITES + "glow", 8, 0.6, 1.6, 0.8, 0xFFFF5A6E, 230))
    lines += _section("Item2", _emitter(SPRITES + "star", 24, 0.8, 0.8, 3.6, 0xFFFF8AA0,
                                        WEIGHT=_curve((0, 0), (1.01, 1.2))))
    lines += _section("Item3", _emitter(SPRITES + "star", 10, 0.7, 0.6, 2.6, 0xFF8CE678,
                                        WEIGHT=_curve((0, 0), (1.01, 1.0))))
    return lines


def _ini(lines):
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def write(assets):
    draw.save_png(glow_dot(48, core=0.1, falloff=2.6), assets / (SPRITES + "glow.png"))
    draw.save_png(_star_sprite(), assets / (SPRITES + "star.png"))
    for name, colour in FLASHES.items():
        (assets / f"particles/flashfx{name}.ini").write_bytes(_ini(flash(colour)))
    (assets / "particles/doneitemstrawberry.ini").write_bytes(_ini(strawberry()))


def _star_sprite():
    """A small white four-pointed star with a soft halo, 24 by 24."""
    canvas = draw.Canvas(24, 24)
    halo = canvas.layer()
    draw.ellipse(halo, 12, 12, 6, 6, fill=(255, 255, 255, 140))
    canvas.paste(draw.blurred(halo, 2.5))
    shape = canvas.layer()
    star(shape, 12, 12, 11, 2, 4, (255, 255, 255, 255))
    canvas.paste(draw.blurred(shape, 0.3))
    return canvas.finish()
