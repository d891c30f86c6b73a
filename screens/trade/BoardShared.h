#pragma once
// The parts the ship and altar boards share beyond the building-screen
// rules: their pooled objects, the gift tip and the quick-guide bubble.
// Private to screens/trade. Main thread only.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/utils/RecordValues.h"
#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "screens/trade/BoardRules.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

namespace boards {

// The boards' own bus listeners (their data event and their close event),
// dropped together when the board closes.
class BoardListeners {
 public:
  ~BoardListeners() { Clear(); }
  void Add(int eventId, std::function<void(const ZVK::EventArgs&)> fn) {
    undo_.push_back(EventUtil::ListenMessageArgs(eventId, std::move(fn)));
  }
  void Clear() {
    auto undo = std::move(undo_);
    undo_.clear();
    for (auto& u : undo)
      if (u) u();
  }
  bool Empty() const { return undo_.empty(); }

 private:
  std::vector<UndoAction> undo_;
};

// Raises 1200001 [8, target] after a hand-in.
void RaiseDelivery(int target);

// An object of the template, from the asset manager's pool when it runs,
// else a plain copy of the panel manager's template; active, at rest, under parent.
engine::Ref<engine::SceneObject> Spawn(int assetId, engine::Transform* parent);
// Back to the pool (a plain copy is destroyed).
void Recycle(const engine::Ref<engine::SceneObject>& go);

// One world unit in the canvas's layout units (100 px per unit).
constexpr float kUnit = 100.0f;

struct TipWidgets {
  engine::SceneObject* tip = nullptr;
  engine::SceneObject* root = nullptr;
  engine::Text* title = nullptr;
};
// Replaces the tip's lines (fresh copies of 300021), sizes it to the lines,
// places it over `at` (one unit up in landscape, half in portrait) and pops it
// in; returns the lines made.
int ShowTreasureTip(const TipWidgets& w, const RecordText* title, const std::vector<GiftLine>& lines,
                    engine::Vector3 at, bool landscape, engine::SequenceRef& pop);

// The quick-guide bubble over a card, naming where the item comes from.
struct QuickGuideWidgets {
  engine::SceneObject* bubble = nullptr;
  engine::SceneObject* close = nullptr;
  engine::Text* text = nullptr;
};
void ShowBubble(const QuickGuideWidgets& w, const std::string& text, engine::Vector3 at, engine::TweenRef& tween);
void HideBubble(const QuickGuideWidgets& w, engine::TweenRef& tween);

// A widget's centre in screen pixels (from the bottom left), for the state
// dumps that scenarios tap by; none when it is hidden or scaled to nothing.
std::optional<engine::Vector2> ScreenPoint(const engine::SceneObject* obj);

// ---- what both boards' views and controls do alike

// The widgets both boards' views bind by the same names: the exit and
// quick-guide buttons, the timer, the card list, the progress row and the gift tip.
struct BoardViewWidgets {
  engine::Ref<engine::Button> ExitBtn, QuickGuideBtn, CloseQuickGuideBtn;
  engine::Ref<engine::Text> Timer, TreasureTipTitle, QuickGuideBtnTip;
  engine::Ref<engine::SceneObject> BG, TradeCardSV, OrderContent, ProcessContent, ProcessBG, TreasureTip,
      TreasureTipRoot, TreasureList;

  void BindBoard(UIWidgetBinds* view);
  // The board's entries of a widget table, followed by the view's own.
  static std::vector<UIWidgetNeed> Needs(std::vector<UIWidgetNeed> own);
};

// The quick-guide bubble of a board view.
QuickGuideWidgets GuideOf(const BoardViewWidgets* ui);

// Every pooled widget of the list back to the pool; the list is left empty.
template <class Widget>
void RecycleAll(std::vector<engine::Ref<Widget>>& list) {
  auto taken = std::move(list);
  list.clear();
  for (auto& w : taken)
    if (w) Recycle(engine::Ref<engine::SceneObject>(&w->GetSceneObject()));
}

// The card list scrolls again (event 800002).
void EnableScroll(engine::SceneObject* cardList);

// What a board stops when it closes: its listeners, the gift tip's pop and
// the bubble's tween.
struct BoardLife {
  BoardListeners listens;
  engine::SequenceRef tipPop;
  engine::TweenRef bubbleTween;
  void End();
};

// A widget's screen point as a JSON pair, null when hidden.
nlohmann::json PointJson(const engine::SceneObject* obj);
// One card of a state dump: its sort slot, item, need and what the player
// owns, whether it shows, and where its deliver and buy buttons are.
nlohmann::json CardJson(int sort, int item, int need, const engine::SceneObject* card,
                        const engine::SceneObject* deliver, const engine::SceneObject* buy);

}  // namespace boards
