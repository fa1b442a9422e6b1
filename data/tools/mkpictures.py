#!/usr/bin/env python3
"""Draws the medium's small pictures (16 x 16) into data/lib/pictures/icons/,
and the information window's logo and separator into data/lib/pictures/.

Icons (.ico) are 32-bit with a transparent background; pictures (.bmp) are
24-bit bitmaps on a light background. Each is drawn from a few strokes or a
letter of a tiny 5 x 7 font, so the files stay a few hundred bytes. Run it
again after changing a drawing; the files it writes are committed.
"""

import os
import struct
import sys

SIZE = 16

FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    ">": ["01000", "00100", "00010", "00001", "00010", "00100", "01000"],
}

BLACK = (0, 0, 0)
NAVY = (0, 0, 128)
RED = (200, 0, 0)
GREEN = (0, 128, 0)
PAPER = (236, 236, 236)


class Canvas:
    def __init__(self, background, width=SIZE, height=SIZE):
        self.width = width
        self.height = height
        self.pixels = [[background] * width for _ in range(height)]

    def dot(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def bar(self, x, y, width, height, colour):
        for row in range(y, y + height):
            for col in range(x, x + width):
                self.dot(col, row, colour)

    def letter(self, char, colour, slant=False, bold=False):
        """The letter doubled to 10 x 14, centred; slanted or thickened on request."""
        for row, line in enumerate(FONT[char]):
            shift = (3 - row) // 2 if slant else 0
            for col, bit in enumerate(line):
                if bit == "1":
                    width = 3 if bold else 2
                    self.bar(3 + col * 2 + shift, 1 + row * 2, width, 2, colour)


def write_bmp(path, canvas):
    width, height = canvas.width, canvas.height
    row_bytes = (width * 3 + 3) // 4 * 4  # rows are padded to four bytes
    padding = bytes(row_bytes - width * 3)
    data = b"".join(
        bytes(c for (r, g, b) in canvas.pixels[y] for c in (b, g, r)) + padding for y in reversed(range(height))
    )
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, row_bytes * height, 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


def write_ico(path, canvas):
    """canvas pixels are colours or None (transparent)."""
    xor = b"".join(
        bytes(c for p in canvas.pixels[y] for c in ((0, 0, 0, 0) if p is None else (p[2], p[1], p[0], 255)))
        for y in reversed(range(SIZE))
    )
    and_rows = []
    for y in reversed(range(SIZE)):
        bits = 0
        for x, p in enumerate(canvas.pixels[y]):
            if p is None:
                bits |= 1 << (15 - x)
        and_rows.append(struct.pack(">H", bits) + b"\0\0")  # rows padded to 32 bits
    mask = b"".join(and_rows)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as out:
        out.write(header + entry + image)


def letter_icon(char, colour, **style):
    canvas = Canvas(None)
    canvas.letter(char, colour, **style)
    return canvas


def lines_picture(starts_and_widths):
    canvas = Canvas(PAPER)
    for row, (x, width) in enumerate(starts_and_widths):
        canvas.bar(x, 2 + row * 3, width, 2, BLACK)
    return canvas


def drawings():
    under = letter_icon("U", BLACK)
    under.bar(2, 15, 12, 1, BLACK)
    strike = letter_icon("S", BLACK)
    strike.bar(1, 7, 14, 2, RED)
    fcolor = Canvas(PAPER)
    fcolor.letter("A", BLACK)
    fcolor.bar(1, 14, 14, 2, RED)
    arrow = Canvas(PAPER)
    for row in range(5):
        arrow.bar(3 + row, 6 + row, 10 - 2 * row, 1, BLACK)
    plain = Canvas(PAPER)
    plain.letter("P", NAVY)
    return {
        "fett.ico": letter_icon("F", BLACK, bold=True),
        "kursiv.ico": letter_icon("K", BLACK, slant=True),
        "under.ico": under,
        "strike.ico": strike,
        "alinks.bmp": lines_picture([(1, 14), (1, 9), (1, 12), (1, 7)]),
        "acenter.bmp": lines_picture([(1, 14), (4, 8), (2, 12), (5, 6)]),
        "arechts.bmp": lines_picture([(1, 14), (6, 9), (3, 12), (8, 7)]),
        "ablock.bmp": lines_picture([(1, 14), (1, 14), (1, 14), (1, 14)]),
        "plain.bmp": plain,
        "fcolor.bmp": fcolor,
        "arwdown.bmp": arrow,
        "root.ico": letter_icon("R", NAVY),
        "user.ico": letter_icon("U", NAVY),
        "verwend.ico": letter_icon("V", NAVY),
        "master.ico": letter_icon("M", NAVY),
        "slave.ico": letter_icon("S", NAVY),
        "calyea.ico": letter_icon("J", GREEN),
        "calauf.ico": letter_icon("A", GREEN),
        "calter.ico": letter_icon("T", GREEN),
        "calpro.ico": letter_icon("P", GREEN),
        "calalarm.ico": letter_icon("!", RED, bold=True),
        "calfur.ico": letter_icon(">", NAVY, bold=True),
    }


def logo():
    """The suite's name in navy letters, three times the font's size, on paper, 72 x 40."""
    canvas = Canvas(PAPER, 72, 40)
    for index, char in enumerate("VOXA"):
        for row, line in enumerate(FONT[char]):
            for col, bit in enumerate(line):
                if bit == "1":
                    canvas.bar(2 + index * 18 + col * 3, 4 + row * 3, 3, 3, NAVY)
    canvas.bar(2, 30, 68, 2, RED)
    return canvas


def separator():
    """A navy rule with a light edge above and a dark one below, 330 x 6."""
    canvas = Canvas(PAPER, 330, 6)
    canvas.bar(0, 0, 330, 1, (255, 255, 255))
    canvas.bar(0, 1, 330, 4, NAVY)
    canvas.bar(0, 5, 330, 1, (64, 64, 64))
    return canvas


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "lib", "pictures", "icons")
    os.makedirs(target, exist_ok=True)
    for name, canvas in drawings().items():
        path = os.path.join(target, name)
        (write_ico if name.endswith(".ico") else write_bmp)(path, canvas)
    pictures = os.path.dirname(os.path.normpath(target))
    os.makedirs(os.path.join(pictures, "logo"), exist_ok=True)
    write_bmp(os.path.join(pictures, "logo", "zazovur0100.bmp"), logo())
    write_bmp(os.path.join(pictures, "trenner.bmp"), separator())


if __name__ == "__main__":
    main()
