/*
 * Shows one of several faces over an item, chosen by the item's kind, and keeps it current while
 * it is up. Init binds the item, resets the fades and calls Refresh, which hides the faces and
 * hands over to FillCost, FarmlandFace or RefreshAnimalInfo. Events then either rerun Refresh or
 * rewrite single texts. The chosen face is held in curSprite and its number goes into the item's
 * CurSpriteType, so the two have to change together. Update runs the fade and finally fires the
 * callback given to Init; OnDisable drops that callback and the listeners.
 */
#include "mapitems/overhead/BaseItemCollectNotificationUIScript.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"
#include "framework/core/TimeUtil.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/models/AnimalData.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/models/ResourceData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVData_info.h"
#include "tables/CSVResource_info.h"
#include "tables/CSVTips_info.h"
#include "tables/GlobalValues.h"

namespace {
constexpr int kCameraZoom = 1001, kBlockBroadcast = 4002, kMenuRefreshInfo = 200005, kCurFarmlandUpdate = 2003,
              kCurAnimalUIAction = 2018;
constexpr int kEnergy = 102, kDiamond = 103;
const engine::Color kLockedGrey{0.5f, 0.5f, 0.5f, 1};

void SetText(engine::TextRenderer* t, const std::string& text) {
  if (t) t->text = text;
}
}  // namespace

void BaseItemCollectNotificationUIScript::ReadFields(const engine::FieldReader& fields) {
  if (fields.Has("Container")) Container = fields.GetNode("Container");
  // A face's place in this list is the index that FillCost and the table values use, so the
  // template's order matters.
  if (fields.Has("Sprites"))
    for (engine::SceneObject* face : fields.GetNodeList("Sprites")) Sprites.emplace_back(face);
  for (const std::string& path : fields.GetStringList("frame")) frame.push_back(engine::Resources::Load<engine::Sprite>(path));
}

void BaseItemCollectNotificationUIScript::Listen(int id, void (BaseItemCollectNotificationUIScript::*fn)(const ZVK::EventArgs&),
                                                 bool on) {
  auto& events = ZVK::EventManager::Instance();
  // listening_ holds the ids now registered, which makes repeated calls harmless: a second Init
  // without an OnDisable between does not add a handler twice.
  const auto at = std::find(listening_.begin(), listening_.end(), id);
  if (on && at == listening_.end()) {
    events.AddEventListener(id, {this, fn});
    listening_.push_back(id);
  } else if (!on && at != listening_.end()) {
    events.RemoveEventListener(id, {this, fn});
    listening_.erase(at);
  }
}

engine::SceneObject* BaseItemCollectNotificationUIScript::Face(int index) const {
  // Indexes can come from the tables, so one outside the list gives null instead of a read past
  // the end.
  if (index < 0 || index >= static_cast<int>(Sprites.size())) return nullptr;
  return Sprites[static_cast<std::size_t>(index)].Get();
}

bool BaseItemCollectNotificationUIScript::Init(BaseItemScript* item, std::function<void()> callback) {
  Listen(kMenuRefreshInfo, &BaseItemCollectNotificationUIScript::MenuRefreshInfo, true);
  Listen(kCameraZoom, &BaseItemCollectNotificationUIScript::CameraZoom, true);
  baseitem = item;
  // Cleared before the null check, so a failed show cannot later fire the callback of the previous
  // one.
  HideCallback = {};
  if (!item) return false;
  if (!Container) Container = overhead::FindPath(&GetSceneObject(), "Container");
  fade.isAutoHide = false;
  fade.Stop();
  fade.ClearCollected();
  // The reset goes over the whole tree, since the last fade may have left any face half
  // transparent. The fade's own list stays empty until Update fills it with what is visible then.
  all.Collect(&GetSceneObject());
  all.Reset();
  fade.alpha = 1;
  item->CurSpriteType = 0;
  HideCallback = std::move(callback);
  curSprite = nullptr;
  fade.timer = 0;
  fade.HideDuaration = Tables::GlobalFloat(2);
  overhead::Place(Container.Get(), item, true);
  _baseItemSpriteBtns.clear();
  for (BaseItemSpriteButton* b : GetSceneObject().LocateAllInTree<BaseItemSpriteButton>(true)) {
    b->Init(item->GetInstanceId());
    _baseItemSpriteBtns.push_back(b);
  }
  // Refresh needs curSprite empty and CurSpriteType 0 from above: if no face matches, nothing of
  // the previous item is shown again.
  Refresh(true);
  overhead::Rescale(Container.Get());
  Listen(kBlockBroadcast, &BaseItemCollectNotificationUIScript::BlockBroadcast, true);
  overhead::ApplyBans(_baseItemSpriteBtns, overhead::BansFor(item, false, true));
  if (item->isFarmland) Listen(kCurFarmlandUpdate, &BaseItemCollectNotificationUIScript::CurFarmlandUpdate, true);
  if (item->isAnimal()) Listen(kCurAnimalUIAction, &BaseItemCollectNotificationUIScript::CurAnimalUIAction, true);
  return true;
}

