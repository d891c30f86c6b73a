/*
 * Fetches the main screen's widgets by name, hooks the button clicks to UIMenuControl and keeps
 * the layout matching the stored hand setting. DoStart has to come first because it sets mono, the
 * view reference that OnEventListen, InitDone and ApplyHand test before doing any work. InitDone
 * then hands the screen to the control and applies the hand layout, and DoUpdate passes frame time
 * on and compares the stored setting with leftHanded_. HideUI keeps its running fade in t1, which
 * DoStart and DoClose kill so that a fade does not carry over from one view to the next.
 */
#include "screens/menu/UIMenu.h"

#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "playerdata/store/GameSettingData.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/store/UserData.h"
#include "screens/menu/UIMenuControl.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {

// A null transform gives an empty reference, so a missing widget can be passed straight in from
// the lookup.
engine::Ref<engine::SceneObject> ObjectOf(engine::Transform* t) {
  return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
}

}  // namespace

const UIScreenWidgets& UIMenu::Widgets() {
  using K = WidgetBindType;
  // Built once, on the first call, so the returned reference stays valid for the rest of the run.
  // The names are the same strings DoStart looks up; rename a widget in both places.
  static const UIScreenWidgets table{kUIType,
                                     "UIMenu",
                                     "Menu",
                                     {{"MissionBtn", K::Button},
                                      {"StoreBoxBtn", K::Button},
                                      {"ShopBtn", K::Button},
                                      {"BuildBtn", K::Button},
                                      {"AllianceBtn", K::Button},
                                      {"BookBtn", K::Button},
                                      {"TreeBtn", K::Button},
                                      {"BagBtn", K::Button},
                                      {"MapBtn", K::Button},
                                      {"SettingPanelBtn", K::Button},
                                      {"SettingBtn", K::Button},
                                      {"DiscountBtn", K::Button},
                                      {"CloseSettingPanelBtn", K::Button},
                                      {"MailBtn", K::Button},
                                      {"FriendBtn", K::Button},
                                      {"TrophyAwardBtn", K::Button},
                                      {"TrophyAwardTip", K::SceneObject},
                                      {"TrophyAwardTipDes", K::Text},
                                      {"TrophyAwardTipIcon", K::Image},
                                      {"StoreBoxVolumeTip", K::Text},
                                      {"StoreBoxTip", K::Transform},
                                      {"TaskRoot", K::RectTransform},
                                      {"TaskTip", K::Animator},
                                      {"TaskScrollView", K::ScrollRect},
                                      {"TaskTipTitle", K::Text},
                                      {"TaskInfoTipRoot", K::RectTransform},
                                      {"TaskScrollViewTop", K::RectTransform},
                                      {"TaskScrollViewBottom", K::RectTransform},
                                      {"TaskInfoTipHideRoot", K::RectTransform},
                                      {"FunctionPanel", K::RectTransform},
                                      {"AdvRoot", K::RectTransform},
                                      {"MoreBtn", K::Button, true}}};
  return table;
}

bool UIMenu::HasView() const { return static_cast<bool>(mono); }
UIWidgetBinds* UIMenu::Panel() const { return mono.Get(); }

