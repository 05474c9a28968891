// SPDX-License-Identifier: Zlib
// libFuzzer target of the library's public operations: each input is a program of up to 64
// calls with arguments read from the input, on a small screen set up once with pictures, an
// image pack, sounds, a sound pack and fonts. Each input starts from the same objects.
//   KO_FUZZ_API_SEEDS=DIR  writes a seed per operation into DIR and exits
//   KO_FUZZ_API_COUNTS=FILE  at exit writes how often each operation ran
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/capture.h"
#include "draw/fps.h"
#include "draw/fx_curtain.h"
#include "draw/fx_filter.h"
#include "draw/fx_geometry.h"
#include "draw/fx_mix.h"
#include "draw/fx_tunnel.h"
#include "draw/layout.h"
#include "draw/layout_smooth.h"
#include "draw/objects.h"
#include "draw/pack.h"
#include "draw/present.h"
#include "draw/rowblits.h"
#include "draw/screen.h"
#include "draw/shapes.h"
#include "draw/text.h"
#include "input/joystick.h"
#include "input/keys.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/notices.h"
#include "sound/device.h"
#include "sound/music.h"
#include "sound/pack.h"
#include "sound/playback.h"
#include "sound/stream.h"
#include "sound/wave.h"
#include "system/errors.h"
#include "system/pacing.h"
#include "system/shell.h"
#include "system/utils.h"
#include "system/winproc.h"

// fontconfig keeps its configuration for the life of the process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// Turns bytes into library calls: one byte picks an entry of kOps, and that entry's lambda reads
// its arguments from the same In cursor. SetUp runs once, making a scratch folder, the screen and
// two packs; ResetState then runs before each input, because the library keeps its state in
// globals that outlive an input. WriteSeeds uses the same table and reset to produce one file per
// operation and argument style. The argument readers and SeedInt share one encoding, so a change
// to Int needs the matching change in SeedInt.
constexpr int32_t kScreenW = 160, kScreenH = 120;
constexpr int kMaxCalls = 64;
// The longest text in bytes. The buffers have one more for the terminator.
constexpr int kMaxText = 64;

// ---- the input as a stream of arguments

// While seeds are written: how many bytes the operation under test has read.
size_t* seedBytesRead = nullptr;

// A cursor over bytes it does not own: p moves forward as n, the number of bytes left, goes down.
// It is passed by reference, so each reader carries on where the last one stopped.
struct In {
  const uint8_t* p;
  size_t n;
  // Past the end it gives 0 without moving, so an operation whose arguments are cut short still
  // runs to its end. Only bytes really taken are counted for the seeds, which keeps that count
  // within the length of the input.
  uint8_t Byte() {
    if (!n) return 0;
    --n;
    if (seedBytesRead) ++*seedBytesRead;
    return *p++;
  }
  // Low byte first, whatever the byte order of the machine, so an input means the same everywhere.
  // Put32 writes the same order. If the input ends part way, the missing high bytes are 0.
  uint32_t Raw32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(Byte()) << (8 * i);
    return v;
  }
};

// Indexed by the tag minus 0xF8, so both tables need exactly eight entries, one for each tag from
// 0xF8 to 0xFF.
const int32_t kSpecialInts[8] = {INT_MIN, INT_MAX, -1, 0x7FFF, 0x8000, 65535, 65536, 1 << 30};
// FLT_MIN / 4 is a subnormal number, and 2e9f still fits an int32_t while 1e30f does not.
const float kSpecialFloats[8] = {NAN, INFINITY, -INFINITY, 1e30f, -1e30f, FLT_MIN / 4, 2e9f, -0.0f};

// A tag byte: below 0xE0 a small value (-32 to 191), then four raw bytes, then the extremes.
int32_t Int(In& in) {
  // Tag 0x28 gives 8, 0xE0 is followed by four bytes of value, and 0xFF gives 1 << 30. An input
  // that has run out reads as tag 0, so a missing argument is -32 and not 0.
  uint8_t t = in.Byte();
  if (t < 0xE0) return int32_t(t) - 32;
  if (t < 0xF8) return int32_t(in.Raw32());
  return kSpecialInts[t - 0xF8];
}

// Uses the same three tag ranges as Int, but the small values are in steps of 1/32, from -1 to
// just under 6: tag 0x40 gives 1.0. A missing argument reads as -1.
float Float(In& in) {
  uint8_t t = in.Byte();
  if (t < 0xE0) return (int32_t(t) - 32) / 32.0f;
  if (t < 0xF8) {
    uint32_t bits = in.Raw32();
    float f;
    // Copying the bits lets through every float pattern, NaNs and subnormals included, and avoids
    // reading an integer through a float pointer.
    std::memcpy(&f, &bits, 4);
    return f;
  }
  return kSpecialFloats[t - 0xF8];
}

// Image object numbers: mostly the internal and loaded ones, sometimes any number.
int32_t Obj(In& in) {
  // 0xF0 is 240, ten times 24, so each number from 0 to 23 has the same ten tags. This takes in
  // the fixed objects 4 to 10 as well as numbers that hold nothing until an input loads something
  // there. Higher tags spend further bytes on an Int.
  uint8_t t = in.Byte();
  if (t < 0xF0) return t % 24;
  return Int(in);
}

int32_t Snd(In& in) {
  // 240 is twenty times 12, so -1 to 10 are equally likely. The fixed sounds are 0 to 3; -1 lies
  // below the first object.
  uint8_t t = in.Byte();
  if (t < 0xF0) return int32_t(t % 12) - 1;
  return Int(in);
}

// Sizes that make the work grow with them are held to `limit` in the harness, while
// refused sizes (negative, far too large) still reach the library as given.
int32_t Cap(int32_t v, int32_t limit) { return (v > limit && v < (1 << 24)) ? limit : v; }

// Row effects do one blit per source row: their row span is held the same way.
int32_t Rows(int32_t top, int32_t bottom) {
  // The difference is taken in 64 bits, since a top of INT_MIN with a positive bottom would
  // overflow 32. top + 512 cannot overflow, as it is taken only when bottom lies beyond it. A
  // bottom at or above top passes unchanged, so empty and inverted spans still reach the library.
  return int64_t(bottom) - top > 512 ? top + 512 : bottom;
}

// Four buffers used in turn, so an operation with two texts, such as ErrorBox, holds both at once.
// A pointer stays good until the fourth later call of Text or InputName, which share the turn.
char textBuffers[4][kMaxText + 1];
int textTurn = 0;

// Takes a length byte, reduced to 0 to 64, then that many bytes. A zero byte among them is kept,
// so the string the library sees can be shorter than len. The terminator lands at index 64 at the
// latest.
const char* Text(In& in) {
  char* t = textBuffers[textTurn++ & 3];
  int len = in.Byte() % (kMaxText + 1);
  for (int i = 0; i < len; ++i) t[i] = static_cast<char>(in.Byte());
  t[len] = 0;
  return t;
}

// A name from the input: no separators, so it stays inside the scratch folder.
const char* InputName(In& in, const char* prefix) {
  // Copies the prefix and appends up to 27 bytes, stopping early if the buffer fills. Both kinds
  // of slash become '_', as library names use the backslash and native paths the other. A zero
  // byte is replaced too, so the name does not end before its length.
  char* t = textBuffers[textTurn++ & 3];
  int len = in.Byte() % 28;
  int at = std::snprintf(t, kMaxText + 1, "%s", prefix);
  for (int i = 0; i < len && at < kMaxText; ++i) {
    char c = static_cast<char>(in.Byte());
    t[at++] = (c == '\\' || c == '/' || c == 0) ? '_' : c;
  }
  t[at] = 0;
  return t;
}

// ---- the scratch folder and its files

std::string scratch;      // library form, relative to the program folder: "fzNNN"
// The same folder as scratch, seen from the system: WriteFile, mkdir and RemoveScratch use this
// form, while names given to the library are mostly built with Lib. It is empty until MakeFiles
// sets it.
std::string scratchDir;   // native path
std::string names[16];    // filled at set-up; see Name()

// Returns a temporary, so a caller that takes c_str() of it may use the pointer only within the
// same full expression.
std::string Lib(const char* file) { return scratch + "\\" + file; }

// Keeps the low 16 bits of x and drops the rest, which is what lets Put32 pass it the whole value
// for its low half.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x));
  v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x);
  Put16(v, x >> 16);
}

