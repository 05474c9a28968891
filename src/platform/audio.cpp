// SPDX-License-Identifier: Zlib
// The mixer and the SDL audio device behind platform/audio.h. Each buffer keeps its bytes as
// written (what locks hand out) and a float copy that the mixer reads, refreshed on unlock,
// so the audio thread never touches memory the main thread writes.
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>

#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "ko/math.h"
#include "platform/fresh.h"

namespace plat {

// ---- state ----------------------------------------------------------------------------

namespace {

enum SampleKind { kU8, kS16, kF32 };

struct Voice {
  uint8_t* raw = nullptr;  // the bytes as locked and written
  float* pcm = nullptr;    // raw converted to float, one spare frame at the end
  uint32_t bytes = 0, frames = 0;
  int channels = 1, align = 1;
  SampleKind kind = kS16;
  uint32_t rate = 0, flags = 0;
  bool playing = false, loop = false;
  uint64_t pos = 0;  // source frames, 32.32 fixed point
  uint32_t freq = 0;
  int32_t volume = 0, pan = 0;
  float gainL = 1, gainR = 1;
};

constexpr int kMaxVoices = 1024;
std::mutex mixLock;

// The mixer's variables with their start values; ResetAudio makes them afresh.
struct AudioState {
  Voice* voices[kMaxVoices] = {};
  int voiceTop = 0;  // one past the highest handle ever used
  int manualMode = 0;
  int deviceOpen = 0;  // the mixer runs (device open, or manual mode)
  bool openTried = false;  // opened once; a device that failed stays absent
  SDL_AudioDeviceID device = 0;
  bool focus = true;
  void (*extraSource)(float*, int) = nullptr;
  SoundBuffer beepBuffer = 0;
  int primaryChannels = 2, primaryBits = 16;
  uint32_t primaryRate = 22050;
  bool operator==(const AudioState&) const = default;
};
AudioState audioState;
constexpr auto& voices = audioState.voices;
constexpr auto& voiceTop = audioState.voiceTop;
constexpr auto& manualMode = audioState.manualMode;
constexpr auto& deviceOpen = audioState.deviceOpen;
constexpr auto& openTried = audioState.openTried;
constexpr auto& device = audioState.device;
constexpr auto& focus = audioState.focus;
constexpr auto& extraSource = audioState.extraSource;
constexpr auto& beepBuffer = audioState.beepBuffer;
constexpr auto& primaryChannels = audioState.primaryChannels;
constexpr auto& primaryBits = audioState.primaryBits;
constexpr auto& primaryRate = audioState.primaryRate;

Voice* Find(SoundBuffer b) {
  if (b <= 0 || b > kMaxVoices) return nullptr;
  return voices[b - 1];
}

uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t Rd32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

float Db(int32_t hundredths) {
  if (hundredths <= -10000) return 0.0f;
  return static_cast<float>(koMath::Pow(10.0, hundredths / 2000.0));
}

void UpdateGains(Voice* v) {
  float g = Db(v->volume);
  v->gainL = g;
  v->gainR = g;
  if (v->pan > 0) v->gainL = g * Db(-v->pan);
  if (v->pan < 0) v->gainR = g * Db(v->pan);
}

// Refreshes the float copy of source frames [first, last).
void Convert(Voice* v, uint32_t first, uint32_t last) {
  int ch = v->channels;
  for (uint32_t f = first; f < last; ++f) {
    const uint8_t* s = v->raw + static_cast<size_t>(f) * v->align;
    float* d = v->pcm + static_cast<size_t>(f) * ch;
    for (int c = 0; c < ch; ++c) {
      switch (v->kind) {
        case kU8: d[c] = (static_cast<int>(s[c]) - 128) * (1.0f / 128); break;
        case kS16: d[c] = static_cast<int16_t>(Rd16(s + 2 * c)) * (1.0f / 32768); break;
        case kF32: {
          uint32_t u = Rd32(s + 4 * c);
          float x;
          std::memcpy(&x, &u, 4);
          d[c] = std::isfinite(x) ? x : 0.0f;
          break;
        }
      }
    }
  }
}

// ---- mixing ---------------------------------------------------------------------------

// The fraction of a 32.32 position as a float in [0, 1): its top 23 bits become the mantissa
// of a number in [1, 2), which avoids a slow unsigned conversion in the inner loop.
inline float Frac(uint64_t pos) {
  uint32_t m = (static_cast<uint32_t>(pos) >> 9) | 0x3F800000u;
  float t;
  std::memcpy(&t, &m, 4);
  return t - 1.0f;
}

#ifdef __SSE2__
bool wideVectors = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();

// Four output frames per step of a run that needs no bounds checks, as the scalar loop in
// MixVoice computes them: per side a + (b - a) * t, times the gain, added to the mix, each
// operation on its own (no fused multiply-add), so every sum is the scalar one bit for bit.
// The fractions t come from the positions' low 32 bits, kept in 32-bit lanes that wrap as the
// positions do, and turned into floats by the same mantissa trick as Frac. Returns the frames
// mixed (a multiple of 4); pos and mix move on by them.
template <int CH>
__attribute__((target("avx2"))) int MixRunAvx2(const float* src, float*& mixAt, uint64_t& posAt,
                                               uint64_t step, int k, float gl, float gr) {
  // Local copies: the vector stores may alias anything, the references would be reloaded.
  float* mix = mixAt;
  uint64_t pos = posAt;
  const __m256 g = _mm256_setr_ps(gl, gr, gl, gr, gl, gr, gl, gr);
  const uint32_t f = static_cast<uint32_t>(pos), st = static_cast<uint32_t>(step);
  __m256i fr = _mm256_setr_epi32(
      static_cast<int>(f), static_cast<int>(f), static_cast<int>(f + st),
      static_cast<int>(f + st), static_cast<int>(f + 2 * st), static_cast<int>(f + 2 * st),
      static_cast<int>(f + 3 * st), static_cast<int>(f + 3 * st));
  const __m256i frStep = _mm256_set1_epi32(static_cast<int>(4 * st));
  const __m256i oneBits = _mm256_set1_epi32(0x3F800000);
  const __m256 one = _mm256_set1_ps(1.0f);
  int i = 0;
  for (; i + 4 <= k; i += 4) {
    const float* p0 = src + (pos >> 32) * CH;
    const float* p1 = src + ((pos + step) >> 32) * CH;
    const float* p2 = src + ((pos + 2 * step) >> 32) * CH;
    const float* p3 = src + ((pos + 3 * step) >> 32) * CH;
    pos += 4 * step;
    // Many voices take turns, each for a short run, so the hardware's stream detection
    // falls behind: fetch a few kilobytes ahead (a prefetch never faults, even past the end).
    _mm_prefetch(reinterpret_cast<const char*>(p3) + 4096, _MM_HINT_T0);
    __m256 a, b;  // the frames at and after each position, as [L R L R | L R L R]
    if constexpr (CH == 2) {
      // Each load holds frame (pos >> 32) and the next one: left, right, left, right.
      __m256 x = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p0)), _mm_loadu_ps(p2), 1);
      __m256 y = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(p1)), _mm_loadu_ps(p3), 1);
      a = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(1, 0, 1, 0));
      b = _mm256_shuffle_ps(x, y, _MM_SHUFFLE(3, 2, 3, 2));
    } else {
      // Each 8-byte load holds a sample and the next; both sides take the same one.
      auto pair = [](const float* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
      __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(p0), pair(p1)));
      __m128 hi = _mm_castsi128_ps(_mm_unpacklo_epi64(pair(p2), pair(p3)));
      __m256 x = _mm256_insertf128_ps(_mm256_castps128_ps256(lo), hi, 1);
      a = _mm256_shuffle_ps(x, x, _MM_SHUFFLE(2, 2, 0, 0));
      b = _mm256_shuffle_ps(x, x, _MM_SHUFFLE(3, 3, 1, 1));
    }
    __m256 t = _mm256_sub_ps(
        _mm256_castsi256_ps(_mm256_or_si256(_mm256_srli_epi32(fr, 9), oneBits)), one);
    fr = _mm256_add_epi32(fr, frStep);
    __m256 v = _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), t));
    _mm256_storeu_ps(mix, _mm256_add_ps(_mm256_loadu_ps(mix), _mm256_mul_ps(v, g)));
    mix += 8;
  }
  mixAt = mix;
  posAt = pos;
  return i;
}
#endif

