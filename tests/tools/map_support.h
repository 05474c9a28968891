// SPDX-License-Identifier: Zlib
// Helpers of the map tests: files as text, TMX layer data in every encoding Tiled writes
// (built here with zlib, so the reader is checked against another writer), and the gids of an
// exported map's CSV layer.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace maptest {

inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void Spit(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

inline std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8 | uint8_t(bytes[i + 2]);
    for (int k = 3; k >= 0; --k) out += kAlphabet[(v >> (6 * k)) & 63];
  }
  if (i + 1 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    out += std::string{kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    uint32_t v = uint8_t(bytes[i]) << 16 | uint8_t(bytes[i + 1]) << 8;
    out += std::string{kAlphabet[v >> 18], kAlphabet[(v >> 12) & 63], kAlphabet[(v >> 6) & 63],
                       '='};
  }
  return out;
}

// zlib's deflate with a zlib (15) or gzip (31) wrapper.
inline std::string Deflate(const std::string& bytes, int windowBits) {
  z_stream s{};
  deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

inline std::string LittleEndian(const std::vector<uint32_t>& gids) {
  std::string bytes;
  for (uint32_t g : gids)
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(g >> (8 * k));
  return bytes;
}

// A <data> element in one of Tiled's layer formats: "csv", "base64", "zlib", "gzip", "xml".
inline std::string DataElement(const std::vector<uint32_t>& gids, const std::string& format) {
  if (format == "csv" || format == "xml") {
    std::string body;
    for (size_t i = 0; i < gids.size(); ++i) {
      if (format == "xml") {
        body += gids[i] ? "   <tile gid=\"" + std::to_string(gids[i]) + "\"/>\n" : "   <tile/>\n";
      } else {
        body += std::to_string(gids[i]);
        if (i + 1 < gids.size()) body += (i + 1) % 384 ? "," : ",\n";
      }
    }
    return format == "xml" ? "  <data>\n" + body + "  </data>\n"
                           : "  <data encoding=\"csv\">\n" + body + "\n</data>\n";
  }
  std::string raw = LittleEndian(gids);
  std::string compression;
  if (format == "zlib" || format == "gzip") {
    raw = Deflate(raw, format == "zlib" ? 15 : 31);
    compression = " compression=\"" + format + "\"";
  }
  return "  <data encoding=\"base64\"" + compression + ">\n   " + Base64(raw) + "\n  </data>\n";
}

// The tile ids of the first CSV <data> of a TMX text, in order.
inline std::vector<uint32_t> CsvGids(const std::string& tmx) {
  std::vector<uint32_t> gids;
  size_t at = tmx.find("<data encoding=\"csv\">");
  if (at == std::string::npos) return gids;
  at = tmx.find('>', at) + 1;
  size_t end = tmx.find("</data>", at);
  std::stringstream csv(tmx.substr(at, end - at));
  for (std::string n; std::getline(csv, n, ',');) gids.push_back(std::stoul(n));
  return gids;
}

// The TMX with its first <data> element replaced.
inline std::string WithData(const std::string& tmx, const std::string& data) {
  size_t from = tmx.find("  <data");
  size_t to = tmx.find("</data>", from) + 8;
  return tmx.substr(0, from) + data + tmx.substr(to);
}

}  // namespace maptest
