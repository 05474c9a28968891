// SPDX-License-Identifier: Zlib
// koDraw as programs use it: the screen, the 512 numbered image objects, image packs and the
// capture, clipped blits and fills, present and transitions, shapes, text and its layouts,
// the frames-per-second line, the pixel format and effect tables, and the effect blitters.
// Texts and names are CP932 bytes; colours 0x00BBGGRR; rectangles right and bottom exclusive.
#pragma once
#include <cstdint>

#include "ko/cp932.h"
#include "ko/types.h"

namespace koDraw {

// ---- screen --------------------------------------------------------------------------------

// Internal objects created by Screen at screen size, keyed on black.
enum : int32_t { kBufferObject = 0, kScreenObject = 1, kFontObject = 2, kFontBufferObject = 3 };

extern int32_t& directDraw;              // 1 while the display device is set up
extern int32_t& clipper;                 // 1 while the window-mode clipper exists
extern int32_t &screenWidth, &screenHeight;
extern int32_t& requestedDepth;          // 16 at start; window mode takes the desktop's
extern int32_t &fallbackDepth1, &fallbackDepth2;
extern int32_t& hardwareDevice;
extern Rect& presentSourceRect;
extern int32_t& backBufferDC;            // 1 between OpenBackDC and CloseBackDC

// 1 on success, 0 after an error box; width -1 takes the window's size.
int32_t Screen(int32_t width, int32_t height, int32_t mode);
// Called once by the shutdown.
void Release();
int32_t CheckDepth(const char* settingsName);
void SetDepth(int32_t depth, int32_t fallback1, int32_t fallback2);
int32_t DesktopBits();
int32_t IsWindowed();
// A drawing context on the back buffer kept open between the two calls; each returns 0 on
// success, CloseBackDC a failure value (DDERR_INVALIDPARAMS) when no context is open.
int32_t OpenBackDC();
int32_t CloseBackDC();

// Whole back-buffer lock for the software blitters: 1 with memory and pitch, else 0.
int32_t LockBackBuffer(uint16_t** memory, int32_t* pitch);
void UnlockBackBuffer();

// ---- image objects -------------------------------------------------------------------------

constexpr int32_t kImageObjectCount = 512;
constexpr int32_t kFirstUserObject = 4;  // 0 to 3 are the internal objects

// Key chosen for every new object: keyColor, or its own top-left pixel while keyFromCorner.
extern int32_t& keyColor;
extern int32_t& keyFromCorner;

// Object numbers; 0 after an error box.
int32_t LoadObject(const char* name, int32_t placement);
int32_t CreateObject(int32_t width, int32_t height, int32_t placement);
int32_t SwapObject(const char* name, int32_t object, int32_t placement);
void ReleaseObject(int32_t object);
// Called by any drawing operation that was answered DDERR_SURFACELOST.
void RestoreSurfaces();

void SetKeyColor(int32_t color);
void SetKeyFromCorner();
int32_t SetObjectKeyColor(int32_t object, int32_t color);
int32_t SetObjectKeyFromCorner(int32_t object);
int32_t CopyColorKey(int32_t destination, int32_t source);

// Whole-surface locks for the software blitters: 1 with memory and pitch (bytes), else 0.
int32_t LockObject(int32_t object, uint16_t** memory, int32_t* pitch);
void UnlockObject(int32_t object);

// ---- image packs ---------------------------------------------------------------------------

// Program folder + the name given to SelectPack; empty until then.
extern char (&packPath)[512];

void SelectPack(const char* name);
// A new object from the pack entry of that name (any letter case), or 0 after an error box.
int32_t LoadPack(const char* name, int32_t placement);
// The same picture read into an existing object, which keeps its number; 0 after an error box.
int32_t SwapPack(const char* name, int32_t object, int32_t placement);
// Appends every *.BMP of folder (relative to the program folder) to packName; fresh deletes
// the pack first. Whatever the display's depth: 1, a BMP that cannot be read skipped after
// its box; 0 after the box naming a pack that cannot be written.
int32_t Convert(const char* packName, const char* folder, int32_t fresh);

// ---- capture -------------------------------------------------------------------------------

// name is relative to the program's folder; 1, or 0 when the back buffer cannot be locked.
int32_t SaveBitmap(const char* name, int32_t width, int32_t height);

// ---- clip, blits and fills -----------------------------------------------------------------

// The drawing rectangle every fast blit clips against; right and bottom exclusive.
extern Rect& clipRect;

void SetClip(int32_t left, int32_t top, int32_t right, int32_t bottom);

// Fast blits of an object's rectangle (left, top, right, bottom) to (x, y), clipped to clipRect.
void Draw(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
          int32_t bottom);
void DrawSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
               int32_t bottom);
void DrawTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
            int32_t top, int32_t right, int32_t bottom);
void DrawSolidTo(int32_t destination, int32_t x, int32_t y, int32_t object, int32_t left,
                 int32_t top, int32_t right, int32_t bottom);
// Back-buffer rectangle into the object at (0, 0), unclipped and unkeyed.
void GrabScreen(int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);

// Fills; each returns the platform result (0 on success).
int32_t Clear();
int32_t ClearObject(int32_t object);
int32_t FillBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FrameBlack(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ClearWhite();
int32_t FillWhite(int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FillColor(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel);

// 50 % blend of a back-buffer rectangle (clamped to clipRect) with a pixel value; 0 when
// the back buffer cannot be locked.
int32_t HalfTone(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t pixel);

// The source rectangle scaled to width x height at (x, y), keyed or solid.
void DrawStretch(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, int32_t width, int32_t height);
void DrawStretchSolid(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                      int32_t right, int32_t bottom, int32_t width, int32_t height);

// ---- present, transitions, scroll view -----------------------------------------------------

extern int32_t& transitionStep;      // 0 none, else the step the next present draws (1..10)
extern int32_t& transitionDirection;  // +1 closing, -1 opening, 0 none; read by the main loop
extern int32_t& transitionType;      // 0 tile wipe, 1..12 effects from the Screen object
extern int32_t& transitionSteps;     // divisor of effects 2 to 12
extern int32_t& wipeImage;           // object of the 640 x 48 wipe strip

extern int32_t& scrollViewActive;    // while 1 the window procedure fills scrollViewKey
extern int32_t& scrollViewKey;
extern int32_t &scrollPanelImage, &scrollTileImage;
extern int32_t& scrollPanelHeight;
extern float& scrollPosition;
extern float &scrollTileOffsetX, &scrollTileOffsetY;

// Called at the end of every frame and for each step of a closing transition.
void Present();
void CloseTransition();
void OpenTransition();
int32_t LoadWipeImage(const char* name);
void LoadScrollView(const char* panelName, const char* tileName, int32_t panelHeight);
void ToggleScrollView();

// ---- shapes --------------------------------------------------------------------------------


// Outside the back buffer the colour reads as 0xFFFFFFFF (255, 255, 255).
void ReadPixel(int32_t x, int32_t y, int32_t* red, int32_t* green, int32_t* blue);
int32_t WritePixel(int32_t x, int32_t y, uint32_t color);
// The end point is left out.
int32_t Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color, int32_t width);
int32_t Box(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t fillColor,
            uint32_t lineColor, int32_t width);
// count = 1 + 3 x curves.
int32_t Bezier(const Point* points, int32_t count, uint32_t color, int32_t width);
// fillMode 0 outline only, 2 diagonal-cross hatch on a transparent background, other values
// the hatch on backColor.
int32_t Polygon(const Point* points, int32_t count, uint32_t color, uint32_t backColor,
                int32_t width, int32_t fillMode);

// ---- text ----------------------------------------------------------------------------------

struct FontListEntry {
  char faceName[32];  // empty in an unused entry
  int32_t kind;       // -1 unused, 1 Shift-JIS (charset 128), 3 symbol (charset 2), 2 other
  uint8_t charSet;
  bool operator==(const FontListEntry&) const = default;
};

constexpr int32_t kFontListSize = 200;
extern FontListEntry (&fontList)[kFontListSize];
extern int32_t& fontCount;

extern int32_t& fontHeight;  // the height last written into fontRecord

// Where the one text context is open.
enum : int32_t { kTextClosed = 0, kTextOnBackBuffer = 1, kTextOnFontObject = 2, kTextOnFontBuffer = 3 };
extern int32_t& textContextOn;

extern uint32_t &textColor, &textBackColor;  // 0x00BBGGRR, as last set
extern Rect& textBoxRect;            // last given to PutTextBox
extern Rect& measureRect;            // last given to (and widened by) MeasureTextBox

// face: 0 "標準明朝", 1 "標準ゴシック", other keeps the face name. Opens the text context on
// the back buffer; close it with EndText.
void SetFont(int32_t face, int32_t height, int32_t angle, int32_t weight, int32_t italic, int32_t underline);
void SetFontName(const char* face, int32_t height, int32_t angle, int32_t weight, int32_t italic,
                 int32_t underline);
void SetTextColors(uint32_t color, uint32_t backColor, int32_t transparent);
void PutText(int32_t x, int32_t y, const char* text);
// align 0 left, 1 centre, 2 right; any other value draws nothing.
void PutTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t align);
// The height the wrapped text needs at the rectangle's width; draws nothing.
int32_t MeasureTextBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text);
void EndText();

