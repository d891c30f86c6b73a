/*
 * Runs the friends screen: a left tab picks a pair of right-hand panels, showing a panel usually
 * asks the server for its list, and the answer comes back as an event whose handler rebuilds the
 * rows from NetManager's lists. curPanel decides which list handlers may draw, and tempObjs holds
 * the pooled rows now on show. DoStart binds widgets, OnEventListen wires buttons, and InitDone
 * subscribes to events and opens the first tab. DoClose undoes the subscriptions and gives the
 * rows back.
 */
#include "screens/social/friends/UIFriend.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "net/client/NetManager.h"
#include "net/client/SocialHooks.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialServices.h"
#include "screens/social/SocialView.h"
#include "screens/social/account/RenameRequest.h"
#include "screens/social/account/RenameRule.h"
#include "screens/social/friends/FriendStubs.h"
#include "screens/social/friends/RecommendFriendItem.h"
#include "tables/CSVEconomy.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using social::ScaleTo;
using social::SetScale;

namespace {

void Notify(int id, std::string arg) { ZVK::EventManager::Instance().Notify(id, std::move(arg)); }

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->SetText(s);
}

}  // namespace

const UIScreenWidgets& UIFriend::Widgets() {
  using K = WidgetBindType;
  // Built on the first call and shared by reference after that. DoStart looks widgets up by these
  // same names, so a renamed widget has to change in both places.
  static const UIScreenWidgets table{kUIType,
                                     "UIFriend",
                                     "UIFriend",
                                     {{"ExitButton", K::Button},
                                      {"LeftPanel", K::RectTransform},
                                      {"RightPanel", K::RectTransform},
                                      {"AddFriendBtn", K::Button},
                                      {"FriendListBtn", K::Button},
                                      {"title", K::Text},
                                      {"BtnOne", K::Button},
                                      {"BtnTwo", K::Button},
                                      {"BtnOneDes", K::Text},
                                      {"BtnTwoDes", K::Text},
                                      {"PlayerInfoPanel", K::RectTransform},
                                      {"PlayerName", K::Text},
                                      {"PlayerSlogan", K::Text},
                                      {"PlayerTeamName", K::Text},
                                      {"PalyerLv", K::Text},
                                      {"PlayerID", K::Text},
                                      {"CopyidBtn", K::Button},
                                      {"PlayerTeamIcon", K::Image},
                                      {"PalyerIcon", K::Image},
                                      {"PlayerLeaveWordPanel", K::RectTransform},
                                      {"AllToogle", K::Toggle},
                                      {"OnlyToogle", K::Toggle},
                                      {"LeaveWordListRoot", K::Transform},
                                      {"AddFriendPanel", K::RectTransform},
                                      {"AddFriendInput", K::InputField},
                                      {"RefreshBtn", K::Button},
                                      {"SearchBtn", K::Button},
                                      {"RecommendFriendListRoot", K::Transform},
                                      {"ChecklFriendPanel", K::RectTransform},
                                      {"DeleteAllBtn", K::Button},
                                      {"ChecklFriendListRoot", K::Transform},
                                      {"FriendListPanel", K::RectTransform},
                                      {"SortFriendBtn", K::Button},
                                      {"FriendListRoot", K::Transform},
                                      {"BlockFriendPanel", K::RectTransform},
                                      {"DeleteAllBlockBtn", K::Button},
                                      {"BlockFriendListRoot", K::Transform},
                                      {"ListTip", K::Text},
                                      {"BlackMask", K::SceneObject},
                                      {"ChangeNameBtn", K::Button},
                                      {"ChangeNamePanel", K::Transform},
                                      {"ChangeNameExitBtn", K::Button},
                                      {"ChangeNameCancelBtn", K::Button},
                                      {"ChangeNameConfirmBtn", K::Button},
                                      {"ConfirmBtnMoney", K::Text},
                                      {"ChangeNameInputField", K::InputField},
                                      {"ScreenAdaptation", K::RectTransform}}};
  return table;
}

