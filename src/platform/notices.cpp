// SPDX-License-Identifier: Zlib
// Notices through SDL_ShowMessageBox where a real display exists, standard error elsewhere,
// and the test sink. Input that arrives while a box is up is handled after it returns.
#include "platform/notices.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <deque>

#include "platform/codepage.h"
#include "platform/fresh.h"
#include "platform/window.h"

namespace plat {

// The notices' variables with their start values; ResetNotices makes them afresh.
namespace {
struct NoticesState {
  bool sinkOn = false;
  bool toStderr = false;
  std::vector<Notice> notices = {};
  std::deque<int32_t> answers = {};
  int32_t beeps = 0;
  void (*beepHandler)() = nullptr;
  bool operator==(const NoticesState&) const = default;
};
}  // namespace
static NoticesState noticesState;
static constexpr auto& sinkOn = noticesState.sinkOn;
static constexpr auto& toStderr = noticesState.toStderr;
static constexpr auto& notices = noticesState.notices;
static constexpr auto& answers = noticesState.answers;
static constexpr auto& beeps = noticesState.beeps;
static constexpr auto& beepHandler = noticesState.beepHandler;

// A box can be shown only on a real video driver that is up.
static bool displayAvailable() {
  if (toStderr) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  return std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}

static void toStandardError(const char* caption, const char* text) {
  std::string c = Cp932ToUtf8Lossy(caption), t = Cp932ToUtf8Lossy(text);
  std::fprintf(stderr, "[%s] %s\n", c.c_str(), t.c_str());
  std::fflush(stderr);
}

// 1 = first button (OK / Yes), 0 = second, -1 = the box could not be shown.
static int showBox(const char* text, const char* caption, Uint32 flags, bool question) {
  std::string c = Cp932ToUtf8Lossy(caption), t = Cp932ToUtf8Lossy(text);
  SDL_MessageBoxButtonData buttons[2];
  int n = 0;
  if (question) {
    buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"};
    buttons[n++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"};
  } else {
    buttons[n++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                    1, "OK"};
  }
  SDL_MessageBoxData data = {};
  data.flags = flags;
  data.window = SdlWindow();
  data.title = c.c_str();
  data.message = t.c_str();
  data.numbuttons = n;
  data.buttons = buttons;
  int pressed = -1;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) return -1;
  // Focus moving to our own box is not the application losing activation.
  ForgetOwnFocusChanges();
  return pressed == 1 ? 1 : 0;
}

static void show(int32_t kind, const char* text, const char* caption) try {
  if (sinkOn) {
    notices.push_back({kind, caption ? caption : "", text ? text : ""});
    return;
  }
  if (displayAvailable() && showBox(text, caption, SDL_MESSAGEBOX_WARNING, false) >= 0) return;
  toStandardError(caption, text);
} catch (const std::bad_alloc&) {
  // Often the very failure being reported: its bytes still reach standard error, unconverted.
  std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
}

void ShowNotice(const char* text, const char* caption) { show(kNoticeMessage, text, caption); }
void ShowErrorNotice(const char* text, const char* caption) { show(kNoticeError, text, caption); }

int32_t AskNotice(const char* text, const char* caption) try {
  if (sinkOn) {
    notices.push_back({kNoticeQuestion, caption ? caption : "", text ? text : ""});
    if (answers.empty()) return 0;
    int32_t a = answers.front();
    answers.pop_front();
    return a ? 1 : 0;
  }
  if (displayAvailable()) {
    int r = showBox(text, caption, SDL_MESSAGEBOX_INFORMATION, true);
    if (r >= 0) return r;
  }
  toStandardError(caption, text);
  std::fprintf(stderr, "(no one to answer: No)\n");
  return 0;
} catch (const std::bad_alloc&) {
  std::fprintf(stderr, "[%s] %s\n(no memory to ask: No)\n", caption ? caption : "",
               text ? text : "");
  return 0;
}

void Beep() {
  if (sinkOn) {
    ++beeps;
    return;
  }
  if (beepHandler) {
    beepHandler();
    return;
  }
  std::fputs("\a", stderr);
  std::fflush(stderr);
}

void SetBeepHandler(void (*handler)()) { beepHandler = handler; }
void SetNoticesToStderr(bool on) { toStderr = on; }

void UseNoticeSink(bool on) {
  sinkOn = on;
  notices.clear();
  answers.clear();
  beeps = 0;
}
bool NoticeSinkOn() { return sinkOn; }
const std::vector<Notice>& Notices() { return notices; }
void ClearNotices() {
  notices.clear();
  beeps = 0;
}
void QueueAnswer(int32_t yes) { answers.push_back(yes); }
int32_t BeepCount() { return beeps; }

void ResetNotices() { Renew(noticesState); }

bool NoticesStateIsFresh() { return IsFresh(noticesState); }

}  // namespace plat
