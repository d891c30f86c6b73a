// A character model's face: the emoji texture of an expression, and the
// idle head turn towards the scene camera (and BaseItemRoleScript's simpler one).
#include <algorithm>
#include <string>

#include "assets/core/AssetManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/RenderedItem.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEmoji_info.h"
#include "tables/CSVEmoji_type.h"
#include "tables/CSVRole_info.h"
#include "tables/GlobalValues.h"

namespace {
int GlobalInt(int id) {
  try {
    return std::stoi(Tables::GlobalText(id));
  } catch (...) {
    return 0;
  }
}

// The last descendant of that name: the head bone sits deepest in a rig.
engine::SceneObject* LastNamed(engine::SceneObject& root, const std::string& name) {
  engine::SceneObject* found = nullptr;
  for (engine::Transform* c : root.GetTransform().Children()) {
    engine::SceneObject& child = c->GetSceneObject();
    if (child.Name() == name) found = &child;
    if (engine::SceneObject* deeper = LastNamed(child, name)) found = deeper;
  }
  return found;
}

// One frame of the head turn; `turn` false only keeps the progress.
void TurnHead(engine::SceneObject* head, engine::SceneObject* body, float& lerp_timer, float lerp_speed) {
  engine::Camera* cam = engine::Camera::main();
  if (!head || !body || !cam) return;
  lerp_timer = std::min(lerp_timer + engine::Time::deltaTime() * lerp_speed, 1.0f);
  const engine::Vector3 from = body->GetTransform().forward();
  const engine::Vector3 to = cam->GetTransform().forward() * -1.0f;
  const engine::Vector3 target = from + (to - from) * lerp_timer;
  engine::Transform& t = head->GetTransform();
  // No animator puts our stand-in rig's head back in its pose each frame:
  // the turn starts from the rest pose (identity in our templates), else it
  // would add up frame after frame into a spin.
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetRotation(engine::Quaternion::FromToRotation(from, target) * t.rotation());
}

// The state rules of an owned character: walking, collecting and running
// leave the head ready to turn at once, a show starts the turn over.
bool OwnedTurns(int state, float& lerp_timer) {
  switch (state) {
    case 0:
    case 2:
    case 4:
      lerp_timer = 1;
      return false;
    case 3:
      lerp_timer = 0;
      return false;
    case 1:
      return true;
    default:
      return false;
  }
}
}  // namespace

std::string BaseItemModelScript::EmojiTextureName(int roleId, int emoji_type) {
  auto role = CSVRole_info::GetRole_info(roleId);
  if (!role) return {};
  int emojiId = -1;
  for (int own : role->spec_emoji) {
    auto row = CSVEmoji_info::GetEmoji_info(own);
    if (row && row->type == emoji_type) {
      emojiId = row->id;
      break;
    }
  }
  if (emojiId < 0) {
    auto type = CSVEmoji_type::GetEmoji_type(emoji_type);
    emojiId = type ? type->def_id : 0;
  }
  if (emojiId < 1) return "Emoji/normal";
  auto row = CSVEmoji_info::GetEmoji_info(emojiId);
  if (!row || row->path.empty()) return {};
  return "Emoji/" + row->path;
}

void BaseItemModelScript::SetEmoji(int emoji_type) {
  if (!baseItem || !baseItem->isRole()) return;
  const std::string name = EmojiTextureName(baseItem->id(), emoji_type);
  if (name.empty()) return;
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  auto texture = assets.IsRegistered() ? assets.LoadAsset<engine::Texture2D>(name, ".png") : nullptr;
  if (!texture) return;
  emojiTexture = name;
  // Every drawn part of the model reads its face from "_EmojiTex".
  for (engine::Renderer* r : GetSceneObject().LocateAllInTree<engine::Renderer>(true)) {
    engine::PropertyBlock block;
    r->GetPropertyBlock(block);
    block.SetTexture("_EmojiTex", texture);
    r->SetPropertyBlock(block);
  }
}

void BaseItemModelScript::LateUpdate() {
  if (IsUI || !baseItem || !baseItem->isRole() || !spineBone) return;
  // A model that carries the simpler head turn is turned by it alone.
  if (Locate<BaseItemRoleScript>()) return;
  const bool owned = UserData::Instance().GetValue(baseItem->id()) >= 1;
  if (owned && GlobalInt(111) > 0) return;
  if (!owned && GlobalInt(112) > 0) return;
  if (owned && !OwnedTurns(baseItem->RoleAnimatorState(), lerp_timer)) return;
  TurnHead(spineBone.Get(), forwardBone.Get(), lerp_timer, lerp_speed);
}

void BaseItemRoleScript::DoInit(RenderedItem* item) {
  baseItem = item;
  forwardBone = engine::Ref<engine::SceneObject>(&GetSceneObject());
  spineBone = engine::Ref<engine::SceneObject>(LastNamed(GetSceneObject(), "Bip001 Head"));
  lerp_timer = 0;
  lerp_speed = Tables::GlobalFloat(59, 2);
}

void BaseItemRoleScript::LateUpdate() {
  if (!baseItem || !baseItem->isRole() || !spineBone) return;
  auto role = CSVRole_info::GetRole_info(baseItem->id());
  if (!role || GlobalInt(111) > 0) return;
  const int state = baseItem->RoleAnimatorState();
  if (!OwnedTurns(state, lerp_timer)) return;
  if (role->rotate_lock < 1) return;
  TurnHead(spineBone.Get(), forwardBone.Get(), lerp_timer, lerp_speed);
}
