// SPDX-License-Identifier: Zlib
// A real window under a private X server with no window manager, on both present paths: a
// scene drawn with the library is presented as a plain window, in a transition, after a
// resize and after F11, and the server's own framebuffer (Xvfb -fbdir, an XWD image kept in
// memory-mapped form) must show it in the right place, the same on both paths. Skipped where
// Xvfb is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "draw/blit.h"
#include "draw/objects.h"
#include "draw/present.h"
#include "draw/screen.h"
#include "platform/present.h"
#include "platform/window.h"
#include "support/own_process.h"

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
  // The whole file in one read: the framebuffer is some 10 MB.
  bool Load(const std::string& path) {
    data.clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_size > 0) {
      data.resize(size_t(st.st_size));
      size_t got = 0;
      for (ssize_t n; got < data.size() && (n = read(fd, data.data() + got, data.size() - got)) > 0;)
        got += size_t(n);
      data.resize(got);
    }
    close(fd);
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

bool Near(uint8_t a, uint8_t b) { return (a > b ? a - b : b - a) <= 16; }

// ---- the child: draws the scene through each stage, on the path KO_PRESENT names

int32_t originX = -99999, originY = -99999;
int32_t lastMouseX = -1, lastMouseY = -1;
intptr_t recordMoves(void*, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  if (message == plat::WM_MOUSEMOVE) {
    lastMouseX = static_cast<int16_t>(plat::LowWord(lParam));
    lastMouseY = static_cast<int16_t>(plat::HighWord(lParam));
  }
  if (message == plat::WM_MOVE) {
    originX = static_cast<int16_t>(plat::LowWord(lParam));
    originY = static_cast<int16_t>(plat::HighWord(lParam));
  }
  return plat::DefWindowProc(message, wParam, lParam);
}

// Messages go to the recorder; the frame on show is presented again, so nothing advances.
void Settle(int frames) {
  for (int i = 0; i < frames; i++) {
    plat::Msg msg;
    while (plat::PeekMessage(&msg)) plat::DispatchMessage(msg);
    plat::PresentFrame(koDraw::primarySurface, false);
    usleep(20000);
  }
}

// Tells the parent the stage is on screen and keeps it there until the parent has looked.
void ShowStage(const std::string& dir, const std::string& stage) {
  Settle(10);
  const std::string file = dir + "/stage";
  { std::ofstream(file + ".tmp") << stage; }
  std::rename((file + ".tmp").c_str(), file.c_str());
  for (int i = 0; i < 1500 && Exists(file); i++) Settle(1);
}

void DrawScene() {
  koDraw::FillColor(0, 0, 400, 300, 0xF800);
  koDraw::FillColor(400, 0, 800, 300, 0x07E0);
  koDraw::FillColor(0, 300, 400, 600, 0x001F);
  koDraw::FillColor(400, 300, 800, 600, 0xFFFF);
  koDraw::FillBlack(390, 290, 410, 310);
  koDraw::Present();
}

// Client position (x, y) over the client area by the shell's rule, after the pointer was put
// at window pixel (10, 10).
void ExpectCursorOverClient() {
  SDL_WarpMouseInWindow(plat::SdlWindow(), 10, 10);
  Settle(5);
  int32_t x = 0, y = 0;
  ASSERT_EQ(plat::GetCursorPos(&x, &y), 1);
  EXPECT_TRUE(x >= originX && x < originX + 800 && y >= originY && y < originY + 600)
      << "cursor " << x << "," << y << " origin " << originX << "," << originY;
  EXPECT_EQ(x - originX, 10);
  EXPECT_EQ(y - originY, 10);
}

// A frame whose neighbouring pixels all differ: red is the column, green the row, each
// modulo its channel's range, blue the 32-column band.
uint16_t PatternPixel(int x, int y) { return uint16_t((x % 32) << 11 | (y % 64) << 5 | (x / 32) % 32); }

