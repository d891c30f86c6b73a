/*
 * Fills and runs the bubble over a self-producing building. Init binds it to an item, finds its
 * parts, resets the fade and arms the button; it and the later RefreshAutoProducter calls both
 * leave the choice between counter, gift and timer to SetFace. Update drives the fade and tells
 * the item when it has run out. OnDisable undoes the binding, so each new show has to go through
 * Init again.
 */
#include "mapitems/overhead/BaseItemAutoProducterUIScript.h"

#include "framework/core/EventDefine.h"

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "tables/GlobalValues.h"

namespace {
constexpr const char* kNoButton = "BaseItemAutoProducterUIScript spriteButton get error";
}  // namespace

void BaseItemAutoProducterUIScript::Listen(bool on) {
  auto& events = ZVK::EventManager::Instance();
  // One flag covers both events because they are added and removed together; it keeps a second
  // Init without an OnDisable between from registering the handlers twice.
  if (on && !listening_) {
    events.AddEventListener(EventDefine::CameraZoom, {this, &BaseItemAutoProducterUIScript::CameraZoom});
    events.AddEventListener(EventDefine::BlockBroadcast, {this, &BaseItemAutoProducterUIScript::BlockBroadcast});
  } else if (!on && listening_) {
    events.RemoveEventListener(EventDefine::CameraZoom, {this, &BaseItemAutoProducterUIScript::CameraZoom});
    events.RemoveEventListener(EventDefine::BlockBroadcast, {this, &BaseItemAutoProducterUIScript::BlockBroadcast});
  }
  listening_ = on;
}

bool BaseItemAutoProducterUIScript::Init(BaseItemScript* item, int itemID, int productrType, int productCount,
                                         int maxCount, const std::string& leastTime) {
  Listen(true);
  baseitem = item;
  if (!item) return false;
  engine::SceneObject* self = &GetSceneObject();
  // Parts found on an earlier show are kept; the search runs again just for references that are
  // empty.
  if (!Container) Container = overhead::FindPath(self, "Container");
  engine::SceneObject* c = Container.Get();
  if (!gift) gift = overhead::FindPath(c, "bg/gift");
  overhead::SetShown(gift.Get(), false);
  if (!sprite) {
    engine::SceneObject* icon = overhead::FindPath(c, "bg/power/icon");
    sprite = icon ? icon->Locate<engine::SpriteRenderer>() : nullptr;
  }
  if (!ProductText) ProductText = overhead::FindPart<engine::TextRenderer>(c, "product");
  if (!ProductTime) ProductTime = overhead::FindPart<engine::TextRenderer>(c, "time");
  if (!bg) bg = overhead::FindPath(c, "bg");
  if (!power) power = overhead::FindPath(c, "bg/power");
  if (!bg_timer) bg_timer = overhead::FindPath(c, "bg_timer");
  overhead::SetShown(bg.Get(), false);
  overhead::SetShown(bg_timer.Get(), false);

  fade.Stop();
  fade.HideDuaration = Tables::GlobalFloat(2);
  // Off until the type is known; the choice after SetFace turns it on for a running timer alone,
  // and types other than 6, 8 and 9 keep this value.
  fade.isAutoHide = false;
  fade.HideTime = Tables::GlobalFloat(0);
  fade.timer = 0;
  fade.Collect(self);
  fade.Reset();

  overhead::Place(c, item, true);

  _baseItemSpriteBtns.clear();
  BaseItemSpriteButton* button = bg ? bg->Locate<BaseItemSpriteButton>() : nullptr;
  if (!button) {
    engine::Debug::LogError(kNoButton);
  } else {
    button->Init(item->GetInstanceId());
    _baseItemSpriteBtns.push_back(button);
    // State 1 arms the button for this show; Hide sets it back to 0.
    button->state = 1;
  }

  SetFace(productrType, productCount, maxCount, leastTime);
  if (productrType == 6) {
    if (engine::SpriteRenderer* icon = sprite.Get()) {
      icon->sprite = overhead::ItemIcon(itemID);
      // Sliced drawing with a fixed size gives each product picture the same extent, whatever its
      // own dimensions.
      icon->drawMode = engine::SpriteDrawMode::Sliced;
      icon->size = {0.6f, 0.6f};
    }
  }
  if (productrType == 6 || ((productrType == 8 || productrType == 9) && leastTime.empty())) fade.isAutoHide = false;
  else if (productrType == 8 || productrType == 9) fade.isAutoHide = true;

  overhead::ApplyBans(_baseItemSpriteBtns, overhead::BansFor(item, false, false));
  return true;
}

