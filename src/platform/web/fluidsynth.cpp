// SPDX-License-Identifier: Zlib
// Forwards the synthesiser's calls to its own wasm module (Module.koSynth, loaded by the page).
// That module has its own heap and file system: strings, MIDI files and soundfonts are copied
// into it, rendered samples copied out. Any failure there is FLUID_FAILED or a null handle; a
// call that throws ends the module's use, said once.
#include "fluidsynth.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

EM_JS(int, ko_synth_ready, (), { return Module['koSynth'] ? 1 : 0; });

// A call that threw: the module is in no known state, so it is not called again.
constexpr int kThrew = -2;
EM_JS(void, ko_synth_drop, (), { Module['koSynth'] = null; });

// Why the page has no synthesiser, as the page noted it.
EM_JS(void, ko_synth_why, (char* out, int size), {
  stringToUTF8(Module['koSynthError'] || 'the page did not ask for it', out, size);
});

// Calls one of the module's exports; unused arguments are ignored by the call.
EM_JS(int, ko_synth_call, (const char* name, int a, int b, int c, int d, int e, int f, int g, int h), {
  var S = Module['koSynth'];
  var fn = S && S['_' + UTF8ToString(name)];
  if (!fn) return -1;
  try {
    return fn(a, b, c, d, e, f, g, h) | 0;
  } catch (e) {
    Module['koSynthError'] = String(e);
    return -2;
  }
});

EM_JS(int, ko_synth_setnum, (int settings, int name, double value), {
  var S = Module['koSynth'];
  try {
    return S ? S['_fluid_settings_setnum'](settings, name, value) | 0 : -1;
  } catch (e) {
    Module['koSynthError'] = String(e);
    return -2;
  }
});

// Copies bytes of ours into a fresh block of the module's heap; 0 when it has no room.
EM_JS(int, ko_synth_put, (const void* bytes, int size), {
  var S = Module['koSynth'];
  try {
    var p = S ? S['_malloc'](size > 0 ? size : 1) : 0;
    if (p) S['HEAPU8'].set(HEAPU8.subarray(bytes, bytes + size), p);
    return p;
  } catch (e) {
    Module['koSynthError'] = String(e);
    return -2;
  }
});

// Renders into a block of the module's heap kept for it, then copies each channel out to the
// caller's layout (the interleaved stereo the mixer uses in one copy).
EM_JS(int, ko_synth_write, (int synth, int len, float* lout, int loff, int lincr, float* rout,
                            int roff, int rincr), {
  var S = Module['koSynth'];
  if (!S) return -1;
  try {
    var need = len * 8;
    if (!S.koScratch || S.koScratchSize < need) {
      if (S.koScratch) S['_free'](S.koScratch);
      S.koScratch = S['_malloc'](need);
      S.koScratchSize = S.koScratch ? need : 0;
      if (!S.koScratch) return -1;
    }
    var p = S.koScratch;
    if (S['_fluid_synth_write_float'](synth, len, p, 0, 2, p, 1, 2) != 0) return -1;
    var src = S['HEAPF32'].subarray(p >> 2, (p >> 2) + 2 * len);
    if (lout == rout && loff == 0 && roff == 1 && lincr == 2 && rincr == 2) {
      HEAPF32.set(src, lout >> 2);
    } else {
      for (var i = 0; i < len; ++i) {
        HEAPF32[(lout >> 2) + loff + i * lincr] = src[2 * i];
        HEAPF32[(rout >> 2) + roff + i * rincr] = src[2 * i + 1];
      }
    }
    return 0;
  } catch (e) {
    Module['koSynthError'] = String(e);
    return -2;
  }
});

// The soundfont is read from our file system and written at the same path in the module's,
// loaded (which reads its samples), and removed there again.
EM_JS(int, ko_synth_sfload, (int synth, const char* path, int reset), {
  var S = Module['koSynth'];
  if (!S) return -1;
  var name = UTF8ToString(path);
  var data;
  try {
    data = FS.readFile(name);
  } catch (e) {
    return -1;
  }
  var bytes = new TextEncoder().encode(name);
  var p = 0;
  var id = -1;
  try {
    var dir = name.substring(0, name.lastIndexOf('/'));
    if (dir) S.FS.mkdirTree(dir);
    S.FS.writeFile(name, data);
    p = S['_malloc'](bytes.length + 1);
    if (p) {
      S['HEAPU8'].set(bytes, p);
      S['HEAPU8'][p + bytes.length] = 0;
      id = S['_fluid_synth_sfload'](synth, p, reset) | 0;
    }
    if (p) S['_free'](p);
  } catch (e) {
    Module['koSynthError'] = String(e);
    return -2;
  }
  try {
    S.FS.unlink(name);
  } catch (e) {
  }
  return id;
});

