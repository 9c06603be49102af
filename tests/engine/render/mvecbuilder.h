/*
 * Produces test input for the vector renderer in code. ShapeStream appends one command byte per
 * call, followed by its operands as 16-bit words, and every call returns the same stream so a
 * whole shape is one chained expression ending in End. BuildMvec lays a fixed header, one record
 * per glyph and then all outlines into a single file image.
 */
#pragma once
// Builds small ".mvec" fonts and shape command streams for tests.

#include <cstdint>
#include <vector>

namespace testsupport {

class ShapeStream {
public:
    // Each command is one byte followed by its operands as Words, so Move and Line take five bytes
    // and Curve takes nine (control point, then end point).
    ShapeStream& FillLeft(uint8_t style) { return Byte(2).Byte(style); }
    ShapeStream& Move(int16_t x, int16_t y) { return Byte(4).Word(x).Word(y); }
    ShapeStream& Line(int16_t x, int16_t y) { return Byte(5).Word(x).Word(y); }
    ShapeStream& Curve(int16_t cx, int16_t cy, int16_t x, int16_t y) {
        return Byte(6).Word(cx).Word(cy).Word(x).Word(y);
    }
    // A closed rectangle in shape units (x 128 per unit).
    ShapeStream& Rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
        return Move(left, top)
            .Line(right, top)
            .Line(right, bottom)
            .Line(left, bottom)
            .Line(left, top);
    }
    ShapeStream& End() { return Byte(8); }
    ShapeStream& Byte(uint8_t value) {
        bytes.push_back(value);
        return *this;
    }
    // Little-endian, low byte first; casting to uint16_t before the shift keeps negative values
    // well defined, so -2 is written FE FF.
    ShapeStream& Word(int16_t value) {
        bytes.push_back(static_cast<uint8_t>(value));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(value) >> 8));
        return *this;
    }
    std::vector<uint8_t> bytes;
};

struct MvecGlyph {
    uint32_t code;
    int16_t xMin, xMax, yMin, yMax, advance;
    std::vector<uint8_t> outline;
};

// "MVC4", the count, six zero bytes, the records, then the outlines.
inline std::vector<uint8_t> BuildMvec(const std::vector<MvecGlyph>& glyphs) {
    // The glyph count is stored as its low 16 bits, low byte first.
    std::vector<uint8_t> file = {'M',
                                 'V',
                                 'C',
                                 '4',
                                 static_cast<uint8_t>(glyphs.size()),
                                 static_cast<uint8_t>(glyphs.size() >> 8),
                                 0,
                                 0,
                                 0,
                                 0,
                                 0,
                                 0};
    // Appends the low `bytes` bytes of value, least significant first.
    auto put = [&file](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file.push_back(static_cast<uint8_t>(value >> (8 * i)));
    };
    // Outlines start right after the 12-byte header and the 18-byte records (4 code, five 2-byte
    // metrics, 4 offset). With two glyphs the first outline is at 12 + 36 = 48, and the second is
    // at 48 plus the first outline's size.
    uint32_t offset = static_cast<uint32_t>(12 + 18 * glyphs.size());
    for (const MvecGlyph& g : glyphs) {
        put(g.code, 4);
        for (int16_t v : {g.xMin, g.xMax, g.yMin, g.yMax, g.advance})
            put(static_cast<uint16_t>(v), 2);
        put(offset, 4);
        offset += static_cast<uint32_t>(g.outline.size());
    }
    for (const MvecGlyph& g : glyphs)
        file.insert(file.end(), g.outline.begin(), g.outline.end());
    return file;
}

} // namespace testsupport
