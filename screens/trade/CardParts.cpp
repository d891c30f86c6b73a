/*
 * Fills an order card by looking up its children by path, and skips a write when the root, the
 * child or its component is missing. The count text must be written before ShowLine, which reads
 * it back from the card to colour it.
 */
#include "screens/trade/CardParts.h"

#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "screens/trade/BoardRules.h"
#include "screens/buildings/BuildingScreenBase.h"
#include "tables/CSVData_info.h"
#include "tables/CSVGlobal.h"

namespace boards {

std::string GlobalValue(int id, const std::string& fallback) {
  auto row = CSVGlobal::GetGlobal(id);
  // A row with an empty value gives the fallback too.
  return row && !row->value.empty() ? row->value : fallback;
}

std::string GuideText(const CSVData_info* row) {
  if (!row) return {};
  std::string text = row->FindedDescribe;
  if (text.empty()) text = "去找" + row->data_name;
  return text;
}

void CardClick() { BuildingScreenBase::Click(); }

bool CardView::Wire(const char* button, std::function<void()> action) const {
  engine::SceneObject* b = root ? root->Find(button) : nullptr;
  auto* btn = b ? b->Locate<engine::Button>() : nullptr;
  if (!btn) return false;
  // Each call adds another listener; the wired_ flag in OrderCard is what stops repeats.
  btn->onClick.AddListener(std::move(action));
  return true;
}

void CardView::SetIcon(const std::string& path) const {
  engine::SceneObject* icon = root ? root->Find("Icon") : nullptr;
  if (auto* img = icon ? icon->Locate<engine::Image>() : nullptr) img->sprite = path;
}

void CardView::SetText(const char* path, const std::string& text) const {
  engine::SceneObject* node = root ? root->Find(path) : nullptr;
  if (auto* t = node ? node->Locate<engine::Text>() : nullptr) t->SetText(text);
}

std::string CardView::GetText(const char* path) const {
  engine::SceneObject* node = root ? root->Find(path) : nullptr;
  auto* t = node ? node->Locate<engine::Text>() : nullptr;
  return t ? t->text() : std::string();
}

void CardView::ShowLine(bool met, bool buyable, int price) const {
  if (!root) return;
  SetText("Count", ColourCount(GetText("Count"), GlobalValue(met ? 104 : 103, met ? "B6E452" : "FF3B3B")));
  BuildingScreenBase::Show(root->Find("TradeBtn"), met);
  BuildingScreenBase::Show(root->Find("BuyBtn"), !met);
  if (engine::SceneObject* buy = root->Find("BuyBtn"))
    if (auto* b = buy->Locate<engine::Button>()) b->interactable = buyable;
  // Short and not buyable gives "不可购买" on a button that takes no clicks, whatever the price. Short
  // and buyable gives the price, and so does a met line, though its buy button is hidden.
  SetText("BuyBtn/Money", buyable || met ? std::to_string(price) : "不可购买");
}

}  // namespace boards
