"""The screens' and dialogs' description files in "ui/": every element,
type and id the game looks up, laid out on an 8-pixel grid inside panels
drawn by widgets.py. Captions are text keys drawn by the game in a font;
the English words of every key are collected here for "termins.txt".

A Screen gathers its records and the pictures it needs (panels and button
plates by size), so that the pictures are drawn once for all files."""

from . import xmlfile
from .palette import UI_GOLD, UI_IVORY

MARGIN = 16   # every panel picture keeps this much room for its shadow
BAND = 56     # height of a dialog's title band
CAPTION_H = 28
IVORY = ".".join(str(c) for c in UI_IVORY) + ".255"
GOLD = ".".join(str(c) for c in UI_GOLD) + ".255"
PLATES = "textures/gui/buttons/"
PANELS = "textures/gui/dialogs/"
CHECK_BOX = PLATES + "check32"

# Styles shared by every file, kept in "ui/interface.xml".
STYLES = [
    ("style", {"name": "button", "type": "button", "font": "bold", "color": IVORY,
               "soundmousedown": "btnclick"}),
    ("style", {"name": "smallbutton", "type": "button", "font": "default", "color": IVORY,
               "soundmousedown": "btnclick"}),
    ("style", {"name": "caption", "type": "text", "font": "default", "color": IVORY}),
    ("style", {"name": "heading", "type": "text", "font": "title", "color": GOLD}),
    ("style", {"name": "note", "type": "text", "font": "small", "color": IVORY}),
    ("style", {"name": "ornament", "type": "", "w": 24, "h": 24}),
]


TEXT_STYLES = {"caption": ("default", IVORY), "heading": ("title", GOLD), "note": ("small", IVORY)}


def rect(x, y, w, h):
    return f"{x}.{y}.{w}.{h}"


