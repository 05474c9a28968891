// The entry's switches and the key script. Only "--name value" forms are taken; anything
// else ends the program with a message before a window opens.
#include "system/options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace koSystem {

RunOptions runOptions;
int32_t (*captureWriter)(const char* path) = nullptr;
void (*stateWriter)(FILE* out) = nullptr;
int32_t gameFramesRun = 0;

struct IntOption {
  std::string name;
  int32_t* target;
};
static std::vector<IntOption> extraOptions;
static std::vector<KeyEvent> keyEvents;
static bool outputsWritten = false;

void AddIntOption(const char* name, int32_t* target) {
  std::string n = name ? name : "";
  if (n.rfind("--", 0) != 0) n = "--" + n;
  for (auto& o : extraOptions)
    if (o.name == n) {
      o.target = target;
      return;
    }
  extraOptions.push_back({n, target});
}

// A whole decimal integer in [lo, hi].
static bool parseInt(const char* text, long long lo, long long hi, long long* out) {
  if (!text || !*text) return false;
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
static const KeyName kKeyNames[] = {
    {"Left", plat::VK_LEFT}, {"Right", plat::VK_RIGHT}, {"Up", plat::VK_UP},
    {"Down", plat::VK_DOWN}, {"V", 'V'},                {"C", 'C'},
    {"Escape", plat::VK_ESCAPE}, {"1", '1'},            {"2", '2'},
    {"3", '3'},              {"4", '4'},
};

int32_t LoadKeyScript(const char* path, int32_t frames) {
  keyEvents.clear();
  FILE* f = std::fopen(path, "r");
  if (!f) {
    std::fprintf(stderr, "--keys: cannot open %s\n", path);
    return 0;
  }
  std::string line;
  int lineNo = 0;
  int32_t lastFrame = 1;
  bool ok = true;
  for (;;) {
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (c == EOF && line.empty()) break;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') {
      if (c == EOF) break;
      continue;
    }
    char frameText[32], keyText[32], actText[32], extra[2];
    long long frame = 0;
    int n = std::sscanf(line.c_str(), "%31s %31s %31s %1s", frameText, keyText, actText, extra);
    const KeyName* key = nullptr;
    if (n == 3) {
      for (const KeyName& k : kKeyNames)
        if (std::strcmp(k.name, keyText) == 0) key = &k;
    }
    bool down = n == 3 && std::strcmp(actText, "down") == 0;
    bool up = n == 3 && std::strcmp(actText, "up") == 0;
    const char* why = nullptr;
    if (n != 3)
      why = "expected FRAME KEY down|up";
    else if (!parseInt(frameText, 1, INT32_MAX, &frame))
      why = "FRAME is not a whole number from 1";
    else if (frame < lastFrame)
      why = "FRAME goes back";
    else if (!key)
      why = "unknown KEY (Left Right Up Down V C Escape 1 2 3 4)";
    else if (!down && !up)
      why = "the third field must be down or up";
    else if (frames > 0 && frame > frames)
      why = "FRAME is past --frames";
    if (why) {
      std::fprintf(stderr, "--keys: %s line %d: %s: %s\n", path, lineNo, why, line.c_str());
      ok = false;
      break;
    }
    lastFrame = static_cast<int32_t>(frame);
    keyEvents.push_back({static_cast<int32_t>(frame), key->vk, down ? 1 : 0});
    if (c == EOF) break;
  }
  std::fclose(f);
  if (!ok) {
    keyEvents.clear();
    return 0;
  }
  runOptions.keys = keyEvents.data();
  runOptions.keyCount = static_cast<int32_t>(keyEvents.size());
  return 1;
}

int32_t ParseOptions(int argc, char** argv) {
  runOptions = RunOptions();
  for (int i = 1; i < argc; ++i) {
    const char* name = argv[i];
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
    if (std::strcmp(name, "--headless") == 0) {
      runOptions.headless = 1;
    } else if (std::strcmp(name, "--no-wait") == 0) {
      runOptions.noWait = 1;
    } else if (std::strcmp(name, "--frames") == 0) {
      if (!value(&v)) return 0;
      if (!parseInt(v, 1, INT32_MAX, &n)) {
        std::fprintf(stderr, "--frames: not a whole number from 1: %s\n", v);
        return 0;
      }
      runOptions.frames = static_cast<int32_t>(n);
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
    } else {
      bool known = false;
      for (auto& o : extraOptions) {
        if (o.name != name) continue;
        known = true;
        if (!value(&v)) return 0;
        if (!parseInt(v, INT32_MIN, INT32_MAX, &n)) {
          std::fprintf(stderr, "%s: not a whole number: %s\n", name, v);
          return 0;
        }
        if (o.target) *o.target = static_cast<int32_t>(n);
      }
      if (!known) {
        std::fprintf(stderr, "%s: unknown switch\n", name);
        return 0;
      }
    }
  }
  // Read after all switches, so that --frames given later still bounds the script.
  if (runOptions.keysPath && !LoadKeyScript(runOptions.keysPath, runOptions.frames)) return 0;
  return 1;
}

void WriteRunOutputs() {
  if (outputsWritten) return;
  outputsWritten = true;
  if (runOptions.capturePath) {
    if (!captureWriter || !captureWriter(runOptions.capturePath))
      std::fprintf(stderr, "--capture: nothing written to %s\n", runOptions.capturePath);
  }
  if (runOptions.statePath) {
    FILE* f = std::fopen(runOptions.statePath, "w");
    if (!f) {
      std::fprintf(stderr, "--state: cannot write %s\n", runOptions.statePath);
    } else {
      if (stateWriter)
        stateWriter(f);
      else
        std::fprintf(stderr, "--state: this program writes no state\n");
      std::fclose(f);
    }
  }
}

void ResetRunOutputs() { outputsWritten = false; }

void ResetOptions() {
  runOptions = RunOptions{};
  captureWriter = nullptr;
  stateWriter = nullptr;
  gameFramesRun = 0;
  std::vector<IntOption>().swap(extraOptions);
  std::vector<KeyEvent>().swap(keyEvents);
  outputsWritten = false;
}

}  // namespace koSystem
