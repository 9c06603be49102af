"""Drawing helpers shared by the content generators: supersampled canvases,
rounded shapes, soft shadows, fonts and deterministic PNG output."""

from pathlib import Path

from PIL import Image, ImageDraw, ImageFilter, ImageFont

# Shapes are drawn this many times larger and reduced, for smooth edges.
SUPERSAMPLE = 4

DEJAVU = "/usr/share/fonts/truetype/dejavu/"
NOTO_CJK_SERIF_BOLD = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"
NOTO_TC_INDEX = 3  # traditional Chinese forms: 萬, 發, 東


class Canvas:
    """An RGBA picture drawn in output pixels but stored SUPERSAMPLE times
    larger; finish() reduces it to the output size."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SUPERSAMPLE, height * SUPERSAMPLE), fill)

    def layer(self):
        return Image.new("RGBA", self.image.size, (0, 0, 0, 0))

    def paste(self, layer):
        self.image = Image.alpha_composite(self.image, layer)

    def finish(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def s(value):
    """Output pixels to supersampled pixels."""
    return round(value * SUPERSAMPLE)


def box(x0, y0, x1, y1):
    return [s(x0), s(y0), s(x1) - 1, s(y1) - 1]


def rounded(layer, x0, y0, x1, y1, radius, fill=None, outline=None, width=1):
    ImageDraw.Draw(layer).rounded_rectangle(box(x0, y0, x1, y1), s(radius), fill=fill,
                                            outline=outline, width=s(width) if outline else 0)


def ellipse(layer, cx, cy, rx, ry, fill=None, outline=None, width=1):
    ImageDraw.Draw(layer).ellipse([s(cx - rx), s(cy - ry), s(cx + rx), s(cy + ry)], fill=fill,
                                  outline=outline, width=s(width) if outline else 0)


def polygon(layer, points, fill=None, outline=None, width=1):
    pts = [(s(x), s(y)) for x, y in points]
    draw = ImageDraw.Draw(layer)
    if fill:
        draw.polygon(pts, fill=fill)
    if outline:
        draw.line(pts + [pts[0]], fill=outline, width=s(width), joint="curve")


def line(layer, points, fill, width):
    ImageDraw.Draw(layer).line([(s(x), s(y)) for x, y in points], fill=fill, width=s(width),
                               joint="curve")


def arc(layer, cx, cy, r, start, end, fill, width):
    """An arc of the circle (cx, cy, r) from start to end degrees, clockwise."""
    ImageDraw.Draw(layer).arc([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], start, end, fill=fill,
                              width=s(width))


def blurred(layer, radius):
    return layer.filter(ImageFilter.GaussianBlur(s(radius)))


def mask_of(layer):
    """A layer's alpha as a mask picture."""
    return layer.getchannel("A")


def tinted(mask, colour, alpha=255):
    """A layer of one colour whose alpha is the mask scaled by alpha/255."""
    out = Image.new("RGBA", mask.size, colour[:3] + (0,))
    out.putalpha(mask.point(lambda v: v * alpha // 255))
    return out


def vertical_gradient(size, top, bottom):
    """An RGBA picture fading from the top colour to the bottom one."""
    width, height = size
    column = Image.new("RGBA", (1, height))
    for y in range(height):
        t = y / max(1, height - 1)
        column.putpixel((0, y), tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)))
    return column.resize((width, height))


def font(name, size):
    """A DejaVu face by file stem ("DejaVuSans-Bold") at a supersampled size."""
    return ImageFont.truetype(DEJAVU + name + ".ttf", s(size))


def flat_font(name, size):
    """A DejaVu face at its output size, for text drawn straight onto a
    finished picture."""
    return ImageFont.truetype(DEJAVU + name + ".ttf", size)


def cjk_font(size):
    return ImageFont.truetype(NOTO_CJK_SERIF_BOLD, s(size), index=NOTO_TC_INDEX)


def text(layer, cx, cy, words, face, fill, stroke=0, stroke_fill=None):
    """Draws words centred on (cx, cy), both in output pixels."""
    ImageDraw.Draw(layer).text((s(cx), s(cy)), words, font=face, fill=fill, anchor="mm",
                               stroke_width=s(stroke), stroke_fill=stroke_fill)


def save_png(image, path):
    """Writes an RGBA PNG with no time stamp or other metadata, so that the
    same drawing always gives the same bytes."""
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    image.save(path, format="PNG", optimize=True)
