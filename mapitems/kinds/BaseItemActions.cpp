// What an open building screen sends back to the map item that opened it:
// one action event per kind, named by the kind's row of the kinds table, of
// which only the farm's does anything (seed or harvest by dragging over the
// fields), and the producer's and canteen's switch to the building upgrade screen.
#include "mapitems/item/BaseItemScript.h"

#include "framework/core/EventDefine.h"
#include "map/camera/CameraManager.h"
#include "playerdata/actions/FieldActions.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ModelItem.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVEditor.h"

namespace {
// The farm mode holds the camera still while seeds or a harvest are dragged.
void FreezeCamera(bool freeze) {
  if (CameraManager* camera = CameraManager::instance) camera->Freeze(freeze);
}
constexpr int kUIBuilding = 100019, kUIManufactory = 100020, kUICanteen = 100024;
constexpr std::uintptr_t kSelectUIKey = 100;

ZVK::EventManager& Events() { return ZVK::EventManager::Instance(); }

// The key of each listener is its event id.
std::uintptr_t KeyOf(int eventId) { return eventId == EventDefine::CurSelectUI ? kSelectUIKey : static_cast<std::uintptr_t>(eventId); }

using Handler = void (BaseItemScript::*)(const ZVK::EventArgs&);
void Listen(BaseItemScript* item, int eventId, Handler h) {
  Events().AddEventListener(eventId, ZVK::EventManager::EventDelegate::Keyed(
                                         item, KeyOf(eventId), [item, h](const ZVK::EventArgs& a) { (item->*h)(a); }));
}
}  // namespace

void BaseItemScript::ListenSelectUI() { Listen(this, EventDefine::CurSelectUI, &BaseItemScript::OnSelectUI); }

void BaseItemScript::ListenKindAction() {
  if (kind_->actionEvent && kind_->onAction) Listen(this, kind_->actionEvent, kind_->onAction);
}

void BaseItemScript::UnlistenUIAction(int eventId) {
  Events().RemoveEventListener(eventId,
                               ZVK::EventManager::EventDelegate::Keyed(this, KeyOf(eventId), [](const ZVK::EventArgs&) {}));
}

void BaseItemScript::OnFarmlandUIAction(const ZVK::EventArgs& args) {
  if (args.empty() || !CurFarmlandData) return;
  const int* code = ZVK::EventArg<int>(args, 0);
  if (!code) return;
  switch (*code) {
    case 0: {
      const int* product = ZVK::EventArg<int>(args, 1);
      if (!product) return;
      _FarmState = 1;
      _CurSeedingProductId = *product;
      FreezeCamera(true);
      break;
    }
    case 1:
      _FarmState = 2;
      _CurSeedingProductId = 0;
      FreezeCamera(true);
      break;
    case 2:
      _FarmState = 0;
      _CurSeedingProductId = 0;
      FreezeCamera(false);
      break;
    case 4: {
      const engine::Vector2* at = ZVK::EventArg<engine::Vector2>(args, 1);
      if (at) OnFarmItemDrag(*at);
      break;
    }
    default:
      break;
  }
}

void BaseItemScript::OnFarmItemDrag(engine::Vector2 screenPos) {
  UpdateConnectedItems();
  if (!CurFarmlandData || _FarmState <= 0) return;
  BaseItemScript* field = AtScreenPoint(screenPos);
  if (!field || !field->isFarmland || !field->CurFarmlandData) return;
  FarmlandData& crop = *field->CurFarmlandData;
  if (_FarmState == 1) {
    if (!crop.grow) actions::PlantAction(crop, _CurSeedingProductId).Execute();
  } else if (_FarmState == 2) {
    if (crop.grow && crop.is_grow_finish) actions::HarvestAction(crop).Execute();
  }
}

bool BaseItemScript::ClickProductorUpGrade() {
  Scene().closeUI(kUIManufactory);
  isSelecting = true;
  ListenKindAction();
  ListenSelectUI();
  Scene().openUI(kUIBuilding);
  if (CurProducterData) Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, static_cast<BuildData*>(CurProducterData.get())});
  return false;
}

bool BaseItemScript::ClickCanteenUpGrade() {
  const CSVBuild_info* row = CurCanteenData ? CurCanteenData->CSVBuildInfo.get() : nullptr;
  auto editor = CSVEditor::GetEditor(0);
  if (row && row->nextlevel != 0 && editor && editor->lockLv >= row->unlock_level) {
    Scene().closeUI(kUICanteen);
    isSelecting = true;
    ListenKindAction();
    ListenSelectUI();
    Scene().openUI(kUIBuilding);
    Events().NotifyEvent(EventDefine::CurBuildUpdate, {0, static_cast<BuildData*>(CurCanteenData.get())});
  } else {
    ModelServices::Tip(1515);
    Scene().releaseCurSelectItem(*this);
  }
  return false;
}
