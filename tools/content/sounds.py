"""The game's sounds: short, soft effects synthesised with SoX (clicks,
chimes, whooshes, low tones), two calm music loops built here from soft
additive voices written round a circular buffer (so the end flows into the
start without a click), all encoded as Ogg Vorbis with oggenc under fixed
serial numbers, and "sounds.xml" naming them."""

import random
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from . import xmlfile

FOLDER = "sounds/"
RATE = 44100
MUSIC_RATE = 22050
QUALITY = "2"
# Peaks before encoding; the encoder's ripple stays under -3 dBFS after decoding.
PEAK_DB = "-5"

# SoX effect chains, all mono, normalised to PEAK_DB.
EFFECTS = {
    # A short wooden click: a damped pluck, high-passed.
    "click": [["synth", "0.07", "pluck", "1400", "fade", "q", "0.001", "0.07", "0.06",
               "highpass", "600"]],
    "softclick": [["synth", "0.06", "pluck", "900", "fade", "q", "0.001", "0.06", "0.05",
                   "highpass", "300"]],
    # Chimes: bell-like partials that ring out.
    "chime": [["synth", "0.6", "sine", "1318.5", "sine", "2637", "fade", "q", "0.005", "0.6",
               "0.55", "remix", "1,2"]],
    "chimelow": [["synth", "0.7", "sine", "987.8", "sine", "1975.5", "fade", "q", "0.005", "0.7",
                  "0.65", "remix", "1,2"]],
    "star": [["synth", "0.9", "sine", "1568", "sine", "2349.3", "sine", "3136", "fade", "q",
              "0.005", "0.9", "0.85", "remix", "1,2,3", "tremolo", "9", "30"]],
    "fanfare": "arpeggio",
    "reward": "arpeggio-high",
    # Whooshes: filtered noise swelling and falling away.
    "whoosh": [["synth", "0.55", "pinknoise", "fade", "t", "0.25", "0.55", "0.3",
                "sinc", "300-2500", "tremolo", "2", "20"]],
    "whooshlong": [["synth", "0.9", "brownnoise", "fade", "t", "0.4", "0.9", "0.5",
                    "sinc", "200-3000"]],
    # Low tones for the end of moves and of time.
    "lowtone": [["synth", "1.1", "sine", "146.8", "sine", "220", "fade", "q", "0.02", "1.1",
                 "0.9", "remix", "1,2", "tremolo", "4", "25"]],
    "pop": [["synth", "0.12", "sine", "600-1200", "fade", "q", "0.003", "0.12", "0.1"]],
    "blip": [["synth", "0.18", "sine", "700-420", "fade", "q", "0.003", "0.18", "0.15"]],
    "zap": [["synth", "0.45", "square", "1800-300", "fade", "q", "0.003", "0.45", "0.4",
             "lowpass", "2500"]],
    "shimmer": [["synth", "0.8", "sine", "2093", "sine", "2637", "sine", "3136", "fade", "q",
                 "0.01", "0.8", "0.7", "remix", "1,2,3", "tremolo", "14", "60"]],
}

# Arpeggios: notes (frequency, start) of one chime voice each.
ARPEGGIOS = {
    "arpeggio": [(523.3, 0), (659.3, 0.12), (784, 0.24), (1046.5, 0.36)],
    "arpeggio-high": [(784, 0), (987.8, 0.1), (1175, 0.2), (1568, 0.3)],
}

# (id, file) of every sound entry; the list "sound" plays them by id.
SOUNDS = [
    ("removecoll", "chime"), ("RemoveColl", "chime"),
    ("selectcoll", "click"), ("SelectColl", "click"),
    ("btnclick", "softclick"),
    ("hint", "chimelow"),
    ("shuffle", "whooshlong"),
    ("undo", "blip"),
    ("swapbonus", "whoosh"), ("swap", "whoosh"),
    ("remover", "zap"),
    ("changebonus", "shimmer"), ("change", "shimmer"),
    ("timeup", "lowtone"), ("nomoremoves", "lowtone"),
    ("levelcomplete", "fanfare"), ("LevelComplete", "fanfare"),
    ("collappear", "pop"),
    ("getreward", "reward"),
    ("flywindow", "whoosh"), ("tipwindow", "pop"),
    ("gamename", "fanfare"),
    ("gotstar", "star"),
    ("item_found", "chime"),
]


def _run(args):
    subprocess.run(args, check=True, capture_output=True)


def _encode(wav, ogg, serial):
    _run(["oggenc", "-Q", "-q", QUALITY, "--serial", str(serial), "-o", str(ogg), str(wav)])


def _effect(name, wav, scratch):
    recipe = EFFECTS[name]
    if isinstance(recipe, str):
        parts = []
        for k, (freq, start) in enumerate(ARPEGGIOS[recipe]):
            part = scratch / f"{name}{k}.wav"
            _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", str(part), "synth", "0.8", "sine",
                  f"{freq}", "sine", f"{freq * 2}", "remix", "1,2", "fade", "q", "0.005", "0.8",
                  "0.75", "pad", f"{start}"])
            parts.append(part)
        mixed = ["sox", "-R", "-m"] + [a for p in parts for a in ("-v", "1", str(p))]
        _run(mixed + ["-b", "16", str(wav), "gain", "-n", PEAK_DB])
        return
    _run(["sox", "-R", "-n", "-r", str(RATE), "-c", "1", "-b", "16", str(wav)] + recipe[0]
         + ["gain", "-n", PEAK_DB])


