#pragma once
// One card of the card list: an item of a shop or storage tab (name, icon,
// owned count, lock, price) or a map of the map list, with the card's
// actions (use, buy, advert, build, convert to experience, find, choose the
// map). The list's fill callback sets a card up again each time it is
// handed out for a row, so every per-card setting is rewritten on each fill.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"
#include "playerdata/actions/ShopActions.h"
#include "screens/ScreenDecls.h"

class CSVData_info;
class CSVExmap_info;

class ScrollViewItem : public engine::Component {
 public:
  // Widgets, set in the card template.
  engine::Ref<engine::SceneObject> img, Info, ItemName, OnClickBtn, QuickGuideBtn, QuickGuideBtnTip, Lock,
      UnlockLockTip, PropIcon, PropCount, UseBtn, ToExpBtn, ToExpBtnRPoint, ToExpTip, BuyBtn, BuyBtnType, BuyBtnMoney,
      AdvBtn, BuildBtn;

  int id = 0;    // 1-based list position
  int type = 0;  // 0 storage card, 1 shop card
  std::shared_ptr<const CSVData_info> propInfo;
  std::shared_ptr<const CSVExmap_info> mapInfo;
  int card_item_type = 0;
  int is_show_prop_count = 0;
  int CurScrollViewType = 0;
  float AniTime = 0.2f;

  void Init(int type, int svType, int id, int card_item_type, int is_show_prop_count,
            std::shared_ptr<const CSVData_info> info);
  void Init(int id, std::shared_ptr<const CSVExmap_info> info);
  void RefreshPropCount();
  void SelectCard();
  void BanButton(bool isBan);
  engine::SceneObject* ActionButton() const;

  // Actions.
  void CountTransformToExp();
  void UseRareProp();
  void Use();
  void Buy();
  void Adv();
  void UseMap();
  void ShowFindTip();
  void QuickGuideTransform();
  void ResetList(const ZVK::EventArgs& args);
  void RefreshMapLock(const ZVK::EventArgs& args = {});

  // The price line of a buy card: text, its local x, and whether the currency icon shows.
  struct PriceLine {
    std::string text;
    float x = 0;
    bool icon = false;
  };
  static PriceLine PriceOf(const CSVData_info& row, int owned, bool isFree);
  // The count line: shown, and its text.
  struct CountLine {
    bool shown = false;
    std::string text;
  };
  static CountLine CountOf(const CSVData_info& row, int tab, int owned, int placed);
  // The name with its colour tag.
  static std::string NameText(const CSVData_info& row);
  const std::string& PriceText() const { return priceText_; }
  engine::Vector3 CardPosition() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  void HideActions();
  void ApplyLock(int unlockLevel);
  void WireAction(engine::SceneObject* button, void (ScrollViewItem::*op)());
  void SetText(engine::SceneObject* obj, const std::string& text);
  void SetPriceX(float x);
  void ShowCountPanel(bool show);
  void ShowTransformExpBtn(bool isShow, bool isIncludePropCount);
  // After the price checks passed (and a money payment was approved).
  void CompleteBuy(actions::BuyCardAction::Paid paid);
  void Listen(bool on);

  std::string priceText_;
  bool listening_ = false;
  bool mapListening_ = false;
  bool guideWired_ = false;
  engine::TweenRef findTween_, rotateTween_;
};