void BaseItemCollectNotificationUIScript::Refresh(bool is_init) {
  BaseItemScript* item = baseitem.Get();
  if (!item) return;
  // Every face goes dark first, as the branches below switch on just the one they choose. The
  // fade's timer is left alone, so a refresh does not restart the countdown.
  for (auto& face : Sprites) overhead::SetShown(face.Get(), false);
  if (item->isExplosion) {
    const IntDict cost = item->GetExplosionResCost();
    FillCost(&cost);
    fade.HideTime = Tables::GlobalFloat(0);
    fade.isAutoHide = true;
  } else if (item->isAnimal()) {
    RefreshAnimalInfo(item->GetInstanceId(), is_init);
    fade.isAutoHide = false;
  } else if (item->isResource) {
    FillCost(item->CurResourceData ? &item->CurResourceData->cost : nullptr);
    fade.HideTime = Tables::GlobalFloat(0);
    fade.isAutoHide = true;
  } else if (item->isBox) {
    FillCost(nullptr);
    fade.HideTime = Tables::GlobalFloat(0);
    fade.isAutoHide = true;
  } else if (item->isFarmland) {
    fade.HideTime = Tables::GlobalFloat(1);
    fade.isAutoHide = true;
    FarmlandFace();
  }
}

// Needs a bound item, which Refresh has checked. A null or empty cost is allowed and, on the plain
// cost face, reads as 0 of kEnergy.
void BaseItemCollectNotificationUIScript::FillCost(const IntDict* cost) {
  BaseItemScript* item = baseitem.Get();
  // Zero means no special face. Later tests win: a resource without cost gets 2, but a positive
  // adv in its row turns that into 4.
  int special = 0;
  if (item->isExplosion) special = 7;
  if (item->isResource) {
    if (!cost || cost->empty()) special = 2;
    auto row = CSVResource_info::GetResource_info(item->id());
    if (row && row->adv > 0) special = 4;
  }
  if (item->isBox) special = Tables::GlobalInt(54);
  const CSVData_info* info = item->DataRow();
  if (!info) return;
  const int level = UserData::Level();
  const bool locked = level < info->data_unlock_level;
  const int index = special != 0 ? special : (locked ? 0 : 1);
  if (engine::SceneObject* face = Face(index)) {
    curSprite = face;
    item->CurSpriteType = index;
  }
  // The lock outranks a special face. At player level 4 with unlock level 6, even a resource that
  // chose face 4 ends on face 0 and shows "6".
  if (locked) {
    curSprite = Face(0);
    item->CurSpriteType = 0;
  }
  engine::SceneObject* face = curSprite.Get();
  if (!face) return;
  face->SetActive(true);
  if (locked) {
    if (auto* label = overhead::FindPart<engine::TextRenderer>(face, "lv_label")) {
      label->text = "等级";
      // Keeps the label's own alpha, so a refresh during a fade does not make it jump back to
      // opaque.
      label->color = {kLockedGrey.r, kLockedGrey.g, kLockedGrey.b, label->color.a};
    }
    SetText(overhead::FindPart<engine::TextRenderer>(face, "lv"), std::to_string(info->data_unlock_level));
    return;
  }
  // Special faces are shown as the template made them; the cost below is written on face 1 alone.
  if (index > 1) return;
  int id = kEnergy, amount = 0;
  // One entry is all the face has room for, so the first stands for the whole cost.
  if (cost && !cost->empty()) {
    id = cost->begin()->first;
    amount = cost->begin()->second;
  }
  const bool short_ = UserData::Instance().GetValue(id) < amount;
  if (frame.size() >= 2)
    if (auto* back = face->Locate<engine::SpriteRenderer>()) back->sprite = short_ ? frame[1] : frame[0];
  // Replaces the face index with a shortage code. With a cost of 5 kEnergy and 3 owned, the type
  // becomes -2; lacking any id other than kEnergy or kDiamond gives -1.
  if (short_) item->CurSpriteType = (id == kEnergy || id == kDiamond) ? -2 : -1;
  SetText(overhead::FindPart<engine::TextRenderer>(face, "num"), std::to_string(amount));
  if (auto* icon = overhead::FindPart<engine::SpriteRenderer>(face, "icon"))
    icon->sprite = overhead::LoadIcon("UI/Texture/SmallIcon/" + std::to_string(id));
}

