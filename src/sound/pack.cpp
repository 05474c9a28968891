// SPDX-License-Identifier: Zlib
// Sound packs: entries of D, upper-cased name, F, format record and samples, one after the
// other with no header; the builder appends a folder's WAVE files, LoadPack reads one entry.
#include "sound/pack.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "ko/cp932.h"
#include "platform/codepage.h"
#include "sound/device.h"
#include "sound/soundfile.h"
#include "sound/wave.h"
#include "system/errors.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koSound {

namespace {

// Reads and writes an append-only archive of WAVE sounds. Building walks a folder, and for each
// file found writes the sample size, the name, the format size, the format record and the samples
// at the archive's end. With no index, loading scans from the first entry, comparing names and
// seeking over the bodies of the others. A hit leaves the file position on the format record, from
// which the loader checks sizes, reads both blocks and hands them to a sound slot. The name limit
// binds both sides: a longer name is not appended, and meeting one ends a search.
constexpr uint32_t kMaxEntryName = 127;

// Low byte first whatever the host's order: 10 27 00 00 gives 10000. A short read returns 0, which
// is how FindPackEntry notices the end of the pack.
int Read32(FILE* f, uint32_t* v) {
  uint8_t b[4];
  if (std::fread(b, 1, 4, f) != 4) return 0;
  *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return 1;
}

int Write32(FILE* f, uint32_t v) {
  uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                  static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
  return std::fwrite(b, 1, 4, f) == 4;
}

// The part of a CP932 path after its last backslash (trail bytes are not separators).
const char* BaseName(const char* path) {
  const char* base = path;
  for (const char* p = path; *p; ++p) {
    // A trail byte can be 0x5C, the backslash's own value, as in the pair 95 5C, so pairs are
    // stepped over whole. The p[1] test keeps a lone lead byte at the end from carrying p past the
    // terminator.
    if (plat::IsDBCSLeadByte(static_cast<unsigned char>(*p)) && p[1]) {
      ++p;
      continue;
    }
    if (*p == '\\') base = p + 1;
  }
  return base;
}

// Bytes left between the current position and the end of the file.
long Remaining(FILE* f) {
  long at = std::ftell(f);
  if (at < 0 || std::fseek(f, 0, SEEK_END) != 0) return 0;
  long end = std::ftell(f);
  // The caller reads the format record next, so the position has to come back to where it was.
  std::fseek(f, at, SEEK_SET);
  return end > at ? end - at : 0;
}

struct Build {
  const char* packName;
  const char* folder;
};

void AppendFound(const char* file, void* user) {
  const Build* b = static_cast<const Build*>(user);
  char relative[512];
  if (b->folder[0])
    std::snprintf(relative, sizeof relative, "%s\\%s", b->folder, file);
  else
    std::snprintf(relative, sizeof relative, "%s", file);
  // FindPackEntry upper-cases only the wanted name and then compares exactly, while
  // AppendPackEntryCp932 stores the case it is given.
  plat::UpperAscii(relative);
  AppendPackEntryCp932(b->packName, relative);
}

}  // namespace

// The first match wins, so a later entry of the same name is not reached. On success f stands at
// the format record, ready for reading.
int FindPackEntry(FILE* f, const char* name, uint32_t* dataSize, uint32_t* formatSize) {
  char want[kMaxEntryName + 1];
  if (std::strlen(name) > kMaxEntryName) return 0;
  std::memcpy(want, name, std::strlen(name) + 1);
  plat::UpperAscii(want);
  uint32_t d, fs;
  while (Read32(f, &d)) {
    char entry[kMaxEntryName + 1];
    uint32_t n = 0;
    int c;
    while ((c = std::fgetc(f)) != EOF && c != 0) {
      if (n == kMaxEntryName) return 0;  // a name past its limit: the pack is damaged
      entry[n++] = static_cast<char>(c);
    }
    if (c == EOF) return 0;
    entry[n] = 0;
    if (!Read32(f, &fs)) return 0;
    if (std::strcmp(entry, want) == 0) {
      *dataSize = d;
      *formatSize = fs;
      return 1;
    }
    // Both size fields and the name are already consumed: with a format of 18 bytes and 1000 of
    // samples, 1018 bytes on lies the next entry.
    if (std::fseek(f, static_cast<long>(fs) + static_cast<long>(d), SEEK_CUR) != 0) return 0;
  }
  return 0;
}