void DrawPattern() {
  plat::Surface* frame = koDraw::primarySurface;
  uint16_t* px = plat::WritePixels(frame);
  for (int y = 0; y < frame->height; y++)
    for (int x = 0; x < frame->width; x++) px[y * (frame->pitch / 2) + x] = PatternPixel(x, y);
}

bool Widened(uint8_t shown, uint32_t value, int bits) {
  uint32_t wide = value << (8 - bits) | value >> (2 * bits - 8);
  return (shown > wide ? shown - wide : wide - shown) <= 2;
}

// In windows smaller than the frame, the pixel on show at every window point is the frame
// pixel that the mouse mapping reports there; a mouse moved there reports that pixel too.
void ExpectShownPixelsUnderTheMouse(const std::string& dir) {
  SDL_Window* window = plat::SdlWindow();
  const int sizes[][2] = {{400, 300}, {799, 599}, {533, 411}, {640, 600}, {300, 500}};
  for (const auto& size : sizes) {
    const std::string what = std::to_string(size[0]) + "x" + std::to_string(size[1]);
    SDL_SetWindowSize(window, size[0], size[1]);
    SDL_SetWindowPosition(window, 100, 80);
    plat::WindowResized();
    Settle(10);
    DrawPattern();
    Settle(5);
    Xwd fb;
    ASSERT_TRUE(fb.Load(dir + "/Xvfb_screen0")) << what;
    int differ = 0, on = 0;
    std::string first;
    for (int wy = 0; wy < size[1]; wy++) {
      for (int wx = 0; wx < size[0]; wx++) {
        int32_t fx = 0, fy = 0;
        plat::WindowToFrame(wx, wy, &fx, &fy);
        if (fx < 0 || fy < 0 || fx >= 800 || fy >= 600) continue;  // a letterbox bar
        on++;
        uint8_t r, g, b;
        fb.Pixel(100 + wx, 80 + wy, &r, &g, &b);
        uint16_t p = PatternPixel(fx, fy);
        if (!Widened(r, p >> 11, 5) || !Widened(g, (p >> 5) & 63, 6) || !Widened(b, p & 31, 5)) {
          if (differ++ == 0)
            first = std::to_string(wx) + "," + std::to_string(wy) + " shows " + std::to_string(r) + "," +
                    std::to_string(g) + "," + std::to_string(b) + " for frame " + std::to_string(fx) + "," +
                    std::to_string(fy);
        }
      }
    }
    EXPECT_GT(on, size[0] * size[1] / 3) << what;
    EXPECT_EQ(differ, 0) << what << " of " << on << "; first at " << first;
    for (const auto& at : {std::pair{0, 0}, std::pair{1, 1}, std::pair{size[0] / 2 + 1, size[1] / 3},
                           std::pair{size[0] - 1, size[1] - 1}}) {
      SDL_WarpMouseInWindow(window, at.first, at.second);
      Settle(3);
      int32_t fx = 0, fy = 0;
      plat::WindowToFrame(at.first, at.second, &fx, &fy);
      EXPECT_EQ(lastMouseX, fx) << what << " mouse at " << at.first << "," << at.second;
      EXPECT_EQ(lastMouseY, fy) << what << " mouse at " << at.first << "," << at.second;
    }
  }
  SDL_SetWindowSize(window, 800, 600);
  plat::WindowResized();
  Settle(5);
}

