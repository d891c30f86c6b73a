/*
 * Connects the mail screen to its widgets, and a separate control to the screen's exit and scroll
 * recovery. DoStart must run before OnEventListen, which needs the bound view and exit button.
 * InitDone then hands the view to UIMailControl, which keeps a plain pointer and one event
 * listener until DoClose lets both go. Reward rows wire their own button in Start.
 */
#include "screens/social/mail/UIMail.h"

#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

const UIScreenWidgets& UIMail::Widgets() {
  using K = WidgetBindType;
  // Built once, on the first call. The names must match those DoStart asks the binder for.
  static const UIScreenWidgets table{
      kUIType, "UIMail", "UIMail", {{"ExitBtn", K::Button}, {"MailListRoot", K::Transform}, {"ScrollView", K::ScrollRect}}};
  return table;
}

void UIMail::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  social::Binder b(*view);
  ExitBtn = b.Button("ExitBtn");
  MailListRoot = b.Node("MailListRoot");
  ScrollView = b.Scroll("ScrollView");
}

void UIMail::OnEventListen() {
  if (mono && ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [] { UIMailControl::Instance().ExitUI(); });
}

void UIMail::DoClose() {
  // The control drops its pointer and listener first, so a later ScrollViewRecovery event cannot
  // reach a closed view.
  UIMailControl::Instance().DestoryInstance();
  mono = {};
}

void UIMailControl::Init(UIMail* view) {
  view_ = view;
  // A second Init undoes the earlier registration first; otherwise one event would run the
  // recovery twice.
  if (stop_) stop_();
  stop_ = EventUtil::ListenMessageArgs(EventDefine::ScrollViewRecovery, [this](const ZVK::EventArgs&) { RecoveryScrollView(); });
}

void UIMailControl::DestoryInstance() {
  if (stop_) stop_();
  stop_ = nullptr;
  view_ = nullptr;
}

void UIMailControl::ExitUI() {
  SocialServices::Click();
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(UIMail::kUIType);
}

void UIMailControl::RecoveryScrollView() {
  if (view_ && view_->ScrollView) view_->ScrollView->SetEnabled(true);
}

void MailItem::Start() {
  // A row lacking any of these widgets leaves its button without a listener.
  if (!Icon || !Title || !Des || !GetRewardBtnDes || !RewardRoot || !rewardTemplate || !GetRewardBtn) return;
  // The listener holds a Ref, tested at each click, rather than a bare this.
  engine::Ref<MailItem> me(this);
  GetRewardBtn->onClick.AddListener([me] {
    if (me) me->GetReward();
  });
}

void MailItem::GetReward() { SocialServices::Click(); }
