#pragma once
// What the two order cards write the same way: icon, name, the coloured
// count, the deliver/buy choice and the price. Private to screens/trade.
#include <functional>
#include <string>

#include "screens/ScreenDecls.h"

namespace boards {

struct CardView {
  engine::SceneObject* root = nullptr;
  // False when the card has no such button (yet).
  bool Wire(const char* button, std::function<void()> action) const;
  void SetIcon(const std::string& path) const;
  void SetText(const char* path, const std::string& text) const;
  std::string GetText(const char* path) const;
  // The count coloured by global 104 when met, 103 when short; the deliver
  // button with a met line, else the buy button (inert without a price).
  void ShowLine(bool met, bool buyable, int price) const;
};

// The value of a global row, or the fallback when the row is missing.
std::string GlobalValue(int id, const std::string& fallback);

}  // namespace boards
