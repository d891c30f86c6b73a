/*
 * Binds the friend message screen's widgets, sends its two buttons' taps to the shared control,
 * and gives the friend row component its tap and data handling. The control holds a plain pointer
 * to the view, set in InitDone and cleared in DoClose.
 */
#include "screens/social/friends/FriendStubs.h"

#include "engine/device/Log.h"
#include "engine/widgets/Selectable.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "ui/manager/UIManager.h"

void UIFriendMsgControl::ExitUI() {
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kUIType);
}

void UIFriendMsg::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  social::Binder b(*view);
  ExitBtn = b.Button("ExitBtn");
  RefreshBtn = b.Button("RefreshBtn");
  CardViewContent = b.Object("CardViewContent");
}

void UIFriendMsg::OnEventListen() {
  if (!mono) return;
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [] { UIFriendMsgControl::Instance().ExitUI(); });
  if (RefreshBtn) mono->ListenWidgetEvent(RefreshBtn->onClick, [] { UIFriendMsgControl::Instance().RefreshUI(); });
}

// DestroyInstance only nulls the control's view pointer here; the control singleton itself lives
// on.
void UIFriendMsg::DoClose() {
  UIFriendMsgControl::Instance().DestroyInstance();
  mono = {};
}

void FriendInfoItem::Start() {
  if (!AddBlockBtn) return;
  // The listener holds a Ref and tests it at tap time instead of capturing this.
  engine::Ref<FriendInfoItem> me(this);
  AddBlockBtn->onClick.AddListener([me] {
    if (me) me->BlcokThisPlayer();
  });
}

void FriendInfoItem::BlcokThisPlayer() { SocialServices::Click(); }

void FriendInfoItem::RefreshInfo(const PlayerFriend& f) {
  friendInfo = f;
  engine::Debug::LogError(f.roleName + "|" + std::to_string(f.headId));
}
