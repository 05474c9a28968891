// SPDX-License-Identifier: Zlib
// kopack: builds, lists and unpacks the library's image and sound packs from the command line,
// without a display. Entries are written by the same writers the library's pack builders use.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <new>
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

// Exit statuses of the whole tool. kOk must stay 0: the extractors test the result of Start() as a
// plain truth value, and both walkers take anything other than kOk from a visitor as an order to
// stop and hand that value back.
constexpr int kOk = 0, kUsage = 1, kBadPack = 2, kSkipped = 3;

// The WAVE files a sound build reads are held whole, so their size is capped as PNG files are.
constexpr long kMaxWaveBytes = 1L << 28;

// The file being read, named when memory runs out.
std::string workingOn;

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
    "  kopack --version\n"
    "      prints the version\n"
    "exit status: 0 success, 1 wrong usage or a folder with no file to pack, 2 missing or\n"
    "damaged pack, a file that cannot be written, a refused pack or entry, or too little\n"
    "memory (a pack being built is then left as it was), 3 packed, but a file was skipped\n";

// A name or path as messages and listings show it: control bytes escaped (\x1B), never raw,
// so a hostile entry name cannot drive the terminal.
std::string Shown(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char hex[5];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int Usage(const char* why) {
  if (why) fprintf(stderr, "kopack: %s\n", Shown(why).c_str());
  fputs(kHelp, stderr);
  fputs(kopack::kMapHelp, stderr);
  return kUsage;
}

// ".BMP", ".PNG" or ".WAV", without regard to case.
bool HasExtension(const std::string& n, const char* ext) {
  // Without this test size() - 4 would wrap around for a short name and substr would throw. A name
  // that is nothing but the extension, such as ".bmp", passes.
  if (n.size() < 4) return false;
  std::string tail = n.substr(n.size() - 4);
  // toupper is undefined for negative values, which a plain char holding a UTF-8 byte can be,
  // hence the cast to unsigned char first.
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
  dev_t dev;
  ino_t ino;
};

// The folder's files of the extensions, sorted; false when the folder cannot be read.
// *skipped counts the files whose names cannot be stored.
bool ScanFolder(const char* folder, const std::vector<const char*>& exts, std::vector<Found>* out,
                int* skipped) {
  DIR* d = opendir(folder);
  if (!d) {
    fprintf(stderr, "kopack: cannot read folder %s: %s\n", Shown(folder).c_str(), strerror(errno));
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
              Shown(name).c_str());
      ++*skipped;
      continue;
    }
    plat::UpperAscii(cp.data());
    if (cp.size() > static_cast<size_t>(koDraw::kPackNameMax)) {
      fprintf(stderr, "kopack: skipped %s: the name is longer than %d bytes\n",
              Shown(name).c_str(), koDraw::kPackNameMax);
      ++*skipped;
      continue;
    }
    files.push_back({path, cp, st.st_dev, st.st_ino});
  }
  closedir(d);
  std::sort(files.begin(), files.end(),
            [](const Found& a, const Found& b) { return a.cp932Upper < b.cp932Upper; });
  return true;
}