void UIFriend::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  // Clearing these makes the next opening start afresh: with curType at -1, the ChangeLeftPanel(2)
  // in Init is not taken for a tap on the tab already open, so the list is requested again.
  curPanel.clear();
  curType = -1;
  if (!view) return;
  social::Binder b(*view);
  ExitButton = b.Button("ExitButton");
  AddFriendBtn = b.Button("AddFriendBtn");
  FriendListBtn = b.Button("FriendListBtn");
  BtnOne = b.Button("BtnOne");
  BtnTwo = b.Button("BtnTwo");
  CopyidBtn = b.Button("CopyidBtn");
  RefreshBtn = b.Button("RefreshBtn");
  SearchBtn = b.Button("SearchBtn");
  DeleteAllBtn = b.Button("DeleteAllBtn");
  SortFriendBtn = b.Button("SortFriendBtn");
  DeleteAllBlockBtn = b.Button("DeleteAllBlockBtn");
  ChangeNameBtn = b.Button("ChangeNameBtn");
  ChangeNameExitBtn = b.Button("ChangeNameExitBtn");
  ChangeNameCancelBtn = b.Button("ChangeNameCancelBtn");
  ChangeNameConfirmBtn = b.Button("ChangeNameConfirmBtn");
  title = b.Text("title");
  BtnOneDes = b.Text("BtnOneDes");
  BtnTwoDes = b.Text("BtnTwoDes");
  PlayerName = b.Text("PlayerName");
  PlayerSlogan = b.Text("PlayerSlogan");
  PlayerTeamName = b.Text("PlayerTeamName");
  PalyerLv = b.Text("PalyerLv");
  PlayerID = b.Text("PlayerID");
  ListTip = b.Text("ListTip");
  ConfirmBtnMoney = b.Text("ConfirmBtnMoney");
  PlayerTeamIcon = b.Image("PlayerTeamIcon");
  PalyerIcon = b.Image("PalyerIcon");
  AllToogle = b.Toggle("AllToogle");
  OnlyToogle = b.Toggle("OnlyToogle");
  AddFriendInput = b.Input("AddFriendInput");
  ChangeNameInputField = b.Input("ChangeNameInputField");
  LeftPanel = b.Node("LeftPanel");
  RightPanel = b.Node("RightPanel");
  PlayerInfoPanel = b.Node("PlayerInfoPanel");
  PlayerLeaveWordPanel = b.Node("PlayerLeaveWordPanel");
  LeaveWordListRoot = b.Node("LeaveWordListRoot");
  AddFriendPanel = b.Node("AddFriendPanel");
  RecommendFriendListRoot = b.Node("RecommendFriendListRoot");
  ChecklFriendPanel = b.Node("ChecklFriendPanel");
  ChecklFriendListRoot = b.Node("ChecklFriendListRoot");
  FriendListPanel = b.Node("FriendListPanel");
  FriendListRoot = b.Node("FriendListRoot");
  BlockFriendPanel = b.Node("BlockFriendPanel");
  BlockFriendListRoot = b.Node("BlockFriendListRoot");
  BlackMask = b.Object("BlackMask");
  ChangeNamePanel = b.Node("ChangeNamePanel");
  ScreenAdaptation = b.Node("ScreenAdaptation");
}

