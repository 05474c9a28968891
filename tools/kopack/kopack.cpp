// SPDX-License-Identifier: Zlib
// kopack: builds, lists and unpacks the library's image and sound packs from the command line,
// without a display. Entries are written by the same writers the library's pack builders use.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "draw/pack_format.h"
#include "sound/pack.h"
#include "sound/wave.h"
#include "platform/bmp.h"
#include "platform/codepage.h"
#include "map_tool.h"
#include "png_file.h"

namespace {

constexpr int kOk = 0, kUsage = 1, kBadPack = 2, kSkipped = 3;

const char kHelp[] =
    "usage:\n"
    "  kopack image build PACK FOLDER [--fresh]\n"
    "      appends every *.bmp and *.png of FOLDER (any letter case, in name order) to PACK;\n"
    "      without --fresh the pack is appended to, so a second run adds every entry again;\n"
    "      a PNG pixel with alpha below 128 becomes black (transparent), others opaque\n"
    "  kopack image list PACK\n"
    "      one line per entry: NAME<TAB>WIDTH<TAB>HEIGHT<TAB>OFFSET\n"
    "  kopack image extract [--png] PACK OUTDIR [NAME...]\n"
    "      writes each entry (or the named ones) to OUTDIR as a 24-bit BMP named after it,\n"
    "      or with --png as an RGB PNG named after it with .png for its extension\n"
    "  kopack sound build PACK FOLDER [--fresh]\n"
    "      the same for every *.wav of FOLDER (appending without --fresh)\n"
    "  kopack sound list PACK\n"
    "      NAME<TAB>DATASIZE<TAB>FORMATTAG<TAB>CHANNELS<TAB>RATE<TAB>BITS<TAB>OFFSET\n"
    "  kopack sound extract PACK OUTDIR [NAME...]\n"
    "      writes each entry (or the named ones) as a WAVE file with its format and samples\n"
    "exit status: 0 success, 1 wrong usage or a folder with no file to pack, 2 missing or\n"
    "damaged pack or a file that cannot be written, 3 packed, but a file was skipped\n";

int Usage(const char* why) {
  if (why) fprintf(stderr, "kopack: %s\n", why);
  fputs(kHelp, stderr);
  fputs(kopack::kMapHelp, stderr);
  return kUsage;
}

// ".BMP", ".PNG" or ".WAV", without regard to case.
bool HasExtension(const std::string& n, const char* ext) {
  if (n.size() < 4) return false;
  std::string tail = n.substr(n.size() - 4);
  for (char& c : tail) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return tail == ext;
}

bool HasAnyExtension(const std::string& n, const std::vector<const char*>& exts) {
  for (const char* ext : exts)
    if (HasExtension(n, ext)) return true;
  return false;
}

// Sorted by the upper-cased CP932 form, as the library's folder search orders them.
struct Found {
  std::string native, cp932Upper;
};

// The folder's files of the extensions, sorted; false when the folder cannot be read.
// *skipped counts the files whose names cannot be stored.
bool ScanFolder(const char* folder, const std::vector<const char*>& exts, std::vector<Found>* out,
                int* skipped) {
  DIR* d = opendir(folder);
  if (!d) {
    fprintf(stderr, "kopack: cannot read folder %s: %s\n", folder, strerror(errno));
    return false;
  }
  std::vector<Found>& files = *out;
  while (dirent* ent = readdir(d)) {
    std::string name = ent->d_name;
    std::string path = std::string(folder) + "/" + name;
    struct stat st;
    if (!HasAnyExtension(name, exts) || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      continue;
    std::string cp;
    if (!plat::Utf8ToCp932(name.c_str(), &cp)) {
      fprintf(stderr, "kopack: skipped %s: the name cannot be written in code page 932\n",
              name.c_str());
      ++*skipped;
      continue;
    }
    plat::UpperAscii(cp.data());
    if (cp.size() > static_cast<size_t>(koDraw::kPackNameMax)) {
      fprintf(stderr, "kopack: skipped %s: the name is longer than %d bytes\n", name.c_str(),
              koDraw::kPackNameMax);
      ++*skipped;
      continue;
    }
    files.push_back({path, cp});
  }
  closedir(d);
  std::sort(files.begin(), files.end(),
            [](const Found& a, const Found& b) { return a.cp932Upper < b.cp932Upper; });
  return true;
}

// Appends one entry per file of the folder with those extensions. add(file, f) writes the
// entry: 1 written, 0 skipped (it says why), -1 the pack could not be written. A folder with
// no such file leaves the pack untouched.
template <typename Add>
int BuildPack(const char* pack, const char* folder, bool fresh,
              const std::vector<const char*>& exts, const char* what, Add add) {
  std::vector<Found> files;
  int skipped = 0;
  if (!ScanFolder(folder, exts, &files, &skipped)) return kUsage;
  if (files.empty() && skipped == 0) {
    fprintf(stderr, "kopack: %s holds no %s file; nothing packed\n", folder, what);
    return kUsage;
  }
  FILE* f = fopen(pack, fresh ? "wb" : "ab");
  if (!f) {
    fprintf(stderr, "kopack: cannot write %s: %s\n", pack, strerror(errno));
    return kBadPack;
  }
  int written = 0, r = 0;
  for (const Found& file : files) {
    if ((r = add(file, f)) < 0) break;
    written += r;
    skipped += 1 - r;
  }
  if (fclose(f) != 0 || r < 0) {
    fprintf(stderr, "kopack: writing %s failed\n", pack);
    return kBadPack;
  }
  printf("%d entries written to %s\n", written, pack);
  if (skipped > 0) {
    fprintf(stderr, "kopack: %d file%s skipped\n", skipped, skipped == 1 ? "" : "s");
    return kSkipped;
  }
  return kOk;
}

int Build(const char* pack, const char* folder, bool fresh) {
  return BuildPack(pack, folder, fresh, {".BMP", ".PNG"}, "*.bmp or *.png",
                   [](const Found& file, FILE* f) {
    plat::Bitmap bmp;
    if (HasExtension(file.native, ".PNG")) {
      std::string why;
      if (!kopack::ReadPngFile(file.native.c_str(), &bmp, &why)) {
        fprintf(stderr, "kopack: skipped %s: not a readable PNG file (%s)\n",
                file.native.c_str(), why.c_str());
        return 0;
      }
    } else if (!plat::ReadBmpFile(file.native.c_str(), &bmp)) {
      fprintf(stderr, "kopack: skipped %s: not a readable BMP file\n", file.native.c_str());
      return 0;
    }
    if (bmp.width > 65535 || bmp.height > 65535) {
      fprintf(stderr, "kopack: skipped %s: larger than 65535 pixels\n", file.native.c_str());
      return 0;
    }
    return koDraw::WritePackEntry(f, static_cast<uint16_t>(bmp.width),
                                  static_cast<uint16_t>(bmp.height), file.cp932Upper.c_str(),
                                  bmp.colors.data())
               ? 1
               : -1;
  });
}

// Walks every entry; calls visit(entry, file) with the file at the entry's pixels.
template <typename Visit>
int Walk(const char* pack, Visit visit) {
  FILE* f = fopen(pack, "rb");
  if (!f) {
    fprintf(stderr, "kopack: cannot open pack %s: %s\n", pack, strerror(errno));
    return kBadPack;
  }
  koDraw::UseSmallPackBuffer(f);
  long size = koDraw::PackFileSize(f);
  koDraw::PackEntry e;
  while (ftell(f) < size) {
    if (!koDraw::ReadPackEntryHeader(f, size, &e)) {
      fprintf(stderr, "kopack: %s is damaged at byte %ld\n", pack, e.headerOffset);
      fclose(f);
      return kBadPack;
    }
    int r = visit(e, f);
    if (r != kOk) {
      fclose(f);
      return r;
    }
    if (fseek(f, e.pixelOffset + 2L * e.width * e.height, SEEK_SET) != 0) break;
  }
  fclose(f);
  return kOk;
}

int List(const char* pack) {
  return Walk(pack, [](const koDraw::PackEntry& e, FILE*) {
    printf("%s\t%u\t%u\t%ld\n", plat::Cp932ToUtf8Lossy(e.name).c_str(), e.width, e.height,
           e.headerOffset);
    return kOk;
  });
}

void Put32(FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  fwrite(b, 1, 4, f);
}

// The entry's pixels as GDI colours, each 5-bit value times 8, as the capture writes them.
bool ReadEntryColors(const koDraw::PackEntry& e, FILE* pack, std::vector<uint32_t>* colors) {
  colors->resize(static_cast<size_t>(e.width) * e.height);
  for (uint32_t& c : *colors) {
    unsigned char b[2];
    if (fread(b, 1, 2, pack) != 2) return false;
    uint32_t v = b[0] | b[1] << 8;
    c = (v >> 10 & 31) << 3 | (v >> 5 & 31) << 11 | (v & 31) << 19;
  }
  return true;
}

// The entry as a 24-bit bottom-up BMP with the capture's header.
bool WriteEntryBmp(const std::string& path, const koDraw::PackEntry& e,
                   const std::vector<uint32_t>& colors) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t rowSize = (e.width * 3u + 3u) & ~3u;
  fputc('B', f);
  fputc('M', f);
  Put32(f, 58 + rowSize * e.height);
  Put32(f, 0);
  Put32(f, 58);
  Put32(f, 40);
  Put32(f, e.width);
  Put32(f, e.height);
  Put32(f, 1 | 24 << 16);
  Put32(f, 0);
  Put32(f, rowSize * e.height);
  Put32(f, 2834);
  Put32(f, 2834);
  Put32(f, 0);
  Put32(f, 0);
  Put32(f, 0);
  std::vector<unsigned char> row(rowSize, 0);
  for (int y = e.height - 1; y >= 0; y--) {
    for (int x = 0; x < e.width; x++) {
      uint32_t c = colors[static_cast<size_t>(y) * e.width + x];
      row[3 * x] = static_cast<unsigned char>(c >> 16);
      row[3 * x + 1] = static_cast<unsigned char>(c >> 8);
      row[3 * x + 2] = static_cast<unsigned char>(c);
    }
    fwrite(row.data(), 1, rowSize, f);
  }
  return fclose(f) == 0;
}

// A name that could leave the output folder, or that is empty, is never written.
bool SafeLeaf(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

// "PRINCESS.BMP" is written as "PRINCESS.png": a .bmp or .png extension is replaced, any
// other name gets one.
std::string PngLeaf(const std::string& leaf) {
  bool known = HasExtension(leaf, ".BMP") || HasExtension(leaf, ".PNG");
  return (known ? leaf.substr(0, leaf.size() - 4) : leaf) + ".png";
}

// What an extract writes, for both kinds: the requested entries (all when none are named),
// the first of a name only, never a name that could leave the output folder, and never a file
// this run has already written.
struct ExtractPlan {
  const char* outDir;
  std::vector<std::string> wanted, done, written;
  bool png = false;
  int refused = 0;

  // 0 when OUTDIR is a folder; the requested names compare upper-cased in CP932, as the
  // library compares them.
  int Start() {
    struct stat st;
    if (stat(outDir, &st) != 0 || !S_ISDIR(st.st_mode)) {
      fprintf(stderr, "kopack: %s is not a folder\n", outDir);
      return kUsage;
    }
    for (std::string& w : wanted) {
      std::string cp;
      if (!plat::Utf8ToCp932(w.c_str(), &cp)) cp = w;
      plat::UpperAscii(cp.data());
      w = cp;
    }
    return kOk;
  }
  // The file to write an entry to, or "" to pass it by.
  std::string Target(const std::string& name) {
    std::string path = Select(name);
    if (path.empty()) return path;
    if (std::find(written.begin(), written.end(), path) != written.end()) {
      fprintf(stderr, "kopack: refused entry \"%s\": %s was already written from another\n",
              plat::Cp932ToUtf8Lossy(name.c_str()).c_str(), path.c_str());
      refused++;
      return "";
    }
    written.push_back(path);
    return path;
  }
  std::string Select(const std::string& name) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end())
      return "";
    if (std::find(done.begin(), done.end(), name) != done.end()) return "";
    done.push_back(name);
    std::string leaf = plat::Cp932ToUtf8Lossy(name.c_str());
    if (!SafeLeaf(leaf)) {
      fprintf(stderr, "kopack: refused entry name \"%s\": it would be written outside %s\n",
              leaf.c_str(), outDir);
      return "";
    }
    return std::string(outDir) + "/" + (png ? PngLeaf(leaf) : leaf);
  }
  int Written(bool ok, const std::string& path) {
    if (!ok) {
      fprintf(stderr, "kopack: cannot write %s\n", path.c_str());
      return kBadPack;
    }
    printf("%s\n", path.c_str());
    return kOk;
  }
  int Finish(int status) {
    if (status != kOk) return status;
    if (refused > 0) status = kBadPack;
    for (const std::string& w : wanted) {
      if (std::find(done.begin(), done.end(), w) == done.end()) {
        fprintf(stderr, "kopack: no entry named %s\n", plat::Cp932ToUtf8Lossy(w.c_str()).c_str());
        status = kBadPack;
      }
    }
    return status;
  }
};

