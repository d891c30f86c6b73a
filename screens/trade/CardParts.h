#pragma once
// What the two order cards write and hold the same way: icon, name, the
// coloured count, the deliver/buy choice and the price; the board slot a
// card shows and its buttons wired once. Private to screens/trade.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "screens/ScreenDecls.h"

class CSVData_info;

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

// The quick guide's text for an item: where it is found, or, for a row
// without a description, what the bubble leads to.
std::string GuideText(const CSVData_info* row);

// The click of a card's button.
void CardClick();

// An order card of either board: `Card` (the card's own component) wires its
// buttons in Wire(), through WireButtons, at creation and again at the first
// fill when the buttons were not there yet.
template <class Card>
class OrderCard : public engine::Component {
 public:
  int PDSortID = -1;
  // Diamonds for the goods the player lacks, as the card shows them.
  int DiamondMoney = 0;

  engine::SceneObject* Part(const char* path) const { return GetSceneObject().Find(path); }
  void Awake() override { static_cast<Card*>(this)->Wire(); }

 protected:
  using Action = void (Card::*)();
  // Each button (by path) clicks and runs its action on the card while it lives.
  void WireButtons(std::initializer_list<std::pair<const char*, Action>> buttons) {
    if (wired_ || !Part("TradeBtn")) return;
    wired_ = true;
    CardView card{&GetSceneObject()};
    engine::Ref<Card> self(static_cast<Card*>(this));
    for (const auto& [button, action] : buttons)
      card.Wire(button, [self, action = action] {
        if (Card* c = self.Get()) {
          CardClick();
          (c->*action)();
        }
      });
  }

 private:
  bool wired_ = false;
};

}  // namespace boards
