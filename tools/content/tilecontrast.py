"""How far a tile's edge stands out from the board behind it: the contrast
ratio (as WCAG defines it, from relative luminance) of every pixel on the
rim of the tile's body against the background, averaged over the rim, at
the background's worst spot. Standard library only: the asset check
measures the committed pictures with it."""

# Luminances are rounded to this many places: finer steps change no verdict
# and would only multiply the work.
PLACES = 3


def _linear(channel):
    value = channel / 255
    return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4


_LINEAR = [_linear(v) for v in range(256)]


def luminance(red, green, blue):
    return 0.2126 * _LINEAR[red] + 0.7152 * _LINEAR[green] + 0.0722 * _LINEAR[blue]


def ratio(first, second):
    """The contrast ratio of two luminances: 1 for equal ones, 21 at most."""
    light, dark = max(first, second), min(first, second)
    return (light + 0.05) / (dark + 0.05)


def edge(width, height, rows):
    """{luminance: count} of the body's rim: its opaque pixels with a pixel
    that is not opaque (the antialiased outline, the shadow, the clear
    surround) or the picture's border among their eight neighbours."""
    def opaque(x, y):
        return 0 <= x < width and 0 <= y < height and rows[y][4 * x + 3] == 255

    rim = {}
    for y in range(height):
        for x in range(width):
            if not opaque(x, y):
                continue
            if all(opaque(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                continue
            r, g, b = rows[y][4 * x:4 * x + 3]
            key = round(luminance(r, g, b), PLACES)
            rim[key] = rim.get(key, 0) + 1
    return rim


def backdrop(pictures, box, step):
    """The set of luminances of the pictures drawn over one another (each
    (rows of RGBA bytes), the first opaque), sampled every step pixels
    inside box (left, top, right, bottom)."""
    left, top, right, bottom = box
    seen = set()
    for y in range(top, bottom, step):
        for x in range(left, right, step):
            colour = [0, 0, 0]
            for rows in pictures:
                r, g, b, a = rows[y][4 * x:4 * x + 4]
                colour = [(c * (255 - a) + v * a) // 255 for c, v in zip(colour, (r, g, b))]
            seen.add(round(luminance(*colour), PLACES))
    return seen


def edge_contrast(rim, background):
    """The rim's mean contrast against the background's luminance where it
    is lowest."""
    count = sum(rim.values())
    return min(sum(n * ratio(edge_luminance, spot) for edge_luminance, n in rim.items()) / count
               for spot in background)
