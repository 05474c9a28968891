// SPDX-License-Identifier: Zlib
// The installed faces through fontconfig: the face list and the match for a font request.
// Used by platform/font only.
#pragma once
#include <cstdint>
#include <cstddef>

namespace plat {

struct FaceChoice {
  char file[256];
  int32_t index;
  char family[64];     // UTF-8, as fontconfig names the matched face
  bool operator==(const FaceChoice&) const = default;
};

// The face for a request: family in UTF-8 ("" for the default), generic a fontconfig
// alias tried after it (may be nullptr), japanese asks for a face covering Japanese.
bool MatchFace(const char* family, const char* generic, bool bold, bool italic, bool japanese,
               FaceChoice* out);
// CP932 bytes to UTF-8; false when the text cannot be converted or does not fit.
bool Cp932ToUtf8Text(const char* in, char* out, size_t outSize);
// Forgets the face list, the matches and the test list (the fonts' reset).
void FreeFaceList();
// For the reset test: whether no face list, match or test list is held.
bool FaceListIsFresh();

}  // namespace plat
