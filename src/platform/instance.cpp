// SPDX-License-Identifier: Zlib
// Instance lock and raise requests. The running copy listens on an abstract local socket
// and checks it from the message pump, so the raise runs on the main thread.
#include "platform/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/fresh.h"
#include "platform/window.h"

namespace plat {

// The instance lock's variables with their start values; ResetInstance makes them afresh.
namespace {
struct InstanceState {
  int listenFd = -1;
  bool hookAdded = false;
  std::vector<int> lockFds = {};  // held until the process ends (or a test's reset)
  bool operator==(const InstanceState&) const = default;
};
}  // namespace
static InstanceState instanceState;
static constexpr auto& listenFd = instanceState.listenFd;
static constexpr auto& hookAdded = instanceState.hookAdded;
static constexpr auto& lockFds = instanceState.lockFds;

static std::string lockPath(const char* nameCp932) {
  std::string name = Cp932ToUtf8Lossy(nameCp932);
  for (char& c : name)
    if (c == '/') c = '_';
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  if (dir && dir[0] == '/') return std::string(dir) + "/" + name;
  // A folder every user shares: the user id keeps users apart, and the open refuses a
  // planted link (O_NOFOLLOW).
  const char* tmp = std::getenv("TMPDIR");
  std::string base = (tmp && tmp[0] == '/') ? tmp : "/tmp";
  return base + "/" + name + "." + std::to_string(::getuid());
}

static socklen_t socketAddress(const std::string& path, sockaddr_un* addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  // Abstract name (leading zero byte): nothing to clean up after a crash.
  std::string id = "ko-instance:" + std::to_string(::getuid()) + ":" + path;
  size_t n = std::min(id.size(), sizeof addr->sun_path - 1);
  std::memcpy(addr->sun_path + 1, id.data(), n);
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + n);
}

// Pump hook: each connection is one raise request.
static void acceptRequests() {
  if (listenFd < 0) return;
  for (;;) {
    int c = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (c < 0) break;
    char buf[16];
    (void)::read(c, buf, sizeof buf);
    ::close(c);
    std::fprintf(stderr, "instance: another start asked this copy to come forward\n");
    RaiseMainWindow();
  }
}

// Whether a copy listens on the instance socket; it is then asked to come forward. The
// kernel takes the connection even while that copy is busy (a box up, a long set-up).
static bool askRunningCopy(const sockaddr_un& addr, socklen_t len) {
  int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  bool listening = false;
  if (::connect(s, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
    listening = true;
    (void)::write(s, "raise", 5);
  } else if (errno == EAGAIN) {
    listening = true;  // its queue is full of requests not yet taken: it is there
  }
  ::close(s);
  return listening;
}

int32_t AcquireInstanceLock(const char* nameCp932, int32_t* handle) {
#ifdef __EMSCRIPTEN__
  // Each page is a copy of its own, with no other to refuse or bring forward.
  (void)nameCp932;
  *handle = 0;
  return 1;
#endif
  std::string path = lockPath(nameCp932);
  sockaddr_un addr;
  socklen_t len = socketAddress(path, &addr);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd >= 0) {
    // In a shared folder another user could plant the file and hold it for ever: only a
    // regular file of our own that nobody else may open is a lock of ours.
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
      std::fprintf(stderr,
                   "instance: %s is not a private file of this user (owner %u, mode %03o); running "
                   "without the lock\n",
                   path.c_str(), static_cast<unsigned>(st.st_uid),
                   static_cast<unsigned>(st.st_mode & 07777));
      ::close(fd);
      *handle = 0;
      return 1;
    }
  }
  int lockError = 0;
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) lockError = errno;
  if (fd >= 0 && lockError == 0) {
    if (listenFd < 0) {
      listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (listenFd >= 0 && (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
                            ::listen(listenFd, 4) != 0)) {
        ::close(listenFd);
        listenFd = -1;
      }
      if (!hookAdded) {
        AddPumpHook(acceptRequests);
        hookAdded = true;
      }
    }
    lockFds.push_back(fd);
    *handle = fd + 1;
    return 1;
  }
  if (fd < 0) {
    // No lock file can be made: run rather than refuse to start.
    std::fprintf(stderr, "instance: cannot open %s: %s; running without the lock\n", path.c_str(),
                 std::strerror(errno));
    *handle = 0;
    return 1;
  }
  ::close(fd);
  if (lockError != EWOULDBLOCK) {
    // The lock itself failed (a file system without locks): nobody holds it, so start.
    std::fprintf(stderr, "instance: cannot lock %s: %s; running without the lock\n", path.c_str(),
                 std::strerror(lockError));
    *handle = 0;
    return 1;
  }
  // The holder makes its socket right after taking the lock: a start in between finds none,
  // so it asks a few times before it calls the lock unanswered.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (askRunningCopy(addr, len)) return 0;
    ::usleep(50000);
  }
  std::fprintf(stderr,
               "instance: %s is locked but no running copy answers; running without the lock\n",
               path.c_str());
  *handle = 0;
  return 1;
}

void CloseInstanceFdsInChild() {
  // Only close(): this runs between fork and _exit.
  if (listenFd >= 0) ::close(listenFd);
  for (int fd : lockFds) ::close(fd);
}

void ReleaseInstanceLock(int32_t handle) { (void)handle; }

void ResetInstance() {
  if (listenFd >= 0) ::close(listenFd);
  for (int fd : lockFds) ::close(fd);
  Renew(instanceState);
}

bool InstanceStateIsFresh() { return IsFresh(instanceState); }

}  // namespace plat
