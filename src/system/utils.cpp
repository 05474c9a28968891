// SPDX-License-Identifier: Zlib
// The executable's folder with the save-folder redirection, number files, date and time,
// and the system queries.
#include "system/utils.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include "ko/cp932.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "system/textenc.h"

namespace koSystem {

UtilsState utilsState;
// The names the public headers give its members.
decltype(utilsState.exeFolder)& exeFolder = utilsState.exeFolder;
decltype(utilsState.saveFolder)& saveFolder = utilsState.saveFolder;
decltype(utilsState.saveFolderLeaf)& saveFolderLeaf = utilsState.saveFolderLeaf;

static void copyText(char* dst, size_t size, const char* src) {
  size_t n = std::strlen(src);
  if (n > size - 1) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// Index of the last "\" in a CP932 text (stepping over two-byte characters), or -1.
static long lastSeparator(const char* text, size_t end) {
  long found = -1;
  for (size_t i = 0; i < end && text[i]; ++i) {
    if (plat::IsDBCSLeadByte(static_cast<unsigned char>(text[i]))) {
      if (text[i + 1]) ++i;
      continue;
    }
    if (text[i] == '\\') found = static_cast<long>(i);
  }
  return found;
}

const char* GetExeFolderCp932(int32_t useSaveFolder) {
  // The executable does not move: its folder is found once (again after a test's reset), so
  // later calls (every load asks) need no memory.
  auto& plainFolder = utilsState.plainFolder;
  auto& found = utilsState.folderFound;
  if (found < 0) {
    std::string folder;
    bool ok = false;
    try {
      ok = plat::ExeFolderCp932(&folder);
    } catch (const std::bad_alloc&) {
      exeFolder[0] = '\0';
      return exeFolder;  // asked again next time
    }
    found = ok ? 1 : 0;
    if (ok) copyText(plainFolder, sizeof plainFolder, folder.c_str());
  }
  if (found == 0) {
    auto& warned = utilsState.folderWarned;
    if (!warned) {
      std::fprintf(stderr, "koSystem::GetExeFolder: the executable's folder has no CP932 form "
                           "within 255 bytes\n");
      warned = true;
    }
    exeFolder[0] = '\0';
    return exeFolder;
  }
  copyText(exeFolder, sizeof exeFolder, plainFolder);
  if (useSaveFolder != 1 || saveFolder[0] == '\0') return exeFolder;
  // The folder's own name: from the separator before the final one.
  size_t len = std::strlen(exeFolder);
  long last = lastSeparator(exeFolder, len);
  long before = last > 0 ? lastSeparator(exeFolder, static_cast<size_t>(last)) : -1;
  copyText(saveFolderLeaf, sizeof saveFolderLeaf, exeFolder + before + 1);
  char joined[sizeof exeFolder * 2];
  std::snprintf(joined, sizeof joined, "%s\\%s", saveFolder, saveFolderLeaf);
  copyText(exeFolder, sizeof exeFolder, joined);
  return exeFolder;
}

const char* GetExeFolder(int32_t useSaveFolder) { return TextOut(GetExeFolderCp932(useSaveFolder)); }

void LoadSaveFolder(const char* fileName) {
  fileName = NameIn(fileName);
  std::string windows = plat::WindowsFolderCp932();
  // A drive root such as C:\ already ends in the separator.
  if (!(windows.size() == 3 && windows[2] == '\\')) windows += "\\";
  windows += fileName ? fileName : "";
  saveFolder[0] = '\0';
  FILE* f = plat::OpenFile(windows.c_str(), "r");
  if (!f) return;
  char line[256];
  if (std::fgets(line, sizeof line, f)) {
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\n') line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\r') line[--n] = '\0';
    if (n > 0 && line[n - 1] == '\\' && lastSeparator(line, n) == static_cast<long>(n - 1))
      line[--n] = '\0';
    copyText(saveFolder, sizeof saveFolder, line);
  }
  std::fclose(f);
}

static std::string numberPath(const char* fileName) {
  return std::string(GetExeFolderCp932(1)) + (fileName ? fileName : "");
}

int32_t WriteNumberCp932(const char* fileName, int32_t value) {
  FILE* f = plat::OpenFile(numberPath(fileName).c_str(), "w");
  if (!f) return 0;
  std::fprintf(f, "%d", value);
  return std::fclose(f) == 0 ? 1 : 0;
}

int32_t WriteNumberChecked(const char* fileName, int32_t value) {
  return WriteNumberCp932(NameIn(fileName), value);
}

void WriteNumber(const char* fileName, int32_t value) { WriteNumberCp932(NameIn(fileName), value); }

int32_t ReadNumber(const char* fileName) {
  fileName = NameIn(fileName);
  FILE* f = plat::OpenFile(numberPath(fileName).c_str(), "r");
  if (!f) return 0;
  int value = 0;
  if (std::fscanf(f, "%d", &value) != 1) value = 0;
  std::fclose(f);
  return value;
}

static const char* dayNameCp932(int32_t weekday) {
  static const char* const kDays[7] = {KO_CP932("日"), KO_CP932("月"), KO_CP932("火"),
                                       KO_CP932("水"), KO_CP932("木"), KO_CP932("金"),
                                       KO_CP932("土")};
  return kDays[((weekday % 7) + 7) % 7];
}

const char* DayName(int32_t weekday) { return TextOut(dayNameCp932(weekday)); }

void GetDate(int32_t* year, int32_t* month, int32_t* day, char* dayName) {
  std::time_t t = std::time(nullptr);
  std::tm local;
  localtime_r(&t, &local);
  if (year) *year = local.tm_year + 1900;
  if (month) *month = local.tm_mon + 1;
  if (day) *day = local.tm_mday;
  // Two CP932 bytes, or three of UTF-8 in UTF-8 mode, and the zero.
  if (dayName) copyText(dayName, textEncoding == TextUtf8 ? 4 : 3, DayName(local.tm_wday));
}

void GetTime(int32_t* hour, int32_t* minute, int32_t* second) {
  std::time_t t = std::time(nullptr);
  std::tm local;
  localtime_r(&t, &local);
  if (hour) *hour = local.tm_hour;
  if (minute) *minute = local.tm_min;
  if (second) *second = local.tm_sec;
}

uint32_t GetDiskFree(char driveLetter) {
  (void)driveLetter;  // one file system here: the executable's
  return plat::DiskFree();
}

uint32_t GetFreeMemory() { return plat::FreeMemory(); }

// No Windows version exists on this platform.
int32_t GetWindowsVersion() { return -1; }

}  // namespace koSystem
