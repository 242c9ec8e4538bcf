#!/usr/bin/env python3
"""Prints the sizes zint gives the payloads of tst_symbolsizes.cpp, as the rows of its
tables: run it with the zint command line tool on the PATH and paste the rows in when
the payloads change. The random payloads come from the generator that the test uses."""

import subprocess
import sys
import tempfile

# Payloads: (row name, kind, argument). Kinds: "high" and "mixed" take a byte count (the
# bytes of randomBytes() in the test), "text" a UTF-8 text.
DATA_MATRIX = [(f"{n} high bytes", "high", n) for n in (10, 20, 30, 50, 100, 200, 300, 400, 500, 600)] + [
    (f"{n} mixed bytes", "mixed", n) for n in (10, 30, 100, 200, 400, 600)
]
TEXTS = [
    "Preis 1234567890 €",
    "€" * 20,
    "Grüße aus München",
    "Order 12345: Grüße aus Köln, 日本 😀 OK",
    "日本語のテキスト",
    "Ünïcödé 0123456789012345678901234567890",
    "HTTPS://EXAMPLE.ORG/ÄÖÜ/12345678901234",
    "Straße 12, 80331 München, Tel. +49 89 1234567 — Öffnungszeiten 9–18 Uhr",
    "Größe: 1234567890123456 Straße",
]
CODE_128 = [
    "9999999a999999999", "x12345", "ab1234567", "a123456789", "12345", "123456789", "1234567a",
    "a12345b", "ab12345cd", "A1234567890123B", "Lot 2024-0117 Qty 12345", "\x01A1111Aa",
    "aa1111\x01\x01a", "\x01" "0010aa", "a11111\x01\x011a1",
]


def random_bytes(count, high):
    """As randomBytes() in the test: a 32-bit linear congruential generator."""
    state = 20270102
    result = bytearray()
    for _ in range(count):
        state = (state * 1103515245 + 12345) % 2**32
        value = (state >> 16) & 0xFF
        result.append(value | 0x80 if high else value)
    return bytes(result)


def zint_dump(arguments, data):
    with tempfile.NamedTemporaryFile() as file:
        file.write(data)
        file.flush()
        result = subprocess.run(["zint", "--dump", *arguments, "-i", file.name], capture_output=True, text=True)
    if result.returncode != 0 and not result.stdout:
        sys.exit(f"zint failed: {result.stderr}")
    return result.stdout.split("\n")


def square_side(arguments, data):
    return len([line for line in zint_dump(arguments, data) if line.strip()])


def linear_modules(data):
    # The last module of Code 128 is a bar, so the dump's padding ends after it.
    hexadecimal = "".join(zint_dump(["-b", "CODE128", "--esc"], data)).split()
    bits = "".join(format(int(byte, 16), "08b") for byte in hexadecimal)
    return bits.rindex("1") + 1


def cpp_bytes(data):
    """A C++ string literal; a hexadecimal escape closes its literal, lest the next digit join it."""
    pieces = ['"']
    for c in data:
        if 32 <= ord(c) < 127 and c not in '"\\':
            pieces.append(c)
        else:
            pieces.append('\\x%02x" "' % ord(c))
    return ("".join(pieces) + '"').replace(' ""', "")


def row_name(data):
    return "".join(c if 32 <= ord(c) < 127 else "<%02x>" % ord(c) for c in data)


def escaped(text):
    return "".join("\\x%02x" % ord(c) if ord(c) < 32 else c for c in text).encode()


def main():
    version = subprocess.run(["zint", "--version"], capture_output=True, text=True).stdout.strip()
    print(f"// {version}")
    print("// Data Matrix: zint -b DATAMATRIX --square --binary")
    for name, kind, argument in DATA_MATRIX:
        side = square_side(["-b", "DATAMATRIX", "--square", "--binary"], random_bytes(argument, kind == "high"))
        print(f'QTest::newRow("{name}") << randomBytes({argument}, {"true" if kind == "high" else "false"}) << {side};')
    for text in TEXTS:
        side = square_side(["-b", "DATAMATRIX", "--square", "--binary"], text.encode())
        print(f'QTest::newRow("{text}") << u"{text}"_s.toUtf8() << {side};')
    print("// QR Code: zint -b QRCODE --eci=26 --secure=LEVEL (1 to 4 for L to H)")
    for text in TEXTS[:8]:
        sides = [square_side(["-b", "QRCODE", "--eci=26", f"--secure={level}"], text.encode()) for level in range(1, 5)]
        print(f'addTextRows(u"{text}"_s, {{{", ".join(map(str, sides))}}});')
    print("// Code 128: zint -b CODE128 --esc")
    for payload in CODE_128:
        print(f'QTest::newRow("{row_name(payload)}") << QByteArray({cpp_bytes(payload)}) << {linear_modules(escaped(payload))};')


if __name__ == "__main__":
    main()
