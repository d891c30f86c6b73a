/*
 * Carries a map item from its saved data to a placed, drawn and kind-specific object, and takes it
 * down again. Init finds the child nodes and helper components; SetItemData then reads the table
 * row, places and sizes the item and ends in InitSelect, which picks one kind and loads its data.
 * Update drives the renderer and the kind's own step. OnDisable undoes the parts in turn. Since an
 * object can be given data more than once, InitSelect clears the former kind and model before it
 * sets up the new one.
 */
#include "mapitems/item/BaseItemScript.h"

#include "assets/core/AssetManager.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameRandom.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/BaseItemEditorScript.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "playerdata/models/AltarData.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/models/ProducterData.h"
#include "tables/CSVEditor.h"
#include "tables/GlobalValues.h"

namespace {
using Tables::GlobalFloat;
// An absent parent or child gives an empty reference, so Init can search below a container that
// was not found.
engine::Ref<engine::SceneObject> Child(engine::Transform* parent, std::string_view name) {
  if (!parent) return {};
  engine::Transform* t = parent->Find(name);
  return t ? engine::Ref<engine::SceneObject>(&t->GetSceneObject()) : engine::Ref<engine::SceneObject>();
}
}  // namespace

// ================= the item =================

BaseItemScript::SceneHooks& BaseItemScript::Scene() {
  // One set of hooks, made on first use and shared by the items.
  static SceneHooks hooks;
  return hooks;
}

void BaseItemScript::Awake() {
  progress = -1;
  index = 1;
  area_type = -1;
  direction = Common::Direction::BOTTOM;
}

void BaseItemScript::Init() {
  engine::Transform& self = GetTransform();
  // References already set are kept. Container comes first because the next four nodes are looked
  // up beneath it.
  if (!Container) Container = Child(&self, "Container");
  engine::Transform* c = Container ? &Container->GetTransform() : nullptr;
  if (!UIRoot) UIRoot = Child(c, "UIRoot");
  if (!ParticlesRoot) ParticlesRoot = Child(c, "ParticlesRoot");
  if (!RendererContainer) RendererContainer = Child(c, "RenderContainer");
  if (!ModelContainer) ModelContainer = Child(c, "ModelContainer");
  if (!boxCollider) boxCollider = Locate<engine::BoxCollider>();
  if (!renderer) renderer = Locate<BaseItemRendererScript>();
  if (!Editor) Editor = Locate<BaseItemEditorScript>();
  if (RendererContainer) {
    auto editor = CSVEditor::GetEditor(0);
    // Without an editor row the view angles fall back to 30 and 45 degrees.
    RendererContainer->GetTransform().SetRotation(engine::Quaternion::Euler(
        editor ? editor->global_view_angle_x : 30.0f, editor ? editor->global_view_angle_y : 45.0f, 0));
  }
  // Runs after the renderer lookup, as the renderer is handed over here.
  if (Editor) Editor->DoInit(this, renderer);
  progress = -1;
}