void UIFriend::OnEventListen() {
  if (!mono) return;
  // Plays the click sound before the action, and skips buttons the view does not have. Handlers
  // that play the click themselves are attached directly instead, or the sound would play twice.
  auto wire = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b)
      mono->ListenWidgetEvent(b->onClick, [fn = std::move(fn)] {
        SocialServices::Click();
        fn();
      });
  };
  wire(ExitButton, [this] { ExitUI(); });
  wire(AddFriendBtn, [this] { ChangeLeftPanel(1); });
  wire(FriendListBtn, [this] { ChangeLeftPanel(2); });
  // The panel code is read at tap time, because ChangeLeftPanel rewrites it: BtnOne opens panel 4
  // on the friend list tab and panel 2 on the add tab.
  wire(BtnOne, [this] { ChangeRightDetailPanel(RightPanelTopBtnOne); });
  wire(BtnTwo, [this] { ChangeRightDetailPanel(RightPanelTopBtnTwo); });
  wire(RefreshBtn, [] { NetManager::Instance().SendCGFriendRecommendReq(1); });
  // These three play the click themselves (the rename panel's as its own first step).
  if (SearchBtn) mono->ListenWidgetEvent(SearchBtn->onClick, [this] { SearchFriend(); });
  if (DeleteAllBtn) mono->ListenWidgetEvent(DeleteAllBtn->onClick, [this] { DeleteAllRequestion(); });
  if (ChangeNameBtn) mono->ListenWidgetEvent(ChangeNameBtn->onClick, [this] { ChangeName(); });
  if (ChangeNameCancelBtn) mono->ListenWidgetEvent(ChangeNameCancelBtn->onClick, [this] { CancelChangeName(); });
  if (ChangeNameConfirmBtn) mono->ListenWidgetEvent(ChangeNameConfirmBtn->onClick, [this] { ConfirmChangeName(); });
}

void UIFriend::InitDone() {
  FriendInfoDict.clear();
  RightPanels.clear();
  tempObjs.clear();
  // Undoes subscriptions left from an earlier InitDone, so that one event never runs a handler
  // twice.
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  auto on = [this](int id, std::function<void(const ZVK::EventArgs&)> fn) {
    listeners_.push_back(EventUtil::ListenMessageArgs(id, std::move(fn)));
  };
  on(EventDefine::FriendRefreshList, [this](const ZVK::EventArgs&) { RefreshFriendList(); });
  on(EventDefine::FriendRecommondFriendsList, [this](const ZVK::EventArgs&) { RefreshRecommondFriendList(); });
  on(EventDefine::FriendWaitForCheckFriendsList, [this](const ZVK::EventArgs&) {
    RefreshWaitForCheckFriendList();
    RefreshBlockFriendList();
  });
  on(EventDefine::FriendSearchResult, [this](const ZVK::EventArgs& a) { RefreshSearchResult(a); });
  on(EventDefine::RefreshPlayerName, [this](const ZVK::EventArgs&) { RefreshName(); });
  on(EventDefine::RefreshTeamData, [this](const ZVK::EventArgs&) { RefreshTeamInfo(); });
  on(EventDefine::ScreenRotate, [this](const ZVK::EventArgs& a) { ReactScreenRotate(a); });
  // The token is kept for as long as the screen is open and emptied in DoClose together with the
  // listeners, since the callback uses this.
  refusedToken_ = SocialHooks::friendRequestRefused.Install(
      [this](int64_t playerId, bool inboxFull) { OnRequestRefused(playerId, inboxFull); });
  // Paired with the false sent in DoClose; without that one the top UI would be left hidden.
  ZVK::EventManager::Instance().Notify(EventDefine::MenuHideTopUI, true);
  // Has to be filled before Init runs: ShowPanel searches this list and sets curPanel from it, and
  // with an empty curPanel the list handlers would ignore the server's answers.
  for (auto* p : {&PlayerInfoPanel, &PlayerLeaveWordPanel, &AddFriendPanel, &ChecklFriendPanel, &FriendListPanel,
                  &BlockFriendPanel})
    if (*p) RightPanels.push_back(*p);
  Init();
}

void UIFriend::Init() {
  ChangeLeftPanel(2);
  // Sets the scale for the orientation at opening; later turns arrive through ReactScreenRotate.
  landscapeScale_.Apply(ScreenAdaptation.Get(), UserData::isHorizontal);
  RefreshName();
  if (RequestsPending()) {
    Notify(EventDefine::ButtonTip, "AddFriendBtn");
    Notify(EventDefine::ButtonTip, "BtnTwo");
  }
}

