/*
 * Builds the asset objects and answers lookups on them. Each asset takes an id from one
 * process-wide counter, and shaders share one mutex-guarded table. A manifest is made in two
 * steps: Parse checks and filters the JSON entries, then the constructor indexes them by name, and
 * the dependency queries go through that index. Template JSON is kept as text until it is first
 * asked for. Lookups that find nothing return a fallback or an empty value instead of failing.
 */
#include "engine/resources/Asset.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "engine/resources/SafePath.h"

namespace engine {

namespace {
// Atomic, so that assets constructed on different threads still get distinct ids; counting from 1
// leaves 0 free.
std::atomic<int> g_nextInstanceId{1};
}

Asset::Asset(std::string name) : name_(std::move(name)), instanceId_(g_nextInstanceId.fetch_add(1)) {}

TextAsset::TextAsset(std::string name, std::vector<std::uint8_t> bytes)
    : Asset(std::move(name)), bytes_(std::move(bytes)) {}

// The mark is dropped only from the returned copy; bytes() still includes it.
std::string TextAsset::text() const {
  return std::string(utf8::StripBom({reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}));
}

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> encoded)
    : Asset(std::move(name)), width_(width), height_(height), encoded_(std::move(encoded)) {}

// A pixelsPerUnit of zero, below zero or NaN fails the > 0 test and becomes 100, so code dividing
// by it never meets zero.
Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, SpriteRect rect,
               std::array<float, 2> pivot, float pixelsPerUnit)
    : Asset(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

// An unknown name creates the shader, so the result is never null. The lock spans both the search
// and the insertion; otherwise two threads asking for the same new name could each get a different
// object. The table holds a reference, which keeps every shader it lists alive.
std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::lock_guard lock(mutex);
  auto it = shaders.find(name);
  if (it != shaders.end()) return it->second;
  auto shader = std::make_shared<Shader>(std::string(name));
  shaders.emplace(std::string(name), shader);
  return shader;
}

Material::Material(std::string name, std::shared_ptr<Shader> shader)
    : Asset(std::move(name)), shader_(std::move(shader)) {}

// The copy shares the shader object but owns its property map, so later changes to one material do
// not show in the other. It is a new asset with its own instance id.
std::shared_ptr<Material> Material::CopyOf(const Material& source) {
  auto m = std::make_shared<Material>(source.name(), source.shader());
  m->CopyPropertiesFromMaterial(source);
  return m;
}

bool Material::HasProperty(std::string_view name) const { return properties_.find(name) != properties_.end(); }

// A name holds one value of one type: setting a float over a texture name replaces the texture.
void Material::SetFloat(std::string_view name, float v) { properties_[std::string(name)] = v; }

// The fallback also covers a property stored as another type; nothing is converted. After
// SetVector on a name, GetFloat on that name returns the fallback.
float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

void Material::SetVector(std::string_view name, std::array<float, 4> v) { properties_[std::string(name)] = v; }

std::array<float, 4> Material::GetVector(std::string_view name, std::array<float, 4> fallback) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return fallback;
  if (auto* v = std::get_if<std::array<float, 4>>(&it->second)) return *v;
  return fallback;
}

void Material::SetTexture(std::string_view name, std::string textureName) {
  properties_[std::string(name)] = std::move(textureName);
}

// Empty can mean a missing property, one of another type, or a stored empty name; HasProperty
// tells the first case apart.
std::string Material::GetTexture(std::string_view name) const {
  auto it = properties_.find(name);
  if (it == properties_.end()) return {};
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return {};
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  properties_ = other.properties_;
  renderQueue_ = other.renderQueue_;
}

ShaderVariantCollection::ShaderVariantCollection(std::string name, std::vector<std::string> shaders)
    : Asset(std::move(name)), shaders_(std::move(shaders)) {}

TemplateAsset::TemplateAsset(std::string name, std::string json, std::string sourceName)
    : Asset(std::move(name)), json_(std::move(json)), sourceName_(std::move(sourceName)) {
  // Must read the member through this->name(), because the parameter of the same name has already
  // been moved from.
  if (sourceName_.empty()) sourceName_ = this->name();
}

// The flag is set before parsing, so a failed parse is remembered too and later calls return the
// same invalid template without trying again.
const ObjectTemplate& TemplateAsset::Template() const {
  if (!parseDone_) {
    parseDone_ = true;
    parsed_ = ObjectTemplate::FromJsonText(json_, sourceName_);
  }
  return parsed_;
}