bool BaseItemScript::SetItemData(const ItemDataPtr& data, int idx) {
  itemData = data;
  item_collection = nullptr;
  // Cleared before the checks, so a refused item does not keep the row of the one before. itemData
  // itself is already replaced when false is returned.
  CSVDataInfo = nullptr;
  if (!data) return false;
  if (!CellCoordinateInRange(data->x) || !CellCoordinateInRange(data->z)) {
    // A saved or authored cell far off the map would overflow every cell sum.
    engine::Debug::LogError("Map item " + std::to_string(data->ind) + " at (" + std::to_string(data->x) + ", " +
                            std::to_string(data->z) + ") is outside the map's range");
    return false;
  }
  itemId = data->itd;
  num = data->n;
  layer = data->l;
  index = idx;
  progress = data->p;
  CSVDataInfo = CSVData_info::GetData_info(itemId);
  if (!CSVDataInfo) {
    engine::Debug::LogError("------------------- +" + std::to_string(itemId));
    return false;
  }
  if (RendererContainer) {
    // Reset to 1 for other types, so a random scale from earlier data does not stay on the node.
    float f = 1;
    if (HasDataType(34)) f = ZVK::GameRandom::Range(GlobalFloat(83, 1), GlobalFloat(84, 1));
    RendererContainer->GetTransform().SetLocalScale({f, f, f});
  }
  if (CSVDataInfo->prefab_id > 0 && !Walker) {
    Walker = Locate<WalkerScript>();
    if (!Walker) Walker = AddComponent<WalkerScript>();
  }
  CurSpriteType = 1;
  item_collection = Items::GetItem(CSVDataInfo->item_id);
  // Only logged: the item is still placed, and the sprite lookup below tests for null.
  if (!item_collection) engine::Debug::LogError("this.itemData == null" + std::to_string(itemId));
  SetPosition({static_cast<float>(data->x), 0, static_cast<float>(data->z)});
  // The base picture, or, until the kind's model sets its state (a building's
  // level), the first state the builder item has when it has no base picture.
  int firstState = 0;
  if (item_collection && !item_collection->GetSprites(0) && item_collection->Sprites &&
      !item_collection->Sprites->empty())
    firstState = item_collection->Sprites->begin()->first;
  if (state != firstState) {
    state = firstState;
    if (renderer) renderer->Refresh();
  }
  direction = Common::Direction::BOTTOM;
  if (renderer) renderer->Refresh();
  progress = data->p;
  // Set before DoAreaInit, which may clear it; the other way round, a locked item would become
  // active.
  isActive = true;
  // A locked area leaves the item inactive until the area opens.
  DoAreaInit();
  if (renderer) renderer->DoInit();
  SetSize();
  if (boxCollider) {
    boxCollider->GetSceneObject().SetLayer(engine::LayerMask::NameToLayer("BaseItemCollider"));
    auto editor = CSVEditor::GetEditor(0);
    // A missing editor row leaves the collider on, as does a BoxColliderState of 0.
    boxCollider->SetEnabled(!editor || editor->BoxColliderState == 0);
  }
  if (Walker) Walker->SetData(this);
  if (renderer) renderer->Refresh();
  if (Editor) Editor->HideEditorMode();
  InitSelect();
  return true;
}

void BaseItemScript::InitSelect() {
  oriScale = GetTransform().localScale();
  Scene().releaseCurSelectItem(*this);
  // Has to come before CreateModel, which overwrites modelObject and would lose the old model
  // without returning it to the pool.
  ReleaseModel();
  KindsTearDown();
  ResetKindModels();
  isBox = role = isBuild = isProductor = isFarmland = isCanteen = isTrade = isAltar = isFog = isExplosion = animal =
      isResource = false;
  // The order is a ranking, since an item may have several data types: one with both 18 and 17
  // becomes an explosion and not fog. At most one kind flag is set afterwards, and an item
  // matching no branch has none.
  if (HasDataType(18)) {
    isExplosion = true;
    InitExplosion();
  } else if (HasDataType(17)) {
    isFog = true;
    // An item of type 30 with num 0 falls through to the later tests, so types 30 and 6 together
    // make it a resource.
    InitFog();
  } else if (HasDataType(30) && num > 0) {
    isBox = true;
    InitBox();
  } else if (HasDataType(11)) {
    role = true;
    CreateModel();
    LoadRoleData();
  } else if (HasDataType(19)) {
    isProductor = true;
    LoadProducterData();
  } else if (HasDataType(15)) {
    isFarmland = true;
    LoadFarmlandData();
  } else if (HasDataType(21)) {
    isTrade = true;
    LoadTradeData();
  } else if (HasDataType(22)) {
    isAltar = true;
    LoadAltarData();
  } else if (HasDataType(20)) {
    isCanteen = true;
    LoadCanteenData();
  } else if (HasDataType(7)) {
    isBuild = true;
    LoadBuildData();
  } else if (HasDataType(6)) {
    isResource = true;
    LoadResourceData();
  } else if (HasDataType(12)) {
    animal = true;
    CreateModel();
    LoadAnimalData();
  }
}

