"""Seed inputs of the fuzz targets (tests/fuzz/seeds/<target>/), all from our
own content and fixtures: small files copied as they are, pictures re-encoded
from our own PNGs, a pack of our own files, a vector font of a few glyphs,
string files and window-script texts. Running it twice gives the same files.
Needs Pillow (with OpenJPEG) and fontTools, as ./dev content does."""

import shutil
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools"))
from content import vectorfont  # noqa: E402

SEEDS = ROOT / "tests" / "fuzz" / "seeds"
ASSETS = ROOT / "assets"
FIXTURES = ROOT / "tests" / "fixtures"

COPIES = {
    "png": [ASSETS / "textures/effect/adot_alpha.png", ASSETS / "textures/gui/timebar.png",
            FIXTURES / "assets/rgb-without-alpha.png"],
    "oggdatasource": [ASSETS / "sounds/blip.ogg"],
    "ini": [ASSETS / "particles/flashfxred.ini", FIXTURES / "assets/layout-lf.ini"],
    "gamexml": [ASSETS / "ui/mbok.xml", ASSETS / "tilesets/tilesets.xml",
                FIXTURES / "scenes/closepocket.xml"],
}
# The picture the JPEG and JPEG-2000 seeds are made from.
PICTURE = ASSETS / "textures/effect/adot_alpha.png"
# Files of ours that go into the seed pack.
PACKED = ["ui/mbok.xml", "textures/gui/layline1.png"]
GLYPHS = "Ag%."

STRINGS = [
    ("PLAY", "Play now"),
    ("LEVEL", "Level %1% of %2%"),
    ("FLASH_TITLE", "Fish &amp; chips %%"),
    ("FLASH_OTHER", "%PLAY% &#x20AC;"),
    ("flash01_2", "50% off"),
]

WINDOW_SCRIPTS = {
    "coroutine.lua": "return function() coroutine.yield() error('late') end\n",
    "window.lua": ("base = { font = 'a' }; SetDefaultStyle(base);\n"
                   "Window{ w = 10, h = 10,\n"
                   "  function() before = GetTag({}, 'font') end,\n"
                   "  AppendStyle({ font = 'b' }),\n"
                   "  PopStyle(),\n"
                   "}()\n"),
    "framework.lua": ("gDialogWidth = 400; gDialogHeight = 90\n"
                      "c = table.concat(Color(255, 0, 0, 51), ',')\n"
                      "d = DistributeX(3)\n"
                      "local a = GetClosure(function(x, y) return x .. y end, 'a', 1)\n"
                      "DumpTable({ a = a(), d = d })\n"),
    "wait.lua": ("return function() WaitForCloseMessage('first'); firstDone = true;\n"
                 "Pause(10, true) end\n"),
}


def sheet(rows):
    """A spreadsheet saved as XML, one row per label."""
    body = "".join(f'<Row><Cell><Data ss:Type="String">{label}</Data></Cell>'
                   f'<Cell><Data ss:Type="String">{text}</Data></Cell></Row>\n'
                   for label, text in rows)
    return ('<?xml version="1.0"?>\n<Workbook><Worksheet><Table>\n' + body +
            "</Table></Worksheet></Workbook>\n").encode()


def compressed(plain):
    stream = zlib.compress(plain, 9)
    return b"ZXML" + struct.pack("<II", len(stream), len(plain)) + stream


def pack(names):
    """A pack of the files: the table first, then their bytes in order."""
    contents = [(ASSETS / name).read_bytes() for name in names]
    table_size = 8 + sum(1 + len(name) + 8 for name in names)
    table, offset = bytearray(b"QXPK" + struct.pack("<I", len(names))), table_size
    for name, data in zip(names, contents):
        table += bytes([len(name)]) + name.encode() + struct.pack("<II", offset, len(data))
        offset += len(data)
    return bytes(table) + b"".join(contents)


def pictures():
    picture = Image.open(PICTURE)
    rgb = picture.convert("RGB")
    made = {}
    for name, image, options in [
            ("jpeg/colour.jpg", rgb, {"quality": 80}),
            ("jpeg/grey.jpg", rgb.convert("L"), {"quality": 80}),
            ("jpeg/progressive.jpg", rgb, {"quality": 60, "progressive": True}),
            ("jpeg2000/colour.jp2", rgb, {"irreversible": False}),
            ("jpeg2000/alpha.jp2", picture.convert("RGBA"), {"irreversible": False}),
            ("jpeg2000/grey.j2k", rgb.convert("L"), {"irreversible": False})]:
        made[name] = image, options
    return made


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)


def main():
    for target, files in COPIES.items():
        for source in files:
            (SEEDS / target).mkdir(parents=True, exist_ok=True)
            shutil.copyfile(source, SEEDS / target / source.name)
    for name, (image, options) in pictures().items():
        (SEEDS / name).parent.mkdir(parents=True, exist_ok=True)
        image.save(SEEDS / name, **options)
    write(SEEDS / "pack/two-files.qxp", pack(PACKED))
    write(SEEDS / "mvec/few-glyphs.mvec", vectorfont.build(wanted=[ord(c) for c in GLYPHS]))
    plain = sheet(STRINGS)
    write(SEEDS / "stringtable/strings.xml", plain)
    write(SEEDS / "stringtable/strings-compressed.xml", compressed(plain))
    for name, text in WINDOW_SCRIPTS.items():
        write(SEEDS / "windowscript" / name, text.encode())


if __name__ == "__main__":
    main()
