"""The game's bitmap fonts: for each font a page of white glyphs on
transparency (alpha is coverage, so the text colour tints them) rendered
from DejaVu, a descriptor that maps every character to its rectangle,
offsets, advance and kerning, and "fonts.xml" naming them all. Each font
draws a soft dark shadow layer under its body layer, both from one page."""

from PIL import Image, ImageDraw

from . import draw, fontdesc, xmlfile
from .fontdesc import ASCII, number_list, quote

FOLDER = "fonts/"
GAP = 2          # empty pixels around every glyph on the page
PAGE_WIDTH = 256
NO_LIGATURES = ["-liga", "-clig", "-dlig"]


class Font:
    def __init__(self, font_id, face, size, chars, shadow, comment):
        self.id, self.face, self.size, self.chars = font_id, face, size, chars
        # (offset, alpha) of the shadow layer
        self.shadow = shadow
        self.comment = comment


FONTS = [
    Font("default", "DejaVuSans", 18, ASCII, (1, 0.6), "DejaVu Sans, 18 pixels"),
    Font("numbers", "DejaVuSans-Bold", 26, list("0123456789+-.,:x% "), (2, 0.7),
         "DejaVu Sans Bold digits, 26 pixels, for flying scores"),
    Font("title", "DejaVuSans-Bold", 32, ASCII, (2, 0.6), "DejaVu Sans Bold, 32 pixels"),
    Font("small", "DejaVuSans", 13, ASCII, (1, 0.5), "DejaVu Sans, 13 pixels"),
    Font("bold", "DejaVuSans-Bold", 20, ASCII, (1, 0.6), "DejaVu Sans Bold, 20 pixels, for buttons"),
]


class Glyph:
    def __init__(self, char, image, left, top, advance):
        self.char, self.image = char, image
        self.left, self.top, self.advance = left, top, advance
        self.rect = (0, 0, 0, 0)


def _glyphs(face, chars):
    """Each character's coverage picture, its bearing from the pen and its top
    below the cell's top (the ascent line), and its advance in whole pixels."""
    boxes = [face.getbbox(c, anchor="ls", features=NO_LIGATURES) for c in chars]
    ascent = cell_ascent(face, boxes)
    out = []
    for c, (x0, y0, x1, y1) in zip(chars, boxes):
        image = Image.new("L", (max(0, x1 - x0), max(0, y1 - y0)), 0)
        if image.width and image.height:
            ImageDraw.Draw(image).text((-x0, -y0), c, font=face, fill=255, anchor="ls")
        advance = round(face.getlength(c, features=NO_LIGATURES))
        out.append(Glyph(c, image, x0, ascent + y0, advance))
    return out


def cell_ascent(face, boxes):
    """The font's ascent, raised for any glyph that reaches above it."""
    return max([face.getmetrics()[0]] + [-box[1] for box in boxes])


def _pack(glyphs):
    """Shelf packing into a page PAGE_WIDTH wide, tallest glyphs first; the
    page height is the next power of two."""
    x = y = shelf = GAP
    for g in sorted(glyphs, key=lambda g: (-g.image.height, g.char)):
        w, h = g.image.size
        if x + w + GAP > PAGE_WIDTH:
            x, y = GAP, y + shelf + GAP
            shelf = 0
        g.rect = (x, y, w, h)
        x += w + GAP
        shelf = max(shelf, h)
    height = 16
    while height < y + shelf + GAP:
        height *= 2
    page = Image.new("RGBA", (PAGE_WIDTH, height), (255, 255, 255, 0))
    for g in glyphs:
        if g.image.width and g.image.height:
            page.paste(Image.new("RGBA", g.image.size, (255, 255, 255, 255)), g.rect[:2],
                       g.image)
    return page


def _kerning(face, chars):
    """Pairs whose width together differs from their widths apart by at least
    one pixel (DejaVu's own kerning), as {pair: pixels}."""
    widths = {c: face.getlength(c, features=NO_LIGATURES) for c in chars}
    out = {}
    for a in chars:
        for b in chars:
            if a == " " or b == " " or "'" in a + b and '"' in a + b:
                continue
            k = round(face.getlength(a + b, features=NO_LIGATURES) - widths[a] - widths[b])
            if k:
                out[a + b] = k
    return out


def _lines(items, per_line=12):
    """A long list broken over indented lines."""
    rows = [", ".join(items[k:k + per_line]) for k in range(0, len(items), per_line)]
    return "(\n    " + ",\n    ".join(rows) + ")"


