// SPDX-License-Identifier: Zlib
// Files as the library names them: CP932 texts with "\" separators and any letter case,
// resolved to existing files here; the executable's folder, the Windows folder stand-in,
// folder listings and the free disk and memory queries.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// A library path (CP932, "\" or "/") as a native UTF-8 path: converted first, then "\"
// turned into "/", then each component matched without regard to ASCII case where the
// exact name is missing. Returns the name as converted when nothing matches.
std::string NativePath(const char* cp932Path);
// fopen of a library path. Writing, appending and deleting resolve an existing file the
// same way and use the name as given only when none exists. Reading opens only a regular
// file, as OpenRegularFile does.
FILE* OpenFile(const char* cp932Path, const char* mode);
// fopen for reading (mode "r" or "rb") of a native path that is a regular file; nullptr for
// anything else (a folder, device, FIFO or socket), without ever waiting in the open.
FILE* OpenRegularFile(const char* nativePath, const char* mode);
// Whether a native path names a regular file, checked as OpenRegularFile does.
bool IsRegularFile(const char* nativePath);
int32_t RemoveFile(const char* cp932Path);
int32_t FileExists(const char* cp932Path);

// The running executable's path (UTF-8, "/" separators).
std::string ExePath();
// The executable's folder as CP932 with "\" separators and a trailing "\"; 0 when it
// cannot be written in CP932 or passes 255 bytes.
int32_t ExeFolderCp932(std::string* folder);
// The folder that stands for the Windows folder: $XDG_CONFIG_HOME, else ~/.config, as
// CP932 with "\" separators and no trailing separator.
std::string WindowsFolderCp932();

// Names (CP932) of the files in a folder whose extension matches ext without regard to
// case (ext without the dot; empty = every file), sorted by their upper-cased CP932 bytes.
// Names that cannot be written in CP932 are skipped with a line on standard error.
std::vector<std::string> ListFolder(const char* cp932Folder, const char* ext);

// Free bytes for the user on the file system of the executable's folder, folded to 32 bits.
uint32_t DiskFree();
// MemAvailable in bytes, capped at 0xFFFFFFFF.
uint32_t FreeMemory();

}  // namespace plat