int WritePackEntry(FILE* f, const char* name, const uint8_t* format, uint32_t formatSize,
                   const uint8_t* data, uint32_t dataSize) {
  size_t n = std::strlen(name) + 1;
  // The terminating zero is written too, since the reader finds the end of the name by it.
  int ok = Write32(f, dataSize) && std::fwrite(name, 1, n, f) == n && Write32(f, formatSize);
  ok = ok && std::fwrite(format, 1, formatSize, f) == formatSize;
  return ok && std::fwrite(data, 1, dataSize, f) == dataSize;
}

void AppendPackEntry(const char* packName, const char* relativeName) {
  AppendPackEntryCp932(koSystem::NameIn(packName), koSystem::NameIn(relativeName));
}

void AppendPackEntryCp932(const char* packName, const char* relativeName) {
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), relativeName);
  uint8_t *format, *data;
  uint32_t formatSize, dataSize;
  if (ReadWaveFile(path, &format, &formatSize, &data, &dataSize) != 0) return;  // not a WAVE
  const char* name = BaseName(relativeName);
  // The path buffer can be reused because name points into relativeName.
  std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), packName);
  FILE* f = std::strlen(name) <= kMaxEntryName ? OpenFile(path, "ab") : nullptr;
  if (f) {
    WritePackEntry(f, name, format, formatSize, data, dataSize);
    std::fclose(f);
  }
  delete[] format;
  delete[] data;
}

int BuildPack(const char* packName, const char* folder, int fresh) {
  packName = koSystem::NameIn(packName);
  folder = koSystem::NameIn(folder);
  char path[512];
  if (fresh) {
    std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), packName);
    // Entries are only ever appended, so without this the old ones would stay in front and be
    // found first.
    RemoveFile(path);
  }
  if (folder[0])
    std::snprintf(path, sizeof path, "%s%s\\", koSystem::GetExeFolderCp932(0), folder);
  else
    std::snprintf(path, sizeof path, "%s", koSystem::GetExeFolderCp932(0));
  Build b{packName, folder};
  return ForEachWave(path, AppendFound, &b);
}

int LoadPack(const char* name, int mix) { return LoadPackCp932(koSystem::NameIn(name), mix); }

int LoadPackCp932(const char* name, int mix) {
  static const char kWhere[] = "koSound::LoadPack";
  int slot = BeginLoad(kWhere, mix);
  if (slot < 0) return -1;
  FILE* f = OpenFile(soundPackPath, "rb");
  if (!f) {
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("パックファイル名が指定されていません"), 0);
    return -1;
  }
  uint32_t dataSize, formatSize;
  uint8_t *format = nullptr, *data = nullptr;
  // An entry whose sizes run past the end of the file is as unreadable as a missing one.
  bool ok = FindPackEntry(f, name, &dataSize, &formatSize) &&
            static_cast<uint64_t>(formatSize) + dataSize <= static_cast<uint64_t>(Remaining(f));
  // The sizes are now known to fit in the file, so a damaged entry cannot ask for a huge
  // allocation.
  if (ok) {
    format = new (std::nothrow) uint8_t[formatSize ? formatSize : 1];
    data = new (std::nothrow) uint8_t[dataSize ? dataSize : 1];
    ok = format && data && std::fread(format, 1, formatSize, f) == formatSize &&
         std::fread(data, 1, dataSize, f) == dataSize;
  }
  std::fclose(f);
  if (!ok) {
    delete[] format;
    delete[] data;
    koSystem::ErrorBoxCp932(kWhere, KO_CP932("WAVEファイルを読み込めません"), 0);
    return -1;
  }
  // Both arrays pass to FillSoundSlot; only the failure path above frees them here.
  return FillSoundSlot(slot, kWhere, mix, format, formatSize, data, dataSize, 1, name,
                       KO_CP932("ファイル名が長すぎます"));
}

}  // namespace koSound
