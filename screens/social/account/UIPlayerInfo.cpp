/*
 * Runs the profile screen: level, name and head icon, with one panel for renaming and one for
 * picking an icon. DoStart binds the widgets, OnEventListen wires the buttons and InitDone starts
 * listening to messages and fills the texts. Name and icon are drawn from the net manager and
 * redrawn on its refresh messages, not when a request is sent. The icon panel borrows its cells
 * from the pool on opening and returns them on leaving, and both panels share the same black mask.
 */
#include "screens/social/account/UIPlayerInfo.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "net/client/NetManager.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "screens/social/account/IconItem.h"
#include "screens/social/account/RenameRequest.h"
#include "screens/social/account/RenameRule.h"
#include "tables/CSVPlayerIcon_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using social::ObjectOf;
using social::ScaleTo;

const UIScreenWidgets& UIPlayerInfo::Widgets() {
  using K = WidgetBindType;
  // Built once and shared by later calls. The names have to match those DoStart asks the binder
  // for.
  static const UIScreenWidgets table{kUIType,
                                     "UIPlayerInfo",
                                     "PlayerInfo",
                                     {{"ExitBtn", K::Button},
                                      {"ExitBtnBG", K::Button},
                                      {"IconBtn", K::Button},
                                      {"Icon", K::Image},
                                      {"PlayerLevel", K::Text},
                                      {"PlayerName", K::Text},
                                      {"NameBtn", K::Button},
                                      {"ChangeNameField", K::InputField},
                                      {"ConfirmChangeNameBtn", K::Button},
                                      {"CancelChangeNameBtn", K::Button},
                                      {"ChangeNamePanel", K::RectTransform},
                                      {"ChangeIconPanel", K::Transform},
                                      {"ChangeIconSaveBtn", K::Button},
                                      {"ChangeIconExitBtn", K::Button},
                                      {"ChangeIconScrollView", K::Transform},
                                      {"BlackMask", K::SceneObject}}};
  return table;
}

void UIPlayerInfo::DoStart(UIWidgetBinds* view) {
  // Set even when the view is null, because OnEventListen uses it to tell whether there is
  // anything to wire.
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  social::Binder b(*view);
  ExitBtn = b.Button("ExitBtn");
  ExitBtnBG = b.Button("ExitBtnBG");
  IconBtn = b.Button("IconBtn");
  NameBtn = b.Button("NameBtn");
  ConfirmChangeNameBtn = b.Button("ConfirmChangeNameBtn");
  CancelChangeNameBtn = b.Button("CancelChangeNameBtn");
  ChangeIconSaveBtn = b.Button("ChangeIconSaveBtn");
  ChangeIconExitBtn = b.Button("ChangeIconExitBtn");
  Icon = b.Image("Icon");
  PlayerLevel = b.Text("PlayerLevel");
  PlayerName = b.Text("PlayerName");
  ChangeNameField = b.Input("ChangeNameField");
  ChangeNamePanel = b.Node("ChangeNamePanel");
  ChangeIconPanel = b.Node("ChangeIconPanel");
  ChangeIconScrollView = b.Node("ChangeIconScrollView");
  BlackMask = b.Object("BlackMask");
}

void UIPlayerInfo::OnEventListen() {
  if (!mono) return;
  struct Wire {
    engine::Ref<engine::Button>* button;
    void (UIPlayerInfo::*op)();
  };
  // The table points at the members, so DoStart must have bound them before this runs.
  const Wire wires[] = {{&ExitBtn, &UIPlayerInfo::ExitUI},
                        {&ExitBtnBG, &UIPlayerInfo::ExitUI},
                        {&IconBtn, &UIPlayerInfo::ChangeIcon},
                        {&NameBtn, &UIPlayerInfo::ChangeName},
                        {&CancelChangeNameBtn, &UIPlayerInfo::CancelChangeName},
                        {&ConfirmChangeNameBtn, &UIPlayerInfo::ConfirmChangeName},
                        {&ChangeIconExitBtn, &UIPlayerInfo::ExitChangeIcon},
                        {&ChangeIconSaveBtn, &UIPlayerInfo::SaveChangeIcon}};
  // Buttons the view lacks are skipped. The table is gone when this method returns, so each lambda
  // copies its method pointer instead of referring to the entry.
  for (const Wire& w : wires)
    if (*w.button) mono->ListenWidgetEvent((*w.button)->onClick, [this, op = w.op] { (this->*op)(); });
}

void UIPlayerInfo::InitDone() {
  tempIconObjs.clear();
  // -1 means that no icon has been chosen; SaveChangeIcon then sends nothing.
  ChangeIconID = -1;
  // Listeners left from an earlier opening are undone first, otherwise one message would be
  // handled twice.
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  listeners_.push_back(EventUtil::ListenMessageArgs(EventDefine::RefreshPlayerName, [this](const ZVK::EventArgs&) { RefreshName(); }));
  // The next two messages differ: this one redraws the icon from the net manager's headId, while
  // ChangePlayerIcon comes from a clicked cell and only records the choice.
  listeners_.push_back(EventUtil::ListenMessageArgs(EventDefine::RefreshPlayerIcon, [this](const ZVK::EventArgs&) { RefreshIcon(); }));
  listeners_.push_back(EventUtil::ListenMessageArgs(EventDefine::ChangePlayerIcon,
                                                    [this](const ZVK::EventArgs& a) { RefreshPlayerIcon(a); }));
  Init();
}

