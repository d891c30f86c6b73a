/*
 * Supplies the widget work both order boards rely on: making and returning pooled objects, the
 * treasure tip, the quick-guide bubble, view binding and the pieces of the state dump. The bubble
 * and tip functions keep no state of their own; the caller passes in the tween reference, and each
 * new animation first kills the one stored there. BoardLife holds those references with the event
 * listeners, and its End stops them together when a board closes.
 */
#include "screens/trade/BoardShared.h"

#include <nlohmann/json.hpp>

#include "assets/core/AssetManager.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"
#include "framework/core/EventDefine.h"
#include "playerdata/store/UserData.h"
#include "screens/trade/BoardWidgets.h"
#include "screens/ScreenView.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace boards {

// Tries the asset manager first and falls back to the loadTemplate hook when that gives nothing.
// Returns an empty Ref after logging if both fail, so callers must test the result.
engine::Ref<engine::SceneObject> Spawn(int assetId, engine::Transform* parent) {
  engine::Ref<engine::SceneObject> go;
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  if (assets.IsRegistered())
    go = assets.LoadAssetAndInstantiate(assetId, engine::Vector3::zero(), engine::Quaternion::identity(), true, parent);
  if (!go && UIManager::hooks.loadTemplate.IsSet()) go = engine::Instantiate(UIManager::hooks.loadTemplate(assetId), parent);
  if (!go) {
    engine::Debug::LogError("trade board: template " + std::to_string(assetId) + " is missing");
    return {};
  }
  // The asset manager may deliver the object under another parent; false keeps its local values
  // instead of its world position.
  if (parent && go->GetTransform().Parent() != parent) go->GetTransform().SetParent(parent, false);
  go->SetActive(true);
  // Reset because a reused object can still carry the position and scale of its last use.
  go->GetTransform().SetLocalPosition(engine::Vector3::zero());
  go->GetTransform().SetLocalScale(engine::Vector3::one());
  return go;
}

void Recycle(const engine::Ref<engine::SceneObject>& go) {
  if (!go) return;
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  if (assets.IsRegistered()) assets.RecycleSceneObject(go);
  else engine::Destroy(go.Get());
}

void RaiseDelivery(int target) { ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 8, target); }

// Rebuilds the tip's lines, sizes and places it, then plays the pop. Returns the number of lines
// made, or 0 without touching anything when the tip or its root is missing. A null title leaves
// the old text.
int ShowTreasureTip(const TipWidgets& w, const RecordText* title, const std::vector<GiftLine>& lines,
                    engine::Vector3 at, bool landscape, engine::SequenceRef& pop) {
  if (!w.tip || !w.root) return 0;
  engine::Transform& root = w.root->GetTransform();
  // Counts down because DestroyImmediate shrinks the child list at once; counting up would skip
  // children.
  for (int i = root.ChildCount() - 1; i >= 0; --i) engine::DestroyImmediate(&root.GetChild(i)->GetSceneObject());
  if (title && w.title) w.title->SetText(*title);
  int made = 0;
  for (const GiftLine& line : lines) {
    engine::Ref<engine::SceneObject> go;
    if (UIManager::hooks.loadTemplate.IsSet())
      go = engine::Instantiate(UIManager::hooks.loadTemplate(RewardItem::kLineAsset), &root);
    if (!go) continue;
    if (auto* r = go->Locate<RewardItem>()) {
      r->Init(line.item, line.count);
      ++made;
    }
  }
  // Sized by the lines really made, not those asked for: three give 300 by 130.
  const TipSize size = GiftTipSize(made);
  if (engine::RectTransform* rt = w.tip->GetRectTransform()) rt->SetSizeDelta({size.width, size.height});
  engine::Transform& t = w.tip->GetTransform();
  // The point comes in world space, while the tip is placed in its parent's space.
  engine::Vector3 local = t.Parent() ? t.Parent()->InverseTransformPoint(at) : at;
  local.y += (landscape ? 1.0f : 0.5f) * kUnit;
  local.z = 0;
  t.SetLocalPosition(local);
  t.SetLocalScale(engine::Vector3::zero());
  if (pop) pop->Kill();
  engine::Ref<engine::SceneObject> tip(w.tip);
  pop = engine::Tweens::NewSequence();
  // From zero to 1.1 in 0.2 s, a 0.2 s hold, back to 1.0 in 0.1 s and a last 0.1 s: 0.6 s in all.
  pop->Append(engine::Tweens::Scale(tip, 1.1f, 0.2f));
  pop->AppendInterval(0.2f);
  pop->Append(engine::Tweens::Scale(tip, 1.0f, 0.1f));
  pop->AppendInterval(0.1f);
  return made;
}

// Places the bubble two units above the point and grows it from zero in 0.2 s. The close button is
// shown only when the growth completes, so it cannot be pressed halfway through.
void ShowBubble(const QuickGuideWidgets& w, const std::string& text, engine::Vector3 at, engine::TweenRef& tween) {
  if (!w.bubble) return;
  engine::Transform& t = w.bubble->GetTransform();
  engine::Vector3 local = t.Parent() ? t.Parent()->InverseTransformPoint(at) : at;
  local.y += 2 * kUnit;
  local.z = 0;
  t.SetLocalPosition(local);
  t.SetLocalScale(engine::Vector3::zero());
  if (w.text) w.text->SetText(text);
  if (tween) tween->Kill();
  // Held as a Ref because the callback runs later, when the view may already be gone.
  engine::Ref<engine::SceneObject> close(w.close);
  tween = engine::Tweens::Scale(engine::Ref<engine::SceneObject>(w.bubble), 1.0f, 0.2f);
  tween->OnComplete([close] { BuildingScreenBase::Show(close.Get(), true); });
}

