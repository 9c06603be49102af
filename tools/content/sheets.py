"""Preview sheets for people (tools/previews/): every font over the lightest
and the darkest background, the background pairs with their heroes, the
effect pictures over the board's felt and the particle files as they play."""

import xml.etree.ElementTree as ElementTree

from PIL import Image, ImageChops, ImageStat

from . import draw, fonts, particlefile

SAMPLES = {"default": "Tiles left: 144   Matches: 12   Level Complete!",
           "numbers": "+150  -30  12,500  x2",
           "title": "Orvane Mahjong - Stage 2",
           "small": "Finish three levels without a hint. (Quick, tidy & fun!)"}
TEXT_COLOUR = (246, 238, 216, 255)


def _lightness(path):
    return sum(ImageStat.Stat(Image.open(path).convert("L")).mean)


def font_sheet(assets, built_fonts, backs):
    """Each font's sample over a strip of the lightest and of the darkest
    background, at 1:1."""
    paths = [assets / (back + ".png") for back, _hero in backs]
    lightest, darkest = max(paths, key=_lightness), min(paths, key=_lightness)
    rows = [fonts.render_text(built_fonts, font_id, words, TEXT_COLOUR)
            for font_id, words in SAMPLES.items()]
    width = max(r.width for r in rows) + 32
    height = sum(r.height + 12 for r in rows) + 12
    sheet = Image.new("RGB", (width * 2, height))
    for k, path in enumerate((lightest, darkest)):
        field = Image.open(path).convert("RGBA").crop((200, 200, 200 + width, 200 + height))
        y = 12
        for row in rows:
            field.alpha_composite(row, (16, y))
            y += row.height + 12
        sheet.paste(field.convert("RGB"), (k * width, 0))
    return sheet


