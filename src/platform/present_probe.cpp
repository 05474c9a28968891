// SPDX-License-Identifier: Zlib
// The renderer check: a forked child opens its own display connection, makes a hidden OpenGL
// window and SDL's accelerated renderer on it, reads glGetString(GL_RENDERER) on that
// renderer's context and writes its verdict into a pipe. The parent never touches OpenGL.
#include "platform/present_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/instance.h"

namespace plat {

bool NamesSoftwareRasterizer(const char* glRenderer) {
  std::string s = glRenderer ? glRenderer : "";
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (s.find(name) != std::string::npos) return true;
  }
  return false;
}

int JudgeRenderer(SDL_Renderer* r, std::string* why) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(r, &info);
  std::string name = info.name ? info.name : "?";
  if (name.rfind("opengl", 0) != 0) {
    if (name == "software" || !(info.flags & SDL_RENDERER_ACCELERATED)) {
      *why = "there is no accelerated renderer (only SDL's " + name + " one)";
      return 0;
    }
    *why = "the renderer is accelerated (" + name + ")";
    return 1;
  }
  // The renderer's own context is current right after its creation.
  using GetStringFn = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  std::string gl = text ? reinterpret_cast<const char*>(text) : "";
  if (gl.empty()) {
    *why = "the accelerated renderer does not name itself";
    return 0;
  }
  if (NamesSoftwareRasterizer(gl.c_str())) {
    *why = "the accelerated renderer is a software rasterizer (" + gl + ")";
    return 0;
  }
  *why = "the renderer runs on a graphics card (" + name + ": " + gl + ")";
  return 1;
}

// The verdict as one line: "1 why" or "0 why".
static std::string verdictInChild() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("0 there is no display (") + SDL_GetError() + ")";
  SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (!w) w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) return std::string("0 there is no accelerated renderer (") + SDL_GetError() + ")";
  std::string why;
  int gpu = JudgeRenderer(r, &why);
  return std::to_string(gpu) + " " + why;
}

int ProbeAcceleratedRenderer(std::string* why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    *why = "the renderer check could not start";
    return -1;
  }
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    *why = "the renderer check could not start";
    return -1;
  }
  if (child == 0) {
    CloseInstanceFdsInChild();
    // The driver's own chatter is not ours to show.
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
    }
    std::string line = verdictInChild();
    ssize_t ignored = write(fds[1], line.data(), line.size());
    (void)ignored;
    _exit(0);
  }
  close(fds[1]);
  std::string line;
  char buf[512];
  // A driver that hangs must not hold the game: ten seconds, then the check counts as failed.
  for (int waited = 0; waited < 10000;) {
    pollfd p = {fds[0], POLLIN, 0};
    int ready = poll(&p, 1, 100);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      waited += 100;
      continue;
    }
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    line.append(buf, static_cast<size_t>(n));
  }
  close(fds[0]);
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  if (line.size() < 2 || (line[0] != '0' && line[0] != '1')) {
    *why = "the renderer check gave no answer";
    return -1;
  }
  *why = line.substr(2);
  return line[0] - '0';
}

}  // namespace plat
