#pragma once
// The world scene's manager of the current map. This is its lifecycle shell:
// the map build (registries, grid, camera set-up, placed items) grows here.
#include "engine/scene/Component.h"

class CitySceneManager : public engine::Component {
 public:
  // Set only while the world scene's manager exists.
  static inline CitySceneManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  void DoInit(bool isTestLoad);
  void DoUpdate();
  void DoLateUpdate();
  void DoDisable();

  bool isInit = false;
  bool isTestLoad = false;
  int updates = 0;
};