// Adds `n` output frames of one voice into `mix`, advancing and, at the end of a one-shot
// voice, stopping it. Frames up to the last-but-one interpolate without bounds checks.
template <int CH>
void MixVoice(Voice* v, float* mix, int n) {
  const uint64_t step = (static_cast<uint64_t>(v->freq) << 32) / kMixRate;
  const uint64_t end = static_cast<uint64_t>(v->frames) << 32;
  const uint64_t safe = static_cast<uint64_t>(v->frames - 1) << 32;
  const float* src = v->pcm;
  const float gl = v->gainL, gr = v->gainR;
  uint64_t pos = v->pos;
  while (n > 0) {
    if (pos >= end) {
      if (!v->loop) {
        v->playing = false;
        pos = end;
        break;
      }
      pos %= end;
    }
    int k;
    if (pos < safe) {
      uint64_t fit = (safe - pos + step - 1) / step;
      k = fit < static_cast<uint64_t>(n) ? static_cast<int>(fit) : n;
      int i = 0;
#ifdef __SSE2__
      if (wideVectors) i = MixRunAvx2<CH>(src, mix, pos, step, k, gl, gr);
      if (CH == 2) {
        // Two stereo frames per step: the same operations in the same order as below, so
        // the result is bit for bit the scalar one.
        const __m128 g = _mm_setr_ps(gl, gr, gl, gr);
        for (; i + 2 <= k; i += 2) {
          _mm_prefetch(reinterpret_cast<const char*>(src + (pos >> 32) * 2) + 4096, _MM_HINT_T0);
          __m128 f0 = _mm_loadu_ps(src + (pos >> 32) * 2);
          __m128 t0 = _mm_set1_ps(Frac(pos));
          pos += step;
          __m128 f1 = _mm_loadu_ps(src + (pos >> 32) * 2);
          __m128 t1 = _mm_set1_ps(Frac(pos));
          pos += step;
          __m128 s0 = _mm_add_ps(f0, _mm_mul_ps(_mm_sub_ps(_mm_movehl_ps(f0, f0), f0), t0));
          __m128 s1 = _mm_add_ps(f1, _mm_mul_ps(_mm_sub_ps(_mm_movehl_ps(f1, f1), f1), t1));
          __m128 m = _mm_loadu_ps(mix);
          _mm_storeu_ps(mix, _mm_add_ps(m, _mm_mul_ps(_mm_movelh_ps(s0, s1), g)));
          mix += 4;
        }
      }
#endif
      for (; i < k; ++i) {
        const float* a = src + (pos >> 32) * CH;
        float t = Frac(pos);
        if (CH == 1) {
          float s = a[0] + (a[1] - a[0]) * t;
          mix[0] += s * gl;
          mix[1] += s * gr;
        } else {
          mix[0] += (a[0] + (a[2] - a[0]) * t) * gl;
          mix[1] += (a[1] + (a[3] - a[1]) * t) * gr;
        }
        mix += 2;
        pos += step;
      }
    } else {
      // The last frame leans toward the first one when looping, else holds.
      const float* a = src + (pos >> 32) * CH;
      const float* b = v->loop ? src : a;
      float t = Frac(pos);
      float l = a[0] + (b[0] - a[0]) * t;
      float r = CH == 1 ? l : a[1] + (b[1] - a[1]) * t;
      mix[0] += l * gl;
      mix[1] += r * gr;
      mix += 2;
      pos += step;
      k = 1;
    }
    n -= k;
  }
  if (!v->loop && pos >= end) {
    v->playing = false;  // stopped as soon as the last frame is mixed
    pos = end;
  }
  v->pos = pos;
}