// Double-size font for the smooth layout, with the context open on the Font buffer object.
void SetBufferFont(int32_t face, int32_t size);
void SetBufferFontName(const char* face, int32_t size);
void EndBufferText();

// One-shot text in the standard style: white 12-pixel Gothic on dark-blue opaque cells.
void Print(int32_t x, int32_t y, const char* text);
// printf formatting into 260 bytes (a longer result is cut), then as Print.
void Printf(int32_t x, int32_t y, const char* format, ...) __attribute__((format(printf, 3, 4)));

// ---- layout --------------------------------------------------------------------------------

struct TextRect {
  int32_t left, top, right, bottom;
  bool operator==(const TextRect&) const = default;
};

constexpr int32_t kTextRectCount = 3200;
// Entry 0 is the message's box; entries 1.. are the characters in layout order.
extern TextRect (&textRects)[kTextRectCount];
extern int32_t& textRectCount;  // next free entry
extern int32_t& revealCount;
extern float& revealTimer;
extern int32_t& textAutoCopy;  // 1: a layout ends by copying the message onto the back buffer

constexpr int32_t kHangingCharCount = 15;
extern const char* const hangingChars[kHangingCharCount];

// Layout flags beside the extra line spacing in bits 0-7.
enum : int32_t { kTextShadow = 0x100, kTextThickX = 0x200, kTextThickY = 0x400 };

// Called with the text context open on the back buffer; leaves it open there again.
void LayoutText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags);
// Lays the message out without showing it.
void PrepareText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text, int32_t flags);
// Once per frame after the frame's drawing: 1 when the whole message is shown.
int32_t RevealText(float interval);

// ---- smooth layout -------------------------------------------------------------------------

// Called with the text context open on the Font buffer object; leaves it open there.
void LayoutSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                      int32_t flags);
void PrepareSmoothText(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text,
                       int32_t flags);
// Reduces the Font buffer's (sl, st)-(sr, sb) to half size at (dx, dy) of the Font object;
// 1, or 0 when a surface could not be locked.
int32_t ShrinkText(int32_t dx, int32_t dy, int32_t sl, int32_t st, int32_t sr, int32_t sb);

// ---- frames per second ---------------------------------------------------------------------

extern int32_t& fpsFrames;   // 0..999 in the current window
extern uint32_t& fpsNextTime;  // clock reading that closes the window
extern float &fps, &fpsMax, &fpsMin;
extern char (&fpsText)[64];

// Counts one frame and draws the line at (0, 0) in the standard style; once per frame.
void ShowFps();

