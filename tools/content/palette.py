"""The one palette every generated picture draws from, so that tiles, board
and screens read as one game. Colours are RGB(A) tuples."""

# Tile body: ivory face, a bone-coloured slab under it, a jade base.
IVORY_LIGHT = (255, 252, 240)
IVORY = (246, 238, 216)
IVORY_SHADE = (222, 209, 178)
BONE_SIDE = (205, 188, 150)
BONE_SIDE_DARK = (176, 158, 120)
JADE = (46, 122, 96)
JADE_DARK = (28, 84, 66)
TILE_OUTLINE = (120, 100, 70)
# The jade set's body: a pale celadon face in a white-jade bevel, a jade slab,
# a vermilion lacquer base. The board's backgrounds are green and dark, so
# the body stays light and its base warm: its edges must stand out from them
# at least as well as the ivory set's (the asset check measures it).
CELADON_LIGHT = (234, 246, 236)
CELADON = (206, 230, 212)
CELADON_BEVEL = (228, 244, 232)
CELADON_SIDE = (150, 188, 166)
CELADON_SIDE_DARK = (126, 162, 144)
JADE_OUTLINE = (60, 100, 80)
LACQUER = (226, 104, 76)
LACQUER_DARK = (182, 66, 48)

# Ink on the faces.
INK_RED = (196, 36, 36)
INK_GREEN = (28, 128, 64)
INK_BLUE = (28, 74, 158)
INK_BLACK = (34, 32, 40)
INK_GOLD = (214, 160, 30)
INK_PURPLE = (124, 58, 150)
INK_PINK = (226, 96, 140)

# Board and interface.
FELT_DARK = (14, 52, 50)
FELT = (28, 86, 78)
FELT_LIGHT = (52, 120, 104)
PANEL = (34, 46, 58)
PANEL_LIGHT = (62, 80, 98)
PANEL_EDGE = (196, 166, 96)
TEXT_LIGHT = (246, 238, 216)
GLOW = (255, 214, 90)

# The interface's six named colours: every screen, dialog and control draws
# from these (with lighter and darker steps of them), light falling from the
# top left.
UI_NIGHT = (16, 38, 46)      # screen backgrounds
UI_SLATE = (36, 52, 64)      # dialog panels
UI_JADE = (40, 112, 88)      # buttons and title bands
UI_GOLD = (212, 172, 92)     # rims, headings, stars
UI_IVORY = (246, 238, 216)   # text and light surfaces
UI_CINNABAR = (176, 52, 40)  # badges and warnings
# Shadows fall this far right and down, and are this soft.
SHADOW_OFFSET = (3, 5)
SHADOW_BLUR = 5
