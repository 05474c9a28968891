# SPDX-License-Identifier: Zlib
# Writes a soundfont holding only the presets some MIDI files can select, with their
# instruments and samples unchanged, so those files render exactly as with the whole font:
#   python3 scripts/sf2_subset.py FONT OUT MIDI...
# Kept: every bank/program a file selects, and the defaults each channel starts on (bank 0
# program 0; bank 128 program 0 on the drum channel). Each sample keeps its 46 points of
# context on both sides, which interpolation may read.
import struct
import sys

PAD = 46


def fail(why):
    sys.exit(f'sf2_subset: {why}')


def chunks(data, at, end):
    while at + 8 <= end:
        cid, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        if at + 8 + size > end:
            fail(f'chunk {cid!r} runs past its list')
        yield cid, at + 8, size
        at += 8 + size + (size & 1)


def lists(data):
    if data[:4] != b'RIFF' or data[8:12] != b'sfbk':
        fail('not a soundfont')
    found = {}
    for cid, at, size in chunks(data, 12, min(len(data), 8 + struct.unpack_from('<I', data, 4)[0])):
        if cid == b'LIST':
            found[data[at:at + 4]] = (at + 4, at + size)
    for need in (b'INFO', b'sdta', b'pdta'):
        if need not in found:
            fail(f'no {need.decode()} list')
    return found


def records(data, at, size, fmt):
    n = struct.calcsize(fmt)
    if size % n or size < n:
        fail('a table has a partial or no terminal record')
    return [list(struct.unpack_from(fmt, data, at + i)) for i in range(0, size, n)]


def read(path):
    try:
        with open(path, 'rb') as f:
            return f.read()
    except OSError as e:
        fail(f'{path}: {e.strerror}')


def wanted(paths):
    """The (bank, program) pairs the files can select."""
    want = {(0, 0), (128, 0)}
    for path in paths:
        midi = read(path)
        bank = [0] * 16
        at = 14
        while at + 8 <= len(midi):
            cid, size = midi[at:at + 4], struct.unpack_from('>I', midi, at + 4)[0]
            body, at = midi[at + 8:at + 8 + size], at + 8 + size
            if cid != b'MTrk':
                continue
            i, status = 0, 0

            def varlen():
                nonlocal i
                v = 0
                while i < len(body):
                    b = body[i]
                    i += 1
                    v = (v << 7) | (b & 0x7F)
                    if not b & 0x80:
                        break
                return v
            while i < len(body):
                varlen()
                if i >= len(body):
                    break
                if body[i] & 0x80:
                    status = body[i]
                    i += 1
                kind, ch = status & 0xF0, status & 0x0F
                if status in (0xF0, 0xF7):
                    n = varlen()
                    i += n
                elif status == 0xFF:
                    i += 1
                    n = varlen()
                    i += n
                elif kind in (0xC0, 0xD0):
                    if kind == 0xC0 and i < len(body):
                        want.add((128 if ch == 9 else bank[ch], body[i]))
                    i += 1
                elif kind in (0x80, 0x90, 0xA0, 0xB0, 0xE0):
                    if kind == 0xB0 and i + 1 < len(body) and body[i] == 0:
                        bank[ch] = body[i + 1]
                    i += 2
                else:
                    break  # a running status with no status: nothing more can be read
    return want


