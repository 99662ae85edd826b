#!/usr/bin/env python3
"""Writes the work-in-progress animation: a rhombus turning about its upright axis, as a
looping GIF with a transparent background, byte for byte the same on every build.

usage: make_rhombus_animation.py OUT.gif
"""
import math
import os
import sys

SIZE = 48
FRAMES = 16
DELAY = 6  # hundredths of a second per frame
# index 0 is the transparent background
PALETTE = [(255, 255, 255), (32, 84, 160), (120, 168, 224), (24, 40, 72)]


def frame_pixels(step):
    """Pixels of one frame, row by row: the rhombus narrows and widens as it turns, its
    face dark on one side of the turn and light on the other, with a dark rim."""
    angle = 2 * math.pi * step / FRAMES
    half_w = (SIZE / 2 - 4) * abs(math.cos(angle))
    half_h = SIZE / 2 - 4
    face = 1 if math.cos(angle) >= 0 else 2
    c = (SIZE - 1) / 2
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            dy = abs(y - c) / half_h
            if dy > 1:
                pixels.append(0)
                continue
            reach = half_w * (1 - dy)
            dx = abs(x - c)
            if dx > reach + 0.5:
                pixels.append(0)
            elif dx > reach - 1.0 or dy > 1 - 1.5 / half_h:
                pixels.append(3)
            else:
                pixels.append(face)
    return pixels


def lzw_codes(pixels):
    """Uncompressed LZW for a 2-bit code size: a clear code before every two pixels keeps
    the decoder's table from growing, so every code is 3 bits wide for any reader."""
    clear, end = 4, 5
    codes = []
    for i, p in enumerate(pixels):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    return codes


def pack(codes, width=3):
    out = bytearray()
    acc = bits = 0
    for code in codes:
        acc |= code << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif():
    out = bytearray(b"GIF89a")
    out += SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little")
    out += bytes([0x80 | 0x01, 0, 0])  # global table of 4 colours
    for r, g, b in PALETTE:
        out += bytes([r, g, b])
    # loop for ever
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for step in range(FRAMES):
        # disposal 2 (back to the background), transparent index 0
        out += b"\x21\xF9\x04" + bytes([0x09]) + DELAY.to_bytes(2, "little") + b"\x00\x00"
        out += b"\x2C" + (0).to_bytes(2, "little") * 2 + SIZE.to_bytes(2, "little") * 2 + b"\x00"
        out += b"\x02" + sub_blocks(pack(lzw_codes(frame_pixels(step))))
    out += b"\x3B"
    return bytes(out)


def main():
    target = sys.argv[1]
    os.makedirs(os.path.dirname(target) or ".", exist_ok=True)
    data = gif()
    old = open(target, "rb").read() if os.path.exists(target) else None
    if old != data:
        with open(target, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
