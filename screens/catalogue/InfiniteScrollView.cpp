/*
 * Connects a catalogue model to recycled cards. InitScrollView asks the model for a row count and
 * gives HorizontalScroll_1 a callback; NormalCallBack then looks up the row for a cell and passes
 * it to the card's Init. A tab press goes through BtnEffectControl to ChangeScrollView, which
 * refreshes the model before the list is rebuilt from it. Guide moves run as one routine that
 * scrolls, waits and finds the card by its object's name. Items remembers cards met so far, pooled
 * ones included, so that visibility checks and button bans reach them.
 */
#include "screens/catalogue/InfiniteScrollView.h"

#include <sstream>

#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "playerdata/store/UserData.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/ScrollViewItem.h"
#include "tables/CSVData_info.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVStuffs_shop.h"
#include "tables/CSVStuffs_storage.h"
#include "ui/guide/UIGuide.h"
#include "ui/manager/UIManager.h"

using catalogue::SharesValue;
using ZVK::EventManager;

namespace {

// The position of the row's first data type that the tab lists, or -1.
int MatchIndex(const CSVData_info& row, const std::vector<int>& tabTypes) {
  // The row's own order decides: a row with types 7, 4 on a tab listing 4, 7 gives 1, not 0.
  // NormalCallBack uses the result as an index into the tab's card types.
  for (int t : row.data_type)
    for (std::size_t i = 0; i < tabTypes.size(); ++i)
      if (tabTypes[i] == t) return static_cast<int>(i);
  return -1;
}

}  // namespace

void InfiniteScrollView::ReadFields(const engine::FieldReader& f) {
  ScrollViewType = f.GetInt("ScrollViewType", ScrollViewType);
  if (f.Has("Cotainer")) Cotainer = engine::Ref<engine::SceneObject>(f.GetNode("Cotainer"));
  cellAsset = f.GetInt("cellAsset", cellAsset);
}

void InfiniteScrollView::Awake() { Instance = SelfRef<InfiniteScrollView>(); }

void InfiniteScrollView::OnEnable() {
  // A reopened screen's list is the open one again (its panel is kept, so it is not created anew).
  Instance = SelfRef<InfiniteScrollView>();
  // Later enables only renew Instance. The rotation listener stays registered while the list is
  // disabled, until OnDestroy.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  if (Cotainer) {
    cg = engine::Ref<engine::CanvasGroup>(Cotainer->Locate<engine::CanvasGroup>());
    if (!cg) cg = engine::Ref<engine::CanvasGroup>(Cotainer->AddComponent<engine::CanvasGroup>());
  }
  EventManager::Instance().AddEventListener(EventDefine::ScreenRotate, {this, &InfiniteScrollView::ReactScreenRotate});
  listening_ = true;
  // Sent after registering, so that this list receives the present orientation too and sets its
  // starting offset.
  EventManager::Instance().Notify(EventDefine::ScreenRotate, UserData::isHorizontal);
}

void InfiniteScrollView::OnDestroy() {
  if (listening_)
    EventManager::Instance().RemoveEventListener(EventDefine::ScreenRotate, {this, &InfiniteScrollView::ReactScreenRotate});
  listening_ = false;
  if (moveTween) moveTween->Kill();
  moveTween = nullptr;
}

void InfiniteScrollView::Bind() {
  if (bound_) return;
  bound_ = true;
  auto* scroll = GetSceneObject().Locate<engine::ScrollRect>();
  HorizontalScroll_1.pitch = kPitch;
  // The factory holds a copy of the number, so changing cellAsset after the first Bind has no
  // effect.
  const int asset = cellAsset;
  HorizontalScroll_1.Bind(scroll, Cotainer.Get(), [asset](engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
    engine::ObjectTemplate t = UIManager::hooks.loadTemplate(asset);
    if (!t.IsValid()) {
      engine::Debug::LogError("card list: card template " + std::to_string(asset) + " is missing");
      return {};
    }
    return engine::Instantiate(t, parent);
  });
}

void InfiniteScrollView::LateUpdate() {
  if (bound_) HorizontalScroll_1.Update();
}