// A file that cannot be opened ends the process, since the operations would otherwise run against
// a different set of files from one run to the next.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "fuzz_api: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A 24-bit bottom-up BMP whose pixels are given by fn(x, y) as 0x00RRGGBB.
template <class Fn>
std::vector<uint8_t> Bmp(int w, int h, Fn fn) {
  // BMP rows are padded to a multiple of four bytes: a width of 1 takes 3 bytes and becomes 4,
  // while a width of 200 takes 600 and needs no padding.
  int row = (w * 3 + 3) & ~3;
  std::vector<uint8_t> b = {'B', 'M'};
  // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header. The
  // fields below must add up to that, as the offset written third says so.
  Put32(b, 54 + row * h);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, w);
  Put32(b, h);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, row * h);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = fn(x, y);
      // BMP keeps a pixel as blue, green, red, so the low byte of 0x00RRGGBB goes first.
      b.push_back(uint8_t(c));
      b.push_back(uint8_t(c >> 8));
      b.push_back(uint8_t(c >> 16));
    }
    for (int x = w * 3; x < row; ++x) b.push_back(0);
  }
  return b;
}

std::vector<uint8_t> Wave(int channels, uint32_t rate, int bits, uint32_t frames) {
  std::vector<uint8_t> data;
  for (uint32_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // A sawtooth of -100 to 99 that climbs by 7 a frame in the first channel and by 8 in the
      // second, so the two channels differ.
      int v = int((i * (7 + c)) % 200) - 100;
      // 8-bit WAVE samples are unsigned around 128, here 28 to 227. 16-bit ones are signed, and
      // 200 times v gives -20000 to 19800, inside the range.
      if (bits == 8) data.push_back(uint8_t(128 + v));
      else Put16(data, uint16_t(int16_t(v * 200)));
    }
  }
  std::vector<uint8_t> w = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of the 44-byte header and the data.
  // For 2000 mono 16-bit frames that is 36 + 4000.
  Put32(w, 36 + uint32_t(data.size()));
  for (char c : std::string("WAVEfmt ")) w.push_back(uint8_t(c));
  Put32(w, 16);
  Put16(w, 1);
  Put16(w, channels);
  Put32(w, rate);
  Put32(w, rate * channels * bits / 8);
  Put16(w, channels * bits / 8);
  Put16(w, bits);
  for (char c : std::string("data")) w.push_back(uint8_t(c));
  Put32(w, uint32_t(data.size()));
  w.insert(w.end(), data.begin(), data.end());
  return w;
}

// A one-track piece of a few notes.
std::vector<uint8_t> Midi() {
  // The track's length is written below as a single byte after three zeros, so the track must stay
  // under 256 bytes. It is 20 now.
  std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0,
                                0x00, 0x90, 64, 100, 0x60, 0x80, 64, 0, 0x00, 0xFF, 0x2F, 0};
  std::vector<uint8_t> m = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
                            'M', 'T', 'r', 'k', 0, 0, 0, uint8_t(track.size())};
  m.insert(m.end(), track.begin(), track.end());
  return m;
}

// Runs before the folder is made, to drop what an earlier process with the same number left, and
// again at exit. The empty check covers a call before MakeFiles has set the path, and the
// error_code form of remove_all reports failure without throwing.
void RemoveScratch() {
  std::error_code ignored;
  if (!scratchDir.empty()) std::filesystem::remove_all(scratchDir, ignored);
}

// Lays out the scratch folder beside the program, because the library's names are relative to the
// program's folder. It has to come before the packs are built, since they are made from its img
// and wav folders.
void MakeFiles() {
  std::string exe = plat::ExePath();
  std::string exeDir = exe.substr(0, exe.rfind('/') + 1);
  // The name of the program's own folder: for /a/bin/prog, exeDir is /a/bin/ and leaf is bin.
  std::string leaf = exeDir.substr(0, exeDir.size() - 1);
  leaf = leaf.substr(leaf.rfind('/') + 1);
  // The process number keeps several processes running from one folder apart, so none of them
  // deletes or overwrites another's files.
  scratch = "fz" + std::to_string(getpid());
  scratchDir = exeDir + scratch;
  RemoveScratch();
  // mkdir makes one level at a time, so parents come before their children in this list. The last
  // entry is only a mark for save/ followed by leaf, a name known at run time.
  for (const char* sub : {"", "/img", "/wav", "/cfg", "/save", "/save/"}) {
    std::string d = scratchDir + sub;
    if (std::string(sub) == "/save/") d += leaf;
    mkdir(d.c_str(), 0755);
  }
  // With leaf bin and process 42 this is fz42/save/bin/fz42. The loop above must have made its
  // parents first.
  mkdir((scratchDir + "/save/" + leaf + "/" + scratch).c_str(), 0755);
  // Registered before the first file is written, so the folder is removed even if WriteFile ends
  // the process.
  std::atexit(RemoveScratch);

  // The channels change at different rates along x and y, so neighbouring pixels differ and a
  // shifted or flipped copy can be told from the source.
  auto pattern = [](int x, int y) { return uint32_t(((x * 37) & 0xFF) << 16 | ((y * 53) & 0xFF) << 8 | ((x ^ y) * 11 & 0xFF)); };
  auto sprite = [](int x, int y) {
    int dx = x - 16, dy = y - 16;
    // A disc of radius about 14 around (16, 16) on black. LoadFixedObjects sets 0 as the key
    // colour, so the black surround is the transparent part. In the 24 pixel wide copy under img
    // the disc is cut off on the right.
    return dx * dx + dy * dy < 200 ? uint32_t(0xF0A040 + x * 3) : 0u;
  };
  WriteFile(scratchDir + "/A.BMP", Bmp(32, 32, pattern));
  WriteFile(scratchDir + "/B.BMP", Bmp(32, 32, sprite));
  WriteFile(scratchDir + "/C.BMP", Bmp(200, 150, pattern));
  WriteFile(scratchDir + "/D.BMP", Bmp(1, 1, [](int, int) { return 0xFFFFFFu; }));
  WriteFile(scratchDir + "/WIPE.BMP", Bmp(640, 48, [](int x, int y) { return uint32_t((x + y) % 7 ? 0x3050F0 : 0); }));
  std::vector<uint8_t> cut = Bmp(16, 16, pattern);
  // The 16 x 16 picture takes 54 + 768 = 822 bytes. Half of that keeps the headers whole, so they
  // still promise pixels that the file does not hold.
  cut.resize(cut.size() / 2);
  WriteFile(scratchDir + "/CUT.BMP", cut);
  // SetUp packs this folder into IMG.PAK. Here B.BMP is 24 x 40, while the one in the scratch
  // folder itself is 32 x 32, so the same name has two sizes.
  WriteFile(scratchDir + "/img/A.BMP", Bmp(32, 32, pattern));
  WriteFile(scratchDir + "/img/B.BMP", Bmp(24, 40, sprite));
  WriteFile(scratchDir + "/img/CUT.BMP", cut);
  WriteFile(scratchDir + "/S1.WAV", Wave(1, 22050, 16, 2000));
  WriteFile(scratchDir + "/S2.WAV", Wave(2, 11025, 8, 900));
  std::vector<uint8_t> bad = Wave(1, 8000, 8, 100);
  // 30 bytes end inside the format chunk, which runs to byte 36, so the file has neither a full
  // format nor any data.
  bad.resize(30);
  WriteFile(scratchDir + "/BAD.WAV", bad);
  WriteFile(scratchDir + "/wav/S1.WAV", Wave(1, 22050, 16, 2000));
  // 40000 frames at 8000 Hz last five seconds, by far the longest of the sounds. LoadFixedObjects
  // opens it as a stream from the pack.
  WriteFile(scratchDir + "/wav/LONG.WAV", Wave(1, 8000, 8, 40000));
  WriteFile(scratchDir + "/wav/ST.WAV", Wave(2, 44100, 16, 3000));
  WriteFile(scratchDir + "/M.MID", Midi());

  // Save-folder files in the stand-in Windows folder, each pointing inside the scratch folder.
  std::string exeCp;
  // The program's folder in the library's code page. The two files built from it differ on purpose
  // in their endings: one line stops at a plain newline, the other has a trailing backslash and a
  // carriage return.
  plat::ExeFolderCp932(&exeCp);
  std::string saveLine = exeCp + scratch + "\\save\n";
  WriteFile(scratchDir + "/cfg/SAVE.TXT", std::vector<uint8_t>(saveLine.begin(), saveLine.end()));
  std::string missing = exeCp + scratch + "\\nosuch\\\r\n";
  WriteFile(scratchDir + "/cfg/GONE.TXT", std::vector<uint8_t>(missing.begin(), missing.end()));
  WriteFile(scratchDir + "/cfg/EMPTY.TXT", {});
  setenv("XDG_CONFIG_HOME", (scratchDir + "/cfg").c_str(), 1);
  // Two digits with no line end. N2.TXT is not made here, and the third name Name offers lies in a
  // folder that does not exist.
  WriteFile(scratchDir + "/N1.TXT", {'4', '2'});
}

