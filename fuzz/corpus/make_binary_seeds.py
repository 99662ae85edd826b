#!/usr/bin/env python3
"""Writes the hand-made binary seeds of the fuzz corpora (XLS, plain BIFF, WK1 and the
picture resources), which are easier to read here than as bytes. Run from any folder;
the text seeds are kept as they are."""
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    os.makedirs(os.path.join(here, target), exist_ok=True)
    with open(os.path.join(here, target, name), "wb") as f:
        f.write(data)


def record(kind, body):
    return struct.pack("<HH", kind, len(body)) + body


def cell(row, column, attribute_bytes):
    return struct.pack("<HH", row, column) + bytes(attribute_bytes)


# A plain BIFF2 stream: a text, an integer and a number.
biff2 = (record(0x0009, struct.pack("<HH", 2, 0x10)) + record(0x0000, struct.pack("<HHHH", 0, 2, 0, 2))
         + record(0x0004, cell(0, 0, 3) + b"\x04Time") + record(0x0002, cell(0, 1, 3) + struct.pack("<H", 1990))
         + record(0x0004, cell(1, 0, 3) + b"\x03pop") + record(0x0003, cell(1, 1, 3) + struct.pack("<d", 2.5))
         + record(0x000A, b""))
put("xls", "plain_biff2.xls", biff2)

# A BIFF8 workbook stream in a compound document: one sheet "Data" with a shared string,
# a number and an RK number.
sst = struct.pack("<II", 2, 2) + struct.pack("<H", 4) + b"\x00Time" + struct.pack("<H", 3) + b"\x00pop"
sheet = record(0x0809, struct.pack("<8H", 0x0600, 0x0010, 0, 0, 0, 0, 0, 0))
sheet += record(0x0200, struct.pack("<IIHHH", 0, 2, 0, 2, 0))
sheet += record(0x00FD, cell(0, 0, 2) + struct.pack("<I", 0))
sheet += record(0x0203, cell(0, 1, 2) + struct.pack("<d", 1990))
sheet += record(0x00FD, cell(1, 0, 2) + struct.pack("<I", 1))
sheet += record(0x027E, cell(1, 1, 2) + struct.pack("<I", (7 << 2) | 2))
sheet += record(0x000A, b"")
head = record(0x0809, struct.pack("<8H", 0x0600, 0x0005, 0, 0, 0, 0, 0, 0))
rest = record(0x00FC, sst) + record(0x000A, b"")
def boundsheet(at):
    return record(0x0085, struct.pack("<IBBBB", at, 0, 0, 4, 0) + b"Data")
at = len(head) + len(boundsheet(0)) + len(rest)
stream = head + boundsheet(at) + rest + sheet

n = 512
sectors = (len(stream) + n - 1) // n
sat = struct.pack("<ii", -3, -2) + b"".join(struct.pack("<i", 3 + i if i + 1 < sectors else -2) for i in range(sectors))
sat = sat.ljust(n, b"\xff")
header = bytearray(n)
header[0:8] = bytes([0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1])
header[28:31] = b"\xfe\xff\x09"
header[44:48] = struct.pack("<I", 1)
header[48:52] = struct.pack("<I", 1)
header[68:72] = struct.pack("<i", -2)
for i in range(109):
    header[76 + 4 * i:80 + 4 * i] = struct.pack("<i", 0 if i == 0 else -1)
directory = bytearray(n)
for i, c in enumerate("Workbook"):
    directory[2 * i] = ord(c)
directory[116:124] = struct.pack("<II", 2, len(stream))
put("xls", "compound_biff8.xls", bytes(header) + sat + bytes(directory) + stream.ljust(sectors * n, b"\0"))


# A WK1 file: BOF, labels, an integer, a number and a formula's value, end.
def wk1_record(kind, column, row, value):
    body = b"\xff" + struct.pack("<Hh", column, row) + value
    return struct.pack("<HH", kind, len(body)) + body
wk1 = (b"\x00\x00\x02\x00\x06\x04" + wk1_record(15, 0, 0, b"'Time\0") + wk1_record(13, 1, 0, struct.pack("<h", 2000))
       + wk1_record(14, 2, 0, struct.pack("<d", 2001)) + wk1_record(15, 0, 1, b"'x\0")
       + wk1_record(13, 1, 1, struct.pack("<h", -5)) + wk1_record(16, 2, 1, struct.pack("<d", 7.5) + b"f")
       + b"\x01\x00\x00\x00")
put("wk1", "cells.wk1", wk1)


# Pictures: a 2 x 2 bitmap at 24 bits, a 1-bit icon group of one 16 x 16 image, and a
# cursor group of one 32 x 32 image.
def dib(width, height, bits, rows, palette=b""):
    colours = len(palette) // 4
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colours, 0) + palette + rows
put("language_resources", "bitmap24.bin", dib(2, 2, 24, (b"\x00\x00\xff\xff\x00\x00\x00\x00") * 2))

def group(kind, side):
    palette = b"\x00\x00\x00\x00\xff\xff\xff\x00"
    row = 4 * ((side + 31) // 32)
    image = dib(side, 2 * side, 1, bytes([0x55] * row * side) + bytes(row * side), palette)
    entry = struct.pack("<BBBBHHII", side, side, 2, 0, 1 if kind == 1 else 3, 1 if kind == 1 else 4, len(image), 22)
    return struct.pack("<HHH", 0, kind, 1) + entry + image
put("language_resources", "icon_group.bin", group(1, 16))
put("language_resources", "cursor_group.bin", group(2, 32))
