// SPDX-License-Identifier: Zlib
// Each screen draws one family of effects over the landscape, animated by its frame count.
#include "demo_screens.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "demo_pictures.h"
#include "ko/draw.h"
#include "ko/math.h"
#include "ko/sound.h"
#include "ko/system.h"

namespace demo {

// Runs the tour from a table of screens, each with a draw function and, where needed, a leave
// function. GameFrame calls the current draw function once a frame over a freshly painted
// landscape, then adds one to screenFrame. The drawing functions take their animation from that
// counter, and several treat frame 0 as the cue to build or reset what they keep between frames.
// EnterScreen is the way to change screens, because it runs the leave function and sets the
// counter back to 0. MakePictures must have run before anything is drawn, since the effects use
// its image objects.
int32_t startScreen = 0;
int32_t currentScreen = 0;
int32_t screenFrame = 0;

namespace {

// A reference, not a copy: MakePictures fills the struct after start-up, and a copy taken here
// would miss the handles.
const Pictures& P = pictures;

// A caption under an effect.
void Label(int32_t x, int32_t y, const char* text) { koDraw::Print(x, y, text); }

// Swings smoothly from lo to hi and back once per period, beginning at lo whenever a screen is
// entered. Wave(180, 0, 100) gives 0 at frame 0, 100 at frame 90 and 0 again at 180. The cast
// drops the fraction, so hi shows only around the peak. period must not be zero.
int32_t Wave(int32_t period, int32_t lo, int32_t hi) {
  double t = 0.5 - 0.5 * koMath::Cos(screenFrame * 6.283185307179586 / period);
  return lo + static_cast<int32_t>((hi - lo) * t);
}

// Serves the blits that take just a position, an object and a source rectangle; those with further
// parameters are called directly. The caption sits 100 below the top, which leaves 4 pixels under
// the 96-pixel sprite.
void Sprite(int32_t x, int32_t y, int32_t (*blit)(int32_t, int32_t, int32_t, int32_t, int32_t,
                                                   int32_t, int32_t),
            const char* name) {
  blit(x, y, P.sprite, 0, 0, 96, 96);
  Label(x, y + 100, name);
}

void MixA() {
  Sprite(60, 120, koDraw::HalfBlit, "HalfBlit");
  // Wave yields whole numbers, so a fraction is made by running it to 100 and dividing: alpha
  // moves between 0 and 1 in steps of 0.01.
  float a = Wave(180, 0, 100) / 100.0f;
  koDraw::AlphaBlit(240, 120, a, P.sprite, 0, 0, 96, 96);
  Label(240, 220, "AlphaBlit (animated)");
  koDraw::AlphaBlitRGB(420, 120, 0.9f, 0.3f, 0.1f, P.sprite, 0, 0, 96, 96);
  Label(420, 220, "AlphaBlitRGB 0.9/0.3/0.1");
  koDraw::AlphaGradientBlit(60, 300, 0.0f, 0.0f, 0.0f, 0, 0, 4, P.strip, 0, 0, 160, 120);
  Label(60, 424, "AlphaGradientBlit rows");
  koDraw::AlphaGradientBlit(300, 300, 0.0f, 0.0f, 0.0f, 1, 0, 3, P.strip, 0, 0, 160, 120);
  Label(300, 424, "AlphaGradientBlit columns");
}

void MixB() {
  int32_t level = Wave(150, 0, 31);
  koDraw::FadeBlit(60, 120, level, P.sprite, 0, 0, 96, 96);
  Label(60, 220, "FadeBlit (animated)");
  // Green and blue run against each other and add up to 31: at level 10 they are 10 and 21, while
  // red stays at 31.
  koDraw::FadeBlitRGB(240, 120, 31, level, 31 - level, P.sprite, 0, 0, 96, 96);
  Label(240, 220, "FadeBlitRGB");
  koDraw::FadeGradientBlit(420, 120, 0, 0, 0, 0, 10, 4, P.strip, 0, 0, 160, 120);
  Label(420, 244, "FadeGradientBlit");
  koDraw::AddBlit(60, 300, P.sprite, 0, 0, 96, 96);
  Label(60, 400, "AddBlit");
  koDraw::AddBlitLevel(240, 300, Wave(120, 0, 100) / 100.0f, P.sprite, 0, 0, 96, 96);
  Label(240, 400, "AddBlitLevel (animated)");
  Sprite(420, 300, koDraw::SubtractBlit, "SubtractBlit");
}

void MixC() {
  koDraw::DarkBlit(40, 120, Wave(120, 0, 31), P.sprite, 0, 0, 96, 96);
  Label(40, 220, "DarkBlit");
  koDraw::DarkBlitRGB(190, 120, 31, 12, 4, P.sprite, 0, 0, 96, 96);
  Label(190, 220, "DarkBlitRGB");
  koDraw::ChannelBlit(340, 120, 1, 0, 1, P.sprite, 0, 0, 96, 96);
  Label(340, 220, "ChannelBlit R+B");
  koDraw::ScaleColorBlitRGB(490, 120, 0.3f, 0.9f, 0.6f, P.sprite, 0, 0, 96, 96);
  Label(490, 220, "ScaleColorBlitRGB");
  Sprite(640, 120, koDraw::GrayBlit, "GrayBlit");
  Sprite(40, 300, koDraw::SmoothEdgeBlit, "SmoothEdgeBlit");
  koDraw::ScaleColorBlit(590, 300, Wave(150, 20, 100) / 100.0f, P.sprite, 0, 0, 96, 96);
  Label(590, 400, "ScaleColorBlit (animated)");
  koDraw::BlurBlit(190, 300, Wave(90, 1, 8), P.sprite, 0, 0, 96, 96);
  Label(190, 400, "BlurBlit (size animated)");
  // Lays down a 200 x 150 piece of the landscape, the size of the ripple map that is then applied
  // at the same position.
  koDraw::DrawSolid(340, 290, P.backdrop, 300, 300, 500, 450);
  koDraw::DisplaceBlit(340, 290, Wave(200, 0, 100) / 100.0f, P.ripples, 0, 0, 200, 150);
  Label(340, 444, "DisplaceBlit");
}

void Geometry() {
  // Holds each mode for 40 frames: frames 0-39 show mode 0, 40-79 mode 1, and frame 160 starts
  // over.
  koDraw::FlipBlit(40, 110, (screenFrame / 40) % 4, P.sprite, 0, 0, 96, 96);
  Label(40, 210, "FlipBlit (modes 0-3)");
  koDraw::LineBlit(180, 110, 3, P.strip, 0, 0, 160, 120);
  Label(180, 234, "LineBlit n=3");
  koDraw::JitterBlit(380, 110, 6, P.strip, 0, 0, 160, 120);
  Label(380, 234, "JitterBlit");
  koDraw::RollBlit(580, 110, 1, 40.0f, P.strip, 0, 0, 160, 120);
  Label(580, 234, "RollBlit");
  koDraw::RippleBlit(40, 300, Wave(120, 0, 30), 12, 1, 1.0f, 0.2f, P.strip, 0, 0, 160, 120);
  Label(40, 460, "RippleBlit");
  // The direction argument changes every 60 frames: 2 for frames 0-59, 0 for 60-119.
  koDraw::SmearBlit(300, 300, (screenFrame / 60) % 2 ? 0 : 2, Wave(100, 10, 90), P.sprite, 0, 0,
                    96, 96);
  Label(300, 460, "SmearBlit right/down");
  koDraw::InvertRect(600, 320, 720, 420);
  Label(600, 430, "InvertRect");
}

void Rotations() {
  // Two degrees a frame, so a full turn takes 180 frames and the angle stays within 0 to 358.
  int32_t angle = (screenFrame * 2) % 360;
  koDraw::RotateBlit(30, 100, 190, 260, angle, P.sprite, 0, 0, 96, 96);
  Label(30, 264, "RotateBlit");
  koDraw::RotateTileBlit(220, 100, 380, 260, angle, P.sprite, 0, 0, 96, 96);
  Label(220, 264, "RotateTileBlit");
  koDraw::RotateZoomBlit(410, 100, 570, 260, angle, Wave(160, 50, 150) / 100.0f, P.sprite, 0, 0,
                         96, 96);
  Label(410, 264, "RotateZoomBlit");
  // Turns against the other pictures. The extra 1 keeps the angle below 360: angle 0 gives 359,
  // and 358 gives 1.
  koDraw::RotateZoomTileBlit(600, 100, 760, 260, 360 - angle - 1, 0.6f, P.texture, 0, 0, 256,
                             256);
  Label(600, 264, "RotateZoomTileBlit");
  koDraw::FloorBlit(30, 320, 770, 560, angle, 0.4f, 0.01f, 0.4f, 0.01f, 1.0f, 0.9f, 0.8f,
                    P.texture, 0, 0, 256, 256);
  Label(30, 564, "FloorBlit: the zoom grows row by row");
}

// Puts the landscape back in one rectangle of the screen.
void Restore(int32_t l, int32_t t, int32_t r, int32_t b) {
  // Source and target use the same coordinates, so the patch joins the landscape around it without
  // a seam.
  koDraw::DrawSolid(l, t, P.backdrop, l, t, r, b);
}

void Filters() {
  // The smears and blurs build up over the frames (this screen keeps its picture); every
  // few seconds their regions start again from a picture with sprites in it.
  if (screenFrame % 300 == 0) {
    // Frame 0 passes the test too, which matters on entry: GameFrame does not clear for this
    // screen, so the previous screen's picture would otherwise remain.
    Restore(0, 0, 800, 600);
    for (int32_t x : {50, 240, 430, 630}) {
      koDraw::Draw(x, 150, P.sprite, 0, 0, 96, 96);
      koDraw::Draw(x + 20, 230, P.strip, 0, 0, 100, 50);
    }
  }
  koDraw::RiseFilter(20, 100, 180, 200);
  koDraw::RiseFadeFilter(1, 0, 0, 210, 100, 180, 200);
  koDraw::BlurFilter(400, 100, 180, 200);
  koDraw::BlurFadeFilter(0, 0, 1, 590, 100, 190, 200);
  // These start from the landscape every frame.
  Restore(0, 320, 800, 600);
  koDraw::MosaicCircleFilter(110, 440, 90, Wave(120, 2, 12));
  koDraw::NoiseFilter(2, 220, 340, 170, 190);
  koDraw::NoiseFilterRGB(0, 1, 0, 3, 400, 340, 170, 190);
  koDraw::Zoom2Filter(590, 340, 95, 50, 0);
  // The last argument alternates between 0 and 1 every 60 frames.
  koDraw::Zoom4Filter(590, 450, 48, 22, screenFrame / 60 % 2);
  Label(20, 304, "RiseFilter");
  Label(210, 304, "RiseFadeFilter (red fades)");
  Label(400, 304, "BlurFilter");
  Label(590, 304, "BlurFadeFilter (blue fades)");
  Label(20, 544, "MosaicCircleFilter");
  Label(220, 544, "NoiseFilter shift 2");
  Label(400, 544, "NoiseFilterRGB green");
  Label(590, 544, "Zoom2Filter / Zoom4Filter");
}

void Glow() {
  // Blacks out the screen from y = 80 down, leaving the landscape behind the title line.
  koDraw::FillColor(0, 80, 800, 600, 0);
  koDraw::GlowBlit(120, 200, 1, 1, 1, 0xFF, 1, P.sprite, 0, 0, 96, 96);
  Label(120, 380, "GlowBlit all rays");
  koDraw::GlowBlit(460, 260, 0, 2, 3, 0x40 | 0x20 | 0x80, 1, P.sprite, 0, 0, 96, 96);
  Label(460, 380, "GlowBlit upward");
}

void Tunnel() {
  // Built once on entry and drawn from on every later frame. The first two sizes match the 256 x
  // 256 texture; the 640 x 440 view placed at (80, 110) ends at (720, 550), inside the screen.
  if (screenFrame == 0) koDraw::BuildTunnel(256, 256, 640, 440, -1, -1, -1, 0, 0, 0);
  koDraw::DrawTunnel(80, 110, screenFrame * 2, screenFrame * 5, P.texture);
  Label(80, 556, "BuildTunnel / DrawTunnel: shape 0, depth 0");
}

void Curtain() {
  // Alternating opening and closing, through the nine patterns.
  static int32_t pattern = 0, opening = 1;
  // The statics outlive a visit, so frame 0 resets them; otherwise a second visit would resume in
  // the middle of the sequence.
  if (screenFrame == 0) pattern = 0, opening = 1;
  // Both states count as no curtain in motion, so the next one starts. The pattern advances only
  // before an opening, so each pattern opens and then closes: 1, 1, 2, 2 and so on, with 9
  // followed by 1.
  if (koDraw::clipEffectState == 0 || koDraw::clipEffectState == -1) {
    if (opening) pattern = pattern % 9 + 1;
    koDraw::StartClipCurtain(opening ? 0 : 1, pattern, 480.0f, 60);
    opening = !opening;
  }
  // Advanced before the tiled sprites are drawn, so that they appear under this frame's clipping.
  koDraw::UpdateClipCurtain();
  koDraw::DrawTiled(60.0f, 30.0f, P.sprite, 0, 0, 96, 96);
  char text[80];
  std::snprintf(text, sizeof text, "StartClipCurtain pattern %d, %s", koDraw::curtainPattern,
                koDraw::curtainDirection == 0 ? "opening" : "closing");
  Label(20, 560, text);
}

void LeaveCurtain() {
  // Leaving in mid-curtain would keep the narrowed clip rectangle and cut off the following
  // screens. The saved rectangle is copied back only when the state is not 0, that is, when a
  // curtain has been started and not yet finished.
  if (koDraw::clipEffectState != 0) koDraw::clipRect = koDraw::savedClipRect;
  koDraw::clipEffectState = 0;
}

// Every 70 frames a transition closes the picture, and the next call opens it again. The first
// starts at frame 69 with type 0, the second at frame 139 with type 1; after type 12 comes 0.
void Transitions() {
  static int32_t type = -1, closing = 0;  // the first one is the tile wipe, type 0
  if (screenFrame == 0) type = -1, closing = 0;
  if (closing) {  // the closing steps have run; the same scene opens again
    closing = 0;
    koDraw::OpenTransition();
  } else if (screenFrame % 70 == 69) {
    type = (type + 1) % 13;
    koDraw::transitionType = type;
    koDraw::transitionSteps = 10;
    // The picture the effects bring in: the tunnel texture tiled over the screen.
    for (int32_t ty = 0; ty < 600; ty += 256)
      for (int32_t tx = 0; tx < 800; tx += 256)
        koDraw::DrawSolidTo(koDraw::kScreenObject, tx, ty, P.texture, 0, 0, 256, 256);
    // GameSetup made 1 the current scene, so the transition leads back into the same scene.
    koSystem::pendingScene = 1;
    koDraw::CloseTransition();
    closing = 1;
  }
  koDraw::DrawRowBlocks(300, 200, 1 + screenFrame % 12, P.strip, 0, 0, 160, 120);
  char text[64];
  // Until the first transition type is still -1, and the caption shows the coming type 0 instead.
  std::snprintf(text, sizeof text, "Screen transitions: type %d of 0-12", type < 0 ? 0 : type);
  Label(20, 560, text);
}

void Shapes() {
  koDraw::Box(40, 110, 240, 260, 0x3060C0, 0xFFFFFF, 3);
  koDraw::Line(280, 110, 480, 260, 0x00FFFF, 5);
  koDraw::Line(280, 260, 480, 110, 0xFF8040, 1);
  const koDraw::Point bez[] = {{520, 250}, {560, 60}, {700, 320}, {760, 120}};
  koDraw::Bezier(bez, 4, 0xFFFFFF, 2);
  // The points name every second tip of the star, so the edges cross in the middle. The count
  // passed to Polygon must match the array, as with the Bezier points above.
  const koDraw::Point star[] = {{400, 300}, {460, 480}, {300, 370}, {500, 370}, {340, 480}};
  koDraw::Polygon(star, 5, 0x40FFFF, 0x802020, 2, 1);
  Label(40, 270, "Box");
  Label(280, 270, "Line");
  Label(520, 270, "Bezier");
  Label(300, 500, "Polygon, hatched");
}

// Shared by the typewriter and the smooth screen. The line feed is the one fixed break; the other
// breaks depend on the width given to the layout.
const char* const kMessage =
    KO_CP932("ko ライブラリのテキスト表示です。一文字ずつ現れるタイプライター表示と、"
    "二倍の大きさで描いて縮める滑らかな表示があります。行末では「、」や「。」が"
    "はみ出して残り、長い行は自動で折り返されます。\n"
    "Latin text wraps too, and a line feed starts a new line.");

void Typewriter() {
  // A new reveal every few seconds; the message is laid out once into the Font object.
  if (screenFrame % 420 == 0) {
    // Font and colours are set before PrepareText, which lays out the message with them. As 420 is
    // divisible by itself and 0, entering the screen starts a fresh reveal, and at 60 frames a
    // second another follows after 7 seconds.
    koDraw::SetFont(1, 24, 0, 400, 0, 0);
    koDraw::SetTextColors(0xFFFFFF, 0x402010, 1);
    koDraw::PrepareText(60, 110, 740, 420, kMessage, 4 | koDraw::kTextShadow);
    koDraw::EndText();
  }
  // The landscape is repainted each frame, so the panel is too, and before the text so that it
  // lies beneath the letters.
  koDraw::HalfTone(40, 96, 760, 440, 0);
  Label(60, 460, "PrepareText + RevealText: the typewriter, one character every 40 ms");
  koDraw::RevealText(0.04f);
}

// Both halves use the same message, size 26, colours and width of 680, so the visible difference
// comes from the smoothing. The buffer font and the plain font are set separately, each before its
// own layout call.
void Smooth() {
  koDraw::HalfTone(40, 96, 760, 300, 0);
  koDraw::SetBufferFont(0, 26);
  koDraw::SetTextColors(0xE0F0FF, 0x000000, 1);
  koDraw::LayoutSmoothText(60, 110, 740, 300, kMessage, 2);
  koDraw::EndBufferText();
  koDraw::SetFont(0, 26, 0, 400, 0, 0);
  koDraw::SetTextColors(0xE0F0FF, 0x000000, 1);
  koDraw::LayoutText(60, 330, 740, 560, kMessage, 2);
  koDraw::EndText();
  Label(60, 304, "LayoutSmoothText: drawn at twice the size and reduced");
  Label(60, 564, "LayoutText: the plain layout, for comparison");
}

#ifndef KODEMO_DATA
#define KODEMO_DATA ""
#endif

// The build writes the demo's sounds beside the program; installed, they lie in the tools'
// data folder, KODEMO_DATA from the program's folder. Names the library loads are relative to
// that folder.
std::string SoundFolder() {
  // The error code overloads keep a failed lookup from throwing; in that case the data folder is
  // used.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && std::filesystem::exists(exe.parent_path() / "chime.wav", ec)) return "";
  return KODEMO_DATA;
}

// The demo's sounds, loaded on first use.
int32_t chime = -1, blip = -1;
// Set before loading, so files or a device that fail are not tried again on every frame. The
// objects stay loaded for later visits, and a negative handle makes the code skip that sound.
bool soundsTried = false;
std::string soundFolder;

void Sounds() {
  if (!soundsTried) {
    soundsTried = true;
    soundFolder = SoundFolder();
    chime = koSound::LoadObject((soundFolder + "chime.wav").c_str(), 4);
    blip = koSound::LoadObject((soundFolder + "blip.wav").c_str(), 2);
  }
  if (screenFrame == 0) koSound::PlayMidi((soundFolder + "tune.mid").c_str(), 1);
  static const int32_t pans[] = {-30, 0, 30, 0};
  static const int32_t pitches[] = {0, 60, -60, 120};
  // A beat lasts 45 frames, 0.75 s at 60 a second, and step picks one of four pan and pitch pairs.
  // Every third beat plays the echo instead: frame 90 is beat 2, the first of these.
  const int32_t beat = screenFrame / 45, step = beat % 4;
  if (screenFrame % 45 == 0 && chime >= 0) {
    if (beat % 3 == 2) {
      // An earlier beat may have left the chime panned or retuned, so both are reset before the
      // echo.
      koSound::ResetPan(chime, -1);
      koSound::ResetFrequency(chime, -1);
      koSound::Play(chime, -2);  // starts the echo
    } else {
      koSound::SetPan(chime, pans[step], -2);
      koSound::SetFrequency(chime, pitches[step], -2);
      koSound::Play(chime, -1);
    }
  }
  // Halfway between two chimes, so the sounds alternate.
  if (screenFrame % 45 == 22 && blip >= 0) koSound::Play(blip, -1);
  // Called every frame, not just on the beat, because the repeats fall due in between. Three at
  // 200 ms take 600 ms and end before the next beat at 750 ms.
  if (chime >= 0) koSound::Echo(chime, 200, 3, 8);
  // A picture of the stereo field: the chime's pan as a marker.
  koDraw::HalfTone(100, 200, 700, 300, 0);
  // Nine pixels per dB around the centre at 400: -30 puts the marker at 130 and 30 at 670, inside
  // the panel from 100 to 700.
  const int32_t markX = 400 + pans[step] * 9;
  koDraw::FillColor(markX - 8, 210, markX + 8, 290, 0xFFE0);
  char text[160];
  std::snprintf(text, sizeof text,
                "Chime: pan %+d dB, frequency %+d Hz%s   MIDI tune looping   (%s)",
                beat % 3 == 2 ? 0 : pans[step], beat % 3 == 2 ? 0 : pitches[step] * 100,
                beat % 3 == 2 ? ", echo 200 ms x 3" : "",
                chime >= 0 ? "sound device open" : "no sound device or files");
  Label(100, 320, text);
  Label(100, 180, "left                              centre                              right");
}

// Stops the looping tune and any sound still playing, which would otherwise carry on into the next
// screen. The sound objects are kept.
void LeaveSounds() {
  koSound::StopMidi();
  if (chime >= 0) koSound::Stop(chime, -1);
  if (blip >= 0) koSound::Stop(blip, -1);
}

}  // namespace

// The order fixes the numbers that --screen and the arrow keys use. Filters alone sets the last
// field, which makes GameFrame skip clearing and repainting.
const ScreenEntry screens[] = {
    {"Colour mixing: half, alpha, graded alpha", MixA, nullptr},
    {"Colour mixing: fades, add, subtract", MixB, nullptr},
    {"Colour mixing: dark, channels, scale, grey, smoothing, blur, displacement", MixC, nullptr},
    {"Geometric blits: flip, rows, drum, ripple, smear, invert", Geometry, nullptr},
    {"Rotations and the floor", Rotations, nullptr},
    {"Screen filters", Filters, nullptr, true},
    {"Glow", Glow, nullptr},
    {"Tunnel", Tunnel, nullptr},
    {"Clip curtain", Curtain, LeaveCurtain},
    {"Screen transitions", Transitions, nullptr},
    {"Shapes", Shapes, nullptr},
    {"Text layout: typewriter", Typewriter, nullptr},
    {"Text layout: smooth and plain", Smooth, nullptr},
    {"Sounds: pan, frequency, echo, and a looping MIDI tune", Sounds, LeaveSounds},
};
const int32_t screenCount = sizeof screens / sizeof screens[0];

// The old screen's leave function must run before the index changes. Adding the count between the
// two remainders handles negative indexes: with 14 screens, -1 becomes 13, and 14 becomes 0. At
// set-up the current screen is 0, which has no leave function, so nothing is undone.
void EnterScreen(int32_t index) {
  if (screens[currentScreen].leave) screens[currentScreen].leave();
  currentScreen = ((index % screenCount) + screenCount) % screenCount;
  screenFrame = 0;
}

}  // namespace demo
