#pragma once
// Small helpers of the map's pictures: the sheet animation of a render quad,
// timed pooled effect objects and the countdown digit, and the layout overlay.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

class RenderedItem;
class BaseItemRendererScript;

// Plays a sprite sheet on the quad's sprite: frames left to right from the top row.
class TextureSheetAnimationScript : public engine::Component {
 public:
  engine::SpriteRenderer* render = nullptr;
  int _tilesX = 1, _tilesY = 1, _framesCount = 1;
  float _fps = 1;
  float _currentFrame = -1;
  float _playStartTime = 0;

  void Awake() override;
  void Update() override;
  void SetTextureSheetData(int tilesX, int tilesY, int frames, float fps);
  void SetFrame(int frame);
  // The frame shown at `seconds` after creation (whole frames, wrapping).
  int FrameAt(float seconds) const;
};

// Returns its object to the pool after RecycleTime seconds, telling the caller.
class AutoRecycleOBJ : public engine::Component {
 public:
  float RecycleTime = 1;
  std::function<void()> callBack;
  bool is_destory = false;
  engine::RoutineHandle cor;

  void ReadFields(const engine::FieldReader& fields) override;
  void OnEnable() override { is_destory = false; }
  void OnDisable() override;
  void ActiveAutoRecycle(std::function<void()> callBack);

 private:
  void Fire();
};

// One digit of a countdown, recycled after RecycleTime.
class AutoCountDownOBJ : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  engine::SpriteRenderer* render = nullptr;
  float RecycleTime = 1;
  void ReadFields(const engine::FieldReader& fields) override;
  void ActiveAutoRecycle(int id);
};