void MixLocked(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * frames);
  for (int i = 0; i < voiceTop; ++i) {
    Voice* v = voices[i];
    if (!v || !v->playing) continue;
    float gl = v->gainL, gr = v->gainR;
    if (!focus && !(v->flags & DSBCAPS_GLOBALFOCUS)) v->gainL = v->gainR = 0;
    if (v->channels == 1)
      MixVoice<1>(v, out, frames);
    else
      MixVoice<2>(v, out, frames);
    v->gainL = gl;
    v->gainR = gr;
  }
  if (extraSource) extraSource(out, frames);
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SDLCALL Callback(void*, Uint8* stream, int len) {
  std::lock_guard<std::mutex> g(mixLock);
  MixLocked(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

// Parses a format record into what a voice needs; 0 when it cannot be played.
int ParseFormat(const uint8_t* f, uint32_t size, Voice* v) {
  if (!f || size < 16) return 0;
  uint16_t tag = Rd16(f), ch = Rd16(f + 2), align = Rd16(f + 12), bits = Rd16(f + 14);
  uint32_t rate = Rd32(f + 4);
  if (tag == 0xFFFE) {
    // Extensible: the sub-format GUID decides, and must be the standard base GUID.
    static const uint8_t base[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                     0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    if (size < 40 || Rd16(f + 16) < 22) return 0;
    const uint8_t* guid = f + 24;
    if (Rd16(guid + 2) != 0 || std::memcmp(guid + 4, base, 12) != 0) return 0;
    tag = Rd16(guid);
  }
  if (ch < 1 || ch > 2 || rate < 1 || rate > 200000) return 0;
  if (tag == 1 && bits == 8)
    v->kind = kU8;
  else if (tag == 1 && bits == 16)
    v->kind = kS16;
  else if (tag == 3 && bits == 32)
    v->kind = kF32;
  else
    return 0;
  if (align != ch * bits / 8) return 0;
  v->channels = ch;
  v->align = align;
  v->rate = rate;
  return 1;
}

}  // namespace

// ---- device ---------------------------------------------------------------------------

void AudioSetManual(int manual) { manualMode = manual; }

void AudioUseWideVectors(int wide) {
#ifdef __SSE2__
  std::lock_guard<std::mutex> g(mixLock);
  __builtin_cpu_init();
  wideVectors = wide && __builtin_cpu_supports("avx2");
#endif
}

int AudioOpen() {
  if (deviceOpen) return 1;
  if (openTried) return 0;
  openTried = true;
  if (manualMode) {
    deviceOpen = 1;
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "audio: %s\n", SDL_GetError());
    return 0;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = kMixChannels;
  want.samples = 1024;
  want.callback = Callback;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    std::fprintf(stderr, "audio: %s\n", SDL_GetError());
    return 0;
  }
  deviceOpen = 1;
  SDL_PauseAudioDevice(device, 0);
  return 1;
}

int AudioIsOpen() { return deviceOpen; }

void ResetAudio() {
  if (device) {
    // Closing waits for a callback that is running; none starts afterwards.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  for (Voice* v : voices) {
    if (!v) continue;
    delete[] v->raw;
    delete[] v->pcm;
    delete v;
  }
  Renew(audioState);
  AudioUseWideVectors(1);  // as at start: wide steps wherever the processor has them
}

bool AudioStateIsFresh() { return IsFresh(audioState); }

void AudioRender(float* out, int frames) {
  std::lock_guard<std::mutex> g(mixLock);
  while (frames > 0) {
    int n = std::min(frames, 1024);
    MixLocked(out, n);
    out += 2 * n;
    frames -= n;
  }
}

int AudioSetPrimaryFormat(int channels, uint32_t rate, int bits) {
  if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || rate < 100 || rate > 100000)
    return 0;
  primaryChannels = channels;
  primaryRate = rate;
  primaryBits = bits;
  return 1;
}