def descriptor(font, glyphs, kerning, page_name):
    face = draw.flat_font(font.face, font.size)
    boxes = [face.getbbox(c, anchor="ls") for c in font.chars]
    ascent = cell_ascent(face, boxes)
    # The room above the capitals.
    padding = max(0, ascent + face.getbbox("H", anchor="ls")[1])
    line_gap = max(2, round(font.size * 0.15))
    offset, alpha = font.shadow
    chars = [quote(g.char) for g in glyphs]
    pairs = sorted(kerning)
    out = [
        f"# {font.comment}: a shadow layer under the body layer, both from one page.",
        f"SetDefaultPointSize {font.size};",
        f"Define Chars {_lines(chars, 16)};",
        f"Define Rects {_lines([number_list(g.rect) for g in glyphs], 6)};",
        f"Define Offsets {_lines([number_list((g.left, g.top)) for g in glyphs], 8)};",
        f"Define Widths {_lines([str(g.advance) for g in glyphs], 24)};",
        "CreateLayer Body;",
        f"LayerSetImage Body {quote(page_name)};",
        f"LayerSetAscent Body {ascent};",
        f"LayerSetAscentPadding Body {padding};",
        f"LayerSetLineSpacingOffset Body {line_gap};",
        "LayerSetCharOffsets Body Chars Offsets;",
        "LayerSetImageMap Body Chars Rects;",
        "LayerSetCharWidths Body Chars Widths;",
    ]
    if pairs:
        out += [f"Define Pairs {_lines([quote(p) for p in pairs], 12)};",
                f"Define Kerning {_lines([str(kerning[p]) for p in pairs], 24)};",
                "LayerSetKerningPairs Body Pairs Kerning;"]
    out += [
        "# The shadow: the same glyphs, moved down-right, black, under the body.",
        "CreateLayerFrom Shadow Body;",
        f"LayerSetOffset Shadow {number_list((offset, offset))};",
        f"LayerSetColorMult Shadow (0, 0, 0, {alpha});",
        "LayerSetBaseOrder Shadow -10;",
    ]
    return ("\n".join(out) + "\n").encode("ascii")


def write(assets):
    """Writes every font and "fonts.xml"; returns {font id: (page, Descriptor)}
    for the previews."""
    built, records = {}, []
    for font in FONTS:
        face = draw.flat_font(font.face, font.size)
        glyphs = _glyphs(face, font.chars)
        page = _pack(glyphs)
        page_name = f"{font.id}page"
        draw.save_png(page, assets / FOLDER / f"{page_name}.png")
        text = descriptor(font, glyphs, _kerning(face, font.chars), page_name)
        (assets / FOLDER / f"{font.id}.txt").write_bytes(text)
        parsed = fontdesc.Descriptor(text.decode("ascii"))
        if sorted(parsed.order[0]["rects"]) != sorted(font.chars):
            raise ValueError(f"font {font.id}: the descriptor does not read back")
        built[font.id] = (page, parsed)
        records.append(("font", {"id": font.id, "name": FOLDER + f"{font.id}.txt"}))
    xmlfile.write(assets / "fonts.xml", "fonts", records)
    return built


def render_text(built, font_id, words, colour):
    """Words drawn as the game draws them (shadow quads first, then the body;
    pen advanced by width plus kerning), on transparency; for previews."""
    page, parsed = built[font_id]
    body, shadow = parsed.order
    width = sum(body["widths"][c] for c in words) + 8
    height = body["ascent"] + 16
    out = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for layer, tint in ((shadow, (0, 0, 0, round(255 * shadow["colour"][3]))), (body, colour)):
        pen = 2
        for k, c in enumerate(words):
            x, y, w, h = layer["rects"][c]
            dx, dy = layer["offsets"][c]
            if w and h:
                glyph = page.crop((x, y, x + w, y + h))
                tinted = Image.new("RGBA", (w, h), tint[:3] + (0,))
                tinted.putalpha(glyph.getchannel("A").point(lambda v: v * tint[3] // 255))
                out.alpha_composite(tinted, (pen + dx + layer["offset"][0],
                                             2 + dy + layer["offset"][1]))
            kern = layer["kerning"].get(words[k:k + 2], 0) if k + 1 < len(words) else 0
            pen += layer["widths"][c] + kern
    return out
