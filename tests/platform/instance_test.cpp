// SPDX-License-Identifier: Zlib
// The single-instance lock belongs to the program alone: the renderer check's child, forked
// without exec, holds neither the lock nor the socket, so a check that hangs in the display
// driver and outlives a killed program keeps no later start out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/instance.h"
#include "platform/present_probe.h"

namespace {

// An abstract socket of the given name; the length for bind or connect.
socklen_t abstractAddress(const std::string& name, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  std::memcpy(addr->sun_path + 1, name.data(), name.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

TEST(InstanceLock, TheRendererCheckChildHoldsNeitherLockNorSocket) {
  char tmpl[] = "/tmp/ko_instance_XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  std::string dir = tmpl;
  // An X server that takes the connection and never answers: the check's child hangs in it,
  // as in a stuck display driver. Xlib tries the abstract socket of display :N first.
  int display = 47000 + getpid() % 9000;
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr;
  socklen_t len = abstractAddress("/tmp/.X11-unix/X" + std::to_string(display), &addr);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), len), 0);
  ASSERT_EQ(listen(server, 4), 0);

  const std::string lockName = "ko-probe-test:KoMutex";
  pid_t game = fork();
  ASSERT_GE(game, 0);
  if (game == 0) {
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
    int32_t handle = 0;
    if (plat::AcquireInstanceLock(lockName.c_str(), &handle) != 1 || handle == 0) _exit(3);
    std::string why;
    plat::ProbeAcceleratedRenderer(&why);
    _exit(0);
  }
  pollfd p = {server, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 20000), 1) << "the check's child never reached the display";
  int conn = accept(server, nullptr, nullptr);
  ASSERT_GE(conn, 0);
  ucred cred = {};
  socklen_t credLen = sizeof cred;
  ASSERT_EQ(getsockopt(conn, SOL_SOCKET, SO_PEERCRED, &cred, &credLen), 0);
  pid_t check = cred.pid;
  EXPECT_NE(check, game);

  // The program dies while its check hangs.
  kill(game, SIGKILL);
  int status = 0;
  waitpid(game, &status, 0);

  std::string path = dir + "/" + lockName;
  int fd = open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "the hung child still holds the lock";
  close(fd);
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un instance;
  socklen_t instanceLen =
      abstractAddress("ko-instance:" + std::to_string(getuid()) + ":" + path, &instance);
  EXPECT_NE(connect(s, reinterpret_cast<sockaddr*>(&instance), instanceLen), 0)
      << "the hung child still listens for raise requests";
  close(s);

  kill(check, SIGKILL);
  close(conn);
  close(server);
  std::string cmd = "rm -rf '" + dir + "'";
  (void)std::system(cmd.c_str());
}

}  // namespace
