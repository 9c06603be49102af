"""The game's cursors ("cursors.xml" and "textures/cursors/"): the drawn set
(default arrow, pointing hand, the hand with a pulsing spark in four frames,
text beam, grabbing hand) and the system set (arrow and hand) that the
platform shows as its own cursor. Every cursor is 32 by 32 with an ivory
body, a dark outline and a soft shadow, so it reads on light and dark."""

from PIL import Image

from . import draw, widgets, xmlfile
from .palette import UI_GOLD, UI_IVORY, UI_NIGHT

FOLDER = "textures/cursors/"
SIZE = 32
ARROW = [(1, 1), (1, 23), (7, 18), (11, 27), (15, 25), (11, 16), (19, 16)]
# A hand pointing up, the tip of the finger at (11, 1).
HAND = [(9, 3), (11, 1), (13, 3), (13, 12), (16, 11), (19, 12), (22, 13), (25, 15), (25, 24),
        (21, 30), (11, 30), (5, 21), (4, 17), (6, 16), (9, 19)]
GRAB = [(6, 12), (9, 8), (13, 7), (17, 7), (21, 8), (25, 11), (26, 18), (23, 27), (11, 27),
        (6, 20)]
BEAM = [(11, 3), (21, 3), (21, 6), (17.5, 6), (17.5, 26), (21, 26), (21, 29), (11, 29), (11, 26),
        (14.5, 26), (14.5, 6), (11, 6)]
OUTLINE = UI_NIGHT + (255,)


def _shape(points, spark=None):
    canvas = draw.Canvas(SIZE, SIZE)
    shadow = canvas.layer()
    draw.polygon(shadow, [(x + 1.5, y + 2) for x, y in points], fill=(0, 0, 0, 120))
    canvas.paste(draw.blurred(shadow, 1.2))
    body = canvas.layer()
    draw.polygon(body, points, fill=UI_IVORY + (255,), outline=OUTLINE, width=1.4)
    canvas.paste(body)
    if spark:
        radius, alpha = spark
        glow = canvas.layer()
        draw.polygon(glow, widgets.star_points(11, 4, radius, radius * 0.4),
                     fill=UI_GOLD + (alpha,))
        canvas.paste(glow)
    return canvas.finish()


def handspot():
    """Four frames in a 2 by 2 sheet: the spark at the fingertip grows and fades."""
    sheet = Image.new("RGBA", (2 * SIZE, 2 * SIZE), (0, 0, 0, 0))
    for k, spark in enumerate([(3, 140), (5, 220), (7, 255), (5, 200)]):
        sheet.alpha_composite(_shape(HAND, spark), ((k % 2) * SIZE, (k // 2) * SIZE))
    return sheet


# (name, picture, frames, speed, hotspot, system)
CURSORS = [
    ("default", "arrow", 1, 0, (1, 1), False),
    ("hand", "hand", 1, 0, (11, 1), False),
    ("handspot", "handspot", 4, 0.12, (11, 1), False),
    ("text", "text", 1, 0, (16, 16), False),
    ("drag", "drag", 1, 0, (16, 16), False),
    ("default", "arrow", 1, 0, (1, 1), True),
    ("hand", "hand", 1, 0, (11, 1), True),
]


def write(assets):
    pictures = {"arrow": _shape(ARROW), "hand": _shape(HAND), "handspot": handspot(),
                "text": _shape(BEAM), "drag": _shape(GRAB)}
    for name, picture in pictures.items():
        draw.save_png(picture, assets / f"{FOLDER}{name}.png")
    lines = ["  <cursors>"]
    for name, picture, frames, speed, (hx, hy), system in CURSORS:
        attributes = {"name": name, "filename": FOLDER + picture,
                      "rect": f"0,0,{SIZE},{SIZE}", "hotspot": f"{hx},{hy}", "frames": frames,
                      "speed": speed}
        if system:
            attributes["system"] = "true"
        lines.append(xmlfile.element("cursor", attributes, "    "))
    lines.append("  </cursors>")
    xmlfile.write(assets / "cursors.xml", "game", lines)