// Files an operation may read or write, by the input's choice; writes stay inside scratch.
enum NameKind { kImage, kImagePack, kSound, kSoundPack, kOutImagePack, kOutSoundPack, kNumber, kSaveFile };

// Picks a file name for the given kind from one tag byte. Names spelled by the input are possible
// only for the four input kinds; output, number and save files come from fixed lists. The string
// belongs to one of four slots used in turn, so the pointer lasts until the fourth later call,
// enough for LoadScrollView, which needs two at once.
const char* Name(In& in, NameKind kind) {
  static std::string held[4];
  static int turn = 0;
  std::string& out = held[turn++ & 3];
  uint8_t t = in.Byte();
  static const char* const images[] = {"A.BMP", "b.bmp", "C.BMP", "D.BMP", "WIPE.BMP", "CUT.BMP", "NONE.BMP", "img\\a.bmp"};
  static const char* const entries[] = {"A.BMP", "b.bmp", "CUT.BMP", "NONE", ""};
  static const char* const sounds[] = {"S1.WAV", "s2.wav", "BAD.WAV", "NONE.WAV", "M.MID", "wav\\long.wav"};
  static const char* const soundEntries[] = {"S1.WAV", "long.wav", "ST.WAV", "NONE.WAV", ""};
  static const char* const numbers[] = {"N1.TXT", "N2.TXT", "NONE\\N.TXT"};
  static const char* const saveFiles[] = {"SAVE.TXT", "GONE.TXT", "EMPTY.TXT", "NONE.TXT"};
  switch (kind) {
    case kImage:
      if (t >= 0xF0) return InputName(in, (scratch + "\\").c_str());
      // The list mixes good pictures, a truncated one, an absent one, a subfolder and names whose
      // case differs from the file's on disk.
      out = Lib(images[t % 8]);
      break;
    case kImagePack:
      if (t >= 0xF0) return InputName(in, "");
      // An entry name goes without the scratch folder, as it is looked up inside the selected
      // pack. The last two are not in IMG.PAK.
      out = entries[t % 5];
      break;
    case kSound:
      if (t >= 0xF0) return InputName(in, (scratch + "\\").c_str());
      out = Lib(sounds[t % 6]);
      break;
    case kSoundPack:
      if (t >= 0xF0) return InputName(in, "");
      out = soundEntries[t % 5];
      break;
    case kOutImagePack:
      // IMG.PAK is built once in SetUp and has no operation that writes to it. OUT.PAK is deleted
      // by ResetState, so it exists only after the same input has made it.
      out = Lib(t % 2 ? "OUT.PAK" : "IMG.PAK");
      break;
    case kOutSoundPack:
      out = Lib(t % 2 ? "OUTS.PAK" : "SND.PAK");
      break;
    case kNumber:
      out = Lib(numbers[t % 3]);
      break;
    case kSaveFile:
      out = saveFiles[t % 4];
      break;
  }
  return out.c_str();
}

// ---- operations

struct Op {
  // One callable operation. The name goes into the counts, the seed file names and the search for
  // SetFont in WriteSeeds, so it should be unique; run reads its own arguments from the cursor.
  const char* name;
  void (*run)(In&);
};

// These need a variable called in, which each lambda of kOps that reads arguments has as its
// parameter. Each use takes bytes, so a value needed twice must be kept in a local. They are
// undefined again after the table.
#define I Int(in)
#define F Float(in)
#define O Obj(in)
#define S Snd(in)

// Arguments are read into locals first, in order, so the input's layout does not depend on
// the compiler's order of evaluating arguments.
#define A1 int32_t a = I
// Each macro extends the one before, so A4 declares a, b, c and d as separate statements that run
// in that order.
#define A2 A1; int32_t b = I
#define A3 A2; int32_t c = I
#define A4 A3; int32_t d = I
#define A5 A4; int32_t e = I
#define A6 A5; int32_t f = I
#define A7 A6; int32_t g = I

// A rectangle of an object drawn at (x, y): x, y, object, l, t, r, b.
#define BLIT int32_t x = I, y = I; int32_t o = O; int32_t l = I, t = I, r = I, bo = I

uint32_t sinkU;
int32_t sinkI;

// Folds a result into one global, so that return values of many types are used in one way. No
// later call depends on the value.
void Keep(int32_t v) { sinkI ^= v; }

// Reads a count of -2 to 17, then x and y for each point. A count of zero or less still yields one
// point, so data() is a valid pointer and size() is at least 1 for callers that limit their own
// count by it.
std::vector<plat::Point> Points(In& in) {
  int32_t count = int32_t(in.Byte() % 20) - 2;
  std::vector<plat::Point> pts(count > 0 ? count : 1);
  for (int32_t i = 0; i < count; ++i) {
    pts[i].x = I;
    pts[i].y = I;
  }
  return pts;
}

