#!/usr/bin/env python3
"""The asset check passes on our content and rejects each bad fixture with
the message that names its fault: every case puts one broken file into a
copy of assets/ and runs the check on the copy."""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
FIXTURES = REPO / "tests/fixtures/assets"
CHECK = REPO / "tools/check_assets.py"

# (fixture, where it goes in the assets copy, messages the check must print)
CASES = [
    ("termins-lf.txt", "termins.txt",
     ["termins.txt: lines must end with CR LF; line 1 does not"]),
    ("layout-lf.ini", "layouts/lantern.ini",
     ["layouts/lantern.ini: lines must end with CR LF; line 1 does not"]),
    ("stages-wrong-case.xml", "stages.xml",
     ["stages.xml: names layouts/FirstSteps.xml, which does not exist",
      'stages.xml: has 6 "back" records, not 7']),
    ("jpeg-beside-png.jpg", "textures/over.jpg",
     ["code: textures/over has both a .jpg and a .png"]),
    ("rgb-without-alpha.png", "textures/collgrey.png",
     ["code: textures/collgrey.png is not an RGBA PNG"]),
    ("rgb-without-alpha.png", "textures/Capital.png",
     ["textures/Capital.png: the name is not lower case"]),
    ("rgb-without-alpha.png", "tilesets/classic/dot2.png",
     ["tilesets/classic.xml: tilesets/classic/dot2.png is 2 by 2, not 58 by 69"]),
    ("interface-broken.xml", "ui/interface.xml",
     ['ui/interface.xml: has no record "strelka"',
      "ui/interface.xml: menubtn: textures/gui/buttons/menubtn.png is 88 by 176, not 88 by 160"]),
    ("mbok-broken.xml", "ui/mbok.xml",
     ['ui/mbok.xml: "ok" has id 2, not 1',
      "ui/mbok.xml: ok: textures/gui/buttons/plate160x48.png is 160 by 192, not 24 by 192",
      "ui/mbok.xml: ok: the text of BtnOk does not fit 24 by 48 in the font bold",
      "ui/mbok.xml: caption: plays the sound 'thud', which sounds.xml lacks"]),
    ("plate-flat.png", "textures/gui/buttons/plate240x56.png",
     ["ui/mainmenu.xml: main_play: the four frames of textures/gui/buttons/plate240x56 do not "
      "all differ"]),
    ("cursors-no-drag.xml", "cursors.xml",
     ['cursors.xml: has no custom cursor "drag"',
      "cursors.xml: text: its hotspot [40, 16] lies outside its 32 by 32",
      "cursors.xml: handspot: textures/cursors/handspot holds fewer than 8 frames",
      "cursors.xml: hand: names the picture textures/cursors/Hand, which does not exist"]),
    ("help-lf.txt", "help.txt",
     ["help.txt: lines must end with CR LF; line 1 does not", "help.txt: has no pages"]),
    ("scene-broken.xml", "mainmenu.xml",
     ["mainmenu.xml: its first object does not span the screen's width down to its bottom",
      "mainmenu.xml: no cloud layer's background covers the screen above row 100",
      "mainmenu.xml: lantern: names the effector rise, which is missing",
      "mainmenu.xml: crane: has the unknown type 'Hidden'",
      "mainmenu.xml: effector drift: has a key for 'X'"]),
    ("tileset-short.xml", "tilesets/classic.xml",
     ["tilesets/classic.xml: names the picture tilesets/classic/Dot1, which does not exist",
      "tileset classic: has 41 ordinary entries, not 42",
      "tileset classic: faces 36-39 are not all in group 2",
      "tileset classic: has 0 entries for the special type 8, not 1"]),
    # A set the player may pick is held to the plain game's rules too.
    ("tileset-short.xml", "tilesets/jade.xml",
     ["tilesets/jade.xml: names the picture tilesets/classic/Dot1, which does not exist",
      "tileset jade: has 41 ordinary entries, not 42",
      "tileset jade: has 0 entries for the special type 8, not 1"]),
    ("layout-overlap.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: tiles 0 and 1 overlap"]),
    ("layout-odd.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: 3 tiles of type 0, an odd count"]),
    ("layout-counts.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: layers 3 is not the top layer + 1",
      "layouts/firststeps.xml: rows 1 is below the last row + 2"]),
    ("layout-offgrid.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: rows 22 is above 16",
      "layouts/firststeps.xml: tile 0 lies outside the 1024 by 768 screen",
      "layouts/firststeps.xml: tile 1 at layer 0, row 0, column 39 is off the grid"]),
    ("layout-floating.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: tile 1 on layer 1 rests on nothing"]),
    ("sounds-short.xml", "sounds.xml",
     ['sounds.xml: has no sound "undo"',
      "sounds.xml: sound hint: an effect must not be streamed"]),
    ("font-underscore.txt", "fonts/small.txt",
     ['fonts/small.txt: the page fonts/small_page has "_" in its name (read as its own mask)',
      "fonts/small.txt: names the page fonts/small_page, which does not exist"]),
    ("cards-wrong-mast.xml", "tilesets/cards.xml",
     ["tileset cards: face 14 has group 1 and mast 1, not 1 and 2"]),
    ("layout-row.xml", "layouts/crossroads.xml",
     ["layouts/crossroads.xml: has no two pairs of free tiles whose lines cross"]),
    # The jade set's first face as it was drawn before: its edges blended
    # into the felt.
    ("tile-low-contrast.png", "tilesets/jade/dot1.png",
     ["tileset jade: its tiles' edges stand out from textures/backgrounds/felt less than "
      "classic's (2.67 against 3.13)",
      "tileset jade: its tiles' edges stand out from textures/backgrounds/felt under "
      "textures/backgrounds/herobamboo less than classic's (2.43 against 2.79)"]),
    ("layout-chain.xml", "layouts/firststeps.xml",
     ["layouts/firststeps.xml: the type-9 tiles are not exactly the tiles between the type-8 "
      "locks in the file"]),
]