void BaseItemCollectNotificationUIScript::FarmlandFace() {
  BaseItemScript* item = baseitem.Get();
  if (!item || !item->CurFarmlandData) return;
  const int index = Tables::GlobalInt(72);
  item->CurSpriteType = index;
  if (engine::SceneObject* f = Face(index)) curSprite = f;
  engine::SceneObject* face = curSprite.Get();
  if (!face) return;
  face->SetActive(true);
  // The labels are kept in members because CurFarmlandUpdate later writes the time and price
  // without building the face again.
  for (auto* label : face->LocateAllInTree<engine::TextRenderer>(false)) {
    if (label->Name() == "name") farm_product_name = label;
    else if (label->Name() == "num") farm_product_num = label;
    else if (label->Name() == "time") farm_product_time = label;
  }
  FarmlandData& field = *item->CurFarmlandData;
  SetText(farm_product_name.Get(), field.GetProductName().value_or(""));
  SetText(farm_product_time.Get(), field.GetProductTime().value_or(""));
  SetFarmPrice(field.GetProductDiamCost());
}

void BaseItemCollectNotificationUIScript::SetFarmPrice(int price) {
  // A price below 1 shows the tip's text in place of a number, or an empty label if the tip is not
  // found.
  if (price < 1) {
    auto tip = CSVTips_info::GetTips_info(1513);
    SetText(farm_product_num.Get(), tip ? tip->msg : std::string());
  } else {
    SetText(farm_product_num.Get(), std::to_string(price));
  }
}

void BaseItemCollectNotificationUIScript::RefreshAnimalInfo(int instanceId, bool is_init) {
  BaseItemScript* item = baseitem.Get();
  // The update event carries an instance id, and this test drops those meant for other animals.
  if (!item || instanceId != item->GetInstanceId() || !item->isAnimal()) return;
  if (item->DataRow()) {
    const int index = Tables::GlobalInt(73);
    if (engine::SceneObject* f = Face(index)) {
      curSprite = f;
      item->CurSpriteType = index;
    }
    if (engine::SceneObject* f = curSprite.Get()) f->SetActive(true);
  }
  engine::SceneObject* face = curSprite.Get();
  if (!face) return;
  // Looked up once and reused for later shows, which relies on table value 73 naming the same face
  // each time.
  if (!animalFound_) {
    animal_num = overhead::FindPart<engine::TextRenderer>(face, "num");
    animal_icon = overhead::FindPart<engine::SpriteRenderer>(face, "icon");
    animal_bg = overhead::FindPart<engine::SpriteRenderer>(face, "bg");
    animal_diam_icon = overhead::FindPart<engine::SpriteRenderer>(face, "diam");
    animal_diam_num = overhead::FindPart<engine::TextRenderer>(face, "diam_num");
    animal_time = overhead::FindPart<engine::TextRenderer>(face, "time");
    animalFound_ = true;
  }
  AnimalData* model = item->CurAnimalData.get();
  const bool producing = model && model->animal_state > 0;
  auto show = [](auto& part, bool on) {
    if (auto* p = part.Get()) overhead::SetShown(&p->GetSceneObject(), on);
  };
  show(animal_bg, producing);
  show(animal_diam_icon, producing);
  show(animal_diam_num, producing);
  show(animal_time, producing);
  show(animal_num, !producing);
  // The icon is only ever switched on here: it belongs to both the feeding and the producing look.
  if (producing) show(animal_icon, true);
  if (producing && model) {
    SetText(animal_diam_num.Get(), std::to_string(model->cur_animal_diam));
    SetText(animal_time.Get(), ZVK::TimeUtil::GetTimeFormat(model->least_time));
  }
  // While the animal produces, the feed icon and count are written at Init alone; otherwise each
  // refresh renews them. Owning 12 with 5 needed reads "12/5".
  if ((is_init || !producing) && model) {
    int need = 0;
    auto feed = model->GetCostItemCSV(need);
    if (!feed) return;
    if (auto* icon = animal_icon.Get()) icon->sprite = overhead::LoadIcon(feed->path);
    SetText(animal_num.Get(), std::to_string(UserData::Instance().GetValue(feed->id)) + "/" + std::to_string(need));
  }
}