// The client area of a window moved partly off the screen, past its top and left edges:
// clipping the cursor to it must not end the process with an X error.
void ExpectCursorClipOffTheScreen() {
  SDL_Window* window = plat::SdlWindow();
  SDL_SetWindowPosition(window, -100, -50);
  Settle(10);
  SDL_RaiseWindow(window);
  SDL_SetWindowInputFocus(window);
  Settle(10);
  int sx = 0, sy = 0;
  SDL_GetWindowPosition(window, &sx, &sy);
  ASSERT_EQ(sx, -100);
  ASSERT_EQ(sy, -50);
  const int32_t client[4] = {sx, sy, sx + 800, sy + 600};
  EXPECT_EQ(plat::ClipCursor(client), 1);
  Settle(10);  // an X error would arrive here
  // Wholly off the screen: nothing left to keep the pointer in.
  const int32_t away[4] = {-900, -700, -850, -650};
  EXPECT_EQ(plat::ClipCursor(away), 1);
  Settle(5);
  EXPECT_EQ(plat::ClipCursor(nullptr), 1);
  SDL_SetWindowPosition(window, 100, 80);
  Settle(10);
  // Clipped first, then moved partly off the screen.
  const int32_t inside[4] = {100, 80, 900, 680};
  EXPECT_EQ(plat::ClipCursor(inside), 1);
  Settle(5);
  SDL_SetWindowPosition(window, -100, -50);
  Settle(10);
  EXPECT_EQ(plat::ClipCursor(nullptr), 1);
  SDL_SetWindowPosition(window, 100, 80);
  Settle(10);
}

class XvfbWindow : public OwnProcessTest {};

TEST_F(XvfbWindow, ChildDrawsTheScene) {
  const char* dirEnv = std::getenv("KO_XVFB_DIR");
  if (!dirEnv) GTEST_SKIP() << "runs only as the child of XvfbWindow.BothPathsShowTheSameScene";
  const std::string dir = dirEnv, stages = std::getenv("KO_XVFB_STAGES");
  plat::SetWindowProc(recordMoves);
  // With SDL's video already up the renderer check runs on the real window instead.
  if (stages == "in-process") {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
  }
  ASSERT_NE(plat::CreateMainWindow("xvfb scene", 800, 600, 0), nullptr);
  plat::ShowMainWindow(1);
  ASSERT_EQ(koDraw::Screen(800, 600, 1), 1);
  SDL_Window* window = plat::SdlWindow();
  SDL_SetWindowPosition(window, 100, 80);
  DrawScene();
  ShowStage(dir, std::string("plain ") +
                     (plat::CurrentPresentPath() == plat::PresentPath::Renderer ? "renderer" : "surface"));
  if (stages == "all") {
    ExpectCursorOverClient();
    // Half of a wipe growing from the left brings in object 1 (the scene) over magenta.
    koDraw::GrabScreen(1, 0, 0, 800, 600);
    koDraw::FillColor(0, 0, 800, 600, 0xF81F);
    koDraw::transitionType = 11;
    koDraw::transitionSteps = 10;
    koDraw::CloseTransition();
    for (int i = 0; i < 5; i++) koDraw::Present();
    ShowStage(dir, "transition");
    for (int i = 0; i < 5; i++) koDraw::Present();
    DrawScene();

    // Half of the tile wipe over the scene: strip frame k is yellow on its left
    // (k + 1) * 64 / 10 columns and black (the key) beyond, so after frames 0 to 4 every
    // 64 x 48 cell of the 640 x 480 the wipe covers is yellow on its left half.
    koDraw::FillBlack(0, 0, 640, 48);
    for (int k = 0; k < 10; k++) koDraw::FillColor(64 * k, 0, 64 * k + (k + 1) * 64 / 10, 48, 0xFFE0);
    koDraw::SetKeyColor(0);
    koDraw::wipeImage = koDraw::CreateObject(640, 48, 2);
    ASSERT_NE(koDraw::wipeImage, 0);
    koDraw::GrabScreen(koDraw::wipeImage, 0, 0, 640, 48);
    DrawScene();
    koDraw::transitionType = 0;
    koDraw::CloseTransition();
    for (int i = 0; i < 5; i++) koDraw::Present();
    ShowStage(dir, "wipe");
    for (int i = 0; i < 5; i++) koDraw::Present();
    DrawScene();

    SDL_SetWindowPosition(window, 0, 0);
    SDL_SetWindowSize(window, 1700, 1300);
    DrawScene();
    ShowStage(dir, "resized");

    SDL_SetWindowSize(window, 800, 600);
    SDL_SetWindowPosition(window, 100, 80);
    Settle(10);
    // Without a window manager the window keeps its size; the picture must stay whole.
    plat::InjectKey(plat::VK_F11, 1);
    plat::InjectKey(plat::VK_F11, 0);
    EXPECT_TRUE(plat::PresentFullScreen());
    Settle(5);
    EXPECT_EQ(originX, 0);
    EXPECT_EQ(originY, 0);
    ExpectCursorOverClient();
    ShowStage(dir, "fullscreen");

    plat::InjectKey(plat::VK_F11, 1);
    plat::InjectKey(plat::VK_F11, 0);
    EXPECT_FALSE(plat::PresentFullScreen());
    Settle(5);
    ExpectCursorOverClient();
    ShowStage(dir, "back");

    ExpectShownPixelsUnderTheMouse(dir);
    ExpectCursorClipOffTheScreen();
  }
  koDraw::Release();
  plat::DestroyWindow();
  plat::SetWindowProc(nullptr);
}

