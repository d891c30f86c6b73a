/*
 * Runs the timed parts of the map's pictures: sheet frames are stepped by changing the renderer's
 * texture scale and offset, and effect objects go back to the asset manager when their delay ends.
 * AutoRecycleOBJ can end by its timer or by being disabled, and is_destory keeps one ending from
 * setting off the other.
 */
#include "mapitems/render/TimedObjects.h"

#include "assets/core/AssetManager.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/RoutineRunner.h"

void TextureSheetAnimationScript::Awake() {
  if (!render) render = Locate<engine::SpriteRenderer>();
  _playStartTime = engine::Time::time();
}

int TextureSheetAnimationScript::FrameAt(float seconds) const {
  if (_framesCount < 2) return 0;
  const int whole = static_cast<int>(seconds * _fps);
  // The second modulo keeps negative times in range: with 8 frames, 13 gives 5 and -1 gives 7.
  return ((whole % _framesCount) + _framesCount) % _framesCount;
}

void TextureSheetAnimationScript::Update() {
  if (!render || _framesCount < 2) return;
  SetFrame(FrameAt(engine::Time::time() - _playStartTime));
}

void TextureSheetAnimationScript::SetTextureSheetData(int tilesX, int tilesY, int frames, float fps) {
  // The frame maths divides by the sheet size; the builder loader refuses less than 1.
  _tilesX = tilesX < 1 ? 1 : tilesX;
  _tilesY = tilesY < 1 ? 1 : tilesY;
  _framesCount = frames < 1 ? 1 : frames;
  _fps = fps;
  // No frame equals -1, so SetFrame(0) writes the new layout even if frame 0 was already showing.
  _currentFrame = -1;
  SetFrame(0);
}

void TextureSheetAnimationScript::SetFrame(int f) {
  if (static_cast<float>(f) == _currentFrame) return;
  const int column = f % _tilesX, row = f / _tilesX;
  if (render) {
    // The sprite shows either the whole sheet or one cell of it (the quad at a
    // frame's size); either way its own texture rectangle is moved onto the cell.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (const auto& sprite = render->sprite; sprite && sprite->texture() && sprite->texture()->width() > 0 &&
                                              sprite->texture()->height() > 0) {
      const float tw = static_cast<float>(sprite->texture()->width());
      const float th = static_cast<float>(sprite->texture()->height());
      const auto& r = sprite->rect();
      u0 = r.x / tw, u1 = (r.x + r.width) / tw, v0 = r.y / th, v1 = (r.y + r.height) / th;
    }
    // Rows count from the top but v from the bottom: in a 4 by 2 sheet, frame 5 is column 1, row
    // 1, at u 0.25, v 0.
    const float cu0 = static_cast<float>(column) / _tilesX, cv0 = static_cast<float>(_tilesY - row - 1) / _tilesY;
    const float sx = u1 > u0 ? (1.0f / _tilesX) / (u1 - u0) : 1.0f, sy = v1 > v0 ? (1.0f / _tilesY) / (v1 - v0) : 1.0f;
    engine::PropertyBlock block;
    render->GetPropertyBlock(block);
    // For that frame, a sprite over the top left cell has u0 0 and v0 0.5, giving scale 1 and
    // offset 0.25, -0.5.
    block.SetVector("_MainTex_ST", {sx, sy, cu0 - u0 * sx, cv0 - v0 * sy});
    render->SetPropertyBlock(block);
  }
  _currentFrame = static_cast<float>(f);
}

void AutoRecycleOBJ::ReadFields(const engine::FieldReader& fields) {
  RecycleTime = fields.GetFloat("RecycleTime", RecycleTime);
}

void AutoRecycleOBJ::ActiveAutoRecycle(std::function<void()> cb) {
  is_destory = false;
  callBack = std::move(cb);
  StopRoutine(cor);
  cor = {};
  // With no delay the callback and the recycling happen inside this call.
  if (RecycleTime <= 0) {
    Fire();
    return;
  }
  cor = ZVK::BehaviourExtensions::Delay(this, RecycleTime, [this] { Fire(); });
}

void AutoRecycleOBJ::Fire() {
  // Set before recycling, since that may disable the object and OnDisable would then recycle it a
  // second time.
  is_destory = true;
  auto cb = std::move(callBack);
  callBack = nullptr;
  if (cb) cb();
  cor = {};
  ZVK::AssetManager::Instance().RecycleSceneObject(engine::Ref<engine::SceneObject>(&GetSceneObject()));
}

void AutoRecycleOBJ::OnDisable() {
  if (is_destory) return;
  // Hidden or recycled with its parent before the timer fired: no callback.
  callBack = nullptr;
  StopRoutine(cor);
  cor = {};
  is_destory = true;
  ZVK::AssetManager::Instance().RecycleSceneObject(engine::Ref<engine::SceneObject>(&GetSceneObject()));
}

void AutoCountDownOBJ::ReadFields(const engine::FieldReader& fields) {
  RecycleTime = fields.GetFloat("RecycleTime", RecycleTime);
}

void AutoCountDownOBJ::ActiveAutoRecycle(int id) {
  if (!render) render = Locate<engine::SpriteRenderer>();
  // An id outside the list keeps the current sprite; the countdown runs regardless.
  if (render && id >= 0 && id < static_cast<int>(sprites.size())) render->sprite = sprites[static_cast<std::size_t>(id)];
  ZVK::BehaviourExtensions::Delay(this, RecycleTime, [this] {
    ZVK::AssetManager::Instance().RecycleSceneObject(engine::Ref<engine::SceneObject>(&GetSceneObject()));
  });
}
