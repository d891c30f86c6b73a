// The named state dumps of the upgrade and canteen screens, for scenarios to
// wait on and check: what the screen shows and the counts behind it.
#include <nlohmann/json.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVCanteen_info.h"
#include "screens/buildings/UIBuilding.h"
#include "screens/buildings/UICanteen.h"

namespace {

// A widget's centre in screen pixels (from the bottom left) for a scenario's
// tap; null when it is hidden or scaled to nothing.
nlohmann::json TapPoint(const engine::SceneObject* obj) {
  // Null means that there is nothing to tap, so a scenario can wait for a point to appear. An
  // object that is active itself but sits under an inactive parent also gives null.
  if (!obj || !obj->ActiveInHierarchy()) return nullptr;
  // A tip closed by a tween is scaled to 0 but stays active, so the scale is checked on the object
  // and all its parents. Each own x scale is tested, not their product: one parent at 0.4 hides
  // the widget, while two at 0.7 do not.
  for (const engine::Transform* t = &obj->GetTransform(); t; t = t->Parent())
    if (t->localScale().x < 0.5f) return nullptr;
  const engine::RectTransform* rt = obj->GetTransform().AsRect();
  if (!rt) return nullptr;
  const engine::Rect r = engine::WidgetSystem::ScreenRect(*rt);
  if (r.width < 1 || r.height < 1) return nullptr;
  // Fractions are cut off: x 10 with width 25 has its centre at 22.5 and is dumped as 22.
  return nlohmann::json::array({static_cast<int>(r.x + r.width / 2), static_cast<int>(r.y + r.height / 2)});
}

template <class B>
nlohmann::json TapPoint(const engine::Ref<B>& b) {
  // An unbound widget, or one that is gone, dumps as null like a hidden one.
  return TapPoint(b ? &b->GetSceneObject() : nullptr);
}

}  // namespace

std::string UIBuildingControl::DumpShown() const {
  using nlohmann::json;
  const bool open = IsOpen();
  // With the screen closed the building's fields fall back to 0 and false, even if the control
  // still holds a building. The saved levels and the diamonds are reported either way.
  const BuildData* bd = open ? curBuildData : nullptr;
  json cards = json::array();
  if (open)
    for (const auto& ref : SubItems)
      if (const BuildingItem* card = ref.Get())
        cards.push_back({{"item", card->propID},
                         {"owned", card->OwnedPropCount},
                         {"need", card->NeedPropCount},
                         {"price", card->QuickBuyDiamond},
                         {"done", card->Done()},
                         {"use", TapPoint(card->GetSceneObject().Find("UseBtn"))},
                         {"buy", TapPoint(card->GetSceneObject().Find("CantUseBtn"))}});
  // The saved buildings, so a wait outlives the screen: level and whether upgrading.
  json saved = json::object();
  for (const auto& [ind, js] : UserData::Instance().BuildJsonDic) saved[std::to_string(ind)] = {{"lv", js.lv}, {"uplv", js.uplv}};
  json out = {{"open", open},
              {"building", bd && bd->baseItem ? bd->baseItem->InstanceId() : 0},
              {"lv", bd ? bd->lv : 0},
              {"upgrading", bd && bd->isUpgrading()},
              {"cards", cards},
              {"saved", saved},
              {"diamonds", UserData::Instance().GetValue(UserData::kDiam)}};
  // The "buttons" key is absent while the screen is closed or has no view. While it is open, a
  // hidden button is present with the value null.
  if (open && ui)
    out["buttons"] = {{"upgrade", TapPoint(ui->UpdateBtn)},
                      {"fillAll", TapPoint(ui->CantUpdateBtn)},
                      {"confirm", TapPoint(ui->TipConfirmBtn)},
                      {"exit", TapPoint(ui->ExitBtn)}};
  return out.dump();
}

std::string UICanteenControl::DumpShown() const {
  using nlohmann::json;
  const bool open = IsOpen();
  // Slots without an item are skipped and the table's keys are not written, so a position in this
  // list is not a slot number.
  json slots = json::array();
  if (open)
    for (const auto& [key, ref] : table)
      if (const TableFoodItem* slot = ref.Get()) slots.push_back(slot->foodID);
  json foods = json::object();
  // Each food the open canteen lists is dumped with the count owned, keyed by its id as text. The
  // counts are there for foods at 0 too.
  if (open && curCanteenData && curCanteenData->CSVCanteenInfo)
    for (int id : curCanteenData->CSVCanteenInfo->foodList) foods[std::to_string(id)] = UserData::Instance().GetValue(id);
  // Energy comes from the player's data and is reported with the screen closed as well, while
  // total then reads 0.
  json out = {{"open", open},
              {"building", open && curCanteenData && curCanteenData->baseItem ? curCanteenData->baseItem->InstanceId() : 0},
              {"table", slots},
              {"total", open ? energyTotal : 0},
              {"foods", foods},
              {"energy", UserData::Instance().GetValue(UserData::kPower)}};
  return out.dump();
}