int Extract(const char* pack, const char* outDir, std::vector<std::string> wanted, bool png) {
  ExtractPlan plan{outDir, std::move(wanted), {}, {}, png};
  if (int r = plan.Start()) return r;
  std::vector<uint32_t> colors;
  return plan.Finish(Walk(pack, [&](const koDraw::PackEntry& e, FILE* f) {
    std::string path = plan.Target(e.name);
    if (path.empty()) return kOk;
    // Neither format holds a picture without pixels.
    if (e.width == 0 || e.height == 0) {
      fprintf(stderr, "kopack: refused entry \"%s\": it is %ux%u pixels, an empty picture\n",
              plat::Cp932ToUtf8Lossy(e.name).c_str(), e.width, e.height);
      plan.refused++;
      return kOk;
    }
    bool ok = ReadEntryColors(e, f, &colors) &&
              (png ? kopack::WritePngFile(path.c_str(), e.width, e.height, colors.data())
                   : WriteEntryBmp(path, e, colors));
    return plan.Written(ok, path);
  }));
}

// ---- sound packs ------------------------------------------------------------------------

bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[1 << 16];
  while (size_t n = fread(buf, 1, sizeof buf, f)) bytes->insert(bytes->end(), buf, buf + n);
  bool ok = !ferror(f);
  fclose(f);
  return ok && bytes->size() <= 0xFFFFFFFFu;
}

