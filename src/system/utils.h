// SPDX-License-Identifier: Zlib
// Small system services: the executable's folder and the save-folder redirection, number
// files, local date and time, free disk and memory, and the Windows version (-1 here).
#pragma once
#include <cstdint>

namespace koSystem {

extern char exeFolder[256];
extern char saveFolder[256];
extern char saveFolderLeaf[256];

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