// An entry's position is the byte that selects it, so adding or removing one in the middle changes
// what existing inputs do; new entries at the end move the others least. The lambdas capture
// nothing, which is what lets them convert to plain function pointers.
const Op kOps[] = {
    // blits and fills
    {"SetClip", [](In& in) { A4; koDraw::SetClip(a, b, c, d); }},
    {"Draw", [](In& in) { BLIT; koDraw::Draw(x, y, o, l, t, r, bo); }},
    {"DrawSolid", [](In& in) { BLIT; koDraw::DrawSolid(x, y, o, l, t, r, bo); }},
    {"DrawTo", [](In& in) { int32_t dst = O; BLIT; koDraw::DrawTo(dst, x, y, o, l, t, r, bo); }},
    {"DrawSolidTo", [](In& in) { int32_t dst = O; BLIT; koDraw::DrawSolidTo(dst, x, y, o, l, t, r, bo); }},
    {"GrabScreen", [](In& in) { int32_t o = O; A4; koDraw::GrabScreen(o, a, b, c, d); }},
    {"Clear", [](In&) { Keep(koDraw::Clear()); }},
    {"ClearObject", [](In& in) { Keep(koDraw::ClearObject(O)); }},
    {"FillBlack", [](In& in) { A4; Keep(koDraw::FillBlack(a, b, c, d)); }},
    {"FrameBlack", [](In& in) { A4; Keep(koDraw::FrameBlack(a, b, c, d)); }},
    {"ClearWhite", [](In&) { Keep(koDraw::ClearWhite()); }},
    {"FillWhite", [](In& in) { A4; Keep(koDraw::FillWhite(a, b, c, d)); }},
    {"FillColor", [](In& in) { A5; Keep(koDraw::FillColor(a, b, c, d, uint32_t(e))); }},
    {"HalfTone", [](In& in) { A5; Keep(koDraw::HalfTone(a, b, c, d, uint32_t(e))); }},
    {"DrawStretch", [](In& in) { BLIT; A2; koDraw::DrawStretch(x, y, o, l, t, r, bo, a, b); }},
    {"DrawStretchSolid", [](In& in) { BLIT; A2; koDraw::DrawStretchSolid(x, y, o, l, t, r, bo, a, b); }},
    // capture and frame counter
    {"SaveBitmap", [](In& in) { A2; Keep(koDraw::SaveBitmap(Lib("CAP.BMP").c_str(), a, b)); }},
    {"WriteCapture", [](In&) { Keep(koDraw::WriteCapture((scratchDir + "/cap2.bmp").c_str())); }},
    {"ShowFps", [](In&) { koDraw::ShowFps(); }},
    // clip curtain
    {"StartClipCurtain", [](In& in) { A2; float s = F; int32_t z = I; Keep(koDraw::StartClipCurtain(a, b, s, z)); }},
    {"UpdateClipCurtain", [](In&) { Keep(koDraw::UpdateClipCurtain()); }},
    {"HideClip", [](In&) { koDraw::HideClip(); }},
    // filters and glow
    {"RiseFilter", [](In& in) { A4; Keep(koDraw::RiseFilter(a, b, c, d)); }},
    {"RiseFadeFilter", [](In& in) { A7; Keep(koDraw::RiseFadeFilter(a, b, c, d, e, f, g)); }},
    {"BlurFilter", [](In& in) { A4; Keep(koDraw::BlurFilter(a, b, c, d)); }},
    {"BlurFadeFilter", [](In& in) { A7; Keep(koDraw::BlurFadeFilter(a, b, c, d, e, f, g)); }},
    {"Zoom2Filter", [](In& in) { A5; Keep(koDraw::Zoom2Filter(a, b, c, d, e)); }},
    {"Zoom4Filter", [](In& in) { A5; Keep(koDraw::Zoom4Filter(a, b, c, d, e)); }},
    {"MosaicCircleFilter", [](In& in) { A4; Keep(koDraw::MosaicCircleFilter(a, b, Cap(c, 512), d)); }},
    {"NoiseFilter", [](In& in) { A5; Keep(koDraw::NoiseFilter(a, b, c, d, e)); }},
    {"NoiseFilterRGB", [](In& in) { A7; int32_t h = I; Keep(koDraw::NoiseFilterRGB(a, b, c, d, e, f, g, h)); }},
    {"GlowBlit", [](In& in) { A7; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::GlowBlit(a, b, c, d, e, f, g, o, l, t, r, bo)); }},
    // geometric effects
    {"FlipBlit", [](In& in) { int32_t m = I; BLIT; Keep(koDraw::FlipBlit(x, y, m, o, l, t, r, bo)); }},
    {"LineBlit", [](In& in) { int32_t n = I; BLIT; koDraw::LineBlit(x, y, n, o, l, t, r, Rows(t, bo)); }},
    {"JitterBlit", [](In& in) { int32_t n = I; BLIT; koDraw::JitterBlit(x, y, n, o, l, t, r, Rows(t, bo)); }},
    {"RollBlit", [](In& in) { int32_t dir = I; float s = F; BLIT; koDraw::RollBlit(x, y, dir, s, o, l, t, r, Rows(t, bo)); }},
    {"RippleBlit", [](In& in) { A3; float s = F, sh = F; BLIT; Keep(koDraw::RippleBlit(x, y, a, b, c, s, sh, o, l, t, r, bo)); }},
    {"RotateBlit", [](In& in) { A5; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::RotateBlit(a, b, c, d, e, o, l, t, r, bo)); }},
    {"RotateTileBlit", [](In& in) { A5; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::RotateTileBlit(a, b, c, d, e, o, l, t, r, bo)); }},
    {"RotateZoomBlit", [](In& in) { A5; float z = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::RotateZoomBlit(a, b, c, d, e, z, o, l, t, r, bo)); }},
    {"RotateZoomTileBlit", [](In& in) { A5; float z = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::RotateZoomTileBlit(a, b, c, d, e, z, o, l, t, r, bo)); }},
    {"FloorBlit", [](In& in) {
       A5;
       // The three zoom and slope pairs and the shares of colour are read in this order before the
       // object, so the input holds five ints, seven floats, the object and its rectangle.
       float zx = F, zsx = F, zy = F, zsy = F, sr = F, sg = F, sb = F;
       int32_t o = O; int32_t l = I, t = I, r = I, bo = I;
       Keep(koDraw::FloorBlit(a, b, c, d, e, zx, zsx, zy, zsy, sr, sg, sb, o, l, t, r, bo));
     }},
    {"SmearBlit", [](In& in) { A2; int32_t dir = I, pos = I; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::SmearBlit(a, b, dir, pos, o, l, t, r, bo)); }},
    {"InvertRect", [](In& in) { A4; koDraw::InvertRect(a, b, c, d); }},
    // colour mixing
    {"HalfBlit", [](In& in) { BLIT; Keep(koDraw::HalfBlit(x, y, o, l, t, r, bo)); }},
    {"AlphaBlit", [](In& in) { A2; float al = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::AlphaBlit(a, b, al, o, l, t, r, bo)); }},
    {"AlphaBlitRGB", [](In& in) { A2; float r1 = F, g1 = F, b1 = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::AlphaBlitRGB(a, b, r1, g1, b1, o, l, t, r, bo)); }},
    {"AlphaGradientBlit", [](In& in) { A2; float r1 = F, g1 = F, b1 = F; int32_t dir = I, st = I, sp = I; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::AlphaGradientBlit(a, b, r1, g1, b1, dir, st, sp, o, l, t, r, bo)); }},
    {"FadeBlit", [](In& in) { A3; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::FadeBlit(a, b, c, o, l, t, r, bo)); }},
    {"FadeBlitRGB", [](In& in) { A5; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::FadeBlitRGB(a, b, c, d, e, o, l, t, r, bo)); }},
    {"FadeGradientBlit", [](In& in) { A7; int32_t h = I; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::FadeGradientBlit(a, b, c, d, e, f, g, h, o, l, t, r, bo)); }},
    {"AddBlit", [](In& in) { BLIT; Keep(koDraw::AddBlit(x, y, o, l, t, r, bo)); }},
    {"AddBlitLevel", [](In& in) { A2; float s = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::AddBlitLevel(a, b, s, o, l, t, r, bo)); }},
    {"SubtractBlit", [](In& in) { BLIT; Keep(koDraw::SubtractBlit(x, y, o, l, t, r, bo)); }},
    {"DarkBlit", [](In& in) { A3; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::DarkBlit(a, b, c, o, l, t, r, bo)); }},
    {"DarkBlitRGB", [](In& in) { A5; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::DarkBlitRGB(a, b, c, d, e, o, l, t, r, bo)); }},
    {"ChannelBlit", [](In& in) { A5; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::ChannelBlit(a, b, c, d, e, o, l, t, r, bo)); }},
    {"ScaleColorBlit", [](In& in) { A2; float s = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::ScaleColorBlit(a, b, s, o, l, t, r, bo)); }},
    {"ScaleColorBlitRGB", [](In& in) { A2; float r1 = F, g1 = F, b1 = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::ScaleColorBlitRGB(a, b, r1, g1, b1, o, l, t, r, bo)); }},
    {"GrayBlit", [](In& in) { BLIT; Keep(koDraw::GrayBlit(x, y, o, l, t, r, bo)); }},
    {"SmoothEdgeBlit", [](In& in) { BLIT; Keep(koDraw::SmoothEdgeBlit(x, y, o, l, t, r, bo)); }},
    {"BlurBlit", [](In& in) { A3; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::BlurBlit(a, b, Cap(c, 16), o, l, t, r, bo)); }},
    {"DisplaceBlit", [](In& in) { A2; float s = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; Keep(koDraw::DisplaceBlit(a, b, s, o, l, t, r, bo)); }},
    // tunnel
    {"BuildTunnel", [](In& in) {
       A2;
       // The table's size is held to the screen, 160 x 120. Cap lets negative sizes and those from
       // 1 << 24 up through as they are.
       int32_t w = Cap(I, kScreenW), h = Cap(I, kScreenH);
       int32_t cx = I, cy = I, view = I, move = I, shape = I, depth = I;
       koDraw::BuildTunnel(a, b, w, h, cx, cy, view, move, shape, depth);
     }},
    {"DrawTunnel", [](In& in) { A4; int32_t o = O; Keep(koDraw::DrawTunnel(a, b, c, d, o)); }},
    // layout
    {"LayoutText", [](In& in) { A4; const char* s = Text(in); int32_t fl = I; koDraw::LayoutText(a, b, c, d, s, fl); }},
    {"PrepareText", [](In& in) { A4; const char* s = Text(in); int32_t fl = I; koDraw::PrepareText(a, b, c, d, s, fl); }},
    {"RevealText", [](In& in) { Keep(koDraw::RevealText(F)); }},
    {"GuardTextColors", [](In&) { koDraw::GuardTextColors(); }},
    {"TakeChar", [](In& in) {
       const char* s = Text(in);
       int32_t len = int32_t(std::strlen(s));
       // The index is reduced to the text's own length, so it points at a character that exists.
       // An empty text has none: the remainder by zero is avoided here and TakeChar is skipped
       // below, leaving ch as an empty string for the two tests.
       int32_t i = len ? int32_t(in.Byte()) % len : 0;
       char ch[3] = {};
       if (len) Keep(koDraw::TakeChar(s, len, i, ch));
       Keep(koDraw::IsHangingChar(ch) + koDraw::IsLineFeed(ch));
     }},
    {"LayoutSmoothText", [](In& in) { A4; const char* s = Text(in); int32_t fl = I; koDraw::LayoutSmoothText(a, b, c, d, s, fl); }},
    {"PrepareSmoothText", [](In& in) { A4; const char* s = Text(in); int32_t fl = I; koDraw::PrepareSmoothText(a, b, c, d, s, fl); }},
    {"ShrinkText", [](In& in) { A6; Keep(koDraw::ShrinkText(a, b, c, d, e, f)); }},
    // image objects
    {"LoadObject", [](In& in) { const char* n = Name(in, kImage); Keep(koDraw::LoadObject(n, I)); }},
    {"CreateObject", [](In& in) { A3; Keep(koDraw::CreateObject(Cap(a, 256), Cap(b, 256), c)); }},
    {"SwapObject", [](In& in) { const char* n = Name(in, kImage); int32_t o = O; Keep(koDraw::SwapObject(n, o, I)); }},
    {"ReleaseObject", [](In& in) { koDraw::ReleaseObject(O); }},
    {"RestoreSurfaces", [](In&) { koDraw::RestoreSurfaces(); }},
    {"SetKeyColor", [](In& in) { koDraw::SetKeyColor(I); }},
    {"SetKeyFromCorner", [](In&) { koDraw::SetKeyFromCorner(); }},
    {"SetObjectKeyColor", [](In& in) { int32_t o = O; Keep(koDraw::SetObjectKeyColor(o, I)); }},
    {"SetObjectKeyFromCorner", [](In& in) { Keep(koDraw::SetObjectKeyFromCorner(O)); }},
    {"CopyColorKey", [](In& in) { int32_t o = O; Keep(koDraw::CopyColorKey(o, O)); }},
    {"LockObject", [](In& in) {
       int32_t o = O;
       uint16_t* mem;
       int32_t pitch;
       if (!koDraw::ObjectSurface(o)) Keep(o);
       // mem and pitch are read only after a lock that succeeded, and the unlock belongs to that
       // same branch, so no lock is carried into the next call.
       if (koDraw::LockObject(o, &mem, &pitch)) {
         Keep(mem[0] ^ pitch);
         koDraw::UnlockObject(o);
       }
     }},
    // image packs
    {"SelectPack", [](In& in) { koDraw::SelectPack(Name(in, kOutImagePack)); }},
    {"LoadPack", [](In& in) { const char* n = Name(in, kImagePack); Keep(koDraw::LoadPack(n, I)); }},
    {"SwapPack", [](In& in) { const char* n = Name(in, kImagePack); int32_t o = O; Keep(koDraw::SwapPack(n, o, I)); }},
    {"Convert", [](In& in) { int32_t fresh = I; Keep(koDraw::Convert(Lib("OUT.PAK").c_str(), Lib("img").c_str(), fresh)); }},
    {"appendToPack", [](In& in) { koDraw::appendToPack(Lib("OUT.PAK").c_str(), Name(in, kImage)); }},
    // present
    {"Present", [](In&) { koDraw::Present(); }},
    {"CloseTransition", [](In&) { koDraw::CloseTransition(); }},
    {"OpenTransition", [](In&) { koDraw::OpenTransition(); }},
    {"LoadWipeImage", [](In& in) { Keep(koDraw::LoadWipeImage(Name(in, kImage))); }},
    {"LoadScrollView", [](In& in) { const char* p = Name(in, kImage); const char* t = Name(in, kImage); koDraw::LoadScrollView(p, t, I); }},
    {"ToggleScrollView", [](In&) { koDraw::ToggleScrollView(); }},
    // row effects
    {"DrawWave", [](In& in) { A4; float s = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; int32_t alt = I; koDraw::DrawWave(a, b, c, d, s, o, l, t, r, Rows(t, bo), alt); }},
    {"DrawTiled", [](In& in) { float sx = F, sy = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; koDraw::DrawTiled(sx, sy, o, l, t, r, bo); }},
    {"DrawWaveScroll", [](In& in) { A4; float s = F, ss = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; koDraw::DrawWaveScroll(a, b, c, d, s, ss, o, l, t, r, Rows(t, bo)); }},
    {"DrawWaveTiled", [](In& in) { A4; float s = F, ss = F; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; koDraw::DrawWaveTiled(a, Rows(a, b), c, d, s, ss, o, l, t, r, bo); }},
    {"DrawRowBlocks", [](In& in) { A3; int32_t o = O; int32_t l = I, t = I, r = I, bo = I; koDraw::DrawRowBlocks(a, b, std::min(c, 64), o, l, t, r, Rows(t, bo)); }},
    // screen
    {"SetDepth", [](In& in) { A3; koDraw::SetDepth(a, b, c); }},
    {"DesktopBits", [](In&) { Keep(koDraw::DesktopBits() + koDraw::IsWindowed()); }},
    {"OpenBackDC", [](In&) { Keep(koDraw::OpenBackDC()); Keep(koDraw::BackDc() != nullptr); }},
    {"CloseBackDC", [](In&) { Keep(koDraw::CloseBackDC()); }},
    {"LockBackBuffer", [](In&) {
       uint16_t* mem;
       int32_t pitch;
       // As with LockObject, the first pixel is read only while the lock holds, and the lock is
       // given back at once.
       if (koDraw::LockBackBuffer(&mem, &pitch)) {
         Keep(mem[0] ^ pitch);
         koDraw::UnlockBackBuffer();
       }
     }},
    // shapes
    {"ReadPixel", [](In& in) { A2; int32_t r = 0, g = 0, bl = 0; koDraw::ReadPixel(a, b, &r, &g, &bl); Keep(r ^ g ^ bl); }},
    {"WritePixel", [](In& in) { A3; Keep(koDraw::WritePixel(a, b, uint32_t(c))); }},
    {"Line", [](In& in) { A6; Keep(koDraw::Line(a, b, c, d, uint32_t(e), Cap(f, 64))); }},
    {"Box", [](In& in) { A7; Keep(koDraw::Box(a, b, c, d, uint32_t(e), uint32_t(f), Cap(g, 64))); }},
    {"Bezier", [](In& in) {
       std::vector<plat::Point> pts = Points(in);
       // The count is read apart from the points, so it can be lower than their number, zero or
       // negative, and such counts go to the library unchanged. Only a larger one is lowered, as
       // it would read past the vector.
       int32_t count = I;
       A2;
       // The count names how many of the points exist; past them is the caller's fault.
       int32_t n = count > int32_t(pts.size()) ? int32_t(pts.size()) : count;
       Keep(koDraw::Bezier(pts.data(), n, uint32_t(a), Cap(b, 64)));
     }},
    {"Polygon", [](In& in) {
       std::vector<plat::Point> pts = Points(in);
       int32_t count = I;
       A4;
       // The same limit as for Bezier: at most the points that exist, while zero and negative
       // counts pass through.
       int32_t n = count > int32_t(pts.size()) ? int32_t(pts.size()) : count;
       Keep(koDraw::Polygon(pts.data(), n, uint32_t(a), uint32_t(b), Cap(c, 64), d));
     }},
    // text
    {"SetFont", [](In& in) { A6; koDraw::SetFont(a, b, c, d, e, f); }},
    {"SetFontName", [](In& in) { const char* s = Text(in); A5; koDraw::SetFontName(s, a, b, c, d, e); }},
    {"SetTextColors", [](In& in) { A3; koDraw::SetTextColors(uint32_t(a), uint32_t(b), c); }},
    {"PutText", [](In& in) { A2; koDraw::PutText(a, b, Text(in)); }},
    {"PutTextBox", [](In& in) { A4; const char* s = Text(in); koDraw::PutTextBox(a, b, c, d, s, I); }},
    {"MeasureTextBox", [](In& in) { A4; Keep(koDraw::MeasureTextBox(a, b, c, d, Text(in))); }},
    {"EndText", [](In&) { koDraw::EndText(); }},
    {"SetBufferFont", [](In& in) { A2; koDraw::SetBufferFont(a, b); }},
    {"SetBufferFontName", [](In& in) { const char* s = Text(in); koDraw::SetBufferFontName(s, I); }},
    {"EndBufferText", [](In&) { koDraw::EndBufferText(); }},
    {"Print", [](In& in) { A2; koDraw::Print(a, b, Text(in)); }},
    {"Printf", [](In& in) { A3; float v = F; koDraw::Printf(a, b, "%d %s %.3f", c, Text(in), double(v)); }},
    {"FontsAgain", [](In&) { koDraw::FreeFont(); koDraw::InitFont(); }},
    {"OpenTextContext", [](In& in) {
       // Where the context is recorded: the three places the library itself opens it.
       int32_t where = 1 + int32_t(in.Byte() % 3);
       int32_t o = O;
       plat::Surface* s = koDraw::ObjectSurface(o);
       // An object without a surface falls back to the back buffer, so a surface is chosen for any
       // object number the input gives.
       koDraw::OpenTextContext(s ? s : koDraw::backBuffer, where);
     }},
    {"CloseTextContext", [](In&) { koDraw::CloseTextContext(); }},
    // sound objects
    {"SoundLoadObject", [](In& in) { const char* n = Name(in, kSound); Keep(koSound::LoadObject(n, Cap(I, 16))); }},
    {"SoundLoadPack", [](In& in) { const char* n = Name(in, kSoundPack); Keep(koSound::LoadPack(n, Cap(I, 16))); }},
    {"SoundLoadStream", [](In& in) { const char* n = Name(in, kSoundPack); Keep(koSound::LoadStream(n, uint32_t(I))); }},
    {"Streaming", [](In&) { Keep(koSound::Streaming()); }},
    {"ResetStream", [](In& in) { Keep(koSound::ResetStream(S)); }},
    {"SoundReleaseObject", [](In& in) { koSound::ReleaseObject(S); }},
    {"SoundRelease", [](In&) { koSound::Release(); }},
    {"SoundRestore", [](In&) { koSound::Restore(); }},
    {"SetPackFile", [](In& in) { koSound::SetPackFile(Name(in, kOutSoundPack)); }},
    {"SelectFormat", [](In& in) { A3; Keep(koSound::SelectFormat(a, b, c)); }},
    {"SoundBeep", [](In&) { koSound::Beep(); }},
    {"BuildPack", [](In& in) { int32_t fresh = I; Keep(koSound::BuildPack(Lib("OUTS.PAK").c_str(), Lib("wav").c_str(), fresh)); }},
    {"AppendPackEntry", [](In& in) { koSound::AppendPackEntry(Lib("OUTS.PAK").c_str(), Name(in, kSound)); }},
    {"ReadWaveFile", [](In& in) {
       // Unlike the loading operations, this one is given a path that starts with the program's
       // folder, so the folder is put before the relative name.
       std::string path = koSystem::GetExeFolder(0) + std::string(Name(in, kSound));
       uint8_t *fmt, *data;
       uint32_t fs, ds;
       // A result of 0 means that both buffers were handed over, to be freed here with delete[].
       // On any other result fmt and data were never set here, so they are left alone.
       if (koSound::ReadWaveFile(path.c_str(), &fmt, &fs, &data, &ds) == 0) {
         Keep(int32_t(fs + ds));
         delete[] fmt;
         delete[] data;
       }
     }},
    {"Play", [](In& in) { int32_t n = S; koSound::Play(n, I); }},
    {"PlayLoop", [](In& in) { int32_t n = S; koSound::PlayLoop(n, I); }},
    {"Stop", [](In& in) { int32_t n = S; koSound::Stop(n, I); }},
    {"Pause", [](In& in) { int32_t n = S; koSound::Pause(n, I); }},
    {"GetPosition", [](In& in) { Keep(int32_t(koSound::GetPosition(S))); }},
    {"SetVolume", [](In& in) { int32_t n = S; A2; koSound::SetVolume(n, a, b); }},
    {"ChangeVolume", [](In& in) { int32_t n = S; A2; koSound::ChangeVolume(n, a, b); }},
    {"ResetVolume", [](In& in) { int32_t n = S; koSound::ResetVolume(n, I); }},
    {"SetPan", [](In& in) { int32_t n = S; A2; koSound::SetPan(n, a, b); }},
    {"ChangePan", [](In& in) { int32_t n = S; A2; koSound::ChangePan(n, a, b); }},
    {"ResetPan", [](In& in) { int32_t n = S; koSound::ResetPan(n, I); }},
    {"PanLeft", [](In& in) { int32_t n = S; koSound::PanLeft(n, I); }},
    {"PanRight", [](In& in) { int32_t n = S; koSound::PanRight(n, I); }},
    {"SetFrequency", [](In& in) { int32_t n = S; A2; koSound::SetFrequency(n, a, b); }},
    {"ChangeFrequency", [](In& in) { int32_t n = S; A2; koSound::ChangeFrequency(n, a, b); }},
    {"ResetFrequency", [](In& in) { int32_t n = S; koSound::ResetFrequency(n, I); }},
    {"Echo", [](In& in) { int32_t n = S; A3; koSound::Echo(n, a, b, c); }},
    {"EchoWander", [](In& in) { int32_t n = S; A4; koSound::EchoWander(n, a, b, c, d); }},
    {"Mix", [](In& in) {
       // The largest request is 255 * 4 = 1020, which at two floats each takes 2040 of the 2048
       // places. A wider multiplier would need a larger buffer.
       static float out[2 * 1024];
       plat::AudioRender(out, int(in.Byte()) * 4);
     }},
    // music
    {"InitMidi", [](In&) { Keep(koSound::InitMidi()); }},
    {"PlayMidi", [](In& in) { const char* n = Name(in, kSound); Keep(koSound::PlayMidi(n + 0, I)); }},
    {"StopMidi", [](In&) { koSound::StopMidi(); }},
    {"CloseMidi", [](In&) { Keep(koSound::CloseMidi()); }},
    {"EndMidiLoop", [](In&) { koSound::EndMidiLoop(); }},
    {"MidiEnded", [](In&) { koSound::MidiEnded(); }},
    {"MidiNotify", [](In& in) { A2; koSound::MidiNotify(uintptr_t(uint32_t(a)), intptr_t(b)); }},
    // frame pacing and waits
    {"SetFrameRate", [](In& in) { Keep(koSystem::SetFrameRate(uint32_t(I))); }},
    {"WaitFrame", [](In&) { Keep(koSystem::WaitFrame()); }},
    {"SetWaitMode", [](In& in) { koSystem::SetWaitMode(I); }},
    {"SetVBlankWait", [](In& in) { koDraw::SetVBlankWait(I); }},
    {"SetWait", [](In& in) { A2; Keep(koSystem::SetWait(a, uint32_t(b))); }},
    {"InitWait", [](In& in) { Keep(koSystem::InitWait(I)); }},
    {"IsWaitOver", [](In& in) { Keep(koSystem::IsWaitOver(I)); }},
    {"Delay", [](In& in) {
       uint32_t ms = uint32_t(I);
       // Each clock read moves the manual clock on, so any delay ends in a few dozen reads.
       plat::SetManualStep(ms / 32 + 1);
       koSystem::Delay(ms);
       // Back to the step that ResetState sets, so later operations in this input do not see the
       // clock leap.
       plat::SetManualStep(1);
     }},
    {"SetClock", [](In& in) { plat::SetManualTime(uint32_t(I)); }},
    // keys and joysticks
    {"UpdateKeyState", [](In& in) { A2; koSystem::KeyState s = b; koSystem::UpdateKeyState(a, &s); Keep(s); }},
    {"LockInput", [](In&) { koSystem::LockInput(); }},
    {"UnlockInput", [](In&) { koSystem::UnlockInput(); }},
    {"RecordKeyDown", [](In& in) { koSystem::RecordKeyDown(I); }},
    {"SetCountedKey", [](In& in) { koSystem::SetCountedKey(I); }},
    {"GetCountedKeyReleases", [](In&) { Keep(koSystem::GetCountedKeyReleases()); }},
    {"SetAltKeyMode", [](In& in) { koSystem::SetAltKeyMode(I); }},
    {"KeyClick", [](In& in) { A4; Keep(koSystem::KeyClick(a, b, c, d, 0)); }},
    {"KeyDownMessage", [](In& in) { koSystem::KeyDownMessage(I); }},
    {"KeyUpMessage", [](In& in) { koSystem::KeyUpMessage(I); }},
    {"SysKeyDownMessage", [](In& in) { Keep(koSystem::SysKeyDownMessage(I)); }},
    {"InitJoystick", [](In&) { koSystem::InitJoystick(); }},
    {"CalibrateJoystick", [](In&) { koSystem::CalibrateJoystick(); }},
    {"ResetJoystick", [](In&) { koSystem::ResetJoystick(); }},
    {"SetJoySpeeds", [](In& in) { int32_t j = I; float a = F, b = F; koSystem::SetJoySpeeds(j, a, b); }},
    {"GetJoyCentre", [](In& in) { int x = 0, y = 0; koSystem::GetJoyCentre(I, &x, &y); Keep(x ^ y); }},
    {"JoyButton", [](In& in) { A2; Keep(koSystem::JoyButton(a, b)); }},
    {"JoyButtons", [](In& in) { int v[4] = {}; koSystem::JoyButtons(I, &v[0], &v[1], &v[2], &v[3]); Keep(v[0] ^ v[3]); }},
    {"JoyButtonState", [](In& in) { A2; Keep(koSystem::JoyButtonState(a, b)); }},
    {"JoyButtonStates", [](In& in) { int v[4] = {}; koSystem::JoyButtonStates(I, &v[0], &v[1], &v[2], &v[3]); Keep(v[0] ^ v[3]); }},
    {"JoyButtonRamp", [](In& in) { A2; Keep(koSystem::JoyButtonRamp(a, b)); }},
    {"JoyButtonRamps", [](In& in) { int v[4] = {}; koSystem::JoyButtonRamps(I, &v[0], &v[1], &v[2], &v[3]); Keep(v[0] ^ v[3]); }},
    {"JoyPosition", [](In& in) { int x = 0, y = 0; koSystem::JoyPosition(I, &x, &y); Keep(x ^ y); }},
    {"JoyDirection", [](In& in) { int x = 0, y = 0; koSystem::JoyDirection(I, &x, &y); Keep(x ^ y); }},
    {"JoyPad", [](In& in) { Keep(koSystem::JoyPad(I)); }},
    {"JoyAnalog", [](In& in) { int x = 0, y = 0; koSystem::JoyAnalog(I, &x, &y); Keep(x ^ y); }},
    // window state, cursor and shell
    {"SetActive", [](In& in) { koSystem::SetActive(I); }},
    {"ClipCursorRect", [](In& in) { A4; Keep(koSystem::ClipCursorRect(a, b, c, d)); }},
    {"ClipCursorToScreen", [](In&) { Keep(koSystem::ClipCursorToScreen()); }},
    {"FreeCursor", [](In&) { Keep(koSystem::FreeCursor() + koSystem::IsCursorClipped()); }},
    {"SetMousePos", [](In& in) { A2; Keep(koSystem::SetMousePos(a, b)); }},
    {"ResetSystemState", [](In&) { Keep(koSystem::ResetSystemState()); }},
    {"EnableIme", [](In& in) { koSystem::EnableIme(I); }},
    {"SetCommandLine", [](In& in) { koSystem::SetCommandLine(Text(in)); Keep(koSystem::GetCommandLine()[0]); }},
    {"ResetFrameClock", [](In&) { koSystem::ResetFrameClock(); }},
    {"MeasureFrameTime", [](In&) { koSystem::MeasureFrameTime(); }},
    // errors and notices
    {"ErrorBox", [](In& in) { const char* l = Text(in); const char* m = Text(in); Keep(koSystem::ErrorBox(l, m, I)); Keep(koSystem::ErrorRaised()); }},
    {"MessageBox", [](In& in) { A1; koSystem::MessageBox("%s %d", Text(in), a); }},
    {"AskYesNo", [](In& in) { A1; Keep(koSystem::AskYesNo("%s %d", Text(in), a)); }},
    // utilities
    {"GetExeFolder", [](In& in) { Keep(koSystem::GetExeFolder(I)[0]); }},
    {"LoadSaveFolder", [](In& in) { koSystem::LoadSaveFolder(Name(in, kSaveFile)); }},
    {"WriteNumber", [](In& in) { const char* n = Name(in, kNumber); koSystem::WriteNumber(n, I); }},
    {"WriteNumberChecked", [](In& in) { const char* n = Name(in, kNumber); Keep(koSystem::WriteNumberChecked(n, I)); }},
    {"ReadNumber", [](In& in) { Keep(koSystem::ReadNumber(Name(in, kNumber))); }},
    {"DayName", [](In& in) { const char* d = koSystem::DayName(I); Keep(d ? d[0] : 0); }},
    {"GetDate", [](In&) { int32_t y, m, d; char name[16]; koSystem::GetDate(&y, &m, &d, name); Keep(y ^ m ^ d ^ name[0]); }},
    {"GetTime", [](In&) { int32_t h, m, s; koSystem::GetTime(&h, &m, &s); Keep(h ^ m ^ s); }},
    {"GetDiskFree", [](In& in) { sinkU ^= koSystem::GetDiskFree(char(in.Byte())); }},
    {"GetFreeMemory", [](In&) { sinkU ^= koSystem::GetFreeMemory(); }},
    {"GetWindowsVersion", [](In&) { Keep(koSystem::GetWindowsVersion()); }},
};

