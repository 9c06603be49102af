"""Particle files as the game reads them: CR LF INI sections, curves of
"x,y" keys walked by their segment widths, and the emitters' lifetimes.
Standard library only: the asset check uses it too."""

import math
import random


def sections(data):
    """{section: {key: value}} in the reader's order (section names sorted)."""
    out, current = {}, None
    for line in data.decode("latin-1").split("\r\n"):
        if line.startswith("[") and "]" in line:
            current = out.setdefault(line[1:line.index("]")], {})
        elif current is not None and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            current[key.strip()] = value.strip()
    return dict(sorted(out.items()))


def curve(text):
    keys = []
    for part in (p.strip() for p in text.split(";")):
        if part:
            x, y = part.split(",", 1)
            keys.append((float(x), float(y) if "0x" not in y else int(y, 16)))
    return keys


def evaluate(keys, x, clamp=True):
    """The game's walk: only the segment widths count, and past their sum the
    first key's value comes back."""
    if not keys:
        return 0.0
    if len(keys) == 1:
        return keys[0][1]
    a = min(x, 1.0) if clamp else x
    for (x0, y0), (x1, y1) in zip(keys, keys[1:]):
        width = x1 - x0
        a -= width
        if a < 0:
            a += width
            return y0 + (y1 - y0) * (a / width)
    return keys[0][1]


def colour_at(keys, x):
    """A colour curve: red, green and blue of key i moved toward key i + 1,
    alpha that of key i; the last key's colour past the end."""
    if not keys:
        return 0
    for (x0, c0), (x1, c1) in zip(keys, keys[1:]):
        if x <= x1:
            f = max(0.0, (x - x0) / (x1 - x0)) if x1 > x0 else 0.0
            out = c0 & 0xFF000000
            for shift in (16, 8, 0):
                a, b = (c0 >> shift) & 255, (c1 >> shift) & 255
                out |= (a + int((b - a) * f)) << shift
            return out
    return keys[-1][1]


def longest_life(item):
    """The most seconds a particle of the emitter section can live."""
    life, spread = curve(item.get("LIFE", "")), curve(item.get("LIFE_VAR", ""))
    return max([y for _x, y in life] or [0]) + max([y for _x, y in spread] or [0]) / 2


def duration(data):
    """Seconds until every emitter of the file has finished: its cycle and
    then the longest life; None when an emitter never ends."""
    all_sections = sections(data)
    cycle = float(all_sections.get("Main", {}).get("Time", 2.0))
    items = [s for name, s in all_sections.items() if "Item" in name]
    if any(s.get("NeverEnding") == "1" for s in items):
        return None
    return cycle + max([longest_life(s) for s in items] or [0])


class Emitter:
    """One emitter simulated as the game runs it (shape 0, random spread),
    enough to draw where its particles are."""

    def __init__(self, item, cycle, seed):
        self.item, self.cycle, self.rng = item, cycle, random.Random(seed)
        self.curves = {k: curve(v) for k, v in item.items() if k.isupper()}
        self.elapsed, self.particles, self.finished = 0.0, [], False

    def value(self, key, t):
        return evaluate(self.curves.get(key, []), t, key != "COLOR")

    def update(self, dt):
        if self.finished:
            return
        expired = self.cycle < self.elapsed
        if expired and not self.particles:
            self.finished = True
            return
        te = self.elapsed / self.cycle
        if not expired:
            n = int(self.value("NUMBER", te))
            k = max(0, min(n, int(n * self.value("EMISSION_RANGE", te))))
            life, spread = self.value("LIFE", te), self.value("LIFE_VAR", te) / 2
            for _ in range(k - len(self.particles)):
                self.particles.append(self.emit(te, life + self.rng.uniform(-spread, spread)))
        alive = []
        for p in self.particles:
            if p["age"] >= p["life"]:
                continue
            tp = p["age"] / p["life"]
            p["size"] = max(0.0, self.value("SIZE", tp))
            p["alpha"] = int(self.value("ALPHA", tp)) & 255
            p["colour"] = colour_at(self.curves.get("COLOR", []), tp)
            p["age"] += dt
            alive.append(p)
        self.particles = alive
        self.elapsed += dt

    def emit(self, te, life):
        w, h = int(int(self.value("WIDTH", te)) / 2), int(int(self.value("HEIGHT", te)) / 2)
        spread = self.value("START_SPREAD", te)
        a = self.value("START_DIRECTION", te) - math.pi / 2 + self.rng.uniform(0, spread) \
            - spread / 2
        return {"x": self.rng.randint(-w, w), "y": self.rng.randint(-h, h),
                "dx": math.cos(a), "dy": math.sin(a), "age": 0.0, "life": life,
                "size": 1.0, "alpha": 0, "colour": 0}

    def move(self):
        for p in self.particles:
            if p["life"] <= 0:
                continue
            tp = p["age"] / p["life"]
            v = self.value("VELOCITY", tp)
            p["x"] += p["dx"] * v
            p["y"] += p["dy"] * v + self.value("WEIGHT", tp)
