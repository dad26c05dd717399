#!/usr/bin/env python3
"""Writes test fixtures: game archives (.twa) and zip files.

    fixtures.py twa OUT.twa DESC.json
    fixtures.py zip OUT.zip DESC.json

An archive description:
    {"members": [MEMBER, ...],
     "magic": n, "version": n, "stringSize": n, "count": n,   (header overrides)
     "truncate": n}                                          (cut the file to n bytes)
A member:
    {"path": "art/rock.png", "compression": 0 | 1 | 2,      (stored, raw deflate, LZMA)
     "text": "..." | "hex": "00ff.." | "pattern": size,      (contents; "repeat": n
                                                              repeats them n times)
     "folderOffset": n, "nameOffset": n, "dataOffset": n,    (entry overrides)
     "unpackedSize": n, "packedSize": n, "compressionCode": n,
     "cutData": n,                                           (drop the last n packed bytes)
     "lzmaProps": "hex"}                                     (replace the 5 property bytes)

A zip description:
    {"members": [{"name": "levels/one.mis", "method": "stored" | "deflate" | "bzip2",
                  "text" | "hex" | "pattern": ...}, ...],
     "folders": ["levels/"], "comment": "...",
     "patch": [["eocd" | "cd", offset, "hex"], ...]}     (overwrite bytes inside the end
                                                         record or the central directory)

Deflate members are made by zlib (raw, wbits -15) and LZMA members by the lzma
module's raw LZMA1 filter, and each is decoded back here before it is written.
"""

import json
import lzma
import struct
import sys
import zipfile
import zlib

TITLE = "Ternwick Archive"
VERSION = 0x00010000


def hash_path(text):
    h = 0
    for byte in text.encode("latin-1"):
        c = byte - 256 if byte >= 128 else byte
        if ord("A") <= c <= ord("Z"):
            c += 32
        h = (h * 31 + c) & 0xFFFFFFFF
    return h


def pattern(size):
    """Compressible pseudo-random text; tests/core/archiveFixtures.h makes the same bytes."""
    alphabet = b"abcdefgh \n"
    out = bytearray(size)
    x = 12345
    for i in range(size):
        x = (x * 1103515245 + 12345) & 0x7FFFFFFF
        out[i] = alphabet[(x >> 16) % 10]
    return bytes(out)


def contents(member):
    if "text" in member:
        data = member["text"].encode("latin-1")
    elif "hex" in member:
        data = bytes.fromhex(member["hex"])
    elif "pattern" in member:
        data = pattern(member["pattern"])
    else:
        data = b""
    return data * member.get("repeat", 1)


LZMA_LC, LZMA_LP, LZMA_PB, LZMA_DICT = 3, 0, 2, 1 << 20


def pack(data, compression):
    if compression == 1:
        c = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = c.compress(data) + c.flush()
        assert zlib.decompress(packed, -15) == data
        return packed
    if compression == 2:
        filters = [{"id": lzma.FILTER_LZMA1, "lc": LZMA_LC, "lp": LZMA_LP, "pb": LZMA_PB,
                    "dict_size": LZMA_DICT}]
        raw = lzma.compress(data, format=lzma.FORMAT_RAW, filters=filters)
        assert lzma.decompress(raw, format=lzma.FORMAT_RAW, filters=filters) == data
        props = bytes([(LZMA_PB * 5 + LZMA_LP) * 9 + LZMA_LC]) + struct.pack("<I", LZMA_DICT)
        return props + raw
    return data


def write_twa(out, desc):
    members = desc.get("members", [])
    strings = bytearray()
    offsets = {}

    def intern(text):
        if text not in offsets:
            offsets[text] = len(strings)
            strings.extend(text.encode("latin-1") + b"\0")
        return offsets[text]

    entries = []
    for m in members:
        folder, _, name = m["path"].rpartition("/")
        data = contents(m)
        packed = pack(data, m.get("compression", 0))
        if "lzmaProps" in m:
            packed = bytes.fromhex(m["lzmaProps"]) + packed[5:]
        cut = m.get("cutData", 0)
        if cut:
            packed = packed[:-cut]
        entries.append([m, intern(folder), intern(name), packed, len(data)])

    header_size = 16 + len(strings) + 24 * len(entries)
    body = bytearray()
    table = bytearray()
    for m, folder_off, name_off, packed, unpacked in entries:
        data_offset = header_size + len(body)
        body.extend(packed)
        fields = [m.get("folderOffset", folder_off), m.get("nameOffset", name_off),
                  m.get("compressionCode", m.get("compression", 0)),
                  m.get("dataOffset", data_offset), m.get("unpackedSize", unpacked),
                  m.get("packedSize", len(packed))]
        table.extend(struct.pack("<6I", *[f & 0xFFFFFFFF for f in fields]))

    header = struct.pack("<4I", desc.get("magic", hash_path(TITLE)) & 0xFFFFFFFF,
                         desc.get("version", VERSION),
                         desc.get("stringSize", len(strings)) & 0xFFFFFFFF,
                         desc.get("count", len(entries)) & 0xFFFFFFFF)
    blob = header + bytes(strings) + bytes(table) + bytes(body)
    if "truncate" in desc:
        blob = blob[:desc["truncate"]]
    with open(out, "wb") as f:
        f.write(blob)


def write_zip(out, desc):
    methods = {"stored": zipfile.ZIP_STORED, "deflate": zipfile.ZIP_DEFLATED,
               "bzip2": zipfile.ZIP_BZIP2}
    with zipfile.ZipFile(out, "w") as z:
        for folder in desc.get("folders", []):
            z.writestr(zipfile.ZipInfo(folder), b"")
        for m in desc.get("members", []):
            z.writestr(m["name"], contents(m), compress_type=methods[m.get("method", "stored")])
        if "comment" in desc:
            z.comment = desc["comment"].encode("latin-1")
    patches = desc.get("patch", [])
    if patches:
        with open(out, "r+b") as f:
            blob = bytearray(f.read())
            eocd = blob.rfind(b"PK\x05\x06")
            cd = struct.unpack_from("<I", blob, eocd + 16)[0]
            for where, offset, hexbytes in patches:
                base = eocd if where == "eocd" else cd
                raw = bytes.fromhex(hexbytes)
                blob[base + offset:base + offset + len(raw)] = raw
            f.seek(0)
            f.write(blob)


def main():
    kind, out, desc_path = sys.argv[1:4]
    with open(desc_path) as f:
        desc = json.load(f)
    {"twa": write_twa, "zip": write_zip}[kind](out, desc)


if __name__ == "__main__":
    main()
