#pragma once
// Replies reach the client on its transport thread and are dispatched only by
// its per-frame pump, so a test waits by pumping.
#include <chrono>
#include <functional>
#include <thread>

#include "net/client/NetManager.h"

namespace nettest {

// Pumps `nm` until `done` holds; false when `ms` pass first.
inline bool PumpUntil(NetManager& nm, const std::function<bool()>& done, int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    nm.Update();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace nettest