// Polled on each update, so the confirm button takes no second tap while a rename is waiting and
// comes back by itself once the request is settled.
void UIFriend::DoUpdate(int) {
  if (ChangeNameConfirmBtn) ChangeNameConfirmBtn->interactable = !RenameRequest::Instance().Pending();
}

void UIFriend::DoClose() {
  ZVK::EventManager::Instance().Notify(EventDefine::MenuHideTopUI, false);
  for (auto& undo : listeners_)
    if (undo) undo();
  listeners_.clear();
  refusedToken_ = {};
  if (UserData::Instance().CheckAlreadyReadMessage()) Notify(EventDefine::ButtonTip, "FriendBtn");
  // Requests still unanswered are signalled on "FriendBtn" as the screen closes.
  if (RequestsPending()) Notify(EventDefine::ButtonTip, "FriendBtn");
  landscapeScale_.Stop();
  // The panel stays cached between openings: rows left under their roots
  // would show again beside the next opening's rows.
  RecycleObj();
  mono = {};
}

// Rows are matched by player id, not by a remembered row, because the list may have been rebuilt
// since the request went out. If the player is no longer listed, only the tip appears; otherwise
// the add button goes back to its unsent look.
void UIFriend::OnRequestRefused(int64_t playerId, bool inboxFull) {
  SocialServices::Tip(inboxFull ? kTipInboxFull : kTipTooFast);
  for (auto& obj : tempObjs) {
    auto* row = obj ? obj->Locate<RecommendFriendItem>() : nullptr;
    if (row && row->friendInfo && row->friendInfo->playerId == playerId) row->ShowSent(false);
  }
}

// Looks only at the request list already held by the client; it asks the server for nothing.
bool UIFriend::RequestsPending() { return !NetManager::Instance().TempApplyList.empty(); }

// The line breaks stack the title vertically, one character to a line. An unknown tab gives an
// empty title.
std::string UIFriend::TitleOf(int type) {
  switch (type) {
    case 2: return "好\n友\n列\n表";
    case 1: return "好\n友\n添\n加";
    case 0: return "个\n人\n信\n息";
    default: return "";
  }
}

void UIFriend::ExitUI() {
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kUIType);
}

void UIFriend::ChangeLeftPanel(int type) {
  // A tap on the open tab does nothing, so it neither clears the rows nor sends another request.
  if (type == curType) return;
  curType = type;
  // The old tab's rows and list message go before the panel changes, so they do not linger while
  // the new answer is awaited.
  RecycleObj();
  NetManager& nm = NetManager::Instance();
  switch (type) {
    case 2:
      // The panel is switched before the request is sent, because RefreshFriendList drops an
      // answer unless curPanel already names this panel.
      ShowPanel("FriendListPanel");
      nm.SendCGFriendListReq();
      // These codes index kPanels in ChangeRightDetailPanel: 4 is the friend list and 5 the block
      // list.
      RightPanelTopBtnOne = 4;
      RightPanelTopBtnTwo = 5;
      SetText(BtnOneDes, "我的好友");
      SetText(BtnTwoDes, "黑名单");
      SetScale(BtnOne.Get() ? &BtnOne->GetSceneObject() : nullptr, 1);
      // Scale 0 makes BtnTwo vanish while its object stays active; the add tab has to set it back
      // to 1.
      SetScale(BtnTwo.Get() ? &BtnTwo->GetSceneObject() : nullptr, 0);
      break;
    case 1:
      ShowPanel("AddFriendPanel");
      nm.SendCGFriendRecommendReq(1);
      // The mark goes on BtnTwo because on this tab that button leads to the request list, panel
      // 3.
      if (RequestsPending()) Notify(EventDefine::ButtonTip, "BtnTwo");
      RightPanelTopBtnOne = 2;
      RightPanelTopBtnTwo = 3;
      SetText(BtnOneDes, "添加好友");
      SetText(BtnTwoDes, "验证列表");
      SetScale(BtnOne.Get() ? &BtnOne->GetSceneObject() : nullptr, 1);
      SetScale(BtnTwo.Get() ? &BtnTwo->GetSceneObject() : nullptr, 1);
      break;
    case 0:
      RightPanelTopBtnOne = 0;
      RightPanelTopBtnTwo = 1;
      SetText(BtnOneDes, "个人信息");
      SetText(BtnTwoDes, "留言管理");
      break;
    default:
      break;
  }
  SetText(title, TitleOf(type));
}

