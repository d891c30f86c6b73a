#pragma once
// The one way every layer shows the player a floating tip: by tip id, its text
// from the tips table, or with the text already made ("#key#" filled in). The
// tip panel stands above every layer, so app/ installs `show` once; with
// nothing installed the tip becomes a log line.
//
// Main thread only.
#include <string>

#include "engine/core/Hook.h"

namespace ZVK {

struct Tips {
  // The panel's answer; an empty text means the tips table's text for the id.
  static inline engine::Hook<void(int tipId, const std::string& text)> show{engine::Need::required, "Tips::show"};

  static void Show(int tipId) { Show(tipId, std::string()); }
  static void Show(int tipId, const std::string& text);
  // A fixed message that has no row in the tips table.
  static void ShowText(const std::string& text) { Show(0, text); }
  // `text` with every "#item#" naming the missing item: the one place that
  // placeholder is filled. The panel's answer names the diamonds, the only
  // item a tip shown by id lacks; a caller short of another item names it first.
  static std::string NameItem(std::string text, const std::string& item);
};

}  // namespace ZVK