// ---- pixel format and effect tables -------------------------------------------------------

struct PixelFormat {
  uint32_t redMask, greenMask, blueMask;
  uint16_t redShift, greenShift, blueShift;
  uint32_t redMax, greenMax, blueMax;
  uint16_t red5Shift, green5Shift, blue5Shift;
  uint32_t halfMask;   // clears the bits a one-bit right shift moves across channels
  uint32_t halfMask2;  // the same for two pixels held in one 32-bit word
  uint32_t whitePixel;
  bool operator==(const PixelFormat&) const = default;
};

extern PixelFormat& pixelFormat;
// 1 when stretched blits go through the surface stretch (always so here).
extern int32_t& stretchSupported;

// Effect tables; channel index 0 red, 1 green, 2 blue; "placed" values sit in the top five
// bits of their channel. All but sineTable stay zero unless the desktop reports 16 bits.
extern int32_t (&sineTable)[450];                // trunc(sin(i degrees) * 360)
extern uint8_t (&pixelComponents)[65536][3];     // 5-bit r, g, b of a 16-bit pixel
extern uint16_t (&crossFadeTable)[3][32][32][32];  // max(b-a,0) + max(c+a-31,0), placed
extern uint16_t (&fadeAddTable)[3][32][32][32];  // min(max(b-a,0) + c, 31), placed
extern uint16_t (&subtractTable)[3][32][32];     // max(b-c, 0), placed
extern uint16_t (&greyTable)[94];                // s / 3
extern uint8_t (&noiseTable)[10000];             // rand() % 3, in index order

// ---- row effects ---------------------------------------------------------------------------

extern float& wavePhase;
extern int32_t& waveSign;
extern float &tileOffsetX, &tileOffsetY;
extern float &scrollPhase, &scrollRow;
extern float &bandPhase, &bandRow;

void DrawWave(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
              int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom,
              int32_t alternate);
void DrawTiled(float speedX, float speedY, int32_t object, int32_t left, int32_t top,
               int32_t right, int32_t bottom);
