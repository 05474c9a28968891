// SPDX-License-Identifier: Zlib
// A module's state made afresh in place for the test resets: the old one destroyed (its
// strings and vectors give their memory back) and a new one built from the default member
// initialisers, so each start value is written once, at the member. In place, because some
// states (the drawing tables) are too large for a temporary on the stack.
#pragma once
#include <memory>

namespace plat {

template <class State>
void Renew(State& state) {
  std::destroy_at(&state);
  std::construct_at(&state);
}

// For the reset test: whether a state equals a freshly made one.
template <class State>
bool IsFresh(const State& state) {
  auto fresh = std::make_unique<State>();
  return state == *fresh;
}

}  // namespace plat
