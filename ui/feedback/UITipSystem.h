#pragma once
// The tip panel (100027): floating tips, the diamond buy confirm and the
// notice box. The fronts are safe to call while the panel is closed: they log
// and do nothing (a buy confirm is then neither shown nor run).
#include <functional>
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

class UITipSystem : public Singleton<UITipSystem> {
 public:
  static constexpr int kFloatingTipAsset = 300001;

  static void ShowTips(const std::string& msg) { Instance().ShowTip(msg); }
  static void ShowBuyTips(const std::string& des, int money, std::function<void()> fun,
                          std::function<void()> cancelFun = {}) {
    Instance().ShowBuyTip(des, money, std::move(fun), std::move(cancelFun));
  }
  static void ShowNotices(const std::string& notice, std::function<void()> fun) {
    Instance().ShowNotice(notice, std::move(fun));
  }

  void ShowTip(const std::string& msg);
  void ShowBuyTip(const std::string& des, int money, std::function<void()> fun, std::function<void()> cancelFun);
  void ShowNotice(const std::string& notice, std::function<void()> fun);
  void BuyTipConfirm();
  void BuyTipCancel();
  void ExitUI();
  void ConfirmNotice();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }
  bool BuyTipOpen() const { return buyOpen_; }

  [[nodiscard]] static engine::HookToken RegisterScreen();
  static const UIScreenWidgets& Widgets();

 private:
  void Scale(engine::SceneObject* box, float to, float seconds, engine::TweenRef& slot);
  void CloseBuyTip(bool clickSound);

  engine::Ref<engine::SceneObject> BuyTip, NoticeTip;
  engine::Ref<engine::Button> BuyTipConfirmBtn, BuyTipCancelBtn, ExitBtn, NoticeTipConfrimBtn;
  engine::Ref<engine::Text> BuyTipConfirmBtnMoney, BuyTipDes, Notice;
  std::function<void()> buyTipCallBack, cancelBuyTipCallBack, ShowNoticeCallBack;
  engine::TweenRef buyTween_, noticeTween_;
  bool buyOpen_ = false;
  engine::Ref<UIWidgetBinds> mono;  // reads as absent once the panel is gone
};
