/*
 * Sends tips to the installed hook or the log, and fills item names into texts.
 */
#include "framework/core/Tips.h"

#include "engine/device/Log.h"

namespace ZVK {

void Tips::Show(int tipId, const std::string& text) {
  if (!show.IsSet()) {
    engine::Debug::Log("tip " + std::to_string(tipId) + (text.empty() ? "" : ": " + text));
    return;
  }
  show(tipId, text);
}

std::string Tips::NameItem(std::string text, const std::string& item) {
  static const std::string key = "#item#";
  // The search resumes after the inserted name, so a name containing the key cannot loop forever.
  for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + item.size()))
    text.replace(at, key.size(), item);
  return text;
}

}  // namespace ZVK
