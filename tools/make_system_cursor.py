#!/usr/bin/env python3
"""Draws the engine's built-in 32 by 32 arrow cursor and writes it as a PNG
embedded in engine/files/systemcursorimage.cpp."""

import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
# 'X' outline, '.' fill, ' ' transparent; the hot spot is the top-left pixel.
ARROW = [
    "X",
    "XX",
    "X.X",
    "X..X",
    "X...X",
    "X....X",
    "X.....X",
    "X......X",
    "X.......X",
    "X........X",
    "X.........X",
    "X......XXXXX",
    "X...X..X",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       XX",
]
COLOURS = {"X": (0, 0, 0, 255), ".": (255, 255, 255, 255), " ": (0, 0, 0, 0)}


def pixel(x, y):
    row = ARROW[y] if y < len(ARROW) else ""
    return COLOURS[row[x]] if x < len(row) else COLOURS[" "]


def png(width, height, rows):
    def chunk(kind, data):
        crc = zlib.crc32(kind + data) & 0xFFFFFFFF
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    image = png(SIZE, SIZE, [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)])
    lines = [", ".join(f"0x{b:02x}" for b in image[i:i + 12]) for i in range(0, len(image), 12)]
    body = ",\n    ".join(lines)
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "engine/files/systemcursorimage.cpp")
    out.write_text(
        "// Made by tools/make_system_cursor.py: the built-in 32 by 32 arrow cursor as PNG.\n\n"
        "#include \"engine/files/systemcursor.h\"\n\n"
        "namespace KS50 {\n\n"
        f"const unsigned char kSystemCursorPng[] = {{\n    {body}}};\n"
        "const unsigned int kSystemCursorPngSize = sizeof(kSystemCursorPng);\n\n"
        "} // namespace KS50\n")


if __name__ == "__main__":
    main()
