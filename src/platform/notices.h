// SPDX-License-Identifier: Zlib
// Modal notices: the error box, the message box, the Yes/No question and the beep.
// Texts and captions are CP932. Without a display they go to standard error; tests turn on
// the notice sink, which records every notice and answers questions instead.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum NoticeKind : int32_t { kNoticeError = 0, kNoticeMessage = 1, kNoticeQuestion = 2 };

// Warning icon, OK button; system-modal (the error box and the message box).
void ShowNotice(const char* text, const char* caption);
// Question icon, Yes and No; 1 for Yes, 0 for No (also when nobody can answer).
int32_t AskNotice(const char* text, const char* caption);
// The error box: like ShowNotice, recorded as kind kNoticeError.
void ShowErrorNotice(const char* text, const char* caption);
// The platform's simple alert. A sound module may route it through its mixer.
void Beep();
void SetBeepHandler(void (*handler)());

// Notices go to standard error even where a display exists (the --headless switch).
void SetNoticesToStderr(bool on);

// The test sink: while on, notices are recorded here and never shown.
struct Notice {
  int32_t kind;
  std::string caption;  // CP932 bytes as given
  std::string text;
  bool operator==(const Notice&) const = default;
};
void UseNoticeSink(bool on);
bool NoticeSinkOn();
const std::vector<Notice>& Notices();
void ClearNotices();
// Answers for the next questions, taken in order; once used up, questions answer No.
void QueueAnswer(int32_t yes);
// Number of beeps while the sink was on.
int32_t BeepCount();

// Back to the process start (tests): sink off and empty, no answers, no beep handler,
// boxes shown wherever a display exists.
void ResetNotices();
// For the reset test: whether the notices' variables are at their start values.
bool NoticesStateIsFresh();

}  // namespace plat