// Said once; every later call finds no module and fails quietly.
int Checked(int r) {
  if (r != kThrew) return r;
  char why[200];
  ko_synth_why(why, sizeof why);
  ko_synth_drop();
  std::fprintf(stderr, "midi: the synthesiser failed (%s); music stays silent\n", why);
  return FLUID_FAILED;
}

int H(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }
template <class T> T* P(int address) {
  return address > 0 ? reinterpret_cast<T*>(static_cast<uintptr_t>(address)) : nullptr;
}

int Call(const char* name, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0, int f = 0,
         int g = 0, int h = 0) {
  return Checked(ko_synth_call(name, a, b, c, d, e, f, g, h));
}

// A string of ours as a copy in the module's heap, freed when done.
struct Copy {
  int at;
  Copy(const void* bytes, size_t size)
      : at(size < 0x7fffffff ? std::max(Checked(ko_synth_put(bytes, int(size))), 0) : 0) {}
  explicit Copy(const char* s) : Copy(s, s ? std::strlen(s) + 1 : 0) {}
  ~Copy() {
    if (at) Call("free", at);
  }
  Copy(const Copy&) = delete;
  Copy& operator=(const Copy&) = delete;
};

}  // namespace

fluid_settings_t* new_fluid_settings() {
  if (!ko_synth_ready()) {
    char why[200];
    ko_synth_why(why, sizeof why);
    std::fprintf(stderr, "midi: the synthesiser libfluidsynth-2.3.0.js did not load (%s); music stays silent\n",
                 why);
    return nullptr;
  }
  return P<fluid_settings_t>(Call("new_fluid_settings"));
}

void delete_fluid_settings(fluid_settings_t* settings) {
  if (settings) Call("delete_fluid_settings", H(settings));
}

int fluid_settings_setint(fluid_settings_t* settings, const char* name, int value) {
  if (!settings || !name) return FLUID_FAILED;
  Copy n(name);
  return n.at ? Call("fluid_settings_setint", H(settings), n.at, value) : FLUID_FAILED;
}

int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double value) {
  if (!settings || !name) return FLUID_FAILED;
  Copy n(name);
  return n.at ? Checked(ko_synth_setnum(H(settings), n.at, value)) : FLUID_FAILED;
}

int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* value) {
  if (!settings || !name || !value) return FLUID_FAILED;
  Copy n(name), v(value);
  return n.at && v.at ? Call("fluid_settings_setstr", H(settings), n.at, v.at) : FLUID_FAILED;
}

fluid_synth_t* new_fluid_synth(fluid_settings_t* settings) {
  return settings ? P<fluid_synth_t>(Call("new_fluid_synth", H(settings))) : nullptr;
}

void delete_fluid_synth(fluid_synth_t* synth) {
  if (synth) Call("delete_fluid_synth", H(synth));
}

int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets) {
  if (!synth || !filename) return FLUID_FAILED;
  return Checked(ko_synth_sfload(H(synth), filename, reset_presets));
}

int fluid_synth_all_sounds_off(fluid_synth_t* synth, int channel) {
  return synth ? Call("fluid_synth_all_sounds_off", H(synth), channel) : FLUID_FAILED;
}

int fluid_synth_system_reset(fluid_synth_t* synth) {
  return synth ? Call("fluid_synth_system_reset", H(synth)) : FLUID_FAILED;
}

int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr) {
  if (!synth || !lout || !rout || len < 0) return FLUID_FAILED;
  if (len == 0) return FLUID_OK;
  return Checked(ko_synth_write(H(synth), len, static_cast<float*>(lout), loff, lincr,
                                static_cast<float*>(rout), roff, rincr));
}

fluid_player_t* new_fluid_player(fluid_synth_t* synth) {
  return synth ? P<fluid_player_t>(Call("new_fluid_player", H(synth))) : nullptr;
}

void delete_fluid_player(fluid_player_t* player) {
  if (player) Call("delete_fluid_player", H(player));
}

// The player keeps a copy of the bytes, so ours in its heap go at once.
int fluid_player_add_mem(fluid_player_t* player, const void* buffer, size_t len) {
  if (!player || !buffer) return FLUID_FAILED;
  Copy data(buffer, len);
  return data.at ? Call("fluid_player_add_mem", H(player), data.at, int(len)) : FLUID_FAILED;
}

int fluid_player_play(fluid_player_t* player) {
  return player ? Call("fluid_player_play", H(player)) : FLUID_FAILED;
}

int fluid_player_stop(fluid_player_t* player) {
  return player ? Call("fluid_player_stop", H(player)) : FLUID_FAILED;
}

int fluid_player_get_status(fluid_player_t* player) {
  return player ? Call("fluid_player_get_status", H(player)) : FLUID_FAILED;
}

int fluid_player_get_current_tick(fluid_player_t* player) {
  return player ? Call("fluid_player_get_current_tick", H(player)) : FLUID_FAILED;
}

int fluid_player_get_total_ticks(fluid_player_t* player) {
  return player ? Call("fluid_player_get_total_ticks", H(player)) : FLUID_FAILED;
}
