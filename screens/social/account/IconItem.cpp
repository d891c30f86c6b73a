/*
 * Shows one icon from a table row on a button and announces it when clicked. RefreshInfo loads the
 * row and picture, and ChooseIcon sends the row's id with the cell's position. Every awakened cell
 * listens for the head icon message and clears its mark, after which the chosen cell sets its own.
 */
#include "screens/social/account/IconItem.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "tables/CSVPlayerIcon_info.h"
#include "tables/CSVTeamIcon_info.h"

namespace {

void ShowPicture(engine::Button* button, const std::string& path) {
  if (!button) return;
  if (auto* img = button->GetSceneObject().Locate<engine::Image>()) {
    img->sprite = path + ".png";
    img->spriteAsset = nullptr;
  }
}

}  // namespace

void IconItem::Awake() {
  engine::SceneObject& self = GetSceneObject();
  // The button may be a child named "ClickBtn" or sit on the cell itself; the child is preferred.
  if (engine::SceneObject* b = self.Find("ClickBtn")) ClickBtn = engine::Ref<engine::Button>(b->Locate<engine::Button>());
  if (!ClickBtn) ClickBtn = engine::Ref<engine::Button>(self.Locate<engine::Button>());
  selectTip = engine::Ref<engine::SceneObject>(self.Find("selectTip"));
  engine::Ref<IconItem> me(this);
  stopListening_ = EventUtil::ListenMessageArgs(EventDefine::ChangePlayerIcon, [me](const ZVK::EventArgs&) {
    if (me) me->ResetTip();
  });
}

// A cell returned to the pool while marked would otherwise show the mark at its next use. The
// listener stays until OnDestroy, so it is not added again on reuse.
void IconItem::OnDisable() { ResetTip(); }

void IconItem::OnDestroy() {
  if (stopListening_) stopListening_();
  stopListening_ = nullptr;
}

void IconItem::Init() {
  // A second listener would make one click choose twice, so wiring happens once, and not before a
  // button is found.
  if (wired_ || !ClickBtn) return;
  wired_ = true;
  engine::Ref<IconItem> me(this);
  ClickBtn->onClick.AddListener([me] {
    if (me) me->ChooseIcon();
  });
}

void IconItem::ResetTip() {
  if (selectTip) selectTip->SetActive(false);
}

void IconItem::RefreshInfo(int t, int iconInfoID) {
  type = t;
  // Both rows are cleared first, so an unknown id or type leaves a cell whose click does nothing
  // instead of one that announces its previous icon.
  playerIcon_info = nullptr;
  teamIconInfo = nullptr;
  if (t == 1) {
    playerIcon_info = CSVPlayerIcon_info::GetPlayerIcon_info(iconInfoID);
    if (playerIcon_info) ShowPicture(ClickBtn.Get(), playerIcon_info->icon);
  } else if (t == 0) {
    teamIconInfo = CSVTeamIcon_info::GetTeamIcon_info(iconInfoID);
    if (teamIconInfo) ShowPicture(ClickBtn.Get(), teamIconInfo->icon);
  }
}

void IconItem::ChooseIcon() {
  const engine::Vector3 p = GetTransform().position();
  if (type == 1 && playerIcon_info) {
    // The message also reaches this cell's own listener, which hides the mark, so the mark has to
    // be set after the notify.
    ZVK::EventManager::Instance().Notify(EventDefine::ChangePlayerIcon, playerIcon_info->id, p);
    if (selectTip) selectTip->SetActive(true);
  } else if (type == 0 && teamIconInfo) {
    ZVK::EventManager::Instance().Notify(EventDefine::ChangeTeamIcon, teamIconInfo->id, p);
  }
}