void UIPlayerInfo::Init() {
  if (PlayerLevel) PlayerLevel->SetText(std::to_string(UserData::Level()));
  RefreshName();
  RefreshIcon();
}

// The pending state is polled, so the button comes back after a success, a refusal or a dropped
// connection alike, without a message for each.
void UIPlayerInfo::DoUpdate(int) {
  // A rename on its way greys the confirm button until the server answers.
  if (ConfirmChangeNameBtn) ConfirmChangeNameBtn->interactable = !RenameRequest::Instance().Pending();
}

void UIPlayerInfo::DoClose() {
  // The listeners call into this object and its widgets, so they must end with the view.
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  mono = {};
}

void UIPlayerInfo::ExitUI() {
  SocialServices::Click();
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kUIType);
}

void UIPlayerInfo::RefreshIcon() {
  auto row = CSVPlayerIcon_info::GetPlayerIcon_info(NetManager::Instance().headId);
  // An id without a table row leaves the picture as it was.
  if (row && Icon) social::ShowPicture(Icon.Get(), row->icon);
}

void UIPlayerInfo::RefreshName() {
  // Players choose their names, so markup characters in one are escaped and appear as plain text.
  if (PlayerName) PlayerName->SetText(engine::EscapeRichText(NetManager::Instance().roleName));
}

void UIPlayerInfo::RefreshPlayerIcon(const ZVK::EventArgs& args) {
  // Cells send the id and their position, so a valid message has two arguments: choosing icon 7
  // arrives as [7, position] and stores 7. Any other shape resets the choice to -1.
  const int* id = args.size() == 2 ? ZVK::EventArg<int>(args, 0) : nullptr;
  ChangeIconID = id ? *id : -1;
}

void UIPlayerInfo::ChangeName() {
  SocialServices::Click();
  if (BlackMask) BlackMask->SetActive(true);
  ScaleTo(ChangeNamePanel, 1, 0.2f, true);
}

void UIPlayerInfo::CancelChangeName() {
  if (BlackMask) BlackMask->SetActive(false);
  // ScaleTo first ends a running scale at its end value, so a cancel during the opening shrinks
  // the panel from full size.
  ScaleTo(ChangeNamePanel, 0, 0.1f, true);
}

void UIPlayerInfo::ConfirmChangeName() {
  // The panel closes only when the request has left. A refused name stays in the field, already
  // stripped, for the player to correct, and the panel also stays open while an earlier rename is
  // pending.
  if (RenameRule::Confirm(ChangeNameField.Get())) CancelChangeName();
}

void UIPlayerInfo::ChangeIcon() {
  SocialServices::Click();
  if (BlackMask) BlackMask->SetActive(true);
  if (auto all = CSVPlayerIcon_info::GetAllDic(true); all && ChangeIconScrollView) {
    for (const auto& [key, row] : *all) {
      if (!row) continue;
      // Cells are made anew for each opening, one per table row. Null means that the pool
      // delivered nothing, and that icon is left out.
      engine::SceneObject* cell = SocialServices::Take(IconItem::kAssetId, &ChangeIconScrollView->GetTransform());
      if (!cell) continue;
      auto* item = cell->Locate<IconItem>();
      // An object without the component is not recorded here, but it already sits under the list,
      // so ExitChangeIcon still finds it among the children and returns it.
      if (!item) continue;
      item->RefreshInfo(1, row->id);
      tempIconObjs.emplace_back(cell);
    }
  }
  ScaleTo(ChangeIconPanel, 1, 0.2f, false);
}

void UIPlayerInfo::ExitChangeIcon() {
  SocialServices::Click();
  if (BlackMask) BlackMask->SetActive(false);
  // Each cell once: those under the list (inactive ones too) and those made this opening.
  std::vector<engine::SceneObject*> cells;
  // The children are collected before any is given back, because a return may move a cell out of
  // the list and shift the indexes during the loop.
  if (ChangeIconScrollView) {
    engine::Transform& t = ChangeIconScrollView->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) cells.push_back(&t.GetChild(i)->GetSceneObject());
  }
  // Recorded cells are added only if they are not among the children. With 5 cells that are all
  // still under the list, the 5 recorded ones are found and 5 objects are returned, not 10.
  for (auto& ref : tempIconObjs)
    if (ref && std::find(cells.begin(), cells.end(), ref.Get()) == cells.end()) cells.push_back(ref.Get());
  // The references are dropped before the return, so this screen no longer holds cells that the
  // pool may give to another user.
  tempIconObjs.clear();
  for (engine::SceneObject* c : cells) SocialServices::Give(c);
  ScaleTo(ChangeIconPanel, 0, 0.1f, false);
}

void UIPlayerInfo::SaveChangeIcon() {
  // Closing first does not lose the choice: returned cells only hide their marks and send no
  // message, so ChangeIconID is still set for the test below. The icon on this screen changes
  // later, when RefreshPlayerIcon arrives.
  ExitChangeIcon();
  if (ChangeIconID != -1) NetManager::Instance().SendReqChangHeadId(ChangeIconID);
}
