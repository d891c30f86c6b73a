#pragma once
// The world scene's ground grid component (one per world scene): the grid
// of GroundGrid plus what needs the scene: the background picture of the map,
// the camera rectangle handed to the camera, and the per-frame ticks the
// scene manager runs through it.
#include <array>
#include <optional>
#include <string>

#include "map/ground/GroundGrid.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/SingletonBehaviour.h"

class GroundManager : public SingletonBehaviourDestroy<GroundManager>, public GroundGrid {
 public:
  // What the component asks of the scene around it; installed by the city scene.
  struct SceneHooks {
    // The first SceneBgContainer under this object, inactive ones included.
    engine::Hook<engine::Ref<engine::SceneObject>(engine::SceneObject& ground)> findBgContainer{
        engine::Need::required, "GroundManager::SceneHooks::findBgContainer"};
    // A new background object; unset, asset 200001 from the pool, at the origin, no parent.
    engine::Hook<engine::Ref<engine::SceneObject>()> instantiateBackground{
        engine::Need::optional, "GroundManager::SceneHooks::instantiateBackground"};
    // Shows a picture set on the background's tiles (BackGroundScript.InitBG).
    engine::Hook<void(engine::SceneObject& bg, const std::string& path)> initBackground{
        engine::Need::required, "GroundManager::SceneHooks::initBackground"};
    // The main camera's forward direction; unset, the world's forward.
    engine::Hook<std::optional<engine::Vector3>()> cameraForward{
        engine::Need::required, "GroundManager::SceneHooks::cameraForward"};
    // The camera's per-frame and late per-frame work, when a camera exists.
    engine::Hook<void()> cameraUpdate{engine::Need::required, "GroundManager::SceneHooks::cameraUpdate"};
    engine::Hook<void()> cameraLateUpdate{engine::Need::required, "GroundManager::SceneHooks::cameraLateUpdate"};
  };
  SceneHooks sceneHooks;

  engine::Ref<engine::SceneObject> bg;
  engine::Ref<engine::SceneObject> bgContainer;

  void DoInit(int curMapId);
  // Places the background and returns the camera rectangle (x, y, w, h).
  std::array<float, 4> RefreshData();
  void RefreshBg(int map_id);
  void DoUpdate();
  void DoLateUpdate();
  void DoDisable();

  // Sets areaNodes to a width x height grid of -1 (for callers that only
  // need the area types).
  void ResetAreaNodes(int width, int height);
  // The cell's area type; nullopt outside the grid or before it is built.
  std::optional<int> AreaTypeAt(int x, int z) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // This grid's answer to the store's cell-area question, while it lives.
  engine::HookToken areaHook;
};