void DrawWaveScroll(int32_t x, int32_t y, int32_t amplitude, int32_t period, float speed,
                    float scrollSpeed, int32_t object, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
void DrawWaveTiled(int32_t bandTop, int32_t bandBottom, int32_t amplitude, int32_t period,
                   float speed, float scrollSpeed, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
void DrawRowBlocks(int32_t x, int32_t y, int32_t step, int32_t object, int32_t left,
                   int32_t top, int32_t right, int32_t bottom);

// ---- colour-mixing blits -------------------------------------------------------------------

// 50 % mix through the half-tone mask.
int32_t HalfBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
// a of the source, 1 - a of the back buffer, per native channel, truncated.
int32_t AlphaBlit(int32_t x, int32_t y, float a, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom);
int32_t AlphaBlitRGB(int32_t x, int32_t y, float aR, float aG, float aB, int32_t object,
                     int32_t left, int32_t top, int32_t right, int32_t bottom);
// Alphas growing one 1/32 notch every step positions past start, along rows (direction 0)
// or down the columns (any other direction).
int32_t AlphaGradientBlit(int32_t x, int32_t y, float aR, float aG, float aB, int32_t direction,
                          int32_t start, int32_t step, int32_t object, int32_t left, int32_t top,
                          int32_t right, int32_t bottom);
// Cross-fade through dark: level 31 shows the source, 0 the back buffer.
int32_t FadeBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
int32_t FadeBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t FadeGradientBlit(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                         int32_t direction, int32_t start, int32_t step, int32_t object,
                         int32_t left, int32_t top, int32_t right, int32_t bottom);
// Additive blend of 5-bit components, saturating at 31.
int32_t AddBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                int32_t bottom);
int32_t AddBlitLevel(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom);
// Every channel of the back buffer darkened by the source's red component.
int32_t SubtractBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                     int32_t right, int32_t bottom);
// The source darkened by 31 - level; the back buffer is not read.
int32_t DarkBlit(int32_t x, int32_t y, int32_t level, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
int32_t DarkBlitRGB(int32_t x, int32_t y, int32_t levelR, int32_t levelG, int32_t levelB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The source with only the flagged channels kept.
int32_t ChannelBlit(int32_t x, int32_t y, int32_t keepR, int32_t keepG, int32_t keepB,
                    int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Native channels of the source scaled by f (0 to 1) and truncated.
int32_t ScaleColorBlit(int32_t x, int32_t y, float f, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
int32_t ScaleColorBlitRGB(int32_t x, int32_t y, float fR, float fG, float fB, int32_t object,
                          int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t GrayBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top, int32_t right,
                 int32_t bottom);
// Source edge pixels averaged with the back buffer under their transparent neighbours.
int32_t SmoothEdgeBlit(int32_t x, int32_t y, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
// n x n box blur of the source (transparent pixels count as black).
int32_t BlurBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
// The source is a map whose red component lifts the picture beneath it.
int32_t DisplaceBlit(int32_t x, int32_t y, float strength, int32_t object, int32_t left,
                     int32_t top, int32_t right, int32_t bottom);

// ---- geometric effect blits ----------------------------------------------------------------

// Advanced by RollBlit by frameTime x speed rows per call; shared by every caller.
extern float& rollPhase;

// mode 0 none, 1 left-right, 2 top-bottom, 3 both; 1 when done, 0 when a lock failed.
int32_t FlipBlit(int32_t x, int32_t y, int32_t mode, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);
// Every n-th source row (n > 0), or rows at random gaps of 1 to -n (n < 0).
void LineBlit(int32_t x, int32_t y, int32_t n, int32_t object, int32_t left, int32_t top,
              int32_t right, int32_t bottom);
// Each source row shifted sideways at random by -amplitude to amplitude - 1.
void JitterBlit(int32_t x, int32_t y, int32_t amplitude, int32_t object, int32_t left,
                int32_t top, int32_t right, int32_t bottom);
// Source rows stretched along a cosine, turning by speed rows per second.
void RollBlit(int32_t x, int32_t y, int32_t direction, float speed, int32_t object, int32_t left,
              int32_t top, int32_t right, int32_t bottom);
// Point-sampled wave projection of the source.
int32_t RippleBlit(int32_t x, int32_t y, int32_t amplitude, int32_t frequency, int32_t step,
                   float scale, float shear, int32_t object, int32_t left, int32_t top,
                   int32_t right, int32_t bottom);
// The source turned by angle degrees (0 to 359) about the destination rectangle's centre.
int32_t RotateBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                   int32_t object, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t RotateTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, int32_t object, int32_t left, int32_t top, int32_t right,
                       int32_t bottom);
int32_t RotateZoomBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                       int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                       int32_t right, int32_t bottom);
int32_t RotateZoomTileBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom,
                           int32_t angle, float zoom, int32_t object, int32_t left, int32_t top,
                           int32_t right, int32_t bottom);
// Rotated and tiled with the zoom growing row by row and the colours scaled.
int32_t FloorBlit(int32_t dLeft, int32_t dTop, int32_t dRight, int32_t dBottom, int32_t angle,
                  float zoomX, float zoomStepX, float zoomY, float zoomStepY, float scaleR,
                  float scaleG, float scaleB, int32_t object, int32_t left, int32_t top,
                  int32_t right, int32_t bottom);
// The source up to column or row position, that line smeared towards a screen edge
// (direction 0 right, 1 left, 2 down, 3 up).
int32_t SmearBlit(int32_t x, int32_t y, int32_t direction, int32_t position, int32_t object,
                  int32_t left, int32_t top, int32_t right, int32_t bottom);
// Every bit of the back-buffer rectangle flipped; clipRect does not apply.
void InvertRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

// ---- screen filters and glow ---------------------------------------------------------------

// Noise cursors into noiseTable and run counters, kept between calls for the whole run.
extern int32_t& glowNoiseCursor;
extern int32_t &riseNoiseCursor, &riseFadeNoiseCursor;
extern int32_t &noiseNoiseCursor, &noiseRGBNoiseCursor;
extern int32_t &riseRunCounter, &riseFadeRunCounter;

// Each returns 1, or 0 when a surface could not be locked.
int32_t RiseFilter(int32_t x, int32_t y, int32_t w, int32_t h);
int32_t RiseFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h);
int32_t BlurFilter(int32_t x, int32_t y, int32_t w, int32_t h);
int32_t BlurFadeFilter(int32_t fadeR, int32_t fadeG, int32_t fadeB, int32_t x, int32_t y,
                       int32_t w, int32_t h);
// Magnified through the Buffer object; mode 0 fills whole blocks, others only their corner.
int32_t Zoom2Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
int32_t Zoom4Filter(int32_t x, int32_t y, int32_t w, int32_t h, int32_t mode);
int32_t MosaicCircleFilter(int32_t centreX, int32_t centreY, int32_t radius, int32_t cell);
int32_t NoiseFilter(int32_t shift, int32_t x, int32_t y, int32_t w, int32_t h);
int32_t NoiseFilterRGB(int32_t addR, int32_t addG, int32_t addB, int32_t shift, int32_t x,
                       int32_t y, int32_t w, int32_t h);
// directions: bits 0x40 up, 0x20 up-left, 0x80 up-right, 0x02 down, 0x01 down-left,
// 0x04 down-right, 0x08 left, 0x10 right.
int32_t GlowBlit(int32_t x, int32_t y, int32_t shiftR, int32_t shiftG, int32_t shiftB,
                 int32_t directions, int32_t copy, int32_t object, int32_t left, int32_t top,
                 int32_t right, int32_t bottom);

// ---- tunnel --------------------------------------------------------------------------------

constexpr int32_t kTunnelPoints = 307200;  // a 640 x 480 grid at most
extern uint16_t (&tunnelTable)[kTunnelPoints][2];  // (u, v) per point, row by row
extern int32_t &tunnelWidth, &tunnelHeight;
extern int32_t &tunnelTexWidth, &tunnelTexHeight;

// centre -1 for the middle; view -1 for 8 (below 2 taken as 2); move 0-4, shape 0-6,
// depth 0-5. A grid larger than the table, or of no points, is not built.
void BuildTunnel(int32_t texWidth, int32_t texHeight, int32_t width, int32_t height,
                 int32_t centreX, int32_t centreY, int32_t view, int32_t move, int32_t shape,
                 int32_t depth);
// The last built grid at (x, y) of the back buffer; 1, or 0 when a surface could not be locked.
int32_t DrawTunnel(int32_t x, int32_t y, int32_t offsetU, int32_t offsetV, int32_t object);

// ---- clip curtain --------------------------------------------------------------------------

// 0 none, 1 opening, 2 closing, -1 hidden (clipRect collapsed, the full one in savedClipRect).
extern int32_t& clipEffectState;
// The full drawing rectangle the curtain works towards or away from.
extern Rect& savedClipRect;
extern int32_t& curtainDirection;  // 0 opening, else closing
extern int32_t& curtainPattern;   // 1 to 9
extern float& curtainSpeed;       // pixels per second
extern int32_t& curtainSize;      // slit size of patterns 8 and 9

// Starts a curtain; 0 (nothing changed) while one runs. pattern 0 picks 1 to 9 at random.
int32_t StartClipCurtain(int32_t direction, int32_t pattern, float speed, int32_t size);
// Moves a running curtain one step; called once per frame. 0 when none runs.
int32_t UpdateClipCurtain();
// Collapses clipRect at once (state -1), keeping the full rectangle in savedClipRect.
void HideClip();

// ---- vertical-blank wait ----------------------------------------------------------------

// 1 = the present waits for the vertical blank; set through SetVBlankWait or
// koSystem::SetWaitMode.
extern int32_t& vblankWaitEnabled;
void SetVBlankWait(int32_t flag);

}  // namespace koDraw
