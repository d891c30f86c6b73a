/*
 * Steps through lists of atlas cells over game time and shows the current one as a texture offset
 * or, in the quad variant, as four texture coordinates. Start runs StartAnimation, which sets the
 * cell scales, draws the loop counts and shows the first cell. Update then moves on by at most one
 * cell per call and hands the result to the virtual MoveTexture. _ClipIndex, _CurrentFrameIndex
 * and _ClipLoop hold the place in the clips, while _CurrentFrame holds the cell number found
 * there.
 */
#include "mapitems/effects/MoskSpriteAnimations.h"

#include <nlohmann/json.hpp>

#include <random>

#include "engine/core/Time.h"
#include "engine/render/MaterialTextures.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"

namespace {
// A negative number has a negative remainder in C++, so n is added before the second remainder: -1
// with n = 4 gives -1, then 3.
std::int32_t Wrap(std::int32_t v, std::int32_t n) { return n <= 0 ? 0 : ((v % n) + n) % n; }
}  // namespace

std::int32_t Mosk_SpriteAnimations::DrawLoops(const FrameClipData& clip) {
  if (clip._MaxLoops <= clip._MinLoops) return clip._MinLoops;
  static std::mt19937 rng{std::random_device{}()};
  // The distribution includes both ends, hence the -1: bounds 2 and 5 give 2, 3 or 4.
  return std::uniform_int_distribution<std::int32_t>(clip._MinLoops, clip._MaxLoops - 1)(rng);
}

bool Mosk_SpriteAnimations::ClipHasCells(std::int32_t index) const {
  return index >= 0 && index < static_cast<std::int32_t>(_Clips.size()) && !_Clips[index]._Frames.empty();
}

void Mosk_SpriteAnimations::SetScale() {
  // A grid of no columns or rows is one cell: no division by zero from a bad template.
  _ScaleX = 1.0f / static_cast<float>(std::max(1, _FramesX));
  _ScaleY = 1.0f / static_cast<float>(std::max(1, _FramesY));
}

engine::Vector2 Mosk_SpriteAnimations::CellOffset(std::int32_t cell) const {
  const std::int32_t fx = std::max(1, _FramesX), fy = std::max(1, _FramesY);
  const std::int32_t column = Wrap(cell, fx);
  // Integer division rounds toward zero, so negative cells are shifted first to round down: with
  // four columns, cell -1 gives (-1 - 4 + 1) / 4 = -1, which wraps to the top row. In a grid of 4
  // by 2, cell 6 is column 2, row 1, at offset (0.5, 0.5).
  const std::int32_t row = Wrap((cell >= 0 ? cell / fx : (cell - fx + 1) / fx), fy);
  return {static_cast<float>(column) * _ScaleX, static_cast<float>(row) * _ScaleY};
}

void Mosk_SpriteAnimations::MoveTexture() {
  auto* r = Locate<engine::Renderer>();
  if (!r) return;
  // The object's own material instance, so other objects of the template keep their cell.
  engine::SetTextureOffset(*r->material(), "_MainTex", CellOffset(_CurrentFrame));
}

// Goes back to the first clip and cell without moving the texture; the picture follows at the next
// MoveTexture. Loop counts and the enabled state stay as they are.
void Mosk_SpriteAnimations::Reset(bool play) {
  _CurrentFrameIndex = 0;
  _Autoplay = play;
  _ClipIndex = 0;
  _ClipLoop = 0;
  if (_Clips.empty()) return;
  _NextFrameAt = engine::Time::time() + _Clips[0]._FrameTime;
  if (!_Clips[0]._Frames.empty()) _CurrentFrame = _Clips[0]._Frames[0];
}

void Mosk_SpriteAnimations::Start() { StartAnimation(); }

void Mosk_SpriteAnimations::StartAnimation() {
  if (!ClipHasCells(_ClipIndex)) {
    SetEnabled(false);
    return;
  }
  // MoveTexture below multiplies by these scales, so they are set first.
  SetScale();
  const FrameClipData& clip = _Clips[_ClipIndex];
  _NextFrameAt = engine::Time::time() + clip._FrameTime;
  _CurrentFrame = clip._Frames[0];
  for (FrameClipData& c : _Clips) {
    if (c._Frames.empty()) {
      SetEnabled(false);
      return;
    }
    c._Loops = DrawLoops(c);
  }
  MoveTexture();
}

