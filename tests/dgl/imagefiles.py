#!/usr/bin/env python3
"""The independent side of the bitmap file tests: readers and writers of the
engine's own image files (.dbm, .bm8, RIFF palettes) and a DDS writer, each
built from the formats' tables rather than from the engine's code.

    imagefiles.py write-dbm OUT JSON      imagefiles.py read-dbm FILE
    imagefiles.py write-bm8 OUT JSON      imagefiles.py read-bm8 FILE
    imagefiles.py write-pal OUT JSON      imagefiles.py read-pal FILE
    imagefiles.py write-dds OUT JSON
    imagefiles.py write-gif OUT JSON
    imagefiles.py write-png OUT JSON

Readers print one "key value" line per field on stdout (lists comma-separated,
nested fields as "palette.kind").  Every writer fills pixel bytes with
pattern(i) = (i * 7 + 3) & 0xFF and palette colour c with (c, 255 - c,
c * 3 & 0xFF, c ^ 0x5A) unless the description says otherwise.

Bitmap descriptions: {"format": n, "width": n, "height": n, "mips": n}, plus
overrides of what would be written: "version", "byteSize", "offsets" (list),
"bytesPerPixel", "noPalette": true, "kind": n, "truncate": n (cut the file to
n bytes).  Palette: {"form": "riff" | "bare" | "wave", "truncate": n}.
DDS: {"width", "height", "pfFlags", "bits", "masks": [r, g, b, a],
"fourcc": "DXT1", "mips": n (sets the mip-count flag), "cube": true, "flags",
"size", "magic", "caps", "caps2" (overrides), "truncate": n}.
GIF: {"screen": [w, h], "image": [left, top, w, h], "background": n,
"colors": n (a global map of n colours, colour c = (c, 255 - c, c * 3)),
"localColors": n, "interlace": true, "extensions": true (a graphic control
and a comment first), "pixels": [indices] (default i % colours),
"truncate": n}.  Its image data holds only literal codes (a clear code every
100 pixels keeps them 9 bits wide).
PNG (8-bit samples, made with zlib): {"width", "height", "colorType": n,
"trns": [values] (a tRNS chunk of u16 values), "truncate": n}.
"""

import json
import struct
import sys

BYTES_PER_PIXEL = {2: 3, 8: 3, 3: 4, 9: 4, 5: 2, 6: 2, 10: 0, 11: 0}
BLOCK_BYTES = {10: 8, 11: 16}


def pattern(count, start=0):
    return bytes(((i + start) * 7 + 3) & 0xFF for i in range(count))


def palette_colors():
    return b"".join(bytes((c, 255 - c, (c * 3) & 0xFF, c ^ 0x5A)) for c in range(256))


