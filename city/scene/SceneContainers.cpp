/*
 * Puts a picture set's tiles on the background cells, keeps the background turned to the camera
 * and registers the city scene's components by name. BackGroundScript gathers its cells from
 * layout fields or, failing that, from its own tree; its InitBG then hands each cell a number, and
 * the cell loads and shows the matching texture. The cells must be gathered before InitBG is
 * called, or it only logs an error.
 */
#include "city/scene/SceneContainers.h"

#include "assets/core/AssetManager.h"
#include "map/camera/CameraManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/LockedAreaShade.h"
#include "engine/device/Log.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

std::string BackGroundCell::TileName(const std::string& bgName, int i) {
  // Pads to two digits: the set "sky" gives "sky_07" for 7 and "sky_12" for 12.
  return bgName + (i < 10 ? "_0" : "_") + std::to_string(i);
}

void BackGroundCell::InitBG(const std::string& bgName, int i) {
  if (!render) render = Locate<engine::MeshRenderer>();
  if (bgName.empty() || !render) return;
  render->sortingOrder = 0;
  std::shared_ptr<engine::Texture2D> texture;
  if (ZVK::AssetManager::Instance().IsRegistered())
    texture = ZVK::AssetManager::Instance().LoadAsset<engine::Texture2D>(TileName(bgName, i), ".png");
  engine::PropertyBlock block;
  // Starts from the renderer's current block, so that setting the texture keeps its other
  // properties; without a texture the block goes back unchanged.
  render->GetPropertyBlock(block);
  if (texture) block.SetTexture("_MainTex", texture);
  render->SetPropertyBlock(block);
}

void BackGroundScript::ReadFields(const engine::FieldReader& fields) {
  for (engine::SceneObject* node : fields.GetNodeList("BGs"))
    if (auto* cell = node ? node->Locate<BackGroundCell>() : nullptr) BGs.push_back(cell);
}

void BackGroundScript::Awake() {
  if (BGs.empty()) BGs = GetSceneObject().LocateAllInTree<BackGroundCell>(true);
}

void BackGroundScript::LateUpdate() {
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  if (!cam) return;
  GetTransform().SetRotation(cam->GetTransform().rotation());
}

void BackGroundScript::InitBG(const std::string& bgName) {
  if (BGs.empty()) {
    engine::Debug::LogError("bg init fail");
    return;
  }
  // The position in BGs picks the tile: BGs[0] shows "_01"; cells past the 64th are left alone.
  for (std::size_t k = 0; k < BGs.size() && k < 64; ++k) BGs[k]->InitBG(bgName, static_cast<int>(k) + 1);
}

void RegisterCitySceneComponents() {
  engine::ComponentRegistry::Register<CitySceneManager>("CitySceneManager");
  engine::ComponentRegistry::Register<BackGroundScript>("BackGroundScript");
  engine::ComponentRegistry::Register<BackGroundCell>("BackGroundCell");
  engine::ComponentRegistry::Register<LockedAreaShade>("LockedAreaShade");
  engine::ComponentRegistry::Register<SceneItemsContainer>("SceneItemsContainer");
  engine::ComponentRegistry::Register<SceneBgContainer>("SceneBgContainer");
  engine::ComponentRegistry::Register<CameraBoundScript>("CameraBoundScript");
}