int SoundBuild(const char* pack, const char* folder, bool fresh) {
  return BuildPack(pack, folder, fresh, {".WAV"}, "*.wav", [](const Found& file, FILE* f) {
    std::vector<uint8_t> bytes;
    uint8_t *format = nullptr, *data = nullptr;
    uint32_t formatSize = 0, dataSize = 0;
    if (!ReadWhole(file.native, &bytes) ||
        koSound::ReadWaveMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &format,
                                &formatSize, &data, &dataSize) != 0) {
      fprintf(stderr, "kopack: skipped %s: not a readable WAVE file\n", file.native.c_str());
      return 0;
    }
    int ok = koSound::WritePackEntry(f, file.cp932Upper.c_str(), format, formatSize, data,
                                     dataSize);
    delete[] format;
    delete[] data;
    return ok ? 1 : -1;
  });
}

struct SoundEntry {
  long offset = 0;
  std::string name;
  std::vector<uint8_t> format;
  uint32_t dataSize = 0;
  long dataOffset = 0;
};

bool Get32(FILE* f, uint32_t* v) {
  uint8_t b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// Reads the entry at the file's position, checking every size against the file's end.
bool ReadSoundEntry(FILE* f, long size, SoundEntry* e) {
  e->offset = ftell(f);
  uint32_t formatSize;
  if (!Get32(f, &e->dataSize)) return false;
  e->name.clear();
  for (int c; (c = fgetc(f)) != 0;) {
    if (c == EOF || e->name.size() >= static_cast<size_t>(koDraw::kPackNameMax)) return false;
    e->name += static_cast<char>(c);
  }
  if (!Get32(f, &formatSize) || formatSize > static_cast<uint64_t>(size - ftell(f))) return false;
  e->format.resize(formatSize);
  if (fread(e->format.data(), 1, formatSize, f) != formatSize) return false;
  e->dataOffset = ftell(f);
  return e->dataSize <= static_cast<uint64_t>(size - e->dataOffset);
}

template <typename Visit>
int SoundWalk(const char* pack, Visit visit) {
  FILE* f = fopen(pack, "rb");
  if (!f) {
    fprintf(stderr, "kopack: cannot open pack %s: %s\n", pack, strerror(errno));
    return kBadPack;
  }
  long size = koDraw::PackFileSize(f);
  SoundEntry e;
  while (ftell(f) < size) {
    if (!ReadSoundEntry(f, size, &e)) {
      fprintf(stderr, "kopack: %s is damaged at byte %ld\n", pack, e.offset);
      fclose(f);
      return kBadPack;
    }
    int r = visit(e, f);
    if (r != kOk || fseek(f, e.dataOffset + static_cast<long>(e.dataSize), SEEK_SET) != 0) {
      fclose(f);
      return r;
    }
  }
  fclose(f);
  return kOk;
}

uint32_t Field(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v |= (at + i < b.size() ? b[at + i] : 0u) << (8 * i);
  return v;
}

int SoundList(const char* pack) {
  return SoundWalk(pack, [](const SoundEntry& e, FILE*) {
    printf("%s\t%u\t%u\t%u\t%u\t%u\t%ld\n", plat::Cp932ToUtf8Lossy(e.name.c_str()).c_str(),
           e.dataSize, Field(e.format, 0, 2), Field(e.format, 2, 2), Field(e.format, 4, 4),
           Field(e.format, 14, 2), e.offset);
    return kOk;
  });
}

bool WriteEntryWave(const std::string& path, const SoundEntry& e, FILE* pack) {
  std::vector<uint8_t> data(e.dataSize);
  if (fread(data.data(), 1, data.size(), pack) != data.size()) return false;
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  uint32_t fmt = static_cast<uint32_t>(e.format.size()), pad = fmt & 1;
  fwrite("RIFF", 1, 4, f);
  Put32(f, 4 + 8 + fmt + pad + 8 + e.dataSize + (e.dataSize & 1));
  fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, fmt);
  fwrite(e.format.data(), 1, fmt, f);
  if (pad) fputc(0, f);
  fwrite("data", 1, 4, f);
  Put32(f, e.dataSize);
  fwrite(data.data(), 1, data.size(), f);
  if (e.dataSize & 1) fputc(0, f);
  return fclose(f) == 0;
}

