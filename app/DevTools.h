#pragma once
// The developer tools in the running game: the top bar's GM button opens the
// GM panel (made on a persistent object at the first press) only while the
// developer gate is on; the scenario commands "gm" and "gm.field" press its
// buttons and type into its fields, and the state dump "gm" shows it.
#include <vector>

#include "engine/core/Hook.h"

class DevTools {
 public:
  DevTools();
  DevTools(const DevTools&) = delete;
  DevTools& operator=(const DevTools&) = delete;

 private:
  std::vector<engine::HookToken> tokens;
};
