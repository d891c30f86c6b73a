// A tap on a placed map item: the tutorial block check, the selection, and
// the reaction of the item's kind, taken from its row of the kinds table. Screens open by UI id; a missing
// screen is logged by the panel manager and the tap does nothing more.
#include <algorithm>

#include "engine/device/Log.h"

#include "framework/core/EventDefine.h"
#include "map/camera/CameraManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "map/ground/GroundManager.h"
#include "tables/CSVAltar_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTips_info.h"
#include "tables/CSVTrade_info.h"

namespace {
ZVK::EventManager& Events() { return ZVK::EventManager::Instance(); }

// Used against a row's unlock_level before an upgrade is offered. Without the editor row the level
// is 0, so a building whose unlock_level is 1 or more gets tip 1515 instead of the upgrade screen.
int EditorLockLv() {
  auto editor = CSVEditor::GetEditor(0);
  return editor ? editor->lockLv : 0;
}
}  // namespace

// Fills the placeholders of tip 1518 and shows it. If the tips row is missing the text is empty,
// and the tip is still requested by its id.
void BaseItemScript::LockedTip(int level, const std::string& name) {
  auto row = CSVTips_info::GetTips_info(1518);
  std::string text = row ? row->msg : std::string();
  auto put = [&text](const std::string& key, const std::string& value) {
    // The search goes on behind the inserted value, so a value that contains its own key cannot
    // loop forever. With "Lv #level#" and level 12 the match is at 3, the text becomes "Lv 12" and
    // the next search starts at 5.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  };
  put("#level#", std::to_string(level));
  // The name goes in last, so a "#level#" inside a name stays as it is written.
  put("#name#", name);
  ModelServices::Tip(1518, text);
}

// An inactive item bounces and nothing else happens, not even the block check. For the rest the
// block check comes before the selection, so a blocked tap does not reach the kind's handler.
void BaseItemScript::OnItemTapUp() {
  if (!isActive) {
    PlayTapUp();
    return;
  }
  if (CheckBlock()) {
    ModelServices::Tip(1510);
    ResetSelect(true);
    return;
  }
  // The result says whether the kind took the tap. A false, such as from a locked ship or the
  // second tap on a box, leaves the current tutorial block unmarked.
  if (OnSelectTapUp(true, false, false)) UserData::Instance().SetCurBlockClicked();
}

// True means the tap must be refused. The running task is asked first, through ban type 12 and the
// block already clicked; if that does not refuse, the item's id and products decide.
bool BaseItemScript::CheckBlock() const {
  UserData& user = UserData::Instance();
  int taskId = 0;
  if (user.CheckBlock(&taskId)) {
    auto task = CSVTask_info::GetTask_info(taskId);
    if (task && std::find(task->task_tutorialBanTypes.begin(), task->task_tutorialBanTypes.end(), 12) !=
                    task->task_tutorialBanTypes.end() && user.CheckCurBlockIsClickedBlock())
      return true;
  }
  // A ship or box, like any item without products, answers for its type alone.
  std::optional<std::vector<int>> products;
  // A kind may have blockProducts and still return false because its data is not loaded. The item
  // is then judged by its id, like a kind without products.
  const bool productKind = kind_->blockProducts && kind_->blockProducts(*this, products);
  if (!productKind) return user.CheckBlock(itemId);
  if (!user.CheckBlock(itemId)) return false;
  // Both answers must be true to refuse: a field whose id is blocked but whose products are not
  // can still be tapped.
  return user.CheckBlock(products);
}

// Selects the item and hands the tap to its kind. The return value is the kind's answer, not
// whether the item got selected.
bool BaseItemScript::OnSelectTapUp(bool isShowAnimation, bool ignoreDoubleClick, bool is_move_to_auto_click) {
  bool isDoubleClick = false;
  if (!ignoreDoubleClick) {
    // A double click here means a tap on an item that is already selected, however long ago the
    // first tap was. It has to be read before checkAndReplaceSelectItem, which can change the
    // selection. The sound and the inactive check sit in this branch too, so a caller that ignores
    // double clicks skips both.
    isDoubleClick = isSelecting;
    if (!isSelecting) ModelServices::Sound(true, 100002);
    if (!isActive) {
      PlayTapUp();
      return false;
    }
  }
  Events().NotifyEvent(EventDefine::HideUIArrowTip);
  // Most handlers test isSelecting next to learn whether this call really selected the item, so it
  // must stay ahead of tapUp.
  Scene().checkAndReplaceSelectItem(*this);
  // A kind without a tapUp handler gives false, though the selection has been made by then.
  return kind_->tapUp && kind_->tapUp(*this, {isShowAnimation, isDoubleClick, is_move_to_auto_click});
}

void BaseItemScript::OnSelectUI(const ZVK::EventArgs&) { Scene().releaseCurSelectItem(*this); }

namespace {
// The selection and the action event of the kind's screen.
void ListenScreen(BaseItemScript* item) {
  item->ListenSelectUI();
  item->ListenKindAction();
}
void MoveCameraTo(BaseItemScript& item) {
  if (CameraManager* camera = CameraManager::instance) camera->MoveScene2Tar(item.GetCenterPosition(true));
}
// What a selecting tap does once its bounce has ended; the item may be gone by then.
void Deferred(BaseItemScript& item, bool isShowAnimation, std::function<void(BaseItemScript&)> action) {
  // The callback keeps a Ref and asks it again when it runs. Capturing the plain reference would
  // leave it dangling if the item were destroyed during the bounce.
  engine::Ref<BaseItemScript> self(&item);
  auto run = [self, action = std::move(action)] {
    if (BaseItemScript* i = self.Get()) action(*i);
  };
  item.PlayTapUpThen(isShowAnimation, std::move(run));
}
}  // namespace

bool BaseItemScript::OnAnimalTapUp(bool) {
  if (!animal || !CurAnimalData) return false;
  ListenSelectUI();
  AnimalClick();
  return false;
}

// The first tap raises the bubble and the next one, on the selected item, collects. Both need a
// way to the map's start point; without one the player gets tip 1525 and the selection ends.
bool BaseItemScript::OnResourceTapUp(bool isDoubleClick, bool is_move_to_auto_click) {
  if (!isResource) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  GroundManager* grid = (GroundManager::HasInstance() ? GroundManager::Instance() : nullptr);
  // Without a ground manager there is nothing to test against, and the resource counts as
  // reachable.
  if (!grid || CheckReachMapStartPoint(*grid, true)) {
    ListenSelectUI();
    if (isDoubleClick) {
      Events().NotifyEvent(EventDefine::OnClickTutorilItem);
      Scene().releaseCurSelectItem(*this);
      OnResourceSpriteTap();
    } else {
      PlayTapUp();
      // The selection is held on purpose here; it ends in the callback given to the bubble.
      ShowNotificationSprite([this] { Scene().releaseCurSelectItem(*this); });
    }
    return true;
  }
  if (is_move_to_auto_click) ShowPointTipSprite();
  ModelServices::Tip(1525);
  Scene().releaseCurSelectItem(*this);
  PlayTapUp();
  // An unreachable resource still returns true, so OnItemTapUp marks the tutorial block as
  // clicked.
  return true;
}

// The first tap shows the bubble and returns true; the second opens the box through OnBoxSpriteTap
// and returns false. So the tap that raises the bubble is the one that marks the tutorial block.
bool BaseItemScript::OnBoxTapUp(bool isDoubleClick) {
  if (!isBox) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  if (!isDoubleClick) {
    PlayTapUp();
    ShowNotificationSprite([this] { Scene().releaseCurSelectItem(*this); });
    return true;
  }
  OnBoxSpriteTap();
  Scene().releaseCurSelectItem(*this);
  return false;
}

// The role's data handles the tap itself, and the selection is released at once. The tap still
// counts as taken.
bool BaseItemScript::OnRoleTapUp() {
  if (!role || !CurRoleData) return false;
  CurRoleData->OnTapUp();
  Scene().releaseCurSelectItem(*this);
  return true;
}

bool BaseItemScript::OnTradeTapUp(bool) {
  if (!isTrade || !CurTradeData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  TradeData& trade = *CurTradeData;
  // State -1 leaves before any listener is added and shows no tip.
  if (trade.state == -1) return false;
  ListenScreen(this);
  // A missing trade row counts as locked. With unlockLv 12 a player at level 11 is turned away and
  // one at level 12 goes on.
  if (!trade.CSVTradeInfo || UserData::Level() < trade.CSVTradeInfo->unlockLv) {
    Scene().releaseCurSelectItem(*this);
    return false;
  }
  Deferred(*this, true, [](BaseItemScript& item) {
    // The data is fetched again from the item, because the reference taken at the tap may be out
    // of date once the bounce has ended.
    TradeData* ship = item.CurTradeData.get();
    if (!ship) return;
    if (ship->state == 0) {
      ModelServices::Tip(1013);
      Scene().releaseCurSelectItem(item);
      return;
    }
    // Orders are dealt into an empty list only, so opening the board again keeps those already
    // there.
    if (ship->pd.empty()) ship->RamdomInitAllOrder();
    Scene().openUI(100025);
    // openUI takes nothing but the id, so the ship and its least remaining time follow in this
    // event, after the screen has been opened.
    Events().NotifyEvent(EventDefine::CurTradeUpdate, {0, ship, ship->GetLeastTime()});
  });
  return true;
}

// The altar decides after the bounce. An enabled one leads to its order board; one not yet enabled
// gets the locked tip or the repair screen, by the player's level. State 0 gives tip 1019 on
// either side.
bool BaseItemScript::OnAltarTapUp(bool) {
  if (!isAltar || !CurAltarData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  ListenScreen(this);
  Deferred(*this, true, [](BaseItemScript& item) {
    AltarData* altar = item.CurAltarData.get();
    if (!altar) return;
    const CSVBuild_info* row = altar->CSVBuildInfo.get();
    if (altar->CheckAlterEnable()) {
      // The row's unlock level is the one for the next upgrade: a repaired
      // altar opens its board whatever it is. One repaired but never
      // announced (an older save) comes into service here.
      if (altar->state == -1) altar->ShowAlter();
      // The state is tested again because ShowAlter may have moved it off -1. If it has not, the
      // tip names the level from the altar's own table, not the build row's.
      if (altar->state == -1) {
        const int need = altar->CSVAltarInfo ? altar->CSVAltarInfo->unlockLv : 0;
        LockedTip(need, row ? row->name : std::string());
        Scene().releaseCurSelectItem(item);
      } else if (altar->state == 0) {
        ModelServices::Tip(1019);
        Scene().releaseCurSelectItem(item);
      } else {
        if (altar->pd.empty()) altar->RamdomInitAllOrder();
        Scene().openUI(100030);
        Events().NotifyEvent(EventDefine::CurAltarUpdate, {0, altar, altar->GetLeastTime()});
      }
    } else if (row && UserData::Level() < row->unlock_level) {
      // With unlock_level 8 a player at level 7 stops here, while one at level 8 passes on to the
      // state test below.
      LockedTip(row->unlock_level, row->name);
      Scene().releaseCurSelectItem(item);
    } else if (altar->state != 0) {
      // The repair screen; orders come when the altar is announced, so none
      // are dealt to a ruin (its record would keep them unread).
      Scene().openUI(100019);
      // Screen 100019 serves altars, canteens, producers and plain buildings. The cast puts the
      // same BuildData pointer type into the event that OnBuildTapUp sends.
      Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, static_cast<BuildData*>(altar)});
    } else {
      ModelServices::Tip(1019);
      Scene().releaseCurSelectItem(item);
    }
  });
  return true;
}

bool BaseItemScript::OnCanteenTapUp(bool isShowAnimation) {
  if (!isCanteen || !CurCanteenData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  ListenScreen(this);
  CanteenData& canteen = *CurCanteenData;
  // Eating is refused at the tap itself, before anything is deferred, while an upgrade is tested
  // once the bounce has ended.
  if (canteen.isEating) {
    ModelServices::Tip(1512);
    Scene().releaseCurSelectItem(*this);
    PlayTapUp();
    return true;
  }
  Deferred(*this, isShowAnimation, [](BaseItemScript& item) {
    CanteenData* c = item.CurCanteenData.get();
    if (!c) return;
    if (c->isUpgrading()) {
      ModelServices::Tip(1011);
      Scene().releaseCurSelectItem(item);
      return;
    }
    Events().NotifyEvent(EventDefine::OnClickTutorilItem);
    // Level 9 still opens the upgrade screen; from level 10 on the canteen's own screen opens.
    if (c->lv > 9) {
      Scene().openUI(100024);
      Events().NotifyEvent(EventDefine::CurCanteenUpdate, {0, c});
    } else {
      Scene().openUI(100019);
      Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, static_cast<BuildData*>(c)});
    }
  });
  // This update goes out whatever the deferred part decides, even if that ends in a tip.
  Events().NotifyEvent(EventDefine::CurCanteenUpdate, {0, &canteen});
  return true;
}