// With a null view, mono ends up empty and HasView reads false. The function then stops before the
// lookups, so the widget references keep whatever they held before.
void UIMenu::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  // A fade started on the previous view must not go on running beside the new one.
  if (t1) t1->Kill();
  t1 = nullptr;
  if (!view) return;
  auto button = [view](const char* name) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(name)); };
  MissionBtn = button("MissionBtn");
  StoreBoxBtn = button("StoreBoxBtn");
  ShopBtn = button("ShopBtn");
  BuildBtn = button("BuildBtn");
  AllianceBtn = button("AllianceBtn");
  BookBtn = button("BookBtn");
  TreeBtn = button("TreeBtn");
  BagBtn = button("BagBtn");
  MapBtn = button("MapBtn");
  SettingPanelBtn = button("SettingPanelBtn");
  SettingBtn = button("SettingBtn");
  DiscountBtn = button("DiscountBtn");
  CloseSettingPanelBtn = button("CloseSettingPanelBtn");
  MailBtn = button("MailBtn");
  FriendBtn = button("FriendBtn");
  TrophyAwardBtn = button("TrophyAwardBtn");
  MoreBtn = button("MoreBtn");
  TrophyAwardTip = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("TrophyAwardTip"));
  TrophyAwardTipDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("TrophyAwardTipDes"));
  TrophyAwardTipIcon = engine::Ref<engine::Image>(view->Widget<engine::Image>("TrophyAwardTipIcon"));
  StoreBoxVolumeTip = engine::Ref<engine::Text>(view->Widget<engine::Text>("StoreBoxVolumeTip"));
  // Parts listed in the table as Transform or RectTransform are both fetched as engine::Transform,
  // and the scene object that owns them is what gets stored.
  StoreBoxTip = ObjectOf(view->Widget<engine::Transform>("StoreBoxTip"));
  TaskRoot = ObjectOf(view->Widget<engine::Transform>("TaskRoot"));
  TaskTip = engine::Ref<engine::Animator>(view->Widget<engine::Animator>("TaskTip"));
  TaskScrollView = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("TaskScrollView"));
  TaskTipTitle = engine::Ref<engine::Text>(view->Widget<engine::Text>("TaskTipTitle"));
  TaskInfoTipRoot = ObjectOf(view->Widget<engine::Transform>("TaskInfoTipRoot"));
  TaskScrollViewTop = ObjectOf(view->Widget<engine::Transform>("TaskScrollViewTop"));
  TaskScrollViewBottom = ObjectOf(view->Widget<engine::Transform>("TaskScrollViewBottom"));
  TaskInfoTipHideRoot = ObjectOf(view->Widget<engine::Transform>("TaskInfoTipHideRoot"));
  FunctionPanel = ObjectOf(view->Widget<engine::Transform>("FunctionPanel"));
  AdvRoot = ObjectOf(view->Widget<engine::Transform>("AdvRoot"));
  DefaultCG = engine::Ref<engine::CanvasGroup>(view->GetSceneObject().Locate<engine::CanvasGroup>());
  // StoreBoxBtn must already be fetched here. Without the button the animator reference is empty,
  // and PlayStoreBoxBtnAni does nothing.
  StoreBoxBtnAni = engine::Ref<engine::Animator>(StoreBoxBtn ? StoreBoxBtn->GetSceneObject().Locate<engine::Animator>()
                                                             : nullptr);
}

void UIMenu::OnEventListen() {
  if (!mono) return;
  UIMenuControl& c = UIMenuControl::Instance();
  struct Wire {
    engine::Ref<engine::Button>* button;
    void (UIMenuControl::*op)();
  };
  // Holds addresses of the button members rather than copies, paired with control methods that
  // take no arguments. SettingPanelBtn and SettingBtn both lead to OpenSetting, while
  // OpenSettingPanel belongs to MoreBtn.
  const Wire wires[] = {{&MissionBtn, &UIMenuControl::OpenMission},
                        {&StoreBoxBtn, &UIMenuControl::OpenStoreBox},
                        {&BuildBtn, &UIMenuControl::OpenBuild},
                        {&AllianceBtn, &UIMenuControl::OpenAlliance},
                        {&BookBtn, &UIMenuControl::OpenBook},
                        {&TreeBtn, &UIMenuControl::OpenTree},
                        {&BagBtn, &UIMenuControl::OpenBag},
                        {&MapBtn, &UIMenuControl::OpenMap},
                        {&SettingPanelBtn, &UIMenuControl::OpenSetting},
                        {&SettingBtn, &UIMenuControl::OpenSetting},
                        {&DiscountBtn, &UIMenuControl::OpenDiscount},
                        {&CloseSettingPanelBtn, &UIMenuControl::CloseSettingPanel},
                        {&MailBtn, &UIMenuControl::OpenMail},
                        {&FriendBtn, &UIMenuControl::OpenFriend},
                        {&TrophyAwardBtn, &UIMenuControl::OpenTrophy},
                        {&MoreBtn, &UIMenuControl::OpenSettingPanel}};
  // Buttons that were not found are skipped. Each handler copies the method pointer because this
  // table is gone once the function returns.
  for (const Wire& w : wires)
    if (*w.button) mono->ListenWidgetEvent((*w.button)->onClick, [&c, op = w.op] { (c.*op)(); });
  if (ShopBtn) mono->ListenWidgetEvent(ShopBtn->onClick, [&c] { c.OpenShop(); });
}

void UIMenu::InitDone() {
  if (!mono) return;
  UIMenuControl::Instance().Init(*this);
  // This object outlives its views, so the flag may still be true from an earlier one. A new view
  // starts as drawn; with a stale true and a left-handed setting, ApplyHand would see no change
  // and skip the mirroring.
  leftHanded_ = false;
  ApplyHand(StoredLeftHanded());
  if (UserData::Instance().CheckAlreadyReadMessage())
    ZVK::EventManager::Instance().Notify(EventDefine::ButtonTip, "FriendBtn");
}