class Screen:
    """One description file: its records in file order, the panels and
    plates it draws on, and the words of its text keys."""

    texts = {}      # text key: words, over all files
    plates = {}     # picture name: (width, height) of one frame
    panels = {}     # picture name: (width, height, band, [recessed field boxes])

    def __init__(self, name):
        self.name = name
        self.records = []

    def add(self, name, attributes):
        self.records.append(("object", dict({"name": name}, **attributes)))

    def key(self, key, words):
        """words None: a key the game's other wording already has."""
        if words is not None:
            Screen.texts[key] = words
        return key

    def window(self, kind, width, height, band=BAND, **extra):
        """The window record on a panel picture of this file's name."""
        picture = PANELS + self.name
        Screen.panels[picture] = (width, height, band, [])
        self.add("window", dict({"type": kind, "image": picture}, **extra))
        self.width, self.height = width, height

    def flywindow(self, width, height, band=BAND, stay=-1):
        """A dialog flying in from above the screen and out below it."""
        self.window("flywindow", width, height, band, x1=512, y1=-height // 2, x2=512,
                    y2=768 + height // 2, time="0.6", stay=stay)

    def button(self, name, button_id, x, y, w, h, key, words, style="button", **extra):
        picture = f"{PLATES}plate{w}x{h}"
        Screen.plates[picture] = (w, h)
        self.add(name, dict({"type": "button", "id": button_id, "rect": rect(x, y, w, h),
                             "style": style, "image": picture,
                             "text": self.key(key, words)}, **extra))

    def label(self, name, x, y, w, h, key=None, words=None, style="caption", flags=0, **extra):
        attributes = {"type": "imagetext", "rect": rect(x, y, w, h), "style": style,
                      "flags": flags}
        if {"font", "color", "wrapped"} & set(extra):
            # A style's font, colour and wrapping win over the record's own:
            # spell them out.
            font, colour = TEXT_STYLES[attributes.pop("style")]
            attributes.update(font=extra.pop("font", font), color=extra.pop("color", colour))
        if key:
            attributes["text"] = self.key(key, words)
        self.add(name, dict(attributes, **extra))

    def title(self, key, words):
        """The heading in the title band."""
        self.label("title", MARGIN, MARGIN, self.width - 2 * MARGIN, BAND, key, words, "heading")

    def well(self, x, y, w, h):
        """A recessed field drawn into this file's panel picture, so that what
        the code draws on the panel (a preview) lies on the field, not under it."""
        Screen.panels[PANELS + self.name][3].append((x, y, w, h))

    def place(self, name, x, y, w=0, h=0):
        """A record the code reads for a position or a box only."""
        self.add(name, {"type": "rect", "rect": rect(x, y, w, h)})

    def buttons_row(self, y, entries, w=160, h=48, gap=16, style="button"):
        """Buttons centred in a row: entries are (name, id, key, words)."""
        x = (self.width - (len(entries) * w + (len(entries) - 1) * gap)) // 2
        for name, button_id, key, words in entries:
            self.button(name, button_id, x, y, w, h, key, words, style)
            x += w + gap

    def write(self, assets, root="interface", head=()):
        xmlfile.write(assets / f"ui/{self.name}.xml", root, list(head) + self.records)


def message_box(name, title, buttons):
    """title: (key, words) of the caption a box shows when its creator gives none."""
    screen = Screen(name)
    screen.flywindow(480, 288)
    screen.label("caption", MARGIN, MARGIN, 448, BAND, *title, style="heading")
    screen.label("mess", 48, 88, 384, 104, wrapped="true")
    screen.buttons_row(208, buttons)
    return screen


def mbok():
    return message_box("mbok", ("NoticeTitle", "Please Note"), [("ok", 1, "BtnOk", "OK")])


def mbokcancel():
    return message_box("mbokcancel", ("ConfirmTitle", "Please Confirm"),
                       [("ok", 1, "BtnOk", "OK"), ("cancel", 2, "BtnCancel", "Cancel")])


def mainmenu():
    """The menu over its scene, which draws the sky itself (menuscene.py)."""
    screen = Screen("mainmenu")
    screen.add("window", {"type": "window", "rect": rect(512, 384, 1024, 768)})
    screen.width = 1024
    screen.label("gametitle", 212, 56, 600, 56, "GameName", None, "heading")
    screen.add("menupanel", {"type": "image", "rect": rect(352, 200, 320, 392),
                             "image": PANELS + "menupanel"})
    Screen.panels[PANELS + "menupanel"] = (320, 392, 0, [])
    entries = [("main_play", "BtnPlay", "Play"), ("main_options", "BtnOptions", "Options"),
               ("main_help", "BtnHowToPlay", "How to Play"),
               ("main_moregames", "BtnMoreGames", "More Games"), ("main_exit", "BtnExit", "Exit")]
    for k, (name, key, words) in enumerate(entries):
        screen.button(name, k + 1, 392, 232 + 68 * k, 240, 56, key, words)
    screen.add("namepanel", {"type": "image", "rect": rect(352, 600, 320, 136),
                             "image": PANELS + "namepanel"})
    Screen.panels[PANELS + "namepanel"] = (320, 136, 0, [])
    screen.label("welcome", 384, 624, 256, CAPTION_H, "Welcome", "Welcome,")
    screen.label("namelbl", 384, 652, 256, 32, style="caption", color=GOLD)
    screen.label("notyoulbl", 384, 688, 256, CAPTION_H, "NotYou", "Not you? Click here.",
                 dofinger="true", overcolor=GOLD)
    return screen


# The map's grid: 7 places a row, each 100 by 120 (the level pictures), with
# the stars along the bottom of the card.
PLACE_W, PLACE_H, PLACE_GAP_X, PLACE_GAP_Y = 100, 120, 28, 24
BOARD_X = (1024 - (7 * PLACE_W + 6 * PLACE_GAP_X)) // 2
BOARD_Y, STAR_X, STAR_Y = 232, 17, 92


def map_screen():
    screen = Screen("map")
    screen.add("window", {"type": "window", "rect": rect(512, 384, 1024, 768),
                          "image": "textures/map/back"})
    screen.width = 1024
    screen.label("maptitle", 212, 40, 600, 56, "MapTitle", "Choose a Level", "heading")
    screen.label("maphint", 212, 104, 600, CAPTION_H, "MapHint",
                 "Earn up to three stars on every level.")
    screen.place("BoardXY", BOARD_X, BOARD_Y)
    screen.place("BoardSpaceWH", PLACE_GAP_X, PLACE_GAP_Y)
    screen.place("StarXY", STAR_X, STAR_Y)
    screen.place("StarSpaceX", 0, 0)
    screen.button("menu", 1, 24, 704, 200, 48, "BtnMainMenu", "Main Menu")
    screen.button("prevcity", 20, 576, 704, 200, 48, "BtnPrevStage", "Previous Stage")
    screen.button("nextcity", 21, 800, 704, 200, 48, "BtnNextStage", "Next Stage")
    return screen


def levelname():
    screen = Screen("levelname")
    screen.flywindow(512, 176, band=0, stay=2.0)
    screen.label("levelname_stage", MARGIN, 40, 480, 48, style="heading")
    screen.label("levelname_gametype", MARGIN, 96, 480, 32)
    return screen


STAT_NAMES = [("totalscoreslbl", "StatTotalScore", "Total score"),
              ("lvlwith3starslbl", "StatThreeStars", "Levels with three stars"),
              ("percentcompletelbl", "StatPercent", "Game complete (%)"),
              ("removedcollslbl", "StatTilesRemoved", "Tiles removed"),
              ("usedhintlbl", "StatHints", "Levels without a hint"),
              ("usedshufflelbl", "StatShuffles", "Levels without a shuffle")]


def levelcomplete():
    screen = Screen("levelcomplete")
    screen.flywindow(608, 624)
    screen.title("LevelCompleteTitle", "Level Complete!")
    screen.label("scorecaption", 176, 80, 256, CAPTION_H, "Score", "Score")
    screen.label("lvlscore", 176, 108, 256, 40, font="numbers", color=GOLD)
    for k, x in enumerate((224, 304, 384), 1):
        screen.place(f"Star{k}", x, 192 if k == 2 else 200)
    screen.place("NewHighScore", 304, 264)
    screen.place("labelsbox1", 56, 304, 312, 184)
    screen.place("labelsbox2", 384, 304, 168, 184)
    # Where the dialog's column layout puts them: 2 pixels apart.
    for k, (name, key, words) in enumerate(STAT_NAMES):
        screen.label(name, 56, 304 + 30 * k, 312, CAPTION_H, key, words, flags=2)
    for k, (name, _key, _words) in enumerate(STAT_NAMES):
        screen.label(name + "vle", 384, 304 + 30 * k, 168, CAPTION_H, flags=1, color=GOLD)
    screen.buttons_row(528, [("repeat", 1, "BtnPlayAgain", "Play Again"),
                             ("mainmenu", 2, "BtnMainMenu", "Main Menu"),
                             ("nextlevel", 3, "BtnNextLevel", "Next Level")], w=168)
    return screen


def gamemenu():
    screen = Screen("gamemenu")
    screen.flywindow(448, 608)
    screen.title("GameMenuTitle", "Game Menu")
    screen.place("gamemenu_box", 64, 88, 320, 320)
    # Where the dialog's column layout puts them: 16 pixels apart.
    for k, (name, button_id, key, words) in enumerate(
            [("gamemenu_options", 1, "BtnOptions", "Options"),
             ("gamemenu_help", 2, "BtnHowToPlay", "How to Play"),
             ("gamemenu_quit", 3, "BtnQuit", "Quit"),
             ("gamemenu_continue", 4, "BtnContinue", "Continue"),
             ("gamemenu_replay", 5, "BtnReplay", "Restart Level")]):
        screen.button(name, button_id, 104, 88 + 64 * k, 240, 48, key, words)
    screen.label("tilesetlbl", 64, 424, 320, CAPTION_H, "TileSet", "Tile set")
    screen.place("preview", 224, 504)
    screen.well(136, 460, 176, 88)
    screen.button("prev", 6, 64, 480, 48, 48, "BtnPrevArrow", "<")
    screen.button("next", 7, 336, 480, 48, 48, "BtnNextArrow", ">")
    return screen


def quitgame():
    screen = Screen("quitgame")
    screen.flywindow(480, 344)
    screen.title("QuitTitle", "Leave the Level?")
    screen.label("mess", 48, 88, 384, 72, "QuitMessage",
                 "Leave now and this level is dealt afresh when you come back.", wrapped="true")
    screen.buttons_row(184, [("tomenu", 2, "BtnMainMenu", "Main Menu"),
                             ("giveup", 4, "BtnGiveUp", "Give Up Level")], w=184)
    screen.buttons_row(248, [("exitgame", 1, "BtnExitGame", "Exit Game"),
                             ("cancel", 3, "BtnCancel", "Cancel")], w=184)
    return screen


def pause():
    screen = Screen("pause")
    screen.flywindow(448, 224)
    screen.title("PauseTitle", "Paused")
    screen.label("mess", 48, 96, 352, 64, "PauseMessage",
                 "Click or press Space to continue.", wrapped="true")
    return screen


def onepara():
    screen = Screen("onepara")
    screen.flywindow(480, 320)
    screen.title("NoMovesTitle", "No More Moves")
    screen.label("mess", 48, 88, 384, 80, "NoMovesMessage",
                 "No pair can be removed. Shuffle the tiles or undo a move.", wrapped="true")
    screen.add("checkbox", {"type": "button", "id": 5, "rect": rect(64, 184, 32, 32),
                            "image": CHECK_BOX, "checkbox": "true", "soundmousedown": "btnclick"})
    screen.label("checklbl", 104, 186, 320, CAPTION_H, "DontShowAgain", "Do not show this again",
                 flags=2)
    screen.buttons_row(240, [("ok", 1, "BtnOk", "OK")])
    return screen


def options():
    screen = Screen("options")
    screen.flywindow(512, 472)
    screen.title("OptionsTitle", "Options")
    for k, (x, y) in enumerate([(24, 24), (464, 24), (24, 424), (464, 424)], 1):
        screen.add(f"tr{k}", {"type": "image", "rect": rect(x, y, 24, 24), "style": "ornament",
                              "image": PANELS + "ornament"})
    # The track picture is as tall as the thumb, its groove in the middle: the
    # slider takes presses on the picture, so nothing is drawn offset from it.
    for name, slider_id, y, key in [("music", 5, 96, "Music"), ("sound", 6, 152, "Sound")]:
        screen.label(f"{name}lbl", 56, y, 136, 32, key, key, flags=2)
        screen.add(f"{name}slider", {"type": "slider", "id": slider_id,
                                     "rect": rect(200, y, 256, 32),
                                     "image": "textures/gui/slider/track",
                                     "tumb": "textures/gui/slider/thumb", "xoffset": 14,
                                     "yoffset": 0, "ytumboffset": 0, "value": "0.5"})
    for name, button_id, y, key, words in [("fullscreen", 2, 216, "FullScreen", "Full screen"),
                                           ("customcursor", 7, 264, "CustomCursor",
                                            "Game cursor")]:
        screen.add(name, {"type": "button", "id": button_id, "rect": rect(200, y, 32, 32),
                          "image": CHECK_BOX, "checkbox": "true",
                          "soundmousedown": "btnclick"})
        screen.label(name + "lbl", 248, y + 2, 208, CAPTION_H, key, words, flags=2)
    screen.button("letterbox", 3, 144, 320, 224, 48, "BtnLetterbox", "Switch Letterbox")
    screen.buttons_row(384, [("close", 1, "BtnClose", "Close")])
    return screen


def help_screen():
    screen = Screen("help")
    screen.flywindow(768, 592)
    screen.title("HelpTitle", "How to Play")
    screen.buttons_row(504, [("help_prev", 1, "BtnPrevious", "Previous"),
                             ("help_close", 2, "BtnClose", "Close"),
                             ("help_next", 3, "BtnNext", "Next")])
    return screen


def moregames():
    screen = Screen("moregames")
    screen.add("window", {"type": "window", "rect": rect(512, 384, 1024, 768),
                          "image": "textures/mainmenu/sky"})
    screen.width = 1024
    screen.add("panel", {"type": "image", "rect": rect(208, 160, 608, 448),
                         "image": PANELS + "moregames"})
    Screen.panels[PANELS + "moregames"] = (608, 448, BAND, [])
    screen.label("title", 224, 176, 576, BAND, "MoreGamesTitle", "More Games", "heading")
    screen.label("mess", 256, 248, 512, 112, "MoreGamesMessage",
                 "Enjoyed the tiles? More calm puzzle games are waiting for you.",
                 wrapped="true")
    screen.button("wgp", 10, 312, 384, 400, 52, "BtnOurGames", "Our Games",
                  param="https://example.org/games")
    screen.button("wgc", 11, 312, 452, 400, 52, "BtnPuzzleCollection", "Puzzle Collection",
                  param="https://example.org/collection")
    screen.button("back", 1, 412, 536, 200, 48, "BtnMainMenu", "Main Menu")
    return screen


def username():
    screen = Screen("username")
    screen.flywindow(480, 312)
    screen.title("UserNameTitle", "Enter Your Name")
    screen.add("edit", {"type": "edit", "rect": rect(72, 96, 336, 44), "font": "default",
                        "color": IVORY, "backcolor": "10.24.30.255", "outlinecolor": GOLD,
                        "hilitecolor": "40.112.88.255", "hilitetextcolor": IVORY,
                        "flags": 2})
    screen.label("note", 72, 148, 336, 24, "UserNameNote",
                 "Letters and digits, up to ten.", "note", flags=2)
    screen.buttons_row(224, [("ok", 1, "BtnOk", "OK"), ("cancel", 2, "BtnCancel", "Cancel")])
    return screen


SELECT_STYLE = ("style", {"name": "textselectuser", "type": "textselectuser",
                          "font": "default", "color": IVORY, "overcolor": GOLD,
                          "selectedcolor": "255.255.255.255", "backcolor": "40.112.88.255"})


def selectuser():
    screen = Screen("selectuser")
    screen.flywindow(480, 552)
    screen.title("SelectUserTitle", "Choose a Player")
    screen.add("listwell", {"type": "image", "rect": rect(56, 88, 368, 272),
                            "image": PANELS + "listwell"})
    for k in range(1, 8):
        screen.add(f"name{k}", {"type": "textselectuser", "rect": rect(64, 60 + 36 * k, 352, 32),
                                "style": "textselectuser", "font": "default", "flags": 2})
    screen.buttons_row(392, [("create", 3, "BtnNewPlayer", "New Player"),
                             ("delete", 1, "BtnDelete", "Delete")], w=184)
    screen.buttons_row(456, [("cancel", 4, "BtnDone", "Done")], w=184)
    return screen


def tip():
    screen = Screen("tip")
    screen.window("window", 352, 168, band=0, rect=rect(512, 384, 352, 168))
    screen.label("text", 40, 32, 272, 72, wrapped="true")
    screen.button("ok", 1, 136, 104, 80, 40, "BtnOk", "OK", "smallbutton")
    return screen


# Keys the screens' code formats or passes to the message boxes.
CODE_WORDS = {
    "Stage": "Stage", "Level": "Level", "quit": "Quit", "sureexit": "Do you really want to quit?",
    # "%s": the name of the player to delete.
    "DeleteWarning": "Delete the player %s and all of that player's progress?",
    "NoMorePlayersAvalible": "There is room for seven players. Delete one to make room.",
    "EnterCorrectName": "A player of that name exists already. Please choose another name.",
    # What the main menu says once when this session's progress cannot be saved.
    "SessionInUse": "The game is already open in another window. Nothing you do in this one "
                    "will be saved.",
    "SessionNoKey": "The game's settings file is damaged, so your players cannot be opened. "
                    "You can play, but nothing will be saved.",
    "SessionNotSaved": "The game cannot write its save file. You can play, but nothing you do "
                       "now will be saved.",
}


def all_screens():
    return [mbok(), mbokcancel(), mainmenu(), map_screen(), levelname(), levelcomplete(),
            gamemenu(), quitgame(), pause(), onepara(), options(), help_screen(), moregames(),
            username(), selectuser(), tip()]


def write(assets, board_records):
    """Writes every file; returns the text keys' words as a termins section
    and the pictures to draw: ({plate: size}, {panel: (w, h, band, wells)})."""
    Screen.texts.update(CODE_WORDS)
    for screen in all_screens():
        head = [SELECT_STYLE] if screen.name == "selectuser" else []
        screen.write(assets, head=head)
    xmlfile.write(assets / "ui/interface.xml", "interface", STYLES + board_records)
    return sorted(Screen.texts.items()), Screen.plates, Screen.panels
