#!/usr/bin/env python3
"""Writes the BMP fixtures of the platform tests: every variant the decoder reads, all
showing one 7 x 5 picture, and malformed files that must be refused.

The palette's channel values (0x00, 0x08, 0x10, 0x18, 0xE7, 0xEF, 0xF7, 0xFF) widen back
exactly from 5 and from 6 bits, so every variant decodes to the same colours.
Run from anywhere: python3 tests/data/bmp/make_fixtures.py
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 7, 5
LEVELS = [0x00, 0x08, 0x10, 0x18, 0xE7, 0xEF, 0xF7, 0xFF]
# (r, g, b) of 16 entries; entry 0 must differ from the others' first bytes.
PALETTE = [(LEVELS[i % 8], LEVELS[(i * 3 + 1) % 8], LEVELS[(i * 5 + 2) % 8]) for i in range(16)]


def index(x, y, colours):
    return (x + 2 * y) % 16 if colours > 2 else (x + y) % 2


def colour(x, y, colours):
    return PALETTE[index(x, y, colours)]


def file_header(total, offset):
    return b"BM" + struct.pack("<IHHI", total, 0, 0, offset)


def info_header(size, width, height, bits, compression=0, image=0, used=0, masks=None):
    h = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image, 2835,
                    2835, used, 0)
    if size >= 52:
        h += struct.pack("<III", *(masks or (0, 0, 0)))
    if size >= 56:
        h += struct.pack("<I", 0)
    if size >= 108:
        h += struct.pack("<I", 0x73524742) + b"\0" * 36 + struct.pack("<III", 0, 0, 0)
    if size >= 124:
        h += struct.pack("<IIII", 4, 0, 0, 0)
    assert len(h) == size, (len(h), size)
    return h


def pad(row):
    return row + b"\0" * ((4 - len(row) % 4) % 4)


def palette_bytes(count, entry=4):
    out = b""
    for r, g, b in PALETTE[:count]:
        out += bytes([b, g, r]) + (b"\0" if entry == 4 else b"")
    return out


def pack_indices(indices, bits):
    out, acc, n = bytearray(), 0, 0
    for i in indices:
        acc = (acc << bits) | i
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def rows(top_down, make_row):
    order = range(H) if top_down else range(H - 1, -1, -1)
    return b"".join(pad(make_row(y)) for y in order)


def paletted(bits, header=40, top_down=False, used=0, core=False):
    colours = 2 if bits == 1 else 16
    count = used or (1 << bits)
    pal = palette_bytes(min(count, 16) if count <= 16 else 16, 3 if core else 4)
    pal += (b"\0" * (3 if core else 4)) * (count - min(count, 16))
    data = rows(top_down, lambda y: pack_indices([index(x, y, colours) for x in range(W)], bits))
    if core:
        hdr = struct.pack("<IHHHH", 12, W, H, 1, bits)
    else:
        hdr = info_header(header, W, -H if top_down else H, bits, used=used)
    offset = 14 + len(hdr) + len(pal)
    return file_header(offset + len(data), offset) + hdr + pal + data


def truecolor(bits, encode, header=40, compression=0, masks=None, top_down=False, core=False,
              masks_after=False):
    def row(y):
        return b"".join(encode(*colour(x, y, 16)) for x in range(W))
    data = rows(top_down, row)
    if core:
        hdr = struct.pack("<IHHHH", 12, W, H, 1, bits)
    else:
        hdr = info_header(header, W, -H if top_down else H, bits, compression,
                          masks=masks if not masks_after else None)
    extra = struct.pack("<III", *masks) if masks_after else b""
    offset = 14 + len(hdr) + len(extra)
    return file_header(offset + len(data), offset) + hdr + extra + data


def rle(bits):
    """RLE8 or RLE4 of the picture: a run for the first two pixels of each row when they
    match, absolute runs for the rest (odd lengths, so the padding is exercised)."""
    out = bytearray()
    for y in range(H - 1, -1, -1):
        idx = [index(x, y, 16) for x in range(W)]
        if bits == 8:
            out += bytes([2, idx[0]]) if idx[0] == idx[1] else bytes([1, idx[0], 1, idx[1]])
            rest = idx[2:]  # five pixels: absolute, padded to an even byte count
            out += bytes([0, len(rest)] + rest) + b"\0"
        else:
            out += bytes([1, idx[0] << 4, 1, idx[1] << 4])
            rest = idx[2:]  # five nibbles in three bytes, padded to four
            out += bytes([0, len(rest)]) + pack_indices(rest + [0], 4) + b"\0"
        out += b"\0\0"
    out += b"\0\1"
    hdr = info_header(40, W, H, bits, 1 if bits == 8 else 2, image=len(out))
    pal = palette_bytes(16)
    if bits == 8:
        pal += b"\0\0\0\0" * 240
    offset = 14 + len(hdr) + len(pal)
    return file_header(offset + len(out), offset) + hdr + pal + bytes(out)


def c555(r, g, b):
    return struct.pack("<H", (r >> 3) << 10 | (g >> 3) << 5 | b >> 3)


def c565(r, g, b):
    return struct.pack("<H", (r >> 3) << 11 | (g >> 2) << 5 | b >> 3)


def bgr(r, g, b):
    return bytes([b, g, r])


def bgrx(r, g, b):
    return bytes([b, g, r, 0x80])


def rgbx(r, g, b):  # masks 0xFF, 0xFF00, 0xFF0000: red in the lowest byte
    return bytes([r, g, b, 0])


def c101010(r, g, b):  # 10 bits per channel, each 8-bit value widened by replication
    w = lambda v: v << 2 | v >> 6
    return struct.pack("<I", w(r) << 20 | w(g) << 10 | w(b))


GOOD = {
    "pal1.bmp": paletted(1),
    "pal4.bmp": paletted(4),
    "pal8.bmp": paletted(8),
    "pal8_used16.bmp": paletted(8, used=16),
    "pal8_topdown_v5.bmp": paletted(8, header=124, top_down=True),
    "rle8.bmp": rle(8),
    "rle4.bmp": rle(4),
    "rgb16_555.bmp": truecolor(16, c555),
    "bf16_565.bmp": truecolor(16, c565, compression=3, masks=(0xF800, 0x07E0, 0x001F),
                              masks_after=True),
    "bf16_555_v4.bmp": truecolor(16, c555, header=108, compression=3,
                                 masks=(0x7C00, 0x03E0, 0x001F)),
    "rgb24.bmp": truecolor(24, bgr),
    "rgb24_topdown.bmp": truecolor(24, bgr, top_down=True),
    "rgb32.bmp": truecolor(32, bgrx),
    "bf32_rgbx_v5.bmp": truecolor(32, rgbx, header=124, compression=3,
                                  masks=(0xFF, 0xFF00, 0xFF0000)),
    "bf32_101010_v4.bmp": truecolor(32, c101010, header=108, compression=3,
                                    masks=(0x3FF00000, 0xFFC00, 0x3FF)),
    "core1.bmp": paletted(1, core=True),
    "core8.bmp": paletted(8, core=True),
    "core24.bmp": truecolor(24, bgr, core=True),
}


def patch(data, offset, fmt, value):
    b = bytearray(data)
    struct.pack_into(fmt, b, offset, value)
    return bytes(b)


def rle_file(bits, stream, width=W, height=H, colours=16):
    hdr = info_header(40, width, height, bits, 1 if bits == 8 else 2, image=len(stream),
                      used=colours)
    pal = palette_bytes(colours)
    offset = 14 + len(hdr) + len(pal)
    return file_header(offset + len(stream), offset) + hdr + pal + stream


pal8 = GOOD["pal8.bmp"]
rgb24 = GOOD["rgb24.bmp"]
BAD = {
    "empty.bmp": b"",
    "signature.bmp": b"XM" + pal8[2:],
    "truncated_header.bmp": pal8[:30],
    "truncated_palette.bmp": pal8[:14 + 40 + 100],
    "truncated_pixels.bmp": rgb24[:len(rgb24) - 7],
    "header_size_41.bmp": patch(rgb24, 14, "<I", 41),
    "header_size_0.bmp": patch(rgb24, 14, "<I", 0),
    "header_size_huge.bmp": patch(rgb24, 14, "<I", 0x7FFFFFFF),
    "width_zero.bmp": patch(rgb24, 18, "<i", 0),
    "width_negative.bmp": patch(rgb24, 18, "<i", -7),
    "height_zero.bmp": patch(rgb24, 22, "<i", 0),
    "height_min.bmp": patch(rgb24, 22, "<i", -0x80000000),
    "size_absurd.bmp": patch(patch(rgb24, 18, "<i", 100000), 22, "<i", 100000),
    "size_too_many_pixels.bmp": patch(patch(rgb24, 18, "<i", 30000), 22, "<i", 30000),
    "bits_7.bmp": patch(rgb24, 28, "<H", 7),
    "compression_jpeg.bmp": patch(rgb24, 30, "<I", 4),
    "rle8_on_4_bits.bmp": patch(GOOD["rle8.bmp"], 28, "<H", 4),
    "rle_top_down.bmp": patch(GOOD["rle8.bmp"], 22, "<i", -H),
    "offset_past_end.bmp": patch(rgb24, 10, "<I", len(rgb24) + 10),
    "offset_far.bmp": patch(rgb24, 10, "<I", 0xFFFFFFF0),
    # Four palette entries, but pixel indices up to 15.
    "palette_index_past.bmp": patch(pal8, 46, "<I", 4),
    "rle8_index_past.bmp": rle_file(8, bytes([3, 9, 0, 0, 0, 1]), colours=4),
    "rle8_run_past_row.bmp": rle_file(8, bytes([8, 1, 0, 0, 0, 1])),
    "rle8_absolute_past_row.bmp": rle_file(8, bytes([5, 1, 0, 3, 1, 2, 3, 0, 0, 1])),
    "rle8_rows_past_end.bmp": rle_file(8, bytes([0, 0] * 5 + [1, 1, 0, 1])),
    "rle8_delta_past.bmp": rle_file(8, bytes([0, 2, 9, 0, 1, 1, 0, 1])),
    "rle8_no_end.bmp": rle_file(8, bytes([7, 1, 0, 0, 7, 2])),
    "rle8_cut_absolute.bmp": rle_file(8, bytes([0, 5, 1, 2])),
    "rle4_run_past_row.bmp": rle_file(4, bytes([9, 0x12, 0, 0, 0, 1])),
    "bitfields_gap.bmp": truecolor(16, c565, compression=3, masks=(0xF00F, 0x07E0, 0x0010),
                                   masks_after=True),
    "bitfields_16_wide_mask.bmp": truecolor(16, c565, compression=3,
                                            masks=(0x1F800, 0x07E0, 0x001F), masks_after=True),
    "bitfields_on_24.bmp": patch(rgb24, 30, "<I", 3),
}


def main():
    for folder, files in (("good", GOOD), ("bad", BAD)):
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        for name, data in files.items():
            with open(os.path.join(HERE, folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