// Turns the named panel on and the others off. curPanel changes only when a panel of that name is
// found, and objects already in the wanted state are left alone.
void UIFriend::ShowPanel(const std::string& name) {
  for (auto& p : RightPanels) {
    if (!p) continue;
    const bool on = p->Name() == name;
    if (on) curPanel = p->Name();
    if (p->ActiveSelf() != on) p->SetActive(on);
  }
}

void UIFriend::ChangeRightDetailPanel(int code) {
  static const char* const kPanels[] = {"PlayerInfoPanel", "PlayerLeaveWordPanel", "AddFriendPanel",
                                        "ChecklFriendPanel", "FriendListPanel", "BlockFriendPanel"};
  // The range test comes first because code indexes the array. The panel already open is ignored
  // too: on the friend list tab BtnOne carries 4, which is the panel shown at first, so tapping it
  // sends no new request.
  if (code < 0 || code > 5 || curPanel == kPanels[code]) return;
  NetManager& nm = NetManager::Instance();
  switch (code) {
    case 2:
      ShowPanel("AddFriendPanel");
      nm.SendCGFriendRecommendReq(1);
      break;
    case 3:
      // Rows of the panel being left stay in tempObjs, hidden with it, until the answer's handler
      // recycles them.
      ShowPanel("ChecklFriendPanel");
      nm.SendCGFriendApplyListReq();
      break;
    case 4:
      ShowPanel("FriendListPanel");
      nm.SendCGFriendListReq();
      break;
    case 5:
      ShowPanel("BlockFriendPanel");
      break;
    default:
      break;
  }
}

// Also clears the list message, so a handler has to call this before it writes its own "nothing
// here" text, not after.
void UIFriend::RecycleObj() {
  SetText(ListTip, "");
  for (auto& row : tempObjs) SocialServices::Give(row.Get());
  tempObjs.clear();
}

// Takes a pooled row under root and fills it for the given mode. It returns true only once the row
// is in tempObjs, which is what lets RecycleObj give it back later; a row without the expected
// component is returned to the pool right away.
bool UIFriend::AddRow(engine::SceneObject* root, const PlayerFriend& f, int mode) {
  if (!root) return false;
  engine::SceneObject* row = SocialServices::Take(RecommendFriendItem::kAssetId, &root->GetTransform());
  if (!row) return false;
  auto* item = row->Locate<RecommendFriendItem>();
  if (!item) {
    SocialServices::Give(row);
    return false;
  }
  item->RefreshInfo(f, mode);
  tempObjs.emplace_back(row);
  return true;
}

void UIFriend::RefreshFriendList() {
  // An answer can arrive after the player has moved to another panel; drawing it then would
  // recycle that panel's rows.
  if (curPanel != "FriendListPanel") return;
  RecycleObj();
  const auto& list = NetManager::Instance().TempFriendList;
  if (list.empty()) {
    SetText(ListTip, "无好友");
    return;
  }
  // A row that cannot be made is skipped and the rest are still tried, unlike the recommended and
  // request lists, which stop at the first failure.
  for (const PlayerFriend& f : list) AddRow(FriendListRoot.Get(), f, 2);
}

void UIFriend::RefreshRecommondFriendList() {
  // Done before the panel check, so waiting requests are marked even when the recommendations
  // themselves are not drawn.
  if (RequestsPending()) Notify(EventDefine::ButtonTip, "BtnTwo");
  if (curPanel != "AddFriendPanel") return;
  RecycleObj();
  const auto& list = NetManager::Instance().TempRecommendList;
  if (list.empty()) {
    SetText(ListTip, "没有在线的推荐好友");
    return;
  }
  for (const PlayerFriend& f : list)
    if (!AddRow(RecommendFriendListRoot.Get(), f, 0)) break;
}

