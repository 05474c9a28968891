// SPDX-License-Identifier: Zlib
// The TMX reader: expat walks the document, zlib unpacks compressed layers. Everything a map
// says is checked against the world's fixed shape before one cell is taken from it.
#include "tmx.h"

#include <expat.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <map>

namespace kopack {

namespace {

using Attrs = std::map<std::string, std::string>;

struct Tileset {
  Attrs attrs;
  std::string imageWidth;  // of its <image>, for a tileset that gives no column count
};

// What the walk keeps of a document: the root's attributes, the tilesets and, of the chosen
// tile layer only, its attributes and its data.
struct Doc {
  // Must be set before Parse on a map, since OnStart reads the wanted layer name through it.
  const TmxOptions* options = nullptr;
  bool tilesetRoot = false;  // reading a .tsx file rather than a map
  std::string root;
  Attrs rootAttrs;
  std::vector<Tileset> tilesets;
  // Names of the open elements, root first. OnStart pushes before it looks at the depth and OnEnd
  // compares before it pops, so both see the same depth for one element.
  std::vector<std::string> stack;
  bool layerFound = false, dataSeen = false, chunks = false;
  // In map/layer/data the layer has depth 2 and its data depth 3. Being nonzero is what marks the
  // walk as inside them.
  size_t layerDepth = 0, dataDepth = 0;  // depth of the chosen layer and its data, 0 outside
  Attrs layerAttrs, dataAttrs;
  std::string text;
  std::vector<uint32_t> tileGids;  // <tile gid="..."/> elements of the chosen layer's data
  // Counts every <tile>, while tileGids stops growing at kWorldCells. An oversized layer is thus
  // reported with its true count without using memory for the surplus.
  size_t tileCount = 0;
  std::string refusal;             // set by a handler that stopped the parser
  XML_Parser parser = nullptr;
};

// expat passes names and values alternately in one array that ends with a null pointer.
Attrs ToAttrs(const XML_Char** atts) {
  Attrs a;
  for (int i = 0; atts[i] && atts[i + 1]; i += 2) a[atts[i]] = atts[i + 1];
  return a;
}

// An absent attribute and an empty one both come back as an empty string, so callers cannot tell
// them apart.
std::string Get(const Attrs& a, const char* key) {
  auto it = a.find(key);
  return it == a.end() ? std::string() : it->second;
}

// A whole decimal number of at most 18 digits with an optional sign; false for anything else.
bool ParseInt(const std::string& s, int64_t* v) {
  // Eighteen digits stay below 10^18, so neither the loop nor the negation can overflow int64_t. A
  // lone sign is refused because no digit follows it.
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i == s.size() || s.size() - i > 18) return false;
  int64_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    n = n * 10 + (s[i] - '0');
  }
  *v = negative ? -n : n;
  return true;
}

// A tile id as TMX writes it: an unsigned 32-bit decimal number.
bool ParseGid(const char* p, size_t n, uint32_t* gid) {
  // Ten digits are enough for 4294967295, and the sum is kept in 64 bits so that 4294967296 is
  // seen as too large instead of wrapping to 0.
  if (n == 0 || n > 10) return false;
  uint64_t v = 0;
  for (size_t i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    v = v * 10 + static_cast<uint64_t>(p[i] - '0');
  }
  if (v > 0xFFFFFFFFu) return false;
  *gid = static_cast<uint32_t>(v);
  return true;
}

