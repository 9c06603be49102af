#!/usr/bin/env python3
"""Checks the game's content folder: names are lower case; INI-form files
end their lines with CR LF (and .gitattributes keeps them so); every
picture, layout, tileset, font, sound and particle file that the data files
or the code name exists in exactly that case (tiles, button strips and
effect strips at their size); every layout keeps the layout rules; the
plain game's tilesets have every face the game deals and the variants'
tilesets keep their rules, and the edges of every set a plain level offers
stand out from the board's backgrounds at least as well as the first set's;
font descriptors read as the game reads them. Standard library only.

    check_assets.py assets [--gitattributes .gitattributes]
"""

import argparse
import fnmatch
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from content import fontdesc, layoutfile, particlefile, tilecontrast, uifiles  # noqa: E402

# Pictures the code loads by name, with the size the board needs where it needs one.
TILE_SIZE = (58, 69)
CODE_PICTURES = {"textures/over": TILE_SIZE, "textures/collgrey": TILE_SIZE,
                 "textures/gui/sh1": (64, 48), "textures/loc/show_free_tiles": None,
                 "textures/loc/levelcompletetext": None, "textures/loc/timeisover": None,
                 "textures/loc/timebonus": None, "textures/effect/hint": None,
                 "textures/effect/adot_alpha": None, "textures/effect/shuffle": None,
                 "textures/effect/particle_lightning": (380, 20),
                 "textures/effect/sparkle": (140, 10),
                 "textures/rings/ringyellow": None, "textures/rings/ringblue": None,
                 "textures/rings/ringgreen": None, "textures/rings/ringpurple": None,
                 "textures/gui/gamescreen/one": None, "textures/gui/gamescreen/four": None,
                 "textures/map/goldstar": None, "textures/map/graystar": None,
                 "textures/map/plashka_mini": None, "textures/map/back": (1024, 768),
                 "textures/gui/levelcomplete/goldstar": None,
                 "textures/gui/levelcomplete/graystar": None, "textures/loc/newhighscore": None,
                 "textures/gui/tip/arrow": None, "textures/gui/pocket/back": None}
# The map's level cards: three frames stacked, all of one size.
MAP_CARDS = [f"textures/map/level{n}" for n in range(1, 8)]
SPLASH = ["branding/splash1", "branding/splash2"]
# Interface records whose picture is a strip of four frames of the record's size.
BUTTON_TYPES = ["button", "regenerbutton2"]
# Text keys the code looks up.
CODE_KEYS = ["GameName", "Matches", "TilesRemaining", "GameUsual", "GameLogicalPair",
             "GameSolitare", "GameFindNumber", "GameOneMinute", "GameAllByPicture",
             "GameCrossedLines", "needcollhere", "WrongTool1", "WrongTool2", "Stage", "Level",
             "quit", "sureexit", "DeleteWarning", "NoMorePlayersAvalible", "EnterCorrectName",
             "SessionInUse", "SessionNoKey", "SessionNotSaved",
             "TipGameTypeTumb", "TipHint", "TipMapClickToPlay", "TipMapClickToNextStage",
             "TipMapLockedCities"]
# Records of "ui/interface.xml" that the board and the room window look up.
BOARD_RECORDS = ["board", "hintbtn", "shufflebtn", "menubtn", "undobtn", "checkbox", "strelka",
                 "GameTypeLbl", "MatchesLbl", "TilesRemainingLbl", "MatchesValueLbl",
                 "TilesRemainingValueLbl", "PokerTableLbl", "FreeTilesImage", "progress",
                 "progress2"]
# Interface records whose "param" names a picture: the time bar and the
# crossed lines' strips.
LINE_RECORDS = ["layline1", "layline2", "layline1red", "layline2red"]
PICTURE_PARAMS = ["progress", "progress2"] + LINE_RECORDS
# Sound ids the code plays, and the music tracks it starts.
SOUND_IDS = ["removecoll", "selectcoll", "hint", "shuffle", "undo", "swapbonus", "remover",
             "changebonus", "swap", "change", "timeup", "levelcomplete", "nomoremoves",
             "collappear", "getreward", "flywindow", "gamename", "tipwindow", "gotstar",
             "btnclick", "item_found", "RemoveColl", "SelectColl", "LevelComplete"]
MAX_EFFECT_SECONDS = 2.0
# Fonts the code asks for; pages are at most this many pixels a side.
CODE_FONTS = ["default", "numbers"]
# Cursors by set: the drawn set and the one the platform shows.
CUSTOM_CURSORS = {"default", "hand", "handspot", "text", "drag"}
SYSTEM_CURSORS = {"default", "hand"}
# The help dialog's panel, inside which every page's texts and pictures lie.
HELP_PANEL = (768, 592)
SCENE = "mainmenu.xml"
EFFECTOR_KEYS = {"x", "y", "a", "o"}
MAX_PAGE_SIDE = 2048
# Particle files the effects load.
PARTICLE_FILES = ["particles/doneitemstrawberry.ini", "particles/flashfxred.ini",
                  "particles/flashfxblue.ini", "particles/flashfxgreen.ini",
                  "particles/flashfxyellow.ini"]
