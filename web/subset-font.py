#!/usr/bin/python3
"""Cuts the game's font down to the characters the browser build can show, so the page loads
0.7 MB of font instead of 5 MB.

    subset-font.py SOURCE-ROOT FONT OUTPUT

Kept: printable ASCII; every character of the game's own texts (the resources' JSON files and
the Chinese literals of the C++ sources); the 3755 common hanzi of GB2312 level 1 and the usual
Chinese punctuation, for texts that come from outside (the Android side, HTTP answers). Glyph
shaping tables and hints stay, so text is laid out and drawn as on the desktop.
"""
import glob
import os
import sys

from fontTools import subset


def characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for pattern in ("assets/**/*.json", "game/**/*.cpp", "game/**/*.h", "engine/**/*.cpp", "app/**/*.cpp"):
        for name in glob.glob(os.path.join(root, pattern), recursive=True):
            with open(name, encoding="utf-8", errors="ignore") as f:
                chars.update(ch for ch in f.read() if ord(ch) > 0x7F)
    for hi in range(0xB0, 0xD8):
        for lo in range(0xA1, 0xFF):
            try:
                chars.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    chars.update("、。，！？：；“”‘’（）《》【】…—·～￥")
    return chars


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    root, font, output = sys.argv[1:]
    chars = characters(root)
    options = subset.Options()
    options.layout_features = ["*"]
    options.font_number = 0
    options.drop_tables += ["FFTM"]
    face = subset.load_font(font, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text="".join(sorted(chars)))
    subsetter.subset(face)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    subset.save_font(face, output + ".part", options)
    os.replace(output + ".part", output)
    print(f"subset-font: {len(chars)} characters, {os.path.getsize(output) // 1024} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
