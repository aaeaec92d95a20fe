#!/usr/bin/env python3
"""Makes the BMP fixtures of tst_bmp once; the results are committed.

ImageMagick encodes the pictures; the variants it does not write (top-down
rows, RLE4, 8-bit without RLE, 16/32-bit without bit fields, the 40-byte
header with bit fields, the V4, 52-, 56- and 64-byte headers) are derived
from its output by rewriting headers or re-packing its pixels. Truncated and
corrupted copies follow. Run from anywhere: python3 make_fixtures.py
"""

import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CONVERT = "/usr/bin/convert"

# 5 x 3: an odd width pads every row, three rows tell top from bottom.
# tst_bmp.cpp holds the same pattern.
K, W, R, G, B = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255)
COLOUR = [[K, W, R, G, B],
          [W, K, K, W, R],
          [B, B, W, K, W]]
MONO = [[K if px != W else W for px in row] for row in COLOUR]


def ppm(rows):
    text = "P3\n%d %d\n255\n" % (len(rows[0]), len(rows))
    for row in rows:
        text += "  ".join("%d %d %d" % px for px in row) + "\n"
    return text


def magick(rows, *args):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "src.ppm")
        out = os.path.join(tmp, "out.bmp")
        with open(src, "w") as f:
            f.write(ppm(rows))
        subprocess.run([CONVERT, src, *args[:-1], args[-1] + ":" + out], check=True)
        with open(out, "rb") as f:
            return f.read()


class Bmp:
    """A BMP taken apart: info header, masks after it, palette, pixel data."""

    def __init__(self, data):
        self.offset = struct.unpack_from("<I", data, 10)[0]
        size = struct.unpack_from("<I", data, 14)[0]
        self.info = bytearray(data[14:14 + size])
        after = 14 + size
        self.masks = b""
        if size == 40 and self.compression == 3:
            self.masks = data[after:after + 12]
            after += 12
        self.palette = data[after:self.offset]
        self.pixels = data[self.offset:]

    @property
    def core(self):
        return len(self.info) == 12

    @property
    def width(self):
        return struct.unpack_from("<H" if self.core else "<i", self.info, 4)[0]

    @property
    def height(self):
        return struct.unpack_from("<H", self.info, 6)[0] if self.core else struct.unpack_from("<i", self.info, 8)[0]

    @height.setter
    def height(self, value):
        struct.pack_into("<i", self.info, 8, value)

    @property
    def bits(self):
        return struct.unpack_from("<H", self.info, 10 if self.core else 14)[0]

    @bits.setter
    def bits(self, value):
        struct.pack_into("<H", self.info, 14, value)

    @property
    def compression(self):
        return 0 if self.core else struct.unpack_from("<I", self.info, 16)[0]

    @compression.setter
    def compression(self, value):
        struct.pack_into("<I", self.info, 16, value)

    def set_size_image(self, value):
        struct.pack_into("<I", self.info, 20, value)

    def set_colours_used(self, value):
        struct.pack_into("<I", self.info, 32, value)

    def with_info_size(self, size):
        struct.pack_into("<I", self.info, 0, size)
        if size < len(self.info):
            del self.info[size:]
        else:
            self.info += bytes(size - len(self.info))
        return self

    def row_bytes(self):
        return (self.width * self.bits + 31) // 32 * 4

    def rows(self):
        n, h = self.row_bytes(), abs(self.height)
        return [self.pixels[i * n:(i + 1) * n] for i in range(h)]

    def encode(self):
        offset = 14 + len(self.info) + len(self.masks) + len(self.palette)
        body = bytes(self.info) + self.masks + self.palette + self.pixels
        return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, offset) + body


def top_down(data):
    bmp = Bmp(data)
    bmp.pixels = b"".join(reversed(bmp.rows()))
    bmp.height = -bmp.height
    return bmp.encode()