void UIFriend::RefreshWaitForCheckFriendList() {
  // Away from the request panel nothing is redrawn; waiting requests only put a mark on the add
  // tab's button.
  if (curPanel != "ChecklFriendPanel") {
    if (RequestsPending()) Notify(EventDefine::ButtonTip, "AddFriendBtn");
    return;
  }
  RecycleObj();
  const auto& list = NetManager::Instance().TempApplyList;
  if (list.empty()) {
    SetText(ListTip, "暂无好友申请");
    return;
  }
  for (const PlayerFriend& f : list)
    if (!AddRow(ChecklFriendListRoot.Get(), f, 1)) break;
}

// Replaces the rows on show with the one player found, as a mode 0 row under the recommendation
// list's root. No argument, an argument of another type and a player id of 0 all count as not
// found.
void UIFriend::RefreshSearchResult(const ZVK::EventArgs& args) {
  RecycleObj();
  const PlayerFriend* f = args.empty() ? nullptr : ZVK::EventArg<PlayerFriend>(args, 0);
  if (!f || f->playerId == 0) {
    SetText(ListTip, "无法找到该玩家");
    return;
  }
  AddRow(RecommendFriendListRoot.Get(), *f, 0);
}

void UIFriend::RefreshName() {
  if (PlayerName) PlayerName->SetText(social::Outside(NetManager::Instance().roleName));
}

void UIFriend::ReactScreenRotate(const ZVK::EventArgs& args) { landscapeScale_.Rotated(args, ScreenAdaptation); }

// Empty input gives a tip and sends nothing; other text goes to the server as typed, and the
// answer comes back through RefreshSearchResult.
void UIFriend::SearchFriend() {
  SocialServices::Click();
  const std::string text = AddFriendInput ? AddFriendInput->text() : std::string();
  if (text.empty()) {
    SocialServices::Tip(1079);
    return;
  }
  NetManager::Instance().SendCGSearchFriendReq(text);
}

void UIFriend::DeleteAllRequestion() {
  SocialServices::Click();
  // Loops over a copy because Refuse sends a notice on each pass, and a handler that rebuilt the
  // list would change tempObjs under the loop.
  const auto rows = tempObjs;
  for (const auto& row : rows) {
    auto* item = row ? row->Locate<RecommendFriendItem>() : nullptr;
    if (!item) return;
    item->Refuse(false);
  }
  // One tip for the whole batch, since Refuse(false) shows none of its own.
  SocialServices::Tip(1074);
  // Refuse does not remove its row, so the list is asked for again and the answer redraws the
  // panel.
  NetManager::Instance().SendCGFriendApplyListReq();
}

void UIFriend::ChangeName() {
  SocialServices::Click();
  if (BlackMask) BlackMask->SetActive(true);
  // The price is read from the table each time the panel opens; if the row is absent the old
  // caption stays.
  if (auto row = CSVEconomy::GetEconomy(RenameRule::kCostEconomyRow)) SetText(ConfirmBtnMoney, row->value);
  ScaleTo(ChangeNamePanel, 1, 0.2f, false);
}

// Also the closing step of a confirmed rename, so whatever has to be undone when the panel goes
// away belongs here.
void UIFriend::CancelChangeName() {
  SocialServices::Click();
  if (BlackMask) BlackMask->SetActive(false);
  ScaleTo(ChangeNamePanel, 0, 0.1f, false);
}

void UIFriend::ConfirmChangeName() {
  SocialServices::Click();
  // The panel closes only when Confirm returns true; otherwise it stays open with the typed name,
  // ready for another try.
  if (RenameRule::Confirm(ChangeNameInputField.Get())) CancelChangeName();
}
