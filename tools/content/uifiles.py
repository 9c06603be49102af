"""What the screens' code needs of the interface files, and the readers the
asset check uses on them: the elements every description file must hold,
style resolution as the game applies it, text measuring in the game's
bitmap fonts, and a small PNG decoder. Standard library only."""

import struct
import zlib

# Per description file: (element name, type, id or None, attributes it must have).
_BOX = ("rect", None)
UI_FILES = {
    "mainmenu": [("window", "window", None, {}), ("main_play", "button", None, {}),
                 ("main_help", "button", None, {}), ("main_options", "button", None, {}),
                 ("main_exit", "button", None, {}), ("main_moregames", "button", None, {}),
                 ("namelbl", "imagetext", None, {}), ("notyoulbl", "imagetext", None, {})],
    "map": [("window", "window", None, {}), ("menu", "button", 1, {}),
            ("prevcity", "button", 20, {}), ("nextcity", "button", 21, {}),
            ("BoardXY", *_BOX, {}), ("BoardSpaceWH", *_BOX, {}), ("StarXY", *_BOX, {}),
            ("StarSpaceX", *_BOX, {})],
    "levelname": [("window", "flywindow", None, {}), ("levelname_stage", "imagetext", None, {}),
                  ("levelname_gametype", "imagetext", None, {})],
    "levelcomplete": [("window", "flywindow", None, {}), ("lvlscore", "imagetext", None, {}),
                      ("repeat", "button", 1, {}), ("mainmenu", "button", 2, {}),
                      ("nextlevel", "button", 3, {}), ("Star1", *_BOX, {}),
                      ("Star2", *_BOX, {}), ("Star3", *_BOX, {}), ("NewHighScore", *_BOX, {}),
                      ("labelsbox1", *_BOX, {}), ("labelsbox2", *_BOX, {})]
    + [(name + suffix, "imagetext", None, {})
       for name in ("totalscoreslbl", "lvlwith3starslbl", "percentcompletelbl",
                    "removedcollslbl", "usedhintlbl", "usedshufflelbl")
       for suffix in ("", "vle")],
    "gamemenu": [("window", "flywindow", None, {}), ("gamemenu_options", "button", 1, {}),
                 ("gamemenu_help", "button", 2, {}), ("gamemenu_quit", "button", 3, {}),
                 ("gamemenu_continue", "button", 4, {}), ("gamemenu_replay", "button", 5, {}),
                 ("prev", "button", 6, {}), ("next", "button", 7, {}),
                 ("gamemenu_box", *_BOX, {}), ("preview", *_BOX, {})],
    "quitgame": [("window", "flywindow", None, {}), ("exitgame", "button", 1, {}),
                 ("tomenu", "button", 2, {}), ("cancel", "button", 3, {}),
                 ("giveup", "button", 4, {})],
    "pause": [("window", "flywindow", None, {})],
    "onepara": [("window", "flywindow", None, {}),
                ("checkbox", "button", None, {"checkbox": "true"}), ("ok", "button", 1, {})],
    "options": [("window", "flywindow", None, {}), ("close", "button", 1, {}),
                ("fullscreen", "button", 2, {}), ("letterbox", "button", 3, {}),
                ("musicslider", "slider", 5, {}), ("soundslider", "slider", 6, {}),
                ("customcursor", "button", 7, {})]
    + [(f"tr{k}", "image", None, {}) for k in range(1, 5)],
    "help": [("window", "flywindow", None, {}), ("help_prev", "button", 1, {}),
             ("help_close", "button", 2, {}), ("help_next", "button", 3, {})],
    "mbok": [("window", "flywindow", None, {}), ("caption", "imagetext", None, {}),
             ("mess", "imagetext", None, {}), ("ok", "button", 1, {})],
    "mbokcancel": [("window", "flywindow", None, {}), ("caption", "imagetext", None, {}),
                   ("mess", "imagetext", None, {}), ("ok", "button", 1, {}),
                   ("cancel", "button", 2, {})],
    "moregames": [("window", "window", None, {}), ("back", "button", 1, {}),
                  ("wgp", "button", 10, {}), ("wgc", "button", 11, {})],
    "username": [("window", "flywindow", None, {}), ("edit", "edit", None, {}),
                 ("ok", "button", 1, {})],
    "selectuser": [("window", "flywindow", None, {}), ("delete", "button", 1, {}),
                   ("create", "button", 3, {}), ("cancel", "button", 4, {})]
    + [(f"name{k}", "textselectuser", None, {}) for k in range(1, 8)],
    "tip": [("window", "window", None, {}), ("text", "imagetext", None, {}),
            ("ok", "button", None, {})],
}
# The level-name banner flies out by itself; every other dialog stays until closed.
BANNERS = {"levelname"}
# The links of the more-games screen.
LINKS = ["wgp", "wgc"]
LINK_PREFIX = "https://example.org/"

STYLE_REPLACES = ("font", "image", "soundmouseenter", "soundmouseleave", "soundmousedown")
SOUND_ATTRIBUTES = ("soundmouseenter", "soundmouseleave", "soundmousedown")