void BaseItemCollectNotificationUIScript::MenuRefreshInfo(const ZVK::EventArgs&) { Refresh(false); }

void BaseItemCollectNotificationUIScript::CameraZoom(const ZVK::EventArgs&) {
  if (baseitem) overhead::Rescale(Container.Get());
}

void BaseItemCollectNotificationUIScript::BlockBroadcast(const ZVK::EventArgs& args) {
  const bool* starting = ZVK::EventArg<bool>(args, 0);
  overhead::ApplyBans(_baseItemSpriteBtns, overhead::BansFor(baseitem.Get(), starting && *starting, true));
}

void BaseItemCollectNotificationUIScript::CurFarmlandUpdate(const ZVK::EventArgs& args) {
  BaseItemScript* item = baseitem.Get();
  const int type = overhead::IntArg(args, 0, 0);
  // Argument 0 is the kind of update and 1 the instance id; the defaults 0 and -1 make an event
  // without a kind drop out here. Argument 2 is then a text for kind 2 and a number for kind 3.
  if (!item || type < 2 || overhead::IntArg(args, 1, -1) != item->GetInstanceId()) return;
  if (type == 2) {
    if (const std::string* text = ZVK::EventArg<std::string>(args, 2)) SetText(farm_product_time.Get(), *text);
  } else if (type == 3) {
    SetFarmPrice(overhead::IntArg(args, 2, 0));
  }
}

void BaseItemCollectNotificationUIScript::CurAnimalUIAction(const ZVK::EventArgs& args) {
  RefreshAnimalInfo(overhead::IntArg(args, 0, -1), false);
}

void BaseItemCollectNotificationUIScript::Update() {
  const float dt = engine::Time::deltaTime();
  // The fade changes the parts that are showing when it starts.
  if (fade.isAutoHide && fade.timer + dt >= fade.HideTime) {
    fade.ClearCollected();
    fade.CollectActive(&GetSceneObject());
  }
  fade.Tick(dt, [this] {
    // Moved out and cleared before the call, because the callback may disable this bubble or show
    // it again; clearing afterwards would wipe the callback a new Init has just stored.
    std::function<void()> fn = std::move(HideCallback);
    HideCallback = {};
    if (fn) fn();
  });
}

void BaseItemCollectNotificationUIScript::OnDisable() {
  auto& events = ZVK::EventManager::Instance();
  using Self = BaseItemCollectNotificationUIScript;
  const std::pair<int, void (Self::*)(const ZVK::EventArgs&)> all_[] = {
      {kCameraZoom, &Self::CameraZoom},
      {kMenuRefreshInfo, &Self::MenuRefreshInfo},
      {kBlockBroadcast, &Self::BlockBroadcast},
      {kCurFarmlandUpdate, &Self::CurFarmlandUpdate},
      {kCurAnimalUIAction, &Self::CurAnimalUIAction}};
  // Goes through all five handlers without asking which were added, since the farmland and animal
  // ones depend on the item's kind; listening_ is then emptied to match.
  for (const auto& [id, fn] : all_) events.RemoveEventListener(id, {this, fn});
  listening_.clear();
  fade.Stop();
  fade.isAutoHide = false;
  // A bubble that is disabled early drops its callback without running it.
  HideCallback = {};
}