#undef I
#undef F
#undef O
#undef S

// Follows the table by itself, so a new entry needs no other change to be reachable.
constexpr int kOpCount = int(sizeof kOps / sizeof kOps[0]);
static_assert(kOpCount <= 256, "operations are picked by one byte");
// Counted over the whole process, not per input. Only LLVMFuzzerTestOneInput adds to it, so the
// calls made while seeds are written do not show.
uint64_t opCounts[kOpCount];

// Runs at exit. With no path set, or one that cannot be opened, it does nothing. Each line is a
// count and a name, in the order of the table, and operations that never ran are listed with 0.
void WriteCounts() {
  const char* path = std::getenv("KO_FUZZ_API_COUNTS");
  if (!path) return;
  FILE* f = std::fopen(path, "w");
  if (!f) return;
  for (int i = 0; i < kOpCount; ++i) std::fprintf(f, "%llu %s\n", (unsigned long long)opCounts[i], kOps[i].name);
  std::fclose(f);
}

// ---- the known state every input starts from

void LoadFixedObjects() {
  // The key colour comes first, before the pictures that load under it. The numbers noted on the
  // right hold only if all user objects were released before and the loads keep this order; a new
  // one belongs at the end of its group.
  koDraw::SetKeyColor(0);
  koDraw::LoadObject(Lib("A.BMP").c_str(), 2);   // 4
  koDraw::LoadObject(Lib("B.BMP").c_str(), 2);   // 5
  koDraw::LoadObject(Lib("C.BMP").c_str(), 1);   // 6
  koDraw::LoadPack("A.BMP", 2);                  // 7
  koDraw::LoadPack("B.BMP", 1);                  // 8
  koDraw::LoadObject(Lib("D.BMP").c_str(), 2);   // 9
  koDraw::CreateObject(48, 40, 2);               // 10
  // The pack has to be chosen before LoadPack and LoadStream below, since both are given just an
  // entry name.
  koSound::SetPackFile((scratch + "\\SND.PAK").c_str());
  koSound::LoadObject(Lib("S1.WAV").c_str(), 3);  // 0
  koSound::LoadObject(Lib("S2.WAV").c_str(), 1);  // 1
  koSound::LoadPack("S1.WAV", 2);                 // 2
  koSound::LoadStream("LONG.WAV", 100);           // 3
}

