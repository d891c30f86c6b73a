/*
 * Gives scenarios two JSON snapshots, built from live game state each time one is asked for. The
 * "play" dump walks the town's items once, filling an item table and a character table that share
 * instance ids as keys, and adds up the characters at work on the way. The "lucky" dump reads a
 * single counter and needs no town.
 */
#include "app/PlayDumps.h"

#include <nlohmann/json.hpp>
#include <string>

#include "map/camera/CameraManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/backend/headless/Scenario.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/UIScript.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/models/RoleData.h"
#include "quests/lucky/LuckyOfferItem.h"
#include "playerdata/store/UserData.h"
#include "framework/core/TimeUtil.h"

namespace {

std::string PlayState() {
  using nlohmann::json;
  CitySceneManager* city = CitySceneManager::Instance;
  // Until the town is initialized the answer has this one key, so a reader must check "world"
  // before looking for the others.
  if (!city || !city->initialized) return R"({"world":false})";
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  json items = json::object(), roles = json::object();
  int collectors = 0, choppers = 0;
  for (BaseItemScript* item : city->GetAllItems()) {
    // A braced list becomes a JSON object only while each inner list is a string key with one
    // value; otherwise the library makes an array of it.
    json e{{"itd", item->id()}, {"taken", !item->isActive}};
    // Without a camera the entry simply lacks "screen" and "boxes".
    if (cam) {
      const engine::Vector3 p = cam->WorldToScreenPoint(item->GetCenterPosition(false));
      e["screen"] = {{"x", static_cast<int>(p.x)}, {"y", static_cast<int>(p.y)}};
      // Its pictures and the widgets over it as boxes on screen.
      e["boxes"] = UIScript::ScreenBoxes(*item, *cam);
    }
    if (RoleData* role = item->CurRoleData.get()) {
      // Adds 1 or 0. A character sent to a tree but not yet chopping has a collect_baseItem and no
      // collect_seq, so it raises collectors and leaves choppers alone.
      collectors += role->collect_baseItem != nullptr;
      // Chopping: at the target, playing the collect until it calls CollectFinish.
      const bool chopping = role->collect_seq != nullptr;
      choppers += chopping;
      json r{{"busy", role->isBusy}, {"collecting", role->collect_baseItem != nullptr}, {"chopping", chopping},
             {"walking", role->baseItem && role->baseItem->IsWalking()}};
      // Copied from the item's entry, so this has to come before that entry is moved into the
      // table at the end of the loop.
      if (e.contains("screen")) r["screen"] = e["screen"];
      roles[std::to_string(item->instanceId)] = std::move(r);
    }
    // A field: what it grows (0 empty) and whether it is ripe for the sickle.
    if (const FarmlandData* field = item->CurFarmlandData.get()) {
      // With grow false the field reports 0 and is not ripe, whatever its times hold. One started
      // at 1000 with a cost time of 60 is ripe from 1060 on, even while is_grow_finish is still
      // false.
      e["grows"] = field->grow ? field->g_id : 0;
      // Read, not ripened: the field itself finishes its growth when it is next looked at.
      e["ripe"] = field->grow && (field->is_grow_finish || playerdata::models::Now() - field->g_st >= field->p_cost_time);
      // The sparkle that tells a person so.
      e["mature"] = static_cast<bool>(item->FarmMatureEffect);
    }
    items[std::to_string(item->instanceId)] = std::move(e);
  }
  // A "selected" of 0 stands for no selection, and "cameraMoving" is false when there is no camera
  // manager.
  return json{{"world", true},
              {"map", UserData::Instance().CurMapId},
              {"level", UserData::Level()},
              {"exp", UserData::Exp()},
              {"energy", UserData::Power()},
              {"clock", static_cast<long long>(ZVK::TimeUtil::GetTimeStemp())},
              {"cameraMoving", cm && cm->IsCameraMoving()},
              {"selected", city->curSelectItem ? city->curSelectItem->instanceId : 0},
              {"items", std::move(items)},
              {"roles", std::move(roles)},
              {"collectors", collectors},
              {"choppers", choppers}}
      .dump();
}

}  // namespace

// The tokens are handed back, not kept here, so the caller decides how long the registrations are
// held.
std::vector<engine::HookToken> RegisterPlayDumps() {
  std::vector<engine::HookToken> tokens;
  tokens.push_back(engine::Scenario::RegisterStateDump("play", PlayState));
  tokens.push_back(engine::Scenario::RegisterStateDump(
      "lucky", [] { return nlohmann::json{{"paid", LuckyOfferItem::paidCount}}.dump(); }));
  return tokens;
}
