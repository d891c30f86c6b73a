#include <sstream>

#include "engine/backend/headless/Scenario.h"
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

namespace catalogue {

namespace {
template <class T>
void RegisterComponent(const char* name) {
  if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}
}  // namespace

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
  if (!IsOpen(storage ? kStoreBoxUI : kShopUI)) return;
  InfiniteScrollView* list = InfiniteScrollView::Instance.Get();
  if (!list) return;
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
  o << (list && list->GetSceneObject().ActiveInHierarchy() ? list->DumpShown() : std::string("null")) << "}";
  return o.str();
}

std::vector<engine::HookToken> RegisterCatalogueScreens() {
  RegisterComponent<InfiniteScrollView>("InfiniteScrollView");
  RegisterComponent<ScrollViewTypeBtn>("ScrollViewTypeBtn");
  RegisterComponent<ScrollViewItem>("ScrollViewItem");
  std::vector<engine::HookToken> tokens;
  tokens.push_back(UIShop::RegisterScreen());
  tokens.push_back(UIStoreBox::RegisterScreen());
  tokens.push_back(UIMap::RegisterScreen());
  // The main screen's energy and diamond shortcuts switch the open catalogue.
  tokens.push_back(UIMenuControl::hooks.changeShopTab.Install([](int tab) {
    if (InfiniteScrollView* list = InfiniteScrollView::Instance.Get()) list->ChangeScrollView(tab);
    UIShopControl::Instance().EnforceChangeScrollViewTypeBtn(tab);
  }));
  // Money purchases pass the anti-addiction gate before the payment.
  tokens.push_back(PaymentStandIn::checkSpend.Install([](int yuan) {
    if (!AntiAddictionSystemManager::HasInstance()) return true;
    AntiAddictionSystemManager* gate = AntiAddictionSystemManager::Instance();
    return !gate || gate->CheckAge(yuan);
  }));
  // The gate adds the amount to the month at its check; nothing is left to
  // count here until it splits the check from the count.
  tokens.push_back(PaymentStandIn::countSpend.Install([](int) {}));
  tokens.push_back(engine::Scenario::RegisterStateDump("catalogue", [] { return DumpShown(); }));
  return tokens;
}

}  // namespace catalogue
