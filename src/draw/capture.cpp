// SPDX-License-Identifier: Zlib
// Screen capture: the back buffer written as an uncompressed bottom-up 24-bit BMP with a
// 58-byte header (the 54 standard bytes and four zero bytes), rows padded to four bytes.
#include "draw/capture.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "draw/pixelformat.h"
#include "draw/screen.h"
#include "platform/files.h"
#include "system/textenc.h"
#include "system/utils.h"

namespace koDraw {

static void put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

static void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

// The rectangle is kept inside the back buffer whatever the caller asks for. *written says
// whether the whole file reached the disk (errno tells why not).
static int32_t writeCapture(const char* path, bool libraryPath, int32_t width, int32_t height,
                            bool* written) {
  *written = false;
  uint16_t* mem = nullptr;
  int32_t pitch = 0;
  if (!backBuffer || plat::Lock(backBuffer, &mem, &pitch) != plat::DD_OK) return 0;
  if (width > backBuffer->width) width = backBuffer->width;
  if (height > backBuffer->height) height = backBuffer->height;
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  const uint32_t rowSize = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;

  uint8_t header[58] = {};
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, 58 + rowSize * height);
  put32(header + 10, 58);
  put32(header + 14, 40);
  put32(header + 18, width);
  put32(header + 22, height);
  put16(header + 26, 1);
  put16(header + 28, 24);
  put32(header + 34, rowSize * height);
  put32(header + 38, 2834);
  put32(header + 42, 2834);

  int err = 0;
  // Only 16-bit pixels exist here; a deeper display would write nothing.
  if (DesktopBits() == 16) {
    std::vector<uint8_t> row;
    try {
      row.assign(rowSize, 0);
    } catch (const std::bad_alloc&) {
      plat::Unlock(backBuffer);
      errno = ENOMEM;  // no memory for a row: nothing is written
      return 1;
    }
    std::FILE* f = libraryPath ? plat::OpenFile(path, "wb") : std::fopen(path, "wb");
    if (f) {
      bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
      for (int32_t y = height - 1; ok && y >= 0; y--) {
        const uint16_t* src =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(mem) + y * pitch);
        for (int32_t x = 0; x < width; x++) {
          const uint8_t* c = pixelComponents[src[x]];
          row[x * 3] = static_cast<uint8_t>(c[2] << 3);
          row[x * 3 + 1] = static_cast<uint8_t>(c[1] << 3);
          row[x * 3 + 2] = static_cast<uint8_t>(c[0] << 3);
        }
        ok = std::fwrite(row.data(), 1, rowSize, f) == rowSize;
      }
      if (!ok) err = errno;
      if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
      }
      *written = ok;
    } else {
      err = errno;
    }
  }
  plat::Unlock(backBuffer);
  errno = err;
  return 1;
}

int32_t SaveBitmap(const char* name, int32_t width, int32_t height) {
  name = koSystem::NameIn(name);
  char path[512];
  std::snprintf(path, sizeof path, "%s%s", koSystem::GetExeFolderCp932(0), name);
  bool written = false;  // the library's call reports only the lock, as before
  return writeCapture(path, true, width, height, &written);
}

// The run's capture switch names a file of this system, not a library path; 0 when the
// file was not written whole (errno says why).
int32_t WriteCapture(const char* path) {
  bool written = false;
  writeCapture(path, false, screenWidth, screenHeight, &written);
  return written ? 1 : 0;
}

}  // namespace koDraw