// The folder and the last part of a path: "pics/a.pak" gives "pics" and "a.pak".
void SplitPath(const std::string& path, std::string* folder, std::string* leaf) {
  size_t slash = path.rfind('/');
  *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  *leaf = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The pack is never one of the files it is built from, nor a file that a build from the same
// folder would take for one. Compared by device and inode, so that links and other spellings of
// a path are caught too. Checked before anything is opened for writing.
int RefuseInputAsPack(const char* pack, const char* folder, const std::vector<const char*>& exts,
                      const std::vector<Found>& files) {
  struct stat ps, ds, fs;
  if (stat(pack, &ps) == 0) {
    for (const Found& file : files) {
      if (file.dev == ps.st_dev && file.ino == ps.st_ino) {
        fprintf(stderr, "kopack: refused to write %s: it is the input file %s\n",
                Shown(pack).c_str(), Shown(file.native).c_str());
        return kBadPack;
      }
    }
  }
  std::string packFolder, leaf;
  SplitPath(pack, &packFolder, &leaf);
  if (HasAnyExtension(leaf, exts) && stat(packFolder.c_str(), &ds) == 0 &&
      stat(folder, &fs) == 0 && ds.st_dev == fs.st_dev && ds.st_ino == fs.st_ino) {
    fprintf(stderr, "kopack: refused to write %s: it would be read as an input file of %s\n",
            Shown(pack).c_str(), Shown(folder).c_str());
    return kBadPack;
  }
  return kOk;
}

// A pack being built is written to a new file in the pack's folder and renamed over the pack
// only once every byte of it is on disk, so a build that fails at any point, a full disk or a
// kill included, leaves the pack byte for byte as it was. An append starts the new file as a
// copy of the pack. The pack keeps its permission bits (and its owner where this user may give
// it); a link to a pack is written through.
class PackOutput {
 public:
  explicit PackOutput(const char* pack) : pack_(pack) {}
  ~PackOutput() { Abandon(); }
  PackOutput(const PackOutput&) = delete;
  PackOutput& operator=(const PackOutput&) = delete;

  FILE* file() const { return f_; }

  // false after a message.
  bool Open(bool fresh) {
    struct stat st;
    const bool exists = stat(pack_.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
      fprintf(stderr, "kopack: cannot write %s: it is not a regular file\n", Shown(pack_).c_str());
      return false;
    }
    target_ = pack_;
    if (exists) {
      if (char* real = realpath(pack_.c_str(), nullptr)) {
        target_ = real;
        free(real);
      }
    }
    std::string folder, leaf;
    SplitPath(target_, &folder, &leaf);
    temp_ = folder + "/." + leaf + ".kopack-XXXXXX";
    int fd = mkstemp(temp_.data());
    if (fd < 0) {
      int err = errno;
      temp_.clear();
      fprintf(stderr, "kopack: cannot write %s: %s\n", Shown(pack_).c_str(), strerror(err));
      return false;
    }
    // The pack's owner and group where this user may give them, then its permission bits.
    if (exists && fchown(fd, st.st_uid, st.st_gid) != 0) {
      // Not this user's to give: the new pack is then the user's own.
    }
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, exists ? st.st_mode & 07777 : 0666 & ~mask);
    f_ = fdopen(fd, "wb");
    if (!f_) {
      int err = errno;
      close(fd);
      Fail(err);
      return false;
    }
    if (!fresh && exists && !CopyPack()) {
      Fail(errno);
      return false;
    }
    return true;
  }

  // Puts the new pack in place; false after a message, the old pack then as it was.
  bool Commit() {
    FILE* f = f_;
    f_ = nullptr;
    bool ok = fflush(f) == 0 && fsync(fileno(f)) == 0;
    int err = errno;
    if (fclose(f) != 0 && ok) ok = false, err = errno;
    if (ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = false, err = errno;
    if (!ok) {
      Fail(err);
      return false;
    }
    temp_.clear();
    return true;
  }

  // Says that the build failed and drops the new file.
  void Fail(int err) {
    fprintf(stderr, "kopack: writing %s failed: %s; the pack is left as it was\n",
            Shown(pack_).c_str(), strerror(err));
    Abandon();
  }

 private:
  bool CopyPack() {
    FILE* in = fopen(pack_.c_str(), "rb");
    if (!in) return false;
    static char buf[1 << 16];
    bool ok = true;
    while (size_t n = fread(buf, 1, sizeof buf, in))
      if (fwrite(buf, 1, n, f_) != n) {
        ok = false;
        break;
      }
    int err = errno;
    if (ok && ferror(in)) ok = false;
    fclose(in);
    errno = err;
    return ok;
  }
  void Abandon() {
    if (f_) fclose(f_);
    f_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
  }

  std::string pack_, target_, temp_;
  FILE* f_ = nullptr;
};

// Appends one entry per file of the folder with those extensions. add(file, f) writes the
// entry: 1 written, 0 skipped (it says why), -1 the pack could not be written. A folder with
// no such file leaves the pack untouched, and so does any failure.
template <typename Add>
int BuildPack(const char* pack, const char* folder, bool fresh,
              const std::vector<const char*>& exts, const char* what, Add add) {
  std::vector<Found> files;
  int skipped = 0;
  if (!ScanFolder(folder, exts, &files, &skipped)) return kUsage;
  if (int r = RefuseInputAsPack(pack, folder, exts, files)) return r;
  if (files.empty() && skipped == 0) {
    fprintf(stderr, "kopack: %s holds no %s file; nothing packed\n", Shown(folder).c_str(), what);
    return kUsage;
  }
  PackOutput out(pack);
  if (!out.Open(fresh)) return kBadPack;
  int written = 0, r = 0, err = 0;
  try {
    for (const Found& file : files) {
      workingOn = file.native;
      if ((r = add(file, out.file())) < 0) {
        err = errno;
        break;
      }
      written += r;
      skipped += 1 - r;
    }
  } catch (const std::bad_alloc&) {
    fprintf(stderr, "kopack: out of memory while reading %s\n", Shown(workingOn).c_str());
    r = -1;
    err = ENOMEM;
  }
  if (r < 0) {
    out.Fail(err);
    return kBadPack;
  }
  if (!out.Commit()) return kBadPack;
  printf("%d entries written to %s\n", written, Shown(pack).c_str());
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
                Shown(file.native).c_str(), why.c_str());
        return 0;
      }
    } else if (!plat::ReadBmpFile(file.native.c_str(), &bmp)) {
      fprintf(stderr, "kopack: skipped %s: not a readable BMP file\n", Shown(file.native).c_str());
      return 0;
    }
    if (bmp.width > 65535 || bmp.height > 65535) {
      fprintf(stderr, "kopack: skipped %s: larger than 65535 pixels\n", Shown(file.native).c_str());
      return 0;
    }
    return koDraw::WritePackEntry(f, static_cast<uint16_t>(bmp.width),
                                  static_cast<uint16_t>(bmp.height), file.cp932Upper.c_str(),
                                  bmp.colors.data())
               ? 1
               : -1;
  });
}

