/*
 * Ties each component type of the map items to a string in the engine's ComponentRegistry. The
 * string is the key, so a class can be renamed in C++ while the text stays as templates know it.
 * Most types are listed in the one function here, and two calls bring in the effect and overhead
 * groups.
 */
#include "mapitems/Register.h"

#include "engine/scene/ComponentRegistry.h"
#include "mapitems/effects/RegisterEffects.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/OverheadInstall.h"
#include "mapitems/render/BaseItemEditorScript.h"
#include "mapitems/render/BaseItemModelScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/RenderQuadScript.h"
#include "mapitems/render/TimedObjects.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"

void RegisterMapItemComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<BaseItemScript>("BaseItemScript");
  ComponentRegistry::Register<BaseItemRendererScript>("BaseItemRendererScript");
  ComponentRegistry::Register<BaseItemEditorScript>("BaseItemEditorScript");
  ComponentRegistry::Register<RenderQuadScript>("RenderQuadScript");
  ComponentRegistry::Register<BaseItemModelScript>("BaseItemModelScript");
  ComponentRegistry::Register<ModelFrameScript>("ModelFrameScript");
  ComponentRegistry::Register<BaseItemRoleScript>("BaseItemRoleScript");
  ComponentRegistry::Register<TextureSheetAnimationScript>("TextureSheetAnimationScript");
  ComponentRegistry::Register<AutoRecycleOBJ>("AutoRecycleOBJ");
  ComponentRegistry::Register<AutoCountDownOBJ>("AutoCountDownOBJ");
  // The effect types, like the overhead ones at the end, are listed by their own module; a new one
  // belongs there.
  RegisterEffectComponents();
  ComponentRegistry::Register<BaseItemSelectionUIScript>("BaseItemSelectionUIScript");
  ComponentRegistry::Register<BaseItemSpriteButton>("BaseItemSpriteButton");
  overhead::RegisterComponents();
}
