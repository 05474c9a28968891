// SPDX-License-Identifier: Zlib
// Library paths to native ones: CP932 to UTF-8, "\" to "/", and a per-component match
// without regard to ASCII case, as the Windows file system answers names.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/codepage.h"

namespace plat {

static bool exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

static bool sameIgnoringAsciiCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return *a == *b;
}

// Converted first, so that a 0x5C trail byte is never taken for a separator.
static std::string converted(const char* cp932Path) {
  std::string utf8 = Cp932ToUtf8Lossy(cp932Path);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

// Each component: the exact name if it exists, else the first entry (in byte order, so the
// answer is stable) that matches without regard to case.
static std::string resolve(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string out = path[0] == '/' ? "/" : "";
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    std::string part = path.substr(i, j - i);
    i = j + 1;
    if (part.empty()) continue;
    std::string sep = (out.empty() || out.back() == '/') ? "" : "/";
    std::string candidate = out + sep + part;
    if (part != "." && part != ".." && !exists(candidate)) {
      DIR* d = ::opendir(out.empty() ? "." : out.c_str());
      std::string best;
      if (d) {
        while (dirent* e = ::readdir(d)) {
          if (sameIgnoringAsciiCase(e->d_name, part.c_str()) && (best.empty() || best > e->d_name))
            best = e->d_name;
        }
        ::closedir(d);
      }
      if (best.empty()) return path;  // nothing matches: the name as given
      candidate = out + sep + best;
    }
    out = candidate;
  }
  if (path.back() == '/' && !out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string NativePath(const char* cp932Path) { return resolve(converted(cp932Path ? cp932Path : "")); }

// O_NONBLOCK keeps the open of a FIFO without a writer from waiting; a device or pipe could
// feed bytes for ever or never, so only a regular file is read.
FILE* OpenRegularFile(const char* nativePath, const char* mode) {
  if (!nativePath) return nullptr;
  int fd = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st = {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = ::fdopen(fd, mode);
  if (!f) ::close(fd);
  return f;
}

bool IsRegularFile(const char* nativePath) {
  FILE* f = OpenRegularFile(nativePath, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

static bool readOnly(const char* mode) { return mode && mode[0] == 'r' && !std::strchr(mode, '+'); }

// Without memory for the converted path the file cannot be reached: the caller's failure
// path (its error box) follows, as for a missing file.
FILE* OpenFile(const char* cp932Path, const char* mode) {
  try {
    std::string path = NativePath(cp932Path);
    if (readOnly(mode)) return OpenRegularFile(path.c_str(), mode);
    return std::fopen(path.c_str(), mode);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int32_t RemoveFile(const char* cp932Path) {
  try {
    return std::remove(NativePath(cp932Path).c_str()) == 0 ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int32_t FileExists(const char* cp932Path) {
  try {
    return exists(NativePath(cp932Path)) ? 1 : 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::string ExePath() {
#ifdef __EMSCRIPTEN__
  // A page has no executable file: its program lives in the folder its files were preloaded to.
  return "/game/" + std::string(program_invocation_short_name);
#endif
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = '\0';
  return buf;
}

int32_t ExeFolderCp932(std::string* folder) {
  folder->clear();
  std::string path = ExePath();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return 0;
  std::string cp;
  if (!Utf8ToCp932(path.substr(0, slash + 1).c_str(), &cp)) return 0;
  // After the conversion, so that only real separators turn into "\".
  std::replace(cp.begin(), cp.end(), '/', '\\');
  if (cp.size() > 255) return 0;
  *folder = cp;
  return 1;
}

std::string WindowsFolderCp932() {
  std::string dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') {
    dir = xdg;
  } else {
    const char* home = std::getenv("HOME");
    dir = std::string(home ? home : "") + "/.config";
  }
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string cp;
  if (!Utf8ToCp932(dir.c_str(), &cp)) return std::string();
  std::replace(cp.begin(), cp.end(), '/', '\\');
  return cp;
}

std::vector<std::string> ListFolder(const char* cp932Folder, const char* ext) {
  std::vector<std::pair<std::string, std::string>> found;  // upper-cased key, name
  std::string dir = NativePath(cp932Folder);
  if (dir.empty()) dir = ".";
  DIR* d = ::opendir(dir.c_str());
  if (d) try {
    while (dirent* e = ::readdir(d)) {
      const char* name = e->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      std::string full = dir + "/" + name;
      struct stat st;
      if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      if (ext && ext[0]) {
        const char* dot = std::strrchr(name, '.');
        if (!dot || !sameIgnoringAsciiCase(dot + 1, ext)) continue;
      }
      std::string cp;
      if (!Utf8ToCp932(name, &cp)) {
        std::fprintf(stderr, "files: skipping a name with no CP932 form: %s\n", name);
        continue;
      }
      std::string key = cp;
      UpperAscii(key.data(), key.size());
      found.emplace_back(key, cp);
    }
    ::closedir(d);
  } catch (const std::bad_alloc&) {
    ::closedir(d);
    throw;
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& f : found) names.push_back(f.second);
  return names;
}

uint32_t DiskFree() {
  std::string path = ExePath();
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  struct statvfs vfs;
  if (::statvfs(dir.c_str(), &vfs) != 0) return 0;
  return static_cast<uint32_t>(static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize);
}

uint32_t FreeMemory() {
#ifdef __EMSCRIPTEN__
  // The page's heap may grow to its limit: what it may still take is what is free.
  unsigned long long limit = emscripten_get_heap_max(), used = emscripten_get_heap_size();
  return static_cast<uint32_t>(std::min(limit - std::min(limit, used), 0xFFFFFFFFull));
#endif
  FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return 0;
  char line[256];
  unsigned long long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) break;
  }
  std::fclose(f);
  unsigned long long bytes = kb * 1024ull;
  return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

}  // namespace plat