void AudioSetFocus(int active) {
  std::lock_guard<std::mutex> g(mixLock);
  focus = active != 0;
}

void AudioSetSource(void (*render)(float*, int)) {
  std::lock_guard<std::mutex> g(mixLock);
  extraSource = render;
}

void AudioLockMixer() { mixLock.lock(); }
void AudioUnlockMixer() { mixLock.unlock(); }

// ---- buffers --------------------------------------------------------------------------

int32_t AudioCreateBuffer(const void* format, uint32_t formatSize, uint32_t bytes, uint32_t flags,
                          SoundBuffer* out) {
  *out = 0;
  if (!deviceOpen) return DSERR_NODRIVER;
  Voice probe;
  if (!ParseFormat(static_cast<const uint8_t*>(format), formatSize, &probe)) return DSERR_BADFORMAT;
  if (bytes < static_cast<uint32_t>(probe.align) || bytes > 0x10000000u) return DSERR_INVALIDPARAM;
  Voice* v = new (std::nothrow) Voice(probe);
  if (!v) return DSERR_OUTOFMEMORY;
  v->bytes = bytes;
  v->frames = bytes / v->align;
  v->raw = new (std::nothrow) uint8_t[bytes];
  v->pcm = new (std::nothrow) float[(static_cast<size_t>(v->frames) + 1) * v->channels];
  if (!v->raw || !v->pcm) {
    delete[] v->raw;
    delete[] v->pcm;
    delete v;
    return DSERR_OUTOFMEMORY;
  }
  std::memset(v->raw, v->kind == kU8 ? 0x80 : 0, bytes);
  std::fill(v->pcm, v->pcm + (static_cast<size_t>(v->frames) + 1) * v->channels, 0.0f);
  v->flags = flags;
  v->freq = LimitFrequency(v->rate);
  std::lock_guard<std::mutex> g(mixLock);
  for (int i = 0; i < kMaxVoices; ++i) {
    if (!voices[i]) {
      voices[i] = v;
      voiceTop = std::max(voiceTop, i + 1);
      *out = i + 1;
      return DS_OK;
    }
  }
  delete[] v->raw;
  delete[] v->pcm;
  delete v;
  return DSERR_OUTOFMEMORY;
}