void ResetState() {
  // An input that released an internal object leaves a screen only a new set-up mends.
  for (int32_t i = 0; i < koDraw::kFirstUserObject; ++i) {
    // One missing surface is enough to start over. The font is freed before the release, and the
    // new screen brings back all the internal objects, so the loop can stop.
    if (!koDraw::imageObjects[i].surface) {
      koDraw::FreeFont();
      koDraw::Release();
      koDraw::Screen(kScreenW, kScreenH, 1);
      break;
    }
  }
  // An input may end with a text or back buffer context still open. Both are closed before the
  // objects they may belong to are released further down.
  if (koDraw::textContextOn) koDraw::CloseTextContext();
  if (koDraw::backBufferDC) koDraw::CloseBackDC();
  koSound::StopMidi();
  // The SoundRelease operation can have shut the sound side down. It is started again before the
  // calls that follow use it.
  if (!koSound::soundReady) koSound::Init();
  koSound::Restore();
  for (int i = 0; i < koSound::kSoundObjects; ++i) koSound::ReleaseObject(i);
  // Frees every user slot, so that the loads in LoadFixedObjects land on the same numbers each
  // time. The internal objects below kFirstUserObject stay.
  for (int i = koDraw::kFirstUserObject; i < koDraw::kImageObjectCount; ++i) koDraw::ReleaseObject(i);
  // These hold numbers of objects that have just been released, and the same numbers are about to
  // name other pictures.
  koDraw::scrollPanelImage = koDraw::scrollTileImage = koDraw::wipeImage = 0;
  koDraw::scrollViewActive = 0;
  // An input can stop in the middle of a transition or clip effect. Clearing the step and state
  // keeps the rest of it from running on in the next input.
  koDraw::transitionStep = koDraw::transitionDirection = koDraw::transitionType = 0;
  koDraw::clipEffectState = 0;
  koDraw::SetClip(0, 0, kScreenW, kScreenH);
  // Undoes a SelectPack of the last input. It must come before LoadFixedObjects, which loads two
  // entries by name from this pack.
  koDraw::SelectPack((scratch + "\\IMG.PAK").c_str());
  koDraw::rollPhase = 0;
  koDraw::textRectCount = 0;
  koDraw::tunnelWidth = koDraw::tunnelHeight = 0;
  koDraw::scrollPanelHeight = 0;
  koDraw::scrollPosition = koDraw::scrollTileOffsetX = koDraw::scrollTileOffsetY = 0;
  koDraw::wavePhase = koDraw::scrollPhase = koDraw::scrollRow = koDraw::bandPhase = koDraw::bandRow = 0;
  koDraw::tileOffsetX = koDraw::tileOffsetY = 0;
  // The one wave value that starts at 1 and not at 0.
  koDraw::waveSign = 1;
  koDraw::SetDepth(16, 0, 0);
  koSystem::saveFolder[0] = 0;
  koSystem::ResetSystemState();
  koSystem::SetFrameRate(60);
  koSystem::SetWaitMode(1);
  koSystem::errorRaised = 0;
  // The SetClock operation can move the time anywhere, so the clock goes back to 1000 with a step
  // of 1, as in SetUp. Together with the fixed srand seed below, this lets an input behave the
  // same each time it is run.
  plat::UseManualClock(1000, 1);
  plat::ClearNotices();
  std::srand(1);
  // Packs made by the last input are deleted, so Convert, BuildPack and the append operations find
  // no file at first.
  plat::RemoveFile(Lib("OUT.PAK").c_str());
  plat::RemoveFile(Lib("OUTS.PAK").c_str());
  // Only now are the slots free, the image pack chosen and the sound side ready, all of which the
  // loads need.
  LoadFixedObjects();
  // Last, so that every input draws on the same empty screen.
  koDraw::Clear();
}

