/*
 * Turns JSON node trees into live scene objects in two stages. TemplateData::Parse checks the
 * whole tree and stores it as NodeDesc records, so one malformed node rejects the file before any
 * object exists. Build then creates the objects with their roots held, fills in component fields,
 * and releases the roots to start their lifecycle. Scene loads and Instantiate share this path and
 * differ in how many roots they allow and how paths to objects are resolved. The parsed data is
 * only read by Build, so one template can be instantiated many times.
 */
#include "engine/scene/Template.h"

#include <fstream>
#include <sstream>

#include "engine/core/ProjectSettings.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateData.h"
#include "engine/scene/World.h"

namespace engine {

using json = nlohmann::json;

namespace detail {
namespace {

// Thrown inside the parse helpers and caught in TemplateData::Parse, which adds the source name
// and logs it.
struct ParseError {
  std::string message;
};

// The buffer must have room for maxN floats. On failure it may be partly written, so callers
// discard it; on success, entries past the array's length keep the caller's values.
bool ReadFloats(const json& v, float* out, std::size_t minN, std::size_t maxN) {
  if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}

// A missing key gives the fallback, but a key with a malformed value is an error and does not fall
// back.
Vector2 Vec2(const json& obj, const char* key, Vector2 fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  float f[2] = {0, 0};
  if (!ReadFloats(*it, f, 2, 2)) throw ParseError{where + ": \"" + key + "\" must be [x, y]"};
  return {f[0], f[1]};
}

Vector3 Vec3(const json& obj, const char* key, Vector3 fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  float f[3] = {0, 0, 0};
  // Two numbers are enough: a position of [1, 2] becomes (1, 2, 0), with z from the zeroed buffer
  // and not from the fallback.
  if (!ReadFloats(*it, f, 2, 3)) throw ParseError{where + ": \"" + key + "\" must be [x, y, z]"};
  return {f[0], f[1], f[2]};
}

Quaternion Rot(const json& obj, const std::string& where) {
  auto it = obj.find("rotation");
  if (it == obj.end()) return Quaternion::identity();
  float f[4] = {0, 0, 0, 0};
  if (!ReadFloats(*it, f, 3, 4)) throw ParseError{where + ": \"rotation\" must be Euler [x, y, z] or [x, y, z, w]"};
  // The length of the list decides its meaning: three numbers are Euler angles, four are
  // quaternion components, which are normalized because hand-written values rarely have unit
  // length.
  if (it->size() == 3) return Quaternion::Euler(f[0], f[1], f[2]);
  return Quaternion::Normalize({f[0], f[1], f[2], f[3]});
}

// Checks one node and its subtree, throwing ParseError at the first problem. The path of names
// built up in where, such as "Panel/Button", goes into the messages so that the node can be found
// in the file.
NodeDesc ParseNode(const json& j, const std::string& parentPath, int depth) {
  // Bounds the recursion, so a deeply nested file gives an error instead of exhausting the stack.
  // Roots have depth 0.
  if (depth > 256) throw ParseError{parentPath + ": nodes nested too deep"};
  if (!j.is_object()) throw ParseError{(parentPath.empty() ? std::string("node") : parentPath) + ": a node must be an object"};
  NodeDesc n;
  auto name = j.find("name");
  if (name == j.end() || !name->is_string()) throw ParseError{parentPath + ": a node needs a \"name\" text"};
  n.name = name->get<std::string>();
  const std::string where = parentPath.empty() ? n.name : parentPath + "/" + n.name;

  if (auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) throw ParseError{where + ": \"active\" must be true or false"};
    n.active = it->get<bool>();
  }
  if (auto it = j.find("layer"); it != j.end()) {
    if (it->is_number_integer()) {
      n.layer = it->get<int>();
    } else if (it->is_string()) {
      n.layer = LayerMask::NameToLayer(it->get<std::string>());
    } else {
      // A value of any other type becomes -1, so the single range check below rejects it along
      // with numbers outside 0 to 31.
      n.layer = -1;
    }
    if (n.layer < 0 || n.layer > 31) throw ParseError{where + ": unknown layer " + it->dump()};
  }
  if (auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) throw ParseError{where + ": \"tag\" must be a text"};
    n.tag = it->get<std::string>();
  }
  auto tr = j.find("transform");
  auto rc = j.find("rect");
  if (tr != j.end() && rc != j.end()) throw ParseError{where + ": a node has \"transform\" or \"rect\", not both"};
  if (tr != j.end()) {
    if (!tr->is_object()) throw ParseError{where + ": \"transform\" must be an object"};
    n.position = Vec3(*tr, "position", {}, where);
    n.rotation = Rot(*tr, where);
    n.scale = Vec3(*tr, "scale", Vector3::one(), where);
  } else if (rc != j.end()) {
    if (!rc->is_object()) throw ParseError{where + ": \"rect\" must be an object"};
    n.rect = true;
    // Keys left out keep the defaults that NodeDesc already holds.
    n.anchorMin = Vec2(*rc, "anchorMin", n.anchorMin, where);
    n.anchorMax = Vec2(*rc, "anchorMax", n.anchorMax, where);
    n.pivot = Vec2(*rc, "pivot", n.pivot, where);
    n.anchoredPosition = Vec2(*rc, "anchoredPosition", {}, where);
    n.sizeDelta = Vec2(*rc, "sizeDelta", n.sizeDelta, where);
    if (auto z = rc->find("z"); z != rc->end()) {
      if (!z->is_number()) throw ParseError{where + ": \"z\" must be a number"};
      // Depth has no place in the two-number anchored position, so it is kept in position.z, from
      // where BuildNode joins it to x and y again.
      n.position.z = z->get<float>();
    }
    n.rotation = Rot(*rc, where);
    n.scale = Vec3(*rc, "scale", Vector3::one(), where);
  }
  if (auto it = j.find("components"); it != j.end()) {
    if (!it->is_array()) throw ParseError{where + ": \"components\" must be a list"};
    for (const json& c : *it) {
      if (!c.is_object()) throw ParseError{where + ": a component must be an object"};
      auto type = c.find("type");
      if (type == c.end() || !type->is_string()) throw ParseError{where + ": a component needs a \"type\" text"};
      ComponentDesc desc;
      desc.type = type->get<std::string>();
      if (auto en = c.find("enabled"); en != c.end()) {
        if (!en->is_boolean()) throw ParseError{where + ": \"enabled\" must be true or false"};
        desc.enabled = en->get<bool>();
      }
      // Points into the JSON document and copies nothing. The document must therefore stay in
      // place, unchanged, for as long as the descriptions are used; TemplateData holds both.
      desc.fields = &c;
      n.components.push_back(std::move(desc));
    }
  }
  if (auto it = j.find("children"); it != j.end()) {
    if (!it->is_array()) throw ParseError{where + ": \"children\" must be a list"};
    for (const json& c : *it) n.children.push_back(ParseNode(c, where, depth + 1));
  }
  return n;
}

// A component whose fields are still to be read, with its place in the tree for messages. desc
// points into the NodeDesc tree, which must outlive the list.
struct Built {
  Component* component;
  const ComponentDesc* desc;
  std::string where;
};

// Creates a node, its components and then its children, and appends each component to built
// without reading its fields. Build does that later, when the objects that the fields may refer to
// all exist.
SceneObject* BuildNode(const NodeDesc& n, Transform* parent, bool held, const std::string& source,
                       const std::string& parentPath, std::vector<Built>& built) {
  auto& world = World::Get();
  SceneObject* o = world.NewObject(n.name, n.rect, parent, held);
  const std::string where = parentPath.empty() ? n.name : parentPath + "/" + n.name;
  o->SetTag(n.tag);
  o->SetLayer(n.layer);
  Transform& t = o->GetTransform();
  if (RectTransform* r = t.AsRect()) {
    r->SetAnchorMin(n.anchorMin);
    r->SetAnchorMax(n.anchorMax);
    r->SetPivot(n.pivot);
    r->SetSizeDelta(n.sizeDelta);
    r->SetAnchoredPosition3D({n.anchoredPosition.x, n.anchoredPosition.y, n.position.z});
  } else {
    t.SetLocalPosition(n.position);
  }
  t.SetLocalRotation(n.rotation);
  t.SetLocalScale(n.scale);
  // Inactive nodes stay out of the lifecycle; the root's hold covers the rest.
  if (!n.active) o->SetActive(false);
  for (const ComponentDesc& desc : n.components) {
    const auto* entry = ComponentRegistry::Lookup(desc.type);
    if (!entry) {
      Log(LogLevel::Error, "Unknown component type \"" + desc.type + "\" at " + where + " in " + source);
      // A component that is unknown or cannot be created is logged and left out; the node, its
      // other components and its children are still built.
      continue;
    }
    std::unique_ptr<Component> c;
    try {
      c = entry->factory();
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "Cannot create \"" + desc.type + "\" at " + where + ": " + e.what());
    }
    if (!c) continue;
    c->SetEnabled(desc.enabled);  // not attached yet: no hooks run
    Component* raw = c.get();
    world.AttachNew(*o, std::move(c), entry->hooks);
    built.push_back({raw, &desc, where});
  }
  // Children pass false for held, since they sit below a root that Build created with the hold on.
  for (const NodeDesc& child : n.children) BuildNode(child, &t, false, source, where, built);
  return o;
}

}  // namespace

