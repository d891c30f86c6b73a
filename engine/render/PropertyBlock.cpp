/*
 * Keeps overrides in a flat list searched by exact name. Setters go through Slot, which adds an
 * entry for a new name; getters go through Find, which leaves the list alone. Floats, colours and
 * vectors share one four-part value, so a colour read with GetFloat gives its red.
 */
#include "engine/render/PropertyBlock.h"

#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"

namespace engine {

// The reference points into entries_, so use it before another entry is added or the block is
// cleared.
PropertyBlock::Entry& PropertyBlock::Slot(std::string_view name) {
  for (auto& e : entries_)
    if (e.name == name) return e;
  entries_.push_back({std::string(name), {}, nullptr, nullptr});
  return entries_.back();
}

const PropertyBlock::Entry* PropertyBlock::Find(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

void PropertyBlock::SetFloat(std::string_view name, float v) { Slot(name).value = {v, 0, 0, 0}; }
void PropertyBlock::SetColor(std::string_view name, Color c) { Slot(name).value = {c.r, c.g, c.b, c.a}; }
void PropertyBlock::SetVector(std::string_view name, Vector4 v) { Slot(name).value = v; }
void PropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture) {
  Entry& e = Slot(name);
  e.image = std::move(texture);
  // An entry holds one kind of texture at a time: the last one set wins.
  e.target = nullptr;
}
void PropertyBlock::SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
  Entry& e = Slot(name);
  e.target = std::move(texture);
  e.image = nullptr;
}

bool PropertyBlock::HasProperty(std::string_view name) const { return Find(name) != nullptr; }
float PropertyBlock::GetFloat(std::string_view name, float fallback) const {
  const Entry* e = Find(name);
  // The fallback is for missing names only; an entry made by SetTexture returns its stored value.
  return e ? e->value.x : fallback;
}
Color PropertyBlock::GetColor(std::string_view name, Color fallback) const {
  const Entry* e = Find(name);
  return e ? Color{e->value.x, e->value.y, e->value.z, e->value.w} : fallback;
}
Vector4 PropertyBlock::GetVector(std::string_view name, Vector4 fallback) const {
  const Entry* e = Find(name);
  return e ? e->value : fallback;
}
const std::shared_ptr<Texture2D>* PropertyBlock::GetImage(std::string_view name) const {
  const Entry* e = Find(name);
  // Points at the block's own shared_ptr, so do not keep it across changes to the block.
  return e && e->image ? &e->image : nullptr;
}
const std::shared_ptr<RenderTexture>* PropertyBlock::GetRenderTexture(std::string_view name) const {
  const Entry* e = Find(name);
  return e && e->target ? &e->target : nullptr;
}

}  // namespace engine