void Stop(Doc* d, std::string why) {
  // The first reason is kept, because expat may still deliver a callback after it has been told to
  // stop. XML_FALSE makes the stop final, so XML_Parse returns an error and Parse then prefers
  // this reason over expat's own.
  if (d->refusal.empty()) d->refusal = std::move(why);
  XML_StopParser(d->parser, XML_FALSE);
}

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** atts) {
  Doc* d = static_cast<Doc*>(user);
  std::string n = name;
  // A copy, not a reference: the push below may move the strings of the stack.
  const std::string parent = d->stack.empty() ? "" : d->stack.back();
  d->stack.push_back(n);
  if (d->stack.size() == 1) {
    d->root = n;
    d->rootAttrs = ToAttrs(atts);
    const char* want = d->tilesetRoot ? "tileset" : "map";
    if (n != want) Stop(d, "the document's root is <" + n + ">, not <" + want + ">");
    return;
  }
  if (d->tilesetRoot) {
    // Depth 2 means directly under the root. The pushed entry carries only the picture's width;
    // CheckTileset takes the rest from rootAttrs.
    if (n == "image" && parent == "tileset" && d->stack.size() == 2)
      d->tilesets.push_back({{}, Get(ToAttrs(atts), "width")});
    return;
  }
  if (n == "tileset" && parent == "map") {
    d->tilesets.push_back({ToAttrs(atts), ""});
  } else if (n == "image" && parent == "tileset" && d->stack.size() == 3) {
    // Depth 3 is map/tileset/image, the sheet's own picture. An <image> deeper down, such as one
    // within a <tile>, must not replace its width. The matching <tileset> was pushed just before,
    // so back() exists.
    d->tilesets.back().imageWidth = Get(ToAttrs(atts), "width");
  } else if (n == "layer" && (parent == "map" || parent == "group") && !d->layerFound) {
    Attrs a = ToAttrs(atts);
    // Without a wanted name the first tile layer in document order is taken, including one inside
    // a group. layerFound then shuts out later layers, even those with the same name.
    if (d->options->layer.empty() || Get(a, "name") == d->options->layer) {
      d->layerFound = true;
      d->layerDepth = d->stack.size();
      d->layerAttrs = std::move(a);
    }
  } else if (d->layerDepth && d->stack.size() == d->layerDepth + 1 && n == "data") {
    // A second <data> would append its text or tiles to the first and mix two sets of cells.
    if (d->dataSeen) return Stop(d, "the layer holds more than one <data> element");
    d->dataSeen = true;
    d->dataDepth = d->stack.size();
    d->dataAttrs = ToAttrs(atts);
  } else if (d->dataDepth && n == "chunk") {
    // Only noted here; DecodeLayer turns it into a refusal that names the layer.
    d->chunks = true;
  } else if (d->dataDepth && d->stack.size() == d->dataDepth + 1 && n == "tile") {
    Attrs a = ToAttrs(atts);
    uint32_t gid = 0;
    std::string g = Get(a, "gid");
    // A <tile> without a gid counts as an empty cell and keeps its place, since position alone
    // decides which cell an entry belongs to.
    if (!g.empty() && !ParseGid(g.data(), g.size(), &gid))
      return Stop(d, "a <tile> of the layer has the tile id \"" + g + "\"");
    if (d->tileCount++ < static_cast<size_t>(kWorldCells)) d->tileGids.push_back(gid);
  }
}

void XMLCALL OnEnd(void* user, const XML_Char*) {
  Doc* d = static_cast<Doc*>(user);
  // The depths return to 0 when their own element closes, so the text and tiles of later layers
  // are not collected.
  if (d->stack.size() == d->dataDepth) d->dataDepth = 0;
  if (d->stack.size() == d->layerDepth) d->layerDepth = 0;
  d->stack.pop_back();
}

void XMLCALL OnText(void* user, const XML_Char* s, int len) {
  Doc* d = static_cast<Doc*>(user);
  // expat may hand over one run of text in several pieces, hence the append. The depth test leaves
  // out text inside children of <data>.
  if (d->dataDepth && d->stack.size() == d->dataDepth) d->text.append(s, size_t(len));
}

// A document that declares entities is refused: Tiled never writes one, and expanding them
// is how small XML files grow large.
void XMLCALL OnEntity(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                      const XML_Char*, const XML_Char*, const XML_Char*) {
  Stop(static_cast<Doc*>(user), "the document declares an entity, which maps never do");
}

bool Parse(const char* data, size_t size, Doc* d, std::string* why) {
  // Checked first because XML_Parse takes its length as an int; kTmxMaxBytes has to stay within
  // that range.
  if (size > kTmxMaxBytes) {
    *why = "the file is larger than " + std::to_string(kTmxMaxBytes >> 20) + " MiB";
    return false;
  }
  XML_Parser p = XML_ParserCreate(nullptr);
  if (!p) {
    *why = "out of memory";
    return false;
  }
  // Stop reaches the parser through this pointer, so it is set before any handler can run.
  d->parser = p;
  XML_SetUserData(p, d);
  XML_SetElementHandler(p, OnStart, OnEnd);
  XML_SetCharacterDataHandler(p, OnText);
  XML_SetEntityDeclHandler(p, OnEntity);
  bool ok = XML_Parse(p, data, static_cast<int>(size), XML_TRUE) == XML_STATUS_OK;
  // A stopped parse also makes XML_Parse fail, with a message that only says it was aborted. The
  // handler's reason therefore goes first.
  if (!d->refusal.empty()) {
    *why = d->refusal;
    ok = false;
  } else if (!ok) {
    *why = std::string("not well-formed XML at line ") +
           std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
           XML_ErrorString(XML_GetErrorCode(p));
  }
  XML_ParserFree(p);
  return ok;
}

