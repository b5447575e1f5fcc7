#!/usr/bin/env python3
"""Writes the code tables that the code page 932, EUC-JP and ISO-2022-JP tests
check our converters against. Our own tables come from glibc's iconv, so these
come from somewhere else: Python's codec modules. Run once; the output is kept
in the repository and CI never needs Python.

    python3 tests/data/make-code-tables.py tests/data
"""
import os
import sys

NONE = "\ufffd"  # no character at this code (no codec here decodes to U+FFFD)


def cp932_table():
    lines = [
        "# Code page 932 as Python's cp932 codec decodes and encodes it.",
        "# 'single HH UUUU': a byte outside ASCII and the half-width katakana, and its character.",
        "# 'row HH ...': a lead byte, then the characters of the trail bytes 40-7E and 80-FC",
        "#   (188 of them, no separator); U+FFFD where the code decodes to nothing.",
        "# 'dup HHHH HHHH': a code whose character the encoder writes as the second code.",
    ]
    for b in [0x80, 0xA0, 0xFD, 0xFE, 0xFF]:
        try:
            c = bytes([b]).decode("cp932")
            lines.append("single %02X %04X" % (b, ord(c)))
        except UnicodeDecodeError:
            pass
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
    trails = [t for t in range(0x40, 0xFD) if t != 0x7F]
    dups = []
    for lead in leads:
        row = []
        for trail in trails:
            try:
                c = bytes([lead, trail]).decode("cp932")
            except UnicodeDecodeError:
                row.append(NONE)
                continue
            row.append(c)
            written = c.encode("cp932")
            if written != bytes([lead, trail]):
                dups.append("dup %02X%02X %s" % (lead, trail, written.hex().upper()))
        lines.append("row %02X %s" % (lead, "".join(row)))
    return lines + dups


def jis_table():
    lines = [
        "# The 94x94 JIS X 0208 set as Python's euc_jp codec decodes it (EUC bytes are the",
        "# JIS bytes with the high bit set); its iso2022_jp codec gives the same for every cell.",
        "# 'row HH ...': the first JIS byte, then the characters of the second bytes 21-7E",
        "#   (94 of them); U+FFFD where the pair decodes to nothing.",
    ]
    for j1 in range(0x21, 0x7F):
        row = []
        for j2 in range(0x21, 0x7F):
            try:
                c = bytes([j1 | 0x80, j2 | 0x80]).decode("euc_jp")
            except UnicodeDecodeError:
                c = NONE
            try:
                c2 = (b"\x1b$B" + bytes([j1, j2]) + b"\x1b(B").decode("iso2022_jp")
            except UnicodeDecodeError:
                c2 = NONE
            if c != c2:
                sys.exit("euc_jp and iso2022_jp differ at %02X%02X" % (j1, j2))
            row.append(c)
        lines.append("row %02X %s" % (j1, "".join(row)))
    return lines


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, lines in (("cp932-table.txt", cp932_table()), ("jisx0208-table.txt", jis_table())):
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
