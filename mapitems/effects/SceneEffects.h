#pragma once
// Small scene and widget effects: the floor mirror (a camera mirrored in the
// floor plane films into a texture the floor's material draws over itself),
// the shadow map's camera and shader values, the liquid level of a widget
// image, and the item particle holders. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
class RawImage;
}
class BaseItemScript;

// On the camera that shows the floor: mirrors that camera in the floor plane
// just before it renders.
class PlanarRefectionManager : public engine::Component, public engine::CameraRenderListener {
 public:
  engine::Ref<engine::Camera> m_ReflectionCamera;
  engine::Ref<engine::Camera> m_MainCamera;
  engine::Ref<engine::SceneObject> m_ReflectionPlane;
  std::shared_ptr<engine::Material> m_FloorMaterial;
  std::shared_ptr<engine::RenderTexture> m_RenderTarget;
  float m_ReflectionFactor = 0.5f;

  void RenderReflection();

  void Start() override;
  void Update() override;
  void OnPreRender(engine::Camera& camera) override;
  void ReadFields(const engine::FieldReader& fields) override;
};

// The light's depth camera: asks for a depth texture and passes its image through `mat`.
class LightShadowMapFilter : public engine::Component {
 public:
  std::shared_ptr<engine::Material> mat;
  void Awake() override;
  // The image pass after the camera rendered. Our renderer has no image passes, so
  // nothing calls it; it copies nothing.
  void OnRenderImage(const engine::RenderTexture* source, engine::RenderTexture* destination) {}
  void ReadFields(const engine::FieldReader& fields) override;
};

// Publishes the light camera's projection and its world-position texture to every shader.
class ShadowMapArgumentUpdate : public engine::Component {
 public:
  std::shared_ptr<engine::RenderTexture> lightWorldPosTexture;
  engine::Ref<engine::Camera> depthCamera;
  void Update() override;
  void ReadFields(const engine::FieldReader& fields) override;
};

// Makes the sprite on its object cast and receive shadows.
class shadowTest : public engine::Component {
 public:
  void Start() override;
};

// A liquid level in a widget image: above a moving sine wave the picture is
// painted in one colour, every frame, into a copy the image shows.
class RawImageWaterWave : public engine::Component {
 public:
  float heightPercent = 0.5f;
  float waveHeightParame = 0.1f;
  float waveWidthParame = 7;
  float speed = 1;
  engine::Color defaultColor{0.35f, 0.65f, 0.95f, 1};
  engine::RawImage* waveImage = nullptr;
  std::shared_ptr<engine::RenderTexture> showTexture;
  std::vector<std::uint32_t> pixelsBaseArr;  // RGBA bytes, r lowest; row 0 at the bottom
  std::vector<std::uint32_t> pixelsDrawArr;
  float duaTime = 0;
  float timer = 0;

  // Takes a picture (RGBA, row 0 at the bottom) as the authored one and shows a copy.
  void UsePicture(int width, int height, const std::vector<std::uint8_t>& rgba);
  void ChangeWave();
  // Paints the frame at game time `now` (Update passes the frame clock's).
  void Wave(float now);
  void Wave();
  int width() const { return width_; }
  int height() const { return height_; }

  void Start() override;
  void Update() override;
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> upload_;
};

// The particle templates of a map item; showing them has no effect.
class ParticlesScript : public engine::Component {
 public:
  std::string GoldCollectionParticle, ElixirCollectionParticle, DestructionParticle;
  BaseItemScript* _baseItem = nullptr;
  void SetData(BaseItemScript* baseItem) { _baseItem = baseItem; }
  void ShowCollectionParticle(const std::string& type) {}
  void ShowDestructionParticle() {}
  void ReadFields(const engine::FieldReader& fields) override;
};

class PEDestoryTimed : public engine::Component {
 public:
  void Start() override {}
};
