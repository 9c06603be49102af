#!/usr/bin/env python3
"""Measures how soon the game shows itself. Under an Xvfb of its own
(1024x768, Mesa's software renderer, OpenAL's null backend, a fresh player
folder each run) it starts build/bin/orvane and polls the screen every 20 ms:
it prints the time from exec to the first mapped window and to the first
picture (the screen's mean brightness past 1 %), and the start-up stages the
game logged in its last run.

    tools/measure_start.py [--build build] [--runs 5] [--beside COMMAND]

--beside starts another program under the same Xvfb the same number of times
and measures it the same way, for comparison.

Other work on the machine stretches the times: the load average is printed
before and after.
"""

import argparse
import ctypes
import os
import shlex
import statistics
import subprocess
import tempfile
import time
from pathlib import Path

from measure_rest import LOG, ROOT, start_xvfb

POLL = 0.02
# Past this share of full brightness the screen shows a picture.
FIRST_PICTURE = 0.01
GIVE_UP = 20.0
IS_VIEWABLE = 2
Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)
STAGE_MARK = "Start-up: "


class XImage(ctypes.Structure):
    # The leading members of Xlib's XImage, as far as they are read.
    _fields_ = [(name, ctypes.c_int) for name in ("width", "height", "xoffset", "format")] + [
        ("data", ctypes.c_void_p)] + [(name, ctypes.c_int) for name in (
            "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad", "depth",
            "bytes_per_line", "bits_per_pixel")]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [(name, ctypes.c_int) for name in ("x", "y", "width", "height", "border_width",
                                                  "depth")] + [
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
        ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
        ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
        ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
        ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
        ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
        ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class Screen:
    """The root window of an X display: its mapped windows and its brightness."""

    ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)

    def __init__(self, display):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        # A window may go between the query and the look at it: not fatal.
        self.ignore = self.ERROR_HANDLER(lambda display, event: 0)
        self.x.XSetErrorHandler(self.ignore)
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit(f"measure_start: cannot open {display}")
        self.root = self.x.XDefaultRootWindow(self.display)

    def any_window_mapped(self):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        if not self.x.XQueryTree(self.display, self.root, ctypes.byref(root),
                                 ctypes.byref(parent), ctypes.byref(children),
                                 ctypes.byref(count)):
            return False
        mapped = False
        for i in range(count.value):
            attributes = XWindowAttributes()
            if (self.x.XGetWindowAttributes(self.display, children[i], ctypes.byref(attributes))
                    and attributes.map_state == IS_VIEWABLE):
                mapped = True
                break
        if children:
            self.x.XFree(children)
        return mapped

    def brightness(self):
        """The mean of the red, green and blue channels over the screen, 0 to 1."""
        image = self.x.XGetImage(self.display, self.root, 0, 0, 1024, 768, ALL_PLANES, Z_PIXMAP)
        if not image:
            return 0.0
        picture = image.contents
        size = picture.bytes_per_line * picture.height
        data = ctypes.string_at(picture.data, size)
        self.x.XDestroyImage(image)
        # 32 bits a pixel, blue, green, red and a padding byte.
        total = sum(data[0::4]) + sum(data[1::4]) + sum(data[2::4])
        return total / (3 * 255 * (size // 4))


def stages(folder):
    """The start-up lines of the game's log, without their dates."""
    log = Path(folder) / LOG
    text = log.read_text(errors="replace") if log.exists() else ""
    return [line.split(STAGE_MARK, 1)[1] for line in text.splitlines() if STAGE_MARK in line]


def run_once(command, env, screen, folder):
    """Exec to the first mapped window and to the first picture, in ms (None when never)."""
    env = dict(env, XDG_DATA_HOME=str(Path(folder) / "data"),
               XDG_CONFIG_HOME=str(Path(folder) / "config"), XDG_RUNTIME_DIR=folder)
    started = time.monotonic()
    program = subprocess.Popen(command, cwd=ROOT, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    window = picture = None
    while picture is None and time.monotonic() - started < GIVE_UP and program.poll() is None:
        now = (time.monotonic() - started) * 1000
        if window is None and screen.any_window_mapped():
            window = now
        if window is not None and screen.brightness() > FIRST_PICTURE:
            picture = now
        time.sleep(POLL)
    program.terminate()
    try:
        program.wait(5)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    time.sleep(0.5)  # the screen back to black
    return window, picture


def median(values):
    known = [v for v in values if v is not None]
    return f"{statistics.median(known):6.0f}" if known else f"{'-':>6}"


def measure(name, command, env, runs, screen):
    """Prints the medians and each run's figures; answers the last run's stages."""
    windows, pictures = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory(prefix="measure_start_") as folder:
            window, picture = run_once(command, env, screen, folder)
            last_stages = stages(folder)
        windows.append(window)
        pictures.append(picture)
    cells = lambda values: " ".join(f"{v:.0f}" if v is not None else "-" for v in values)
    print(f"{name:<16} window {median(windows)} ms ({cells(windows)})", flush=True)
    print(f"{'':<16} picture {median(pictures)} ms ({cells(pictures)})", flush=True)
    return last_stages


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build folder")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--beside", help="another program to measure under the same Xvfb")
    args = parser.parse_args()
    game = (ROOT / args.build).resolve() / "bin" / "orvane"
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
    server, display = start_xvfb()
    try:
        screen = Screen(display)
        env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null", LIBGL_ALWAYS_SOFTWARE="1",
                   SDL_VIDEODRIVER="x11")
        for line in measure("orvane", [str(game)], env, args.runs, screen):
            print(f"{'':<16} {line}", flush=True)
        if args.beside:
            command = shlex.split(args.beside)
            measure(Path(command[0]).name[:16], command, env, args.runs, screen)
    finally:
        server.terminate()
        server.wait()
    print(f"load average {os.getloadavg()[0]:.1f}", flush=True)


if __name__ == "__main__":
    main()