// Runs once per process. Files come first, because the packs are built from them; the manual
// audio, notice sink and clock are switched on before the screen opens. It returns false only if
// the screen cannot be opened.
bool SetUp() {
  MakeFiles();
  plat::AudioSetManual(1);
  plat::UseNoticeSink(true);
  plat::UseManualClock(1000, 1);
  if (!koDraw::Screen(kScreenW, kScreenH, 1)) return false;
  // Both packs must exist before the first ResetState, which loads from them.
  koDraw::Convert(Lib("IMG.PAK").c_str(), Lib("img").c_str(), 1);
  koSound::BuildPack(Lib("SND.PAK").c_str(), Lib("wav").c_str(), 1);
  // Exit handlers run in reverse order, so the counts are written before the scratch folder is
  // removed.
  std::atexit(WriteCounts);
  return true;
}

// ---- seeds: each operation alone with plain arguments, then with extreme ones

void SeedInt(std::vector<uint8_t>& s, int32_t v) {
  // The reverse of Int, using its one-byte form where the value fits: 8 becomes the byte 40, while
  // 400 becomes 0xE0, 0x90, 0x01, 0, 0. Both limits must match the tag ranges there.
  if (v >= -32 && v < 0xE0 - 32) {
    s.push_back(uint8_t(v + 32));
  } else {
    s.push_back(0xE0);
    Put32(s, uint32_t(v));
  }
}