bool BaseItemScript::OnFarmlandTapUp(bool isShowAnimation, bool isDoubleClick) {
  if (!isFarmland || !CurFarmlandData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  // A second tap on a selected field just drops the selection.
  if (isDoubleClick) {
    Scene().releaseCurSelectItem(*this);
    return false;
  }
  Deferred(*this, isShowAnimation, [](BaseItemScript& item) {
    FarmlandData* field = item.CurFarmlandData.get();
    if (!field) return;
    // A crop still growing shows the bubble; a ripe or an empty field opens the screen.
    if (field->grow && !field->is_grow_finish) {
      engine::Ref<BaseItemScript> self(&item);
      item.ShowNotificationSprite([self] {
        if (self) Scene().releaseCurSelectItem(*self.Get());
      });
    } else {
      Scene().openUI(100023);
      // The first argument tells the two cases apart: 1 for a finished crop, 0 for a field with
      // nothing growing.
      Events().NotifyEvent(EventDefine::CurFarmlandUpdate, {field->grow ? 1 : 0, field});
    }
    field->DoUpdate(false);
  });
  ListenScreen(this);
  MoveCameraTo(*this);
  return true;
}

// The checks after the bounce run in a fixed order: locked, upgrading, able to produce, able to be
// upgraded. The first that applies decides what the player sees.
bool BaseItemScript::OnProductorTapUp(bool isShowAnimation) {
  if (!isProductor || !CurProducterData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  ListenScreen(this);
  Deferred(*this, isShowAnimation, [](BaseItemScript& item) {
    ProducterData* producer = item.CurProducterData.get();
    if (!producer) return;
    const CSVBuild_info* row = producer->CSVBuildInfo.get();
    if (!producer->CheckIsUnlock()) {
      LockedTip(row ? row->unlock_level : 0, row ? row->name : std::string());
      Scene().releaseCurSelectItem(item);
      return;
    }
    if (producer->isUpgrading()) {
      ModelServices::Tip(1011);
      Scene().releaseCurSelectItem(item);
      return;
    }
    Events().NotifyEvent(EventDefine::OnClickTutorilItem);
    if (producer->CheckProductorEnable()) {
      Scene().openUI(100020);
      Events().NotifyEvent(EventDefine::CurProductorUpdate, {0, producer});
    } else if (!row || row->nextlevel == 0 || EditorLockLv() < row->unlock_level) {
      ModelServices::Tip(1515);
      Scene().releaseCurSelectItem(item);
      // Leaving here skips the forced DoUpdate(true) below, which is meant for a producer whose
      // screen was opened.
      return;
    } else {
      Scene().openUI(100019);
      Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, static_cast<BuildData*>(producer)});
    }
    producer->DoUpdate(true);
  });
  MoveCameraTo(*this);
  // The product bubble is hidden at the tap; the kind's deselect step shows it again if products
  // are still there.
  HideProductSprite();
  return true;
}