void Mosk_SpriteAnimations::Update() {
  if (!_Autoplay || !ClipHasCells(_ClipIndex)) return;
  const float now = engine::Time::time();
  // The next due time is counted from now, so a long frame moves one cell on instead of catching
  // up.
  if (!(now > _NextFrameAt)) return;
  FrameClipData& clip = _Clips[_ClipIndex];
  const std::int32_t count = static_cast<std::int32_t>(clip._Frames.size());
  // With four cells and _Loops 2 the positions shown are 0, 1, 2, 3, 0: reaching 3 counts one
  // loop, the wrap to 0 the second, and the following step changes the clip.
  if (_ClipLoop < clip._Loops) {
    const std::int32_t next = _CurrentFrameIndex + 1;
    // Compared before the wrap: going from the last cell back to the first also counts a loop.
    if (next >= count - 1) ++_ClipLoop;
    _CurrentFrameIndex = next % count;
  } else {
    _ClipLoop = 0;
    clip._Loops = DrawLoops(clip);
    _CurrentFrameIndex = 0;
    ++_ClipIndex;
    if (_ClipIndex >= static_cast<std::int32_t>(_Clips.size())) {
      switch (_EndAnimAction) {
        case EAnimEndAction::LOOP:
          _ClipIndex = 0;
          _CurrentFrameIndex = 0;
          _Clips[0]._Loops = DrawLoops(_Clips[0]);
          break;
        case EAnimEndAction::DISABLE:
          // Stays on the last cell of the clip just played, which the code below still shows.
          _ClipIndex = static_cast<std::int32_t>(_Clips.size()) - 1;
          _CurrentFrameIndex = static_cast<std::int32_t>(_Clips[_ClipIndex]._Frames.size()) - 1;
          SetEnabled(false);
          break;
        case EAnimEndAction::NOTHING:
          // Both indexes return to 0, so the first clip's first cell is shown and playing stops
          // there until _Autoplay is set again.
          Reset(false);
          break;
      }
    }
  }
  // Clips emptied since the start would index nothing: stop rather than read past the list.
  if (!ClipHasCells(_ClipIndex) || _CurrentFrameIndex < 0 ||
      _CurrentFrameIndex >= static_cast<std::int32_t>(_Clips[_ClipIndex]._Frames.size())) {
    SetEnabled(false);
    return;
  }
  const FrameClipData& shown = _Clips[_ClipIndex];
  _CurrentFrame = shown._Frames[_CurrentFrameIndex];
  _NextFrameAt = now + shown._FrameTime;
  MoveTexture();
}

void Mosk_SpriteAnimations::ReadFields(const engine::FieldReader& f) {
  _Autoplay = f.GetBool("_Autoplay", _Autoplay);
  _ClipIndex = f.GetInt("_ClipIndex", _ClipIndex);
  _FramesX = f.GetInt("_FramesX", _FramesX);
  _FramesY = f.GetInt("_FramesY", _FramesY);
  _ScaleX = f.GetFloat("_ScaleX", _ScaleX);
  _ScaleY = f.GetFloat("_ScaleY", _ScaleY);
  if (f.Has("_EndAnimAction")) {
    const auto& v = f.Json()["_EndAnimAction"];
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if (s == "NOTHING") _EndAnimAction = EAnimEndAction::NOTHING;
      else if (s == "DISABLE") _EndAnimAction = EAnimEndAction::DISABLE;
      else if (s == "LOOP") _EndAnimAction = EAnimEndAction::LOOP;
    } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() <= 2) {
      _EndAnimAction = static_cast<EAnimEndAction>(v.get<int>());
    }
  }
  // Without this key the present clips stay; with it the whole list is replaced.
  if (!f.Has("_Clips")) return;
  _Clips.clear();
  for (const engine::FieldReader& c : f.Children("_Clips")) {
    FrameClipData clip;
    clip._Frames = c.GetIntList("_Frames");
    clip._FrameTime = c.GetFloat("_FrameTime", clip._FrameTime);
    clip._MinLoops = c.GetInt("_MinLoops", clip._MinLoops);
    clip._MaxLoops = c.GetInt("_MaxLoops", clip._MaxLoops);
    clip._Loops = c.GetInt("_Loops", clip._Loops);
    clip._Name = c.GetString("_Name");
    _Clips.push_back(std::move(clip));
  }
}

void Mosk_QuadSpriteAnimations::MoveTexture() {
  if (_CurrentFrame == m_nPrevFrame) return;
  UpdateUV();
  m_nPrevFrame = _CurrentFrame;
}

void Mosk_QuadSpriteAnimations::UpdateUV() {
  const engine::Vector2 o = CellOffset(_CurrentFrame);
  // Corners run upper right, upper left, lower left, lower right. Cell 6 of a 4 by 2 grid gives
  // (0.75, 1), (0.5, 1), (0.5, 0.5), (0.75, 0.5).
  m_UV[0] = {o.x + _ScaleX, o.y + _ScaleY};
  m_UV[1] = {o.x, o.y + _ScaleY};
  m_UV[2] = {o.x, o.y};
  m_UV[3] = {o.x + _ScaleX, o.y};
}

void Mosk_QuadSpriteAnimations::GenerateQuad() {
  if (!m_QuadMesh) m_QuadMesh = std::make_unique<SimpleMesh>();
  m_Triangles = {0, 1, 2, 0, 2, 3};
  m_UV = {};
  m_Vertices = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  SetScale();
  UpdateUV();
  // The mesh borrows this component's arrays instead of copying them: a later UpdateUV shows
  // through it at once, and the pointers hold only as long as the component lives.
  m_QuadMesh->vertices = &m_Vertices;
  m_QuadMesh->uv = &m_UV;
  m_QuadMesh->triangles = &m_Triangles;
}