// Writes three seeds for each operation and ends the process. It builds more argument bytes than
// most calls need, runs the call in a child to learn how many it reads, and cuts the seed to that
// length.
void WriteSeeds(const char* dir) {
  mkdir(dir, 0755);
  if (!SetUp()) std::exit(1);
  // A shared mapping, because the count is raised in the child and read in the parent. An ordinary
  // variable would change only in the child's own copy.
  seedBytesRead = static_cast<size_t*>(
      mmap(nullptr, sizeof(size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  // Where the list starts is shifted by the operation's number, so neighbouring operations do not
  // all get the same arguments.
  static const int32_t plain[] = {8, 6, 5, 0, 0, 24, 20, 40, 30, 2, 16, 400, 3, 1, 12, 7};
  // SetFont is found by name, so its place in the table may change. The search has no end test, so
  // an entry of that name must exist.
  int setFont = 0;
  while (std::strcmp(kOps[setFont].name, "SetFont") != 0) ++setFont;
  for (int op = 0; op < kOpCount; ++op) {
    // Kind 0 has plain arguments, kind 1 extreme ones, and kind 2 the plain ones again with a
    // SetFont call put before them.
    for (int kind = 0; kind < 3; ++kind) {
      std::vector<uint8_t> s;
      if (kind == 2) {  // after a font, for the text operations
        s.push_back(uint8_t(setFont));
        for (int32_t v : {1, 12, 0, 400, 0, 0}) SeedInt(s, v);
      }
      // Marks the end of the SetFont call. The child starts reading here, so those bytes are
      // neither run nor counted, and are added back when the seed is cut.
      const size_t prefix = s.size();
      s.push_back(uint8_t(op));
      for (int i = 0; i < 24; ++i) {
        if (kind == 1) {
          // A step of 3 shares no factor with 8, so any eight arguments in a row go through all
          // eight extremes, starting at a different one for neighbouring operations.
          s.push_back(uint8_t(0xF8 + (i * 3 + op) % 8));  // an extreme int, float or object
        } else {
          int32_t v = plain[(i + op) % 16];
          // As an object number the byte is 4 to 10, just the fixed pictures that LoadFixedObjects
          // makes. Where the operation reads an int at this place, the same byte means -28 to -22.
          if (i % 5 == 2) s.push_back(uint8_t(4 + (i + op) % 7));  // an object or a name
          else SeedInt(s, v);
        }
      }
      // Text for operations that read beyond the 24 arguments, with double-byte characters and a
      // newline between plain letters.
      for (char c : std::string("ab\x82\xa0\x82\xa2.\n\x81\x42xy")) s.push_back(uint8_t(c));
      // Only the bytes the operation reads are kept, so a seed is that one call. They are
      // counted in a child, as the call itself may fail on extreme arguments.
      *seedBytesRead = 0;
      // The child has the screen, files and packs of SetUp already, and whatever the call does to
      // the library's memory ends with it, so the parent's state is the same for every seed.
      pid_t child = fork();
      if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        dup2(null, 1);
        // A call that hangs is ended by the signal after five seconds, so waitpid below does not
        // wait for ever.
        alarm(5);
        ResetState();
        In in{s.data() + prefix, s.size() - prefix};
        *seedBytesRead = 0;
        // The operation's own byte is read through the cursor too, so it is part of the count.
        kOps[in.Byte() % kOpCount].run(in);
        // _exit skips the exit handlers. A plain exit would run RemoveScratch in the child and
        // delete the files the parent still needs.
        _exit(0);
      }
      int status;
      // The status is not looked at: a child that crashed or ran out of time still leaves the
      // number of bytes read up to then, and its seed is written all the same.
      waitpid(child, &status, 0);
      // For kind 0 and 1 the prefix is 0. If a call reads 9 bytes, its own included, the seed
      // keeps 9; in kind 2 the SetFont bytes come on top.
      size_t keep = prefix + *seedBytesRead;
      if (keep < s.size()) s.resize(keep);
      char path[512];
      // The operation with number 1 and kind 2 gives 001_Draw_2, so a sorted listing follows the
      // table.
      std::snprintf(path, sizeof path, "%s/%03d_%s_%d", dir, op, kOps[op].name, kind);
      FILE* f = std::fopen(path, "wb");
      if (!f) {
        std::fprintf(stderr, "fuzz_api: cannot write %s\n", path);
        std::exit(1);
      }
      std::fwrite(s.data(), 1, s.size(), f);
      std::fclose(f);
    }
  }
  // A normal exit, so the scratch folder is removed here, and the caller never gets to its own
  // SetUp.
  std::exit(0);
}

}  // namespace

// Runs once before the first input. The dummy SDL drivers are set, over any the user chose, before
// SetUp opens the screen, so no window or sound device is needed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Does not return when the variable is set.
  if (const char* dir = std::getenv("KO_FUZZ_API_SEEDS")) WriteSeeds(dir);
  if (!SetUp()) {
    std::fprintf(stderr, "fuzz_api: the screen could not be set up\n");
    std::exit(1);
  }
  return 0;
}

// Runs one input from the common state. The reset comes before the calls and not after them, so
// whatever the last input left behind is cleaned up here.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetState();
  In in{data, size};
  // Ends after 64 calls or when the bytes run out, whichever comes first. An empty input makes no
  // call. The last operation may run out of bytes part way and then reads zeros.
  for (int call = 0; call < kMaxCalls && in.n > 0; ++call) {
    // The remainder makes every byte value a valid operation, so no input is refused for its
    // choice.
    int op = in.Byte() % kOpCount;
    ++opCounts[op];
    kOps[op].run(in);
  }
  return 0;
}
