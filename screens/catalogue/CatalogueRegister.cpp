/*
 * Installs the catalogue's hooks into the rest of the program: list components, the three screens,
 * the shop tab switch, the spend checks and a JSON state dump. RegisterCatalogueScreens collects
 * the hook tokens and hands them to its caller. OpenAt drives an opened screen from outside,
 * moving the shared card list and the tab highlight together. DumpShown reads the same singletons
 * to report what is on screen.
 */
#include <sstream>

#include "engine/backend/headless/Scenario.h"
#include "engine/widgets/Selectable.h"
#include "engine/scene/ComponentRegistry.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "platform/payment/PaymentStandIn.h"
#include "playerdata/store/UserData.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/InfiniteScrollView.h"
#include "screens/catalogue/ScrollViewItem.h"
#include "screens/menu/UIMenuControl.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/manager/UIBase.h"

namespace catalogue {

namespace {
// A name that is already registered is left alone, so running the registration again adds no
// second entry.
template <class T>
void RegisterComponent(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

// Works in three steps: open the screen if needed, switch list and highlighted tab to stuffID,
// then scroll to itemId. Types other than 1 and 2 take the shop path.
void OpenAt(int uiType, int stuffID, int itemId, bool, bool ban) {
  UIMenuControl& menu = UIMenuControl::Instance();
  if (uiType == 2) {
    if (!IsOpen(kShopUI)) menu.OpenBuild();
  } else if (uiType == 1) {
    if (!IsOpen(kStoreBoxUI)) menu.OpenStoreBox();
  } else if (!IsOpen(kShopUI)) {
    menu.OpenShop();
  }
  const bool storage = uiType == 1;
  // Opening may not have succeeded, so the screen is checked again before its list is touched.
  if (!IsOpen(storage ? kStoreBoxUI : kShopUI)) return;
  InfiniteScrollView* list = InfiniteScrollView::Instance.Get();
  if (!list) return;
  // The list has to show the category before MoveToItem can look for a card in it; the tab button
  // is a separate object and needs its own call.
  list->ChangeScrollView(stuffID);
  if (storage)
    UIStoreBoxControl::Instance().EnforceChangeScrollViewTypeBtn(stuffID);
  else
    UIShopControl::Instance().EnforceChangeScrollViewTypeBtn(stuffID);
  list->MoveToItem(uiType, stuffID, itemId, false, ban);
}

std::string DumpShown() {
  std::ostringstream o;
  o << "{\"hud\":" << (IsOpen(100012) ? "true" : "false") << ",\"shop\":" << (IsOpen(kShopUI) ? "true" : "false") << ",\"storebox\":" << (IsOpen(kStoreBoxUI) ? "true" : "false")
    << ",\"map\":" << (IsOpen(kMapUI) ? "true" : "false") << ",\"shopTab\":" << UIShopModel::Instance().CurId
    << ",\"storeTab\":" << UIStoreBoxModel::Instance().CurId << ",\"curMap\":" << UserData::Instance().CurMapId
    << ",\"list\":";
  InfiniteScrollView* list = InfiniteScrollView::Instance.Get();
  // An inactive list counts as absent and is written as null.
  o << (list && list->GetSceneObject().ActiveInHierarchy() ? list->DumpShown() : std::string("null"));
  // Where the open screen's tabs and exit are, for the scenarios' taps.
  const TabBar* bar = IsOpen(kShopUI) ? &UIShop::Instance().tabs : IsOpen(kStoreBoxUI) ? &UIStoreBox::Instance().tabs : nullptr;
  o << ",\"tabs\":{";
  bool first = true;
  if (bar)
    for (const auto& [id, tab] : bar->ScrollViewTypeBtns) {
      // Destroyed buttons are skipped, so the comma depends on what was really written and not on
      // the position in the map.
      if (!tab) continue;
      o << (first ? "" : ",") << "\"" << id << "\":" << ScreenPointJson(&tab->GetSceneObject());
      first = false;
    }
  engine::Button* exit = IsOpen(kShopUI)       ? UIShop::Instance().ExitBtn.Get()
                         : IsOpen(kStoreBoxUI) ? UIStoreBox::Instance().ExitBtn.Get()
                         : IsOpen(kMapUI)      ? UIMap::Instance().ExitBtn.Get()
                                               : nullptr;
  o << "},\"exit\":" << ScreenPointJson(exit ? &exit->GetSceneObject() : nullptr);
  UserData& store = UserData::Instance();
  // While lastCardItem is 0 no card has been used, and both counts are written as 0 without asking
  // the store.
  o << ",\"diamonds\":" << store.GetValue(103) << ",\"last\":{\"id\":" << lastCardItem
    << ",\"owned\":" << (lastCardItem ? store.GetValue(lastCardItem) : 0)
    << ",\"onMap\":" << (lastCardItem ? store.GetItemDataNumInScene(lastCardItem) : 0) << "}}";
  return o.str();
}

std::vector<engine::HookToken> RegisterCatalogueScreens() {
  RegisterComponent<InfiniteScrollView>("InfiniteScrollView");
  RegisterComponent<ScrollViewTypeBtn>("ScrollViewTypeBtn");
  RegisterComponent<ScrollViewItem>("ScrollViewItem");
  std::vector<engine::HookToken> tokens;
  tokens.push_back(RegisterScreenOf<UIShop>());
  tokens.push_back(RegisterScreenOf<UIStoreBox>());
  tokens.push_back(RegisterScreenOf<UIMap>());
  // The main screen's energy and diamond shortcuts switch the open catalogue.
  tokens.push_back(UIMenuControl::hooks.changeShopTab.Install([](int tab) {
    if (InfiniteScrollView* list = InfiniteScrollView::Instance.Get()) list->ChangeScrollView(tab);
    UIShopControl::Instance().EnforceChangeScrollViewTypeBtn(tab);
  }));
  // Money purchases pass the anti-addiction gate before the payment, which
  // counts them at once; a denied payment is given back.
  tokens.push_back(PaymentStandIn::checkSpend.Install([](int yuan) {
    // With no gate instance there is nothing to ask, and the payment goes ahead.
    if (!AntiAddictionSystemManager::HasInstance()) return true;
    AntiAddictionSystemManager* gate = AntiAddictionSystemManager::Instance();
    return !gate || gate->CheckSpend(yuan);
  }));
  tokens.push_back(PaymentStandIn::returnSpend.Install([](int yuan) {
    if (!AntiAddictionSystemManager::HasInstance()) return;
    if (AntiAddictionSystemManager* gate = AntiAddictionSystemManager::Instance()) gate->ReturnSpend(yuan);
  }));
  // The text is built anew at each request, so it shows the state at that moment.
  tokens.push_back(engine::Scenario::RegisterStateDump("catalogue", [] { return DumpShown(); }));
  return tokens;
}

}  // namespace catalogue