int SoundExtract(const char* pack, const char* outDir, std::vector<std::string> wanted) {
  ExtractPlan plan{outDir, std::move(wanted), {}, {}};
  if (int r = plan.Start()) return r;
  return plan.Finish(SoundWalk(pack, [&](const SoundEntry& e, FILE* f) {
    std::string path = plan.Target(e.name);
    return path.empty() ? kOk : plan.Written(WriteEntryWave(path, e, f), path);
  }));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) {
    fputs(kHelp, stdout);
    fputs(kopack::kMapHelp, stdout);
    return kOk;
  }
  if (!a.empty() && a[0] == "map") return kopack::MapMain(a);
  if (a.size() < 3) return Usage(nullptr);
  if (a[0] != "image" && a[0] != "sound") return Usage(("unknown kind " + a[0]).c_str());
  const bool image = a[0] == "image";
  const std::string& verb = a[1];
  if (verb == "build") {
    bool fresh = a.size() == 5 && a[4] == "--fresh";
    if (a.size() != 4 && !fresh) return Usage("build takes PACK FOLDER [--fresh]");
    return (image ? Build : SoundBuild)(a[2].c_str(), a[3].c_str(), fresh);
  }
  if (verb == "list") {
    if (a.size() != 3) return Usage("list takes PACK");
    return (image ? List : SoundList)(a[2].c_str());
  }
  if (verb == "extract") {
    bool png = a.size() > 2 && a[2] == "--png";
    if (png && !image) return Usage("--png extracts image packs only");
    if (png) a.erase(a.begin() + 2);
    if (a.size() < 4) return Usage("extract takes PACK OUTDIR [NAME...]");
    std::vector<std::string> names(a.begin() + 4, a.end());
    return image ? Extract(a[2].c_str(), a[3].c_str(), names, png)
                 : SoundExtract(a[2].c_str(), a[3].c_str(), names);
  }
  return Usage(("unknown verb " + verb).c_str());
}
