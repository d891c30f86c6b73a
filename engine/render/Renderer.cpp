/*
 * Keeps the list of enabled renderers and resolves what each one draws with. OnEnable and
 * OnDisable maintain two structures together: a flat list indexed by listIndex_, and a chain per
 * scene object linked through nextOnObject_. A move or layer change walks the object's chain and
 * only sets moved_; RefreshView later does the work of reading the layer and bounds again. The
 * Resolve methods merge property block, material and defaults into the texture, tint and tiling of
 * a draw.
 */
#include "engine/render/Renderer.h"

#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/device/Log.h"
#include "engine/render/MaterialTextures.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/MoveWatch.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {
// For each listed renderer r, List()[r->listIndex_] is r; an index of -1 means not listed.
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
std::uint64_t listChanges = 0;

// The listed renderers of each object, so a move reaches them without a search.
// Never destroyed: renderers of a world held in a static leave it at exit.
std::unordered_map<const SceneObject*, Renderer*>& OnObject() {
  static auto* map = new std::unordered_map<const SceneObject*, Renderer*>();
  return *map;
}

void LogOnce(const std::string& line) {
  static std::set<std::string> seen;
  if (seen.insert(line).second) Log(LogLevel::Warning, line);
}
}  // namespace

// A renderer destroyed while listed would leave dangling pointers in the list and its object's
// chain. Called from a destructor, OnDisable is Renderer's own version, not an override further
// down.
Renderer::~Renderer() {
  if (listIndex_ >= 0) OnDisable();
}

void Renderer::SetSortingLayerName(std::string_view name) {
  int index = SortingLayers::IndexOf(name);
  if (index < 0) {
    LogOnce("Renderer: unknown sorting layer \"" + std::string(name) + "\"; drawn on Default");
    index = 0;
  }
  // The unknown name is kept as given, while the index that sorting uses is 0.
  sortingLayerName_ = std::string(name);
  sortingLayer_ = index;
}

std::shared_ptr<Material> Renderer::material() {
  // A count above 1 means someone else holds this material and would see the edits, so a copy
  // takes its place here. A sole owner gets its material back uncopied.
  if (material_ && material_.use_count() > 1) material_ = Material::CopyOf(*material_);
  if (!material_) material_ = std::make_shared<Material>("Sprites-Default", Shader::Find("Sprites/Default"));
  return material_;
}

void Renderer::OnEnable() {
  RenderSystem::EnsureInstalled();
  // Function statics, so the hooks are installed once for all renderers, by the first one enabled.
  static const HookToken moved = MoveWatch::moved().Install(&Renderer::ObjectMoved);
  static const HookToken layer = MoveWatch::layerChanged().Install(&Renderer::ObjectMoved);
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
  ++listChanges;
  // A reference into the map: a new object starts with null, and this renderer becomes the head of
  // the chain.
  Renderer*& first = OnObject()[&GetSceneObject()];
  nextOnObject_ = first;
  first = this;
  moved_ = true;  // moves while unlisted went unheard
}

void Renderer::OnDisable() {
  if (listIndex_ < 0) return;
  auto& list = List();
  // Swap-remove keeps disabling cheap; Enabled() order is only "order of enabling" until one leaves.
  Renderer* last = list.back();
  // With A, B, C, D listed and B leaving, D moves to slot 1 and the list is A, D, C. The last one
  // may be this renderer itself, so listIndex_ becomes -1 only after last->listIndex_ is written.
  list[listIndex_] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  listIndex_ = -1;
  ++listChanges;
  auto& onObject = OnObject();
  if (auto it = onObject.find(&GetSceneObject()); it != onObject.end()) {
    // link points at the pointer that leads to a renderer, so the head and a middle link are
    // removed the same way.
    Renderer** link = &it->second;
    while (*link && *link != this) link = &(*link)->nextOnObject_;
    if (*link) *link = nextOnObject_;
    // An entry left empty would outlive its object under a stale address.
    if (!it->second) onObject.erase(it);
  }
  nextOnObject_ = nullptr;
}

std::span<Renderer* const> Renderer::Enabled() { return List(); }
std::uint64_t Renderer::ListChanges() { return listChanges; }

void Renderer::ObjectMoved(SceneObject& object) {
  auto& onObject = OnObject();
  if (auto it = onObject.find(&object); it != onObject.end())
    for (Renderer* r = it->second; r; r = r->nextOnObject_) r->moved_ = true;
}

