#!/usr/bin/env python3
"""Writes a copy of a TrueType font under another family and style name.

Usage: bold-face.py SOURCE.ttf DEST.ttf FAMILY STYLE

The Tahoma bold face that Wine ships carries the regular face's outlines
(only its advances are wider), so text asked for in bold Tahoma draws in
regular weight. The Wine wrapper puts a true bold sans face (the nearest in
width at hand) in the prefix under the name "Tahoma" "Bold"; its higher
version makes Wine load it in place of its own. Only the name table changes; the other tables are copied.
"""
import struct
import sys


def name_table(family, style):
    names = {1: family, 2: style, 3: f"{family} {style} (test prefix)", 4: f"{family} {style}",
             6: f"{family}-{style}".replace(" ", "")}
    records, strings = [], b""
    for name_id in sorted(names):
        data = names[name_id].encode("utf-16-be")
        # Windows platform, Unicode BMP, US English.
        records.append(struct.pack(">6H", 3, 1, 0x409, name_id, len(data), len(strings)))
        strings += data
    header = struct.pack(">3H", 0, len(records), 6 + 12 * len(records))
    return header + b"".join(records) + strings


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


def main():
    source, dest, family, style = sys.argv[1:5]
    font = open(source, "rb").read()
    version, count = struct.unpack(">IH", font[:6])
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * i:28 + 16 * i])
        tables[tag] = bytearray(font[offset:offset + length])
    tables[b"name"] = bytearray(name_table(family, style))
    if b"head" in tables:
        tables[b"head"][8:12] = b"\0\0\0\0"  # checkSumAdjustment, set below

    tags = sorted(tables)
    power = 1
    while power * 2 <= len(tags):
        power *= 2
    directory = struct.pack(">IHHHH", version, len(tags), power * 16, power.bit_length() - 1,
                            len(tags) * 16 - power * 16)
    offset = 12 + 16 * len(tags)
    body = b""
    for tag in tags:
        data = bytes(tables[tag])
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    out = bytearray(directory + body)
    if b"head" in tables:
        head = 12 + 16 * len(tags) + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[:tags.index(b"head")])
        out[head + 8:head + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF)
    open(dest, "wb").write(out)


if __name__ == "__main__":
    main()