void AudioReleaseBuffer(SoundBuffer b) {
  Voice* v;
  {
    std::lock_guard<std::mutex> g(mixLock);
    v = Find(b);
    if (!v) return;
    voices[b - 1] = nullptr;
  }
  delete[] v->raw;
  delete[] v->pcm;
  delete v;
}

int32_t AudioLock(SoundBuffer b, uint32_t offset, uint32_t bytes, void** p1, uint32_t* n1,
                  void** p2, uint32_t* n2) {
  *p1 = *p2 = nullptr;
  *n1 = *n2 = 0;
  Voice* v = Find(b);
  if (!v || offset >= v->bytes || bytes == 0 || bytes > v->bytes) return DSERR_INVALIDPARAM;
  uint32_t first = std::min(bytes, v->bytes - offset);
  *p1 = v->raw + offset;
  *n1 = first;
  if (first < bytes) {
    *p2 = v->raw;
    *n2 = bytes - first;
  }
  return DS_OK;
}

int32_t AudioUnlock(SoundBuffer b, void* p1, uint32_t n1, void* p2, uint32_t n2) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v) return DSERR_INVALIDPARAM;
  void* parts[2] = {p1, p2};
  uint32_t sizes[2] = {n1, n2};
  for (int i = 0; i < 2; ++i) {
    if (!parts[i] || !sizes[i]) continue;
    uint8_t* p = static_cast<uint8_t*>(parts[i]);
    if (p < v->raw || p >= v->raw + v->bytes) return DSERR_INVALIDPARAM;
    uint32_t off = static_cast<uint32_t>(p - v->raw);
    uint32_t endByte = std::min(v->bytes, off + sizes[i]);
    uint32_t first = off / v->align;
    uint32_t last = std::min(v->frames, (endByte + v->align - 1) / v->align);
    Convert(v, first, last);
  }
  return DS_OK;
}

int32_t AudioPlay(SoundBuffer b, int loop) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v) return DSERR_INVALIDPARAM;
  if (!v->playing && (v->pos >> 32) >= v->frames) v->pos = 0;
  v->playing = true;
  v->loop = loop != 0;
  return DS_OK;
}

int32_t AudioStop(SoundBuffer b) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v) return DSERR_INVALIDPARAM;
  v->playing = false;
  return DS_OK;
}

int32_t AudioGetPosition(SoundBuffer b, uint32_t* position) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  *position = 0;
  if (!v) return DSERR_INVALIDPARAM;
  uint64_t f = v->pos >> 32;
  // A one-shot voice that ran out stands at its end; the ring position wraps to 0.
  if (f >= v->frames) f = v->loop ? f % v->frames : 0;
  *position = static_cast<uint32_t>(f * v->align);
  return DS_OK;
}

int32_t AudioSetPosition(SoundBuffer b, uint32_t position) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v) return DSERR_INVALIDPARAM;
  uint32_t f = position / v->align;
  if (f >= v->frames) return DSERR_INVALIDPARAM;
  v->pos = static_cast<uint64_t>(f) << 32;
  return DS_OK;
}