AssetBundleManifest::AssetBundleManifest(std::string name, std::vector<Entry> entries)
    : Asset(std::move(name)), entries_(std::move(entries)) {
  // The index stores positions in entries_, so that list must keep its order after construction.
  // emplace leaves an existing key alone, so the first of two equal names is the one found.
  for (std::size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].name, i);
}

// A fault in the document as a whole gives null, while a fault in one entry or dependency costs
// only that item and the rest still loads.
std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string name, std::string_view json,
                                                                std::string* error) {
  auto fail = [&](std::string why) -> std::shared_ptr<AssetBundleManifest> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
  if (doc.is_discarded()) return fail("the manifest is not valid JSON");
  if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
    return fail("the manifest has no \"bundles\" list");
  std::vector<Entry> entries;
  std::set<std::string, std::less<>> seen;
  for (const auto& item : doc["bundles"]) {
    if (!item.is_object() || !item.contains("name") || !item["name"].is_string()) {
      Debug::LogError("AssetBundleManifest: an entry without a name is skipped");
      continue;
    }
    Entry e;
    e.name = item["name"].get<std::string>();
    if (!IsSafeRelativeName(e.name)) {
      Debug::LogError("AssetBundleManifest: unsafe bundle name skipped: " + e.name);
      continue;
    }
    // The name is claimed before the other fields are read, so a repeated entry is dropped whole
    // and its dependencies are not merged into the first.
    if (!seen.insert(e.name).second) {
      Debug::LogError("AssetBundleManifest: bundle listed twice, the first entry is kept: " + e.name);
      continue;
    }
    if (item.contains("variant") && item["variant"].is_string()) e.variant = item["variant"].get<std::string>();
    if (item.contains("dependencies") && item["dependencies"].is_array()) {
      for (const auto& d : item["dependencies"]) {
        if (!d.is_string()) continue;
        auto dep = d.get<std::string>();
        if (!IsSafeRelativeName(dep)) {
          Debug::LogError("AssetBundleManifest: unsafe dependency of " + e.name + " skipped: " + dep);
          continue;
        }
        if (dep == e.name) continue;
        if (std::find(e.dependencies.begin(), e.dependencies.end(), dep) == e.dependencies.end())
          e.dependencies.push_back(std::move(dep));
      }
    }
    entries.push_back(std::move(e));
  }
  return std::make_shared<AssetBundleManifest>(std::move(name), std::move(entries));
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& e : entries_) out.push_back(e.name);
  return out;
}

std::vector<std::string> AssetBundleManifest::GetAllBundlesWithVariant() const {
  std::vector<std::string> out;
  for (const auto& e : entries_) {
    if (!e.variant.empty()) out.push_back(e.name);
  }
  return out;
}

// An unknown bundle and one without dependencies both give an empty list.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  auto it = index_.find(bundle);
  if (it == index_.end()) return {};
  return entries_[it->second].dependencies;
}

// If A needs B, and B needs C and A, the stack starts as B. Popping B pushes C and A; A is the
// bundle asked about and is passed over, then C is recorded. The result is B and C, in the order
// the manifest lists them.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  auto it = index_.find(bundle);
  if (it == index_.end()) return {};
  // Walk the graph once (cycles end at visited nodes), then list in manifest order;
  // names that the manifest does not describe come last, by name.
  std::set<std::string, std::less<>> found;
  std::vector<std::string> unknown;
  std::vector<std::string> stack = entries_[it->second].dependencies;
  while (!stack.empty()) {
    std::string next = std::move(stack.back());
    stack.pop_back();
    // Recording the name before its dependencies are pushed is what ends cycles. It also keeps a
    // name missing from the index from being added to unknown twice.
    if (next == bundle || !found.insert(next).second) continue;
    auto dep = index_.find(next);
    if (dep == index_.end()) {
      unknown.push_back(next);
      continue;
    }
    for (const auto& d : entries_[dep->second].dependencies) stack.push_back(d);
  }
  std::vector<std::string> out;
  // Going through entries_ rather than found gives manifest order, however the walk ran. Unknown
  // names match no entry here, so they are appended separately.
  for (const auto& e : entries_) {
    if (found.count(e.name)) out.push_back(e.name);
  }
  std::sort(unknown.begin(), unknown.end());
  for (auto& u : unknown) out.push_back(std::move(u));
  return out;
}

}  // namespace engine
