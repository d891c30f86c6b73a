/*
 * Pools template entries under their parent and sets the texts, pictures and grey look of widgets.
 * A spare entry is simply an inactive child: GiveBack switches it off, and TakeEntry switches on
 * one whose name carries the template id. The setters do nothing for a null widget, so callers can
 * pass on the result of a Part lookup untested.
 */
#include "screens/buildings/ScreenParts.h"

#include "engine/device/Log.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIManager.h"

namespace buildings {

namespace {
constexpr const char* kGrayMaterial = "UI/GrayMat";
}

actions::Deliver FlyFrom(engine::Vector3 from) {
  // The position is captured by value because the action calls this later. False tells it that no
  // reward tool was there to fly the gains.
  return [from](IntDict& gains) {
    UIRewardTool* tool = UIRewardTool::Instance();
    if (!tool) return false;
    tool->FlyRewardIcon(true, from, &gains);
    return true;
  };
}

engine::SceneObject* TakeEntry(int assetId, engine::Transform* parent) {
  if (!parent) return nullptr;
  const std::string name = "entry_" + std::to_string(assetId);
  for (int i = 0; i < parent->ChildCount(); ++i) {
    engine::SceneObject& child = parent->GetChild(i)->GetSceneObject();
    // The name tells templates apart, so entries of several kinds can share a parent. Moving a
    // reused entry to the end keeps the display order equal to the order of taking.
    if (!child.ActiveSelf() && child.Name() == name) {
      child.SetActive(true);
      child.GetTransform().SetAsLastSibling();
      return &child;
    }
  }
  if (!UIManager::hooks.loadTemplate.IsSet()) return nullptr;
  engine::Ref<engine::SceneObject> made = engine::Instantiate(UIManager::hooks.loadTemplate(assetId), parent);
  if (!made) {
    engine::Debug::LogError("building screen: entry template " + std::to_string(assetId) + " is missing");
    return nullptr;
  }
  made->SetName(name);
  made->GetTransform().SetLocalPosition({0, 0, 0});
  return made.Get();
}

void GiveBack(engine::SceneObject* entry) {
  if (entry) entry->SetActive(false);
}

void GiveBackAll(engine::Transform* parent) {
  if (!parent) return;
  // Switches off each child, whoever made it, so the parent should hold nothing but entries.
  for (int i = 0; i < parent->ChildCount(); ++i) parent->GetChild(i)->GetSceneObject().SetActive(false);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}

void SetSprite(engine::Image* image, const std::string& path) {
  if (image) image->sprite = path;
}

void SetSprite(engine::Image* image, const std::shared_ptr<engine::Sprite>& sprite) {
  if (!image) return;
  image->spriteAsset = sprite;
  image->sprite = sprite ? sprite->name() : std::string();
}

void SetGray(engine::Graphic* graphic, bool gray, engine::Color normal) {
  if (!graphic) return;
  graphic->material = gray ? kGrayMaterial : "";
  // Dims to 55 percent and keeps the alpha: a channel of 0.8 becomes 0.44.
  graphic->color = gray ? engine::Color{normal.r * 0.55f, normal.g * 0.55f, normal.b * 0.55f, normal.a} : normal;
}

void SetDisabledLook(engine::Image* button, engine::Text* caption, bool disabled, engine::Color normal) {
  if (button) {
    button->material = disabled ? kGrayMaterial : "";
    button->color = disabled ? kDisabledFace : normal;
  }
  if (caption) caption->color = disabled ? kDisabledCaption : engine::Color::white();
}

}  // namespace buildings
