#pragma once
// The painted background behind the map (64 tiles that face the camera), the
// markers by which the scene's parent objects are found, and the widget that
// follows the finger while a drag goes on.
#include <string>
#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class BackGroundCell : public engine::Component {
 public:
  engine::MeshRenderer* render = nullptr;
  // Shows tile i (1 to 64) of the picture set; an empty set name changes nothing.
  void InitBG(const std::string& bgName, int i);
  // "<set>_01" .. "<set>_64".
  static std::string TileName(const std::string& bgName, int i);
};

class BackGroundScript : public engine::Component {
 public:
  std::vector<BackGroundCell*> BGs;
  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;
  void LateUpdate() override;
  void InitBG(const std::string& bgName);
};

class SceneItemsContainer : public engine::Component {};
class SceneBgContainer : public engine::Component {};

void RegisterCitySceneComponents();
