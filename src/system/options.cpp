// SPDX-License-Identifier: Zlib
// The entry's switches and the key script. Only "--name value" forms are taken; anything
// else ends the program with a message before a window opens.
#include "system/options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/fresh.h"
#include "platform/messages.h"

namespace koSystem {

// Turns argv into runOptions, loads a key script into an event list, and writes the capture and
// state files at the end of a run. Its variables live in this one object, and the names below are
// references to its members. AddIntOption must run before ParseOptions or PrintHelp for a
// program's own switches to be known. ParseOptions reads the switches, compares the output paths
// and then calls LoadKeyScript, which leaves runOptions pointing into keyEvents. WriteRunOutputs
// works from the paths ParseOptions stored and the two writer callbacks, and remembers its result.
OptionsState optionsState;
// The names the public headers give its members.
decltype(optionsState.captureWriter)& captureWriter = optionsState.captureWriter;
decltype(optionsState.gameFramesRun)& gameFramesRun = optionsState.gameFramesRun;
decltype(optionsState.runOptions)& runOptions = optionsState.runOptions;
decltype(optionsState.stateWriter)& stateWriter = optionsState.stateWriter;
// These are second names, not copies: a change through either name is seen by both. A constexpr
// reference may bind to these members because optionsState has static storage.
static constexpr auto& extraOptions = optionsState.extraOptions;
static constexpr auto& keyEvents = optionsState.keyEvents;
static constexpr auto& extraGiven = optionsState.extraGiven;
static constexpr auto& outputsWritten = optionsState.outputsWritten;
static constexpr auto& outputsFailed = optionsState.outputsFailed;
static constexpr auto& lineBase = optionsState.keyScriptLineBase;

// Adding a name twice keeps one entry in its old place, with the new target, and with the old help
// when none is given. ParseOptions and PrintHelp can therefore count on unique names.
void AddIntOption(const char* name, int32_t* target, const char* help) {
  std::string n = name ? name : "";
  // rfind with position 0 can match only at the start, so this is a prefix test: "level" becomes
  // "--level", while "--level" stays as it is.
  if (n.rfind("--", 0) != 0) n = "--" + n;
  for (auto& o : extraOptions)
    if (o.name == n) {
      o.target = target;
      if (help) o.help = help;
      return;
    }
  extraOptions.push_back({n, target, help ? help : ""});
}

// The pointer is into extraGiven's own buffer, so it holds only until the next ParseOptions or
// reset changes that string.
const char* ExtraSwitchesGiven() { return extraGiven.c_str(); }

// A whole decimal integer in [lo, hi]: an optional '-' and digits, nothing else (strtoll
// alone would also take leading blanks and a '+').
static bool parseInt(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
  const char* digits = text[0] == '-' ? text + 1 : text;
  // A lone "-" has passed the empty test above but has no digits, so it is refused here.
  if (!*digits) return false;
  for (const char* c = digits; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  // strtoll reports overflow only through errno, which it never clears on success; an old value
  // left there would make a good number fail.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = v;
  return true;
}

struct KeyName {
  const char* name;
  int32_t vk;
};
// One table serves both directions: LoadKeyScript looks up codes by name, KeyScriptName names by
// code. For letters and digits the code is the character itself. The same names are written out by
// hand in the "unknown KEY" message and in the help text, so a new key has to be added there too.
static const KeyName kKeyNames[] = {
    {"Left", plat::VK_LEFT}, {"Right", plat::VK_RIGHT}, {"Up", plat::VK_UP},
    {"Down", plat::VK_DOWN}, {"V", 'V'},                {"C", 'C'},
    {"Escape", plat::VK_ESCAPE}, {"1", '1'},            {"2", '2'},
    {"3", '3'},              {"4", '4'},                {"Alt", plat::VK_MENU},
};

const char* KeyScriptName(int32_t vk) {
  for (const KeyName& k : kKeyNames)
    if (k.vk == vk) return k.name;
  return nullptr;
}

// Longer lines are not kept whole: no field of a good line comes near this.
static const size_t kMaxLine = 1024;
// A field of 31 bytes still passes; one of 32 fails the line.
static const size_t kMaxField = 31;
static const size_t kQuoted = 80;

// At most 80 bytes of a line for a message, control bytes written as \xNN so that a
// script cannot send terminal controls through the error.
static std::string quoteLine(const std::string& line) {
  std::string q;
  size_t n = line.size() < kQuoted ? line.size() : kQuoted;
  for (size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control bytes; as
    // unsigned they are copied through unchanged. A tab comes out as \x09.
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      q += hex;
    } else {
      q.push_back(static_cast<char>(c));
    }
  }
  if (line.size() > kQuoted) q += "...";
  return q;
}

// Splits on blanks and tabs; false when a field is longer than kMaxField.
static bool splitFields(const std::string& line, std::vector<std::string>* fields) {
  fields->clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Trailing blanks leave start at the end of the line with nothing after it, so no empty field
    // is added.
    if (i > start) {
      if (i - start > kMaxField) return false;
      fields->push_back(line.substr(start, i - start));
    }
  }
  return true;
}

