/*
 * Shows an item's running timer as a time text, a price and a progress bar, with one button bound
 * to the item. Init finds the item and the parts and fills them; RefreshTimer then updates texts
 * and bar without looking anything up again. The bar ignores the time string it is given along
 * with the price: RefreshBar works out progress from whichever of the item's models is upgrading.
 */
#include "mapitems/overhead/BaseItemTimerScript.h"

#include "framework/core/EventDefine.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/OverheadParts.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/ProducterData.h"
#include "tables/CSVBuild_info.h"


void BaseItemTimerScript::Init(const std::string& time, int money) {
  // The item is found by walking up the scene tree, so the bubble must already hang under it. With
  // none above, Init stops before it subscribes or fills anything.
  baseitem = GetSceneObject().LocateAbove<BaseItemScript>();
  BaseItemScript* item = baseitem.Get();
  if (!item) return;
  if (!listening_) {
    ZVK::EventManager::Instance().AddEventListener(EventDefine::CameraZoom, {this, &BaseItemTimerScript::CameraZoom});
    listening_ = true;
  }
  engine::SceneObject* self = &GetSceneObject();
  if (!Container) Container = overhead::FindNamed(self, "Container");
  if (!TimeText) TimeText = overhead::FindPart<engine::TextRenderer>(Container.Get(), "time");
  if (!MoenyText) MoenyText = overhead::FindPart<engine::TextRenderer>(Container.Get(), "money");
  if (!BarFill) {
    BarFill = overhead::FindPart<engine::SpriteRenderer>(overhead::FindNamed(Container.Get(), "bar"), "fill");
    // Read just once, when the fill is first found, because RefreshBar overwrites size.x; reading
    // it again later would take a shortened fill for the full width.
    if (engine::SpriteRenderer* fill = BarFill.Get()) barWidth = fill->size.x;
  }
  overhead::Place(Container.Get(), item, true);
  RefreshTimer(time, money);
  // The list holds plain pointers to a button inside this bubble, so it is emptied on each Init to
  // keep a repeat from listing the button twice.
  _baseItemSpriteBtns.clear();
  engine::SceneObject* bg = overhead::FindNamed(Container.Get(), "bg");
  BaseItemSpriteButton* button = bg ? bg->Locate<BaseItemSpriteButton>() : nullptr;
  if (!button) {
    engine::Debug::LogError("BaseItemTimerScript spriteButton get error");
    return;
  }
  button->Init(item->GetInstanceId());
  _baseItemSpriteBtns.push_back(button);
  button->state = 1;
}

void BaseItemTimerScript::RefreshTimer(const std::string& time, int money) {
  if (engine::TextRenderer* t = TimeText.Get()) t->text = time;
  if (engine::TextRenderer* m = MoenyText.Get()) m->text = std::to_string(money);
  RefreshBar();
}

void BaseItemTimerScript::RefreshBar() {
  engine::SpriteRenderer* fill = BarFill.Get();
  BaseItemScript* item = baseitem.Get();
  if (!fill || !item) return;
  // The last model of the item that upgrades (building, producer, canteen, altar) gives the progress.
  const BuildData* model = nullptr;
  // The casts give the list a single element type; models the item lacks are null and skipped.
  for (const BuildData* m : {static_cast<const BuildData*>(item->CurBuildData.get()),
                             static_cast<const BuildData*>(item->CurProducterData.get()),
                             static_cast<const BuildData*>(item->CurCanteenData.get()),
                             static_cast<const BuildData*>(item->CurAltarData.get())})
    if (m && m->isUpgrading()) model = m;
  // Only an upgrade knows its whole length; a ship's or altar's timer shows no bar.
  engine::Transform* bar = fill->GetTransform().Parent();
  // Requiring a build_time above zero also protects the division below. With 200 in total and 50
  // left, progress is 1 - 50 / 200 = 0.75, and the clamp holds it within 0 to 1 if the time left
  // falls outside that span.
  const bool known = model && model->CSVBuildInfo && model->CSVBuildInfo->build_time > 0;
  if (bar) overhead::SetShown(&bar->GetSceneObject(), known);
  if (!known) return;
  float progress = 1;
  if (model && model->CSVBuildInfo && model->CSVBuildInfo->build_time > 0)
    progress = std::clamp(1.0f - model->GetCurTimeLeast() / static_cast<float>(model->CSVBuildInfo->build_time), 0.0f, 1.0f);
  // The fill grows from the bar's left end.
  const float w = std::max(0.001f, barWidth * progress);
  // The floor of 0.001 keeps the width above zero when progress is 0.
  fill->size.x = w;
  engine::Transform& t = fill->GetTransform();
  engine::Vector3 p = t.localPosition();
  // Moves the centre so that the left edge stays put. With barWidth 2 and progress 0.75, w is 1.5
  // and x is -0.25, which leaves the left edge at -0.25 - 0.75 = -1, the same as for a full bar.
  p.x = -barWidth / 2 + w / 2;
  t.SetLocalPosition(p);
}

void BaseItemTimerScript::CameraZoom(const ZVK::EventArgs&) {
  if (baseitem) overhead::Rescale(Container.Get());
}

void BaseItemTimerScript::OnDisable() {
  if (listening_) ZVK::EventManager::Instance().RemoveEventListener(EventDefine::CameraZoom, {this, &BaseItemTimerScript::CameraZoom});
  // Cleared so that the next Init subscribes again.
  listening_ = false;
}
