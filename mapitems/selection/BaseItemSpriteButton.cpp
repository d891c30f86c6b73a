/*
 * Drives the state of one tappable sprite: its tint, its active flag and the three ban flags. Init
 * readies the button for an item, SetBlockBroadcast then switches it off or on by Type, and
 * disabling the component clears the flags. The sprite renderer and collider are looked up just
 * when not already set, so Init also works before Awake.
 */
#include "mapitems/selection/BaseItemSpriteButton.h"

#include "engine/core/ProjectSettings.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

void BaseItemSpriteButton::Awake() {
  GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("BaseItemSprite"));
  if (!image) image = Locate<engine::SpriteRenderer>();
  if (!pickBox) pickBox = Locate<engine::BoxCollider>();
}

void BaseItemSpriteButton::OnDisable() { ClearBans(); }

void BaseItemSpriteButton::ReadFields(const engine::FieldReader& fields) {
  Type = fields.GetInt("Type", Type);
  isActive = fields.GetBool("isActive", isActive);
}

void BaseItemSpriteButton::Init(int instanceId) {
  InstanceId = instanceId;
  if (!image) image = Locate<engine::SpriteRenderer>();
  if (!pickBox) pickBox = Locate<engine::BoxCollider>();
  // SetActive leaves an action button's colour alone, so its white comes from here.
  if (image) image->color = engine::Color::white();
  SetActive(true);
  ClearBans();
}

void BaseItemSpriteButton::SetActive(bool active) {
  isActive = active;
  if (image && (Type == Confirm || Type == Cancel || Type == Remove))
    image->color = active ? engine::Color::white() : kGrey;
}

// Stores all three flags but acts on the one for its Type: (true, false, false) greys a confirm
// button and keeps cancel active.
void BaseItemSpriteButton::SetBlockBroadcast(bool _true, bool _false, bool _function) {
  ban_sprite_true = _true;
  ban_sprite_false = _false;
  ban_sprite_function = _function;
  switch (Type) {
    case Confirm: SetActive(!_true); break;
    case Cancel: SetActive(!_false); break;
    case Action: SetActive(!_function); break;
    default: break;
  }
}

void BaseItemSpriteButton::BlockDoInit() { ClearBans(); }
void BaseItemSpriteButton::BlockDoDestory() { ClearBans(); }

void BaseItemSpriteButton::ClearBans() { ban_sprite_true = ban_sprite_false = ban_sprite_function = false; }
