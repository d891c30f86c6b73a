/*
 * Films a map item's character or animal model into a render texture and drives the flat picture
 * frames that stand in for it. DoInit leads to one of two set-ups: MapSetUp stages the model, aims
 * a pooled camera and passes the texture to the item's renderer, while PortraitSetUp prepares a
 * camera that stays inactive until EnableUIRoleCamera. Both hand the camera to the frame script,
 * whose LateUpdate picks the picture and turns it to the lens. DoDestory gives the textures and
 * cameras back.
 */
#include "mapitems/render/BaseItemModelScript.h"

#include <cmath>

#include "assets/core/AssetManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"
#include "mapitems/render/RenderedItem.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVEditor.h"
#include "tables/GlobalValues.h"
#include "tables/CSVRole_info.h"

namespace {
constexpr int kModelCameraAsset = 200014;

using Tables::GlobalFloat;
using Tables::GlobalText;
// std::stoi throws on empty or non-numeric text and on overflow; each of these ends in the
// fallback.
int GlobalInt(int id, int fallback) {
  try {
    return std::stoi(GlobalText(id));
  } catch (...) {
    return fallback;
  }
}
// Reads "x~y~z": "0~1.5~-3" gives x 0, y 1.5, z -3. With fewer parts the remaining axes keep their
// defaults, but one unreadable part, an empty one included, discards the whole vector.
engine::Vector3 ParseTriple(const std::string& text) {
  engine::Vector3 v;
  float* parts[3] = {&v.x, &v.y, &v.z};
  std::size_t start = 0;
  for (int k = 0; k < 3; ++k) {
    const std::size_t end = text.find('~', start);
    try {
      *parts[k] = std::stof(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    } catch (...) {
      return {};
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return v;
}
void SetLayerRecursive(engine::SceneObject& go, int layer) {
  go.SetLayer(layer);
  for (engine::Transform* c : go.GetTransform().Children()) SetLayerRecursive(c->GetSceneObject(), layer);
}
engine::Quaternion ViewRotation() {
  auto editor = CSVEditor::GetEditor(0);
  return engine::Quaternion::Euler(editor ? editor->global_view_angle_x : 30.0f,
                                   editor ? editor->global_view_angle_y : 45.0f, 0);
}
}  // namespace

// ================= stand-in frames =================

void ModelFrameScript::ReadFields(const engine::FieldReader& fields) {
  folder = fields.GetString("folder", folder);
  stateName = fields.GetString("state", stateName);
}

// References set beforehand win. The body falls back from the object named "Body" to a sprite
// renderer found in the tree; the face has no such fallback and may stay null.
void ModelFrameScript::Awake() {
  if (!body)
    if (engine::SceneObject* named = GetSceneObject().Find("Body")) body = named->Locate<engine::SpriteRenderer>();
  if (!body) body = LocateInTree<engine::SpriteRenderer>(true);
  if (!face)
    if (engine::SceneObject* named = GetSceneObject().Find("Bip001 Head/Face"))
      face = named->Locate<engine::SpriteRenderer>();
}

// Only marks the frames as stale; the next LateUpdate loads them. Setting the current state again
// costs no reload.
void ModelFrameScript::SetState(const std::string& state) {
  if (state == stateName) return;
  stateName = state;
  loaded_ = false;
}

void ModelFrameScript::LoadFrames() {
  // Set before loading, so a state whose pictures are not found is not looked up again every
  // frame.
  loaded_ = true;
  static const char* kViews[3] = {"front", "side", "back"};
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  for (int k = 0; k < 3; ++k) {
    frames_[static_cast<std::size_t>(k)] =
        assets.IsRegistered()
            ? assets.LoadAsset<engine::Sprite>("Model/" + folder + "/" + stateName + "_" + kViews[k], ".png")
            : nullptr;
  }
  // A state without its own frames shows the idle ones.
  if (!frames_[0] && stateName != "idle" && assets.IsRegistered())
    for (int k = 0; k < 3; ++k)
      frames_[static_cast<std::size_t>(k)] =
          assets.LoadAsset<engine::Sprite>("Model/" + folder + "/idle_" + kViews[k], ".png");
}

int ModelFrameScript::ViewOf(engine::Vector3 modelForward, engine::Vector3 viewForward, bool& mirror) {
  // Ground-plane directions: the model faces the camera when it looks against the view.
  const float mx = modelForward.x, mz = modelForward.z;
  const float vx = viewForward.x, vz = viewForward.z;
  // With the view along (0, 0, 1), a model facing (0, 0, -1) gives along -1, the front; one facing
  // (1, 0, 0) gives along 0 and across 1, the unmirrored side.
  const float along = mx * vx + mz * vz;      // > 0: walking away from the camera
  const float across = mx * vz - mz * vx;     // along the view's right: > 0 towards the screen's right
  const float len = std::sqrt(mx * mx + mz * mz) * std::sqrt(vx * vx + vz * vz);
  // The side frames look right; a model looking left shows them mirrored.
  mirror = across < 0;
  // Without a ground direction, as when a camera looks straight down, there is no angle to
  // measure; the front is shown and the division by zero avoided.
  if (len <= 1e-6f) return 0;
  const float c = along / len;
  // The limits are the cosines of 120 and 60 degrees: front and back each cover 120 degrees, and
  // each side the 60 degrees between them.
  if (c < -0.5f) return 0;
  if (c > 0.5f) return 2;
  return 1;
}

void ModelFrameScript::LateUpdate() {
  if (!body) return;
  if (!loaded_) LoadFrames();
  // Without a camera the frame turns to the view angles of the editor table, the same ones
  // MapSetUp gives its camera.
  const engine::Quaternion view =
      viewCamera ? viewCamera->GetTransform().rotation() : ViewRotation();
  bool mirror = false;
  const int k = ViewOf(GetTransform().forward(), view * engine::Vector3::forward(), mirror);
  body->sprite = frames_[static_cast<std::size_t>(k)];
  // ViewOf also sets mirror for front and back views turned slightly left, so the flip has to be
  // limited to the side picture.
  body->flipX = k == 1 && mirror;
  engine::Transform& t = body->GetTransform();
  t.SetRotation(view);
  // Feet at the model's root: the frame stands on it, seen by the camera.
  const float h = body->sprite ? body->sprite->rect().height / body->sprite->pixelsPerUnit() : 0.0f;
  t.SetPosition(GetTransform().position() + view * engine::Vector3(0, h * 0.5f, 0));
  if (face) PlaceFace(k, mirror, view);
}

namespace {
// The frames' head: a disc this wide; seen from the side its features sit
// this far towards the way it looks, narrowed to this share.
constexpr float kFaceWidth = 0.68f;
constexpr float kSideShift = 0.15f;
constexpr float kSideNarrowing = 0.62f;
// In front of the frame, towards the camera, so the depth test never hides it.
constexpr float kFaceLift = 0.05f;
}  // namespace

// Runs after the body is placed, with the view index and mirror flag chosen for it, so that face
// and body agree.
void ModelFrameScript::PlaceFace(int view, bool mirror, const engine::Quaternion& rotation) {
  // Read in place: a copy of the block each frame would allocate.
  const std::shared_ptr<engine::Texture2D>* picture = face->propertyBlock().GetImage("_EmojiTex");
  if (!picture || !*picture || (*picture)->width() <= 0) {
    face->sprite = nullptr;
    return;
  }
  // The sprite is rebuilt only when the texture changes. Its pixels per unit keep the face equally
  // wide for any picture: 136 pixels / 0.68 = 200 per unit, and 136 / 200 = 0.68 units.
  if (!faceSprite_ || faceSprite_->texture() != *picture) {
    const auto w = static_cast<float>((*picture)->width()), h = static_cast<float>((*picture)->height());
    faceSprite_ = std::make_shared<engine::Sprite>((*picture)->name(), *picture, engine::SpriteRect{0, 0, w, h},
                                                   std::array<float, 2>{0.5f, 0.5f}, w / kFaceWidth);
  }
  // Nobody's face shows from behind.
  face->sprite = view == 2 ? nullptr : faceSprite_;
  const bool side = view == 1;
  engine::Transform& t = face->GetTransform();
  t.SetRotation(rotation);
  t.SetLocalScale({side ? kSideNarrowing : 1.0f, 1, 1});
  // The head's height on the frame is the head bone's; the frame stands upright to the camera.
  const engine::Transform* head = t.Parent();
  // A face hanging directly under the model has no head bone above it, so its height is 0.
  const float headHeight = head && head != &GetTransform() ? head->localPosition().y : 0.0f;
  // The shift follows the way the side frame looks: right by default, left when it is mirrored.
  const float across = side ? (mirror ? -kSideShift : kSideShift) : 0.0f;
  t.SetPosition(GetTransform().position() + rotation * engine::Vector3(across, headHeight, -kFaceLift));
}

// ================= the model =================

engine::Vector3 BaseItemModelScript::StagePosition(int itemId, int index, bool isRole) {
  const int base = GlobalInt(isRole ? 68 : 87, 0);
  const int spacing = GlobalInt(69, 0);
  const float d = static_cast<float>((itemId - base + index) * spacing);
  return {d, d, d};
}

void BaseItemModelScript::DoInit(bool isUI, RenderedItem* item, engine::SceneObject* rolePos) {
  baseItem = item;
  // Both set-ups use baseItem without checking it, so a null item has to stop here.
  if (!baseItem) return;
  IsUI = isUI;
  if (isUI) {
    PortraitSetUp(rolePos);
    return;
  }
  MapSetUp();
}

void BaseItemModelScript::MapSetUp() {
  const bool role = baseItem->isRole();
  const int viewLayer = engine::LayerMask::NameToLayer(role ? "Role" : "Animal");
  engine::SceneObject* container = baseItem->ItemContainer().Get();
  auto cam = MapItemPool::Spawn(kModelCameraAsset, container ? &container->GetTransform() : nullptr);
  RenderCamera = cam ? cam->Locate<engine::Camera>() : nullptr;
  if (RenderCamera) {
    cam->SetActive(true);
    // The camera draws this one layer only, which is why the model's children are moved to it
    // below.
    RenderCamera->cullingMask = 1 << viewLayer;
    // Must come before the camera is positioned, since that step backs away along the camera's
    // forward direction.
    cam->GetTransform().SetLocalRotation(ViewRotation());
  }
  engine::SceneObject* stage = baseItem->ModelStage().Get();
  if (stage) {
    stage->GetTransform().SetPosition(StagePosition(baseItem->id(), baseItem->ItemIndex(), role));
    // At rest the model faces the viewer; the walker turns it while it walks.
    auto editor = CSVEditor::GetEditor(0);
    // The half turn points the model against the camera's yaw: 45 + 180 = 225 degrees, which
    // ViewOf reads as the front.
    stage->GetTransform().SetRotation(
        engine::Quaternion::Euler(0, (editor ? editor->global_view_angle_y : 45.0f) + 180.0f, 0));
  }
  // Backs the camera 25 units off along its own view and raises it by 1, so it aims one unit above
  // the stage point.
  if (RenderCamera && stage)
    cam->GetTransform().SetPosition(stage->GetTransform().position() - cam->GetTransform().forward() * 25.0f +
                                    engine::Vector3(0, 1, 0));
  if (stage) GetTransform().SetParent(&stage->GetTransform(), false);
  GetTransform().SetLocalPosition(engine::Vector3::zero());
  GetTransform().SetLocalRotation(engine::Quaternion::identity());
  forwardBone = engine::Ref<engine::SceneObject>(&GetSceneObject());
  lerp_timer = 0;
  lerp_speed = GlobalFloat(59, lerp_speed);
  // The order matters: the recursive call also changes the root, which then gets its collider
  // layer back while the children stay on the filmed one.
  SetLayerRecursive(GetSceneObject(), viewLayer);
  GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("BaseItemCollider"));
  if (auto* frames = Locate<ModelFrameScript>()) frames->viewCamera = cam;
  if (role) spineBone = engine::Ref<engine::SceneObject>(GetSceneObject().Find("Bip001 Head"));
  // Without a camera the model still stands on its stage, but no texture or quad is made for it.
  if (!RenderCamera) return;
  _renderTexture = engine::RenderTexture::GetTemporary(512, 512, 24, 1);
  RenderCamera->targetTexture = _renderTexture;
  // A missing table row, or a scale of 0 or less, leaves the picture at its normal size.
  float scale = 1;
  if (role) {
    if (auto row = CSVRole_info::GetRole_info(baseItem->id()); row && row->scale > 0) scale = row->scale;
  } else if (auto row = CSVAnimal_info::GetAnimal_info(baseItem->id()); row && row->scale > 0) {
    scale = row->scale;
  }
  if (baseItem->ItemRenderer()) baseItem->ItemRenderer()->AddRenderQuad(_renderTexture, RenderCamera->orthographicSize, scale);
}

void BaseItemModelScript::PortraitSetUp(engine::SceneObject* rolePos) {
  auto cam = MapItemPool::Spawn(kModelCameraAsset, rolePos ? &rolePos->GetTransform() : nullptr);
  UIRoleRenderCamera = cam ? cam->Locate<engine::Camera>() : nullptr;
  if (!UIRoleRenderCamera) return;
  cam->SetActive(true);
  UIRoleRenderCamera->cullingMask = 1 << 18;
  // The global settings are the defaults; a character's row can replace each of the four texts on
  // its own, while animals keep the defaults.
  std::string posR = GlobalText(89), posL = GlobalText(101), rotR = GlobalText(91), rotL = GlobalText(102);
  if (baseItem->isRole()) {
    if (auto row = CSVRole_info::GetRole_info(baseItem->id())) {
      if (!row->ui_pos_override_right.empty()) posR = row->ui_pos_override_right;
      if (!row->ui_pos_override_left.empty()) posL = row->ui_pos_override_left;
      if (!row->ui_rotate_override_right.empty()) rotR = row->ui_rotate_override_right;
      if (!row->ui_rotate_override_left.empty()) rotL = row->ui_rotate_override_left;
    }
  }
  UIRoleCamPosR = ParseTriple(posR);
  UIRoleCamPosL = ParseTriple(posL);
  UIRoleCamRotR = ParseTriple(rotR);
  UIRoleCamRotL = ParseTriple(rotL);
  _uiRenderTexture = engine::RenderTexture::GetTemporary(768, 768, 24, 1);
  UIRoleRenderCamera->targetTexture = _uiRenderTexture;
  // The portrait's stand-in frame turns to the camera that films it.
  if (auto* frames = Locate<ModelFrameScript>()) frames->viewCamera = cam;
  // Nothing needs filming until the portrait is shown; EnableUIRoleCamera wakes the camera.
  cam->SetActive(false);
}

// Places the camera anew on each enabling, relative to its parent, so switching sides takes just
// another call. Does nothing if PortraitSetUp got no camera.
void BaseItemModelScript::EnableUIRoleCamera(bool isEnable, bool left) {
  if (!UIRoleRenderCamera) return;
  engine::SceneObject& go = UIRoleRenderCamera->GetSceneObject();
  go.SetActive(isEnable);
  if (!isEnable) return;
  go.GetTransform().SetLocalPosition(left ? UIRoleCamPosL : UIRoleCamPosR);
  go.GetTransform().SetLocalEulerAngles(left ? UIRoleCamRotL : UIRoleCamRotR);
}

// A texture is released only while its camera still targets it, and is detached first so the
// pooled camera does not keep drawing into it. The pointers are cleared last because recycling
// needs them; a second call then finds nothing to do.
void BaseItemModelScript::DoDestory() {
  if (RenderCamera && _renderTexture && RenderCamera->targetTexture == _renderTexture) {
    RenderCamera->targetTexture = nullptr;
    engine::RenderTexture::ReleaseTemporary(_renderTexture);
  }
  if (UIRoleRenderCamera && _uiRenderTexture && UIRoleRenderCamera->targetTexture == _uiRenderTexture) {
    UIRoleRenderCamera->targetTexture = nullptr;
    engine::RenderTexture::ReleaseTemporary(_uiRenderTexture);
  }
  _renderTexture = _uiRenderTexture = nullptr;
  if (RenderCamera) MapItemPool::Recycle(engine::Ref<engine::SceneObject>(&RenderCamera->GetSceneObject()));
  if (UIRoleRenderCamera)
    MapItemPool::Recycle(engine::Ref<engine::SceneObject>(&UIRoleRenderCamera->GetSceneObject()));
  RenderCamera = UIRoleRenderCamera = nullptr;
}