// Reads as right-handed while no user data is loaded, and for any layout value other than 1.
bool UIMenu::StoredLeftHanded() { return UserData::Data && UserData::Data->layout == 1; }

// Mirrors when the requested hand differs from the current one, so repeated calls with the same
// value do not flip the screen back. The advert root is placed on every call that has a view,
// which is how it gets its position when InitDone asks for the right-handed layout.
void UIMenu::ApplyHand(bool leftHanded) {
  UIWidgetBinds* view = mono.Get();
  if (!view) return;
  if (leftHanded != leftHanded_) {
    // Each part's rect mirrored about the screen's middle; a second mirror
    // brings back the layout as drawn.
    engine::Transform& screen = view->GetTransform();
    // Direct children are enough, since whatever lies deeper moves with its parent.
    for (int i = 0; i < screen.ChildCount(); ++i) {
      engine::SceneObject& part = screen.GetChild(i)->GetSceneObject();
      engine::RectTransform* rt = part.GetRectTransform();
      // The advert root gets fixed coordinates from PlaceAdvRoot below, so mirroring it too would
      // be wasted.
      if (!rt || &part == AdvRoot.Get()) continue;
      // All four values are read before any is written, because the new minimum comes from the old
      // maximum and the reverse. Anchors 0 to 0.25 with pivot 0 and x 20 become 0.75 to 1, pivot 1
      // and x -20; a second pass gives the first numbers again.
      const engine::Vector2 amin = rt->anchorMin(), amax = rt->anchorMax(), pivot = rt->pivot(), at = rt->anchoredPosition();
      rt->SetAnchorMin({1 - amax.x, amin.y});
      rt->SetAnchorMax({1 - amin.x, amax.y});
      rt->SetPivot({1 - pivot.x, pivot.y});
      rt->SetAnchoredPosition({-at.x, at.y});
    }
    leftHanded_ = leftHanded;
  }
  PlaceAdvRoot(AdvRoot.Get(), UserData::isHorizontal, leftHanded_ ? -1 : 1);
}

// The side is 1 for right-handed and -1 for left-handed, and flips x alone. Left-handed gives
// (-272, 127) in horizontal and (39, -514) otherwise.
void UIMenu::PlaceAdvRoot(engine::SceneObject* root, bool horizontal, int side) {
  if (!root) return;
  const float k = static_cast<float>(side);
  root->GetTransform().SetLocalPosition(horizontal ? engine::Vector3{272 * k, 127, 0} : engine::Vector3{-39 * k, -514, 0});
}

void UIMenu::DoUpdate(int ms) {
  // The developer keys are dead in a player's run.
  const bool developer = engine::DeveloperGate::IsOn();
  if (developer && engine::Input::KeyPressed(engine::Key::V)) {
    // OpenUI is tried when the shop is not already open, and the log line appears when that
    // attempt returns false.
    if (UIManager* m = UIManager::Instance(); m && !m->IsHasUI(EUIType::Shop) && !m->OpenUI(EUIType::Shop))
      engine::Debug::Log("main screen: screen 100013 is not there yet");
  }
  if (developer && engine::Input::KeyPressed(engine::Key::M)) engine::Debug::LogError("添加多个任务");
  // The control counts in seconds: a 16 ms frame arrives as 0.016.
  UIMenuControl::Instance().UpdateInstance(static_cast<float>(ms) / 1000.0f);
  // The settings screen stores the hand layout; the screen follows it at once.
  if (StoredLeftHanded() != leftHanded_) ApplyHand(!leftHanded_);
}

void UIMenu::DoClose() {
  if (t1) t1->Kill();
  t1 = nullptr;
  mono = {};
}

void UIMenu::HideUI(bool hide) {
  if (!DefaultCG) return;
  if (t1) t1->Kill();
  // The callback holds its own reference, so it keeps to the group it started on even if DefaultCG
  // is bound again, and it checks that the group still exists at each step.
  engine::Ref<engine::CanvasGroup> group = DefaultCG;
  const float from = hide ? 1.0f : 0.0f, to = hide ? 0.0f : 1.0f;
  group->alpha = from;
  t1 = engine::Tweens::Value(from, to, 0.3f, [group](float v) {
    if (group) group->alpha = v;
  });
}

void UIMenu::PlayStoreBoxBtnAni() {
  if (StoreBoxBtnAni) StoreBoxBtnAni->Play("IconScaleAnimation");
}