// ---- the parent: the server, the children, the captures

struct Server {
  pid_t pid = -1;
  std::string dir, name;
  bool Start(int w, int h) {
    char dirTemplate[] = "/tmp/ko_xvfb_XXXXXX";
    if (!mkdtemp(dirTemplate)) return false;
    dir = dirTemplate;
    int display = 0;
    for (int n = 90 + getpid() % 200; n < 400; n++) {
      if (!Exists("/tmp/.X11-unix/X" + std::to_string(n)) && !Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        display = n;
        break;
      }
    }
    if (display == 0) return false;
    name = ":" + std::to_string(display);
    const std::string screen = std::to_string(w) + "x" + std::to_string(h) + "x24";
    pid = fork();
    if (pid == 0) {
      freopen("/dev/null", "w", stderr);
      // -noreset keeps the server up between clients, which it would otherwise refuse meanwhile.
      execl(FindXvfb().c_str(), "Xvfb", name.c_str(), "-noreset", "-screen", "0", screen.c_str(), "-fbdir",
            dir.c_str(), "-nolisten", "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
    for (int i = 0; i < 100 && !Exists(socket); i++) usleep(50000);
    return Exists(socket);
  }
  ~Server() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    std::remove((dir + "/Xvfb_screen0").c_str());
    std::remove((dir + "/stage").c_str());
    if (!dir.empty()) rmdir(dir.c_str());
  }
};

// One child run: the framebuffer at each stage it shows, by stage name.
struct ChildRun {
  std::vector<std::pair<std::string, Xwd>> captures;
  int status = -1;
  const Xwd* At(const std::string& stage) const {
    for (const auto& c : captures)
      if (c.first == stage) return &c.second;
    return nullptr;
  }
};

// A child to run on a server, drawing the stages `stages` names on the path `present` names.
struct ChildPlan {
  const Server* server;
  const char* present;
  const char* stages;
  ChildRun* run;
};

pid_t StartChild(const ChildPlan& plan) {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return -1;
  self[n] = 0;
  const char* present = plan.present;
  const char* stages = plan.stages;
  pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", plan.server->name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("KO_XVFB_DIR", plan.server->dir.c_str(), 1);
    setenv("KO_XVFB_STAGES", stages, 1);
    if (*present) setenv("KO_PRESENT", present, 1); else unsetenv("KO_PRESENT");
    // Under the sanitizers: a child that loads the GL driver in its own process (the renderer,
    // or the check on the real window) meets the driver's one-time JIT state, never freed, and
    // allocated from frameless code the fast unwinder cannot name for a suppression. Those
    // children check pictures; every other process keeps the leak check.
    const bool loadsGl = std::strcmp(present, "renderer") == 0 || std::strcmp(stages, "in-process") == 0;
    if (const char* asan = std::getenv("ASAN_OPTIONS"); asan && loadsGl) {
      std::string opts = std::string(asan) + ":detect_leaks=0";
      setenv("ASAN_OPTIONS", opts.c_str(), 1);
    }
    execl(self, self, "--gtest_filter=XvfbWindow.ChildDrawsTheScene", static_cast<char*>(nullptr));
    _exit(127);
  }
  return child;
}

