"""The game's wording ("termins.txt", INI form with CR LF line ends), the
rewards, and the stage catalogue."""

from . import xmlfile

# Reward records: (type, value, hint key, complete key, description, earned text).
REWARDS = [
    ("scores", 10000, "RewardScoresHint", "RewardScoresDone",
     "Reach a total score of 10000.", "You reached a total score of 10000!"),
    ("pairs10", 0, "RewardFirstHint", "RewardFirstDone",
     "Finish your first level.", "You finished your first level!"),
    ("percent", 50, "RewardPercentHint", "RewardPercentDone",
     "Earn stars on half of all levels.", "You earned stars on half of all levels!"),
    ("removecolls", 500, "RewardTilesHint", "RewardTilesDone",
     "Remove 500 tiles.", "You removed 500 tiles!"),
    ("3stars", 3, "RewardStarsHint", "RewardStarsDone",
     "Finish three levels with three stars.", "Three levels with three stars!"),
    ("hint", 3, "RewardNoHintHint", "RewardNoHintDone",
     "Finish three levels without a hint.", "Three levels without a hint!"),
    ("shuffle", 3, "RewardNoShuffleHint", "RewardNoShuffleDone",
     "Finish three levels without a shuffle.", "Three levels without a shuffle!"),
]

TERMINS = [
    ("game", [
        ("GameName", "Orvane Mahjong"),
        ("Matches", "Matches:"),
        ("TilesRemaining", "Tiles left:"),
        ("GameUsual", "Classic Mahjong"),
        ("GameLogicalPair", "Logical Pairs"),
        ("GameSolitare", "Solitaire Three"),
        ("GameFindNumber", "Find the Number"),
        ("GameOneMinute", "One Minute"),
        ("GameAllByPicture", "Match the Picture"),
        ("GameCrossedLines", "Crossed Lines"),
    ]),
    ("messages", [
        ("needcollhere", "This tile waits for a matching piece."),
        ("WrongTool1", "That does not fit here."),
        ("WrongTool2", "Try something else here."),
    ]),
    ("tips", [
        ("TipGameTypeTumb", "The sign in the corner tells you which game you are playing."),
        ("TipHint", "Stuck? The hint button shows you a pair that can go."),
        ("TipMapClickToPlay", "Click a place on the map to play its level."),
        ("TipMapClickToNextStage", "Well done! Click here to travel on to the next stage."),
        ("TipMapLockedCities", "Finish every level of this stage to open the next one."),
    ]),
    ("rewards", [(key, text) for _t, _v, key, _d, text, _e in REWARDS]
     + [(key, text) for _t, _v, _h, key, _d, text in REWARDS]),
]


def termins_text(extra=()):
    """extra: further (section, [(key, text)]) pairs, such as the screens'."""
    lines = []
    for section, pairs in TERMINS + list(extra):
        lines.append(f"[{section}]")
        lines += [f"{key}={value}" for key, value in pairs]
    # Plain English fits the game's 8-bit code page as ASCII.
    return ("\r\n".join(lines) + "\r\n").encode("ascii")


def write_termins(assets, extra=()):
    (assets / "termins.txt").write_bytes(termins_text(extra))


def write_rewards(assets, pictures):
    """The reward records; pictures gives each type its (earned, not earned,
    small) picture names."""
    children = []
    for k, (kind, value, hint, done, _d, _e) in enumerate(REWARDS):
        x = 152 + k * 120
        image, not_earned, small = pictures[kind]
        children.append(("reward", {"type": kind, "hint": hint, "hintcomplete": done,
                                    "value": value, "image": image, "imagenotget": not_earned,
                                    "small": small, "x": x, "y": 600, "tipx": x, "tipy": 540}))
    xmlfile.write(assets / "rewards.xml", "rewards", children)


def write_stages(assets, built_layouts, variant_designs, backs, plain_sets):
    """Stage 1: the plain layouts smallest first, naming no tileset so that
    they play on the set the player chose among the plain sets; stages 2 and
    3: the variants' levels. Then the background pairs (one per game type's
    pair index) and each game type's tilesets."""
    by_stem = {stem: layout for stem, layout, _ini in built_layouts}
    variant_stems = {design[0] for design in variant_designs}
    plain = sorted((b for b in built_layouts if b[0] not in variant_stems),
                   key=lambda b: len(b[1].tiles))
    stages = [[(stem, layout.name, 0, None) for stem, layout, _ini in plain]]
    for number in (2, 3):
        stages.append([(stem, by_stem[stem].name, game_type, tiles)
                       for stem, _n, _m, _c, stage, game_type, tiles in variant_designs
                       if stage == number])
    lines = ['  <stages folder="layouts/">']
    for levels in stages:
        lines.append("    <stage>")
        lines += [xmlfile.element("level", {"type": "mahjong", "filename": f"{stem}.xml",
                                            "laytype": game_type, "name": name,
                                            **({"tileset": tiles} if tiles else {})}, "      ")
                  for stem, name, game_type, tiles in levels]
        lines.append("    </stage>")
    lines += [xmlfile.element("back", {"back": back, "hero": hero}, "    ")
              for back, hero in backs]
    settings = [(0, "true", ",".join(plain_sets))] + [
        (game_type, "false", tiles) for *_d, game_type, tiles in variant_designs
        if tiles not in plain_sets]
    for game_type, can_change, tiles in settings:
        lines.append(xmlfile.element("tilesets", {"gametype": game_type, "canchange": can_change,
                                                  "needreshuffle": "false", "tilesets": tiles},
                                     "    "))
    lines.append("  </stages>")
    xmlfile.write(assets / "stages.xml", "game", lines)