void SetKeyScriptLineBase(int64_t base) { lineBase = base; }

// Reads byte by byte, checks each line completely and stops at the first bad one. The load is all
// or nothing: on a bad line or a read error the events gathered so far are dropped and 0 is
// returned.
int32_t LoadKeyScript(const char* path, int32_t frames) {
  keyEvents.clear();
  // Not blocking in the open (a FIFO with no writer), and nothing but a regular file is read:
  // a device or pipe could feed bytes for ever or never.
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    std::fprintf(stderr, "--keys: cannot open %s: %s\n", path, std::strerror(errno));
    return 0;
  }
  struct stat st = {};
  // The check is made on the open descriptor, not on the path, so it concerns the very file that
  // is read next.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode))
      std::fprintf(stderr, "--keys: %s is a folder, not a key script\n", path);
    else
      std::fprintf(stderr, "--keys: %s is not a regular file, not a key script\n", path);
    ::close(fd);
    return 0;
  }
  // From here the stream owns the descriptor, and fclose closes both. When fdopen fails the
  // descriptor is still ours to close.
  FILE* f = fdopen(fd, "r");
  if (!f) {
    std::fprintf(stderr, "--keys: cannot open %s: %s\n", path, std::strerror(errno));
    ::close(fd);
    return 0;
  }
  std::string line;
  std::vector<std::string> fields;
  int64_t lineNo = lineBase;
  // Frames may repeat but not go back: 5, 5, 8 is accepted, and a 7 after that is refused.
  // Starting at 1 agrees with the lowest frame parseInt lets through.
  int32_t lastFrame = 1;
  bool ok = true;
  for (;;) {
    line.clear();
    bool tooLong = false, nul = false;
    int c;
    // The rest of an overlong line is read but not stored, so memory stays bounded and the next
    // read starts on a new line.
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
      if (c == 0) nul = true;
      if (line.size() < kMaxLine)
        line.push_back(static_cast<char>(c));
      else
        tooLong = true;
    }
    // After a final newline there is nothing left and the loop ends without counting a line. Text
    // without a final newline is still handled as a line, and the loop then ends at one of the
    // later EOF tests.
    if (c == EOF && line.empty() && !tooLong) break;
    ++lineNo;
    // A byte-order mark some editors put first.
    if (lineNo == lineBase + 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    // Drops the CR of a CR LF ending, which would otherwise stick to the third field and make
    // "down" unequal to "down".
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const char* why = nullptr;
    size_t first = line.find_first_not_of(" \t");
    // Blank lines and lines whose first non-blank is '#' are passed over, but a NUL byte or excess
    // length is an error even in a comment line.
    bool skip = !nul && !tooLong && (first == std::string::npos || line[first] == '#');
    if (skip) {
      if (c == EOF) break;
      continue;
    }
    long long frame = 0;
    const KeyName* key = nullptr;
    bool down = false, up = false;
    if (nul) {
      why = "a NUL byte in the line";
    } else if (tooLong) {
      why = "the line is longer than 1024 bytes";
    } else if (!splitFields(line, &fields)) {
      why = "a field is longer than 31 bytes";
    } else if (fields.size() != 3) {
      why = "expected FRAME KEY down|up";
    } else {
      // Names are compared exactly, so "left" is not "Left". key stays null for an unknown name
      // and is reported below, after the checks on FRAME.
      for (const KeyName& k : kKeyNames)
        if (fields[1] == k.name) key = &k;
      down = fields[2] == "down";
      up = fields[2] == "up";
      if (!parseInt(fields[0].c_str(), 1, INT32_MAX, &frame))
        why = "FRAME is not a whole number from 1";
      else if (frame < lastFrame)
        why = "FRAME goes back";
      else if (!key)
        why = "unknown KEY (Left Right Up Down V C Escape 1 2 3 4 Alt)";
      else if (!down && !up)
        why = "the third field must be down or up";
      else if (frames >= 0 && frame > frames)
        why = "FRAME is past --frames";
    }
    if (why) {
      std::fprintf(stderr, "--keys: %s line %lld: %s: %s\n", path, static_cast<long long>(lineNo), why,
                   quoteLine(line).c_str());
      ok = false;
      break;
    }
    lastFrame = static_cast<int32_t>(frame);
    keyEvents.push_back({static_cast<int32_t>(frame), key->vk, down ? 1 : 0});
    if (c == EOF) break;
  }
  // fgetc returns EOF both at the end and on a read error, so only ferror shows that a script was
  // cut short. When a line was already refused, its message stands alone.
  if (ok && std::ferror(f)) {
    std::fprintf(stderr, "--keys: cannot read %s: %s\n", path, std::strerror(errno));
    ok = false;
  }
  std::fclose(f);
  if (!ok) {
    keyEvents.clear();
    return 0;
  }
  // Taken only after the last push_back, since growth can move the buffer. Any later change to
  // keyEvents can leave runOptions.keys dangling.
  runOptions.keys = keyEvents.data();
  runOptions.keyCount = static_cast<int32_t>(keyEvents.size());
  return 1;
}

