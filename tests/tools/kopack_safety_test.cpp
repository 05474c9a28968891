// SPDX-License-Identifier: Zlib
// The pack tool as an unlucky or a hostile user meets it: a disk that fills while a pack is
// built, a pack that is also one of its inputs, entry names and planted links that try to write
// elsewhere, sparse files that declare gigabytes, and too little memory.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "draw/pack_format.h"
#include "sound/pack.h"
#include "support/own_process.h"
#include "support/sanitizer.h"
#include "tools/run_tool.h"

namespace fs = std::filesystem;

namespace {

// A sanitizer's shadow memory needs far more address space than any cap below allows.
#if defined(KO_UNDER_ASAN) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Runs kopack in a child whose files may grow to fileLimit bytes at most, with SIGXFSZ ignored,
// so that a write past it fails as on a full disk; memLimit, when not 0, caps its address space
// (left off under a sanitizer).
ToolRun RunLimited(const std::string& args, rlim_t fileLimit, rlim_t memLimit = 0) {
  const std::string command = std::string(KO_BUILD_DIR) + "/kopack " + args;
  ToolRun r{-1, {}};
  int fds[2];
  if (pipe(fds) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // Ignored signals and resource limits survive exec, so the shell and the kopack it starts
    // inherit them. Left at its default action, SIGXFSZ would kill the writer; ignored, the write
    // fails with EFBIG, whose text "File too large" the tests look for.
    signal(SIGXFSZ, SIG_IGN);
    rlimit files{fileLimit, fileLimit};
    // A fileLimit of 0 means no cap here, not a cap of zero bytes; the tests that strain memory
    // alone pass 0.
    if (fileLimit) setrlimit(RLIMIT_FSIZE, &files);
    rlimit memory{memLimit, memLimit};
    if (memLimit && !kSanitized) setrlimit(RLIMIT_AS, &memory);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached when exec fails. _exit skips the exit handlers and stdio buffers copied from the
    // test process, which would otherwise run or be flushed a second time.
    _exit(127);
  }
  // The parent has to drop its own write end first: while a copy of it is open, read waits for
  // more and the loop below would not see end of file.
  close(fds[1]);
  char buf[512];
  // Draining comes before waitpid because a child that fills the pipe blocks until someone reads;
  // waiting first could leave both processes stuck.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, size_t(n));
  close(fds[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  // A death by signal becomes 128 plus the signal number, as a shell reports it, so an abort (134)
  // can't be mistaken for one of kopack's own small statuses.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

void Put(const fs::path& p, const std::vector<uint8_t>& b) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

void Put32(std::vector<uint8_t>* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b->push_back(uint8_t(v >> (8 * i)));
}

// A w x h 24-bit BMP whose colours depend on seed.
void WriteBmp(const fs::path& p, int w, int h, int seed) {
  // Rows are padded to a multiple of 4 bytes: w = 1 gives (3 + 3) & ~3 = 4, while w = 100 stays at
  // 300.
  const uint32_t row = (w * 3 + 3) & ~3u;
  std::vector<uint8_t> b = {'B', 'M'};
  Put32(&b, 54 + row * h), Put32(&b, 0), Put32(&b, 54), Put32(&b, 40), Put32(&b, w);
  Put32(&b, h), Put32(&b, 1 | 24 << 16);
  for (int i = 0; i < 6; i++) Put32(&b, 0);
  for (uint32_t i = 0; i < row * h; i++) b.push_back(uint8_t(i * 7 + seed * 40 + 8));
  Put(p, b);
}

// The header of a 16-bit mono PCM WAVE whose data chunk declares dataSize bytes.
std::vector<uint8_t> WaveHeader(uint32_t dataSize) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  // 36 is what follows this field besides the samples: 4 ("WAVE") + 24 (format chunk) + 8 (data
  // chunk head). Even the largest size used here, 0xFFFFFF00, gives 0xFFFFFF24, which still fits
  // 32 bits.
  Put32(&b, 36 + dataSize);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  // The record length 16 comes first, so the format record itself starts at byte 20, where the
  // pack tests pick it up with data() + 20. Its packed halves are PCM tag 1 with 1 channel, and 2
  // bytes per frame with 16 bits per sample.
  Put32(&b, 16), Put32(&b, 1 | 1 << 16), Put32(&b, 22050), Put32(&b, 44100), Put32(&b, 2 | 16 << 16);
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  Put32(&b, dataSize);
  return b;
}

void WriteWave(const fs::path& p, uint32_t dataSize, int seed) {
  std::vector<uint8_t> b = WaveHeader(dataSize);
  for (uint32_t i = 0; i < dataSize; i++) b.push_back(uint8_t(i * 3 + seed));
  Put(p, b);
}

std::set<std::string> Files(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Gives each test a fresh scratch tree named after the process id: packs for the pack files, out
// for extraction, and an _in and a _more input folder for each kind of pack. TearDown deletes it
// all.
class KopackSafety : public OwnProcessTest {
 protected:
  fs::path dir = fs::temp_directory_path() / ("kopacksafe" + std::to_string(getpid()));
  void SetUp() override {
    OwnProcessTest::SetUp();
    if (IsSkipped()) return;
    fs::remove_all(dir);
    for (const char* sub : {"packs", "out", "image_in", "image_more", "sound_in", "sound_more"})
      fs::create_directories(dir / sub);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string P(const std::string& name) const { return (dir / name).string(); }
};

// Each image entry is 2 x 100 x 100 + 10 bytes, each sound entry 4 + 6 + 4 + 18 + 20000.
constexpr uint32_t kEntryBytes = 20000;

// The pack starts with A to C. Builds that append D to F, or start afresh with them, must fail
// midway, and a later append must then find a pack it can extend to exactly six entries.
TEST_F(KopackSafety, AFailedBuildLeavesThePackByteForByte) {
  for (const std::string kind : {"image", "sound"}) {
    SCOPED_TRACE(kind);
    const char* letters = "ABCDEF";
    for (int i = 0; i < 6; i++) {
      fs::path folder = dir / (kind + (i < 3 ? "_in" : "_more"));
      std::string name(1, letters[i]);
      if (kind == "image") WriteBmp(folder / (name + ".bmp"), 100, 100, i);
      else WriteWave(folder / (name + ".wav"), kEntryBytes, i);
    }
    const std::string pack = P("packs/" + kind + ".pak");
    const std::string in = " " + P(kind + "_in"), more = " " + P(kind + "_more");
    ASSERT_EQ(RunKopack(kind + " build " + pack + in + " --fresh").status, 0);
    // Mode 0640 differs from what a new file gets under the common umask 022 (0644), so the check
    // after the append shows that the grown pack still has the old mode.
    fs::permissions(pack, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::vector<uint8_t> before = Bytes(pack);

    // The disk fills inside the second new entry, appending and starting afresh alike.
    for (const char* fresh : {"", " --fresh"}) {
      // 30000 new bytes end inside the second entry: image entries take 20010 bytes, so the fourth
      // ends at 80040, the fifth would end at 100050, and the limit is 60030 + 30000 = 90030. A
      // fresh build starts from zero, so its limit is 30000, between 20010 and 40020.
      rlim_t limit = (*fresh ? 0 : before.size()) + kEntryBytes * 3 / 2;
      ToolRun r = RunLimited(kind + " build " + pack + more + fresh, limit);
      EXPECT_EQ(r.status, 2) << fresh << r.out;
      EXPECT_TRUE(Has(r.out, "writing " + pack + " failed: File too large; the pack is left as it was"))
          << r.out;
      EXPECT_EQ(Bytes(pack), before) << fresh;
    }
    for (const std::string& name : Files(dir / "packs"))
      EXPECT_EQ(name.substr(name.size() - 4), ".pak") << "nothing is left beside the pack";

    // A good append after the failures: exactly the six whole entries, every one readable.
    ASSERT_EQ(RunKopack(kind + " build " + pack + more).status, 0);
    EXPECT_EQ(fs::status(pack).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ToolRun l = RunKopack(kind + " list " + pack);
    EXPECT_EQ(l.status, 0) << l.out;
    // Collects the first column of each line: one that starts with "A.BMP" and a tab adds "A.BMP"
    // and a space. Order counts, so this also shows that the appended entries follow the old ones.
    std::string names;
    for (size_t at = 0; at < l.out.size(); at = l.out.find('\n', at) + 1)
      names += l.out.substr(at, l.out.find('\t', at) - at) + " ";
    const char* ext = kind == "image" ? ".BMP " : ".WAV ";
    std::string want;
    for (int i = 0; i < 6; i++) want += std::string(1, letters[i]) + ext;
    EXPECT_EQ(names, want);
    ToolRun x = RunKopack(kind + " extract " + pack + " " + P("out"));
    EXPECT_EQ(x.status, 0) << x.out;
    EXPECT_EQ(Files(dir / "out").size(), 6u);
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
  }
}

TEST_F(KopackSafety, APackThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  WriteBmp(dir / "image_in" / "hero.bmp", 4, 4, 1);
  WriteBmp(dir / "image_in" / "other.BMP", 4, 4, 2);
  WriteWave(dir / "sound_in" / "a.wav", 100, 1);
  // Both links name an input under another path, one as a symbolic link and one by sharing the
  // file itself. Comparing path strings would miss both, and writing through either could destroy
  // the input.
  fs::create_symlink(dir / "image_in" / "hero.bmp", dir / "packs" / "link.pak");
  fs::create_hard_link(dir / "image_in" / "other.BMP", dir / "packs" / "hard.pak");
  // Two reasons are told apart: the target is the same file as an existing input, or it doesn't
  // exist yet but has an extension the build reads, so the next build would take the pack for an
  // input.
  struct {
    std::string kind, pack, why;
  } cases[] = {
      {"image", "image_in/hero.bmp", "is the input file"},
      {"image", "image_in/../image_in/hero.bmp", "is the input file"},
      {"image", "packs/link.pak", "is the input file"},
      {"image", "packs/hard.pak", "is the input file"},
      {"image", "image_in/new.png", "would be read as an input file"},
      {"sound", "sound_in/a.wav", "is the input file"},
      {"sound", "sound_in/NEW.WAV", "would be read as an input file"},
  };
  auto snapshot = [&] {
    std::vector<std::vector<uint8_t>> all;
    for (const char* sub : {"image_in", "sound_in", "packs"})
      for (const std::string& name : Files(dir / sub)) all.push_back(Bytes(dir / sub / name));
    return all;
  };
  const auto before = snapshot();
  for (const auto& c : cases) {
    for (const char* fresh : {"", " --fresh"}) {
      ToolRun r = RunKopack(c.kind + " build " + P(c.pack) + " " + P(c.kind + "_in") + fresh);
      EXPECT_EQ(r.status, 2) << c.pack << fresh << ": " << r.out;
      EXPECT_TRUE(Has(r.out, "kopack: refused to write " + P(c.pack) + ": it " + c.why)) << r.out;
    }
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_FALSE(fs::exists(dir / "image_in" / "new.png"));
  EXPECT_FALSE(fs::exists(dir / "sound_in" / "NEW.WAV"));
  // A pack in the folder with a name no build reads is fine.
  EXPECT_EQ(RunKopack("image build " + P("image_in/all.pak") + " " + P("image_in")).status, 0);
}

// One name per way of leaving OUTDIR or driving the terminal, then two plain ones.
const char* const kHostileNames[] = {"",         ".",          "..",           "../up.bmp",
                                     "a/b.bmp",  "a\\b.bmp",   "\x1B[2J.bmp", "TAB\t.BMP",
                                     "A..B.BMP", "FINE.BMP"};

TEST_F(KopackSafety, HostileEntryNamesAreWrittenUnderSubstituteNames) {
  FILE* f = fopen(P("packs/image.pak").c_str(), "wb");
  uint32_t px = 0xFFFFFF;
  for (const char* name : kHostileNames) koDraw::WritePackEntry(f, 1, 1, name, &px);
  fclose(f);
  f = fopen(P("packs/sound.pak").c_str(), "wb");
  std::vector<uint8_t> wave = WaveHeader(4);
  for (const char* name : kHostileNames)
    koSound::WritePackEntry(f, name, wave.data() + 20, 16, wave.data(), 4);
  fclose(f);

  // --png swaps an entry's extension for .png, while a sound extraction keeps the entry's name as
  // it is, so FINE.BMP stays FINE.BMP there; ext is what the substitute names get.
  struct {
    std::string args, ext;
    std::vector<std::string> plain;
  } modes[] = {{"image extract " + P("packs/image.pak"), ".bmp", {"A..B.BMP", "FINE.BMP"}},
               {"image extract --png " + P("packs/image.pak"), ".png", {"A..B.png", "FINE.png"}},
               {"sound extract " + P("packs/sound.pak"), ".wav", {"A..B.BMP", "FINE.BMP"}}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.args);
    ToolRun x = RunKopack(m.args + " " + P("out"));
    EXPECT_EQ(x.status, 0) << x.out;
    std::set<std::string> want(m.plain.begin(), m.plain.end());
    // The first eight names of kHostileNames are replaced, numbered by position from 1: "..", the
    // third, becomes entry_003 plus ext. With the two plain ones that makes ten files.
    for (int i = 1; i <= 8; i++) {
      char sub[32];
      snprintf(sub, sizeof sub, "entry_%03d%s", i, m.ext.c_str());
      want.insert(sub);
    }
    EXPECT_EQ(Files(dir / "out"), want);
    EXPECT_EQ(Files(dir), (std::set<std::string>{"packs", "out", "image_in", "image_more",
                                                  "sound_in", "sound_more"}));
    EXPECT_TRUE(Has(x.out, "kopack: entry 7 is named \"\\x1B[2J.bmp\", not a plain file name; "
                           "written as entry_007" + m.ext)) << x.out;
    EXPECT_TRUE(Has(x.out, "kopack: entry 2 is named \".\"")) << x.out;
    EXPECT_FALSE(Has(x.out, "\x1B")) << "no raw control byte";
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
  }
  for (const char* kind : {"image", "sound"}) {
    ToolRun l = RunKopack(std::string(kind) + " list " + P(std::string("packs/") + kind + ".pak"));
    EXPECT_EQ(l.status, 0);
    EXPECT_FALSE(Has(l.out, "\x1B")) << kind;
    EXPECT_TRUE(Has(l.out, "\n\\x1B[2J.bmp\t")) << l.out;
    EXPECT_TRUE(Has(l.out, "\nTAB\\x09.BMP\t")) << l.out;
    EXPECT_EQ(std::count(l.out.begin(), l.out.end(), '\n'), 10);
  }
}

TEST_F(KopackSafety, LinksPlantedInOutdirAreNeverFollowed) {
  FILE* f = fopen(P("packs/image.pak").c_str(), "wb");
  uint32_t px = 0xFFFFFF;
  for (const char* name : {"PRINCESS.BMP", "OTHER.BMP", "FINE.BMP"})
    koDraw::WritePackEntry(f, 1, 1, name, &px);
  fclose(f);
  f = fopen(P("packs/sound.pak").c_str(), "wb");
  std::vector<uint8_t> wave = WaveHeader(4);
  for (const char* name : {"PRINCESS.BMP", "OTHER.BMP", "FINE.BMP"})
    koSound::WritePackEntry(f, name, wave.data() + 20, 16, wave.data(), 4);
  fclose(f);
  // ext has to match the name each mode writes, or the planted link would not stand in the way:
  // .BMP is the entry's own, .png the converted one.
  struct {
    std::string args, ext;
  } modes[] = {{"image extract " + P("packs/image.pak"), ".BMP"},
               {"image extract --png " + P("packs/image.pak"), ".png"},
               {"sound extract " + P("packs/sound.pak"), ".BMP"}};
  for (const auto& m : modes) {
    SCOPED_TRACE(m.args);
    std::ofstream(dir / "precious.txt") << "precious";
    // Relative targets resolve from out, so both links point into dir. This one names an existing
    // file that a followed link would overwrite; the next names a missing file that a followed
    // link would create.
    fs::create_symlink("../precious.txt", dir / "out" / ("PRINCESS" + m.ext));
    fs::create_symlink("../made.txt", dir / "out" / ("OTHER" + m.ext));
    ToolRun x = RunKopack(m.args + " " + P("out"));
    EXPECT_EQ(x.status, 2) << x.out;
    EXPECT_EQ(Bytes(dir / "precious.txt"), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    EXPECT_FALSE(fs::exists(dir / "made.txt"));
    for (const char* name : {"PRINCESS", "OTHER"})
      EXPECT_TRUE(Has(x.out, "kopack: refused to write " + P("out/") + name + m.ext +
                                 ": it is a symbolic link")) << x.out;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "out" / ("FINE" + m.ext))));
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
  }
  // Nor is the pack itself written over, when it stands in OUTDIR under an entry's name.
  f = fopen(P("packs/SELF.PAK").c_str(), "wb");
  for (const char* name : {"SELF.PAK", "FINE.BMP"}) koDraw::WritePackEntry(f, 1, 1, name, &px);
  fclose(f);
  const std::vector<uint8_t> self = Bytes(dir / "packs" / "SELF.PAK");
  // OUTDIR is the pack's own folder, so entry 1 would be written onto the file still being read;
  // entry 2 is extracted all the same.
  ToolRun x = RunKopack("image extract " + P("packs/SELF.PAK") + " " + P("packs"));
  EXPECT_EQ(x.status, 2) << x.out;
  EXPECT_TRUE(Has(x.out, "kopack: refused to write " + P("packs/SELF.PAK") +
                             ": it is the pack being read")) << x.out;
  EXPECT_EQ(Bytes(dir / "packs" / "SELF.PAK"), self);
  EXPECT_TRUE(fs::exists(dir / "packs" / "FINE.BMP"));
}

// Sparse files that declare more than any memory holds: nothing is read whole or allocated for
// them. A 64 KiB file limit stops the outputs early, and a 1 GiB address space would turn any
// allocation of the declared size into an abort.
TEST_F(KopackSafety, DeclaredSizesAreCheckedBeforeMemoryIsTaken) {
  constexpr rlim_t kFile = 64 << 10, kMemory = rlim_t(1) << 30;
  // One 65535 x 65535 entry, 8.6 GB of pixels, whole in a sparse pack and then cut short.
  std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF};
  // The entry head is 13 bytes: width and height as 16-bit 0xFFFF each, then 8 name characters and
  // a zero byte.
  for (char c : std::string("HUGE.BMP")) huge.push_back(uint8_t(c));
  huge.push_back(0);
  Put(dir / "packs" / "huge.pak", huge);
  // Starting with 2ull keeps the product in 64 bits: 2 x 65535 x 65535 = 8589672450, where 65535 x
  // 65535 alone would overflow an int.
  fs::resize_file(dir / "packs" / "huge.pak", huge.size() + 2ull * 65535 * 65535);
  for (const char* png : {"", "--png "}) {
    ToolRun x = RunLimited(std::string("image extract ") + png + P("packs/huge.pak") + " " +
                               P("out"), kFile, kMemory);
    EXPECT_EQ(x.status, 2) << png << x.out;
    EXPECT_TRUE(Has(x.out, "kopack: cannot write " + P("out/HUGE.") + (*png ? "png" : "BMP") +
                               ": File too large")) << x.out;
    EXPECT_TRUE(Files(dir / "out").empty()) << "a file cut short is removed";
  }
  // 1048576 bytes less the 13 of the head leave the 1048563 that the message must report.
  fs::resize_file(dir / "packs" / "huge.pak", 1 << 20);
  ToolRun l = RunKopack("image extract " + P("packs/huge.pak") + " " + P("out"));
  EXPECT_EQ(l.status, 2);
  EXPECT_TRUE(Has(l.out, "damaged at byte 0: entry \"HUGE.BMP\" declares 65535x65535 pixels, "
                         "8589672450 bytes, but only 1048563 bytes follow")) << l.out;

  // A sound pack entry of almost 4 GiB of samples, sparse.
  FILE* f = fopen(P("packs/sound.pak").c_str(), "wb");
  std::vector<uint8_t> wave = WaveHeader(4);
  koSound::WritePackEntry(f, "BIG.WAV", wave.data() + 20, 16, wave.data(), 0);
  fclose(f);
  std::vector<uint8_t> pack = Bytes(dir / "packs" / "sound.pak");
  // The entry was written with no samples; its first four bytes are now made 00 FF FF FF, low byte
  // first, which is 0xFFFFFF00. The resize below adds just as many bytes, so the entry is whole
  // and not damaged.
  pack[0] = 0, pack[1] = pack[2] = pack[3] = 0xFF;
  Put(dir / "packs" / "sound.pak", pack);
  fs::resize_file(dir / "packs" / "sound.pak", pack.size() + 0xFFFFFF00ull);
  ToolRun s = RunLimited("sound extract " + P("packs/sound.pak") + " " + P("out"), kFile, kMemory);
  EXPECT_EQ(s.status, 2) << s.out;
  EXPECT_TRUE(Has(s.out, "kopack: cannot write " + P("out/BIG.WAV") + ": File too large")) << s.out;

  // A sparse 5 GiB WAVE beside a small one: the big one is skipped unread.
  std::vector<uint8_t> big = WaveHeader(0xFFFFFF00u);
  Put(dir / "sound_in" / "big.wav", big);
  fs::resize_file(dir / "sound_in" / "big.wav", 5ull << 30);
  WriteWave(dir / "sound_in" / "small.wav", 100, 1);
  // Just the memory cap applies here. Reading the 5 GiB file whole would exceed it and give status
  // 2, not the 3 that means something was skipped.
  ToolRun b = RunLimited("sound build " + P("packs/b.pak") + " " + P("sound_in") + " --fresh",
                         0, kMemory);
  EXPECT_EQ(b.status, 3) << b.out;
  EXPECT_TRUE(Has(b.out, "kopack: skipped " + P("sound_in/big.wav") + ": larger than 256 MiB"))
      << b.out;
  // Nine name characters and a tab make ten. BIG.WAV would sort ahead of SMALL.WAV, so finding the
  // small one first shows the big one isn't in the pack.
  EXPECT_EQ(RunKopack("sound list " + P("packs/b.pak")).out.substr(0, 10), "SMALL.WAV\t");
}

TEST_F(KopackSafety, RunningOutOfMemoryIsSaidAndLeavesThePack) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's allocator aborts where new would throw";
  // A WAVE of 200 MB, under the 256 MiB cap, in 150 MB of address space.
  Put(dir / "sound_in" / "big.wav", WaveHeader(200u << 20));
  // 44 header bytes plus the declared size make the WAVE consistent, so memory is the one reason
  // left to refuse it.
  fs::resize_file(dir / "sound_in" / "big.wav", 44 + (200u << 20));
  std::ofstream(dir / "packs" / "s.pak") << "old pack";
  for (const char* fresh : {"", " --fresh"}) {
    ToolRun b = RunLimited("sound build " + P("packs/s.pak") + " " + P("sound_in") + fresh, 0,
                           rlim_t(150) << 20);
    EXPECT_EQ(b.status, 2) << b.out;
    EXPECT_TRUE(Has(b.out, "kopack: out of memory while reading " + P("sound_in/big.wav")))
        << b.out;
    EXPECT_TRUE(Has(b.out, "the pack is left as it was")) << b.out;
    EXPECT_EQ(Bytes(dir / "packs" / "s.pak"), (std::vector<uint8_t>{'o', 'l', 'd', ' ', 'p', 'a', 'c', 'k'}));
  }
  EXPECT_EQ(Files(dir / "packs"), std::set<std::string>{"s.pak"});
}

TEST(KopackVersion, PrintsTheProjectVersion) {
  ToolRun v = RunKopack("--version");
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, std::string("kopack ") + KO_VERSION + "\n");
}

}  // namespace
