"""Preview sheets for people (tools/previews/): every font over the lightest
and the darkest background, the background pairs with their heroes, and
the effect pictures over the board's felt."""

from PIL import Image, ImageStat

from . import draw, fonts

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
