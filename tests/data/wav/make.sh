#!/usr/bin/env bash
# Writes the WAVE fixtures: sox makes the well-formed files, a few lines of Python the
# malformed ones (cut from the well-formed). Run from anywhere; the files are checked in.
set -euo pipefail
cd "$(dirname "$0")"
tone=(synth 0.05 sine 440 vol 0.5)
sox -n -r 22050 -c 1 -b 8 -e unsigned-integer pcm8_mono.wav "${tone[@]}"
sox -n -r 22050 -c 2 -b 8 -e unsigned-integer pcm8_stereo.wav "${tone[@]}"
sox -n -r 22050 -c 1 -b 16 -e signed-integer pcm16_mono.wav "${tone[@]}"
sox -n -r 44100 -c 2 -b 16 -e signed-integer pcm16_stereo.wav "${tone[@]}"
sox -n -r 22050 -c 1 -b 32 -e floating-point float32.wav "${tone[@]}"
sox -n -r 22050 -c 1 -e ms-adpcm adpcm.wav "${tone[@]}"
python3 - <<'PY'
import struct
src = open("pcm16_mono.wav", "rb").read()
assert src[:4] == b"RIFF" and src[8:12] == b"WAVE"
# Split into chunks after the form type.
chunks, at = [], 12
while at + 8 <= len(src):
    cid, size = src[at:at+4], struct.unpack("<I", src[at+4:at+8])[0]
    chunks.append((cid, src[at+8:at+8+size]))
    at += 8 + size + (size & 1)
fmt = dict(chunks)[b"fmt "][:16]
data = dict(chunks)[b"data"]
def chunk(cid, body, size=None):
    size = len(body) if size is None else size
    return cid + struct.pack("<I", size) + body + (b"\0" if len(body) & 1 else b"")
def riff(body):
    return b"RIFF" + struct.pack("<I", len(body) + 4) + b"WAVE" + body
open("extra_chunks.wav", "wb").write(riff(chunk(b"LIST", b"INFOISFT\x05\0\0\0test\0")
    + chunk(b"fmt ", fmt) + chunk(b"fact", struct.pack("<I", len(data) // 2))
    + chunk(b"odd ", b"abc") + chunk(b"data", data)))
open("bad_no_data.wav", "wb").write(riff(chunk(b"fmt ", fmt) + chunk(b"LIST", b"INFO")))
open("bad_data_past_end.wav", "wb").write(riff(chunk(b"fmt ", fmt))
    + b"data" + struct.pack("<I", len(data) + 1000) + data)
open("bad_short_fmt.wav", "wb").write(riff(chunk(b"fmt ", fmt[:14]) + chunk(b"data", data)))
open("bad_not_riff.wav", "wb").write(b"RIFX" + src[4:])
open("bad_truncated.wav", "wb").write(src[:30])
open("bad_fmt_past_end.wav", "wb").write(riff(b"fmt " + struct.pack("<I", 0x7FFFFFF0) + fmt))
# A non-PCM format chunk that claims more extra bytes than it holds.
adpcm = open("adpcm.wav", "rb").read()
i = adpcm.index(b"fmt ")
bad = bytearray(adpcm)
bad[i + 8 + 16:i + 8 + 18] = struct.pack("<H", 0xFFFF)
open("bad_extra_past_chunk.wav", "wb").write(bytes(bad))
PY
