// The item's model instances as its gameplay model drives them: the map
// model's animations and face, the ModelContainer's turn, and the portrait
// copy the dialog screen films (layer 18, which only its camera sees).
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/MapItemPool.h"
#include "playerdata/models/RoleData.h"
#include "tables/CSVData_info.h"

namespace {
constexpr int kPortraitLayer = 18;

// Walks the whole subtree, because moving the root alone would leave the child parts on their old
// layer and out of the portrait camera's picture.
void SetLayerRecursive(engine::SceneObject& go, int layer) {
  go.SetLayer(layer);
  for (engine::Transform* c : go.GetTransform().Children()) SetLayerRecursive(c->GetSceneObject(), layer);
}
}  // namespace

// ---- one instance ----
// Our models' animator is the stand-in frame set: a state is its pictures,
// so a blend is a switch.
bool MapItemModelView::HasAnimator() const { return object && object->Locate<ModelFrameScript>(); }
void MapItemModelView::Play(const char* state, float) {
  if (auto* frames = object ? object->Locate<ModelFrameScript>() : nullptr) frames->SetState(state);
}
void MapItemModelView::CrossFade(const char* state, float seconds) { Play(state, seconds); }
void MapItemModelView::SetEmoji(int type) {
  if (auto* model = object ? object->Locate<BaseItemModelScript>() : nullptr) model->SetEmoji(type);
}
void MapItemModelView::SetActive(bool active) {
  if (object) object->SetActive(active);
}
// The caller gets a bare pointer that keeps nothing alive, so it must not be held beyond the model
// script's own texture; null means no instance or no script on it.
const engine::RenderTexture* MapItemModelView::GetUIRoleRT() const {
  auto* model = object ? object->Locate<BaseItemModelScript>() : nullptr;
  return model ? model->GetUIRoleRT().get() : nullptr;
}
void MapItemModelView::EnableUIRoleCamera(bool isEnable, bool left) {
  if (auto* model = object ? object->Locate<BaseItemModelScript>() : nullptr)
    model->EnableUIRoleCamera(isEnable, left);
}

// ---- the item's side ----

IRoleModel* MapItemModelLink::Model(bool portrait) {
  if (portrait) return portrait_.object ? &portrait_ : nullptr;
  // Read afresh on each call, so a model the item has swapped since is picked up; the caller's
  // pointer to map_ stays the same while the object inside it changes.
  map_.object = item_->modelObject;
  return map_.object ? &map_ : nullptr;
}

bool MapItemModelLink::CreatePortraitModel(const engine::Vector3* euler) {
  // The old copy goes first, so a failure further down leaves no portrait at all and Model(true)
  // answers null.
  ReleasePortraitModel();
  const CSVData_info* row = item_->DataRow();
  engine::SceneObject* container = item_->Container.Get();
  if (!row || row->prefab_id <= 0 || !container) return false;
  engine::Ref<engine::SceneObject> copy = MapItemPool::Spawn(row->prefab_id, &container->GetTransform());
  if (!copy) return false;
  copy->SetActive(true);
  engine::Transform& t = copy->GetTransform();
  // The copy hangs on Container but takes its position from ModelContainer, so it starts where the
  // map model stands.
  if (engine::SceneObject* stage = item_->ModelContainer.Get()) t.SetPosition(stage->GetTransform().position());
  if (euler) t.SetLocalRotation(engine::Quaternion::Euler(*euler));
  SetLayerRecursive(*copy, kPortraitLayer);
  if (engine::SceneObject* shadow = copy->Find("Effect_Shadow_00")) shadow->SetActive(false);
  auto* model = copy->Locate<BaseItemModelScript>();
  if (!model) model = copy->AddComponent<BaseItemModelScript>();
  model->DoInit(true, item_, copy.Get());
  // Stored last, so calls made while DoInit runs still see no portrait.
  portrait_.object = copy;
  return true;
}

void MapItemModelLink::ReleasePortraitModel() {
  if (!portrait_.object) return;
  // The script is shut down before the pool gets the object back. The reference is cleared
  // afterwards because a recycled object can be spawned for another item, which this link would
  // otherwise still drive.
  if (auto* model = portrait_.object->Locate<BaseItemModelScript>()) model->DoDestory();
  MapItemPool::Recycle(portrait_.object);
  portrait_.object = {};
}

engine::Vector3 MapItemModelLink::ModelForward() const {
  engine::SceneObject* stage = item_->ModelContainer.Get();
  return stage ? stage->GetTransform().forward() : engine::Vector3::forward();
}

void MapItemModelLink::SetModelLocalEuler(engine::Vector3 euler) {
  if (engine::SceneObject* stage = item_->ModelContainer.Get())
    stage->GetTransform().SetLocalRotation(engine::Quaternion::Euler(euler));
}

void MapItemModelLink::FaceModelTowards(const IModelItem& target) {
  BaseItemScript* other = ItemOf(target);
  engine::SceneObject* stage = item_->ModelContainer.Get();
  if (!other || !stage) return;
  engine::Vector3 d = other->GetWorldPosition() - item_->GetWorldPosition();
  d.y = 0;
  // A difference of (3, 2, 4) is flattened to (3, 0, 4), squared length 25, and turns the model
  // about the vertical axis only. Below 1e-8, a distance under 0.0001, there is no usable
  // direction and the present facing stays.
  if (engine::Vector3::Dot(d, d) < 1e-8f) return;
  stage->GetTransform().SetLocalRotation(engine::Quaternion::LookRotation(d));
}

// Index 0 counts as first as well as 1.
bool MapItemModelLink::FirstOfItsId() const { return item_->index <= 1; }

int BaseItemScript::RoleAnimatorState() const { return CurRoleData ? CurRoleData->animator_state : -1; }