// Base64 with white space anywhere and '=' padding only at the end.
bool DecodeBase64(const std::string& in, std::vector<uint8_t>* out, std::string* why) {
  // acc is a bit queue of which the lowest bits are still unwritten. At most 6 bits wait before a
  // character adds 6 more, so the 24-bit mask drops only bits already written out.
  uint32_t acc = 0;
  int bits = 0, pad = 0;
  size_t at = 0;
  for (char c : in) {
    ++at;
    int v;
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    else if (c >= '0' && c <= '9') v = c - '0' + 52;
    else if (c == '+') v = 62;
    else if (c == '/') v = 63;
    else if (c == '=') {
      ++pad;
      continue;
    } else {
      *why = "has a character that is not Base64 at position " + std::to_string(at);
      return false;
    }
    if (pad) {
      *why = "has Base64 data after its '=' padding, at position " + std::to_string(at);
      return false;
    }
    acc = (acc << 6 | static_cast<uint32_t>(v)) & 0xFFFFFF;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // For "TQ==" the values 19 and 16 make 1232; with 12 bits queued, 1232 >> 4 gives the byte
      // 77 and leaves 4 bits, which match the two '=' signs.
      out->push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  // Whole groups of four characters: 0, 2 or 4 bits left over, matched by the padding.
  if (pad > 2 || (pad && bits != pad * 2) || (!pad && bits != 0 && bits != 2 && bits != 4)) {
    *why = "has Base64 data that ends in the middle of a group";
    return false;
  }
  return true;
}

// Unpacks zlib or gzip data into at most `limit` bytes.
bool Inflate(const std::vector<uint8_t>& in, bool gzip, size_t limit, std::vector<uint8_t>* out,
             std::string* why) {
  const char* kind = gzip ? "gzip" : "zlib";
  z_stream s{};
  // 15 is the largest window; adding 16 makes zlib expect a gzip header and trailer instead of its
  // own.
  if (inflateInit2(&s, gzip ? 15 + 16 : 15) != Z_OK) {
    *why = "cannot start unpacking (out of memory)";
    return false;
  }
  // One byte more than a layer needs shows a stream that goes on.
  out->assign(limit + 1, 0);
  // The whole input and the whole output are offered at once, so the loop refills neither. It goes
  // on only after Z_OK with room left; once the input runs out, inflate cannot progress and
  // answers Z_BUF_ERROR.
  s.next_in = const_cast<Bytef*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out->data();
  s.avail_out = static_cast<uInt>(out->size());
  int r;
  while ((r = inflate(&s, Z_NO_FLUSH)) == Z_OK && s.avail_out > 0) {
  }
  bool ok = false;
  // The stream must end exactly where the input does. With limit 442368, a stream of 442369 bytes
  // can still end normally in the spare byte, so total_out is tested as well.
  if (r == Z_STREAM_END && s.avail_in == 0) {
    ok = s.total_out <= limit;
    if (!ok) *why = std::string("has ") + kind + " data that unpacks to more than " +
                    std::to_string(limit) + " bytes, more than a 384 x 288 layer holds";
  } else if (r == Z_STREAM_END) {
    *why = std::string("has data after the end of its ") + kind + " stream";
  } else if (r == Z_OK) {
    *why = std::string("has ") + kind + " data that unpacks to more than " +
           std::to_string(limit) + " bytes, more than a 384 x 288 layer holds";
  } else if (r == Z_BUF_ERROR) {
    *why = std::string("has ") + kind + " data that ends early";
  } else {
    *why = std::string("has damaged ") + kind + " data (" + (s.msg ? s.msg : "unknown") + ")";
  }
  // Cuts off the zeros that the buffer was filled with beyond the unpacked data.
  if (ok) out->resize(s.total_out);
  inflateEnd(&s);
  return ok;
}

// Tile ids separated by commas, white space around them, one trailing comma allowed.
bool DecodeCsv(const std::string& text, std::vector<uint32_t>* gids, size_t* count,
               std::string* why) {
  const char* p = text.data();
  const char* end = p + text.size();
  auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  *count = 0;
  while (p < end && space(*p)) ++p;
  // Each turn reads one entry and its comma. In "1,,2" the second entry has no digits, which
  // ParseGid refuses. Empty text passes with a count of 0 and is refused by DecodeLayer's cell
  // count.
  while (p < end) {
    while (p < end && space(*p)) ++p;
    const char* start = p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    uint32_t gid;
    if (!ParseGid(start, static_cast<size_t>(p - start), &gid)) {
      *why = "has CSV entry " + std::to_string(*count + 1) + " that is not a tile id";
      return false;
    }
    // The count goes on past kWorldCells although nothing more is stored, so the refusal can name
    // the real number of cells.
    if ((*count)++ < static_cast<size_t>(kWorldCells)) gids->push_back(gid);
    while (p < end && space(*p)) ++p;
    if (p == end) break;
    if (*p != ',') {
      *why = "has CSV entry " + std::to_string(*count) + " that is not a tile id";
      return false;
    }
    ++p;
    const char* q = p;
    while (q < end && space(*q)) ++q;
    // Looks ahead without moving p: if only white space follows the comma, the list is over;
    // otherwise another entry must come.
    if (q == end) break;  // the comma Tiled leaves after a row
  }
  return true;
}

std::string Size(int64_t w, int64_t h) { return std::to_string(w) + " x " + std::to_string(h); }

// A numeric attribute, or fallback when it is absent; false when it is there but no number.
bool IntAttr(const Attrs& a, const char* key, int64_t fallback, int64_t* v) {
  std::string s = Get(a, key);
  // An attribute that is present but empty also takes the fallback.
  if (s.empty()) {
    *v = fallback;
    return true;
  }
  return ParseInt(s, v);
}

bool CheckMap(const Doc& d, std::string* why) {
  std::string orientation = Get(d.rootAttrs, "orientation");
  if (orientation != "orthogonal") {
    *why = "the map is " + (orientation.empty() ? std::string("of no orientation")
                                                 : "\"" + orientation + "\"") +
           "; the world is an orthogonal map";
    return false;
  }
  if (Get(d.rootAttrs, "infinite") == "1") {
    *why = "the map is infinite; the world is a fixed-size map of 384 x 288 tiles";
    return false;
  }
  int64_t w, h, tw, th;
  // The fallback of -1 lets an absent size fail the same test as a negative one.
  if (!IntAttr(d.rootAttrs, "width", -1, &w) || !IntAttr(d.rootAttrs, "height", -1, &h) ||
      !IntAttr(d.rootAttrs, "tilewidth", -1, &tw) ||
      !IntAttr(d.rootAttrs, "tileheight", -1, &th) || w < 0 || h < 0 || tw < 0 || th < 0) {
    *why = "the map does not give its size and tile size as numbers";
    return false;
  }
  if (w != kWorldColumns || h != kWorldRows) {
    *why = "the map is " + Size(w, h) + " tiles; the world is 384 x 288";
    return false;
  }
  if (tw != kChipSide || th != kChipSide) {
    *why = "the map's tiles are " + Size(tw, th) + " pixels; the world's chips are 8 x 8";
    return false;
  }
  return true;
}

// The chip tileset's first tile id and tile count (-1 when it gives none).
bool CheckTileset(Doc& d, const TsxLoader& loadTsx, int64_t* firstGid, int64_t* tileCount,
                  std::string* why) {
  // A map without a tileset can still be read if all its cells are empty: with this first id any
  // other tile id gives a negative chip number, which ReadTmx refuses.
  if (d.tilesets.empty()) {
    *firstGid = INT64_MAX;
    *tileCount = 0;
    return true;
  }
  if (d.tilesets.size() > 1) {
    *why = "the map has " + std::to_string(d.tilesets.size()) +
           " tilesets; the world is painted from one, the chip sheet";
    return false;
  }
  Tileset ts = d.tilesets[0];
  // The upper bound leaves out the four top bits, which ReadTmx treats as flip and rotation flags.
  // firstgid is read here because the map's own attributes are replaced below when the tileset is
  // in a file of its own.
  if (!IntAttr(ts.attrs, "firstgid", -1, firstGid) || *firstGid < 1 || *firstGid > 0x0FFFFFFF) {
    *why = "the tileset's firstgid \"" + Get(ts.attrs, "firstgid") + "\" is not a tile id";
    return false;
  }
  std::string source = Get(ts.attrs, "source"), label = "the tileset";
  if (!source.empty()) {
    label = "the tileset " + source;
    std::string bytes, problem;
    if (!loadTsx(source, &bytes, &problem)) {
      *why = "cannot read " + label + ": " + problem;
      return false;
    }
    // A separate Doc and parser, so the tileset document cannot disturb what was kept of the map.
    Doc tsx;
    tsx.options = d.options;
    tsx.tilesetRoot = true;
    if (!Parse(bytes.data(), bytes.size(), &tsx, &problem)) {
      *why = label + ": " + problem;
      return false;
    }
    ts.attrs = tsx.rootAttrs;
    ts.imageWidth = tsx.tilesets.empty() ? "" : tsx.tilesets[0].imageWidth;
  }
  int64_t tw, th, columns, count, margin, spacing, imageWidth;
  // Margin and spacing default to 0, as TMX leaves them out then. The other values fall back to -1
  // for "not given", and a tile count of -1 switches off the upper bound in ReadTmx.
  if (!IntAttr(ts.attrs, "tilewidth", -1, &tw) || !IntAttr(ts.attrs, "tileheight", -1, &th) ||
      !IntAttr(ts.attrs, "tilecount", -1, &count) || !IntAttr(ts.attrs, "margin", 0, &margin) ||
      !IntAttr(ts.attrs, "spacing", 0, &spacing) || !IntAttr(ts.attrs, "columns", -1, &columns) ||
      !ParseInt(ts.imageWidth.empty() ? "-1" : ts.imageWidth, &imageWidth)) {
    *why = label + " gives a size that is not a number";
    return false;
  }
  if (tw != kChipSide || th != kChipSide) {
    *why = label + " has tiles of " + Size(tw, th) + " pixels; the world's chips are 8 x 8";
    return false;
  }
  // Older files leave the column count to be worked out from the picture.
  if (columns < 0 && imageWidth >= 0 && margin >= 0 && spacing >= 0)
    columns = (imageWidth - 2 * margin + spacing) / (tw + spacing);
  // Chip numbers run row by row, so another column count would give the same picture position a
  // different number. A 721 pixel wide sheet with margin 1 and spacing 1 gives (721 - 2 + 1) / 9 =
  // 80.
  if (columns != kChipsPerRow) {
    *why = label + " has " + (columns < 0 ? std::string("no column count") :
                              std::to_string(columns) + " columns") +
           "; the chip sheet has 80 chips to a row";
    return false;
  }
  *tileCount = count;
  return true;
}

bool DecodeLayer(Doc& d, std::vector<uint32_t>* gids, std::string* why) {
  std::string encoding = Get(d.dataAttrs, "encoding"),
              compression = Get(d.dataAttrs, "compression");
  size_t count = 0;
  if (d.chunks) {
    *why = "is stored in chunks, as only infinite maps are";
    return false;
  }
  if (!d.dataSeen) {
    *why = "has no <data> element";
    return false;
  }
  // Without an encoding the cells were <tile> elements, already parsed by OnStart. Moving them out
  // empties d.tileGids, so a Doc can be decoded only once.
  if (encoding.empty()) {
    *gids = std::move(d.tileGids);
    count = d.tileCount;
  } else if (encoding == "csv") {
    if (!compression.empty()) {
      *why = "is CSV with compression \"" + compression + "\", which TMX does not have";
      return false;
    }
    if (!DecodeCsv(d.text, gids, &count, why)) return false;
  } else if (encoding == "base64") {
    std::vector<uint8_t> bytes, raw;
    if (!DecodeBase64(d.text, &raw, why)) return false;
    const size_t layerBytes = size_t(kWorldCells) * 4;
    if (compression.empty()) {
      bytes = std::move(raw);
    } else if (compression == "zlib" || compression == "gzip") {
      if (!Inflate(raw, compression == "gzip", layerBytes, &bytes, why)) return false;
    } else if (compression == "zstd") {
      *why = "is compressed with zstd, which kopack does not read; save the map with the layer "
             "format CSV, Base64 (uncompressed), Base64 (zlib compressed) or Base64 (gzip "
             "compressed)";
      return false;
    } else {
      *why = "is compressed with \"" + compression + "\", a compression TMX does not have";
      return false;
    }
    if (bytes.size() % 4 != 0) {
      *why = "holds " + std::to_string(bytes.size()) + " bytes, not whole 32-bit tile ids";
      return false;
    }
    count = bytes.size() / 4;
    // Ids are stored low byte first: 1, 1, 0, 0 is 257. The top byte is widened to unsigned before
    // its shift, as 128 << 24 does not fit an int.
    for (size_t i = 0; i < count && i < size_t(kWorldCells); ++i)
      gids->push_back(bytes[4 * i] | bytes[4 * i + 1] << 8 | bytes[4 * i + 2] << 16 |
                      static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  } else {
    *why = "is encoded as \"" + encoding + "\", an encoding TMX does not have";
    return false;
  }
  // From here on gids holds exactly one id per cell, because storing was capped at the same
  // number.
  if (count != size_t(kWorldCells)) {
    *why = "holds " + std::to_string(count) + " cells; a 384 x 288 layer holds 110592";
    return false;
  }
  return true;
}

// Both numbers count from 0: cell 385 is row 1, column 1.
std::string Cell(size_t i) {
  return "row " + std::to_string(i / kWorldColumns) + ", column " +
         std::to_string(i % kWorldColumns);
}

}  // namespace

// Parses, then checks the map, the tileset and the layer in that order, and only then decodes
// cells. The result is built in a local vector and moved to *cells at the end, so a refusal leaves
// *cells empty.
bool ReadTmx(const char* data, size_t size, const TmxOptions& options, const TsxLoader& loadTsx,
             std::vector<int32_t>* cells, size_t* emptyCells, std::string* why) {
  cells->clear();
  *emptyCells = 0;
  Doc d;
  d.options = &options;
  if (!Parse(data, size, &d, why) || !CheckMap(d, why)) return false;
  int64_t firstGid, tileCount;
  if (!CheckTileset(d, loadTsx, &firstGid, &tileCount, why)) return false;
  if (!d.layerFound) {
    *why = options.layer.empty() ? "the map has no tile layer"
                                 : "the map has no tile layer named \"" + options.layer + "\"";
    return false;
  }
  const std::string layer = "the layer \"" + Get(d.layerAttrs, "name") + "\" ";
  int64_t w, h;
  // A layer without its own size is taken to have the world's; its real cell count is still
  // checked in DecodeLayer.
  if (!IntAttr(d.layerAttrs, "width", kWorldColumns, &w) ||
      !IntAttr(d.layerAttrs, "height", kWorldRows, &h) || w != kWorldColumns || h != kWorldRows) {
    *why = layer + "is " + Get(d.layerAttrs, "width") + " x " + Get(d.layerAttrs, "height") +
           " tiles; the world is 384 x 288";
    return false;
  }
  std::vector<uint32_t> gids;
  if (!DecodeLayer(d, &gids, why)) {
    *why = layer + *why;
    return false;
  }
  std::vector<int32_t> out(gids.size());
  for (size_t i = 0; i < gids.size(); ++i) {
    uint32_t gid = gids[i];
    // Tested before the subtraction, since a flag bit would make the id look like a huge chip
    // number and hide the real reason.
    if (gid & 0xF0000000u) {
      *why = layer + "at " + Cell(i) + " holds a flipped or rotated tile (tile id " +
             std::to_string(gid) + "); the game cannot flip or rotate a chip";
      return false;
    }
    if (gid == 0) {
      ++*emptyCells;
      out[i] = options.emptyChip;
      continue;
    }
    // With firstgid 1, tile id 81 becomes chip 80, the first of the sheet's second row. The signed
    // 64-bit difference lets an id below firstgid show up as negative.
    int64_t local = int64_t(gid) - firstGid;
    if (local < 0 || (tileCount >= 0 && local >= tileCount)) {
      *why = layer + "at " + Cell(i) + " holds tile id " + std::to_string(gid) +
             ", which is not a tile of the chip tileset";
      return false;
    }
    out[i] = static_cast<int32_t>(local);
  }
  *cells = std::move(out);
  return true;
}

}  // namespace kopack
