#pragma once
// Hands each received message body to the handlers registered for its id, on
// the main thread, in registration order.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "net/client/Delegate.h"

class SocketDispatcher {
 public:
  using Bytes = std::vector<uint8_t>;
  // A handler takes the body bytes of one message.
  using OnActionHandler = net::Delegate<const Bytes&>;

  // The same handler added twice is called twice.
  static void AddEventListener(uint16_t key, OnActionHandler handler);
  // Removes the first equal handler; an id whose list empties is forgotten.
  static void RemoveEventListener(uint16_t key, const OnActionHandler& handler);
  // Calls the handlers of `key`. A handler added meanwhile is called for this
  // message too; one that removes itself lets the next one slip into its place
  // (skipped this time). A handler that throws ends this message's dispatch;
  // the failure is logged.
  static void Dispatch(uint16_t key, const Bytes& buffer);
  static void Dispatch(uint16_t key);

  static size_t HandlerCount(uint16_t key);
  // Tests only: forget every handler.
  static void Clear();

 private:
  // Each handler has a place of its own, so a dispatch calls it where it is;
  // one removed while a dispatch runs (it may remove itself) is kept until
  // the outermost dispatch returns.
  using Entry = std::unique_ptr<const OnActionHandler>;
  static std::map<uint16_t, std::vector<Entry>>& dic();
  static void Retire(Entry e);
};