def background_sheet(assets, backs):
    """The pairs at a quarter of their size, hero over background, four a row."""
    sheet = Image.new("RGB", (4 * 256, 2 * 192))
    for k, (back, hero) in enumerate(backs):
        picture = Image.open(assets / (back + ".png")).convert("RGBA")
        picture.alpha_composite(Image.open(assets / (hero + ".png")))
        sheet.paste(picture.resize((256, 192), Image.LANCZOS).convert("RGB"),
                    ((k % 4) * 256, (k // 4) * 192))
    return sheet


def effect_sheet(assets, names):
    """The effect pictures side by side over the felt, strips at twice their
    size so that their frames show."""
    pictures = []
    for name in names:
        picture = Image.open(assets / (name + ".png"))
        if picture.height <= 20:
            picture = picture.resize((picture.width * 2, picture.height * 2), Image.LANCZOS)
        pictures.append(picture)
    width = max(sum(p.width + 12 for p in pictures[:6]), 800)
    sheet = draw.vertical_gradient((width, 300), (28, 86, 78, 255), (14, 52, 50, 255))
    x, y, row = 12, 12, 0
    for picture in pictures:
        if x + picture.width > width:
            x, y, row = 12, y + row + 12, 0
        sheet.alpha_composite(picture, (x, y))
        x, row = x + picture.width + 12, max(row, picture.height)
    return sheet.crop((0, 0, width, y + row + 12)).convert("RGB")


def particle_sheet(assets, files, times=(0.05, 0.15, 0.3, 0.5, 0.8, 1.1)):
    """Each particle file simulated at 60 frames a second over the felt, one
    frame per time, left to right, a row per file."""
    cell = 160
    sheet = draw.vertical_gradient((cell * len(times), cell * len(files)), (28, 86, 78, 255),
                                   (14, 52, 50, 255)).convert("RGB")
    for row, relative in enumerate(files):
        data = (assets / relative).read_bytes()
        found = particlefile.sections(data)
        cycle = float(found.get("Main", {}).get("Time", 2.0))
        items = [s for name, s in found.items() if "Item" in name]
        emitters = [particlefile.Emitter(s, cycle, k) for k, s in enumerate(items)]
        sprites = [Image.open(assets / (s["Image"] + ".png")) for s in items]
        frame = 0
        for column, t in enumerate(times):
            while frame / 60 < t:
                for emitter in emitters:
                    emitter.update(1 / 60)
                    emitter.move()
                frame += 1
            box = (column * cell, row * cell, (column + 1) * cell, (row + 1) * cell)
            layer = sheet.crop(box)
            for emitter, sprite in zip(emitters, sprites):
                _draw_particles(layer, emitter, sprite)
            sheet.paste(layer, box)
    return sheet


def _draw_particles(layer, emitter, sprite):
    """Additive sprites tinted by the particles' colours and alphas, scaled by
    their sizes and centred on them (the middle of the cell is the emitter)."""
    for p in emitter.particles:
        size = round(sprite.width * p["size"])
        if size < 1 or not p["alpha"]:
            continue
        colour = p["colour"]
        rgb = ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)
        mask = sprite.resize((size, size), Image.LANCZOS).getchannel("A")
        light = Image.merge("RGB", [mask.point(lambda v, c=c: v * c * p["alpha"] // 65025)
                                    for c in rgb])
        x, y = round(layer.width / 2 + p["x"] - size / 2), round(layer.height / 2 + p["y"] - size / 2)
        box = (max(0, x), max(0, y), min(layer.width, x + size), min(layer.height, y + size))
        if box[0] >= box[2] or box[1] >= box[3]:
            continue
        part = light.crop((box[0] - x, box[1] - y, box[2] - x, box[3] - y))
        layer.paste(ImageChops.add(layer.crop(box), part), box)


def board_mock(assets, built_fonts, board_picture, labels, slots, captions):
    """A still of the board screen as a player sees it: the dealt layout (a
    preview render), the slot panel with the slots' tiles, every button and
    picture record of "ui/interface.xml" in its first frame, and the labels
    in the "default" font. labels: {record name: words}; slots: tile
    pictures for the slots, four or one; captions: {text key: words}."""
    screen = board_picture.copy()
    panel, x0 = ("four", 408) if len(slots) == 4 else ("one", 508)
    if slots:
        screen.alpha_composite(Image.open(assets / f"textures/gui/gamescreen/{panel}.png"),
                               (x0, 678))
    for k, name in enumerate(slots):
        tile = Image.open(assets / (name + ".png"))
        screen.alpha_composite(tile, (x0 + 78 + 75 * k - tile.width // 2, 725 - tile.height // 2))
    records = ElementTree.parse(assets / "ui/interface.xml").getroot().findall("object")
    # The close-up's close button belongs to scenes, not to the board.
    for record in (r for r in records if r.get("name") != "closepocket"):
        x, y, w, h = (int(v) for v in record.get("rect").split("."))
        if record.get("image"):
            strip = Image.open(assets / (record.get("image") + ".png"))
            screen.alpha_composite(strip.crop((0, 0, w, h)), (x, y))
        if record.get("text") in captions:
            # The buttons' style: the default font in the text colour, centred.
            text = fonts.render_text(built_fonts, "default", captions[record.get("text")],
                                     TEXT_COLOUR)
            screen.alpha_composite(text, (x + (w - text.width) // 2, y + (h - text.height) // 2))
        elif record.get("name") == "FreeTilesImage":
            screen.alpha_composite(Image.open(assets / "textures/loc/show_free_tiles.png"), (x, y))
        if record.get("name") in labels:
            colour = tuple(int(c) for c in record.get("color").split("."))
            text = fonts.render_text(built_fonts, record.get("font"), labels[record.get("name")],
                                     colour)
            flags = int(record.get("flags", 0))
            left = x + (w - text.width) // 2 if flags == 0 else x + w - text.width if flags == 1 \
                else x
            screen.alpha_composite(text, (max(0, left), y + (h - text.height) // 2))
    return screen.convert("RGB")
