// SPDX-License-Identifier: Zlib
// Stands in for the synthesiser's header where the build has no synthesiser (the web page):
// making its settings fails, which the MIDI player already takes as "cannot run at all", so
// music stays silent after one line saying why. Nothing past that first call is reached.
#pragma once
#include <cstdio>

typedef struct ko_no_fluid fluid_settings_t;
typedef struct ko_no_fluid fluid_synth_t;
typedef struct ko_no_fluid fluid_player_t;

enum { FLUID_OK = 0, FLUID_FAILED = -1 };
enum { FLUID_PLAYER_READY, FLUID_PLAYER_PLAYING, FLUID_PLAYER_STOPPING, FLUID_PLAYER_DONE };

inline fluid_settings_t* new_fluid_settings() {
  std::fprintf(stderr, "midi: this build has no synthesiser; music stays silent\n");
  return nullptr;
}
inline void delete_fluid_settings(fluid_settings_t*) {}
inline int fluid_settings_setint(fluid_settings_t*, const char*, int) { return FLUID_FAILED; }
inline int fluid_settings_setnum(fluid_settings_t*, const char*, double) { return FLUID_FAILED; }
inline int fluid_settings_setstr(fluid_settings_t*, const char*, const char*) { return FLUID_FAILED; }
inline fluid_synth_t* new_fluid_synth(fluid_settings_t*) { return nullptr; }
inline void delete_fluid_synth(fluid_synth_t*) {}
inline int fluid_synth_sfload(fluid_synth_t*, const char*, int) { return FLUID_FAILED; }
inline int fluid_synth_all_sounds_off(fluid_synth_t*, int) { return FLUID_FAILED; }
inline int fluid_synth_system_reset(fluid_synth_t*) { return FLUID_FAILED; }
inline int fluid_synth_write_float(fluid_synth_t*, int, void*, int, int, void*, int, int) {
  return FLUID_FAILED;
}
inline fluid_player_t* new_fluid_player(fluid_synth_t*) { return nullptr; }
inline void delete_fluid_player(fluid_player_t*) {}
inline int fluid_player_add_mem(fluid_player_t*, const void*, size_t) { return FLUID_FAILED; }
inline int fluid_player_play(fluid_player_t*) { return FLUID_FAILED; }
inline int fluid_player_stop(fluid_player_t*) { return FLUID_FAILED; }
inline int fluid_player_get_status(fluid_player_t*) { return FLUID_PLAYER_DONE; }
inline int fluid_player_get_current_tick(fluid_player_t*) { return 0; }
inline int fluid_player_get_total_ticks(fluid_player_t*) { return 0; }
