// SPDX-License-Identifier: Zlib
// The synthesiser's calls the MIDI player makes, in the page: they are forwarded to the wasm
// build of the synthesiser the page loaded beside the program (a module of its own, with its
// own heap, given to us as Module.koSynth). Handles are addresses in that module's heap.
// Without that module making settings fails, which the player takes as "cannot run at all".
#pragma once
#include <cstddef>

typedef struct ko_web_fluid_settings fluid_settings_t;
typedef struct ko_web_fluid_synth fluid_synth_t;
typedef struct ko_web_fluid_player fluid_player_t;

enum { FLUID_OK = 0, FLUID_FAILED = -1 };
enum { FLUID_PLAYER_READY, FLUID_PLAYER_PLAYING, FLUID_PLAYER_STOPPING, FLUID_PLAYER_DONE };

fluid_settings_t* new_fluid_settings();
void delete_fluid_settings(fluid_settings_t* settings);
int fluid_settings_setint(fluid_settings_t* settings, const char* name, int value);
int fluid_settings_setnum(fluid_settings_t* settings, const char* name, double value);
int fluid_settings_setstr(fluid_settings_t* settings, const char* name, const char* value);
fluid_synth_t* new_fluid_synth(fluid_settings_t* settings);
void delete_fluid_synth(fluid_synth_t* synth);
// Reads the file from the program's file system and loads a copy of it in the synthesiser's.
int fluid_synth_sfload(fluid_synth_t* synth, const char* filename, int reset_presets);
int fluid_synth_all_sounds_off(fluid_synth_t* synth, int channel);
int fluid_synth_system_reset(fluid_synth_t* synth);
int fluid_synth_write_float(fluid_synth_t* synth, int len, void* lout, int loff, int lincr,
                            void* rout, int roff, int rincr);
fluid_player_t* new_fluid_player(fluid_synth_t* synth);
void delete_fluid_player(fluid_player_t* player);
int fluid_player_add_mem(fluid_player_t* player, const void* buffer, size_t len);
int fluid_player_play(fluid_player_t* player);
int fluid_player_stop(fluid_player_t* player);
int fluid_player_get_status(fluid_player_t* player);
int fluid_player_get_current_tick(fluid_player_t* player);
int fluid_player_get_total_ticks(fluid_player_t* player);
