/*
 * Hides an object by shrinking or shifting it and shows it by the inverse step. No flag is stored:
 * the setters read the shown state back from the local scale or position, so hiding an object that
 * already reads as hidden leaves it alone.
 */
#include "framework/core/SceneObjectExtensions.h"

#include <cmath>

bool SceneObjectExtensions::activeScaleInHierarchy(const engine::SceneObject& obj) {
  const engine::Vector3 s = obj.GetTransform().localScale();
  return s.x > ShownScaleThreshold || s.y > ShownScaleThreshold;
}

bool SceneObjectExtensions::activePosInHierarchy(const engine::SceneObject& obj) {
  const engine::Vector3 p = obj.GetTransform().localPosition();
  return std::fabs(p.x) < ShownPositionBound && std::fabs(p.y) < ShownPositionBound;
}

void SceneObjectExtensions::SetActiveScale(engine::SceneObject& obj, bool isActive) {
  engine::Transform& t = obj.GetTransform();
  if (isActive) {
    if (!obj.ActiveSelf()) obj.SetActive(true);
    // Scale 1 is hidden as 0.00001, under the 0.001 threshold, and multiplies back to about 1.
    if (!activeScaleInHierarchy(obj)) t.SetLocalScale(t.localScale() * HideScaleFactor);
  } else if (activeScaleInHierarchy(obj)) {
    t.SetLocalScale(t.localScale() / HideScaleFactor);
  }
}

void SceneObjectExtensions::SetActiveScaleIncludeHideHierarchy(engine::SceneObject& obj, bool isActive) {
  if (!obj.ActiveInHierarchy()) obj.SetActive(true);
  SetActiveScale(obj, isActive);
}

void SceneObjectExtensions::SetActivePos(engine::SceneObject& obj, bool isActive) {
  engine::Transform& t = obj.GetTransform();
  const engine::Vector3 offset(HideOffsetX, HideOffsetY, 0);
  if (isActive) {
    if (!obj.ActiveSelf()) obj.SetActive(true);
    if (!activePosInHierarchy(obj)) t.SetLocalPosition(t.localPosition() - offset);
  } else if (activePosInHierarchy(obj)) {
    // Position (100, 50) becomes (20100, 20050), outside the bound on both axes.
    t.SetLocalPosition(t.localPosition() + offset);
  }
}
