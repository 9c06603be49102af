#!/usr/bin/env python3
"""Checks the game's content folder: names are lower case; INI-form files
end their lines with CR LF (and .gitattributes keeps them so); every
picture, layout and tileset that the data files or the code name exists in
exactly that case (tiles and button strips at their size); every layout
keeps the layout rules; the plain game's tilesets have every face the game
deals. Standard library only.

    check_assets.py assets [--gitattributes .gitattributes]
"""

import argparse
import fnmatch
import os
import struct
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from content import layoutfile  # noqa: E402

# Pictures the code loads by name, with the size the board needs where it needs one.
TILE_SIZE = (58, 69)
CODE_PICTURES = {"textures/over": TILE_SIZE, "textures/collgrey": TILE_SIZE,
                 "textures/gui/sh1": (1024, 768), "textures/loc/show_free_tiles": None,
                 "textures/loc/levelcompletetext": None, "textures/loc/timeisover": None,
                 "textures/loc/timebonus": None}
# Interface records whose picture is a strip of four frames of the record's size.
BUTTON_TYPES = ["button", "regenerbutton2"]
# Text keys the code looks up.
CODE_KEYS = ["GameName", "Matches", "TilesRemaining", "GameUsual", "GameLogicalPair",
             "GameSolitare", "GameFindNumber", "GameOneMinute", "GameAllByPicture",
             "GameCrossedLines", "needcollhere", "WrongTool1", "WrongTool2"]
# Records of "ui/interface.xml" that the board and the room window look up.
BOARD_RECORDS = ["board", "hintbtn", "shufflebtn", "menubtn", "undobtn", "checkbox", "strelka",
                 "GameTypeLbl", "MatchesLbl", "TilesRemainingLbl", "MatchesValueLbl",
                 "TilesRemainingValueLbl", "PokerTableLbl", "FreeTilesImage", "progress",
                 "progress2"]
# Interface records whose "param" names a picture.
PICTURE_PARAMS = ["progress", "progress2"]
# The board picks background pair 0 to 6 by game type.
BACK_PAIRS = 7
# Files the game reads in the INI form.
INI_NAMES = ["termins.txt", "help.txt"]
# The plain game deals 42 ordinary faces; these are the matching groups.
ORDINARY_FACES = 42
GROUPS = {1: range(28, 32), 2: range(36, 40)}
# Game types of the variants; every other "laytype" is the plain game.
VARIANT_TYPES = {4, 19, 20, 21, 22, 23}


class Checker:
    def __init__(self, root):
        self.root = root
        self.errors = []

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
        path = self.root / "termins.txt"
        if not path.is_file():
            self.error("content", "termins.txt does not exist")
            return set()
        keys = set()
        for line in path.read_bytes().split(b"\r\n"):
            if b"=" in line and not line.startswith((b";", b"[")):
                keys.add(line.split(b"=", 1)[0].strip().decode("cp1251").lower())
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
            tilesets[name] = [(int(t.get("type", 0)), int(t.get("group", 0)))
                              for t in root.findall("tile")]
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
        by_game_type = {}
        for record in stages.findall("tilesets"):
            names = [n.strip() for n in record.get("tilesets", "").split(",") if n.strip()]
            by_game_type.setdefault(int(record.get("gametype", 0)), names)
            for name in names:
                if name not in tilesets:
                    self.error("stages.xml", f"names the tileset {name}, which the catalogue lacks")
        used = {}
        for level in stages.iter("level"):
            relative = stages.get("folder", "") + level.get("filename", "")
            game_type = int(level.get("laytype", 0))
            # A level without a tileset plays on its game type's first one.
            tileset = level.get("tileset") or (by_game_type.get(game_type) or [""])[0]
            if tileset not in tilesets:
                self.error("stages.xml", f"{relative} plays on the tileset {tileset!r}, which the "
                                         f"catalogue lacks")
            if not self.check_file("stages.xml", relative):
                continue
            layout = self.check_layout(relative)
            if layout and game_type not in VARIANT_TYPES:
                used.setdefault(tileset, set()).update(t.type for t in layout.tiles if t.type)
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

    def check_plain_tileset(self, name, entries, special_types):
        where = f"tileset {name}"
        ordinary = [group for kind, group in entries if kind == 0]
        if len(ordinary) != ORDINARY_FACES:
            self.error(where, f"has {len(ordinary)} ordinary entries, not {ORDINARY_FACES}")
        for group, faces in GROUPS.items():
            if any(face > len(entries) or entries[face - 1][1] != group for face in faces):
                self.error(where, f"faces {faces.start}-{faces.stop - 1} are not all in group "
                                  f"{group}")
        for kind in sorted(special_types):
            count = sum(1 for entry_type, _group in entries if entry_type == kind)
            if count != 1:
                self.error(where, f"has {count} entries for the special type {kind}, not 1")

    def check_interface(self, known_keys):
        root = self.xml_root("ui/interface.xml")
        if root is None:
            return
        records = {o.get("name", ""): o for o in root.findall("object")}
        for name in BOARD_RECORDS:
            if name not in records:
                self.error("ui/interface.xml", f"has no record \"{name}\"")
        for name, record in records.items():
            for attribute in ("image", "tumb"):
                if record.get(attribute):
                    self.check_picture("ui/interface.xml", record.get(attribute),
                                       self.strip_size(record, attribute))
            if name in PICTURE_PARAMS:
                self.check_picture("ui/interface.xml", record.get("param", ""))
            self.check_keys("ui/interface.xml", [record.get("text", "")], known_keys)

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
        self.check_interface(keys)
        self.check_rewards(keys)
        return sorted(set(self.errors))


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