def numbers(text, separator="."):
    try:
        return [int(v) for v in text.split(separator)]
    except ValueError:
        return None


def box(record):
    """(x, y, w, h) from "rect" when it has four numbers, else x, y, w, h."""
    values = numbers(record.get("rect", ""))
    if values and len(values) == 4:
        return tuple(values)
    return tuple(int(record.get(k, 0) or 0) for k in ("x", "y", "w", "h"))


def resolved(record, styles):
    """The record's attributes after its style, by the game's rules: a size
    only where the record has none, colour, fonts, images and sounds
    whenever the style gives them."""
    out = dict(record.attrib)
    style = styles.get(record.get("style", ""))
    if style is None:
        return out
    x, y, w, h = box(record)
    w, h = w or int(style.get("w", 0)), h or int(style.get("h", 0))
    out["rect"] = f"{x}.{y}.{w}.{h}"
    colour = numbers(style.get("color", ""))
    if colour and any(colour):
        out["color"] = style.get("color")
    for attribute in STYLE_REPLACES:
        if style.get(attribute):
            out[attribute] = style.get(attribute)
    if style.get("type") == "text" and record.get("type") == "imagetext":
        out["wrapped"] = style.get("wrapped", "false")
    return out


def styles_of(root):
    """The first style of each name, as the holder keeps them."""
    out = {}
    for style in root.findall("style"):
        out.setdefault(style.get("name", ""), style)
    return out


# Text measuring in a font descriptor (the body layer).

def text_width(layer, words):
    width = 0
    for k, c in enumerate(words):
        width += layer["widths"].get(c, 0)
        if k + 1 < len(words):
            width += layer["kerning"].get(words[k:k + 2], 0)
    return width


def line_height(layer, size):
    return layer["ascent"] + size // 4 + layer.get("linespacing", 0)


def wrapped_lines(layer, words, width):
    """Lines of the words broken at spaces to the width; None when one word
    alone is wider."""
    lines, line = [], ""
    for word in words.split():
        candidate = f"{line} {word}" if line else word
        if text_width(layer, candidate) <= width:
            line = candidate
            continue
        if not line or text_width(layer, word) > width:
            return None
        lines.append(line)
        line = word
    return lines + ([line] if line else [])


def fits(layer, size, words, width, height, wrapped):
    """Whether the words fit the box in the font: one line or wrapped lines."""
    if wrapped:
        lines = wrapped_lines(layer, words, width)
        return lines is not None and len(lines) * line_height(layer, size) <= height
    return text_width(layer, words) <= width and layer["ascent"] <= height


# PNG reading, for the checks that look at pixels: a strip's frames, tile edges.

def png_rows(data, part=None):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced
    PNG; None for any other kind. Given part (width, height), only the
    picture's top-left corner of that size is read: rows and columns past it
    cost time and nothing before them depends on them."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, chunks, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        pos += 12 + length
    if not header or header[2:4] != (8, 6) or header[6] != 0:
        return None
    width, height = header[:2]
    read_w, read_h = (width, height) if part is None else (min(width, part[0]),
                                                           min(height, part[1]))
    raw, stride, rows = zlib.decompress(b"".join(chunks)), width * 4, []
    previous = bytes(read_w * 4)
    for y in range(read_h):
        start = y * (stride + 1)
        row = _unfilter(raw[start], bytearray(raw[start + 1:start + 1 + read_w * 4]), previous)
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def _unfilter(kind, row, previous):
    # One loop per filter kind: the checker reads every button strip, and a
    # shared per-byte branch made it the slowest step of the asset check.
    n = len(row)
    if kind == 1:
        for i in range(4, n):
            row[i] = (row[i] + row[i - 4]) & 255
    elif kind == 2:
        row = bytearray((a + b) & 255 for a, b in zip(row, previous))
    elif kind == 3:
        for i in range(n):
            left = row[i - 4] if i >= 4 else 0
            row[i] = (row[i] + (left + previous[i]) // 2) & 255
    elif kind == 4:
        for i in range(min(4, n)):
            row[i] = (row[i] + previous[i]) & 255
        # Backgrounds are mostly of this kind: the branches below cost less
        # than abs() calls.
        for i in range(4, n):
            left, up, corner = row[i - 4], previous[i], previous[i - 4]
            pa, pb = up - corner, left - corner
            pc = pa + pb
            if pa < 0:
                pa = -pa
            if pb < 0:
                pb = -pb
            if pc < 0:
                pc = -pc
            row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
    return row


def frames_differ(data, count=4):
    """Whether the picture's count stacked frames differ pairwise; None when
    the picture cannot be read or is not a whole number of frames high."""
    picture = png_rows(data)
    if picture is None or picture[1] % count:
        return None
    _w, height, rows = picture
    step = height // count
    frames = [b"".join(rows[k * step:(k + 1) * step]) for k in range(count)]
    return all(frames[a] != frames[b] for a in range(count) for b in range(a + 1, count))