void InfiniteScrollView::InitInfiniteScrollView() {
  if (ScrollViewType == 0) UIStoreBoxModel::Instance().Refresh();
  if (ScrollViewType == 1) UIShopModel::Instance().Refresh();
  InitScrollView();
}

void InfiniteScrollView::InitScrollView() {
  Bind();
  int n = 0;
  if (ScrollViewType == 0) n = UIStoreBoxModel::Instance().GetCurPropCount();
  if (ScrollViewType == 1) n = UIShopModel::Instance().GetCurPropCount();
  if (ScrollViewType == 2) n = UIMapModel::Instance().GetFirstMapCount();
  engine::Ref<InfiniteScrollView> self = SelfRef<InfiniteScrollView>();
  HorizontalScroll_1.Show(n, [self](engine::SceneObject& cell, int index) {
    if (InfiniteScrollView* s = self.Get()) s->NormalCallBack(cell, index);
  });
  // NormalCallBack can return before it remembers a card, so the live cells are walked once more
  // to put their cards into Items. Pointers are compared to keep duplicates out, since recycled
  // cards come by repeatedly.
  HorizontalScroll_1.ForEachLive([this](engine::SceneObject& obj, int) {
    auto* card = obj.Locate<ScrollViewItem>();
    if (!card) return;
    for (const auto& r : Items)
      if (r.Get() == card) return;
    Items.push_back(engine::Ref<ScrollViewItem>(card));
  });
}

// The index is 1-based, so the row read is index - 1. The early returns leave a cell as it was,
// except that a shop position outside the list is shrunk to scale 0. Rows are looked up under the
// model's CurId, so the model must be up to date before cells are filled.
void InfiniteScrollView::NormalCallBack(engine::SceneObject& cell, int index) {
  auto* card = cell.Locate<ScrollViewItem>();
  auto remember = [this](ScrollViewItem* c) {
    for (const auto& r : Items)
      if (r.Get() == c) return;
    Items.push_back(engine::Ref<ScrollViewItem>(c));
  };
  if (ScrollViewType == 2) {
    const auto& maps = UIMapModel::Instance().MapDict;
    if (!card || index < 1 || index > static_cast<int>(maps.size())) return;
    remember(card);
    card->Init(index, maps[index - 1]);
    return;
  }
  const bool storage = ScrollViewType == 0;
  const std::vector<DataRow>* list = nullptr;
  std::vector<int> types, cardTypes, exclude;
  int showCount = 0, curId = 0;
  if (storage) {
    UIStoreBoxModel& m = UIStoreBoxModel::Instance();
    curId = m.CurId;
    auto l = m.PropDict.find(curId);
    auto t = m.PropStuffsItemDict.find(curId);
    if (l == m.PropDict.end() || t == m.PropStuffsItemDict.end() || !t->second) return;
    list = &l->second;
    types = t->second->type;
    cardTypes = t->second->cardItemType;
    exclude = t->second->exclude_type;
    showCount = t->second->isShowPropCount;
    // The two lists run in parallel: with types 4, 7 and card types 1, 3, a row of type 7 gets
    // card type 3. With unequal lengths the match could index past the end of cardTypes.
    if (cardTypes.size() != types.size()) {
      engine::Debug::LogError("类型数与卡片类型数对应错误!");
      return;
    }
  } else {
    UIShopModel& m = UIShopModel::Instance();
    curId = m.CurId;
    auto l = m.PropDict.find(curId);
    if (l == m.PropDict.end()) return;
    list = &l->second;
    if (index - 1 >= static_cast<int>(list->size()) || index < 1) {
      catalogue::SetScale(&cell, 0);
      return;
    }
    auto t = m.PropStuffsItemDict.find(curId);
    if (t == m.PropStuffsItemDict.end() || !t->second) return;
    types = t->second->type;
    cardTypes = t->second->cardItemType;
    exclude = t->second->exclude_type;
    showCount = t->second->isShowPropCount;
    if (cardTypes.size() != types.size()) return;
  }
  if (!card || index < 1 || index > static_cast<int>(list->size())) return;
  const DataRow& row = (*list)[index - 1];
  if (!row) return;
  const int match = MatchIndex(*row, types);
  if (match < 0) return;
  if (!exclude.empty() && SharesValue(exclude, row->data_type)) return;
  // A recycled shop cell can still be at scale 0 from the range check above or from CheckItem, so
  // it is made visible again.
  if (!storage) catalogue::SetScale(&cell, 1);
  remember(card);
  card->Init(storage ? 0 : 1, curId, index, cardTypes[match], showCount, row);
}

