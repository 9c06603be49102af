#!/usr/bin/env python3
"""Makes the interface's content in assets/: the screens' and dialogs'
description files ("ui/"), their panels, buttons and controls, the map's
cards and the layouts' previews, the cursors, the splash cards, the main
menu's scene, the help pages, and the words of them all in "termins.txt".
Run by make_content.py (./dev content) after the tiles, layouts, fonts and
stages it draws on; run alone it remakes only this part, then checks the
content. The same inputs always give the same bytes."""

import subprocess
import sys
from pathlib import Path
from xml.etree import ElementTree

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))

from content import (board, cursors, helppages, menuscene, screens, texts,  # noqa: E402
                     uipictures)
import preview_layout  # noqa: E402

ASSETS = TOOLS.parent / "assets"


def layout_previews(assets):
    """{file title: the level's layout dealt on its tileset, on transparency}."""
    stages = ElementTree.parse(assets / "stages.xml").getroot().find("stages")
    folder = stages.get("folder", "")
    previews = {}
    for level in stages.iter("level"):
        filename = level.get("filename", "")
        previews[Path(filename).stem] = preview_layout.render(
            assets / (folder + filename), assets, tileset_name=level.get("tileset", "classic"),
            background=None)
    return previews


def write(assets, board_records):
    """Writes everything; returns the termins sections of the new words."""
    ui_words, plates, panels = screens.write(assets, board_records)
    uipictures.write_controls(assets, plates, panels)
    uipictures.write_map(assets, layout_previews(assets))
    menuscene.write(assets)
    cursors.write(assets)
    helppages.write(assets)
    return [("interface", board.words() + ui_words), ("help", helppages.words())]


def main():
    texts.write_termins(ASSETS, write(ASSETS, board.records()))
    check = [sys.executable, str(TOOLS / "check_assets.py"), str(ASSETS),
             "--gitattributes", str(TOOLS.parent / ".gitattributes")]
    sys.exit(subprocess.run(check).returncode)


if __name__ == "__main__":
    main()
