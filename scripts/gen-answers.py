#!/usr/bin/env python3
"""Writes tests/data/system-answers.txt, the answers that the Win32 text and
version functions give and that our Linux stand-ins must give too. Both
builds check their functions against it: the Linux build its stand-ins, the
Windows build the system's own functions under Wine.

The single-byte code pages and the upper-casing come from the project's own
tables (src/platform/CodePageTables.inc, src/platform/UpperTable.inc); the
rest are the documented rules written out below: strict UTF-8, a sample of
the double-byte pages, the version information of the PE fixtures (from
their resource scripts in tests/data/pe/src) and the worked examples of the
INI document and of update.txt.

Each line is one answer, its kind first:
  sbcs PAGE BYTE UNIT         byte <-> unit, both ways; any other unit is '?'
  dbcs PAGE BYTES UNITS       both ways
  dbcs-decode PAGE BYTES UNITS   bytes to units only (ill-formed bytes)
  dbcs-encode PAGE UNITS BYTES   units to bytes only (units the page lacks)
  upper UNIT UNIT             every BMP unit upper-casing changes
  utf8 BYTES UNITS|fail       strict decoding (MB_ERR_INVALID_CHARS)
  utf8-encode UNITS BYTES     encoding (code page 65001)
  version FILE QUERY none|missing|text TEXT|dwords HEX...
  ini NAME TEXT / update NAME TEXT   a worked example's bytes
Bytes and units are hexadecimal (units in groups of four digits, "-" for
none); TEXT is C-escaped (\\r, \\n, \\xHH, \\\\).

Usage: scripts/gen-answers.py [OUTPUT]
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def c_arrays(path):
    """The initialisers of the C arrays of a generated .inc, by name."""
    text = path.read_text()
    arrays = {}
    for m in re.finditer(r"constexpr [\w ]+? (\w+)(?:\[\d+\])+ = \{(.*?)\n\};", text, re.S):
        arrays[m.group(1)] = [int(v, 0) for v in re.findall(r"0x[0-9A-Fa-f]+|\b\d+\b", m.group(2))]
    return arrays


def single_byte_pages():
    arrays = c_arrays(ROOT / "src/platform/CodePageTables.inc")
    lines = []
    for name in sorted(arrays, key=lambda n: int(n[3:]) if n.startswith("kCp") else 0):
        if not name.startswith("kCp"):
            continue
        page = int(name[3:])
        for byte, unit in enumerate(arrays[name]):
            lines.append(f"sbcs {page} {byte:02X} {unit:04X}")
    return lines


def upper_casing():
    arrays = c_arrays(ROOT / "src/platform/UpperTable.inc")
    index, deltas = arrays["kUpperBlockIndex"], arrays["kUpperBlocks"]
    lines = []
    for unit in range(0x10000):
        delta = deltas[index[unit >> 8] * 256 + (unit & 0xFF)]
        if delta:
            lines.append(f"upper {unit:04X} {(unit + delta) & 0xFFFF:04X}")
    return lines


def utf16(*codes):
    return "".join(f"{c:04X}" for c in codes) or "-"


# Windows' double-byte pages, on a sample of characters each: both ways.
DOUBLE_BYTE = [
    (932, "93FA967B", utf16(0x65E5, 0x672C)),
    (932, "433A5C6469727E31", utf16(*b"C:\\dir~1")),  # 5C stays the backslash
    (932, "B682A0", utf16(0xFF76, 0x3042)),
    (932, "81608161", utf16(0xFF5E, 0x2225)),
    (936, "D6D0CEC4", utf16(0x4E2D, 0x6587)),
    (936, "80", utf16(0x20AC)),
    (949, "C7D1B1B9", utf16(0xD55C, 0xAD6D)),
    (950, "A4A4A4E5", utf16(0x4E2D, 0x6587)),
]
# Bytes that make no character: the page's default character (U+30FB in
# 932, '?' in the others) for a lead byte and the byte after it, or for a
# lead byte cut off at the end.
DOUBLE_BYTE_DECODE = [
    (932, "4181", utf16(0x41, 0x30FB)),
    (932, "812078", utf16(0x30FB, 0x78)),
    (936, "D6D0D6", utf16(0x4E2D, 0x3F)),
    (949, "C7", utf16(0x3F)),
    (950, "61A3FF62", utf16(0x61, 0x3F, 0x62)),
]
# No best fit: one '?' for each unit the page lacks.
DOUBLE_BYTE_ENCODE = [
    (932, utf16(0xE9), "3F"),
    (932, utf16(0x301C, 0xA5), "3F3F"),
    (932, utf16(0x65E5, 0xD83D, 0xDE00, 0x672C), "93FA3F3F967B"),
    (936, utf16(0xD55C), "3F"),
    (949, utf16(0xE9, 0x78), "3F78"),
    (950, utf16(0xD840, 0xDC00), "3F3F"),
    (932, utf16(0xDC00, 0x61, 0xD800), "3F613F"),
]

UTF8 = [
    ("41", utf16(0x41)),
    ("C3A9", utf16(0xE9)),
    ("E282AC", utf16(0x20AC)),
    ("EFBFBF", utf16(0xFFFF)),
    ("F09F9880", utf16(0xD83D, 0xDE00)),
    ("F48FBFBF", utf16(0xDBFF, 0xDFFF)),
    ("EFBBBF41", utf16(0xFEFF, 0x41)),
    ("C0AF", "fail"),  # overlong '/'
    ("E080AF", "fail"),  # overlong '/'
    ("F08282AC", "fail"),  # overlong euro sign
    ("EDA080", "fail"),  # the surrogate D800
    ("EDBFBF", "fail"),  # the surrogate DFFF
    ("F4908080", "fail"),  # U+110000
    ("F8888080", "fail"),  # a five-byte form
    ("C3", "fail"),  # truncated
    ("E282", "fail"),
    ("F09F98", "fail"),
    ("41E28241", "fail"),
    ("80", "fail"),  # a continuation byte alone
    ("FF", "fail"),
]
UTF8_ENCODE = [
    (utf16(0x41, 0xE9, 0x20AC), "41C3A9E282AC"),
    (utf16(0xD83D, 0xDE00), "F09F9880"),
    (utf16(0xD800), "EFBFBD"),  # an unpaired surrogate is U+FFFD
    (utf16(0x61, 0xDC00), "61EFBFBD"),
]

TRANSLATION = r"\VarFileInfo\Translation"
VERSIONS = [
    ("two-translations.exe", TRANSLATION, "dwords 04B00409 04E40407"),
    ("two-translations.exe", r"\StringFileInfo\040904B0\ProductVersion", "text 1.2.3.4"),
    ("two-translations.exe", r"\StringFileInfo\040904B0\FileVersion", "text 5.6.7.8"),
    ("two-translations.exe", r"\StringFileInfo\040704E4\ProductVersion", "text 9.9.9.9"),
    ("two-translations.exe", r"\stringfileinfo\040904b0\productversion", "text 1.2.3.4"),
    ("two-translations.exe", r"\StringFileInfo\\ProductVersion", "missing"),
    ("two-translations.exe", r"\StringFileInfo\040904B0\LegalCopyright", "missing"),
    # VS_FIXEDFILEINFO: signature, structure version, file and product version.
    ("two-translations.exe", "\\", "dwords FEEF04BD 00010000 00050006 00070008 00010002 00030004"),
    ("pe32-plain.exe", TRANSLATION, "dwords 04B00409"),
    ("pe32-plain.exe", r"\StringFileInfo\040904B0\ProductVersion", "text 2.0"),
    ("pe32-plain.exe", r"\StringFileInfo\040904B0\FileVersion", "text 2.0.1"),
    ("pe32-plain.exe", "\\", "dwords FEEF04BD 00010000 00020000 00010000 00020000 00000000"),
    ("no-varfileinfo.exe", TRANSLATION, "missing"),
    ("no-varfileinfo.exe", r"\StringFileInfo\\ProductVersion", "missing"),
    ("no-varfileinfo.exe", r"\StringFileInfo\040904B0\ProductVersion", "text 3.1"),
    ("no-version.exe", "\\", "none"),
    ("no-resources.exe", "\\", "none"),
]


def escaped(data):
    out = []
    for byte in data:
        c = chr(byte)
        if c == "\\":
            out.append("\\\\")
        elif c == "\r":
            out.append("\\r")
        elif c == "\n":
            out.append("\\n")
        elif 0x20 <= byte < 0x7F:
            out.append(c)
        else:
            out.append(f"\\x{byte:02X}")
    return "".join(out)


def crlf(*lines):
    return "".join(line + "\r\n" for line in lines).encode()


# The INI worked example: a UTF-8 document given General/AppName, General/x64,
# Info/Method and General/AppName again.
INI_EXAMPLE = b"\xEF\xBB\xBF" + crlf("[General]", "AppName=Demo", "x64=0", "", "[Info]", "Method=1", "")
# The update.txt worked example in code page 1252, without and with the lines
# for updaters up to 4.4 (D is the download link).
UPDATE_EXAMPLE = crlf("[Update]", "Version=1.1", "URL=D", "", "[1.1]", "0=Added new features",
                      "1=Fixed some bugs", "", "[1.0]", "0=Added new features",
                      "1=Fixed some bugs", "")
UPDATE_LEGACY = crlf("1.1", "D", "[1.1]%nAdded new features%nFixed some bugs%n%n[1.0]%nAdded new "
                     "features%nFixed some bugs%n", "") + UPDATE_EXAMPLE


def main():
    if len(sys.argv) > 2:
        sys.exit(__doc__)
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) == 2 else ROOT / "tests/data/system-answers.txt"
    lines = [
        "# What the Win32 text and version functions answer; written by scripts/gen-answers.py,",
        "# which says what each line means. Do not edit.",
    ]
    lines += single_byte_pages()
    lines += [f"dbcs {p} {b} {u}" for p, b, u in DOUBLE_BYTE]
    lines += [f"dbcs-decode {p} {b} {u}" for p, b, u in DOUBLE_BYTE_DECODE]
    lines += [f"dbcs-encode {p} {u} {b}" for p, u, b in DOUBLE_BYTE_ENCODE]
    lines += upper_casing()
    lines += [f"utf8 {b} {u}" for b, u in UTF8]
    lines += [f"utf8-encode {u} {b}" for u, b in UTF8_ENCODE]
    lines += [f"version {f} {q} {a}" for f, q, a in VERSIONS]
    lines.append("ini example " + escaped(INI_EXAMPLE))
    lines.append("update plain " + escaped(UPDATE_EXAMPLE))
    lines.append("update legacy " + escaped(UPDATE_LEGACY))
    output.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
