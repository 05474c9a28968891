// SPDX-License-Identifier: Zlib
// The key recorder. Events are held until the next game frame starts, so each line carries
// the frame before which the game saw it, exactly where --keys would deliver it; events no
// frame saw (the Escape that ends the run) are kept as a comment after the frame count.
#include "system/record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fresh.h"
#include "platform/messages.h"
#include "system/options.h"
#include "system/winproc.h"

namespace koSystem {

RecordState recordState;
static constexpr auto& file = recordState.file;
static constexpr auto& filePath = recordState.filePath;
static constexpr auto& kept = recordState.kept;
static constexpr auto& regularFile = recordState.regularFile;
static constexpr auto& waiting = recordState.waiting;
static constexpr auto& framesSeen = recordState.framesSeen;
static constexpr auto& writeError = recordState.writeError;
static constexpr auto& keyDown = recordState.keyDown;

void ResetRecording() {
  // A test's unfinished recording is closed as it is: its last line is not written.
  if (file >= 0) ::close(file);
  plat::Renew(recordState);
}

// A word for a shell command: left bare when it holds only safe characters, else in single
// quotes, so that the replay command can be pasted as it is; control bytes (a line end would
// break the comment line) are written $'\xNN'.
static std::string shellWord(const char* text) {
  std::string s = text ? text : "";
  bool bare = !s.empty(), control = false;
  for (unsigned char c : s) {
    if (!(std::isalnum(c) || std::strchr("_@%+=:,./-", c))) bare = false;
    if (c < 0x20 || c == 0x7F) control = true;
  }
  if (bare) return s;
  if (control) {
    std::string q = "$'";
    for (unsigned char c : s) {
      char hex[8];
      if (c < 0x20 || c == 0x7F || c == '\'' || c == '\\') {
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        q += hex;
      } else {
        q += static_cast<char>(c);
      }
    }
    return q + "'";
  }
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Writes whole lines or none: a write the disk cuts short is taken back, so the file always
// ends in whole lines and holds whole frames. The failure is said once, as it happens, with
// the frames what was kept replays (framesKept).
static void put(const std::string& text, int32_t framesKept) {
  if (file < 0 || writeError) return;
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(file, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writeError = n < 0 && errno ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (!writeError) {
    kept += static_cast<int64_t>(done);
    return;
  }
  if (done > 0 && regularFile) {
    // Shrinking is allowed past a size limit and on a full disk.
    if (::ftruncate(file, static_cast<off_t>(kept)) == 0) (void)::lseek(file, static_cast<off_t>(kept), SEEK_SET);
  }
  if (framesKept < 0) return;  // the first line: StartRecording says it
  if (framesKept > 0)
    std::fprintf(stderr, "--record: cannot write %s: %s; it keeps frames 1 to %d (replay with --frames %d)\n",
                 filePath.c_str(), std::strerror(writeError), framesKept, framesKept);
  else
    std::fprintf(stderr, "--record: cannot write %s: %s; it keeps no frame\n", filePath.c_str(),
                 std::strerror(writeError));
}

int32_t StartRecording(const char* path, const char* program, uint32_t seed) {
  StopRecording();
  filePath = path ? path : "";
  waiting.clear();
  framesSeen = 0;
  writeError = 0;
  std::memset(keyDown, 0, sizeof keyDown);
  kept = 0;
  file = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (file < 0) {
    std::fprintf(stderr, "--record: cannot write %s: %s\n", filePath.c_str(), std::strerror(errno));
    return 0;
  }
  std::string extra = ExtraSwitchesGiven();
  std::string head = "# seed " + std::to_string(seed) + "; replay with: " + shellWord(program) +
                     " --headless --no-wait --seed " + std::to_string(seed) +
                     (extra.empty() ? "" : " " + extra) + " --keys " + shellWord(path) +
                     " --frames N (N from the last line)\n";
  struct stat st;
  regularFile = ::fstat(file, &st) == 0 && S_ISREG(st.st_mode);
  put(head, -1);
  if (writeError) {
    std::fprintf(stderr, "--record: cannot write %s: %s\n", filePath.c_str(), std::strerror(writeError));
    ::close(file);
    file = -1;
    return 0;
  }
  return 1;
}

void RecordKeyMessage(uint32_t message, int32_t vk) {
  if (file < 0) return;
  bool down = message == plat::WM_KEYDOWN || message == plat::WM_SYSKEYDOWN;
  bool up = message == plat::WM_KEYUP || message == plat::WM_SYSKEYUP;
  if ((!down && !up) || vk <= 0 || vk > 255) return;
  const char* name = KeyScriptName(vk);
  if (!name) return;
  // A held key repeats its down message; only the push is an event.
  if (down && keyDown[vk]) return;
  keyDown[vk] = down ? 1 : 0;
  waiting += std::string(name) + (down ? " down\n" : " up\n");
}

// The waiting events as lines of frame `frame`, each after `prefix`.
static std::string waitingLines(int32_t frame, const char* prefix) {
  std::string out;
  size_t at = 0;
  while (at < waiting.size()) {
    size_t end = waiting.find('\n', at);
    out += prefix + std::to_string(frame) + " " + waiting.substr(at, end - at + 1);
    at = end + 1;
  }
  waiting.clear();
  return out;
}

void RecordFrameStart(int32_t frame) {
  if (file < 0) return;
  framesSeen = frame;
  if (!waiting.empty()) put(waitingLines(frame, ""), frame - 1);
}

int32_t StopRecording() {
  if (file < 0) return 1;
  std::string tail;
  if (!waiting.empty()) tail = waitingLines(framesSeen + 1, "# not seen by a frame: ");
  tail += "# " + std::to_string(framesSeen) + " frames\n";
  put(tail, framesSeen);
  if (::close(file) != 0 && !writeError) {
    writeError = errno ? errno : EIO;
    std::fprintf(stderr, "--record: cannot write %s: %s\n", filePath.c_str(), std::strerror(writeError));
  }
  file = -1;
  return writeError ? 0 : 1;
}

intptr_t RecordingWindowProc(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  RecordKeyMessage(message, static_cast<int32_t>(wParam));
  return WindowProc(window, message, wParam, lParam);
}

}  // namespace koSystem