// Reads the entry header at the file's position and leaves the file at its pixels; false with
// *why set where the pack is damaged: a cut header, a name with no zero byte within 128 bytes,
// or more pixels declared than the file still holds (checked before anything is allocated).
bool ReadImageEntry(FILE* f, long size, koDraw::PackEntry* e, std::string* why) {
  e->headerOffset = ftell(f);
  unsigned char wh[4];
  if (fread(wh, 1, 4, f) != 4) {
    *why = "the entry header is cut";
    return false;
  }
  e->width = static_cast<uint16_t>(wh[0] | wh[1] << 8);
  e->height = static_cast<uint16_t>(wh[2] | wh[3] << 8);
  for (int i = 0;; i++) {
    int c = fgetc(f);
    if (c == EOF || i > koDraw::kPackNameMax) {
      *why = c == EOF ? "the entry name is cut" : "the entry name has no end within 128 bytes";
      return false;
    }
    e->name[i] = static_cast<char>(c);
    if (c == 0) break;
  }
  e->pixelOffset = ftell(f);
  const long long pixelBytes = 2LL * e->width * e->height, left = size - e->pixelOffset;
  if (pixelBytes > left) {
    *why = "entry \"" + Shown(plat::Cp932ToUtf8Lossy(e->name)) + "\" declares " +
           std::to_string(e->width) + "x" + std::to_string(e->height) + " pixels, " +
           std::to_string(pixelBytes) + " bytes, but only " + std::to_string(left) +
           " bytes follow";
    return false;
  }
  return true;
}

// Walks every entry; calls visit(entry, file) with the file at the entry's pixels.
template <typename Visit>
int Walk(const char* pack, Visit visit) {
  workingOn = pack;
  FILE* f = fopen(pack, "rb");
  if (!f) {
    fprintf(stderr, "kopack: cannot open pack %s: %s\n", Shown(pack).c_str(), strerror(errno));
    return kBadPack;
  }
  koDraw::UseSmallPackBuffer(f);
  long size = koDraw::PackFileSize(f);
  koDraw::PackEntry e;
  std::string why;
  while (ftell(f) < size) {
    if (!ReadImageEntry(f, size, &e, &why)) {
      fprintf(stderr, "kopack: %s is damaged at byte %ld: %s\n", Shown(pack).c_str(),
              e.headerOffset, why.c_str());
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
    printf("%s\t%u\t%u\t%ld\n", Shown(plat::Cp932ToUtf8Lossy(e.name)).c_str(), e.width,
           e.height, e.headerOffset);
    return kOk;
  });
}

// Writes the low byte first whatever the host's byte order, as both BMP and WAVE require.
void Put32(FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  fwrite(b, 1, 4, f);
}

// One row of an entry's pixels at a time, so that no picture is ever held whole: row y as
// bytes R, G, B, each 5-bit value times 8, as the capture writes them.
struct EntryRows {
  const koDraw::PackEntry& e;
  FILE* pack;
  std::vector<unsigned char> raw;