// Runs each lane's children one after another, every lane at once (each lane on a server of
// its own, as a child's stages are told through its server's folder).
void RunLanes(const std::vector<std::vector<ChildPlan>>& lanes) {
  struct Lane {
    const std::vector<ChildPlan>* plans;
    size_t next = 0;
    pid_t child = -1;
    int idle = 0;
  };
  std::vector<Lane> running;
  for (const auto& plans : lanes) running.push_back({&plans});
  for (bool busy = true; busy;) {
    busy = false;
    for (Lane& lane : running) {
      if (lane.child < 0 && lane.next < lane.plans->size()) {
        lane.child = StartChild((*lane.plans)[lane.next]);
        lane.idle = 0;
        if (lane.child < 0) lane.next++;
      }
      if (lane.child < 0) continue;
      busy = true;
      const ChildPlan& plan = (*lane.plans)[lane.next];
      const std::string stageFile = plan.server->dir + "/stage";
      if (Exists(stageFile)) {
        std::ifstream in(stageFile);
        std::string stage;
        std::getline(in, stage);
        Xwd fb;
        if (fb.Load(plan.server->dir + "/Xvfb_screen0")) plan.run->captures.emplace_back(stage, std::move(fb));
        std::remove(stageFile.c_str());
        lane.idle = 0;
      }
      bool exited = waitpid(lane.child, &plan.run->status, WNOHANG) == lane.child;
      // Font listing, the first X connection and llvmpipe can be slow under the sanitizers.
      if (!exited && ++lane.idle >= 2400) {
        kill(lane.child, SIGKILL);
        waitpid(lane.child, &plan.run->status, 0);
        exited = true;
      }
      if (exited) {
        lane.child = -1;
        lane.next++;
      }
    }
    if (busy) usleep(25000);
  }
}

bool ColourAt(const Xwd& fb, int x, int y, uint8_t r, uint8_t g, uint8_t b) {
  if (x < 0 || y < 0 || uint32_t(x) >= fb.width || uint32_t(y) >= fb.height) return false;
  uint8_t pr, pg, pb;
  fb.Pixel(x, y, &pr, &pg, &pb);
  return Near(pr, r) && Near(pg, g) && Near(pb, b);
}

// The scene's picture with its top-left at (ox, oy), scaled by a whole factor.
void ExpectScene(const Xwd& fb, int ox, int oy, int factor, const std::string& what) {
  for (const Quadrant& q : kQuadrants) {
    EXPECT_TRUE(ColourAt(fb, ox + q.x * factor, oy + q.y * factor, q.r, q.g, q.b)) << what << " " << q.x << "," << q.y;
  }
  EXPECT_TRUE(ColourAt(fb, ox, oy, 255, 0, 0)) << what << " top-left";
  EXPECT_TRUE(ColourAt(fb, ox + 800 * factor - 1, oy + 600 * factor - 1, 255, 255, 255)) << what << " bottom-right";
  EXPECT_TRUE(ColourAt(fb, ox + 400 * factor, oy + 300 * factor, 0, 0, 0)) << what << " middle";
}

