#!/usr/bin/python3
# SPDX-License-Identifier: Zlib
# Cuts a face down to the characters a program can draw, for a page that carries it:
#   web_faces.py FACE OUT SOURCE...
# Kept: printable ASCII (formatted numbers and names), the Japanese punctuation, kana and
# full-width forms, and every other character the sources hold, also as it comes back
# through CP932 (a wave dash returns as a full-width tilde). The glyphs keep their numbers,
# outlines, hinting and the face's names and metrics, so what is drawn is what the whole
# face draws.
import sys

from fontTools import subset
from fontTools.ttLib import TTLibError


def characters(sources):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for first, end in ((0x3000, 0x3100), (0xFF00, 0xFFF0)):
        chars.update(chr(c) for c in range(first, end))
    for name in sources:
        with open(name, encoding='utf-8') as f:
            for ch in f.read():
                if ord(ch) < 0x80:
                    continue
                chars.add(ch)
                try:
                    chars.update(ch.encode('cp932').decode('cp932'))
                except UnicodeError:
                    pass
    return chars


def main():
    if len(sys.argv) < 4:
        sys.exit('usage: web_faces.py FACE OUT SOURCE...')
    face, out, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    options = subset.Options()
    options.layout_features = ['*']
    options.notdef_glyph = True
    options.notdef_outline = True
    options.name_IDs = ['*']
    options.name_legacy = True
    options.name_languages = ['*']
    options.retain_gids = True
    options.prune_unicode_ranges = False
    try:
        font = subset.load_font(face, options)
        cutter = subset.Subsetter(options)
        cutter.populate(unicodes=[ord(c) for c in characters(sources)])
        cutter.subset(font)
        subset.save_font(font, out, options)
    except (OSError, UnicodeError, TTLibError) as e:
        sys.exit(f'web_faces.py: {face} -> {out}: {e}')


if __name__ == '__main__':
    main()
