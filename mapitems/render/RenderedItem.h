#pragma once
// What the renderer, the model and the layout overlay read of the map item they
// draw. The map item implements it; the drawing side never includes the item.
#include "map/ground/GroundTypes.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "mapitems/builder/BuilderTables.h"
#include "tables/CSVData_info.h"

class CSVBuild_info;

class BaseItemRendererScript;

class RenderedItem {
 public:
  virtual ~RenderedItem() = default;
  virtual const ItemsCollection::ItemData* BuilderItem() const = 0;
  virtual const CSVData_info* DataRow() const = 0;
  virtual int SpriteState() const = 0;
  virtual Common::Direction Facing() const = 0;
  virtual int id() const = 0;
  virtual int ItemIndex() const = 0;
  virtual bool isRole() const = 0;
  virtual bool isAnimal() const = 0;
  virtual bool IsTradeItem() const = 0;
  virtual bool HasDataType(int type) const = 0;
  virtual int GridLayer() const = 0;
  virtual Vec3i FootprintCells() const = 0;
  virtual engine::BoxCollider* PickBox() const = 0;
  virtual engine::Ref<engine::SceneObject> ItemContainer() const = 0;
  virtual engine::Ref<engine::SceneObject> RenderContainer() const = 0;
  virtual engine::Ref<engine::SceneObject> ModelStage() const = 0;
  virtual BaseItemRendererScript* ItemRenderer() const = 0;
  // The building row of a building, producer, canteen or altar; none for other kinds.
  virtual const CSVBuild_info* BuildRow() const { return nullptr; }
  // A character's animation state (its model's animator_state); -1 for others.
  virtual int RoleAnimatorState() const { return -1; }
};