TEST_F(XvfbWindow, BothPathsShowTheSameScene) {
  if (std::getenv("KO_XVFB_DIR")) GTEST_SKIP();
  if (FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
  // The two paths side by side, each on a server of its own.
  Server one, two;
  if (!one.Start(1800, 1400) || !two.Start(1800, 1400)) GTEST_SKIP() << "Xvfb did not start";

  ChildRun surface, renderer, chosen, inProcess;
  RunLanes({{{&one, "surface", "all", &surface}, {&one, "", "plain", &chosen}},
            {{&two, "renderer", "all", &renderer}, {&two, "", "in-process", &inProcess}}});
  for (const ChildRun* r : {&surface, &renderer, &chosen, &inProcess}) {
    EXPECT_TRUE(WIFEXITED(r->status) && WEXITSTATUS(r->status) == 0) << "a child failed: " << r->status;
  }
  // Under Xvfb the accelerated renderer is a software rasterizer: the window surface is chosen.
  EXPECT_NE(chosen.At("plain surface"), nullptr);
  EXPECT_NE(inProcess.At("plain surface"), nullptr);

  const char* stages[] = {"transition", "wipe", "resized", "fullscreen", "back"};
  const Xwd* s = surface.At("plain surface");
  const Xwd* r = renderer.At("plain renderer");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(s->width, 1800u);
  ExpectScene(*s, 100, 80, 1, "surface plain");
  ExpectScene(*r, 100, 80, 1, "renderer plain");
  for (const char* stage : stages) {
    ASSERT_NE(surface.At(stage), nullptr) << stage;
    ASSERT_NE(renderer.At(stage), nullptr) << stage;
  }
  for (const ChildRun* run : {&surface, &renderer}) {
    const std::string p = run == &surface ? "surface " : "renderer ";
    const Xwd& t = *run->At("transition");
    EXPECT_TRUE(ColourAt(t, 100 + 100, 80 + 100, 255, 0, 0)) << p << "transition: the new picture's left half";
    EXPECT_TRUE(ColourAt(t, 100 + 700, 80 + 100, 255, 0, 255)) << p << "transition: the old picture's right half";
    const Xwd& w = *run->At("wipe");
    for (int c = 0; c < 10; c++) {
      for (int r = 0; r < 10; r++) {
        const int x = 100 + 64 * c, y = 80 + 48 * r + 24;
        EXPECT_TRUE(ColourAt(w, x + 16, y, 255, 255, 0)) << p << "wipe: cell " << c << "," << r << " left";
        const Quadrant& q = kQuadrants[(64 * c + 48 >= 400) + 2 * (48 * r + 24 >= 300)];
        EXPECT_TRUE(ColourAt(w, x + 48, y, q.r, q.g, q.b)) << p << "wipe: cell " << c << "," << r << " right";
      }
    }
    // Beyond 640 x 480 the wipe leaves the scene as it was.
    EXPECT_TRUE(ColourAt(w, 100 + 700, 80 + 100, 0, 255, 0)) << p << "wipe: right of the cells";
    EXPECT_TRUE(ColourAt(w, 100 + 100, 80 + 540, 0, 0, 255)) << p << "wipe: below the cells";
    EXPECT_TRUE(ColourAt(w, 100 + 790, 80 + 590, 255, 255, 255)) << p << "wipe: bottom-right";
    const Xwd& z = *run->At("resized");
    // 1700 x 1300: twice the frame, centred, black bars of 50 pixels all round.
    ExpectScene(z, 50, 50, 2, p + "resized");
    EXPECT_TRUE(ColourAt(z, 25, 600, 0, 0, 0)) << p << "resized: left bar";
    EXPECT_TRUE(ColourAt(z, 1675, 600, 0, 0, 0)) << p << "resized: right bar";
    EXPECT_TRUE(ColourAt(z, 800, 25, 0, 0, 0)) << p << "resized: top bar";
    ExpectScene(*run->At("fullscreen"), 100, 80, 1, p + "fullscreen");
    ExpectScene(*run->At("back"), 100, 80, 1, p + "back");
  }
  // The two paths leave the same screen, stage by stage.
  for (const char* stage : {"plain", "transition", "wipe", "resized", "fullscreen", "back"}) {
    std::string sName = stage, rName = stage;
    if (sName == "plain") sName += " surface", rName += " renderer";
    const Xwd& a = *surface.At(sName);
    const Xwd& b = *renderer.At(rName);
    int differ = 0;
    for (uint32_t y = 0; y < a.height; y += 3) {
      for (uint32_t x = 0; x < a.width; x += 3) {
        uint8_t r1, g1, b1, r2, g2, b2;
        a.Pixel(x, y, &r1, &g1, &b1);
        b.Pixel(x, y, &r2, &g2, &b2);
        if (!Near(r1, r2) || !Near(g1, g2) || !Near(b1, b2)) differ++;
      }
    }
    EXPECT_EQ(differ, 0) << stage;
  }
}

}  // namespace