void PrintHelp(FILE* out, const char* program) {
  std::fprintf(out,
               "Usage: %s [switches]\n"
               "  --headless        no window and no sound (SDL's dummy drivers); messages go to\n"
               "                    standard error; no single-instance lock\n"
               "  --frames N        end after the Nth game frame (0 ends before the first)\n"
               "  --no-wait         no frame wait: frames run as fast as they can be drawn\n"
               "  --seed N          seed the random generator with N (0 to 4294967295) instead of\n"
               "                    the time\n"
               "  --keys FILE       play a key script: lines \"FRAME KEY down|up\", KEY one of\n"
               "                    Left Right Up Down V C Escape 1 2 3 4 Alt (keys pressed\n"
               "                    while Alt is held arrive as system keys)\n"
               "  --record FILE     write the keys of this run as a key script\n"
               "  --capture FILE    at the end, write the last frame as a 24-bit BMP\n"
               "  --state FILE      at the end, write the program's state as JSON\n"
               "  --help            print this text and end\n"
               "  --version         print the program's name and version and end\n",
               program);
  for (const auto& o : extraOptions) {
    std::string left = o.name + " N";
    std::fprintf(out, "  %-16s  %s\n", left.c_str(), o.help.empty() ? "this program's own switch" : o.help.c_str());
  }
  std::fprintf(out,
               "Arguments that do not start with \"--\" are ignored.\n"
               "Exit status: 0 normal end, 2 a bad switch or key script, 3 an asked-for output\n"
               "not written.\n");
}