std::shared_ptr<TemplateData> TemplateData::Parse(std::string_view text, std::string source, bool scene) {
  auto data = std::make_shared<TemplateData>();
  data->source = std::move(source);
  // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
  // next. The document is stored in data before any node is parsed, because component descriptions
  // keep pointers into it.
  data->json = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (data->json.is_discarded()) {
    Log(LogLevel::Error, "Broken JSON in " + data->source);
    return nullptr;
  }
  try {
    if (scene) {
      // A scene may be a bare array or an object with an "objects" list. Both end up as one
      // pointer to the array, without a copy.
      const nlohmann::json* list = &data->json;
      if (data->json.is_object()) {
        auto it = data->json.find("objects");
        if (it == data->json.end()) throw ParseError{"a scene needs an \"objects\" list"};
        list = &*it;
      }
      if (!list->is_array()) throw ParseError{"a scene's objects must be a list"};
      for (const nlohmann::json& node : *list) data->roots.push_back(ParseNode(node, "", 0));
    } else {
      data->roots.push_back(ParseNode(data->json, "", 0));
    }
  } catch (const ParseError& e) {
    Log(LogLevel::Error, "Bad node tree in " + data->source + ": " + e.message);
    // Roots parsed before the error are dropped with data, so callers get a complete tree or null.
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    Log(LogLevel::Error, "Bad node tree in " + data->source + ": " + e.what());
    return nullptr;
  }
  return data;
}