def nibbles(bmp):
    """The 4-bit pixel indices, bottom row first."""
    out = []
    for row in bmp.rows():
        out.append([(row[x // 2] >> (4 if x % 2 == 0 else 0)) & 15 for x in range(bmp.width)])
    return out


def to_8bit(data):
    bmp = Bmp(data)
    packed = b""
    for row in nibbles(bmp):
        line = bytes(row)
        packed += line + bytes(-len(line) % 4)
    bmp.bits = 8
    bmp.pixels = packed
    return bmp.encode()


def rle(rows, bits):
    """Runs where pixels repeat, absolute mode for three or more others."""
    out = bytearray()

    def pack(values):
        if bits == 8:
            data = bytes(values)
        else:
            padded = values + [0] * (len(values) % 2)
            data = bytes((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
        return data + bytes(len(data) % 2)

    for index, row in enumerate(rows):
        x = 0
        while x < len(row):
            run = 1
            while x + run < len(row) and row[x + run] == row[x]:
                run += 1
            if run >= 2:
                out += bytes((run, row[x] if bits == 8 else row[x] * 17))
                x += run
                continue
            end = x + 1
            while end < len(row) and (end + 1 >= len(row) or row[end] != row[end + 1]):
                end += 1
            literal = row[x:end]
            if len(literal) >= 3:
                out += bytes((0, len(literal))) + pack(literal)
            else:
                for value in literal:
                    out += bytes((1, value if bits == 8 else value << 4))
            x = end
        out += bytes((0, 1)) if index == len(rows) - 1 else bytes((0, 0))
    return bytes(out)


def rle_file(data, bits):
    bmp = Bmp(data)
    if bits == 8:
        indices = [list(row[:bmp.width]) for row in bmp.rows()]
    else:
        indices = nibbles(bmp)
    bmp.pixels = rle(indices, bits)
    bmp.bits = bits
    bmp.compression = 1 if bits == 8 else 2
    bmp.set_size_image(len(bmp.pixels))
    return bmp.encode()


def trim_palette(data, entries):
    bmp = Bmp(data)
    bmp.palette = bmp.palette[:entries * 4]
    bmp.set_colours_used(entries)
    return bmp.encode()


def without_masks(data, size=40):
    """A bit-field file as plain RGB: same pixels, the default layout."""
    bmp = Bmp(data).with_info_size(size)
    bmp.compression = 0
    return bmp.encode()


def masks_after_header(data):
    """A V5 bit-field file with a 40-byte header and the masks behind it."""
    bmp = Bmp(data)
    masks = bytes(bmp.info[40:52])
    bmp.with_info_size(40)
    bmp.masks = masks
    return bmp.encode()


def header_size(data, size):
    return Bmp(data).with_info_size(size).encode()


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    mono = magick(MONO, "-monochrome", "BMP3")
    pal4 = magick(COLOUR, "-type", "palette", "BMP3")
    rgb24 = magick(COLOUR, "-type", "truecolor", "BMP3")
    v5_565 = magick(COLOUR, "-define", "bmp:subtype=RGB565", "BMP")
    v5_555 = magick(COLOUR, "-define", "bmp:subtype=RGB555", "BMP")
    v5_32 = magick(COLOUR, "-alpha", "on", "BMP")
    v5_24 = magick(COLOUR, "-type", "truecolor", "BMP")
    os2_24 = magick(COLOUR, "-type", "truecolor", "BMP2")
    os2_4 = magick(COLOUR, "-type", "palette", "BMP2")
    rle8 = trim_palette(magick(COLOUR, "-type", "palette", "-compress", "RLE", "BMP3"), 16)
    pal8 = to_8bit(pal4)
    bf16 = masks_after_header(v5_565)
    rle4 = rle_file(pal4, 4)

    pictures = {
        "mono1.bmp": mono,
        "mono1-topdown.bmp": top_down(mono),
        "pal4.bmp": pal4,
        "pal4-topdown.bmp": top_down(pal4),
        "pal8.bmp": pal8,
        "pal8-topdown.bmp": top_down(pal8),
        "rle4.bmp": rle4,
        "rle8.bmp": rle8,
        "rle8-packed.bmp": rle_file(pal8, 8),
        "rgb16-555.bmp": without_masks(v5_555),
        "bf16-565.bmp": bf16,
        "bf16-565-topdown.bmp": top_down(bf16),
        "bf16-565-v5.bmp": v5_565,
        "rgb24.bmp": rgb24,
        "rgb24-topdown.bmp": top_down(rgb24),
        "rgb24-v5.bmp": v5_24,
        "rgb32.bmp": without_masks(v5_32),
        "bf32-v4.bmp": header_size(v5_32, 108),
        "bf32-v5.bmp": v5_32,
        "os2-24.bmp": os2_24,
        "os2-pal4.bmp": os2_4,
        "hdr52-bf16.bmp": header_size(v5_565, 52),
        "hdr56-bf32.bmp": header_size(v5_32, 56),
        "hdr56-pal4.bmp": header_size(pal4, 56),
        "os2v2-pal4.bmp": header_size(pal4, 64),
    }
    for name, data in pictures.items():
        write(name, data)

    # Broken copies.
    write("empty.bmp", b"")
    write("no-magic.bmp", b"MB" + rgb24[2:])
    write("cut-header.bmp", rgb24[:30])
    write("cut-palette.bmp", pal8[:14 + 40 + 10])
    write("cut-pixels.bmp", rgb24[:-5])
    write("cut-rle8.bmp", rle8[:Bmp(rle8).offset + 8])
    write("cut-rle4.bmp", rle4[:Bmp(rle4).offset + 6])


if __name__ == "__main__":
    main()
