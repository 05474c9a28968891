# SPDX-License-Identifier: Zlib
# Renders a MIDI file with the machine's synthesiser, set up as the MIDI player sets it up,
# to raw interleaved stereo float32 (the native side of the page's music comparison):
#   python3 render_midi.py SOUNDFONT MIDI SECONDS OUT
import ctypes
import sys

font, midi, seconds, out = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4]
fs = ctypes.CDLL('libfluidsynth.so.3')
fs.new_fluid_settings.restype = ctypes.c_void_p
fs.new_fluid_synth.restype = ctypes.c_void_p
fs.new_fluid_synth.argtypes = [ctypes.c_void_p]
fs.new_fluid_player.restype = ctypes.c_void_p
fs.new_fluid_player.argtypes = [ctypes.c_void_p]
fs.fluid_settings_setnum.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_double]
fs.fluid_settings_setint.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
fs.fluid_settings_setstr.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_char_p]
fs.fluid_synth_sfload.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
fs.fluid_player_add.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
fs.fluid_player_play.argtypes = [ctypes.c_void_p]
fs.fluid_synth_write_float.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_void_p, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_void_p, ctypes.c_int, ctypes.c_int]

settings = fs.new_fluid_settings()
fs.fluid_settings_setnum(settings, b'synth.sample-rate', 48000.0)
fs.fluid_settings_setint(settings, b'synth.threadsafe-api', 0)
fs.fluid_settings_setint(settings, b'synth.cpu-cores', 1)
fs.fluid_settings_setstr(settings, b'player.timing-source', b'sample')
fs.fluid_settings_setnum(settings, b'synth.gain', 0.4)
synth = fs.new_fluid_synth(settings)
if not synth or fs.fluid_synth_sfload(synth, font.encode(), 1) < 0:
    sys.exit(f'render_midi: {font} could not be loaded')
player = fs.new_fluid_player(synth)
if not player or fs.fluid_player_add(player, midi.encode()) != 0 or fs.fluid_player_play(player) != 0:
    sys.exit(f'render_midi: {midi} could not be played')
frames = int(seconds * 48000)
buf = (ctypes.c_float * (2 * frames))()
fs.fluid_synth_write_float(synth, frames, buf, 0, 2, buf, 1, 2)
with open(out, 'wb') as f:
    f.write(bytes(buf))