// The model is refreshed first because the count and the rows are read from it. CheckItem comes
// last because it judges cards by the row they have just been given.
void InfiniteScrollView::ChangeScrollView(int id) {
  if (ScrollViewType == 2) return;
  if (ScrollViewType == 0)
    UIStoreBoxModel::Instance().Refresh(id);
  else
    UIShopModel::Instance().Refresh(id);
  InitScrollView();
  CheckItem();
}

void InfiniteScrollView::OpenOnTab(int id) {
  if (ScrollViewType != 1) return ChangeScrollView(id);
  UIShopModel::Instance().Show(id);
  InitScrollView();
  CheckItem();
}

void InfiniteScrollView::CheckItem() {
  const std::vector<int>& types =
      ScrollViewType == 0 ? UIStoreBoxModel::Instance().CurTypes : UIShopModel::Instance().CurTypes;
  for (const auto& r : Items) {
    ScrollViewItem* card = r.Get();
    if (!card) continue;
    // Shrunk first and restored after, so a card with no row, or with none of the current tab's
    // types, ends up hidden.
    catalogue::SetScale(&card->GetSceneObject(), 0);
    if (card->propInfo && SharesValue(card->propInfo->data_type, types))
      catalogue::SetScale(&card->GetSceneObject(), 1);
  }
}

void InfiniteScrollView::ReactScreenRotate(const ZVK::EventArgs& args) {
  if (!Cotainer || args.size() != 1) return;
  const bool* landscape = ZVK::EventArg<bool>(args, 0);
  if (!landscape) return;
  engine::Transform* parent = Cotainer->GetTransform().Parent();
  if (!parent) return;
  const engine::Vector3 p = parent->localPosition();
  // The content's parent is moved, not the content itself, so the scroll position from which the
  // cell window is computed stays as it was.
  parent->SetLocalPosition({*landscape ? -100.0f : 0.0f, p.y, p.z});
}

// Objects are named by 0-based position, and a pooled one keeps its last name. Two objects can
// thus both be called "5", and the active test picks the live one.
ScrollViewItem* InfiniteScrollView::CardNamed(int index) const {
  const std::string name = std::to_string(index);
  for (const auto& r : Items)
    if (ScrollViewItem* c = r.Get(); c && c->GetSceneObject().Name() == name && c->GetSceneObject().ActiveSelf()) return c;
  return nullptr;
}

void InfiniteScrollView::MoveToItem(int uiType, int scrollviewType, int itemID, bool, bool isNeedBanCardOnClick) {
  StopRoutine(moveRoutine);
  moveRoutine = {};
  // Here uiType 1 means the storage box, whereas ScrollViewType uses 0 for it and 1 for the shop.
  // The two numberings must not be mixed.
  const std::map<int, std::vector<DataRow>>& dict =
      uiType == 1 ? UIStoreBoxModel::Instance().PropDict : UIShopModel::Instance().PropDict;
  auto it = dict.find(scrollviewType);
  if (it == dict.end()) return;
  int index = -1;
  for (std::size_t i = 0; i < it->second.size(); ++i)
    if (it->second[i] && it->second[i]->id == itemID) {
      index = static_cast<int>(i);
      break;
    }
  // An item that was not found goes on as -1: the row stays put and no card is selected, but a
  // requested ban still applies.
  StartMove(index, isNeedBanCardOnClick);
}

void InfiniteScrollView::MoveToMapItem(int itemID) {
  StopRoutine(moveRoutine);
  moveRoutine = {};
  const auto& maps = UIMapModel::Instance().MapDict;
  int index = -1;
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i] && maps[i]->id == itemID) {
      index = static_cast<int>(i);
      break;
    }
  StartMove(index, false);
}