bool BaseItemScript::OnBuildTapUp(bool isShowAnimation, bool isDoubleClick) {
  if (!isBuild || !CurBuildData) return false;
  if (!isSelecting) {
    PlayTapUp();
    return false;
  }
  // A building that is already selected ignores further taps and keeps its selection.
  if (isDoubleClick) return false;
  ListenScreen(this);
  Deferred(*this, isShowAnimation, [](BaseItemScript& item) {
    BuildData* build = item.CurBuildData.get();
    if (!build) return;
    const CSVBuild_info* row = build->CSVBuildInfo.get();
    const CSVData_info* info = item.CSVDataInfo.get();
    // Sent ahead of the checks, so a tap that ends in a tip is reported too. Canteens and
    // producers send theirs after the refusals.
    Events().NotifyEvent(EventDefine::OnClickTutorilItem, {std::string("isRes")});
    if (!row || row->nextlevel == 0 || EditorLockLv() < row->unlock_level) {
      ModelServices::Tip(1515);
    } else if (!build->CheckIsUnlock()) {
      // Level and name come from the item's data row here, not from the build row used by the test
      // above.
      LockedTip(info ? info->data_unlock_level : 0, info ? info->data_name : std::string());
    } else if (build->isUpgrading()) {
      ModelServices::Tip(1011);
    } else if (build->CheckAutoProducterTapUp()) {
      // Collected at once.
    } else {
      const bool may = build->CheckIsCanShowUpdateUI();
      // The answer in may is taken before the release, and the release comes before the screen
      // opens. The return below keeps the shared release at the end from running a second time.
      Scene().releaseCurSelectItem(item);
      if (may) {
        Scene().openUI(100019);
        Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, build});
      }
      return;
    }
    Scene().releaseCurSelectItem(item);
  });
  return true;
}
