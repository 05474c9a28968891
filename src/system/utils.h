// SPDX-License-Identifier: Zlib
// Small system services: the executable's folder and the save-folder redirection, number
// files, local date and time, free disk and memory, and the Windows version (-1 here).
#pragma once
#include <cstdint>

#include "ko/system.h"  // the public declarations; this header adds the internal ones

namespace koSystem {

// The folders with their start values (the test reset makes a fresh one); the names below
// stand for its members.
struct UtilsState {
  char exeFolder[256] = {};
  char saveFolder[256] = {};
  char saveFolderLeaf[256] = {};
  // GetExeFolder's own: the executable's folder, found once.
  char plainFolder[256] = {};
  int32_t folderFound = -1;  // -1 not yet asked, 0 no CP932 form, 1 in plainFolder
  bool folderWarned = false;
  bool operator==(const UtilsState&) const = default;
};
extern UtilsState utilsState;

// The same in CP932 whatever the program's text encoding (the library's own paths).
const char* GetExeFolderCp932(int32_t useSaveFolder);
// WriteNumberChecked with a CP932 name whatever the program's text encoding.
int32_t WriteNumberCp932(const char* fileName, int32_t value);

}  // namespace koSystem
