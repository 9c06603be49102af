#!/usr/bin/env python3
"""Measures what the game costs while it stands still. The scripted test
program (build/bin/orvane_scripted) starts the game headless (the offscreen
driver) and under Xvfb, takes it to the main menu, to the level map and then to
a board at rest, and for each this prints the share of one core that the game
used, the frames it ran per second and, where the program counts them, those
that drew a new picture and those of them that drew all of it, and its
resident memory. Under Xvfb the X server's own share is
printed too. Everything runs on Mesa's software renderer with OpenAL's null
backend, in a player folder of its own; the game plays full screen, as it
starts by default, on a screen of its own size.

    tools/measure_rest.py [--build build] [--seconds 10] [--modes headless,xvfb]
                          [--beside COMMAND]

--beside starts another program under the same Xvfb after the game and
measures it the same way over the same time, for comparison.

Other work on the machine disturbs the shares: the load average is printed
before and after; the frame counts are not disturbed.
"""

import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LOG = "data/Halvard Games/Orvane/logfile.txt"
MARK = re.compile(r"Scripted run: frames (\d+)(?: drawn (\d+))?(?: whole (\d+))?")
# The map's first place, where the first city's levels are played.
MAP_FIRST_PLACE = "128 292"
# After the deal the free-tiles picture fades in (1 s), stays (5 s) and fades
# out (1 s); the board is at rest after that.
BOARD_SETTLES = 8
# The map's first tip comes 1.5 s after it shows, and flies in.
MAP_SETTLES = 4
# Out of the way of the map's places and buttons, and of the board's tiles.
MOUSE_AWAY = "1010 740"
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
# The windows of rest, in the order the script reaches them.
SCREENS = ("main menu", "level map", "board at rest")


def button_centre(screen_file, name):
    """The middle of a button of a screen description, as "x y"."""
    for element in ElementTree.parse(ROOT / "assets" / screen_file).iter("object"):
        if element.get("name") == name:
            x, y, width, height = (int(v) for v in element.get("rect").split("."))
            return f"{x + width // 2} {y + height // 2}"
    sys.exit(f"measure_rest: no {name} in {screen_file}")


def game_script(seconds):
    """To the main menu, a window of rest there, then to the level map and a
    window of rest there, then to the 144-tile level of the first city, past
    its help page, and a window of rest on the board."""
    window = f"frames\nwait {seconds}\nframes\n"
    return (
        "player tester\nwait 1\nclick 512 384\nwait screen 5\nwait still\nwait 3\n"
        + window
        + "timeout 60\nclick "
        + button_centre("ui/mainmenu.xml", "main_play")
        + f"\nwait screen -1\nwait still\nmove {MOUSE_AWAY}\nwait {MAP_SETTLES}\n"
        + window
        + "seed 5\nlevel 0 5\nwait screen 4\nwait still\n"
        f"wait board 3\nwait modal 333\nclick 512 616\nwait nomodal\nmove {MOUSE_AWAY}\n"
        f"wait calm\nwait {BOARD_SETTLES}\n" + window + "quit\n"
    )


class Sample:
    """A process's processor time and resident memory at one moment."""

    def __init__(self, pid):
        self.wall = time.monotonic()
        with open(f"/proc/{pid}/stat") as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        # utime and stime: fields 14 and 15 of the whole line.
        self.cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
        self.rss_mb = 0.0
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    self.rss_mb = int(line.split()[1]) / 1024


def share(first, last):
    return 100.0 * (last.cpu - first.cpu) / (last.wall - first.wall)


def row(mode, screen, first, last, frames=None, drawn=None, whole=None, server=None):
    seconds = last.wall - first.wall
    cells = [f"{mode:<9}", f"{screen:<14}", f"{share(first, last):8.1f}"]
    cells.append(f"{frames / seconds:9.1f}" if frames is not None else f"{'-':>9}")
    cells.append(f"{drawn / seconds:8.1f}" if drawn is not None else f"{'-':>8}")
    cells.append(f"{whole / seconds:8.1f}" if whole is not None else f"{'-':>8}")
    cells.append(f"{last.rss_mb:7.0f}")
    cells.append(f"{share(*server):8.1f}" if server else f"{'-':>8}")
    print("  ".join(cells), flush=True)


def start_xvfb():
    """An Xvfb of its own on a free display; the process and its display."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=(write,),
        stderr=subprocess.DEVNULL,
    )
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        sys.exit("measure_rest: Xvfb did not start")
    return server, ":" + display


def run_game(build, mode, seconds, display, server):
    """Plays the script and prints a row for each window of rest."""
    with tempfile.TemporaryDirectory(prefix="measure_rest_") as folder:
        script = Path(folder) / "script.txt"
        script.write_text(game_script(seconds))
        env = dict(os.environ, ALSOFT_DRIVERS="null", LIBGL_ALWAYS_SOFTWARE="1",
                   XDG_DATA_HOME=str(Path(folder) / "data"), XDG_RUNTIME_DIR=folder)
        env["SDL_VIDEODRIVER"] = "offscreen" if mode == "headless" else "x11"
        if display:
            env["DISPLAY"] = display
        game = subprocess.Popen([str(build / "bin" / "orvane_scripted"), str(script)], cwd=ROOT,
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log = Path(folder) / LOG
        marks, seen = [], 0
        while game.poll() is None:
            text = log.read_text(errors="replace") if log.exists() else ""
            for match in list(MARK.finditer(text))[seen:]:
                seen += 1
                marks.append((match, Sample(game.pid), Sample(server.pid) if server else None))
            time.sleep(0.01)
        if game.returncode != 0 or len(marks) != 2 * len(SCREENS):
            tail = log.read_text(errors="replace")[-2000:] if log.exists() else ""
            sys.exit(f"measure_rest: the {mode} run ended with {game.returncode}\n{tail}")
    for i, screen in enumerate(SCREENS):
        start, end = marks[2 * i], marks[2 * i + 1]
        counts = [int(end[0].group(g)) - int(start[0].group(g)) if end[0].group(g) else None
                  for g in (1, 2, 3)]
        row(mode, screen, start[1], end[1], *counts,
            server=(start[2], end[2]) if server else None)


def run_beside(command, seconds, display, server):
    env = dict(os.environ, DISPLAY=display, LIBGL_ALWAYS_SOFTWARE="1")
    other = subprocess.Popen(shlex.split(command), env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    time.sleep(5)  # started and settled
    first, first_server = Sample(other.pid), Sample(server.pid)
    time.sleep(seconds)
    last, last_server = Sample(other.pid), Sample(server.pid)
    other.terminate()
    other.wait()
    row("xvfb", Path(shlex.split(command)[0]).name[:14], first, last,
        server=(first_server, last_server))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--seconds", type=float, default=10, help="length of each window")
    parser.add_argument("--modes", default="headless,xvfb")
    parser.add_argument("--beside", help="another program to measure under the same Xvfb")
    args = parser.parse_args()
    build = (ROOT / args.build).resolve()
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
    print("mode       screen          cpu %core  frames/s  drawn/s  whole/s  RSS MB  X cpu %",
          flush=True)
    for mode in args.modes.split(","):
        server, display = start_xvfb() if mode == "xvfb" else (None, None)
        try:
            run_game(build, mode, args.seconds, display, server)
            if server and args.beside:
                run_beside(args.beside, args.seconds, display, server)
        finally:
            if server:
                server.terminate()
                server.wait()
    print(f"load average {os.getloadavg()[0]:.1f}", flush=True)


if __name__ == "__main__":
    main()