def main():
    if len(sys.argv) < 4:
        fail('usage: sf2_subset.py FONT OUT MIDI...')
    data = read(sys.argv[1])
    found = lists(data)
    sdta = {cid: (at, size) for cid, at, size in chunks(data, *found[b'sdta'])}
    pdta = {cid: (at, size) for cid, at, size in chunks(data, *found[b'pdta'])}
    if b'smpl' not in sdta:
        fail('no sample data')
    fmts = {b'phdr': '<20sHHHIII', b'pbag': '<HH', b'pmod': '<HHhHH', b'pgen': '<HH',
            b'inst': '<20sH', b'ibag': '<HH', b'imod': '<HHhHH', b'igen': '<HH',
            b'shdr': '<20sIIIIIBbHH'}
    t = {}
    for cid, fmt in fmts.items():
        if cid not in pdta:
            fail(f'no {cid.decode()} table')
        t[cid] = records(data, *pdta[cid], fmt)
    want = wanted(sys.argv[3:])

    out = {cid: [] for cid in fmts}

    def copy_zones(head, bags, gens, mods, oper, remap, index_at):
        """Copies one preset's or instrument's bags with their generators and modulators."""
        field = 1 if head == b'inst' else 3  # the record's first bag
        first, last = t[head][index_at][field], t[head][index_at + 1][field]
        if not first <= last < len(t[bags]):
            fail(f'{head.decode()} record {index_at} has bags outside its table')
        start = len(out[bags])
        for b in range(first, last):
            g0, m0 = t[bags][b]
            g1, m1 = t[bags][b + 1]
            out[bags].append([len(out[gens]), len(out[mods])])
            for g in range(g0, g1):
                op, amount = t[gens][g]
                out[gens].append([op, remap(amount) if op == oper else amount])
            out[mods].extend([list(m) for m in t[mods][m0:m1]])
        return start

    inst_map, sample_map = {}, {}

    def sample(s):
        if s not in sample_map:
            sample_map[s] = len(sample_map)
            link, kind = t[b'shdr'][s][8], t[b'shdr'][s][9]
            if kind & 0x0E and link < len(t[b'shdr']) - 1:  # a stereo or linked partner comes too
                sample(link)
        return sample_map[s]

    def instrument(k):
        if k not in inst_map:
            inst_map[k] = None
            start = copy_zones(b'inst', b'ibag', b'igen', b'imod', 53, sample, k)
            inst_map[k] = len(out[b'inst'])
            out[b'inst'].append([t[b'inst'][k][0], start])
        return inst_map[k]

    for p in range(len(t[b'phdr']) - 1):
        name, program, bank = t[b'phdr'][p][:3]
        if (bank, program) in want:
            start = copy_zones(b'phdr', b'pbag', b'pgen', b'pmod', 41, instrument, p)
            rec = list(t[b'phdr'][p])
            rec[3] = start
            out[b'phdr'].append(rec)

    # Sample points: each sample with its context, in the new order.
    smpl_at, smpl_size = sdta[b'smpl']
    points = smpl_size // 2
    order = sorted(sample_map, key=sample_map.get)
    pieces, shdr, at = [], [], 0
    for s in order:
        rec = list(t[b'shdr'][s])
        begin, end = max(rec[1] - PAD, 0), min(rec[2] + PAD, points)
        if not (begin <= rec[1] <= rec[2] <= points):
            fail(f'sample {rec[0]!r} lies outside the sample data')
        pieces.append((begin, end))
        shift = at - begin
        for f in (1, 2, 3, 4):
            rec[f] += shift
        if rec[9] & 0x0E:
            rec[8] = sample_map.get(rec[8], 0)
        shdr.append(rec)
        at += end - begin
    out[b'shdr'] = shdr

    # Terminal records, pointing past the last real one.
    out[b'phdr'].append([b'EOP', 0, 0, len(out[b'pbag']), 0, 0, 0])
    out[b'pbag'].append([len(out[b'pgen']), len(out[b'pmod'])])
    out[b'pmod'].append([0, 0, 0, 0, 0])
    out[b'pgen'].append([0, 0])
    out[b'inst'].append([b'EOI', len(out[b'ibag'])])
    out[b'ibag'].append([len(out[b'igen']), len(out[b'imod'])])
    out[b'imod'].append([0, 0, 0, 0, 0])
    out[b'igen'].append([0, 0])
    out[b'shdr'].append([b'EOS', 0, 0, 0, 0, 0, 0, 0, 0, 0])

    def chunk(cid, body):
        return cid + struct.pack('<I', len(body)) + body + (b'\0' if len(body) & 1 else b'')

    smpl = b''.join(data[smpl_at + 2 * a:smpl_at + 2 * b] for a, b in pieces)
    sdta_body = b'sdta' + chunk(b'smpl', smpl)
    if b'sm24' in sdta:
        lo_at = sdta[b'sm24'][0]
        sdta_body += chunk(b'sm24', b''.join(data[lo_at + a:lo_at + b] for a, b in pieces))
    pdta_body = b'pdta' + b''.join(
        chunk(cid, b''.join(struct.pack(fmt, *r) for r in out[cid])) for cid, fmt in fmts.items())
    info_at, info_end = found[b'INFO']
    body = b'sfbk' + chunk(b'LIST', data[info_at - 4:info_end]) + chunk(b'LIST', sdta_body) + chunk(b'LIST', pdta_body)
    try:
        with open(sys.argv[2], 'wb') as f:
            f.write(b'RIFF' + struct.pack('<I', len(body)) + body)
    except OSError as e:
        fail(f'{sys.argv[2]}: {e.strerror}')
    print(f'sf2_subset: {len(out[b"phdr"]) - 1} presets, {len(out[b"inst"]) - 1} instruments, '
          f'{len(order)} samples, {len(smpl)} bytes of sample data')


try:
    main()
except (IndexError, struct.error):
    fail(f'{sys.argv[1]}: a table points outside the font')
