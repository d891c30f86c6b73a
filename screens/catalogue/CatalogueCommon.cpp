/*
 * Gives the catalogue screens thin wrappers over the UI manager, tip system, reward tool and
 * widget geometry. Each call looks its target up afresh, so nothing is cached here, and a missing
 * manager makes IsOpen false and Close do nothing.
 */
#include "screens/catalogue/CatalogueCommon.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/WidgetSystem.h"
#include "framework/core/Tips.h"
#include "platform/audio/WAudioManager.h"
#include "tables/CSVTips_info.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/manager/UIManager.h"

namespace catalogue {

// The start point is captured by value, so the callback can run after the caller's widget is gone.
// It returns false when no reward tool exists, which tells the action that the gains were not
// handed over.
actions::Deliver FlyFrom(engine::Vector3 from) {
  return [from](IntDict& gains) {
    UIRewardTool* tool = UIRewardTool::HasInstance() ? UIRewardTool::Instance() : nullptr;
    if (!tool) return false;
    tool->FlyRewardIcon(true, from, &gains);
    return true;
  };
}

void Click() {
  if (hooks.playSound.IsSet())
    hooks.playSound(kClickSound);
  else
    WAudioManager::Instance().PostEvent(true, kClickSound, false);
}

// An id without a table row shows as its number.
void Tip(int id, const std::string& item) {
  auto row = CSVTips_info::GetTips_info(id);
  std::string text = row ? row->msg : std::to_string(id);
  ZVK::Tips::Show(id, item.empty() ? text : ZVK::Tips::NameItem(text, item));
}

void SetScale(engine::SceneObject* obj, float s) {
  if (obj) obj->GetTransform().SetLocalScale({s, s, s});
}

bool IsOpen(int uiId) {
  UIManager* m = UIManager::Find();
  return m && m->IsHasUI(uiId);
}

void Close(int uiId) {
  if (UIManager* m = UIManager::Find()) m->CloseUI(uiId);
}

std::string ScreenPointJson(engine::SceneObject* obj) {
  if (!obj || !obj->ActiveInHierarchy()) return "null";
  const engine::RectTransform* rt = obj->GetTransform().AsRect();
  if (!rt) return "null";
  const engine::Rect r = engine::WidgetSystem::ScreenRect(*rt);
  // Below one pixel counts as hidden, because SetScale can shrink a widget while it stays active.
  if (r.width < 1 || r.height < 1) return "null";  // scaled to nothing: not there to tap
  return "[" + std::to_string(static_cast<int>(r.x + r.width / 2)) + "," +
         std::to_string(static_cast<int>(r.y + r.height / 2)) + "]";
}

}  // namespace catalogue
