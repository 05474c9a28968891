// A real window under a private X server: a scene drawn with the library is presented, and
// the server's own framebuffer (Xvfb -fbdir, an XWD image kept in memory-mapped form) must
// show it. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/present.h"
#include "draw/screen.h"
#include "platform/window.h"

namespace {

// The scene: four 400 x 300 quadrants in red, green, blue and white, and a black 20 x 20
// square at (390, 290) across the middle.
struct Quadrant {
  int x, y;
  uint8_t r, g, b;
};
const Quadrant kQuadrants[] = {
    {100, 100, 255, 0, 0}, {700, 100, 0, 255, 0}, {100, 500, 0, 0, 255}, {700, 500, 255, 255, 255}};

bool Exists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string FindXvfb() {
  for (const char* p : {"/usr/bin/Xvfb", "/usr/local/bin/Xvfb"}) {
    if (access(p, X_OK) == 0) return p;
  }
  return "";
}

uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return uint32_t(d[at]) << 24 | d[at + 1] << 16 | d[at + 2] << 8 | d[at + 3];
}

struct Xwd {
  uint32_t width = 0, height = 0, bpl = 0, bpp = 0, order = 0, rMask = 0, gMask = 0, bMask = 0;
  size_t offset = 0;
  std::vector<uint8_t> data;
  bool Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(f), {});
    if (data.size() < 100) return false;
    uint32_t headerSize = Be32(data, 0);
    width = Be32(data, 16);
    height = Be32(data, 20);
    order = Be32(data, 28);
    bpp = Be32(data, 44);
    bpl = Be32(data, 48);
    rMask = Be32(data, 56);
    gMask = Be32(data, 60);
    bMask = Be32(data, 64);
    uint32_t ncolors = Be32(data, 76);
    offset = headerSize + size_t(ncolors) * 12;
    return bpp == 32 && offset + size_t(bpl) * height <= data.size();
  }
  void Pixel(uint32_t x, uint32_t y, uint8_t* r, uint8_t* g, uint8_t* b) const {
    const uint8_t* p = &data[offset + size_t(y) * bpl + x * 4];
    uint32_t v = order == 0 ? (p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                            : (uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    auto channel = [v](uint32_t mask) {
      int shift = 0;
      while (mask && !(mask & 1)) mask >>= 1, shift++;
      return uint8_t((v >> shift) & 0xFF);
    };
    *r = channel(rMask);
    *g = channel(gMask);
    *b = channel(bMask);
  }
};

// Window messages are taken off the queue and dropped: the scene has no window procedure.
void PumpMessages() {
  plat::Msg msg;
  while (plat::PeekMessage(&msg)) {
  }
}

bool Near(uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) <= 16; }

// Runs in the child process with DISPLAY pointing at the private server.
TEST(XvfbWindow, ChildDrawsTheScene) {
  const char* ready = std::getenv("KO_XVFB_READY");
  if (!ready) GTEST_SKIP() << "runs only as the child of XvfbWindow.ShowsThePresentedScene";
  ASSERT_NE(plat::CreateMainWindow("xvfb scene", 800, 600, 0), nullptr);
  plat::ShowMainWindow(1);
  ASSERT_EQ(koDraw::Screen(800, 600, 1), 1);
  koDraw::FillColor(0, 0, 400, 300, 0xF800);
  koDraw::FillColor(400, 0, 800, 300, 0x07E0);
  koDraw::FillColor(0, 300, 400, 600, 0x001F);
  koDraw::FillColor(400, 300, 800, 600, 0xFFFF);
  koDraw::FillBlack(390, 290, 410, 310);
  for (int i = 0; i < 30; i++) {
    koDraw::Present();
    PumpMessages();
    usleep(20000);
  }
  std::ofstream(ready) << "ready";
  // Keep the window up while the parent looks.
  for (int i = 0; i < 200 && Exists(ready); i++) {
    koDraw::Present();
    PumpMessages();
    usleep(20000);
  }
  koDraw::Release();
  plat::DestroyWindow();
}

TEST(XvfbWindow, ShowsThePresentedScene) {
  if (std::getenv("KO_XVFB_READY")) GTEST_SKIP();
  const std::string xvfb = FindXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";

  char dirTemplate[] = "/tmp/ko_xvfb_XXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::string dir = dirTemplate;
  int display = 0;
  for (int n = 90 + getpid() % 200; n < 400; n++) {
    if (!Exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
      display = n;
      break;
    }
  }
  ASSERT_NE(display, 0);
  const std::string displayName = ":" + std::to_string(display);

  pid_t server = fork();
  if (server == 0) {
    freopen("/dev/null", "w", stderr);
    // -noreset keeps the server up between clients, which it would otherwise refuse meanwhile.
    execl(xvfb.c_str(), "Xvfb", displayName.c_str(), "-noreset", "-screen", "0", "1024x768x24", "-fbdir",
          dir.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(server, 0);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
  for (int i = 0; i < 100 && !Exists(socket); i++) {
    usleep(50000);
  }
  if (!Exists(socket)) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    GTEST_SKIP() << "Xvfb did not start";
  }

  const std::string ready = dir + "/ready";
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  ASSERT_GT(n, 0);
  self[n] = 0;
  pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", displayName.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KO_XVFB_READY", ready.c_str(), 1);
    execl(self, self, "--gtest_filter=XvfbWindow.ChildDrawsTheScene", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // Font listing and the first X connection can be slow under the sanitizers.
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 600 && !Exists(ready) && !exited; i++) {
    usleep(50000);
    exited = waitpid(child, &status, WNOHANG) == child;
  }
  bool shown = Exists(ready);

  Xwd fb;
  bool loaded = shown && fb.Load(dir + "/Xvfb_screen0");
  std::remove(ready.c_str());
  if (!exited) waitpid(child, &status, 0);
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  std::remove((dir + "/Xvfb_screen0").c_str());
  rmdir(dir.c_str());

  ASSERT_TRUE(shown) << "the child never presented";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(fb.width, 1024u);
  // Find the window's top-left: the first red pixel scanning rows from the top.
  int ox = -1, oy = -1;
  for (uint32_t y = 0; y < fb.height && ox < 0; y++) {
    for (uint32_t x = 0; x < fb.width; x++) {
      uint8_t r, g, b;
      fb.Pixel(x, y, &r, &g, &b);
      if (Near(r, 255) && Near(g, 0) && Near(b, 0)) {
        ox = int(x);
        oy = int(y);
        break;
      }
    }
  }
  ASSERT_GE(ox, 0) << "no red quadrant on the screen";
  ASSERT_LE(ox + 800, 1024);
  ASSERT_LE(oy + 600, 768);
  for (const Quadrant& q : kQuadrants) {
    uint8_t r, g, b;
    fb.Pixel(ox + q.x, oy + q.y, &r, &g, &b);
    EXPECT_TRUE(Near(r, q.r) && Near(g, q.g) && Near(b, q.b))
        << q.x << "," << q.y << ": " << int(r) << " " << int(g) << " " << int(b);
  }
  uint8_t r, g, b;
  fb.Pixel(ox + 400, oy + 300, &r, &g, &b);
  EXPECT_TRUE(Near(r, 0) && Near(g, 0) && Near(b, 0));
  fb.Pixel(ox + 799, oy + 599, &r, &g, &b);
  EXPECT_TRUE(Near(r, 255) && Near(g, 255) && Near(b, 255));
}

}  // namespace