int32_t AudioGetStatus(SoundBuffer b, uint32_t* status) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  *status = 0;
  if (!v) return DSERR_INVALIDPARAM;
  if (v->playing) *status = DSBSTATUS_PLAYING | (v->loop ? DSBSTATUS_LOOPING : 0);
  return DS_OK;
}

int32_t AudioSetVolume(SoundBuffer b, int32_t volume) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v || volume < -10000 || volume > 0) return DSERR_INVALIDPARAM;
  v->volume = volume;
  UpdateGains(v);
  return DS_OK;
}

int32_t AudioSetPan(SoundBuffer b, int32_t pan) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v || pan < -10000 || pan > 10000) return DSERR_INVALIDPARAM;
  v->pan = pan;
  UpdateGains(v);
  return DS_OK;
}

int32_t AudioSetFrequency(SoundBuffer b, uint32_t hz) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  if (!v) return DSERR_INVALIDPARAM;
  if (hz == 0) hz = LimitFrequency(v->rate);
  if (hz < kMinFrequency || hz > kMaxFrequency) return DSERR_INVALIDPARAM;
  v->freq = hz;
  return DS_OK;
}

int32_t AudioGetFrequency(SoundBuffer b, uint32_t* hz) {
  std::lock_guard<std::mutex> g(mixLock);
  Voice* v = Find(b);
  *hz = 0;
  if (!v) return DSERR_INVALIDPARAM;
  *hz = v->freq;
  return DS_OK;
}

// ---- small services -------------------------------------------------------------------

void AudioBeep() {
  if (!deviceOpen) {
    std::fputs("\a", stderr);
    return;
  }
  if (!beepBuffer) {
    // 120 ms of a soft 880 Hz square wave, mono 16-bit at the mixer's rate.
    const uint8_t fmt[18] = {1, 0, 1, 0, 0x80, 0xBB, 0, 0, 0, 0x77, 1, 0, 2, 0, 16, 0, 0, 0};
    const uint32_t frames = kMixRate * 12 / 100;
    if (AudioCreateBuffer(fmt, sizeof fmt, frames * 2, DSBCAPS_GLOBALFOCUS, &beepBuffer) != DS_OK)
      return;
    void *p1, *p2;
    uint32_t n1, n2;
    AudioLock(beepBuffer, 0, frames * 2, &p1, &n1, &p2, &n2);
    int16_t* s = static_cast<int16_t*>(p1);
    for (uint32_t i = 0; i < frames; ++i) {
      int16_t level = (i * 880 * 2 / kMixRate) % 2 ? -6000 : 6000;
      s[i] = i + 480 < frames ? level : 0;
    }
    AudioUnlock(beepBuffer, p1, n1, p2, n2);
  }
  AudioStop(beepBuffer);
  AudioSetPosition(beepBuffer, 0);
  AudioPlay(beepBuffer, 0);
}

int AudioPlaySync(const void* format, uint32_t formatSize, const void* data, uint32_t bytes) {
  Voice probe;
  if (!ParseFormat(static_cast<const uint8_t*>(format), formatSize, &probe) || !data) return 0;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(probe.rate);
  want.format = probe.kind == kU8 ? AUDIO_U8 : probe.kind == kS16 ? AUDIO_S16LSB : AUDIO_F32LSB;
  want.channels = static_cast<Uint8>(probe.channels);
  want.samples = 1024;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!dev) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  uint32_t whole = bytes - bytes % probe.align;
  SDL_QueueAudio(dev, data, whole);
  SDL_PauseAudioDevice(dev, 0);
  // Wait for the queue to drain, bounded by the sound's length plus a margin.
  uint32_t ms = static_cast<uint32_t>(static_cast<uint64_t>(whole / probe.align) * 1000 / probe.rate);
  uint32_t start = SDL_GetTicks();
  while (SDL_GetQueuedAudioSize(dev) > 0 && SDL_GetTicks() - start < ms + 2000) SDL_Delay(5);
  SDL_Delay(static_cast<uint32_t>(1024 * 1000 / probe.rate) + 1);  // the last period
  SDL_CloseAudioDevice(dev);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 1;
}

}  // namespace plat
