// SPDX-License-Identifier: Zlib
// kopack's map verbs: the world's map_data.txt to a Tiled map and back.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace kopack {

// The verbs' lines of the --help text.
extern const char kMapHelp[];

// Runs "map VERB ..." (args[0] is "map"); the exit status: 0 done, 1 wrong usage, 2 a file
// that cannot be read, is refused or cannot be written.
int MapMain(const std::vector<std::string>& args);

int MapExport(const std::string& map, const std::string& chips, const std::string& out,
              bool emptyForMissing);
int MapImport(const std::string& in, const std::string& out, const std::string& layer,
              int emptyChip);

// Reads a whole file of at most `limit` bytes; false with *why set.
bool ReadFileBytes(const std::string& path, size_t limit, std::string* bytes, std::string* why);
// Writes a file through a temporary file beside it that is renamed over it once complete, so
// a failure leaves neither a partial file nor the temporary one. write(tempPath) does the
// writing and says whether it all went out; false with *why set.
bool WriteReplacing(const std::string& path, const std::function<bool(const std::string&)>& write,
                    std::string* why);
// Writes bytes to path that way.
bool WriteTextReplacing(const std::string& path, const std::string& bytes, std::string* why);

}  // namespace kopack
