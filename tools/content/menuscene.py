"""The main menu's calm evening scene ("mainmenu.xml" and
"textures/mainmenu/"): an opaque sky as the background of the first cloud
layer, drawn only down to the cloud bands' bottom, three cloud layers
drifting over it, a landscape with a lake as the scene's first object (cut
below the open sky, and with the sky laid in beneath the cloud bands, so
that nothing is drawn there twice), mist as a cloud object, a boat, two
rising lanterns and a crane moved slowly by effectors, a moon flash that
only a click would start, and a switcher for the pagoda's window light.
The wide pictures carry no wholly transparent rows: each would cost a blend
of the screen's width on every frame. Also the map's background and the two
splash cards."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter, ImageMath

from . import draw, xmlfile
from .palette import UI_GOLD, UI_IVORY, UI_JADE, UI_NIGHT, UI_SLATE

W, H = 1024, 768
FOLDER = "textures/mainmenu/"
HORIZON = 470
# The landscape's first row: above it the picture is wholly transparent.
LANDSCAPE_TOP = 320
# The cloud bands end here; below, nothing comes between the sky and the
# landscape.
CLOUDS_BOTTOM = 410


def _mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def _column(stops, height):
    """A vertical gradient through (y fraction, colour) stops, as an RGB strip."""
    column = Image.new("RGB", (1, height))
    for y in range(height):
        t = y / (height - 1)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t0 <= t <= t1:
                column.putpixel((0, y), _mix(c0, c1, (t - t0) / max(1e-6, t1 - t0)))
                break
    return column


def sky():
    """Night blue at the top to a pale jade glow at the horizon, a moon with a
    halo and a few faint stars."""
    stops = [(0.0, (10, 26, 40)), (0.45, (34, 72, 86)), (HORIZON / H, (112, 150, 148)),
             (1.0, (40, 70, 78))]
    picture = _column(stops, H).resize((W, H)).convert("RGBA")
    glow = Image.new("L", (W, H), 0)
    ImageDraw.Draw(glow).ellipse([790 - 150, 150 - 150, 790 + 150, 150 + 150], fill=90)
    glow = glow.filter(ImageFilter.GaussianBlur(60))
    picture = Image.composite(Image.new("RGBA", (W, H), (200, 214, 200, 255)), picture, glow)
    d = ImageDraw.Draw(picture)
    rng = random.Random(7)
    for _ in range(70):
        x, y = rng.randrange(W), rng.randrange(int(H * 0.42))
        v = rng.randrange(120, 200)
        d.point((x, y), fill=(v, v, v + 20, 255))
    moon = draw.Canvas(W, H)
    layer = moon.layer()
    draw.ellipse(layer, 790, 150, 40, 40, fill=(250, 244, 222, 255))
    draw.ellipse(layer, 778, 140, 9, 7, fill=(232, 226, 204, 255))
    draw.ellipse(layer, 802, 162, 6, 5, fill=(236, 230, 208, 255))
    moon.paste(layer)
    picture.alpha_composite(moon.finish())
    return picture


def _ridge(rng, base, amplitude, step):
    points, y = [], base
    for x in range(-20, W + 40, step):
        y = base + amplitude * (math.sin(x / 140 + rng.random()) * 0.6 + rng.uniform(-0.4, 0.4))
        points.append((x, y))
    return points + [(W + 40, H), (-20, H)]


def landscape(sky_picture):
    """Mountains, hills, a lake and the near shore with pines and a pagoda;
    transparent above the mountains so the sky and clouds show, and laid
    over the sky below the cloud bands."""
    scale = 2
    image = Image.new("RGBA", (W * scale, H * scale), (0, 0, 0, 0))
    d = ImageDraw.Draw(image)
    rng = random.Random(3)

    def poly(points, colour):
        d.polygon([(x * scale, y * scale) for x, y in points], fill=colour)

    poly(_ridge(rng, 380, 50, 36), (64, 98, 110, 200))
    poly(_ridge(rng, 420, 34, 28), (38, 70, 80, 235))
    poly([(0, HORIZON - 6), (W, HORIZON - 6), (W, H), (0, H)], (30, 58, 66, 255))
    # The lake: a band lit by the moon, with a few streaks of reflection.
    lake = _column([(0, (86, 124, 126)), (1, (24, 50, 58))], 150).resize((W, 150))
    image.paste(lake.resize((W * scale, 150 * scale)).convert("RGBA"), (0, HORIZON * scale))
    for k in range(9):
        y, half = HORIZON + 12 + k * 12, (70 - k * 6) * rng.uniform(0.6, 1.0)
        shift = rng.uniform(-8, 8)
        d.line([((790 + shift - half) * scale, y * scale), ((790 + shift + half) * scale,
                                                            y * scale)],
               fill=(230, 226, 200, 70 - k * 6), width=2 * scale)
    poly(_ridge(rng, 640, 20, 40), (14, 34, 38, 255))
    # The pagoda on the right shore, three roofs.
    for k, (width, y) in enumerate([(120, 420), (96, 392), (70, 366)]):
        cx = 830
        poly([(cx - width / 2 - 10, y + 8), (cx, y - 14), (cx + width / 2 + 10, y + 8)],
             (20, 36, 40, 255))
        poly([(cx - width / 2 + 12, y + 8), (cx + width / 2 - 12, y + 8),
              (cx + width / 2 - 12, y + 32), (cx - width / 2 + 12, y + 32)], (26, 44, 48, 255))
    poly([(826, 344), (834, 344), (830, 322)], (20, 36, 40, 255))
    poly([(740, 452), (920, 452), (930, HORIZON + 4), (730, HORIZON + 4)], (18, 34, 38, 255))
    # Pines on the left shore.
    for x, height in [(60, 150), (110, 190), (160, 130), (960, 120)]:
        base = 660 if x < 500 else 640
        for k in range(5):
            width = 46 - k * 8
            top = base - height + k * height / 6
            poly([(x - width, top + height / 3), (x, top), (x + width, top + height / 3)],
                 (12, 30, 30, 255))
        d.rectangle([((x - 4) * scale, (base - 30) * scale), ((x + 4) * scale, base * scale)],
                    fill=(12, 26, 26, 255))
    image = image.filter(ImageFilter.GaussianBlur(0.6 * scale)).resize((W, H), Image.LANCZOS)
    assert image.crop((0, 0, W, LANDSCAPE_TOP)).getextrema()[3] == (0, 0), "cut sky only"
    box = (0, CLOUDS_BOTTOM, W, H)
    image.paste(_laid_over(image.crop(box), sky_picture.crop(box)), box[:2])
    return image.crop((0, LANDSCAPE_TOP, W, H))


def _laid_over(top, below):
    """`top` blended over the opaque `below` as the renderer blends 8-bit
    colours, each product rounded to 8 bits on its own, so that the picture
    shows just what the two drawn one over the other showed."""
    alpha = top.getchannel("A").convert("I")
    channels = []
    for t, b in zip(top.convert("RGB").split(), below.convert("RGB").split()):
        p = ImageMath.eval("t * a + 128", t=t.convert("I"), a=alpha)
        q = ImageMath.eval("b * (255 - a) + 128", b=b.convert("I"), a=alpha)
        rounded = "convert(((p + (p >> 8)) >> 8) + ((q + (q >> 8)) >> 8), 'L')"
        channels.append(ImageMath.eval(rounded, p=p, q=q))
    return Image.merge("RGB", channels).convert("RGBA")


def cloud_band(width, height, seed, puffs, colour, alpha, blur):
    """Soft clouds that repeat seamlessly from the right edge to the left."""
    layer = Image.new("RGBA", (width, height), colour + (0,))
    # Drawn three times across and blurred before the middle is cut out, so
    # the blur runs over the seam too.
    mask = Image.new("L", (3 * width, height), 0)
    d = ImageDraw.Draw(mask)
    rng = random.Random(seed)
    for _ in range(puffs):
        x, y = rng.uniform(0, width), rng.uniform(height * 0.3, height * 0.7)
        rx, ry = rng.uniform(60, 160), rng.uniform(12, 34)
        for dx in (0, width, 2 * width):
            d.ellipse([x + dx - rx, y - ry, x + dx + rx, y + ry], fill=alpha)
    mask = mask.filter(ImageFilter.GaussianBlur(blur)).crop((width, 0, 2 * width, height))
    layer.putalpha(mask)
    return layer


def cut_rows(picture):
    """The picture without its wholly transparent rows above and below, and
    the number of rows cut above."""
    _, top, _, bottom = picture.getchannel("A").getbbox()
    return picture.crop((0, top, picture.width, bottom)), top


def clouds():
    """{name: (cloud band cut to its visible rows, rows cut above)}."""
    bands = {"clouds1": cloud_band(W, 240, 11, 14, (226, 232, 236), 120, 18),
             "clouds2": cloud_band(W, 180, 12, 10, (180, 200, 206), 90, 10)}
    return {name: cut_rows(band) for name, band in bands.items()}


def small_picture(width, height, painter):
    canvas = draw.Canvas(width, height)
    layer = canvas.layer()
    painter(layer, width, height)
    canvas.paste(draw.blurred(layer, 0.3))
    return canvas.finish()


def _boat(layer, w, h):
    draw.polygon(layer, [(6, h * 0.6), (w - 6, h * 0.6), (w - 22, h - 6), (22, h - 6)],
                 fill=(14, 28, 30, 255))
    draw.polygon(layer, [(w * 0.5, 6), (w * 0.5, h * 0.56), (w * 0.2, h * 0.56)],
                 fill=(200, 196, 170, 235))
    draw.line(layer, [(w * 0.5, 4), (w * 0.5, h * 0.6)], (14, 28, 30, 255), 2)
    draw.ellipse(layer, w * 0.72, h * 0.5, 3, 3, fill=(255, 214, 120, 255))


def _lantern(layer, w, h):
    draw.ellipse(layer, w / 2, h / 2, w / 2 - 1, h / 2 - 1, fill=(255, 190, 90, 70))
    draw.rounded(layer, w * 0.25, h * 0.2, w * 0.75, h * 0.8, 5, fill=(250, 176, 80, 255))
    draw.rounded(layer, w * 0.33, h * 0.3, w * 0.67, h * 0.7, 4, fill=(255, 230, 160, 255))


def _crane(layer, w, h):
    ink = (16, 30, 34, 255)
    draw.line(layer, [(2, h * 0.3), (w * 0.4, h * 0.55), (w * 0.55, h * 0.5), (w - 2, h * 0.25)],
              ink, 2.4)
    draw.line(layer, [(w * 0.45, h * 0.55), (w * 0.7, h * 0.95)], ink, 1.6)
    draw.ellipse(layer, w * 0.5, h * 0.52, 6, 3.5, fill=ink)


def _light(warmth):
    def paint(layer, w, h):
        draw.ellipse(layer, w / 2, h / 2, w / 2, h / 2, fill=(255, 200, 110, 60 + 40 * warmth))
        for k in range(3):
            x = 8 + k * (w - 16) / 2
            draw.rounded(layer, x - 3, h / 2 - 4, x + 3, h / 2 + 4, 1,
                         fill=(255, 210 + 20 * warmth, 120, 200 + 40 * warmth))
    return paint


def glow(size=200):
    mask = Image.new("L", (size, size), 0)
    ImageDraw.Draw(mask).ellipse([size * 0.2, size * 0.2, size * 0.8, size * 0.8], fill=150)
    picture = Image.new("RGBA", (size, size), (255, 246, 214, 0))
    picture.putalpha(mask.filter(ImageFilter.GaussianBlur(size / 10)))
    return picture


def write_pictures(assets, bands):
    out = assets / FOLDER
    back = sky()
    draw.save_png(back, out / "sky.png")
    draw.save_png(landscape(back), out / "landscape.png")
    for name, (band, _) in bands.items():
        draw.save_png(band, out / f"{name}.png")
    draw.save_png(cloud_band(W, 110, 13, 18, (200, 220, 220), 70, 14), out / "mist.png")
    draw.save_png(small_picture(120, 56, _boat), out / "boat.png")
    draw.save_png(small_picture(28, 40, _lantern), out / "lantern.png")
    draw.save_png(small_picture(72, 36, _crane), out / "crane.png")
    draw.save_png(glow(), out / "glow.png")
    draw.save_png(small_picture(48, 20, _light(0)), out / "pagodalight1.png")
    draw.save_png(small_picture(48, 20, _light(1)), out / "pagodalight2.png")


# A track plays its keys once and then holds its last value, so each motion
# is written out as its cycle repeated for an hour; after that the boat rests
# and the lanterns and the crane are gone, while clouds and mist drift on.
SCENE_SECONDS = 3600
# A new pass of a cycle starts at its first value again, reached in one frame.
JUMP = 0.01


def _repeated(cycle, seconds=SCENE_SECONDS):
    """The (time, value) keys of a cycle, pass after pass for `seconds`. Two
    equal neighbours would stall a track on their value, so a cycle has none;
    a pass that ends on the first value goes on from it without a jump."""
    assert all(a[1] != b[1] for a, b in zip(cycle, cycle[1:])), "a track stalls on equal keys"
    keys = list(cycle)
    while keys[-1][0] + cycle[-1][0] <= seconds:
        end, last = keys[-1]
        start = end if last == cycle[0][1] else end + JUMP
        keys += [(round(start + t, 3), v) for t, v in cycle if start + t > end]
    return keys


def _effector(name, channels):
    """channels: {key id: cycle of (time, value)}, each repeated on its own."""
    lines = [f'  <effector name="{name}" play="true" loop="false">']
    for key, cycle in channels.items():
        lines += [xmlfile.element("key", {"id": key, "time": t, "value": v}, "    ")
                  for t, v in _repeated(cycle)]
    lines.append("  </effector>")
    return lines


def _lantern_cycles(x, y, start):
    """Rises slowly for a minute, swaying a little, fading in and out; its
    glow eases from full to nearly full on the way, as equal keys would stall."""
    rise = 60 + start
    return {"x": [(0, x), (20 + start, x + 18), (40 + start, x - 10), (rise, x + 6)],
            "y": [(0, y), (rise, y - 380)],
            "o": [(0, 0), (4, 1), (48 + start, 0.99), (rise, 0)],
            "a": [(0, 0), (10, 0.06), (20, -0.05), (30, 0.04), (40, 0)]}


def _cloud_layer(bands, name, top, speed):
    """A "Clouds" element whose rectangle is the band's visible rows, placed
    as the uncut band would be at `top`."""
    band, cut = bands[name]
    return xmlfile.element("Clouds", {"rect": f"0,{top + cut},{W},{band.height}",
                                      "imgclouds": FOLDER + name, "speed": speed})


def scene_lines(bands):
    objects = [
        {"name": "landscape", "x": 0, "y": LANDSCAPE_TOP},
        {"name": "mist", "type": "cloud", "rect": f"0,{HORIZON - 60},{W},110",
         "imgclouds": FOLDER + "mist", "speed": 6},
        {"name": "pagodalight1", "id": "pagodalight", "type": "switcher",
         "names": "pagodalight1;pagodalight2", "poss": "806,406;806,406", "startcadr": 0,
         "speed": 2.5, "delay": 6, "x": 806, "y": 406},
        {"name": "boat", "id": "boat", "effector": "boat", "x": 150, "y": 540},
        {"name": "lantern", "id": "lantern1", "effector": "lantern1", "x": 300, "y": 560,
         "alpha": 0},
        {"name": "lantern", "id": "lantern2", "effector": "lantern2", "x": 610, "y": 580,
         "alpha": 0},
        {"name": "crane", "id": "crane", "effector": "crane", "x": -80, "y": 230},
        {"name": "glow", "id": "moonflash", "type": "hidden", "animtype": "flash",
         "speed": 1.5, "onclick": "true", "alpha": 0, "x": 690, "y": 50},
    ]
    lines = [xmlfile.element("Common", {"name": "mainmenu", "folder": FOLDER}),
             "  <Objects>"]
    lines += [xmlfile.element("object", o, "    ") for o in objects]
    lines.append("  </Objects>")
    lines.append(xmlfile.element("Clouds", {"rect": f"0,0,{W},{CLOUDS_BOTTOM}",
                                            "imgback": FOLDER + "sky"}))
    lines.append(_cloud_layer(bands, "clouds1", 0, "0.2"))
    lines.append(_cloud_layer(bands, "clouds2", 0, "0.08"))
    lines.append(_cloud_layer(bands, "clouds2", 230, "0.12"))
    lines += _effector("boat", {"x": [(0, 150), (120, 520)],
                                "y": [(0, 540), (60, 546), (120, 540)]})
    lines += _effector("lantern1", _lantern_cycles(300, 560, 0))
    lines += _effector("lantern2", _lantern_cycles(610, 580, 12))
    lines += _effector("crane", {"x": [(0, -80), (45, 1110)],
                                 "y": [(0, 230), (20, 196), (45, 214)],
                                 "a": [(0, 0.05), (45, -0.05)]})
    return lines


def map_back():
    """The map: a deep jade field lit from the middle, faint ink mountains
    along the bottom and a thin gold frame."""
    stops = [(0.0, _mix(UI_NIGHT, (0, 0, 0), 0.2)), (0.5, _mix(UI_NIGHT, UI_JADE, 0.55)),
             (1.0, _mix(UI_NIGHT, (0, 0, 0), 0.3))]
    picture = _column(stops, H).resize((W, H)).convert("RGBA")
    light = Image.new("L", (W, H), 0)
    ImageDraw.Draw(light).ellipse([112, 120, 912, 560], fill=60)
    light = light.filter(ImageFilter.GaussianBlur(120))
    picture = Image.composite(Image.new("RGBA", (W, H), UI_JADE + (255,)), picture, light)
    hills = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    rng = random.Random(21)
    d = ImageDraw.Draw(hills)
    for base, colour in ((560, (90, 140, 124, 60)), (610, (20, 50, 48, 120))):
        d.polygon(_ridge(rng, base, 40, 32), fill=colour)
    picture.alpha_composite(hills.filter(ImageFilter.GaussianBlur(3)))
    frame = draw.Canvas(W, H)
    layer = frame.layer()
    draw.rounded(layer, 10, 10, W - 10, H - 10, 16, outline=UI_GOLD + (200,), width=2)
    draw.rounded(layer, 16, 16, W - 16, H - 16, 12, outline=UI_GOLD + (80,), width=1)
    frame.paste(layer)
    picture.alpha_composite(frame.finish())
    return picture


def _card_back():
    stops = [(0.0, (8, 20, 28)), (0.5, _mix(UI_NIGHT, UI_SLATE, 0.5)), (1.0, (8, 20, 28))]
    return _column(stops, H).resize((W, H)).convert("RGBA")


def splash_studio():
    """The studio card: a gold seal and the studio's name."""
    picture = _card_back()
    canvas = draw.Canvas(W, H)
    layer = canvas.layer()
    draw.ellipse(layer, 512, 330, 96, 96, fill=UI_JADE + (255,), outline=UI_GOLD + (255,),
                 width=5)
    draw.ellipse(layer, 512, 330, 80, 80, outline=UI_GOLD + (160,), width=2)
    draw.text(layer, 512, 332, "H", draw.font("DejaVuSerif-Bold", 96), UI_IVORY + (255,))
    draw.text(layer, 512, 486, "Halvard Games", draw.font("DejaVuSerif", 44), UI_GOLD + (255,))
    canvas.paste(layer)
    picture.alpha_composite(canvas.finish())
    return picture