// In a template, paths start below the single root, and an empty path means the root itself. In a
// scene the first part names a root: "Canvas/Panel/Title" picks the root "Canvas" and looks for
// "Panel/Title" under it. The first live root with that name decides, even if the rest is not
// found there.
SceneObject* NodeResolver::Resolve(std::string_view path) const {
  if (tops_.empty()) return nullptr;
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!scene_) {
    if (path.empty()) return tops_.front();
    return tops_.front()->Find(path);
  }
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneObject* top : tops_)
    if (!top->IsDestroyed() && top->Name() == first) return rest.empty() ? top : top->Find(rest);
  return nullptr;
}

// Works in three passes over all roots: create, read fields, release. Fields can thus refer to
// nodes that come later in the file, and no held object starts its lifecycle before the fields of
// the whole set have been read.
std::vector<SceneObject*> Build(const TemplateData& data, Transform* parent, bool sceneMode) {
  World::Call call;
  std::vector<SceneObject*> tops;
  // Refs stand beside the raw pointers because releasing one root runs user code that may destroy
  // it or another one. The result is gathered from them afterwards, so it lists only survivors and
  // may be empty.
  std::vector<Ref<SceneObject>> refs;
  std::vector<Built> built;
  for (const NodeDesc& root : data.roots) {
    SceneObject* o = BuildNode(root, parent, true, data.source, "", built);
    tops.push_back(o);
    refs.emplace_back(o);
  }
  NodeResolver resolver(tops, sceneMode);
  for (Built& b : built) {
    if (!b.component->IsAlive()) continue;
    FieldReader reader(*b.desc->fields, &resolver, data.source + " at " + b.where + " (" + b.desc->type + ")");
    try {
      b.component->ReadFields(reader);
    } catch (const std::exception& e) {
      // A failed read does not remove the component; it stays attached with whatever values it had
      // at that point.
      Log(LogLevel::Error, "Cannot read the fields of \"" + b.desc->type + "\" at " + b.where + " in " +
                               data.source + ": " + e.what());
    }
  }
  for (auto& r : refs)
    if (SceneObject* o = r.Get()) World::Get().Release(*o);
  std::vector<SceneObject*> out;
  for (auto& r : refs)
    if (SceneObject* o = r.Get()) out.push_back(o);
  return out;
}

}  // namespace detail

ObjectTemplate ObjectTemplate::FromJsonText(std::string_view text, std::string sourceName) {
  ObjectTemplate t;
  t.data_ = detail::TemplateData::Parse(text, std::move(sourceName), false);
  return t;
}

ObjectTemplate ObjectTemplate::FromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log(LogLevel::Error, "Cannot read the template file " + path.string());
    return {};
  }
  std::ostringstream s;
  s << in.rdbuf();
  return FromJsonText(s.str(), path.string());
}

const std::string& ObjectTemplate::Name() const {
  // The result is a reference, so the empty case needs a string that outlives the call.
  static const std::string empty;
  return data_ && !data_->roots.empty() ? data_->roots.front().name : empty;
}

const std::string& ObjectTemplate::SourceName() const {
  static const std::string empty;
  return data_ ? data_->source : empty;
}

Ref<SceneObject> Instantiate(const ObjectTemplate& tmpl, Transform* parent) {
  if (!tmpl.data_) {
    Log(LogLevel::Error, "Instantiate of an invalid template");
    return {};
  }
  // A destroyed parent is treated like none, so the new object becomes a root instead of hanging
  // under a dead node.
  if (parent && parent->GetSceneObject().IsDestroyed()) parent = nullptr;
  auto tops = detail::Build(*tmpl.data_, parent, false);
  // Empty when the object was destroyed during its own release, for example by its Awake.
  return tops.empty() ? Ref<SceneObject>() : Ref<SceneObject>(tops.front());
}

}  // namespace engine