  bool Row(int y, unsigned char* rgb) {
    raw.resize(2u * e.width);
    if (fseek(pack, e.pixelOffset + 2L * e.width * y, SEEK_SET) != 0 ||
        fread(raw.data(), 1, raw.size(), pack) != raw.size())
      return false;
    for (int x = 0; x < e.width; x++) {
      uint32_t v = raw[2 * x] | raw[2 * x + 1] << 8;
      rgb[3 * x] = static_cast<unsigned char>((v >> 10 & 31) << 3);
      rgb[3 * x + 1] = static_cast<unsigned char>((v >> 5 & 31) << 3);
      rgb[3 * x + 2] = static_cast<unsigned char>((v & 31) << 3);
    }
    return true;
  }
  static bool PngRow(void* rows, int y, uint8_t* rgb) {
    return static_cast<EntryRows*>(rows)->Row(y, rgb);
  }
};

// The entry as a 24-bit bottom-up BMP with the capture's header.
bool WriteEntryBmp(FILE* f, EntryRows* rows) {
  const koDraw::PackEntry& e = rows->e;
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
  std::vector<unsigned char> row(rowSize, 0), rgb(3u * e.width);
  for (int y = e.height - 1; y >= 0; y--) {
    if (!rows->Row(y, rgb.data())) return false;
    for (int x = 0; x < e.width; x++) {
      row[3 * x] = rgb[3 * x + 2];
      row[3 * x + 1] = rgb[3 * x + 1];
      row[3 * x + 2] = rgb[3 * x];
    }
    if (fwrite(row.data(), 1, rowSize, f) != rowSize) return false;
  }
  return !ferror(f);
}

// A plain file name: not empty, not "." or "..", and without a slash, a backslash or a
// control byte. Any other entry name is written under a substitute.
bool PlainLeaf(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// "PRINCESS.BMP" is written as "PRINCESS.png": a .bmp or .png extension is replaced, any
// other name gets one.
std::string PngLeaf(const std::string& leaf) {
  bool known = HasExtension(leaf, ".BMP") || HasExtension(leaf, ".PNG");
  return (known ? leaf.substr(0, leaf.size() - 4) : leaf) + ".png";
}

// What an extract writes, for both kinds: the requested entries (all when none are named),
// the first of a name only, an entry whose name is not a plain file name under a substitute
// name, never through a link planted in OUTDIR, and never a file this run has already written.
struct ExtractPlan {
  const char* outDir;
  std::vector<std::string> wanted, done, written;
  bool png = false;
  int refused = 0;
  const char* ext = ".bmp";  // of substitute names
  int entries = 0;           // entries seen so far, to number substitutes
  int dir = -1;              // OUTDIR, where every file is created
  struct stat pack {};       // the pack being read, never written over

  ~ExtractPlan() {
    if (dir >= 0) close(dir);
  }

  // 0 when OUTDIR is a folder; the requested names compare upper-cased in CP932, as the
  // library compares them.
  int Start(const char* packPath) {
    stat(packPath, &pack);
    dir = open(outDir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
      fprintf(stderr, "kopack: %s is not a folder\n", Shown(outDir).c_str());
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
  // OUTDIR/leaf as messages show it.
  std::string Path(const std::string& leaf) const {
    return Shown(std::string(outDir) + "/" + leaf);
  }
  // The file in OUTDIR to write an entry to, or "" to pass it by.
  std::string Target(const std::string& name) {
    entries++;
    std::string leaf = Select(name);
    if (leaf.empty()) return leaf;
    if (std::find(written.begin(), written.end(), leaf) != written.end()) {
      fprintf(stderr, "kopack: refused entry \"%s\": %s was already written from another\n",
              Shown(plat::Cp932ToUtf8Lossy(name.c_str())).c_str(), Path(leaf).c_str());
      refused++;
      return "";
    }
    written.push_back(leaf);
    return leaf;
  }
  std::string Select(const std::string& name) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end())
      return "";
    if (std::find(done.begin(), done.end(), name) != done.end()) return "";
    done.push_back(name);
    std::string leaf = plat::Cp932ToUtf8Lossy(name.c_str());
    if (!PlainLeaf(leaf)) {
      char substitute[32];
      snprintf(substitute, sizeof substitute, "entry_%03d%s", entries, ext);
      fprintf(stderr, "kopack: entry %d is named \"%s\", not a plain file name; written as %s\n",
              entries, Shown(leaf).c_str(), substitute);
      return substitute;
    }
    return png ? PngLeaf(leaf) : leaf;
  }
  // Creates OUTDIR/leaf without following a link that stands there, and empties it only once
  // it is known to be a regular file other than the pack; nullptr after a message.
  FILE* Open(const std::string& leaf, bool* failed) {
    int fd = openat(dir, leaf.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                    0666);
    struct stat st;
    if (fd < 0 && errno == ELOOP) {
      fprintf(stderr, "kopack: refused to write %s: it is a symbolic link\n", Path(leaf).c_str());
      refused++;
      return nullptr;
    }
    const char* refusal = nullptr;
    if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)))
      refusal = "it is not a regular file";
    else if (fd >= 0 && st.st_dev == pack.st_dev && st.st_ino == pack.st_ino)
      refusal = "it is the pack being read";
    if (refusal) {
      close(fd);
      fprintf(stderr, "kopack: refused to write %s: %s\n", Path(leaf).c_str(), refusal);
      refused++;
      return nullptr;
    }
    if (fd >= 0 && ftruncate(fd, 0) != 0) {
      close(fd);
      fd = -1;
    }
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
      fprintf(stderr, "kopack: cannot write %s: %s\n", Path(leaf).c_str(), strerror(errno));
      if (fd >= 0) close(fd);
      *failed = true;
    }
    return f;
  }
  // Writes one file with write(f); a file that cannot be written whole is removed.
  template <typename WriteFn>
  int Write(const std::string& leaf, WriteFn write) {
    bool failed = false;
    FILE* f = Open(leaf, &failed);
    if (!f) return failed ? kBadPack : kOk;
    errno = 0;
    bool ok = write(f);
    int err = ok ? 0 : errno;
    if (fclose(f) != 0 && ok) ok = false, err = errno;
    if (!ok) {
      unlinkat(dir, leaf.c_str(), 0);
      fprintf(stderr, "kopack: cannot write %s: %s\n", Path(leaf).c_str(),
              err ? strerror(err) : "the pack ends early");
      return kBadPack;
    }
    printf("%s\n", Path(leaf).c_str());
    return kOk;
  }
  int Finish(int status) {
    if (status != kOk) return status;
    if (refused > 0) status = kBadPack;
    for (const std::string& w : wanted) {
      if (std::find(done.begin(), done.end(), w) == done.end()) {
        fprintf(stderr, "kopack: no entry named %s\n",
                Shown(plat::Cp932ToUtf8Lossy(w.c_str())).c_str());
        status = kBadPack;
      }
    }
    return status;
  }
};

