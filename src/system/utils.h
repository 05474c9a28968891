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

// The executable's folder ending in "\"; with 1 and a save folder, saveFolder\leaf\.
const char* GetExeFolder(int32_t useSaveFolder);
// The same in CP932 whatever the program's text encoding (the library's own paths).
const char* GetExeFolderCp932(int32_t useSaveFolder);
void LoadSaveFolder(const char* fileName);
void WriteNumber(const char* fileName, int32_t value);
// The variant that reports: 0 when the file cannot be created, else the close result.
int32_t WriteNumberChecked(const char* fileName, int32_t value);
// WriteNumberChecked with a CP932 name whatever the program's text encoding.
int32_t WriteNumberCp932(const char* fileName, int32_t value);
// 0 when the file is missing or holds no number.
int32_t ReadNumber(const char* fileName);
// The day-name table, Sunday (0) first: one two-byte CP932 character each (UTF-8 in UTF-8
// mode, where GetDate's dayName needs 4 bytes).
const char* DayName(int32_t weekday);
void GetDate(int32_t* year, int32_t* month, int32_t* day, char* dayName);
void GetTime(int32_t* hour, int32_t* minute, int32_t* second);
uint32_t GetDiskFree(char driveLetter);
uint32_t GetFreeMemory();
int32_t GetWindowsVersion();

}  // namespace koSystem
