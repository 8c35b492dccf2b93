#!/usr/bin/env python3
"""Turns an X window dump (xwd, TrueColor, 24 or 32 bits a pixel) on stdin into a PNG file."""
import struct
import sys
import zlib

data = sys.stdin.buffer.read()
(header_size, _, _, _, width, height, _, _, _, _, _, bits_per_pixel, bytes_per_line, *_rest) = struct.unpack(
    '>25I', data[:100])
ncolors = struct.unpack('>I', data[76:80])[0]
start = header_size + ncolors * 12
step = bits_per_pixel // 8
rows = []
for y in range(height):
    line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
    rgb = bytearray(width * 3)
    rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
    rows.append(b'\x00' + bytes(rgb))


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)


with open(sys.argv[1], 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
              chunk(b'IDAT', zlib.compress(b''.join(rows), 6)) + chunk(b'IEND', b''))
