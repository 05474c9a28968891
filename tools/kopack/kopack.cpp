// kopack: builds, lists and unpacks the library's image packs from the command line, without a
// display. Entries are written by the same writer the library's pack builder uses.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

#include "draw/pack_format.h"
#include "platform/bmp.h"
#include "platform/codepage.h"

namespace {

constexpr int kOk = 0, kUsage = 1, kBadPack = 2;

const char kHelp[] =
    "usage:\n"
    "  kopack image build PACK FOLDER [--fresh]\n"
    "      appends every *.bmp of FOLDER (any letter case, in name order) to PACK; without\n"
    "      --fresh the pack is appended to, so a second run adds every entry again\n"
    "  kopack image list PACK\n"
    "      one line per entry: NAME<TAB>WIDTH<TAB>HEIGHT<TAB>OFFSET\n"
    "  kopack image extract PACK OUTDIR [NAME...]\n"
    "      writes each entry (or the named ones) to OUTDIR as a 24-bit BMP named after it\n"
    "exit status: 0 success, 1 wrong usage, 2 missing or damaged pack\n";

int Usage(const char* why) {
  if (why) fprintf(stderr, "kopack: %s\n", why);
  fputs(kHelp, stderr);
  return kUsage;
}

bool EndsWithBmp(const std::string& n) {
  if (n.size() < 4) return false;
  std::string ext = n.substr(n.size() - 4);
  for (char& c : ext) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return ext == ".BMP";
}

// Sorted by the upper-cased CP932 form, as the library's folder search orders them.
struct Found {
  std::string native, cp932Upper;
};

int Build(const char* pack, const char* folder, bool fresh) {
  DIR* d = opendir(folder);
  if (!d) {
    fprintf(stderr, "kopack: cannot read folder %s: %s\n", folder, strerror(errno));
    return kUsage;
  }
  std::vector<Found> files;
  while (dirent* ent = readdir(d)) {
    std::string name = ent->d_name;
    std::string path = std::string(folder) + "/" + name;
    struct stat st;
    if (!EndsWithBmp(name) || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string cp;
    if (!plat::Utf8ToCp932(name.c_str(), &cp)) {
      fprintf(stderr, "kopack: skipped %s: the name cannot be written in code page 932\n",
              name.c_str());
      continue;
    }
    plat::UpperAscii(cp.data());
    if (cp.size() > static_cast<size_t>(koDraw::kPackNameMax)) {
      fprintf(stderr, "kopack: skipped %s: the name is longer than %d bytes\n", name.c_str(),
              koDraw::kPackNameMax);
      continue;
    }
    files.push_back({path, cp});
  }
  closedir(d);
  std::sort(files.begin(), files.end(),
            [](const Found& a, const Found& b) { return a.cp932Upper < b.cp932Upper; });

  FILE* f = fopen(pack, fresh ? "wb" : "ab");
  if (!f) {
    fprintf(stderr, "kopack: cannot write %s: %s\n", pack, strerror(errno));
    return kBadPack;
  }
  int written = 0;
  for (const Found& file : files) {
    plat::Bitmap bmp;
    if (!plat::ReadBmpFile(file.native.c_str(), &bmp)) {
      fprintf(stderr, "kopack: skipped %s: not a readable BMP file\n", file.native.c_str());
      continue;
    }
    if (bmp.width > 65535 || bmp.height > 65535) {
      fprintf(stderr, "kopack: skipped %s: larger than 65535 pixels\n", file.native.c_str());
      continue;
    }
    if (!koDraw::WritePackEntry(f, static_cast<uint16_t>(bmp.width),
                                static_cast<uint16_t>(bmp.height), file.cp932Upper.c_str(),
                                bmp.colors.data())) {
      fprintf(stderr, "kopack: writing %s failed\n", pack);
      fclose(f);
      return kBadPack;
    }
    written++;
  }
  if (fclose(f) != 0) {
    fprintf(stderr, "kopack: writing %s failed\n", pack);
    return kBadPack;
  }
  printf("%d entries written to %s\n", written, pack);
  return kOk;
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

// The entry as a 24-bit bottom-up BMP with the capture's header, each 5-bit value times 8.
bool WriteEntryBmp(const std::string& path, const koDraw::PackEntry& e, FILE* pack) {
  std::vector<uint16_t> px(static_cast<size_t>(e.width) * e.height);
  for (uint16_t& v : px) {
    unsigned char b[2];
    if (fread(b, 1, 2, pack) != 2) return false;
    v = static_cast<uint16_t>(b[0] | b[1] << 8);
  }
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
      uint16_t v = px[static_cast<size_t>(y) * e.width + x];
      row[3 * x] = static_cast<unsigned char>((v & 31) << 3);
      row[3 * x + 1] = static_cast<unsigned char>((v >> 5 & 31) << 3);
      row[3 * x + 2] = static_cast<unsigned char>((v >> 10 & 31) << 3);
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

int Extract(const char* pack, const char* outDir, std::vector<std::string> wanted) {
  struct stat st;
  if (stat(outDir, &st) != 0 || !S_ISDIR(st.st_mode)) {
    fprintf(stderr, "kopack: %s is not a folder\n", outDir);
    return kUsage;
  }
  // Requested names compare as the library compares them: upper-cased CP932.
  for (std::string& w : wanted) {
    std::string cp;
    if (!plat::Utf8ToCp932(w.c_str(), &cp)) cp = w;
    plat::UpperAscii(cp.data());
    w = cp;
  }
  std::vector<std::string> done;
  int status = Walk(pack, [&](const koDraw::PackEntry& e, FILE* f) {
    std::string name = e.name;
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end())
      return kOk;
    if (std::find(done.begin(), done.end(), name) != done.end()) return kOk;  // first wins
    done.push_back(name);
    std::string leaf = plat::Cp932ToUtf8Lossy(e.name);
    if (!SafeLeaf(leaf)) {
      fprintf(stderr, "kopack: refused entry name \"%s\": it would be written outside %s\n",
              leaf.c_str(), outDir);
      return kOk;
    }
    std::string path = std::string(outDir) + "/" + leaf;
    if (!WriteEntryBmp(path, e, f)) {
      fprintf(stderr, "kopack: cannot write %s\n", path.c_str());
      return kBadPack;
    }
    printf("%s\n", path.c_str());
    return kOk;
  });
  if (status != kOk) return status;
  for (const std::string& w : wanted) {
    if (std::find(done.begin(), done.end(), w) == done.end()) {
      fprintf(stderr, "kopack: no entry named %s\n", plat::Cp932ToUtf8Lossy(w.c_str()).c_str());
      status = kBadPack;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) {
    fputs(kHelp, stdout);
    return kOk;
  }
  if (a.size() < 3) return Usage(nullptr);
  if (a[0] != "image") return Usage(("unknown kind " + a[0]).c_str());
  const std::string& verb = a[1];
  if (verb == "build") {
    bool fresh = a.size() == 5 && a[4] == "--fresh";
    if (a.size() != 4 && !fresh) return Usage("build takes PACK FOLDER [--fresh]");
    return Build(a[2].c_str(), a[3].c_str(), fresh);
  }
  if (verb == "list") {
    if (a.size() != 3) return Usage("list takes PACK");
    return List(a[2].c_str());
  }
  if (verb == "extract") {
    if (a.size() < 4) return Usage("extract takes PACK OUTDIR [NAME...]");
    return Extract(a[2].c_str(), a[3].c_str(), std::vector<std::string>(a.begin() + 4, a.end()));
  }
  return Usage(("unknown verb " + verb).c_str());
}
