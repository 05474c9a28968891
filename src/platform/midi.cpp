// SPDX-License-Identifier: Zlib
// The MCI sequencer stand-in: FluidSynth's synthesiser and MIDI file player, rendered by the
// mixer's audio thread as an extra source, and an interpreter for the command strings the
// sound module sends. The audio thread only flags the end of a piece; the message pump posts it.
#include "platform/midi.h"

#include <fluidsynth.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/files.h"
#include "platform/fresh.h"
#include "platform/window.h"

namespace plat {

namespace {

constexpr uint32_t MCIERR_UNRECOGNIZED_KEYWORD = 259;
constexpr uint32_t MCIERR_INVALID_FILE = 304;
constexpr uintptr_t kDeviceId = 1;

// State shared with the audio thread, guarded by the mixer's lock.
struct Piece {
  bool open = false;
  std::string alias;
  std::vector<uint8_t> file;
  fluid_player_t* player = nullptr;
  bool playing = false;
  bool notifyPending = false;
  bool operator==(const Piece&) const = default;
};

// The synthesiser's variables with their start values; ResetMidi makes them afresh.
struct MidiState {
  std::string soundFontSetting;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  bool synthTried = false;
  Piece piece;
  // Notifications decided under the mixer's lock, posted once it is let go (posting runs
  // the pump hooks, some of which take that lock).
  uint32_t outbox[4] = {};
  int outboxCount = 0;
  bool operator==(const MidiState&) const = default;
};
MidiState midiState;
constexpr auto& soundFontSetting = midiState.soundFontSetting;
constexpr auto& settings = midiState.settings;
constexpr auto& synth = midiState.synth;
constexpr auto& synthTried = midiState.synthTried;
constexpr auto& piece = midiState.piece;
constexpr auto& outbox = midiState.outbox;
constexpr auto& outboxCount = midiState.outboxCount;
std::atomic<bool> pieceEnded{false};
float renderBuffer[2 * 1024];

// The sequence has played its last event. The player itself reports done only once the
// release tails have rung out, about two seconds later; the sequencer's end is the last event.
bool Finished(fluid_player_t* p) {
  int total = fluid_player_get_total_ticks(p);  // 0 until the file is parsed
  return fluid_player_get_status(p) == FLUID_PLAYER_DONE ||
         (total > 0 && fluid_player_get_current_tick(p) >= total);
}

// Runs inside the mixer: adds the synthesiser's output and notices the end of the piece.
void Render(float* mix, int frames) {
  if (!synth || !piece.open) return;
  while (frames > 0) {
    int n = frames < 1024 ? frames : 1024;
    std::memset(renderBuffer, 0, sizeof(float) * 2 * n);
    fluid_synth_write_float(synth, n, renderBuffer, 0, 2, renderBuffer, 1, 2);
    for (int i = 0; i < 2 * n; ++i) mix[i] += renderBuffer[i];
    mix += 2 * n;
    frames -= n;
  }
  if (piece.playing && piece.player && Finished(piece.player)) {
    piece.playing = false;
    if (piece.notifyPending) pieceEnded.store(true);
  }
}

std::string FindSoundFont() {
  if (!soundFontSetting.empty()) return soundFontSetting;
  if (const char* env = std::getenv("KO_SOUNDFONT"); env && *env) return env;
  const char* folders[] = {"/usr/share/sounds/sf2", "/usr/share/soundfonts"};
  const char* preferred[] = {"default-GM.sf2", "TimGM6mb.sf2", "FluidR3_GM.sf2"};
  for (const char* folder : folders) {
    for (const char* name : preferred) {
      std::string path = std::string(folder) + "/" + name;
      if (IsRegularFile(path.c_str())) return path;
    }
    if (DIR* d = opendir(folder)) {
      std::string found;
      while (dirent* e = readdir(d)) {
        size_t len = std::strlen(e->d_name);
        if (len > 4 && strcasecmp(e->d_name + len - 4, ".sf2") == 0) {
          found = std::string(folder) + "/" + e->d_name;
          break;
        }
      }
      closedir(d);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

// The synthesiser, made on the first open; 0 when FluidSynth cannot run at all.
int MakeSynth() {
  if (synth) return 1;
  if (synthTried) return 0;
  synthTried = true;
  // The synthesiser's library may load soundfonts with a team of OpenMP threads that stay
  // behind; one thread keeps the audio callback the program's only second thread.
#ifndef __EMSCRIPTEN__  // a page has no threads to limit and no dynamic linking to ask
  if (auto setThreads = reinterpret_cast<void (*)(int)>(dlsym(RTLD_DEFAULT, "omp_set_num_threads")))
    setThreads(1);
#endif
  settings = new_fluid_settings();
  if (!settings) return 0;
  fluid_settings_setnum(settings, "synth.sample-rate", kMixRate);
  fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // the mixer's lock guards it
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setstr(settings, "player.timing-source", "sample");  // driven by rendering
  fluid_settings_setnum(settings, "synth.gain", 0.4);
  fluid_synth_t* s = new_fluid_synth(settings);
  if (!s) return 0;
  std::string font = FindSoundFont();
  if (font.empty())
    std::fprintf(stderr, "midi: no soundfont found; music stays silent\n");
  // The synthesiser's own open would wait on a FIFO and read a device for ever; a missing
  // file is the load's failure below.
  else if (struct stat st; stat(font.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
    std::fprintf(stderr, "midi: soundfont %s is not a regular file; music stays silent\n", font.c_str());
  else if (fluid_synth_sfload(s, font.c_str(), 1) == FLUID_FAILED)
    std::fprintf(stderr, "midi: soundfont %s could not be loaded; music stays silent\n",
                 font.c_str());
  else
    std::fprintf(stderr, "midi: soundfont %s\n", font.c_str());
  AudioLockMixer();
  synth = s;
  AudioUnlockMixer();
  AudioSetSource(Render);
  AddPumpHook(MidiPump);
  return 1;
}

void Flush() {
  for (int i = 0; i < outboxCount; ++i) PostMessage(MM_MCINOTIFY, outbox[i], kDeviceId);
  outboxCount = 0;
}

// Ends a pending notification early (main thread, mixer lock held by the caller).
void Abort(uint32_t why) {
  if (!piece.notifyPending) return;
  piece.notifyPending = false;
  pieceEnded.store(false);
  if (outboxCount < 4) outbox[outboxCount++] = why;
}

void Silence() {
  for (int ch = 0; ch < 16; ++ch) fluid_synth_all_sounds_off(synth, ch);
}

// A fresh player at the start of the piece: the loops rewind this way rather than seek.
void Rewind() {
  if (piece.player) {
    fluid_player_stop(piece.player);
    delete_fluid_player(piece.player);
  }
  piece.player = new_fluid_player(synth);
  if (piece.player) fluid_player_add_mem(piece.player, piece.file.data(), piece.file.size());
  piece.playing = false;
}

void ClosePiece() {
  Abort(MCI_NOTIFY_ABORTED);
  if (piece.player) {
    fluid_player_stop(piece.player);
    delete_fluid_player(piece.player);
    piece.player = nullptr;
  }
  fluid_synth_system_reset(synth);
  piece.playing = false;
  piece.open = false;
  piece.alias.clear();
  piece.file.clear();
}

// Splits a command into words; a double-quoted word keeps its spaces.
std::vector<std::string> Words(const char* command) {
  std::vector<std::string> words;
  const char* p = command;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string w;
    if (*p == '"') {
      ++p;
      while (*p && *p != '"') w += *p++;
      if (*p == '"') ++p;
    } else {
      while (*p && *p != ' ' && *p != '\t') w += *p++;
    }
    words.push_back(w);
  }
  return words;
}

bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

uint32_t Open(const std::vector<std::string>& w) {
  if (w.size() < 2) return MCIERR_UNRECOGNIZED_KEYWORD;
  std::string alias = w[1];
  for (size_t i = 2; i + 1 < w.size(); i += 2) {
    if (Same(w[i], "alias"))
      alias = w[i + 1];
    else if (Same(w[i], "type") && !Same(w[i + 1], "sequencer"))
      return MCIERR_INVALID_DEVICE_NAME;
    else if (!Same(w[i], "type"))
      return MCIERR_UNRECOGNIZED_KEYWORD;
  }
  if (piece.open) return MCIERR_DUPLICATE_ALIAS;
  FILE* f = OpenFile(w[1].c_str(), "rb");
  if (!f) return MCIERR_FILE_NOT_FOUND;
  std::vector<uint8_t> data;
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
  std::fclose(f);
  if (data.size() < 14 || std::memcmp(data.data(), "MThd", 4) != 0) return MCIERR_INVALID_FILE;
  if (!MakeSynth()) return MCIERR_HARDWARE;
  AudioLockMixer();
  piece.file = std::move(data);
  piece.alias = alias;
  piece.open = true;
  Rewind();
  AudioUnlockMixer();
  return 0;
}

uint32_t OnPiece(const std::vector<std::string>& w, char* reply, uint32_t replySize) {
  const std::string& verb = w[0];
  if (Same(verb, "play")) {
    bool notify = w.size() > 2 && Same(w[2], "notify");
    Abort(MCI_NOTIFY_SUPERSEDED);
    // A piece that has played out starts again from its beginning.
    if (!piece.player || Finished(piece.player)) Rewind();
    if (!piece.player || fluid_player_play(piece.player) != FLUID_OK) return MCIERR_HARDWARE;
    piece.playing = true;
    piece.notifyPending = notify;
    return 0;
  }
  if (Same(verb, "stop")) {
    Abort(MCI_NOTIFY_ABORTED);
    if (piece.player) fluid_player_stop(piece.player);
    piece.playing = false;
    Silence();
    return 0;
  }
  if (Same(verb, "seek")) {
    if (w.size() < 4 || !Same(w[2], "to") || !Same(w[3], "start")) return MCIERR_UNRECOGNIZED_KEYWORD;
    Abort(MCI_NOTIFY_ABORTED);
    Silence();
    Rewind();
    return 0;
  }
  if (Same(verb, "close")) {
    ClosePiece();
    return 0;
  }
  if (Same(verb, "status")) {
    if (w.size() < 3 || !Same(w[2], "mode")) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (reply && replySize) std::snprintf(reply, replySize, "%s", piece.playing ? "playing" : "stopped");
    return 0;
  }
  return MCIERR_UNRECOGNIZED_COMMAND;
}

}  // namespace

void MidiSetSoundFont(const char* path) { soundFontSetting = path ? path : ""; }

void ResetMidi() {
  // Off the mixer first, so the audio thread never renders what is deleted below.
  if (synth) AudioSetSource(nullptr);
  AudioLockMixer();
  fluid_synth_t* s = synth;
  fluid_player_t* p = piece.player;
  fluid_settings_t* f = settings;
  Renew(midiState);
  AudioUnlockMixer();
  if (p) {
    fluid_player_stop(p);
    delete_fluid_player(p);
  }
  if (s) delete_fluid_synth(s);
  if (f) delete_fluid_settings(f);
  pieceEnded.store(false);
}

bool MidiStateIsFresh() { return IsFresh(midiState) && !pieceEnded.load(); }

uint32_t mciSendString(const char* command, char* reply, uint32_t replySize) {
  if (reply && replySize) reply[0] = 0;
  std::vector<std::string> w = Words(command ? command : "");
  if (w.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
  if (Same(w[0], "open")) return Open(w);
  static const char* verbs[] = {"play", "stop", "seek", "close", "status"};
  bool known = false;
  for (const char* v : verbs) known = known || Same(w[0], v);
  if (!known) return MCIERR_UNRECOGNIZED_COMMAND;
  AudioLockMixer();
  uint32_t r;
  if (w.size() < 2 || !piece.open || !Same(w[1], piece.alias.c_str()))
    r = MCIERR_INVALID_DEVICE_NAME;
  else
    r = OnPiece(w, reply, replySize);
  AudioUnlockMixer();
  Flush();
  return r;
}

void MidiPump() {
  if (!pieceEnded.exchange(false)) return;
  AudioLockMixer();
  bool post = piece.notifyPending;
  piece.notifyPending = false;
  AudioUnlockMixer();
  if (post) PostMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, kDeviceId);
}

}  // namespace plat
