"""The tile body every tileset shares: a 58 by 69 picture whose top-right
48 by 62 is the ivory face (the board steps 48 across and 62 down), with
the tile's thickness and a soft shadow in the left and bottom bands. Upper
layers sit 6 right and 5 up, so the thickness is drawn 6 by 5: piles read
as solid blocks in the board's drawing order. The body's colours are a
Colours record: ivory for the classic set, celadon for the jade set."""

from collections import namedtuple

from . import draw
from .palette import (BONE_SIDE, BONE_SIDE_DARK, CELADON, CELADON_BEVEL, CELADON_LIGHT,
                      CELADON_SIDE, CELADON_SIDE_DARK, GLOW, IVORY, IVORY_LIGHT, IVORY_SHADE, JADE,
                      JADE_DARK, JADE_OUTLINE, LACQUER, LACQUER_DARK, TILE_OUTLINE)

WIDTH, HEIGHT = 58, 69
FACE = (10, 0, 58, 62)
DEPTH = (6, 5)
RADIUS = 5
# Where a face's picture goes: the face less its bevel; its centre.
CONTENT = (14, 4, 54, 58)
CX, CY = 34, 31

# A body's colours: the face lit from the top (light) down to its foot
# (face), its bevel (shade) and outline; the slab under the face (side,
# side_dark), then the base under the slab (base, base_dark).
Colours = namedtuple("Colours", "light face shade outline side side_dark base base_dark")
IVORY_BODY = Colours(IVORY_LIGHT, IVORY, IVORY_SHADE, TILE_OUTLINE, BONE_SIDE, BONE_SIDE_DARK,
                     JADE, JADE_DARK)
CELADON_BODY = Colours(CELADON_LIGHT, CELADON, CELADON_BEVEL, JADE_OUTLINE, CELADON_SIDE,
                       CELADON_SIDE_DARK, LACQUER, LACQUER_DARK)


def _face_shape(layer, dx, dy, fill, inset=0.0):
    x0, y0, x1, y1 = FACE
    draw.rounded(layer, x0 + dx + inset, y0 + dy + inset, x1 + dx - inset, y1 + dy - inset,
                 RADIUS - inset, fill=fill)


def _shadow(canvas):
    layer = canvas.layer()
    _face_shape(layer, -DEPTH[0] - 2.5, DEPTH[1] + 2, (0, 0, 0, 150))
    canvas.paste(draw.blurred(layer, 1.4))


def _side(canvas, colours):
    """The thickness: the face outline stepped down-left, the slab above the base."""
    layer = canvas.layer()
    steps = DEPTH[0] * draw.SUPERSAMPLE
    for i in range(steps, 0, -1):
        t = i / steps
        colour = colours.base_dark if t > 0.92 else colours.base if t > 0.5 \
            else colours.side_dark if t > 0.42 else colours.side
        _face_shape(layer, -DEPTH[0] * t, DEPTH[1] * t, colour + (255,))
    canvas.paste(layer)


def _face(canvas, colours):
    """The face with a bevel: lit from the top right, shaded at the bottom left."""
    rim = canvas.layer()
    _face_shape(rim, 0, 0, colours.shade + (255,))
    draw.rounded(rim, *FACE, RADIUS, outline=colours.outline + (150,), width=0.6)
    canvas.paste(rim)
    top = canvas.layer()
    x0, y0, x1, y1 = FACE
    draw.rounded(top, x0 + 2.2, y0 + 0.6, x1 - 0.7, y1 - 2.0, RADIUS - 1, fill=(255, 255, 255, 255))
    gradient = draw.vertical_gradient(top.size, colours.light + (255,), colours.face + (255,))
    gradient.putalpha(draw.mask_of(draw.blurred(top, 0.7)))
    canvas.paste(gradient)
    shine = canvas.layer()
    draw.line(shine, [(x0 + 6, y0 + 1.3), (x1 - 2.2, y0 + 1.3), (x1 - 1.4, y0 + 6)],
              (255, 255, 255, 170), 0.9)
    canvas.paste(draw.blurred(shine, 0.3))


def body(colours=IVORY_BODY):
    """A fresh canvas holding the blank tile in those colours."""
    canvas = draw.Canvas(WIDTH, HEIGHT)
    _shadow(canvas)
    _side(canvas, colours)
    _face(canvas, colours)
    return canvas


def body_mask_layer(canvas, with_side):
    """The tile's face (and side) shape filled opaque, for the overlays."""
    layer = canvas.layer()
    if with_side:
        steps = DEPTH[0] * draw.SUPERSAMPLE
        for i in range(steps, -1, -1):
            t = i / steps
            _face_shape(layer, -DEPTH[0] * t, DEPTH[1] * t, (255, 255, 255, 255))
    else:
        _face_shape(layer, 0, 0, (255, 255, 255, 255))
    return layer


def hover_overlay():
    """"textures/over": a warm glow around the face and a faint light on it."""
    canvas = draw.Canvas(WIDTH, HEIGHT)
    shape = body_mask_layer(canvas, with_side=False)
    ring = canvas.layer()
    draw.rounded(ring, *FACE, RADIUS, outline=GLOW + (255,), width=2.2)
    glow = draw.blurred(ring, 1.2)
    canvas.paste(draw.tinted(draw.mask_of(shape), GLOW, 60))
    canvas.paste(glow)
    canvas.paste(ring)
    return canvas.finish()


def blocked_overlay():
    """"textures/collgrey": translucent grey over the face and the side."""
    canvas = draw.Canvas(WIDTH, HEIGHT)
    shape = body_mask_layer(canvas, with_side=True)
    canvas.paste(draw.tinted(draw.mask_of(shape), (70, 72, 80), 120))
    return canvas.finish()
