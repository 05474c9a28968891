// SPDX-License-Identifier: Zlib
// The map verbs' command line and the file handling both verbs share.
#include "map_tool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kopack {

// Checks the whole map command line before handing it to MapExport or MapImport, whose exit status
// is passed back unchanged. Wrong usage ends in MapUsage, which prints the reason with the help
// text and yields 1. The file helpers print nothing: they return false with the reason in *why.
// WriteTextReplacing only supplies a write callback, while WriteReplacing handles the temporary
// file, its permissions and the rename.
const char kMapHelp[] =
    "the world's map, with the exit status 0 done, 1 wrong usage, 2 a file that cannot be\n"
    "read, is refused or cannot be written:\n"
    "  kopack map export MAP CHIPS OUT.tmx [--empty-for-missing]\n"
    "      writes the world MAP (a map_data.txt, read as the game reads it) as a Tiled map\n"
    "      OUT.tmx of 384 x 288 tiles of 8 x 8 pixels, with the tileset OUT-chips.tsx and the\n"
    "      chip sheet CHIPS (BMP or PNG) as OUT-chips.png beside it; a cell that names no chip\n"
    "      of the sheet refuses the export, or with --empty-for-missing is written empty\n"
    "  kopack map import IN.tmx OUT [--layer NAME] [--empty=N]\n"
    "      writes the first tile layer of a map saved by Tiled (or the layer NAME) to OUT in\n"
    "      the map_data.txt layout; an empty cell becomes chip 0, or chip N with --empty=N\n";

namespace {

int MapUsage(const char* why) {
  fprintf(stderr, "kopack: %s\n", why);
  fprintf(stderr, "usage:\n%s", kMapHelp);
  return 1;
}

}  // namespace

int MapMain(const std::vector<std::string>& args) {
  const std::string verb = args.size() > 1 ? args[1] : "";
  std::vector<std::string> files;
  bool emptyForMissing = false;
  std::string layer;
  bool layerGiven = false;
  long emptyChip = 0;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options are matched together with the verb, so --layer after export ends as an unknown
    // option instead of being ignored.
    if (verb == "export" && a == "--empty-for-missing") {
      emptyForMissing = true;
    } else if (verb == "import" && (a == "--layer" || a.rfind("--layer=", 0) == 0)) {
      if (a == "--layer" && i + 1 == args.size()) return MapUsage("--layer takes a layer name");
      // The separate form takes the next argument whatever it looks like, and ++i keeps it from
      // being read again as a file.
      layer = a == "--layer" ? args[++i] : a.substr(8);
      layerGiven = true;
    } else if (verb == "import" && a.rfind("--empty=", 0) == 0) {
      const char* text = a.c_str() + 8;
      char* end = nullptr;
      errno = 0;
      emptyChip = strtol(text, &end, 10);
      // errno catches a number too big for long, *end catches trailing characters as in "12x", and
      // INT_MAX is the bound because the value is cast to int below.
      if (!*text || *end || errno || emptyChip < 0 || emptyChip > INT_MAX)
        return MapUsage("--empty= takes a chip number, 0 or more");
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return MapUsage(("unknown option " + a + " for map " + verb).c_str());
    } else {
      files.push_back(a);
    }
  }
  if (layerGiven && layer.empty()) return MapUsage("--layer takes a layer name");
  if (verb == "export") {
    if (files.size() != 3) return MapUsage("map export takes MAP CHIPS OUT.tmx");
    return MapExport(files[0], files[1], files[2], emptyForMissing);
  }
  if (verb == "import") {
    if (files.size() != 2) return MapUsage("map import takes IN.tmx OUT");
    return MapImport(files[0], files[1], layer, static_cast<int>(emptyChip));
  }
  if (verb.empty()) return MapUsage("map takes export or import");
  return MapUsage(("unknown map verb " + verb).c_str());
}

bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* why) {
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) {
    *why = strerror(errno);
    return false;
  }
  bytes->clear();
  char buf[1 << 16];
  bool ok = true;
  while (size_t n = fread(buf, 1, sizeof buf, f)) {
    // Tested before the append, so a file of exactly limit bytes passes and bytes never grows
    // beyond that.
    if (bytes->size() + n > limit) {
      *why = "larger than " + std::to_string(limit >> 20) + " MiB";
      ok = false;
      break;
    }
    bytes->append(buf, n);
  }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  if (ok && ferror(f)) {
    *why = strerror(errno);
    ok = false;
  }
  fclose(f);
  return ok;
}

bool WriteReplacing(const std::string& path, const std::function<bool(const std::string&)>& write,
                    std::string* why) {
  // The temporary name shares the target's directory because rename cannot cross file systems.
  std::string temp = path + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *why = strerror(errno);
    return false;
  }
  close(fd);
  // The file takes the permissions a plain new file would have.
  mode_t mask = umask(0);
  // umask can only be read by setting it, so the old mask goes straight back. mkstemp creates the
  // file as 0600; a mask of 022 makes it 0644 here.
  umask(mask);
  chmod(temp.c_str(), 0666 & ~mask);
  // Cleared so that a callback failing without a system error does not report a stale reason.
  errno = 0;
  if (!write(temp)) {
    *why = errno ? strerror(errno) : "the write did not complete";
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    *why = strerror(errno);
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool WriteTextReplacing(const std::string& path, const std::string& bytes, std::string* why) {
  return WriteReplacing(path, [&](const std::string& temp) {
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first, so the file is closed even after a short write; buffered bytes may also
    // fail only then.
    return (fclose(f) == 0) && ok;
  }, why);
}

}  // namespace kopack