int Extract(const char* pack, const char* outDir, std::vector<std::string> wanted, bool png) {
  ExtractPlan plan{outDir, std::move(wanted), {}, {}, png};
  plan.ext = png ? ".png" : ".bmp";
  if (int r = plan.Start(pack)) return r;
  return plan.Finish(Walk(pack, [&](const koDraw::PackEntry& e, FILE* f) {
    std::string leaf = plan.Target(e.name);
    if (leaf.empty()) return kOk;
    // Neither format holds a picture without pixels.
    if (e.width == 0 || e.height == 0) {
      fprintf(stderr, "kopack: refused entry \"%s\": it is %ux%u pixels, an empty picture\n",
              Shown(plat::Cp932ToUtf8Lossy(e.name)).c_str(), e.width, e.height);
      plan.refused++;
      return kOk;
    }
    EntryRows rows{e, f, {}};
    return plan.Write(leaf, [&](FILE* out) {
      return png ? kopack::WritePng(out, e.width, e.height, EntryRows::PngRow, &rows)
                 : WriteEntryBmp(out, &rows);
    });
  }));
}

// ---- sound packs ------------------------------------------------------------------------

// The whole file, up to kMaxWaveBytes; false with *why set.
bool ReadWhole(const std::string& path, std::vector<uint8_t>* bytes, std::string* why) {
  FILE* f = fopen(path.c_str(), "rb");
  struct stat st;
  if (!f || fstat(fileno(f), &st) != 0) {
    *why = strerror(errno);
    if (f) fclose(f);
    return false;
  }
  bool ok = st.st_size <= kMaxWaveBytes;
  if (ok) bytes->reserve(static_cast<size_t>(st.st_size));
  uint8_t buf[1 << 16];
  while (size_t n = ok ? fread(buf, 1, sizeof buf, f) : 0) {
    if (bytes->size() + n > static_cast<size_t>(kMaxWaveBytes)) ok = false;
    else bytes->insert(bytes->end(), buf, buf + n);
  }
  if (!ok) *why = "larger than 256 MiB";
  else if (ferror(f)) ok = false, *why = strerror(errno);
  fclose(f);
  return ok;
}

