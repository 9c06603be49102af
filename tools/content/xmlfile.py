"""Writes the small XML files the game reads: one root, child elements with
attributes in the given order, UTF-8, LF line ends."""

from pathlib import Path
from xml.sax.saxutils import quoteattr


def element(name, attributes, indent="  "):
    pairs = "".join(f" {key}={quoteattr(str(value))}" for key, value in attributes.items())
    return f"{indent}<{name}{pairs}/>"


def write(path, root, children, root_attributes=None):
    """children: (name, attributes) pairs, or ready-made lines of text."""
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             element(root, root_attributes or {}, "")[:-2] + ">"]
    for child in children:
        lines.append(child if isinstance(child, str) else element(*child))
    lines.append(f"</{root}>")
    path = Path(path)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(("\n".join(lines) + "\n").encode("utf-8"))
