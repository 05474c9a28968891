// SPDX-License-Identifier: Zlib
// The single-instance lock: an flock on a file named from the title and ":KoMutex", held
// until the process ends, and a local socket over which a second start asks the running
// copy to raise its window.
#pragma once
#include <cstdint>

namespace plat {

// 1 with *handle set when no other copy holds the lock; 0 when one does (it has then been
// asked to raise its window). nameCp932 is the full lock name ("title:KoMutex").
int32_t AcquireInstanceLock(const char* nameCp932, int32_t* handle);
// Gives up ownership; the lock itself stays held until the process ends, so a second copy
// is not let in by a shutdown that is still closing the window.
void ReleaseInstanceLock(int32_t handle);
// For a child forked without exec: closes the lock and the socket in it, so that only the
// program itself holds them (a hung child outliving it must not keep later starts out).
void CloseInstanceFdsInChild();
// Back to the process start (tests): every lock this process holds let go, the socket closed.
void ResetInstance();
// For the reset test: whether no lock, socket or hook is held.
bool InstanceStateIsFresh();

}  // namespace plat
