#include "net/client/SocketDispatcher.h"

#include <exception>
#include <string>

#include "engine/device/Log.h"

std::map<uint16_t, std::vector<SocketDispatcher::Entry>>& SocketDispatcher::dic() {
  static std::map<uint16_t, std::vector<Entry>> d;
  return d;
}

namespace {
// Bumped by every change to the lists, so a dispatch looks its list up again
// only after a handler changed one.
uint64_t g_changes = 0;
// Dispatches running (a handler may dispatch), and the handlers removed
// meanwhile, freed when the last one returns.
int g_dispatching = 0;
std::vector<std::unique_ptr<const SocketDispatcher::OnActionHandler>>& Retired() {
  static std::vector<std::unique_ptr<const SocketDispatcher::OnActionHandler>> r;
  return r;
}

struct Running {
  Running() { ++g_dispatching; }
  ~Running() {
    if (--g_dispatching == 0) Retired().clear();
  }
};

}  // namespace

void SocketDispatcher::Retire(Entry e) {
  if (g_dispatching > 0) Retired().push_back(std::move(e));
}

void SocketDispatcher::AddEventListener(uint16_t key, OnActionHandler handler) {
  ++g_changes;
  dic()[key].push_back(std::make_unique<const OnActionHandler>(std::move(handler)));
}

void SocketDispatcher::RemoveEventListener(uint16_t key, const OnActionHandler& handler) {
  auto it = dic().find(key);
  if (it == dic().end()) return;
  ++g_changes;
  auto& list = it->second;
  for (auto h = list.begin(); h != list.end(); ++h) {
    if (**h == handler) {
      Retire(std::move(*h));
      list.erase(h);
      break;
    }
  }
  if (list.empty()) dic().erase(it);
}

void SocketDispatcher::Dispatch(uint16_t key, const Bytes& buffer) {
  // Walk by index with the length read again after every call, so handlers may
  // add or remove handlers (of any id) while we walk. The map is node-based,
  // but the list may be erased when it empties, so look it up again after any
  // change.
  auto it = dic().find(key);
  if (it == dic().end()) return;
  const Running running;
  uint64_t seen = g_changes;
  for (size_t i = 0;; ++i) {
    if (seen != g_changes) {
      it = dic().find(key);
      seen = g_changes;
    }
    if (it == dic().end() || i >= it->second.size()) return;
    // Not copied: one removed while it runs is retired, not freed.
    const OnActionHandler* h = it->second[i].get();
    // A handler whose owner is gone (it forgot to remove itself) is skipped,
    // never called on a destroyed object.
    if (!*h || !h->IsAlive()) continue;
    try {
      (*h)(buffer);
    } catch (const std::exception& e) {
      engine::Debug::LogError("Handler of message " + std::to_string(key) + " failed: " + e.what());
      return;
    } catch (...) {
      engine::Debug::LogError("Handler of message " + std::to_string(key) + " failed");
      return;
    }
  }
}

void SocketDispatcher::Dispatch(uint16_t key) { Dispatch(key, Bytes{}); }

size_t SocketDispatcher::HandlerCount(uint16_t key) {
  auto it = dic().find(key);
  return it == dic().end() ? 0 : it->second.size();
}

void SocketDispatcher::Clear() {
  ++g_changes;
  for (auto& [key, list] : dic())
    for (Entry& e : list) Retire(std::move(e));
  dic().clear();
}