void BaseItemScript::CreateModel() {
  if (!CSVDataInfo || CSVDataInfo->prefab_id <= 0) return;
  engine::SceneObject* stage = ModelContainer.Get();
  // Spawn may yield nothing, so both lookups test modelObject. The model script and the role
  // script are each optional on the spawned object.
  modelObject = MapItemPool::Spawn(CSVDataInfo->prefab_id, stage ? &stage->GetTransform() : nullptr);
  if (auto* model = modelObject ? modelObject->Locate<BaseItemModelScript>() : nullptr)
    model->DoInit(false, this, nullptr);
  if (auto* head = modelObject ? modelObject->Locate<BaseItemRoleScript>() : nullptr) head->DoInit(this);
}

void BaseItemScript::ReleaseModel() {
  if (!modelObject) return;
  // The script shuts down while the model is still this item's, before the pool takes it back.
  // Clearing the reference afterwards makes a second call do nothing, as when OnDisable follows an
  // earlier release.
  if (auto* model = modelObject->Locate<BaseItemModelScript>()) model->DoDestory();
  MapItemPool::Recycle(modelObject);
  modelObject = {};
}

void BaseItemScript::SetPosition(engine::Vector3 position) {
  // The base call reports no result, so the range is tested again here before the transform moves.
  WalkerItem::SetPosition(position);
  // A refused position (logged there) leaves the picture where the cell is.
  if (!CellCoordinateInRange(position.x) || !CellCoordinateInRange(position.z)) return;
  GetTransform().SetLocalPosition(position);
}

engine::Vector3 BaseItemScript::GetWorldPosition() const { return GetTransform().position(); }

engine::Transform* BaseItemScript::GetModelContainer() {
  return ModelContainer ? &ModelContainer->GetTransform() : nullptr;
}

void BaseItemScript::RefreshQuadOrderByPosZ() {
  if (renderer) renderer->RefreshQuadOrderByPosZ();
}

void BaseItemScript::SetState(int s) {
  // An unchanged state costs no refresh; SetDirection, in contrast, refreshes even for the same
  // direction.
  if (s == state) return;
  state = s;
  if (renderer) renderer->Refresh();
}

void BaseItemScript::SetDirection(Common::Direction d) {
  direction = d;
  if (renderer) renderer->Refresh();
}

void BaseItemScript::ResetSelect(bool) {
  // An item that is not selected leaves early, so its kind's reset and its bubble are untouched.
  if (!isSelecting) return;
  isSelecting = false;
  KindsReset();
  // An animal keeps its bubble; every other item's goes with the selection.
  if (!animal) HideNotificationSprite();
}

void BaseItemScript::UpdateConnectedItems() {
  if (renderer) renderer->Refresh();
}

void BaseItemScript::RemoveItemData(bool) {
  // Clearing the pointer keeps OnDisable from destroying the walker twice and lets SetItemData
  // find or add one later.
  if (Walker) {
    Walker->DoDestory();
    engine::DestroyImmediate(Walker);
    Walker = nullptr;
  }
}

void BaseItemScript::Update() {
  if (renderer) {
    renderer->Refresh();
    renderer->StepFade(engine::Time::deltaTime());
  }
  // Runs even without a renderer, so the kind's timing does not depend on a picture.
  KindsUpdate();
}

void BaseItemScript::OnDisable() {
  DoAreaDestory();
  if (Editor) Editor->DoDestory();
  if (Walker) {
    Walker->DoDestory();
    engine::DestroyImmediate(Walker);
    Walker = nullptr;
  }
  // An item that was never given data skips this hook and the fog cover step below.
  if (itemData) Scene().releaseCurSelectItem(*this);
  KindsTearDown();
  // Follows KindsTearDown, the same order as in InitSelect.
  ReleaseModel();
  DestoryFog();
  if (itemData) FogCoverDestory();
  DestoryExplosion();
  if (renderer) renderer->DoDestory();
}

const CSVBuild_info* BaseItemScript::BuildRow() const {
  // The kinds in the order the building screens look them up.
  const BuildData* build = CurBuildData.get();
  if (!build) build = CurProducterData.get();
  if (!build) build = CurCanteenData.get();
  if (!build) build = CurAltarData.get();
  // The first data object present decides: if its row is null the result is null, and later kinds
  // are not tried. The pointer is borrowed from that data and must not be kept beyond it.
  return build ? build->CSVBuildInfo.get() : nullptr;
}