int SoundBuild(const char* pack, const char* folder, bool fresh) {
  return BuildPack(pack, folder, fresh, {".WAV"}, "*.wav", [](const Found& file, FILE* f) {
    std::vector<uint8_t> bytes;
    uint8_t *format = nullptr, *data = nullptr;
    uint32_t formatSize = 0, dataSize = 0;
    std::string why;
    if (!ReadWhole(file.native, &bytes, &why)) {
      fprintf(stderr, "kopack: skipped %s: %s\n", Shown(file.native).c_str(), why.c_str());
      return 0;
    }
    if (koSound::ReadWaveMemory(bytes.data(), static_cast<uint32_t>(bytes.size()), &format,
                                &formatSize, &data, &dataSize) != 0) {
      fprintf(stderr, "kopack: skipped %s: not a readable WAVE file\n",
              Shown(file.native).c_str());
      return 0;
    }
    int ok = koSound::WritePackEntry(f, file.cp932Upper.c_str(), format, formatSize, data,
                                     dataSize);
    delete[] format;
    delete[] data;
    return ok ? 1 : -1;
  });
}

// An entry's fields; its format record and samples stay in the pack until they are copied.
struct SoundEntry {
  long offset = 0;
  std::string name;
  std::vector<uint8_t> formatHead;  // the format record's first 18 bytes at most
  uint32_t formatSize = 0;
  long formatOffset = 0;
  uint32_t dataSize = 0;
  long dataOffset = 0;
};

