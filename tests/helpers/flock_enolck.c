/* SPDX-License-Identifier: Zlib */
/* Preloaded into the real program by the entry tests: every flock fails with ENOLCK, as on
   a file system without locks. */
#include <errno.h>
#include <sys/file.h>

int flock(int fd, int operation) {
  (void)fd;
  (void)operation;
  errno = ENOLCK;
  return -1;
}