MAX_PARTICLE_SECONDS = 1.5
# Variant game types whose layouts hold no special tiles (their tilesets use
# the type numbers for other things).
NO_SPECIALS = {19, 20}
CARDS, NUMBERS, LOGIC, CROSSED_LINES = 19, 20, 4, 23
# The board picks background pair 0 to 6 by game type.
BACK_PAIRS = 7
# Files the game reads in the INI form.
INI_NAMES = ["termins.txt", "help.txt"]
# The plain game deals 42 ordinary faces; these are the matching groups.
ORDINARY_FACES = 42
GROUPS = {1: range(28, 32), 2: range(36, 40)}
# Game types of the variants; every other "laytype" is the plain game.
VARIANT_TYPES = {4, 19, 20, 21, 22, 23}
# A plain level shows background pair 0, its hero fading in and out over its
# back, and while the pairs cross-fade the back of the level played before,
# which may be any pair's. Under the plain levels' tiles the backgrounds are
# sampled every BACK_SAMPLE_STEP pixels.
PLAIN_BACK_PAIR = 0
BACK_SAMPLE_STEP = 4


class Checker:
    def __init__(self, root):
        self.root = root
        self.errors = []
        self.frames_differ_by_name = {}
        self.first_sprites = {}
        self.rows_by_name = {}

    def error(self, where, message):
        self.errors.append(f"{where}: {message}")

    # Files and names

    def exists(self, relative):
        """True when the file exists with exactly this case in every part."""
        folder = self.root
        for part in Path(relative).parts:
            if not folder.is_dir() or part not in os.listdir(folder):
                return False
            folder = folder / part
        return folder.is_file()

    def check_file(self, where, relative):
        if not self.exists(relative):
            self.error(where, f"names {relative}, which does not exist (names are case-sensitive)")
            return False
        return True

    def check_picture(self, where, name, size=None):
        """The image record's rule: name.jpg (with name.png as its alpha) or
        the bare name; ours are PNG with alpha, never beside a JPEG, and of
        the given (width, height) when one is given."""
        png, jpg = self.exists(name + ".png"), self.exists(name + ".jpg")
        if png and jpg:
            self.error(where, f"{name} has both a .jpg and a .png")
        if not (png or jpg or self.exists(name)):
            self.error(where, f"names the picture {name}, which does not exist "
                              f"(names are case-sensitive)")
        elif png:
            header = (self.root / (name + ".png")).read_bytes()[:26]
            if header[:8] != b"\x89PNG\r\n\x1a\n" or header[25] != 6:
                self.error(where, f"{name}.png is not an RGBA PNG")
            found = struct.unpack(">II", header[16:24]) if len(header) == 26 else None
            if size and found != size:
                self.error(where, f"{name}.png is {found[0]} by {found[1]}, not {size[0]} by "
                                  f"{size[1]}")

    def xml_root(self, relative):
        if not self.check_file("content", relative):
            return None
        try:
            return ElementTree.parse(self.root / relative).getroot()
        except ElementTree.ParseError as failure:
            self.error(relative, f"is not well-formed XML ({failure})")
            return None

    # Line ends

    def ini_files(self):
        for path in sorted(self.root.rglob("*")):
            if path.is_file() and (path.suffix == ".ini" or path.name in INI_NAMES):
                yield path

    def check_line_ends(self, gitattributes):
        rules = read_gitattributes(gitattributes) if gitattributes else None
        for path in self.ini_files():
            where = path.relative_to(self.root).as_posix()
            line = first_bad_line(path.read_bytes())
            if line:
                self.error(where, f"lines must end with CR LF; line {line} does not")
            if rules is not None:
                relative = path.resolve().relative_to(gitattributes.resolve().parent).as_posix()
                if not keeps_bytes(rules, relative):
                    self.error(where, ".gitattributes does not keep it byte for byte "
                                      "(needs -text or binary)")

    # Data files

    def termins_keys(self):
        """{lower-case key: text} of "termins.txt"."""
        path = self.root / "termins.txt"
        if not path.is_file():
            self.error("content", "termins.txt does not exist")
            return {}
        keys = {}
        for line in path.read_bytes().split(b"\r\n"):
            if b"=" in line and not line.startswith((b";", b"[")):
                key, text = line.split(b"=", 1)
                keys[key.strip().decode("cp1251").lower()] = text.decode("cp1251")
        return keys

    def check_keys(self, where, keys, known):
        for key in keys:
            if key and key.lower() not in known:
                self.error(where, f"text key {key} is not in termins.txt")

    def check_tilesets(self):
        """Catalogue and tileset files: {name: [(type, group)]}."""
        tilesets = {}
        catalogue = self.xml_root("tilesets/tilesets.xml")
        for entry in catalogue.findall("tileset") if catalogue is not None else []:
            name, path = entry.get("name", ""), entry.get("path", "")
            self.check_picture("tilesets/tilesets.xml", entry.get("preview", ""))
            root = self.xml_root(path)
            if root is None:
                continue
            tilesets[name] = [(int(t.get("type", 0)), int(t.get("group", 0)),
                               int(t.get("mast", 0))) for t in root.findall("tile")]
            if root.find("tile") is not None:
                self.first_sprites[name] = root.find("tile").get("sprite", "")
            for tile in root.findall("tile"):
                self.check_picture(path, tile.get("sprite", ""), TILE_SIZE)
        return tilesets

    def check_layout(self, relative):
        try:
            layout = layoutfile.read(self.root / relative)
        except (ValueError, ElementTree.ParseError, UnicodeDecodeError) as failure:
            self.error(relative, f"cannot be read as a layout ({failure})")
            return None
        for message in layoutfile.rule_errors(layout):
            self.error(relative, message)
        return layout

    def check_stages(self, tilesets):
        root = self.xml_root("stages.xml")
        stages = root.find("stages") if root is not None else None
        if stages is None:
            self.error("stages.xml", "has no \"stages\" element")
            return
        settings = {}
        for record in stages.findall("tilesets"):
            names = [n.strip() for n in record.get("tilesets", "").split(",") if n.strip()]
            settings.setdefault(int(record.get("gametype", 0)), names)
            for name in names:
                if name not in tilesets:
                    self.error("stages.xml", f"names the tileset {name}, which the catalogue lacks")
        by_game_type = {game_type: list(names) for game_type, names in settings.items()}
        used, plain_tiles = {}, []
        for level in stages.iter("level"):
            relative = stages.get("folder", "") + level.get("filename", "")
            game_type = int(level.get("laytype", 0))
            # A level without a tileset plays on its game type's first one, or
            # on any other of that list that the player picks.
            choices = [level.get("tileset")] if level.get("tileset") else \
                settings.get(game_type) or [""]
            tileset = choices[0]
            if tileset not in tilesets:
                self.error("stages.xml", f"{relative} plays on the tileset {tileset!r}, which the "
                                         f"catalogue lacks")
            if not self.check_file("stages.xml", relative):
                continue
            layout = self.check_layout(relative)
            by_game_type.setdefault(game_type, []).append(tileset)
            if layout and game_type == CROSSED_LINES and not layoutfile.has_crossing_pairs(layout):
                self.error(relative, "has no two pairs of free tiles whose lines cross")
            if layout and game_type in NO_SPECIALS and any(t.type for t in layout.tiles):
                self.error(relative, f"holds special tiles, which game type {game_type} lacks")
            if layout and game_type not in VARIANT_TYPES:
                plain_tiles += layout.tiles
                for name in choices:
                    used.setdefault(name, set()).update(t.type for t in layout.tiles if t.type)
        backs = stages.findall("back")
        if len(backs) < BACK_PAIRS:
            self.error("stages.xml", f"has {len(backs)} \"back\" records, not {BACK_PAIRS}")
        for back in backs:
            self.check_picture("stages.xml", back.get("back", ""))
            if back.get("hero"):
                self.check_picture("stages.xml", back.get("hero"))
        for name, types in used.items():
            if name in tilesets:
                self.check_plain_tileset(name, tilesets[name], types)
        self.check_variant_tilesets(tilesets, by_game_type)
        plain_sets = [name for name in settings.get(0, []) + list(used) if name in tilesets]
        self.check_tile_contrast(list(dict.fromkeys(plain_sets)), plain_tiles, backs)

    def check_plain_tileset(self, name, entries, special_types):
        where = f"tileset {name}"
        ordinary = [group for kind, group, _mast in entries if kind == 0]
        if len(ordinary) != ORDINARY_FACES:
            self.error(where, f"has {len(ordinary)} ordinary entries, not {ORDINARY_FACES}")
        for group, faces in GROUPS.items():
            if any(face > len(entries) or entries[face - 1][1] != group for face in faces):
                self.error(where, f"faces {faces.start}-{faces.stop - 1} are not all in group "
                                  f"{group}")
        for kind in sorted(special_types):
            count = sum(1 for entry_type, _group, _mast in entries if entry_type == kind)
            if count != 1:
                self.error(where, f"has {count} entries for the special type {kind}, not 1")

    def picture_rows(self, name, part=None):
        """The RGBA rows of the picture, of its top-left part (width, height)
        when one is given; None when it is missing or not an RGBA PNG
        (check_picture says which)."""
        # A background serves alone and under its hero; reading it is slow.
        if (name, part) not in self.rows_by_name:
            picture = uifiles.png_rows((self.root / (name + ".png")).read_bytes(), part) \
                if self.exists(name + ".png") else None
            self.rows_by_name[(name, part)] = picture and picture[2]
        return self.rows_by_name[(name, part)]

    def check_tile_contrast(self, names, tiles, backs):
        """The rim of each plain set's first tile (every face shares the body)
        against each background a plain level shows, under its tiles: no set
        stands out less than the first one, the set a level starts on."""
        if len(names) < 2 or not tiles:
            return
        spots = [layoutfile.screen_xy(tile) for tile in tiles]
        box = (max(0, min(x for x, _y in spots)), max(0, min(y for _x, y in spots)),
               min(layoutfile.SCREEN_W, max(x for x, _y in spots) + layoutfile.TILE_W),
               min(layoutfile.SCREEN_H, max(y for _x, y in spots) + layoutfile.TILE_H))
        rims = {}
        for name in names:
            sprite = self.first_sprites.get(name, "")
            rows = self.picture_rows(sprite)
            if rows is None:
                return
            rims[name] = tilecontrast.edge(len(rows[0]) // 4, len(rows), rows)
        for pair, back in enumerate(backs):
            layers = [back.get("back", "")]
            if pair == PLAIN_BACK_PAIR and back.get("hero"):
                layers.append(back.get("hero"))
            for count in range(1, len(layers) + 1):
                self.check_backdrop_contrast(names, rims, layers[:count], box)

    def check_backdrop_contrast(self, names, rims, layers, box):
        pictures = [self.picture_rows(name, box[2:]) for name in layers]
        if any(rows is None or len(rows) < box[3] or len(rows[0]) < 4 * box[2]
               for rows in pictures):
            return
        backdrop = tilecontrast.backdrop(pictures, box, BACK_SAMPLE_STEP)
        first = names[0]
        floor = tilecontrast.edge_contrast(rims[first], backdrop)
        for name in names[1:]:
            contrast = tilecontrast.edge_contrast(rims[name], backdrop)
            if contrast < floor:
                self.error(f"tileset {name}", f"its tiles' edges stand out from "
                                              f"{' under '.join(layers)} less than "
                                              f"{first}'s ({contrast:.2f} against {floor:.2f})")

    def check_interface(self):
        """The board's records and the pictures their "param" names."""
        root = self.xml_root("ui/interface.xml")
        if root is None:
            return
        records = {o.get("name", ""): o for o in root.findall("object")}
        for name in BOARD_RECORDS:
            if name not in records:
                self.error("ui/interface.xml", f"has no record \"{name}\"")
        for name in PICTURE_PARAMS:
            if name in records:
                self.check_picture("ui/interface.xml", records[name].get("param", ""))

    # Screens and dialogs

    def check_ui_files(self, known_keys, fonts):
        """Every description file: the elements its screen looks up, the
        pictures, fonts, sounds and text keys it names, button strips of
        four differing frames, and captions that fit their boxes."""
        interface = self.xml_root("ui/interface.xml")
        shared = uifiles.styles_of(interface) if interface is not None else {}
        for name in ["interface"] + sorted(uifiles.UI_FILES):
            relative = f"ui/{name}.xml"
            root = self.xml_root(relative)
            if root is None:
                continue
            styles = dict(shared, **uifiles.styles_of(root))
            records = {}
            for element in root.findall("object"):
                records.setdefault(element.get("name", ""), uifiles.resolved(element, styles))
            self.check_required(relative, name, records)
            for record in records.values():
                self.check_ui_record(relative, record, known_keys, fonts)

    def check_required(self, relative, name, records):
        for element, kind, element_id, attributes in uifiles.UI_FILES.get(name, []):
            record = records.get(element)
            if record is None:
                self.error(relative, f"has no element \"{element}\"")
                continue
            if record.get("type", "") != kind:
                self.error(relative, f"\"{element}\" is of type {record.get('type')!r}, not {kind!r}")
            if element_id is not None and record.get("id") != str(element_id):
                self.error(relative, f"\"{element}\" has id {record.get('id')}, not {element_id}")
            for attribute, value in attributes.items():
                if record.get(attribute) != value:
                    self.error(relative, f"\"{element}\" needs {attribute}=\"{value}\"")
        window = records.get("window")
        if window is not None and window.get("type") == "flywindow":
            banner = float(window.get("stay", 0)) > 0
            if banner != (name in uifiles.BANNERS):
                self.error(relative, f"its dialog has stay {window.get('stay')}")
        for link in uifiles.LINKS if name == "moregames" else []:
            if not records.get(link, {}).get("param", "").startswith(uifiles.LINK_PREFIX):
                self.error(relative, f"\"{link}\" links elsewhere than {uifiles.LINK_PREFIX}")

    def frames_differ(self, name):
        # Many buttons share one strip, and reading a strip is slow.
        if name not in self.frames_differ_by_name:
            data = (self.root / (name + ".png")).read_bytes()
            self.frames_differ_by_name[name] = uifiles.frames_differ(data)
        return self.frames_differ_by_name[name]

    def check_ui_record(self, relative, record, known_keys, fonts):
        where = f"{relative}: {record.get('name')}"
        for attribute in ("image", "tumb"):
            name = record.get(attribute)
            if not name:
                continue
            if name != name.lower():
                self.error(where, f"names {name}, which is not lower case")
            self.check_picture(where, name, self.strip_size(record, attribute))
            if attribute == "image" and record.get("type") in BUTTON_TYPES and \
                    self.exists(name + ".png"):
                if not self.frames_differ(name):
                    self.error(where, f"the four frames of {name} do not all differ")
        for attribute in uifiles.SOUND_ATTRIBUTES:
            if record.get(attribute) and record.get(attribute) not in self.sound_ids:
                self.error(where, f"plays the sound {record.get(attribute)!r}, which sounds.xml "
                                  f"lacks")
        font = record.get("font")
        if font:
            self.ui_fonts.add(font)
        key = record.get("text", "")
        if not key:
            return
        self.check_keys(where, [key], known_keys)
        if font in fonts and key.lower() in known_keys:
            _x, _y, width, height = uifiles.box(record)
            size, layer = fonts[font]
            if not uifiles.fits(layer, size, known_keys[key.lower()], width, height,
                                record.get("wrapped") == "true"):
                self.error(where, f"the text of {key} does not fit {width} by {height} in the "
                                  f"font {font}")

    def check_help(self, known_keys, fonts):
        """"help.txt": its pages' texts and pictures, within the dialog."""
        if not self.check_file("code", "help.txt"):
            return
        sections = particlefile.sections((self.root / "help.txt").read_bytes())
        pages = int(sections.get("Main", {}).get("PagesCount", 0) or 0)
        if pages < 1:
            self.error("help.txt", "has no pages")
        for number in range(pages):
            page = sections.get(f"Page{number}", {})
            if not page.get("Text0"):
                self.error("help.txt", f"page {number} has no text")
            self.check_help_texts(f"help.txt: page {number}", page, known_keys, fonts)
            k = 0
            while page.get(f"Image{k}"):
                fields = [f.strip() for f in page[f"Image{k}"].split(",") if f.strip()]
                k += 1
                if len(fields) < 3:
                    self.error(f"help.txt: page {number}", f"picture {k - 1} has too few fields")
                    continue
                self.check_picture(f"help.txt: page {number}", fields[2])
                if self.exists(fields[2] + ".png"):
                    width, height = png_size(self.root / (fields[2] + ".png"))
                    self.check_inside(f"help.txt: page {number}", int(fields[0]), int(fields[1]),
                                      width, height)

    def check_help_texts(self, where, page, known_keys, fonts):
        k = 0
        while page.get(f"Text{k}"):
            fields = [f.strip() for f in page[f"Text{k}"].split(",") if f.strip()]
            k += 1
            if len(fields) < 7:
                self.error(where, f"text {k - 1} has too few fields")
                continue
            x, y, width, height = (int(v) for v in fields[:4])
            key, font = fields[4], fields[8] if len(fields) > 8 else "default"
            self.check_keys(where, [key], known_keys)
            self.check_inside(where, x, y, width, height)
            self.ui_fonts.add(font)
            if font in fonts and key.lower() in known_keys:
                size, layer = fonts[font]
                if not uifiles.fits(layer, size, known_keys[key.lower()], width, height, True):
                    self.error(where, f"the text of {key} does not fit {width} by {height}")

    def check_inside(self, where, x, y, width, height):
        if x < 0 or y < 0 or x + width > HELP_PANEL[0] or y + height > HELP_PANEL[1]:
            self.error(where, f"({x}, {y}, {width}, {height}) reaches outside the dialog")

    def check_cursors(self):
        root = self.xml_root("cursors.xml")
        group = root.find("cursors") if root is not None else None
        if group is None:
            self.error("cursors.xml", "has no \"cursors\" element")
            return
        found = {False: set(), True: set()}
        for cursor in group.findall("cursor"):
            system = cursor.get("system", "") in ("true", "1")
            found[system].add(cursor.get("name", ""))
            where = f"cursors.xml: {cursor.get('name')}"
            name = cursor.get("filename", "")
            self.check_picture(where, name)
            rect = uifiles.numbers(cursor.get("rect", ""), ",")
            hotspot = uifiles.numbers(cursor.get("hotspot", ""), ",")
            if not rect or len(rect) != 4 or not hotspot or len(hotspot) != 2:
                self.error(where, "needs a rect of four numbers and a hotspot of two")
            elif not (0 <= hotspot[0] < rect[2] and 0 <= hotspot[1] < rect[3]):
                self.error(where, f"its hotspot {hotspot} lies outside its {rect[2]} by {rect[3]}")
            elif self.exists(name + ".png"):
                width, height = png_size(self.root / (name + ".png"))
                frames = int(cursor.get("frames", 1))
                if (width // rect[2]) * (height // rect[3]) < frames:
                    self.error(where, f"{name} holds fewer than {frames} frames")
        for system, wanted in ((False, CUSTOM_CURSORS), (True, SYSTEM_CURSORS)):
            for name in sorted(wanted - found[system]):
                self.error("cursors.xml", f"has no {'system' if system else 'custom'} cursor "
                                          f"\"{name}\"")

    def check_scene(self):
        """The main menu's scene: the pictures its objects, clouds and
        switcher frames name, a first object as wide as the screen that
        reaches its bottom, a cloud layer's background over every row above
        it (the menu window draws no picture of its own), linked effectors."""
        root = self.xml_root(SCENE)
        if root is None:
            return
        common = root.find("Common")
        folder = (common.get("folder", "") if common is not None else "") or "textures/"
        objects = root.find("Objects")
        objects = objects.findall("object") if objects is not None else []
        if not objects:
            self.error(SCENE, "has no objects")
        elif self.exists(folder + objects[0].get("name", "") + ".png"):
            width, height = png_size(self.root / (folder + objects[0].get("name") + ".png"))
            if width != 1024 or int(objects[0].get("y", 0)) + height != 768:
                self.error(SCENE, "its first object does not span the screen's width down to "
                                  "its bottom")
            top = int(objects[0].get("y", 0))
            if top > 0 and not any(self.covers_top(c, top) for c in root.findall("Clouds")):
                self.error(SCENE, f"no cloud layer's background covers the screen above row {top}")
        effectors = {e.get("name", "") for e in root.findall("effector")}
        for element in objects:
            where = f"{SCENE}: {element.get('name')}"
            kind = element.get("type", "")
            if kind not in ("", "cloud", "hidden", "switcher", "timer"):
                self.error(where, f"has the unknown type {kind!r}")
            if kind == "cloud":
                for attribute in ("imgback", "imgclouds", "imgclouds2"):
                    if element.get(attribute):
                        self.check_picture(where, element.get(attribute))
            elif kind != "timer":
                self.check_picture(where, folder + element.get("name", ""))
            if kind == "switcher":
                names = [n for n in element.get("names", "").split(";") if n]
                for name in names:
                    self.check_picture(where, folder + name)
                if len(element.get("poss", "").split(";")) < len(names):
                    self.error(where, "has fewer positions than frames")
            if element.get("effector") and element.get("effector") not in effectors:
                self.error(where, f"names the effector {element.get('effector')}, which is missing")
        for clouds in root.findall("Clouds"):
            for attribute in ("imgback", "imgclouds", "imgclouds2"):
                if clouds.get(attribute):
                    self.check_picture(f"{SCENE}: Clouds", clouds.get(attribute))
        for effector in root.findall("effector"):
            for key in effector.findall("key"):
                if key.get("id") not in EFFECTOR_KEYS:
                    self.error(f"{SCENE}: effector {effector.get('name')}",
                               f"has a key for {key.get('id')!r}")

    def covers_top(self, clouds, top):
        """The "Clouds" element draws its background over the screen's width
        from row 0 down to `top`."""
        back = clouds.get("imgback", "")
        if not back or not self.exists(back + ".png"):
            return False
        # As the game reads "%d,%d,%d,%d": numbers it lacks are 0.
        numbers = re.match(r"\s*(-?\d+)(?:,\s*(-?\d+)(?:,\s*(-?\d+)(?:,\s*(-?\d+))?)?)?",
                           clouds.get("rect", ""))
        x, y, width, height = (int(n or 0) for n in numbers.groups()) if numbers else (0,) * 4
        back_width, back_height = png_size(self.root / (back + ".png"))
        return (x <= 0 and y <= 0 and x + min(width, back_width) >= 1024 and
                y + min(height, back_height) >= top)

    def check_map(self):
        """The level cards: three frames of one size; a preview per level."""
        sizes = set()
        for name in MAP_CARDS:
            self.check_picture("code", name)
            if self.exists(name + ".png"):
                width, height = png_size(self.root / (name + ".png"))
                sizes.add((width, height))
                if height % 3:
                    self.error("code", f"{name}.png is {height} high, not three frames")
        if len(sizes) > 1:
            self.error("code", "the map's level cards differ in size")
        stages = self.xml_root("stages.xml")
        for level in stages.iter("level") if stages is not None else []:
            self.check_picture("stages.xml", "textures/layouts/" +
                               Path(level.get("filename", "")).stem)

    @staticmethod
    def strip_size(record, attribute):
        """A button's picture: four frames of the record's size stacked."""
        rect = record.get("rect", "").split(".")
        if attribute != "image" or record.get("type") not in BUTTON_TYPES or len(rect) != 4:
            return None
        return int(rect[2]), 4 * int(rect[3])

    def check_rewards(self, known_keys):
        root = self.xml_root("rewards.xml")
        for reward in root.findall("reward") if root is not None else []:
            for attribute in ("image", "imagenotget", "small"):
                if reward.get(attribute):
                    self.check_picture("rewards.xml", reward.get(attribute))
            self.check_keys("rewards.xml", [reward.get("hint", ""), reward.get("hintcomplete", "")],
                            known_keys)

    # Sounds, fonts and particles

    def check_sounds(self):
        """Checks the sounds; returns the effects' ids."""
        root = self.xml_root("sounds.xml")
        if root is None:
            return set()
        ids = set()
        for entry in root:
            name, where = entry.get("name", ""), f"sounds.xml: {entry.tag} {entry.get('id', '')}"
            if entry.tag not in ("sound", "voice", "music", "music1") or \
                    not self.check_file(where, name + ".ogg"):
                continue
            channels, seconds = ogg_info((self.root / (name + ".ogg")).read_bytes())
            if channels is None:
                self.error(where, f"{name}.ogg is not an Ogg Vorbis file")
            elif entry.tag == "sound":
                ids.add(entry.get("id", ""))
                if entry.get("streamed") != "false":
                    self.error(where, "an effect must not be streamed")
                if seconds > MAX_EFFECT_SECONDS or channels != 1:
                    self.error(where, f"{name}.ogg lasts {seconds:.2f} s on {channels} channels "
                                      f"(an effect is mono, at most {MAX_EFFECT_SECONDS} s)")
            elif entry.get("streamed") == "false":
                self.error(where, "music must be streamed")
        for sound_id in SOUND_IDS:
            if sound_id not in ids:
                self.error("sounds.xml", f"has no sound \"{sound_id}\"")
        music = {(e.tag, e.get("id")) for e in root if e.tag in ("music", "music1")}
        if ("music", "mainmenu") not in music or len([m for m in music if m[0] == "music1"]) < 2:
            self.error("sounds.xml", "needs \"mainmenu\" in \"music\" and two tracks in "
                                     "\"music1\"")
        return ids

    def check_fonts(self, interface_fonts):
        root = self.xml_root("fonts.xml")
        fonts = {f.get("id", ""): f.get("name", "") for f in root.findall("font")} \
            if root is not None else {}
        for font_id in sorted(set(CODE_FONTS) | interface_fonts):
            if font_id not in fonts:
                self.error("fonts.xml", f"has no font \"{font_id}\"")
        for font_id, path in sorted(fonts.items()):
            if self.check_file(f"fonts.xml: font {font_id}", path):
                self.check_descriptor(path)

    def read_fonts(self):
        """{font id: (point size, body layer)} of the fonts that read."""
        root = self.xml_root("fonts.xml")
        out = {}
        for entry in root.findall("font") if root is not None else []:
            try:
                text = (self.root / entry.get("name", "")).read_bytes().decode("latin-1")
                descriptor = fontdesc.Descriptor(text)
            except (OSError, fontdesc.DescriptorError):
                continue
            if descriptor.order:
                out[entry.get("id", "")] = (descriptor.default_point_size, descriptor.order[0])
        return out

    def check_descriptor(self, path):
        try:
            descriptor = fontdesc.Descriptor((self.root / path).read_bytes().decode("latin-1"))
        except fontdesc.DescriptorError as failure:
            self.error(path, f"does not read as a font descriptor ({failure})")
            return
        if not descriptor.order:
            self.error(path, "defines no layer")
        folder = Path(path).parent
        for layer in descriptor.order:
            page = (folder / (layer["image"] or "")).as_posix()
            if "_" in Path(page).name:
                self.error(path, f"the page {page} has \"_\" in its name (read as its own mask)")
            if not self.exists(page + ".png"):
                self.error(path, f"names the page {page}, which does not exist")
                continue
            width, height = png_size(self.root / (page + ".png"))
            if max(width, height) > MAX_PAGE_SIDE:
                self.error(path, f"the page {page} is {width} by {height}, over {MAX_PAGE_SIDE}")
            for c, (x, y, w, h) in layer["rects"].items():
                if x < 0 or y < 0 or x + w > width or y + h > height:
                    self.error(path, f"the rectangle of {c!r} reaches outside {page}")

    def check_particles(self):
        """The effects' files exist, name pictures that exist and are over in time."""
        for relative in PARTICLE_FILES:
            if not self.check_file("code", relative):
                continue
            data = (self.root / relative).read_bytes()
            for section, values in particlefile.sections(data).items():
                if "Item" in section:
                    self.check_picture(relative, values.get("Image", ""))
            seconds = particlefile.duration(data)
            if seconds is None or seconds > MAX_PARTICLE_SECONDS:
                self.error(relative, f"runs {'for ever' if seconds is None else f'{seconds:.2f} s'}"
                                     f", over {MAX_PARTICLE_SECONDS} s")

    # Variants

    def check_variant_tilesets(self, tilesets, by_game_type):
        """The rules the card, number and logical-pair games count on, for
        every tileset their levels or settings name."""
        for game_type, names in by_game_type.items():
            for name in names:
                entries = tilesets.get(name)
                if entries is not None and game_type in (CARDS, NUMBERS, LOGIC):
                    self.check_variant_tileset(game_type, name, entries)

    def check_variant_tileset(self, game_type, name, entries):
        where = f"tileset {name}"
        ordinary = [(k, group, mast) for k, (kind, group, mast) in enumerate(entries) if kind == 0]
        if game_type == CARDS:
            if len(entries) != 52 or len(ordinary) != 52:
                self.error(where, f"has {len(entries)} entries, not 52 cards")
            for k, group, mast in ordinary:
                if group != k % 13 + 1 or mast != 1 << (k // 13):
                    self.error(where, f"face {k + 1} has group {group} and mast {mast}, not "
                                      f"{k % 13 + 1} and {1 << (k // 13)}")
        elif game_type == NUMBERS:
            masts = sorted(mast for _k, _g, mast in ordinary)
            if masts != list(range(1, 10)):
                self.error(where, f"its faces carry the numbers {masts}, not 1 to 9")
            targets = {kind for kind, _g, _m in entries if kind}
            if not targets >= set(range(1, 20)):
                self.error(where, f"lacks the target pictures {sorted(set(range(1, 20)) - targets)}")
        elif len(ordinary) % 2:
            self.error(where, f"has {len(ordinary)} ordinary entries, an odd count")

    def check_lower_case(self):
        for path in sorted(self.root.rglob("*")):
            relative = path.relative_to(self.root).as_posix()
            if relative != relative.lower():
                self.error(relative, "the name is not lower case")

    def run(self, gitattributes):
        self.check_lower_case()
        self.check_line_ends(gitattributes)
        keys = self.termins_keys()
        self.check_keys("code", CODE_KEYS, keys)
        for name, size in CODE_PICTURES.items():
            self.check_picture("code", name, size)
        tilesets = self.check_tilesets()
        self.check_stages(tilesets)
        for path in sorted((self.root / "layouts").glob("*")):
            if path.suffix in (".xml", ".ini"):
                self.check_layout(path.relative_to(self.root).as_posix())
        self.sound_ids = self.check_sounds()
        fonts = self.read_fonts()
        self.ui_fonts = set()
        self.check_interface()
        self.check_ui_files(keys, fonts)
        self.check_help(keys, fonts)
        self.check_fonts(self.ui_fonts)
        self.check_rewards(keys)
        self.check_cursors()
        self.check_scene()
        self.check_map()
        for name in SPLASH:
            self.check_picture("code", name)
        self.check_particles()
        return sorted(set(self.errors))


def png_size(path):
    return struct.unpack(">II", path.read_bytes()[16:24])


def ogg_info(data):
    """(channels, seconds) of an Ogg Vorbis file from its identification
    header and its last page's granule position; (None, 0) if it is not one."""
    start = data.find(b"\x01vorbis")
    last = data.rfind(b"OggS")
    if not data.startswith(b"OggS") or start < 0 or last < 0 or len(data) < last + 14:
        return None, 0
    channels = data[start + 11]
    rate = struct.unpack("<I", data[start + 12:start + 16])[0]
    samples = struct.unpack("<q", data[last + 6:last + 14])[0]
    return channels, samples / rate if rate else 0


def first_bad_line(data):
    """The number of the first line not ended by CR LF, or None."""
    lines = data.split(b"\r\n")
    for number, line in enumerate(lines, 1):
        if b"\n" in line or b"\r" in line:
            return number
    return None if lines[-1] == b"" else len(lines)


def read_gitattributes(path):
    rules = []
    for line in Path(path).read_text().splitlines():
        fields = line.split()
        if fields and not fields[0].startswith("#"):
            rules.append((fields[0], fields[1:]))
    return rules


def pattern_matches(pattern, relative):
    if "/" not in pattern.rstrip("/"):
        return fnmatch.fnmatchcase(relative.rsplit("/", 1)[-1], pattern)
    pattern = pattern.lstrip("/")
    if pattern.endswith("/**"):
        return relative.startswith(pattern[:-2])
    return fnmatch.fnmatchcase(relative, pattern.replace("**/", "*"))


def keeps_bytes(rules, relative):
    """The last matching rule that sets text wins, as git reads attributes."""
    keep = False
    for pattern, attributes in rules:
        if pattern_matches(pattern, relative):
            for attribute in attributes:
                if attribute in ("-text", "binary"):
                    keep = True
                elif attribute == "text" or attribute.startswith("text="):
                    keep = False
    return keep


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("assets", type=Path)
    parser.add_argument("--gitattributes", type=Path)
    args = parser.parse_args()
    errors = Checker(args.assets).run(args.gitattributes)
    for message in errors:
        print(f"check_assets: {message}")
    if errors:
        print(f"check_assets: {len(errors)} problems in {args.assets}")
        return 1
    print(f"check_assets: {args.assets} is complete and keeps every rule")
    return 0


if __name__ == "__main__":
    sys.exit(main())
