#pragma once
// Two small scenes drawn by the CPU rasteriser and by the window alike: a roof
// over a lit floor, and a mirror floor with one thing above it and one below.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PropertyBlock.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRaster.h"
#include "engine/resources/Asset.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/effects/SceneEffects.h"

namespace shadow_scene {

using namespace engine;

// A flat square lying in the xz plane (facing up), of half size `half`.
inline MeshRenderer* Flat(const char* name, Vector3 at, float half, Color color) {
  auto go = SceneObject::Create(name);
  go->GetTransform().SetPosition(at);
  auto& m = go->AddComponent<MeshFilter>()->EnsureMesh();
  m.SetVertices({{-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}});
  m.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  m.SetColors({color, color, color, color});
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  return go->AddComponent<MeshRenderer>();
}

// Looking straight down on the origin; screen up is world +z, `half` units each way.
inline Camera* TopCamera(float half) {
  auto go = SceneObject::Create("Main Camera");
  go->GetTransform().SetPosition({0, 10, 0});
  go->GetTransform().SetEulerAngles({90, 0, 0});
  auto* c = go->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = half;
  c->backgroundColor = {0, 0, 0, 1};
  return c;
}

struct ShadowScene {
  MeshRenderer* floor = nullptr;
  MeshRenderer* roof = nullptr;
  ShadowMapArgumentUpdate* lightUpdate = nullptr;
};

// The light falls towards +z at 45 degrees: the roof (1 unit up, 1 across) shades the floor
// from z = 0.5 to 1.5. The top camera sees 3 units each way.
inline ShadowScene BuildShadowScene() {
  ShadowScene s;
  TopCamera(3);
  s.floor = Flat("floor", {0, 0, 0}, 3, Color::white());
  s.floor->receiveShadows = true;
  s.roof = Flat("roof", {0, 1, 0}, 0.5f, {1, 0, 0, 1});
  s.roof->shadowCastingMode = ShadowCastingMode::On;
  auto light = SceneObject::Create("light");
  light->GetTransform().SetPosition({0, 5, -5});
  light->GetTransform().SetEulerAngles({45, 0, 0});
  auto* cam = light->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 4;
  cam->aspect = 1;
  cam->fixedAspect = true;
  cam->nearClipPlane = 1;
  cam->farClipPlane = 15;
  light->AddComponent<LightShadowMapFilter>();
  s.lightUpdate = light->AddComponent<ShadowMapArgumentUpdate>();
  s.lightUpdate->depthCamera = cam->SelfRef<Camera>();
  s.lightUpdate->lightWorldPosTexture = std::make_shared<RenderTexture>(128, 128, 24);
  return s;
}

// Paints the roof with an 8 x 8 white picture whose middle 4 x 4 texels have
// `holeAlpha`: the roof from x, z = -0.25 to 0.25, whose shadow would fall on the
// floor around (0, 1).
inline void GiveRoofAHole(ShadowScene& s, std::uint8_t holeAlpha) {
  std::vector<std::uint8_t> rgba(8 * 8 * 4, 255);
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) rgba[(y * 8 + x) * 4 + 3] = holeAlpha;
  std::string png;
  EncodePng(rgba.data(), 8, 8, png);
  PropertyBlock block;
  block.SetTexture("_MainTex", std::make_shared<Texture2D>("roof with a hole", 8, 8,
                                                           std::vector<std::uint8_t>(png.begin(), png.end())));
  s.roof->SetPropertyBlock(block);
}

struct MirrorScene {
  Camera* main = nullptr;
  PlanarRefectionManager* mirror = nullptr;
  MeshRenderer* thing = nullptr;
};

// A perspective camera looks down at 45 degrees on a white mirror floor; a red square
// hangs one unit above the floor or below it.
inline MirrorScene BuildMirrorScene(float thingHeight) {
  MirrorScene s;
  auto go = SceneObject::Create("Main Camera");
  go->GetTransform().SetPosition({0, 10, -10});
  go->GetTransform().SetEulerAngles({45, 0, 0});
  s.main = go->AddComponent<Camera>();
  s.main->fieldOfView = 60;
  s.main->backgroundColor = {0, 0, 0, 1};
  auto* floor = Flat("floor", {0, 0, 0}, 12, Color::white());
  auto mat = std::make_shared<Material>("MirrorFloor", Shader::Find("Sprites/Default"));
  mat->SetTexture("_ReflectionTex", "");
  mat->SetFloat("_reflectionFactor", 0.5f);
  floor->SetSharedMaterial(mat);
  s.thing = Flat("thing", {0, thingHeight, 0}, 1, {1, 0, 0, 1});
  s.mirror = go->AddComponent<PlanarRefectionManager>();
  s.mirror->m_ReflectionPlane = floor->GetSceneObject().Self();
  s.mirror->m_FloorMaterial = mat;
  return s;
}

// Where the floor shows the mirror's image of `world` (the floor samples the
// reflection flipped left to right), in screen pixels of a w x h screen.
inline Vector2 ReflectionSpot(const MirrorScene& s, Vector3 world, int w, int h) {
  const Vector3 v = s.mirror->m_ReflectionCamera.Get()->WorldToViewportPoint(world);
  return {(1 - v.x) * w, v.y * h};
}

}  // namespace shadow_scene