def run_check(assets, gitattributes):
    result = subprocess.run([sys.executable, str(CHECK), str(assets), "--gitattributes",
                             str(gitattributes)], capture_output=True, text=True)
    return result.returncode, result.stdout


class CheckAssetsTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(tempfile.mkdtemp())
        self.assets = self.folder / "assets"
        shutil.copytree(REPO / "assets", self.assets)
        self.gitattributes = self.folder / ".gitattributes"
        shutil.copy(REPO / ".gitattributes", self.gitattributes)

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_our_content_passes(self):
        code, output = run_check(self.assets, self.gitattributes)
        self.assertEqual(code, 0, output)

    def test_each_bad_fixture_is_rejected_for_its_fault(self):
        for fixture, target, messages in CASES:
            with self.subTest(fixture=fixture):
                saved = self.assets / target
                original = saved.read_bytes() if saved.exists() else None
                shutil.copy(FIXTURES / fixture, saved)
                code, output = run_check(self.assets, self.gitattributes)
                if original is None:
                    saved.unlink()
                else:
                    saved.write_bytes(original)
                self.assertEqual(code, 1, output)
                for message in messages:
                    self.assertIn("check_assets: " + message, output)

    def test_gitattributes_without_the_crlf_rule_is_rejected(self):
        shutil.copy(FIXTURES / "gitattributes-no-crlf", self.gitattributes)
        code, output = run_check(self.assets, self.gitattributes)
        self.assertEqual(code, 1, output)
        self.assertIn("check_assets: termins.txt: .gitattributes does not keep it byte for byte",
                      output)
        self.assertIn("check_assets: layouts/lantern.ini: .gitattributes does not keep it",
                      output)


if __name__ == "__main__":
    unittest.main()