// Cheap when nothing changed. A renderer that does not cull to the view gets its layer refreshed,
// but its viewBounds_ are not updated.
void Renderer::RefreshView() {
  if (moved_) {
    viewLayer_ = GetSceneObject().Layer();
    GetTransform().localToWorldMatrix();  // reading it makes the next move heard
    boundsKept_ = false;
    moved_ = false;
  }
  // ShapeChanged runs every time: it records the shape for the next call.
  if (!cullsToView_) return;
  if (ShapeChanged() || !boundsKept_) {
    viewBounds_ = bounds();
    boundsKept_ = true;
  }
}

// Absent fields keep their current values. The material is read before the tiling, because
// material() may copy it and the scale must land on the new one.
void Renderer::ReadFields(const FieldReader& fields) {
  if (fields.Has("sortingLayerName")) SetSortingLayerName(fields.GetString("sortingLayerName"));
  sortingOrder = fields.GetInt("sortingOrder", sortingOrder);
  if (fields.Has("material")) {
    const std::string name = fields.GetString("material");
    auto m = Resources::Load<Material>(name);
    if (!m) LogOnce("Renderer: material \"" + name + "\" not found; drawn with the sprite material");
    // Null after a failed load, which also drops the previous material.
    material_ = m;
  }
  // Tiling of the main texture on this renderer's own material (a frame sheet shows one cell).
  if (fields.Has("mainTextureScale")) {
    const Vector2 scale = fields.GetVector2("mainTextureScale", {1, 1});
    SetTextureScale(*material(), "_MainTex", scale);
  }
}

DrawState Renderer::BaseState(const DrawPass& pass, Vector3 worldCenter) const {
  DrawState s;
  s.sortingLayer = sortingLayer_;
  s.sortingOrder = sortingOrder;
  s.depth = pass.DepthOf(worldCenter);
  s.source = this;
  s.receiveShadows = receiveShadows;
  if (material_) {
    // A negative queue leaves the default of DrawState in place.
    if (material_->renderQueue() >= 0) s.renderQueue = material_->renderQueue();
    s.shader = material_->shader().get();
  }
  return s;
}

TextureBinding ResolveTextureName(std::string_view name) {
  TextureBinding b;
  if (name.empty()) return b;
  // Tried before the resources and looked up on each call, so a render texture's name is never
  // cached.
  if (auto rt = RenderTexture::FindByName(name)) {
    b.target = rt.get();
    return b;
  }
  // The draw list holds plain pointers until the frame is drawn: a texture named by a
  // material stays loaded here (until the engine resets) rather than die with this call.
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> loaded;
  static const bool reset = (Runtime::AddResetHook([] { loaded.clear(); }, 200), true);
  (void)reset;
  if (auto it = loaded.find(name); it != loaded.end()) {
    b.image = it->second.get();
    return b;
  }
  if (auto tex = Resources::Load<Texture2D>(name)) {
    b.image = tex.get();
    loaded.emplace(std::string(name), std::move(tex));
    return b;
  }
  // The failure is not remembered: the next call tries to load again, but the warning appears
  // once.
  LogOnce("Renderer: texture \"" + std::string(name) + "\" not found; drawn as the placeholder");
  b.missing = true;
  return b;
}

// The block wins, render texture before image. The material's texture is read only if the fallback
// is none, so a fallback that names a texture beats the material.
TextureBinding Renderer::ResolveMainTexture(const TextureBinding& fallback) const {
  if (const auto* rt = block_.GetRenderTexture("_MainTex")) {
    TextureBinding b;
    b.target = rt->get();
    return b;
  }
  if (const auto* img = block_.GetImage("_MainTex")) {
    TextureBinding b;
    b.image = img->get();
    return b;
  }
  if (fallback.IsNone() && material_ && material_->HasProperty("_MainTex"))
    return ResolveTextureName(material_->GetTexture("_MainTex"));
  return fallback;
}

// The block's colour replaces the material's, it does not multiply it: red in the material and
// blue in the block give blue.
Color Renderer::ResolveTint() const {
  Color c = Color::white();
  if (material_ && material_->HasProperty("_Color")) {
    auto v = material_->GetVector("_Color", {1, 1, 1, 1});
    c = {v[0], v[1], v[2], v[3]};
  }
  if (block_.HasProperty("_Color")) c = block_.GetColor("_Color");
  return c;
}

// Replaced as a whole too. With (0.5, 0.5, 0.5, 0), uv (1, 1) becomes (1, 0.5), the right half of
// the lower row.
Vector4 Renderer::ResolveMainTextureST() const {
  Vector4 st{1, 1, 0, 0};
  if (material_ && material_->HasProperty("_MainTex_ST")) {
    auto v = material_->GetVector("_MainTex_ST", {1, 1, 0, 0});
    st = {v[0], v[1], v[2], v[3]};
  }
  if (block_.HasProperty("_MainTex_ST")) st = block_.GetVector("_MainTex_ST");
  return st;
}

}  // namespace engine