def splash_title(assets):
    """The title card: three tiles of the game fanned above its name."""
    picture = _card_back()
    for k, (face, angle) in enumerate((("dragonred", 12), ("windeast", 0), ("dot5", -12))):
        tile = Image.open(assets / f"tilesets/classic/{face}.png").convert("RGBA")
        tile = tile.resize((tile.width * 2, tile.height * 2), Image.LANCZOS)
        tile = tile.rotate(angle, resample=Image.BICUBIC, expand=True)
        picture.alpha_composite(tile, (512 - tile.width // 2 + (k - 1) * 100,
                                       300 - tile.height // 2 + abs(k - 1) * 14))
    canvas = draw.Canvas(W, H)
    layer = canvas.layer()
    draw.text(layer, 514, 478, "Orvane Mahjong", draw.font("DejaVuSerif-Bold", 64),
              (0, 0, 0, 160))
    draw.text(layer, 512, 474, "Orvane Mahjong", draw.font("DejaVuSerif-Bold", 64),
              UI_GOLD + (255,))
    canvas.paste(layer)
    picture.alpha_composite(canvas.finish())
    return picture


def write(assets):
    bands = clouds()
    write_pictures(assets, bands)
    xmlfile.write(assets / "mainmenu.xml", "scene", scene_lines(bands))
    draw.save_png(map_back(), assets / "textures/map/back.png")
    draw.save_png(splash_studio(), assets / "branding/splash1.png")
    draw.save_png(splash_title(assets), assets / "branding/splash2.png")