// Reads low byte first. The top byte is widened to unsigned before its shift, since 128 or more
// shifted by 24 does not fit an int.
bool Get32(FILE* f, uint32_t* v) {
  uint8_t b[4];
  if (fread(b, 1, 4, f) != 4) return false;
  *v = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// Reads the entry at the file's position, checking every size against the file's end before
// anything is read or allocated; false with *why set where the pack is damaged.
bool ReadSoundEntry(FILE* f, long size, SoundEntry* e, std::string* why) {
  e->offset = ftell(f);
  e->name.clear();
  if (!Get32(f, &e->dataSize)) {
    *why = "the entry header is cut";
    return false;
  }
  for (int c; (c = fgetc(f)) != 0;) {
    if (c == EOF || e->name.size() >= static_cast<size_t>(koDraw::kPackNameMax)) {
      *why = c == EOF ? "the entry name is cut" : "the entry name has no end within 128 bytes";
      return false;
    }
    e->name += static_cast<char>(c);
  }
  const std::string entry = "entry \"" + Shown(plat::Cp932ToUtf8Lossy(e->name.c_str())) + "\"";
  if (!Get32(f, &e->formatSize)) {
    *why = entry + " is cut in its header";
    return false;
  }
  e->formatOffset = ftell(f);
  const long long formatLeft = size - e->formatOffset;
  if (e->formatSize > formatLeft) {
    *why = entry + " declares a format record of " + std::to_string(e->formatSize) +
           " bytes, but only " + std::to_string(formatLeft) + " bytes follow";
    return false;
  }
  e->formatHead.resize(std::min<uint32_t>(e->formatSize, 18));
  if (fread(e->formatHead.data(), 1, e->formatHead.size(), f) != e->formatHead.size()) {
    *why = entry + " cannot be read";
    return false;
  }
  e->dataOffset = e->formatOffset + static_cast<long>(e->formatSize);
  const long long dataLeft = size - e->dataOffset;
  if (e->dataSize > dataLeft) {
    *why = entry + " declares " + std::to_string(e->dataSize) + " bytes of samples, but only " +
           std::to_string(dataLeft) + " bytes follow";
    return false;
  }
  return true;
}

template <typename Visit>
int SoundWalk(const char* pack, Visit visit) {
  workingOn = pack;
  FILE* f = fopen(pack, "rb");
  if (!f) {
    fprintf(stderr, "kopack: cannot open pack %s: %s\n", Shown(pack).c_str(), strerror(errno));
    return kBadPack;
  }
  long size = koDraw::PackFileSize(f);
  SoundEntry e;
  std::string why;
  while (ftell(f) < size) {
    if (!ReadSoundEntry(f, size, &e, &why)) {
      fprintf(stderr, "kopack: %s is damaged at byte %ld: %s\n", Shown(pack).c_str(), e.offset,
              why.c_str());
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

// Reads a low-byte-first number of up to 4 bytes. Bytes beyond the end count as 0, so a short
// format block can still be listed: with the block 01 00 02 00, Field(b, 2, 2) is 2 and Field(b,
// 4, 4) is 0.
uint32_t Field(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v |= (at + i < b.size() ? b[at + i] : 0u) << (8 * i);
  return v;
}

int SoundList(const char* pack) {
  return SoundWalk(pack, [](const SoundEntry& e, FILE*) {
    printf("%s\t%u\t%u\t%u\t%u\t%u\t%ld\n", Shown(plat::Cp932ToUtf8Lossy(e.name.c_str())).c_str(),
           e.dataSize, Field(e.formatHead, 0, 2), Field(e.formatHead, 2, 2),
           Field(e.formatHead, 4, 4), Field(e.formatHead, 14, 2), e.offset);
    return kOk;
  });
}

// Copies n bytes of the pack from offset at to out, a block at a time.
bool CopyBytes(FILE* pack, long at, uint32_t n, FILE* out) {
  if (fseek(pack, at, SEEK_SET) != 0) return false;
  static uint8_t buf[1 << 16];
  while (n > 0) {
    size_t part = std::min<size_t>(n, sizeof buf);
    if (fread(buf, 1, part, pack) != part || fwrite(buf, 1, part, out) != part) return false;
    n -= static_cast<uint32_t>(part);
  }
  return true;
}

bool WriteEntryWave(FILE* f, const SoundEntry& e, FILE* pack) {
  uint32_t fmt = e.formatSize, pad = fmt & 1;
  fwrite("RIFF", 1, 4, f);
  Put32(f, static_cast<uint32_t>(4 + 8 + fmt + pad + 8 + uint64_t(e.dataSize) + (e.dataSize & 1)));
  fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, fmt);
  if (!CopyBytes(pack, e.formatOffset, fmt, f)) return false;
  if (pad) fputc(0, f);
  fwrite("data", 1, 4, f);
  Put32(f, e.dataSize);
  if (!CopyBytes(pack, e.dataOffset, e.dataSize, f)) return false;
  if (e.dataSize & 1) fputc(0, f);
  return !ferror(f);
}

int SoundExtract(const char* pack, const char* outDir, std::vector<std::string> wanted) {
  ExtractPlan plan{outDir, std::move(wanted), {}, {}};
  plan.ext = ".wav";
  if (int r = plan.Start(pack)) return r;
  return plan.Finish(SoundWalk(pack, [&](const SoundEntry& e, FILE* f) {
    std::string leaf = plan.Target(e.name);
    if (leaf.empty()) return kOk;
    // The RIFF size field holds 32 bits.
    if (12 + 8 + uint64_t(e.formatSize) + 1 + 8 + e.dataSize + 1 > 0xFFFFFFFFu) {
      fprintf(stderr, "kopack: refused entry \"%s\": too large for a WAVE file\n",
              Shown(plat::Cp932ToUtf8Lossy(e.name.c_str())).c_str());
      plan.refused++;
      return kOk;
    }
    return plan.Write(leaf, [&](FILE* out) { return WriteEntryWave(out, e, f); });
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
  if (a.size() == 1 && a[0] == "--version") {
    printf("kopack %s\n", KO_VERSION);
    return kOk;
  }
  if (!a.empty() && a[0] == "map") {
    // The map command's input, named if memory runs out.
    workingOn = a.size() > 2 ? a[2] : "";
    try {
      return kopack::MapMain(a);
    } catch (const std::bad_alloc&) {
      fprintf(stderr, "kopack: out of memory while reading %s\n", Shown(workingOn).c_str());
      return kBadPack;
    }
  }
  if (a.size() < 3) return Usage(nullptr);
  if (a[0] != "image" && a[0] != "sound") return Usage(("unknown kind " + a[0]).c_str());
  const bool image = a[0] == "image";
  const std::string& verb = a[1];
  // A build says its own failure and leaves the pack as it was; any other command stops here.
  try {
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
  } catch (const std::bad_alloc&) {
    fprintf(stderr, "kopack: out of memory while reading %s\n", Shown(workingOn).c_str());
    return kBadPack;
  }
  return Usage(("unknown verb " + verb).c_str());
}
