#!/usr/bin/env python3
"""Writes large well-formed seed inputs (about 0.5-2 MB each) for a fuzz target into a folder.

    scripts/fuzz-seeds.py astcodec /tmp/fuzz-new-astcodec
    scripts/fuzz-seeds.py stream /tmp/fuzz-new-stream

The committed corpora stay small; these give the fuzzers inputs of the size that -max_len allows. The
first byte picks the value type as the fuzz target reads it (astcodec: also a second byte, the chunk cut).
"""
import os
import struct
import sys

MB = 1 << 20


def count(n):
    return struct.pack(">q", n)


def string(text):
    data = text.encode("utf-8")
    return count(len(text)) + data


# astcodec: record index (in the fuzz target's record list), then the chunk-cut byte.
LIT, EXP, BYTES = 23, 13, 4


def big_integer(magnitude_bytes):
    return b"\x01\x00" + count(magnitude_bytes) + bytes((i * 7 + 1) % 256 for i in range(magnitude_bytes))


def applications(depth):
    """A balanced tree of applications (Exp 3) over character literals (Exp 2, Lit 0)."""
    leaf = b"\x02\x00a"
    node = leaf
    for _ in range(depth):
        node = b"\x03" + node + node
    return node


def astcodec_seeds():
    yield "large_lit_string", bytes([LIT, 0x80, 1]) + string("x" * MB)
    yield "large_lit_string_unicode", bytes([LIT, 0x40, 1]) + string("\u00e9\u4e2d\U0001F600" * (MB // 9))
    yield "large_lit_integer", bytes([LIT, 0x10, 2]) + big_integer(MB)
    yield "large_lit_fraction", bytes([LIT, 0x20, 3]) + big_integer(MB // 4) + big_integer(MB // 4)
    yield "large_lit_word8_list", bytes([LIT, 0x30, 8]) + count(MB) + bytes(i % 256 for i in range(MB))
    yield "large_bytes", bytes([BYTES, 0x50]) + count(MB) + bytes(i % 251 for i in range(MB))
    yield "large_exp_applications", bytes([EXP, 0x60]) + applications(17)
    yield "large_exp_list", bytes([EXP, 0x70, 22]) + count(MB // 3) + b"\x02\x00a" * (MB // 3)


def type_rep(name, args):
    return string("core") + string("Numbers") + string(name) + count(len(args)) + b"".join(args)


def stream_seeds():
    entries = [string("key%d" % i) + b"\x01" + struct.pack(">q", i * 7919) for i in range(60000)]
    yield "large_entries", b"\x00" + count(len(entries)) + b"".join(entries)
    chars = "a\u00ff\U0010ffff\u4e2d" * (MB // 40)
    yield "large_mixed", (b"\x01" + string(chars) + count(MB // 4) + bytes(i % 2 for i in range(MB // 4)) +
                          count(MB // 2) + bytes(i % 256 for i in range(MB // 2)) + b"\x01" +
                          type_rep("Int", [type_rep("Char", [])] * 3))
    inner = count(16) + b"".join(bytes([i]) + string("v%d" % i) for i in range(16))
    yield "large_nested", b"\x02" + count(20000) + inner * 20000
    yield "large_typerep", b"\x03" + type_rep("Tuple", [type_rep("Int%d" % i, []) for i in range(25000)])


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("astcodec", "stream"):
        sys.exit("usage: fuzz-seeds.py astcodec|stream <folder>")
    os.makedirs(sys.argv[2], exist_ok=True)
    seeds = astcodec_seeds() if sys.argv[1] == "astcodec" else stream_seeds()
    for name, data in seeds:
        with open(os.path.join(sys.argv[2], name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
