/*
 * Enters the overhead widgets' component types in the engine's ComponentRegistry, each under a
 * string name.
 */
#include "mapitems/overhead/OverheadInstall.h"

#include "engine/scene/ComponentRegistry.h"
#include "mapitems/overhead/BaseItemAutoProducterUIScript.h"
#include "mapitems/overhead/BaseItemCollectNotificationUIScript.h"
#include "mapitems/overhead/BaseItemProductUIScript.h"
#include "mapitems/overhead/BaseItemTimerScript.h"
#include "mapitems/overhead/OverheadMarks.h"
#include "mapitems/overhead/UIScript.h"

namespace overhead {

void RegisterComponents() {
  using engine::ComponentRegistry;
  // The name is a literal written beside the type, so renaming a class does not change its key,
  // and templates that use the old name must be kept in step by hand. A new widget type needs its
  // own line here.
  ComponentRegistry::Register<UIScript>("UIScript");
  ComponentRegistry::Register<BaseItemTimerScript>("BaseItemTimerScript");
  ComponentRegistry::Register<BaseItemAutoProducterUIScript>("BaseItemAutoProducterUIScript");
  ComponentRegistry::Register<BaseItemCollectNotificationUIScript>("BaseItemCollectNotificationUIScript");
  ComponentRegistry::Register<BaseItemProductUIScript>("BaseItemProductUIScript");
  ComponentRegistry::Register<BaseItemOverUI>("BaseItemOverUI");
  ComponentRegistry::Register<BaseItemPointTipsUI>("BaseItemPointTipsUI");
}


}  // namespace overhead