void HideBubble(const QuickGuideWidgets& w, engine::TweenRef& tween) {
  if (!w.bubble) return;
  // Stops a bubble that is still growing; otherwise both tweens would drive the same scale.
  if (tween) tween->Kill();
  engine::Ref<engine::SceneObject> close(w.close);
  tween = engine::Tweens::Scale(engine::Ref<engine::SceneObject>(w.bubble), 0.0f, 0.1f);
  tween->OnComplete([close] { BuildingScreenBase::Show(close.Get(), false); });
}

// Gives the centre of a widget on screen: x 100 and width 50 give 125. Empty for a null or
// inactive object, one without a rect transform, or one under a pixel in either direction.
std::optional<engine::Vector2> ScreenPoint(const engine::SceneObject* obj) {
  if (!obj || !obj->ActiveInHierarchy()) return std::nullopt;
  const engine::RectTransform* rt = obj->GetTransform().AsRect();
  if (!rt) return std::nullopt;
  const engine::Rect r = engine::WidgetSystem::ScreenRect(*rt);
  if (r.width < 1 || r.height < 1) return std::nullopt;
  return engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
}

void BoardViewWidgets::BindBoard(UIWidgetBinds* view) {
  WidgetBinder b(*view);
  ExitBtn = b.Button("ExitBtn");
  QuickGuideBtn = b.Button("QuickGuideBtn");
  CloseQuickGuideBtn = b.Button("CloseQuickGuideBtn");
  Timer = b.Text("Timer");
  TreasureTipTitle = b.Text("TreasureTipTitle");
  QuickGuideBtnTip = b.Text("QuickGuideBtnTip");
  BG = b.Node("BG");
  TradeCardSV = b.ObjectWith<engine::ScrollRect>("TradeCardSV");
  OrderContent = b.Node("OrderContent");
  ProcessContent = b.Node("ProcessContent");
  ProcessBG = b.Node("ProcessBG");
  TreasureTip = b.Node("TreasureTip");
  TreasureTipRoot = b.Node("TreasureTipRoot");
  TreasureList = b.Node("TreasureList");
}

// Lists the same names BindBoard looks up, so the two must change together; a board's own widgets
// follow the shared ones.
std::vector<UIWidgetNeed> BoardViewWidgets::Needs(std::vector<UIWidgetNeed> own) {
  using K = WidgetBindType;
  std::vector<UIWidgetNeed> all{{"ExitBtn", K::Button},
                                {"BG", K::RectTransform},
                                {"Timer", K::Text},
                                {"TradeCardSV", K::ScrollRect},
                                {"OrderContent", K::RectTransform},
                                {"ProcessContent", K::RectTransform},
                                {"ProcessBG", K::RectTransform},
                                {"TreasureTip", K::RectTransform},
                                {"TreasureTipRoot", K::RectTransform},
                                {"TreasureTipTitle", K::Text},
                                {"QuickGuideBtn", K::Button},
                                {"CloseQuickGuideBtn", K::Button},
                                {"QuickGuideBtnTip", K::Text},
                                {"TreasureList", K::RectTransform, true}};
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

QuickGuideWidgets GuideOf(const BoardViewWidgets* ui) {
  // An empty result is enough for the callers, as ShowBubble and HideBubble return at once without
  // a bubble.
  if (!ui) return {};
  return {ui->QuickGuideBtn ? &ui->QuickGuideBtn->GetSceneObject() : nullptr,
          ui->CloseQuickGuideBtn ? &ui->CloseQuickGuideBtn->GetSceneObject() : nullptr, ui->QuickGuideBtnTip.Get()};
}

void EnableScroll(engine::SceneObject* cardList) {
  if (auto* sv = cardList ? cardList->Locate<engine::ScrollRect>() : nullptr) sv->SetEnabled(true);
}

// Can be called twice: the references are nulled after the kill, so a second call finds nothing to
// stop.
void BoardLife::End() {
  if (tipPop) tipPop->Kill();
  tipPop = nullptr;
  if (bubbleTween) bubbleTween->Kill();
  bubbleTween = nullptr;
  listens.Clear();
}

nlohmann::json PointJson(const engine::SceneObject* obj) {
  const std::optional<engine::Vector2> p = ScreenPoint(obj);
  // Coordinates are cut to whole pixels; a widget with no screen point is written as JSON null.
  return p ? nlohmann::json::array({static_cast<int>(p->x), static_cast<int>(p->y)}) : nlohmann::json();
}

nlohmann::json CardJson(int sort, int item, int need, const engine::SceneObject* card,
                        const engine::SceneObject* deliver, const engine::SceneObject* buy) {
  return {{"sort", sort},
          {"item", item},
          {"need", need},
          {"owned", UserData::Instance().GetValue(item)},
          {"shown", BuildingScreenBase::Shown(card)},
          {"deliver", PointJson(deliver)},
          {"buy", PointJson(buy)}};
}

}  // namespace boards