# Music: equal-tempered note numbers (MIDI) to hertz.
def _hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def _voice(path, start, length, notes, attack):
    """One voice: the (note, weight) partials mixed to mono, rising over the
    attack and dying away to the end, delayed by start seconds."""
    synth = ["synth", f"{length:.3f}"]
    for note, _weight in notes:
        synth += ["sine", f"{_hz(note):.2f}"]
    mix = ",".join(f"{k + 1}v{weight}" for k, (_note, weight) in enumerate(notes))
    _run(["sox", "-R", "-r", str(MUSIC_RATE), "-c", str(len(notes)), "-n", "-b", "16", str(path)]
         + synth + ["remix", mix, "fade", "h", f"{attack:.3f}", f"{length:.3f}",
                    f"{length - attack:.3f}",
            "pad", f"{start:.3f}"])


def _music(chords, beat, melody_seed, root_shift, path, scratch):
    """Pads holding each chord for four beats, a bass note under each and a
    sparse, soft bell melody drawn from the chord's notes. The voices are
    mixed into a take that runs past the loop's end; that tail is then mixed
    onto the start, so the last sample flows into the first."""
    bar = 4 * beat
    length = bar * len(chords)
    rng = random.Random(melody_seed)
    voices, jobs = [], []

    def add(start, seconds, notes, attack):
        voice = scratch / f"{path.stem}{len(voices)}.wav"
        jobs.append((voice, start, seconds, notes, attack))
        voices.append(voice)

    for k, chord in enumerate(chords):
        start = k * bar
        add(start, bar * 1.6, [(n + root_shift, 0.16) for n in chord]
            + [(n + 12 + root_shift, 0.03) for n in chord], bar * 0.45)
        add(start, bar * 1.3, [(chord[0] - 12 + root_shift, 0.3), (chord[0] + root_shift, 0.04)],
            beat * 0.6)
        for b in range(4):
            if rng.random() < 0.55:
                note = rng.choice(chord) + 12 + root_shift
                add(start + b * beat + rng.choice((0, beat / 2)), beat * 2.5,
                    [(note, 0.14), (note + 19, 0.015), (note + 24, 0.01)], 0.01)
    with ThreadPoolExecutor() as pool:
        list(pool.map(lambda job: _voice(*job), jobs))
    take = scratch / "take.wav"
    _run(["sox", "-R", "-m"] + [a for v in voices for a in ("-v", "1", str(v))] + [str(take)])
    head, tail = scratch / "head.wav", scratch / "tail.wav"
    _run(["sox", "-R", str(take), str(head), "trim", "0", f"{length:.3f}"])
    _run(["sox", "-R", str(take), str(tail), "trim", f"{length:.3f}"])
    _run(["sox", "-R", "-m", "-v", "1", str(head), "-v", "1", str(tail), "-b", "16", str(path),
          "trim", "0", f"{length:.3f}", "gain", "-n", PEAK_DB])


# Chords as note numbers: calm progressions of ten bars each.
MUSIC = {
    "mainmenu": ([[60, 64, 67, 71], [57, 60, 64, 67], [53, 57, 60, 64], [55, 59, 62, 67],
                  [52, 55, 59, 64], [57, 60, 64, 67], [50, 53, 57, 60], [55, 59, 62, 65],
                  [53, 57, 60, 64], [55, 59, 62, 67]], 1.0, 7, 0),
    "calmwater": ([[57, 60, 64, 67], [53, 57, 60, 64], [48, 52, 55, 59], [55, 59, 62, 67],
                   [57, 60, 64, 69], [50, 53, 57, 60], [52, 55, 59, 64], [53, 57, 60, 64],
                   [50, 53, 57, 62], [52, 56, 59, 64]], 0.95, 11, -2),
}


def write(assets):
    """Every effect and loop under sounds/, and "sounds.xml"."""
    folder = assets / FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as name:
        scratch = Path(name)
        def make_effect(serial, effect):
            wav = scratch / f"{effect}.wav"
            _effect(effect, wav, scratch)
            _encode(wav, folder / f"{effect}.ogg", serial)

        with ThreadPoolExecutor() as pool:
            list(pool.map(make_effect, range(1, len(EFFECTS) + 1), sorted(EFFECTS)))
        for serial, (track, (chords, beat, seed, shift)) in enumerate(sorted(MUSIC.items()), 100):
            wav = scratch / f"{track}.wav"
            _music(chords, beat, seed, shift, wav, scratch)
            _encode(wav, folder / f"{track}.ogg", serial)
    entries = [("music", {"id": "mainmenu", "loop": -1, "streamed": "true",
                          "name": FOLDER + "mainmenu"})]
    entries += [("music1", {"id": track, "loop": -1, "streamed": "true", "name": FOLDER + track})
                for track in ("mainmenu", "calmwater")]
    entries += [("sound", {"id": sound_id, "volume": "0.8", "streamed": "false",
                           "name": FOLDER + effect})
                for sound_id, effect in SOUNDS]
    xmlfile.write(assets / "sounds.xml", "sounds", entries)
