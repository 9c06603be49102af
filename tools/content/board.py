"""The board screen's pictures and its records in "ui/interface.xml": the
room window "board", the six buttons, the six labels, the free-tiles
picture and the time bar. Positions fit the bands of the background."""

from PIL import Image

from . import background, draw, effects, widgets

BACKGROUND = "textures/backgrounds/felt"
BUTTONS = "textures/gui/buttons/"
LABEL_COLOUR = "246.238.216.255"

# The buttons keep to the left of the bottom band and the free-tiles plate to
# its right, clear of the variants' slot panels (x 408 to 789).
BUTTON_Y, BUTTON_W, BUTTON_H = 702, 88, 44
# (record name, record type, text key, words, x)
_BUTTONS = [
    ("menubtn", "button", "BtnMenu", "Menu", 16),
    ("hintbtn", "regenerbutton2", "BtnHint", "Hint", 110),
    ("shufflebtn", "regenerbutton2", "BtnShuffle", "Shuffle", 204),
    ("undobtn", "button", "BtnUndo", "Undo", 298),
]
CLOSE_POCKET = "textures/gui/pocket/close"
CHECK_SIZE, ARROW_SIZE = 30, 36
FREE_TILES_X, FREE_TILES_W = 796, 180


def _rect(x, y, w, h):
    return f"{x}.{y}.{w}.{h}"


def _shadow():
    """"textures/gui/sh1": the dark veil behind dialogs, deeper at the edges.
    The game stretches it over the screen, so a small picture draws the same
    soft veil as a full-screen one at a fraction of the memory."""
    veil = Image.new("RGBA", (64, 48), (0, 0, 0, 0))
    for y in range(48):
        for x in range(64):
            d = ((x - 31.5) / 32) ** 2 + ((y - 23.5) / 24) ** 2
            veil.putpixel((x, y), (0, 0, 0, round(190 + 65 * min(1.0, d / 2))))
    return veil


def write_pictures(assets):
    draw.save_png(background.picture(), assets / (BACKGROUND + ".png"))
    draw.save_png(_shadow(), assets / "textures/gui/sh1.png")
    for name, *_rest in _BUTTONS:
        draw.save_png(widgets.button_plate(BUTTON_W, BUTTON_H), assets / (BUTTONS + name + ".png"))
    draw.save_png(widgets.check_box(CHECK_SIZE), assets / (BUTTONS + "checkbox.png"))
    draw.save_png(widgets.arrow_button(ARROW_SIZE), assets / (BUTTONS + "strelka.png"))
    plate = widgets.plate_with_words("Show free tiles", FREE_TILES_W, BUTTON_H, CHECK_SIZE + 10)
    draw.save_png(plate, assets / "textures/loc/show_free_tiles.png")
    for name, words in (("levelcompletetext", "Level Complete!"), ("timeisover", "Time Is Up!"),
                        ("timebonus", "Time Bonus!")):
        draw.save_png(widgets.banner(words), assets / f"textures/loc/{name}.png")
    draw.save_png(widgets.time_bar(400, 16, 8), assets / "textures/gui/timebar.png")
    draw.save_png(widgets.time_bar_frame(412, 28), assets / "textures/gui/timebarframe.png")


def _label(name, x, y, w, h, flags):
    return ("object", {"name": name, "type": "imagetext", "rect": _rect(x, y, w, h),
                       "font": "default", "color": LABEL_COLOUR, "flags": flags})


def records():
    """The board's records, in the order the game reads them."""
    out = [("object", {"name": "board", "type": "window", "rect": _rect(512, 384, 1024, 768)})]
    for name, record_type, key, _words, x in _BUTTONS:
        out.append(("object", {"name": name, "type": record_type,
                               "rect": _rect(x, BUTTON_Y, BUTTON_W, BUTTON_H),
                               "image": BUTTONS + name, "style": "smallbutton", "text": key}))
    check_y = BUTTON_Y + (BUTTON_H - CHECK_SIZE) // 2
    out.append(("object", {"name": "checkbox", "type": "button",
                           "rect": _rect(FREE_TILES_X + 7, check_y, CHECK_SIZE, CHECK_SIZE),
                           "image": BUTTONS + "checkbox", "checkbox": "true",
                           "soundmousedown": "btnclick"}))
    out.append(("object", {"name": "strelka", "type": "button",
                           "rect": _rect(FREE_TILES_X + FREE_TILES_W + 8, BUTTON_Y + 4,
                                         ARROW_SIZE, ARROW_SIZE),
                           "image": BUTTONS + "strelka", "soundmousedown": "btnclick"}))
    out.append(("object", {"name": "FreeTilesImage", "type": "rect",
                           "rect": _rect(FREE_TILES_X, BUTTON_Y, FREE_TILES_W, BUTTON_H)}))
    out += [
        _label("GameTypeLbl", 312, 10, 400, 36, 0),
        _label("MatchesLbl", 24, 10, 120, 36, 2),
        _label("MatchesValueLbl", 124, 10, 80, 36, 2),
        _label("TilesRemainingLbl", 760, 10, 160, 36, 1),
        _label("TilesRemainingValueLbl", 928, 10, 72, 36, 2),
        _label("PokerTableLbl", 312, 60, 400, 24, 0),
    ]
    out.append(("object", {"name": "progress", "type": "rect", "rect": _rect(320, 68, 384, 16),
                           "param": "textures/gui/timebar"}))
    out.append(("object", {"name": "progress2", "type": "rect", "rect": _rect(306, 62, 412, 28),
                           "param": "textures/gui/timebarframe"}))
    # The close button of a close-up, at the top right of its back picture.
    out.append(("object", {"name": "closepocket", "type": "button", "rect": _rect(0, 0, 40, 40),
                           "image": CLOSE_POCKET, "soundmousedown": "btnclick"}))
    return out + effects.line_records()


def words():
    """The buttons' captions, for "termins.txt"."""
    return [(key, text) for _name, _type, key, text, _x in _BUTTONS]


def write(assets):
    """Draws the pictures; returns the records for "ui/interface.xml"."""
    write_pictures(assets)
    return records()
