// SPDX-License-Identifier: Zlib
// A minimal game on the library: a sprite moved with the arrow keys over a tiled background,
// a sound on the space key and a screen transition on Enter. Its pictures are drawn in code.
// Its texts are UTF-8, like the source: it runs the library in UTF-8 mode (see main below).
#include <cstdint>

#include "ko/draw.h"
#include "ko/input.h"
#include "ko/sound.h"
#include "ko/system.h"

const char GameTitle[] = "はじめてのゲーム";

namespace {

int32_t tileImage, heroImage, blipSound;
float heroX = 384, heroY = 284;
koSystem::KeyState left, right, up, down, space, enter;
int32_t reopenAfterClose = 0;

// A blank object painted pixel by pixel; pixels are 16-bit values of the screen's layout.
int32_t Paint(int32_t w, int32_t h, uint16_t (*pixel)(int32_t x, int32_t y)) {
  int32_t object = koDraw::CreateObject(w, h, 2);
  uint16_t* memory;
  int32_t pitch;
  if (!koDraw::LockObject(object, &memory, &pitch)) return object;
  for (int32_t y = 0; y < h; y++) {
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(memory) + y * pitch);
    for (int32_t x = 0; x < w; x++) row[x] = pixel(x, y);
  }
  koDraw::UnlockObject(object);
  return object;
}

uint16_t Grass(int32_t x, int32_t y) {
  bool light = ((x / 16) + (y / 16)) % 2 == 0;
  return light ? 0x3DA7 : 0x2CE5;
}

// A round face on black; black is the object's colour key, so the corners stay transparent.
uint16_t Face(int32_t x, int32_t y) {
  int32_t dx = x - 16, dy = y - 16;
  if (dx * dx + dy * dy > 15 * 15) return 0x0000;
  if ((dx == -5 || dx == 5) && dy == -4) return 0x0841;          // eyes
  if (dy == 6 && dx > -6 && dx < 6) return 0x8000;               // mouth
  return 0xFEA0;
}

// The wipe strip: ten 64 x 48 frames, each a dark diamond a step larger than the last, the
// tenth covering its whole tile. The wipe draws them over the screen in a 10 x 10 grid.
uint16_t Wipe(int32_t x, int32_t y) {
  int32_t frame = x / 64, dx = x % 64 - 32, dy = y - 24;
  double reach = (dx < 0 ? -dx : dx) / 32.0 + (dy < 0 ? -dy : dy) / 24.0;
  return reach < (frame + 1) / 5.0 ? 0x0841 : 0x0000;
}

}  // namespace

void GameSetup() {
  koDraw::Screen(800, 600, 1);
  koDraw::SetKeyColor(0);
  tileImage = Paint(32, 32, Grass);
  heroImage = Paint(32, 32, Face);
  koDraw::wipeImage = Paint(640, 48, Wipe);
  blipSound = koSound::LoadObject("blip.wav", 2);  // beside the executable
  koSystem::SetFrameRate(60);
  koSystem::currentScene = 1;
  koSystem::previousScene = 0;
}

void GameFrame() {
  // The loop runs no frame while a closing transition runs, so this frame follows its end.
  if (reopenAfterClose) {
    reopenAfterClose = 0;
    koDraw::OpenTransition();
  }
  koSystem::UpdateKeyState(koSystem::VK_LEFT, &left);
  koSystem::UpdateKeyState(koSystem::VK_RIGHT, &right);
  koSystem::UpdateKeyState(koSystem::VK_UP, &up);
  koSystem::UpdateKeyState(koSystem::VK_DOWN, &down);
  koSystem::UpdateKeyState(koSystem::VK_SPACE, &space);
  koSystem::UpdateKeyState(koSystem::VK_RETURN, &enter);

  const float speed = 240 * koSystem::frameTime;  // pixels per second
  if (left & 1) heroX -= speed;
  if (right & 1) heroX += speed;
  if (up & 1) heroY -= speed;
  if (down & 1) heroY += speed;
  heroX = heroX < 0 ? 0 : heroX > 768 ? 768 : heroX;
  heroY = heroY < 0 ? 0 : heroY > 568 ? 568 : heroY;
  if (space == 1) koSound::Play(blipSound, -1);  // next free mix channel
  if (enter == 1) {
    koSystem::pendingScene = 1;
    koDraw::CloseTransition();
    reopenAfterClose = 1;
  }

  koDraw::Clear();
  for (int32_t y = 0; y < 600; y += 32)
    for (int32_t x = 0; x < 800; x += 32) koDraw::DrawSolid(x, y, tileImage, 0, 0, 32, 32);
  koDraw::Draw(static_cast<int32_t>(heroX), static_cast<int32_t>(heroY), heroImage, 0, 0, 32, 32);
  koDraw::Printf(8, 8, "矢印キーで移動、スペースで音、Enterで場面転換");
  koDraw::Printf(8, 24, "%s: %d, %d", "位置", static_cast<int>(heroX), static_cast<int>(heroY));
  koDraw::Present();
}

// Every text this program gives the library is UTF-8. Set before RunMain, so that the window
// title and the single-instance lock read GameTitle as UTF-8 too.
int main(int argc, char** argv) {
  koSystem::SetTextEncoding(koSystem::TextUtf8);
  return koSystem::RunMain(argc, argv);
}