bool BaseItemAutoProducterUIScript::SetFace(int productrType, int productCount, int maxCount,
                                            const std::string& leastTime) {
  using overhead::SetShown;
  // The counter and the gift share bg, so power and gift are switched in opposite directions; 3
  // ready of 10 reads "3/10".
  if (productrType == 6) {
    SetShown(bg.Get(), true);
    SetShown(power.Get(), true);
    SetShown(bg_timer.Get(), false);
    SetShown(gift.Get(), false);
    if (engine::TextRenderer* t = ProductText.Get()) t->text = std::to_string(productCount) + "/" + std::to_string(maxCount);
    return true;
  }
  if (productrType == 8 || productrType == 9) {
    if (engine::TextRenderer* t = ProductTime.Get()) t->text = leastTime;
    // An empty time means the product is ready: a count of 3 reads "x3" beside the gift. With time
    // left, bg and its button give way to bg_timer.
    if (leastTime.empty()) {
      SetShown(bg.Get(), true);
      SetShown(gift.Get(), true);
      SetShown(power.Get(), false);
      SetShown(bg_timer.Get(), false);
      if (engine::TextRenderer* t = ProductText.Get()) t->text = "x" + std::to_string(productCount);
    } else {
      SetShown(bg.Get(), false);
      SetShown(bg_timer.Get(), true);
    }
    return true;
  }
  SetShown(bg.Get(), false);
  SetShown(bg_timer.Get(), false);
  return false;
}

void BaseItemAutoProducterUIScript::RefreshAutoProducter(int productrType, int productCount, int maxCount,
                                                         const std::string& leastTime) {
  // Other types are turned away here because SetFace would hide both halves of the bubble for
  // them.
  if (productrType != 6 && productrType != 8 && productrType != 9) return;
  SetFace(productrType, productCount, maxCount, leastTime);
}

// Changes the button's state and nothing else; the faces stay as they are.
void BaseItemAutoProducterUIScript::Hide() {
  BaseItemSpriteButton* button = bg ? bg->Locate<BaseItemSpriteButton>() : nullptr;
  if (!button) {
    engine::Debug::LogError(kNoButton);
    return;
  }
  button->state = 0;
}

void BaseItemAutoProducterUIScript::CameraZoom(const ZVK::EventArgs&) {
  if (baseitem) overhead::Rescale(Container.Get());
}

void BaseItemAutoProducterUIScript::BlockBroadcast(const ZVK::EventArgs& args) {
  // A broadcast without its flag counts as false.
  const bool* starting = ZVK::EventArg<bool>(args, 0);
  overhead::ApplyBans(_baseItemSpriteBtns, overhead::BansFor(baseitem.Get(), starting && *starting, false));
}

void BaseItemAutoProducterUIScript::Update() {
  fade.Tick(engine::Time::deltaTime(), [this] {
    // Faded out: the item hands the bubble back.
    if (BaseItemScript* item = baseitem.Get()) item->HideAutoProductSprite();
  });
}

void BaseItemAutoProducterUIScript::OnDisable() {
  Listen(false);
  // With the item gone, a late zoom or fade callback finds nothing to act on.
  baseitem = nullptr;
  fade.Stop();
  fade.isAutoHide = false;
}