void InfiniteScrollView::StartMove(int index, bool ban) { moveRoutine = StartRoutine(MoveTo(index, ban)); }

// The row moves from index 7 on in landscape and from 4 on in portrait. Index 8 scrolls to x -3040
// in 0.3 s, and the card is handled after 0.5 s in total; an index that needs no scrolling waits
// only 0.2 s.
engine::Routine InfiniteScrollView::MoveTo(int index, bool ban) {
  if (index >= 0 && RowMoves(index, UserData::isHorizontal) && Cotainer) {
    if (moveTween) moveTween->Kill();
    const engine::RectTransform* r = Cotainer->GetRectTransform();
    const float y = r ? r->anchoredPosition().y : 0.0f;
    moveTween = engine::Tweens::AnchorPos(Cotainer, {OffsetOf(index), y}, 0.3f);
    co_await engine::WaitSeconds{0.3f};
  }
  co_await engine::WaitSeconds{0.2f};
  if (ban) {
    if (auto* scroll = GetSceneObject().Locate<engine::ScrollRect>()) scroll->SetEnabled(false);
    // The ban covers the target as well, and the target is released again further down. In the
    // opposite order it would end up banned.
    BanAllCardOnClick(true);
  }
  if (index >= 0) {
    // Brings the window up to date at once, because the target may have just scrolled in and not
    // have an object yet.
    HorizontalScroll_1.Update();
    if (ScrollViewItem* card = CardNamed(index)) {
      if (card->UseBtn) UIGuide::Instance().ShowArrowAt(card->UseBtn->GetTransform().position(), true);
      card->SelectCard();
      card->BanButton(false);
    }
  }
  moveRoutine = {};
}

void InfiniteScrollView::BanAllCardOnClick(bool isBan) {
  for (const auto& r : Items)
    if (ScrollViewItem* c = r.Get()) c->BanButton(isBan);
}

std::string InfiniteScrollView::DumpShown() const {
  std::ostringstream o;
  o << "{\"kind\":" << ScrollViewType << ",\"count\":" << HorizontalScroll_1.Count() << ",\"cards\":[";
  bool first = true;
  // Positions are 0-based here, and cells outside the window are not listed, so there can be fewer
  // cards than the count says.
  HorizontalScroll_1.ForEachLive([&](engine::SceneObject& obj, int index) {
    auto* c = obj.Locate<ScrollViewItem>();
    if (!c) return;
    if (!first) o << ",";
    first = false;
    const int item = c->propInfo ? c->propInfo->id : c->mapInfo ? c->mapInfo->id : 0;
    std::string count;
    if (c->PropCount)
      if (auto* t = c->PropCount->Locate<engine::Text>()) count = t->text();
    o << "{\"index\":" << index << ",\"id\":" << item << ",\"price\":\"" << c->PriceText() << "\",\"count\":\""
      << count << "\",\"owned\":" << (c->propInfo ? UserData::Instance().GetValue(item) : 0)
      << ",\"button\":" << catalogue::ScreenPointJson(c->ActionButton()) << "}";
  });
  o << "]}";
  return o.str();
}

// ---------------------------------------------------------------- tabs

void ScrollViewTypeBtn::SetIcon(bool on) {
  auto* image = GetSceneObject().Locate<engine::Image>();
  if (!image) return;
  image->sprite = on ? iconPath + "_o" : iconPath;
  image->spriteAsset.reset();
}

void ScrollViewTypeBtn::InitButton(int tabId, const std::string& btnName, const std::string& path) {
  btn = engine::Ref<engine::Button>(GetSceneObject().Locate<engine::Button>());
  engine::SceneObject* label = GetSceneObject().Find("Text");
  if (!btn || !label) return;
  typeName = engine::Ref<engine::SceneObject>(label);
  iconPath = path;
  id = tabId;
  ResetBtnScale();
  if (auto* t = label->Locate<engine::Text>()) t->SetText(btnName);
  SetIcon(false);
  // The kind depends on whether the storage box is open at this moment, so that screen has to be
  // open before its tabs are set up.
  scrollViewType = catalogue::IsOpen(catalogue::kStoreBoxUI) ? 0 : 1;
  btn->onClick.RemoveAllListeners();
  engine::Ref<ScrollViewTypeBtn> self = SelfRef<ScrollViewTypeBtn>();
  const bool storage = scrollViewType == 0;
  btn->onClick.AddListener([self, storage] {
    if (!self) return;
    if (storage)
      self->OnClickInStoreBox();
    else
      self->OnClickInShop();
  });
  // This clears the lock, so BanIntertable(true) lasts only if it is called after InitButton.
  BanInit();
}

