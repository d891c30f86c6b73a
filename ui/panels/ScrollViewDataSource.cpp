/*
 * Lets the list measure, place and switch a cell through its root object. Size and position go
 * through the root's rect transform; without one, reads give zero and writes do nothing.
 */
#include "ui/panels/ScrollViewDataSource.h"

#include "engine/scene/FieldReader.h"

float ScrollViewDataItem::Height() const {
  engine::RectTransform* rt = RootObject()->GetRectTransform();
  return rt ? rt->rect().height : 0;
}

engine::Vector2 ScrollViewDataItem::AnchoredPos() const {
  engine::RectTransform* rt = RootObject()->GetRectTransform();
  return rt ? rt->anchoredPosition() : engine::Vector2{};
}

void ScrollViewDataItem::SetAnchoredPos(engine::Vector2 p) {
  if (engine::RectTransform* rt = RootObject()->GetRectTransform()) rt->SetAnchoredPosition(p);
}

void ScrollViewDataItem::Show() {
  engine::SceneObject* o = RootObject();
  // SetActive is called just for a real change, so showing a shown cell does nothing.
  if (!o->ActiveSelf()) o->SetActive(true);
}

void ScrollViewDataItem::Hide() {
  engine::SceneObject* o = RootObject();
  if (o->ActiveSelf()) o->SetActive(false);
}

void ScrollViewDataItem::ReadFields(const engine::FieldReader& fields) {
  // An absent field leaves the present root as it is.
  if (fields.Has("root")) root = engine::Ref<engine::SceneObject>(fields.GetNode("root"));
  lineSpace_ = fields.GetFloat("LineSpace", lineSpace_);
}
