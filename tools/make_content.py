#!/usr/bin/env python3
"""Makes the game's demo content in assets/ and its previews in
tools/previews/: the tilesets, the layouts, the three stages, the board's
pictures and interface records, effects, particles, backgrounds, fonts,
sounds and music, the wording and the rewards; then the screens (make_ui.py). Needs Pillow, DejaVu, Noto
CJK, SoX and oggenc (./dev content installs them); the same inputs always
give the same bytes. Ends with the asset check."""

import subprocess
import sys
from pathlib import Path

TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))

from content import (board, effects, fonts, layouts, layoutfile, medals, particles,  # noqa: E402
                     scenery, sheets, sounds, texts, tileset, vectorfont)
import check_assets  # noqa: E402
import make_ui  # noqa: E402
import preview_layout  # noqa: E402

ASSETS = TOOLS.parent / "assets"
PREVIEWS = TOOLS / "previews"
MARGIN = 16
EFFECT_PICTURES = ["textures/effect/hint", "textures/effect/shuffle", "textures/effect/adot_alpha",
                   "textures/rings/ringyellow", "textures/rings/ringblue",
                   "textures/rings/ringgreen", "textures/rings/ringpurple", "particles/glow",
                   "particles/star", "textures/effect/particle_lightning",
                   "textures/effect/sparkle", "textures/gui/layline1", "textures/gui/layline2",
                   "textures/gui/layline1red"]
# The background pair the board shows for each variant's game type.
BACK_PAIRS = {4: 0, 19: 4, 20: 5, 21: 3, 22: 6, 23: 2}


# Board stills: (layout stem, game type name, tiles, slot pictures).
BOARD_STILLS = [
    ("lantern", "Classic Mahjong", 144, []),
    ("cardtable", "Solitaire Three", 40, [f"tilesets/cards/card{s}13" for s in range(4)]),
    ("numberbridge", "Find the Number", 32, ["tilesets/numbers/target10"]),
]


def write_board_stills(built_fonts, backs):
    """The whole board screen of a few levels, as a player sees it; the plain
    level on each plain set, dealt alike."""
    levels = {stem: (tiles, game_type) for stem, *_d, game_type, tiles in layouts.VARIANT_DESIGNS}
    for stem, title, count, slots in BOARD_STILLS:
        tiles, game_type = levels.get(stem, (tileset.NAME, 0))
        back = backs[BACK_PAIRS.get(game_type, 0)][0] + ".png"
        labels = {"GameTypeLbl": title, "MatchesLbl": "Matches:", "MatchesValueLbl": "0",
                  "TilesRemainingLbl": "Tiles left:", "TilesRemainingValueLbl": str(count)}
        for name in tileset.PLAIN_SETS if tiles == tileset.NAME else [tiles]:
            board_picture = preview_layout.render(ASSETS / f"layouts/{stem}.xml", ASSETS,
                                                  tileset_name=name, background=back)
            still = sheets.board_mock(ASSETS, built_fonts, board_picture, labels, slots,
                                      dict(board.words()))
            suffix = "" if name == tiles else f"-{name}"
            still.save(PREVIEWS / f"board-{stem}{suffix}.png", optimize=True)


def write_layout_previews(built, backs):
    """Each layout dealt on its tileset over its background pair and drawn at
    1:1, cut to the pile and a margin."""
    levels = {stem: (tiles, game_type) for stem, *_d, game_type, tiles in layouts.VARIANT_DESIGNS}
    for stem, layout, _ini in built:
        tiles, game_type = levels.get(stem, (tileset.NAME, 0))
        back = backs[BACK_PAIRS.get(game_type, 0)][0] + ".png"
        picture = preview_layout.render(ASSETS / f"layouts/{stem}.xml", ASSETS,
                                        tileset_name=tiles, background=back).convert("RGB")
        xs = [layoutfile.screen_xy(t)[0] for t in layout.tiles]
        ys = [layoutfile.screen_xy(t)[1] for t in layout.tiles]
        crop = (max(0, min(xs) - MARGIN), max(0, min(ys) - MARGIN),
                min(1024, max(xs) + layoutfile.TILE_W + MARGIN),
                min(768, max(ys) + layoutfile.TILE_H + MARGIN))
        picture.crop(crop).save(PREVIEWS / f"{stem}.png", optimize=True)


def main():
    tileset.write(ASSETS, PREVIEWS)
    built = layouts.write(ASSETS)
    board_records = board.write(ASSETS)
    effects.write(ASSETS)
    particles.write(ASSETS)
    backs = scenery.write(ASSETS)
    built_fonts = fonts.write(ASSETS)
    vectorfont.write(ASSETS)
    sounds.write(ASSETS)
    texts.write_rewards(ASSETS, medals.write(ASSETS, [r[0] for r in texts.REWARDS]))
    texts.write_stages(ASSETS, built, layouts.VARIANT_DESIGNS, backs,
                       list(tileset.PLAIN_SETS))
    texts.write_termins(ASSETS, make_ui.write(ASSETS, board_records))
    write_layout_previews(built, backs)
    write_board_stills(built_fonts, backs)
    sheets.font_sheet(ASSETS, built_fonts, backs).save(PREVIEWS / "fonts.png", optimize=True)
    sheets.background_sheet(ASSETS, backs).save(PREVIEWS / "backgrounds.png", optimize=True)
    sheets.effect_sheet(ASSETS, EFFECT_PICTURES).save(PREVIEWS / "effects.png", optimize=True)
    sheets.particle_sheet(ASSETS, check_assets.PARTICLE_FILES).save(PREVIEWS / "particles.png",
                                                                   optimize=True)
    check = [sys.executable, str(TOOLS / "check_assets.py"), str(ASSETS),
             "--gitattributes", str(TOOLS.parent / ".gitattributes")]
    sys.exit(subprocess.run(check).returncode)


if __name__ == "__main__":
    main()