void ScrollViewTypeBtn::ResetBtnScale() {
  selected_ = false;
  if (!se) se = engine::Tweens::NewSequence();
  se->Join(engine::Tweens::Scale(engine::Ref<engine::SceneObject>(&GetSceneObject()), 1.0f, 0.2f));
  catalogue::SetScale(typeName, 0);
  SetIcon(false);
}

void ScrollViewTypeBtn::DefaultBtnInit() {
  selected_ = true;
  catalogue::SetScale(&GetSceneObject(), 1.2f);
  catalogue::SetScale(typeName, 1);
  SetIcon(true);
}

void ScrollViewTypeBtn::OnClickInShop() {
  catalogue::Click();
  if (ban_function) {
    catalogue::Tip(catalogue::kLockedTip);
    return;
  }
  UIShopModel& m = UIShopModel::Instance();
  if (m.CurScrollViewBtn.Get() == this) return;
  catalogue::Click();
  // The current button is replaced only after the switch went through. Until then the model must
  // still hold the old one, because BtnEffectControl shrinks it.
  if (BtnEffectControl(m.CurScrollViewBtn.Get(), m.CurId)) m.CurScrollViewBtn = SelfRef<ScrollViewTypeBtn>();
}

void ScrollViewTypeBtn::OnClickInStoreBox() {
  catalogue::Click();
  if (ban_function) {
    catalogue::Tip(catalogue::kLockedTip);
    return;
  }
  UIStoreBoxModel& m = UIStoreBoxModel::Instance();
  if (m.CurScrollViewBtn.Get() == this) return;
  if (BtnEffectControl(m.CurScrollViewBtn.Get(), m.CurId)) m.CurScrollViewBtn = SelfRef<ScrollViewTypeBtn>();
  auto row = CSVStuffs_storage::GetStuffs_storage(id);
  if (!row) return;
  UIStoreBoxControl::Instance().ChangeUpdateBtnState(UIStoreBoxControl::UpgradeState(row->referenceStoreHouseID));
}

bool ScrollViewTypeBtn::BtnEffectControl(ScrollViewTypeBtn* oldBtn, int curId) {
  // Without a previous button nothing switches, so CurScrollViewBtn has to hold the first tab's
  // button before clicks can change tabs.
  if (!oldBtn || curId == id) return false;
  // A shrink to 1 from an earlier ResetBtnScale may still be running in se and would pull against
  // the growth to 1.2.
  if (se) se->Kill();
  se = engine::Tweens::NewSequence();
  selected_ = true;
  SetIcon(true);
  oldBtn->ResetBtnScale();
  se->Join(engine::Tweens::Scale(oldBtn->typeName, 0.0f, 0.2f));
  se->Join(engine::Tweens::Scale(engine::Ref<engine::SceneObject>(&GetSceneObject()), 1.2f, 0.2f));
  se->Join(engine::Tweens::Scale(typeName, 1.0f, 0.2f));
  if (InfiniteScrollView* list = InfiniteScrollView::Instance.Get()) list->ChangeScrollView(id);
  engine::Ref<ScrollViewTypeBtn> self = SelfRef<ScrollViewTypeBtn>();
  // 0.21 s lies just past the 0.2 s tweens, so they can finish before the sequence is killed and
  // dropped.
  se->InsertCallback(0.21f, [self] {
    if (self && self->se) {
      self->se->Kill();
      self->se = nullptr;
    }
  });
  return true;
}

void ScrollViewTypeBtn::OnDisable() {
  // A tab that has been disabled answers clicks again only after InitButton has run once more.
  if (btn) btn->onClick.RemoveAllListeners();
  if (se) se->Kill();
  se = nullptr;
}