// Whether two output paths name one file: the same text, the same existing file, or (for a
// file not made yet) the same name in the same existing folder.
static bool sameFile(const char* a, const char* b) {
  if (std::strcmp(a, b) == 0) return true;
  struct stat sa, sb;
  // stat follows links, so a symbolic or hard link to the other file counts as the same file. When
  // both exist, this answer is final.
  if (stat(a, &sa) == 0 && stat(b, &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Examples: "a.bmp" gives "." and "a.bmp", "/a.bmp" gives "/" and "a.bmp", "out/a.bmp" gives
  // "out" and "a.bmp". So "a.bmp" and "./a.bmp" match before either exists.
  auto split = [](const char* p, std::string* folder, std::string* leaf) {
    std::string s = p;
    size_t slash = s.rfind('/');
    *folder = slash == std::string::npos ? "." : slash == 0 ? "/" : s.substr(0, slash);
    *leaf = slash == std::string::npos ? s : s.substr(slash + 1);
  };
  std::string fa, la, fb, lb;
  split(a, &fa, &la);
  split(b, &fb, &lb);
  return !la.empty() && la == lb && stat(fa.c_str(), &sa) == 0 && stat(fb.c_str(), &sb) == 0 &&
         sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Starts from fresh runOptions and goes through argv once; a switch given twice keeps its last
// value. Paths are stored as pointers into argv, which must outlive runOptions. A program's own
// targets are written as they are met, so they stay changed even if a later switch is refused.
int32_t ParseOptions(int argc, char** argv) {
  runOptions = RunOptions();
  extraGiven.clear();
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
    // A launcher's file or a desktop entry's field code: kept in commandLine, not a switch.
    if (std::strncmp(name, "--", 2) != 0) continue;
    // Takes the next argument whatever it looks like: "--keys --headless" makes "--headless" the
    // path. Advancing i keeps the loop from reading the value as a switch, while name still points
    // at the switch for messages.
    auto value = [&](const char** out) -> bool {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: missing value\n", name);
        return false;
      }
      *out = argv[++i];
      return true;
    };
    const char* v = nullptr;
    long long n = 0;
    if (std::strcmp(name, "--help") == 0 || std::strcmp(name, "--version") == 0) {
      (name[2] == 'h' ? runOptions.help : runOptions.version) = 1;
      // Returns at once: later arguments are not looked at, and neither the output paths nor the
      // key script are checked.
      return 1;
    } else if (std::strcmp(name, "--headless") == 0) {
      runOptions.headless = 1;
    } else if (std::strcmp(name, "--no-wait") == 0) {
      runOptions.noWait = 1;
    } else if (std::strcmp(name, "--frames") == 0) {
      if (!value(&v)) return 0;
      if (!parseInt(v, 0, INT32_MAX, &n)) {
        std::fprintf(stderr, "--frames: not a whole number from 0: %s\n", v);
        return 0;
      }
      runOptions.frames = static_cast<int32_t>(n);
      // Tells "--frames 0" apart from no --frames at all; without it the key script below is
      // loaded with no bound (-1).
      runOptions.framesGiven = 1;
    } else if (std::strcmp(name, "--seed") == 0) {
      if (!value(&v)) return 0;
      if (!parseInt(v, 0, UINT32_MAX, &n)) {
        std::fprintf(stderr, "--seed: not a whole number from 0 to 4294967295: %s\n", v);
        return 0;
      }
      runOptions.seedGiven = 1;
      runOptions.seed = static_cast<uint32_t>(n);
    } else if (std::strcmp(name, "--keys") == 0) {
      if (!value(&v)) return 0;
      runOptions.keysPath = v;
    } else if (std::strcmp(name, "--capture") == 0) {
      if (!value(&v)) return 0;
      runOptions.capturePath = v;
    } else if (std::strcmp(name, "--state") == 0) {
      if (!value(&v)) return 0;
      runOptions.statePath = v;
    } else if (std::strcmp(name, "--record") == 0) {
      if (!value(&v)) return 0;
      runOptions.recordPath = v;
    } else {
      bool known = false;
      // Reached only when no built-in name matched, so a program's switch with a built-in's name
      // never gets its value.
      for (auto& o : extraOptions) {
        if (o.name != name) continue;
        known = true;
        if (!value(&v)) return 0;
        if (!parseInt(v, INT32_MIN, INT32_MAX, &n)) {
          std::fprintf(stderr, "%s: not a whole number: %s\n", name, v);
          return 0;
        }
        // A null target is allowed: the value is still checked and added to extraGiven, just not
        // stored.
        if (o.target) *o.target = static_cast<int32_t>(n);
        extraGiven += (extraGiven.empty() ? "" : " ") + o.name + " " + std::to_string(n);
      }
      if (!known) {
        std::fprintf(stderr, "%s: unknown switch\n", name);
        return 0;
      }
    }
  }
  // Two outputs into one file would interleave or overwrite each other.
  const struct {
    const char* name;
    const char* path;
  } outputs[] = {{"--record", runOptions.recordPath},
                 {"--capture", runOptions.capturePath},
                 {"--state", runOptions.statePath}};
  // Starting b at a + 1 compares each pair once: record with capture, record with state, capture
  // with state.
  for (size_t a = 0; a < 3; ++a)
    for (size_t b = a + 1; b < 3; ++b) {
      const char* pa = outputs[a].path;
      const char* pb = outputs[b].path;
      if (!pa || !pb) continue;
      if (sameFile(pa, pb)) {
        std::fprintf(stderr, "%s %s and %s %s name the same file; give each its own\n", outputs[a].name, pa,
                     outputs[b].name, pb);
        return 0;
      }
    }
  // Read after all switches, so that --frames given later still bounds the script.
  if (runOptions.keysPath &&
      !LoadKeyScript(runOptions.keysPath, runOptions.framesGiven ? runOptions.frames : -1))
    return 0;
  return 1;
}

// One end-of-run file; false after a message naming the switch and the file.
static bool writeState(const char* path) {
  if (!stateWriter) {
    // Nothing is opened, so an existing file is not emptied.
    std::fprintf(stderr, "--state: nothing written to %s: this program writes no state\n", path);
    return false;
  }
  FILE* f = std::fopen(path, "w");
  if (!f) {
    std::fprintf(stderr, "--state: cannot write %s: %s\n", path, std::strerror(errno));
    return false;
  }
  stateWriter(f);
  bool bad = std::ferror(f) != 0;
  // Saved before fclose, which may change errno.
  int err = errno;
  // Buffered text may reach the disk only now, so a full disk can first show here. An earlier
  // error keeps its own reason.
  if (std::fclose(f) != 0 && !bad) {
    bad = true;
    err = errno;
  }
  if (bad) std::fprintf(stderr, "--state: cannot write %s: %s\n", path, std::strerror(err));
  return !bad;
}

static bool writeCapture(const char* path) {
  if (!captureWriter) {
    std::fprintf(stderr, "--capture: nothing written to %s: no screen was set up\n", path);
    return false;
  }
  // Cleared so that a failure that sets no errno is told apart from a system error and gets the
  // back buffer message.
  errno = 0;
  if (captureWriter(path)) return true;
  int err = errno;
  std::fprintf(stderr, "--capture: cannot write %s: %s\n", path,
               err ? std::strerror(err) : "the back buffer cannot be read");
  return false;
}

// The flag is set before writing, so a further call writes nothing and repeats the first result. A
// failed capture does not keep the state from being written. With no output asked for the result
// is 1.
int32_t WriteRunOutputs() {
  if (outputsWritten) return outputsFailed ? 0 : 1;
  outputsWritten = true;
  if (runOptions.capturePath && !writeCapture(runOptions.capturePath)) outputsFailed = true;
  if (runOptions.statePath && !writeState(runOptions.statePath)) outputsFailed = true;
  return outputsFailed ? 0 : 1;
}

int32_t RunOutputsFailed() { return outputsFailed ? 1 : 0; }

// Clears only the two flags; paths and writers stay, so the next WriteRunOutputs writes to the
// same files again.
void ResetRunOutputs() {
  outputsWritten = false;
  outputsFailed = false;
}

void ResetOptions() { plat::Renew(optionsState); }

}  // namespace koSystem
