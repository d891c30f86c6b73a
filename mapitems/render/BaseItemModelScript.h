#pragma once
// The character or animal model behind a map item. Its map instance stands at
// a spot of its own, filmed by an orthographic camera (asset 200014) into a
// 512 x 512 render texture that the item's renderer shows on a quad; its
// portrait instance gets a 768 x 768 texture on demand. Our models are
// stand-in frames (ModelFrameScript): a picture per state and side of view.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

class RenderedItem;

// Draws the model's stand-in frame: "Model/<folder>/<state>_<front|side|back>",
// turned to the model camera, chosen by how the model faces that camera. A
// character's face is a quad of its own ("Bip001 Head/Face") showing the
// "_EmojiTex" picture over the frame's head: centred from the front, turned
// aside and narrowed from the side, hidden from the back.
class ModelFrameScript : public engine::Component {
 public:
  std::string folder;  // e.g. "Role_10001"
  std::string stateName = "idle";
  engine::SpriteRenderer* body = nullptr;
  engine::SpriteRenderer* face = nullptr;
  engine::Ref<engine::SceneObject> viewCamera;  // the camera filming this instance

  void ReadFields(const engine::FieldReader& fields) override;
  void Awake() override;
  void LateUpdate() override;
  void SetState(const std::string& state);
  // 0 front, 1 side, 2 back for a model facing `modelForward` seen along `viewForward`;
  // `mirror` is set for a model looking towards the screen's left (the side frames look right).
  static int ViewOf(engine::Vector3 modelForward, engine::Vector3 viewForward, bool& mirror);

 private:
  void LoadFrames();
  void PlaceFace(int view, bool mirror, const engine::Quaternion& rotation);
  std::array<std::shared_ptr<engine::Sprite>, 3> frames_;
  std::shared_ptr<engine::Sprite> faceSprite_;  // made from the face's "_EmojiTex"
  bool loaded_ = false;
};

// The simpler head turn a model may carry instead: owned characters' rules,
// with the rotate lock; a model that has one turns its head by it alone.
class BaseItemRoleScript : public engine::Component {
 public:
  RenderedItem* baseItem = nullptr;
  engine::Ref<engine::SceneObject> spineBone, forwardBone;
  float lerp_timer = 0, lerp_speed = 2;
  void DoInit(RenderedItem* item);
  void LateUpdate() override;
};

class BaseItemModelScript : public engine::Component {
 public:
  RenderedItem* baseItem = nullptr;
  engine::Ref<engine::SceneObject> forwardBone;
  engine::Camera* RenderCamera = nullptr;
  engine::Camera* UIRoleRenderCamera = nullptr;
  std::shared_ptr<engine::RenderTexture> _renderTexture, _uiRenderTexture;
  engine::Vector3 UIRoleCamPosL, UIRoleCamPosR, UIRoleCamRotL, UIRoleCamRotR;
  float lerp_timer = 0, lerp_speed = 2;
  bool IsUI = false;

  engine::Ref<engine::SceneObject> spineBone;  // the head, "Bip001 Head" (characters)
  std::string emojiTexture;                   // the face last set, e.g. "Emoji/smile"

  void DoInit(bool isUI, RenderedItem* item, engine::SceneObject* rolePos);
  // The face of an expression (mapitems/render/ModelFace.cpp).
  void SetEmoji(int emoji_type);
  // "Emoji/<path>" for a character and an expression, "" to leave the face.
  static std::string EmojiTextureName(int roleId, int emoji_type);
  // The idle head turn towards the scene camera (mapitems/render/ModelFace.cpp).
  void LateUpdate() override;
  std::shared_ptr<engine::RenderTexture> GetUIRoleRT() const { return _uiRenderTexture; }
  void EnableUIRoleCamera(bool isEnable, bool camIsRelativeToLeft);
  void DoDestory();
  // World position of the map instance's stage: (d, d, d), d = (id - base + index) x spacing.
  static engine::Vector3 StagePosition(int itemId, int index, bool isRole);

 private:
  void MapSetUp();
  void PortraitSetUp(engine::SceneObject* rolePos);
};
