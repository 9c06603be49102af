"""The engine's vector font "fonts/default.mvec": DejaVu Sans outlines
(quadratic, as the format's curve command is) written as shape command
streams. The program embeds the same file as its built-in font.

Layout, all little-endian: "MVC4", the glyph count (16 bits), six zero
bytes, then 18-byte records sorted by character code (code, x min, x max,
y min, y max, advance, outline offset), then the outlines. Coordinates are
in 1/128 of a font unit, y grows downward; an em is EM font units."""

import struct

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
TARGET = "fonts/default.mvec"
EM = 100
# Printable ASCII, Latin-1, Latin Extended-A and -B, and the punctuation
# that ordinary texts use.
CODES = (list(range(32, 127)) + list(range(160, 0x250)) +
         [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2020,
          0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122])

FILL_LEFT, MOVE, LINE, CURVE, END = 2, 4, 5, 6, 8


class StreamPen(BasePen):
    """Turns a glyph's contours into move, line and curve commands."""

    def __init__(self, glyph_set, scale):
        super().__init__(glyph_set)
        self.scale = scale
        self.data = bytearray([FILL_LEFT, 1])
        self.points = []
        self.start = self.last = None

    def point(self, p):
        x, y = round(p[0] * self.scale), round(-p[1] * self.scale)
        self.points.append((x, y))
        return struct.pack("<hh", x, y)

    def _moveTo(self, p):
        self.data += bytes([MOVE]) + self.point(p)
        self.start = self.last = p

    def _lineTo(self, p):
        self.data += bytes([LINE]) + self.point(p)
        self.last = p

    def _qCurveToOne(self, p1, p2):
        self.data += bytes([CURVE]) + self.point(p1) + self.point(p2)
        self.last = p2

    def _curveToOne(self, p1, p2, p3):
        raise ValueError("cubic outline in a quadratic font")

    def _closePath(self):
        if self.start is not None and self.last != self.start:
            self._lineTo(self.start)

    def finish(self):
        return bytes(self.data) + bytes([END])


def build(source=SOURCE, wanted=CODES):
    """The whole ".mvec" file as bytes, with the glyphs of the wanted codes."""
    font = TTFont(source)
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    scale = 128 * EM / font["head"].unitsPerEm
    records, outlines = [], bytearray()
    codes = [c for c in wanted if c in cmap]
    base = 12 + 18 * len(codes)
    for code in codes:
        name = cmap[code]
        pen = StreamPen(glyph_set, scale)
        glyph_set[name].draw(pen)
        xs = [x for x, _y in pen.points] or [0]
        ys = [y for _x, y in pen.points] or [0]
        advance = round(glyph_set[name].width * scale)
        records.append(struct.pack("<IhhhhhI", code, min(xs), max(xs), min(ys), max(ys),
                                   advance, base + len(outlines)))
        outlines += pen.finish()
    return b"MVC4" + struct.pack("<H", len(codes)) + bytes(6) + b"".join(records) + outlines


def write(assets):
    data = build()
    path = assets / TARGET
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    return path, len(data)


if __name__ == "__main__":
    import sys
    from pathlib import Path
    where, size = write(Path(sys.argv[1]) if len(sys.argv) > 1 else
                        Path(__file__).resolve().parents[2] / "assets")
    print(f"{where}: {size} bytes")
