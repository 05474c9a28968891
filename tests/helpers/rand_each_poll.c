/* SPDX-License-Identifier: Zlib */
/* Preloaded into the real program by the random-sequence test: each time the program has
   emptied SDL's event queue (once a frame) it draws from the C library's rand, as a shared
   library in the process may. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

union SDL_Event;

static long draws;

/* Said at the end, so that the test knows the draws happened. */
__attribute__((destructor)) static void sayDraws(void) { fprintf(stderr, "rand_each_poll: %ld draws\n", draws); }

int SDL_PollEvent(union SDL_Event* event) {
  static int (*real)(union SDL_Event*);
  if (!real) real = (int (*)(union SDL_Event*))dlsym(RTLD_NEXT, "SDL_PollEvent");
  if (!real) abort();
  int more = real(event);
  if (!more) {
    (void)rand();
    ++draws;
  }
  return more;
}