def level_size(fmt, width, height, level):
    w = max(1, width >> level)
    h = max(1, height >> level)
    if fmt in BLOCK_BYTES:
        return ((w + 3) // 4) * ((h + 3) // 4) * BLOCK_BYTES[fmt]
    return w * h * BYTES_PER_PIXEL.get(fmt, 1)


def chain(fmt, width, height, count):
    offsets, size = [], 0
    for level in range(count):
        offsets.append(size)
        size += level_size(fmt, width, height, level)
    return offsets, size


def u32(*values):
    return struct.pack("<%dI" % len(values), *values)


def palette_stream(desc):
    return u32(1, desc.get("kind", 0)) + palette_colors()


def finish(out, data, desc):
    if "truncate" in desc:
        data = data[: desc["truncate"]]
    with open(out, "wb") as f:
        f.write(data)


def write_dbm(out, desc):
    fmt, width, height, mips = desc["format"], desc["width"], desc["height"], desc["mips"]
    offsets, size = chain(fmt, width, height, mips)
    offsets = desc.get("offsets", offsets + [0xFFFFFFFF] * max(0, 14 - mips))[:14]
    # An overridden byteSize is only claimed: the pixels are the chain's.
    data = u32(desc.get("version", 3), fmt, desc.get("byteSize", size)) + pattern(size)
    data += u32(width, height, mips, *offsets)
    if fmt == 0 and not desc.get("noPalette"):
        data += palette_stream(desc)
    finish(out, data, desc)


def read_dbm(path):
    data = open(path, "rb").read()
    version, fmt, size = struct.unpack_from("<3I", data, 0)
    pixels = data[12 : 12 + size]
    at = 12 + size
    width, height, mips = struct.unpack_from("<3I", data, at)
    offsets = list(struct.unpack_from("<14I", data, at + 12))
    result = {"version": version, "format": fmt, "byteSize": size, "pixels": pixels.hex(),
              "width": width, "height": height, "mips": mips, "offsets": offsets}
    at += 12 + 56
    if fmt == 0:
        result["palette"] = read_palette_stream(data, at)
        at += 1032
    result["rest"] = len(data) - at
    return result


def read_palette_stream(data, at):
    version, kind = struct.unpack_from("<2I", data, at)
    return {"version": version, "kind": kind, "colors": data[at + 8 : at + 1032].hex()}


def write_bm8(out, desc):
    width, height, mips = desc["width"], desc["height"], desc["mips"]
    offsets, size = chain(0, width, height, mips)
    offsets = desc.get("offsets", offsets)
    data = u32(desc.get("byteSize", size), width, height, desc.get("bytesPerPixel", 1), mips,
               *offsets)
    data += palette_stream(desc) + pattern(size)
    finish(out, data, desc)


def read_bm8(path):
    data = open(path, "rb").read()
    size, width, height, bpp, mips = struct.unpack_from("<5I", data, 0)
    offsets = list(struct.unpack_from("<%dI" % mips, data, 20))
    at = 20 + 4 * mips
    palette = read_palette_stream(data, at)
    at += 1032
    return {"byteSize": size, "width": width, "height": height, "bytesPerPixel": bpp,
            "mips": mips, "offsets": offsets, "palette": palette,
            "pixels": data[at : at + size].hex(), "rest": len(data) - at - size}


def write_pal(out, desc):
    form = desc.get("form", "riff")
    colors = palette_colors()
    if form == "bare":
        data = b"PAL " + u32(1028, 0, 0x01000300) + colors
    else:
        kind = b"WAVE" if form == "wave" else b"PAL "
        data = b"RIFF" + u32(1040) + kind + b"data" + u32(1028) + struct.pack("<2H", 0x300, 256)
        data += colors
    finish(out, data, desc)


def read_pal(path):
    data = open(path, "rb").read()
    riff, size, form, chunk, chunk_size, version, count = struct.unpack_from("<4sI4s4sIHH", data)
    return {"riff": riff.decode("latin-1"), "size": size, "form": form.decode("latin-1"),
            "chunk": chunk.decode("latin-1"), "chunkSize": chunk_size, "version": version,
            "count": count, "colors": data[24:].hex(), "length": len(data)}


def write_dds(out, desc):
    width, height = desc["width"], desc["height"]
    fourcc = desc.get("fourcc")
    if fourcc:
        fmt = 10 if fourcc == "DXT1" else 11
        pf_flags = desc.get("pfFlags", 0x4)
        bits, masks = 0, [0, 0, 0, 0]
        code = struct.unpack("<I", fourcc.encode())[0]
    else:
        pf_flags, bits, masks, code = desc["pfFlags"], desc["bits"], desc["masks"], 0
        fmt = {32: 3, 24: 2, 8: 4}[bits]
        BYTES_PER_PIXEL.setdefault(fmt, bits // 8)
    flags = 0x1 | 0x2 | 0x4 | 0x1000
    mips = desc.get("mips", 1)
    if "mips" in desc:
        flags |= 0x20000
    flags = desc.get("flags", flags)
    caps, caps2 = 0x1000, 0
    if desc.get("cube"):
        caps |= 0x8
        caps2 = 0x200 | 0xFC00
    caps, caps2 = desc.get("caps", caps), desc.get("caps2", caps2)
    header = u32(desc.get("size", 124), flags, height, width, 0, 0, mips) + u32(*[0] * 11)
    header += u32(32, pf_flags, code, bits, *masks) + u32(caps, caps2, 0, 0, 0)
    assert len(header) == 124
    _, face = chain(fmt, width, height, max(1, mips))
    faces = 6 if desc.get("cube") else 1
    data = desc.get("magic", "DDS ").encode() + header + pattern(face * faces)
    finish(out, data, desc)


def gif_color_table(count):
    size = 2
    while size < count:
        size *= 2
    table = b"".join(bytes((c & 0xFF, (255 - c) & 0xFF, (c * 3) & 0xFF)) for c in range(count))
    return table + bytes(3 * (size - count)), size.bit_length() - 2


def gif_image_data(indices):
    codes = []
    for i, index in enumerate(indices):
        if i % 100 == 0:
            codes.append(256)
        codes.append(index)
    codes.append(257)
    bits, nbits, out = 0, 0, bytearray()
    for code in codes:
        bits |= code << nbits
        nbits += 9
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xFF)
    blocks = bytearray([8])
    for at in range(0, len(out), 255):
        chunk = out[at : at + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\0")


def write_gif(out, desc):
    sw, sh = desc["screen"]
    left, top, w, h = desc.get("image", [0, 0, sw, sh])
    colors = desc.get("colors", 0)
    data = b"GIF89a" + struct.pack("<HH", sw, sh)
    if colors:
        table, bits = gif_color_table(colors)
        data += bytes([0x80 | 0x70 | bits, desc.get("background", 0), 0]) + table
    else:
        data += bytes([0x70, desc.get("background", 0), 0])
    if desc.get("extensions"):
        data += b"\x21\xf9\x04\x01\x00\x00\x05\x00"
        data += b"\x21\xfe\x05hello\x00"
    local = desc.get("localColors", 0)
    packed = 0x40 if desc.get("interlace") else 0
    table = b""
    if local:
        table, bits = gif_color_table(local)
        packed |= 0x80 | bits
    data += b"\x2c" + struct.pack("<4H", left, top, w, h) + bytes([packed]) + table
    count = max(colors, local, 1)
    indices = desc.get("pixels", [i % count for i in range(w * h)])
    data += gif_image_data(indices) + b"\x3b"
    finish(out, data, desc)


def png_chunk(kind, body):
    import zlib
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_png(out, desc):
    import zlib
    width, height, color_type = desc["width"], desc["height"], desc["colorType"]
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[color_type]
    row = width * channels
    raw = b"".join(b"\0" + pattern(row, y * row) for y in range(height))
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    if color_type == 3:
        data += png_chunk(b"PLTE", bytes(range(256)) * 3)
    if "trns" in desc:
        data += png_chunk(b"tRNS", b"".join(struct.pack(">H", v) for v in desc["trns"]))
    data += png_chunk(b"IDAT", zlib.compress(raw)) + png_chunk(b"IEND", b"")
    finish(out, data, desc)


def flatten(fields, prefix=""):
    for key, value in fields.items():
        if isinstance(value, dict):
            yield from flatten(value, prefix + key + ".")
        elif isinstance(value, list):
            yield prefix + key, ",".join(str(v) for v in value)
        else:
            yield prefix + key, value


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command.startswith("write-"):
        desc = json.loads(sys.argv[3])
        {"write-dbm": write_dbm, "write-bm8": write_bm8, "write-pal": write_pal,
         "write-dds": write_dds, "write-gif": write_gif,
         "write-png": write_png}[command](path, desc)
    else:
        reader = {"read-dbm": read_dbm, "read-bm8": read_bm8, "read-pal": read_pal}[command]
        for key, value in flatten(reader(path)):
            print(key, value)


if __name__ == "__main__":
    main()
