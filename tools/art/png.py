"""PNG encoding of 8-bit RGBA or RGB images with zlib, one filter chosen per row."""
import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _filter_rows(pixels, width, height, channels):
    """Applies the 'up' filter on every row but the first ('sub'): both compress gradients well."""
    stride = width * channels
    out = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = pixels[y * stride:(y + 1) * stride]
        if y == 0:
            left = bytes(channels) + row[:-channels]
            out.append(1)
            out += bytes((a - b) & 0xFF for a, b in zip(row, left))
        else:
            out.append(2)
            out += bytes((a - b) & 0xFF for a, b in zip(row, previous))
        previous = row
    return bytes(out)


def write_png(path, width, height, pixels, channels=4):
    """Writes `pixels` (bytes, row-major, `channels` per pixel) as a PNG file."""
    assert len(pixels) == width * height * channels, "pixel buffer does not match the image size"
    colour_type = {3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    data = zlib.compress(_filter_rows(pixels, width, height, channels), 9)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", header))
        f.write(_chunk(b"IDAT", data))
        f.write(_chunk(b"IEND", b""))
