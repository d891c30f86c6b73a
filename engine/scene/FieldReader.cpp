/*
 * Turns the JSON fields of one component into typed values. The getters share one path: Find
 * fetches the value, a missing key quietly gives the fallback or an empty result, and a value of
 * the wrong type is reported through Warn before the same result is returned. Node references go
 * through Resolve, which asks the resolver for the object at a path. Child and Children make
 * readers for nested objects that share the resolver and extend the context, so a warning tells
 * where in the file the value sits.
 */
#include "engine/scene/FieldReader.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/device/Log.h"
#include "engine/scene/TemplateData.h"

namespace engine {

using json = nlohmann::json;

// Keeps only the address of the JSON, so the document must outlive this reader and the readers
// made from it. The resolver may be null; node paths then resolve to nothing.
FieldReader::FieldReader(const json& fields, const detail::NodeResolver* resolver, std::string context)
    : json_(&fields), resolver_(resolver), context_(std::move(context)) {}

// The pointer leads into the document itself and is null for a missing key. An explicit null in
// the file is still found, so callers see it as a value.
const json* FieldReader::Find(std::string_view key) const {
  if (!json_->is_object()) return nullptr;
  auto it = json_->find(key);
  return it == json_->end() ? nullptr : &*it;
}

void FieldReader::Warn(std::string_view key, std::string_view expected) const {
  Log(LogLevel::Warning, "Field \"" + std::string(key) + "\" should be " + std::string(expected) + " in " + context_);
}

bool FieldReader::Has(std::string_view key) const { return Find(key) != nullptr; }

// True for a missing key as well as for an explicit null, whereas Has is true for the latter.
bool FieldReader::IsNull(std::string_view key) const {
  const json* v = Find(key);
  return !v || v->is_null();
}

// Accepts fractions and booleans too: 2.9 gives 2 and -2.9 gives -2, since the cast drops the
// fraction, and true gives 1. An explicit null counts as a wrong type and warns.
int FieldReader::GetInt(std::string_view key, int fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number_integer()) return static_cast<int>(v->get<std::int64_t>());
  if (v->is_number_float()) return static_cast<int>(v->get<double>());
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  Warn(key, "a number");
  return fallback;
}

// Unlike GetInt, this refuses booleans with a warning.
std::int64_t FieldReader::GetInt64(std::string_view key, std::int64_t fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number_integer()) return v->get<std::int64_t>();
  if (v->is_number_float()) return static_cast<std::int64_t>(v->get<double>());
  Warn(key, "a number");
  return fallback;
}

float FieldReader::GetFloat(std::string_view key, float fallback) const {
  return static_cast<float>(GetDouble(key, fallback));
}

double FieldReader::GetDouble(std::string_view key, double fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_number()) return v->get<double>();
  Warn(key, "a number");
  return fallback;
}

bool FieldReader::GetBool(std::string_view key, bool fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  // Whole numbers count as flags, so 0 is false and 2 is true; a fraction such as 1.0 is refused.
  if (v->is_number_integer()) return v->get<std::int64_t>() != 0;
  Warn(key, "true or false");
  return fallback;
}

std::string FieldReader::GetString(std::string_view key, std::string_view fallback) const {
  const json* v = Find(key);
  // Null stands for "not set" here and gives the fallback without a warning.
  if (!v || v->is_null()) return std::string(fallback);
  if (v->is_string()) return v->get<std::string>();
  Warn(key, "a text");
  return std::string(fallback);
}

namespace {
// Copies up to maxN numbers and leaves the rest of `out` untouched, so the caller's initial values
// serve as defaults for missing entries. On false, `out` may be partly written and must not be
// used.
bool Floats(const json* v, float* out, std::size_t maxN) {
  if (!v->is_array() || v->size() > maxN) return false;
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_number()) return false;
    out[i] = (*v)[i].get<float>();
  }
  return true;
}
}  // namespace

Vector2 FieldReader::GetVector2(std::string_view key, Vector2 fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  // With [5] in the file the result is (5, 0): the missing entry comes from this initialiser, not
  // from the fallback.
  float f[2] = {0, 0};
  if (!Floats(v, f, 2)) {
    Warn(key, "[x, y]");
    return fallback;
  }
  return {f[0], f[1]};
}

Vector3 FieldReader::GetVector3(std::string_view key, Vector3 fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  float f[3] = {0, 0, 0};
  if (!Floats(v, f, 3)) {
    Warn(key, "[x, y, z]");
    return fallback;
  }
  return {f[0], f[1], f[2]};
}

Vector4 FieldReader::GetVector4(std::string_view key, Vector4 fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  float f[4] = {0, 0, 0, 0};
  if (!Floats(v, f, 4)) {
    Warn(key, "[x, y, z, w]");
    return fallback;
  }
  return {f[0], f[1], f[2], f[3]};
}

Color FieldReader::GetColor(std::string_view key, Color fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (v->is_string()) {
    Color c;
    // Text that does not parse falls through to the warning below, like an array of the wrong
    // shape.
    if (Color::TryParseHtml(v->get<std::string>().c_str(), c)) return c;
  } else {
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red. Fewer than three entries are refused
    // rather than filled with zeros.
    float f[4] = {0, 0, 0, 1};
    if (v->is_array() && v->size() >= 3 && Floats(v, f, 4)) return {f[0], f[1], f[2], f[3]};
  }
  Warn(key, "a colour ([r, g, b, a] or \"#RRGGBBAA\")");
  return fallback;
}

Quaternion FieldReader::GetRotation(std::string_view key, Quaternion fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  float f[4] = {0, 0, 0, 0};
  // Floats runs first because it also establishes that the value is an array; the count then picks
  // the meaning, three for Euler degrees and four for a quaternion.
  if (Floats(v, f, 4) && v->size() >= 3) {
    if (v->size() == 3) return Quaternion::Euler(f[0], f[1], f[2]);
    // Normalised because hand-written or rounded components seldom have length one.
    return Quaternion::Normalize({f[0], f[1], f[2], f[3]});
  }
  Warn(key, "Euler [x, y, z] or [x, y, z, w]");
  return fallback;
}

namespace {
// The entries of a list when each one `fits`; null when the value is no list
// or an entry does not fit (a half-read list is worse than none).
template <class T, class Fits, class Get>
std::optional<std::vector<T>> ListOf(const json& v, Fits fits, Get get) {
  if (!v.is_array()) return std::nullopt;
  std::vector<T> out;
  for (const json& e : v) {
    if (!fits(e)) return std::nullopt;
    out.push_back(get(e));
  }
  return out;
}

bool IsNumber(const json& e) { return e.is_number(); }
}  // namespace

std::vector<int> FieldReader::GetIntList(std::string_view key) const {
  const json* v = Find(key);
  if (!v) return {};
  // Each entry is read as a double and cut to int, so [1, 2.7] gives 1 and 2.
  auto list = ListOf<int>(*v, IsNumber, [](const json& e) { return static_cast<int>(e.get<double>()); });
  if (!list) Warn(key, "a list of numbers");
  return list ? std::move(*list) : std::vector<int>{};
}

std::vector<float> FieldReader::GetFloatList(std::string_view key) const {
  const json* v = Find(key);
  if (!v) return {};
  auto list = ListOf<float>(*v, IsNumber, [](const json& e) { return e.get<float>(); });
  if (!list) Warn(key, "a list of numbers");
  return list ? std::move(*list) : std::vector<float>{};
}

std::vector<std::string> FieldReader::GetStringList(std::string_view key) const {
  const json* v = Find(key);
  if (!v) return {};
  auto list = ListOf<std::string>(
      *v, [](const json& e) { return e.is_string(); }, [](const json& e) { return e.get<std::string>(); });
  if (!list) Warn(key, "a list of texts");
  return list ? std::move(*list) : std::vector<std::string>{};
}

// A null value means "no node" on purpose and stays silent; a non-text value or a path that finds
// nothing is logged. All three return null.
SceneObject* FieldReader::Resolve(const json& value, std::string_view key) const {
  if (value.is_null()) return nullptr;
  if (!value.is_string()) {
    Warn(key, "a node path");
    return nullptr;
  }
  const std::string path = value.get<std::string>();
  SceneObject* node = resolver_ ? resolver_->Resolve(path) : nullptr;
  if (!node)
    Log(LogLevel::Warning, "Field \"" + std::string(key) + "\" names no node (\"" + path + "\") in " + context_);
  return node;
}

SceneObject* FieldReader::GetNode(std::string_view key) const {
  const json* v = Find(key);
  return v ? Resolve(*v, key) : nullptr;
}

std::vector<SceneObject*> FieldReader::GetNodeList(std::string_view key) const {
  std::vector<SceneObject*> out;
  const json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) {
    Warn(key, "a list of node paths");
    return out;
  }
  // Entries that do not resolve stay in the list as null, so positions match the file: with "B"
  // unknown, ["A", "B", "C"] gives A, null, C. Callers must check each entry.
  for (const json& e : *v) out.push_back(Resolve(e, key));
  return out;
}

FieldReader FieldReader::Child(std::string_view key) const {
  // Static because the returned reader keeps a pointer to it. A missing or mistyped child thus
  // becomes a reader without fields, whose getters give their fallbacks, and callers need no
  // check.
  static const json empty = json::object();
  const json* v = Find(key);
  if (v && !v->is_object()) {
    Warn(key, "an object");
    v = nullptr;
  }
  return FieldReader(v ? *v : empty, resolver_, context_ + "." + std::string(key));
}

std::vector<FieldReader> FieldReader::Children(std::string_view key) const {
  std::vector<FieldReader> out;
  const json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) {
    Warn(key, "a list of objects");
    return out;
  }
  // Entries that are not objects are skipped with a warning, so the result can be shorter than the
  // array. The context keeps the index from the file: if entry 1 of three is skipped, the readers
  // are labelled [0] and [2].
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_object()) {
      Warn(key, "a list of objects");
      continue;
    }
    out.emplace_back((*v)[i], resolver_, context_ + "." + std::string(key) + "[" + std::to_string(i) + "]");
  }
  return out;
}

}  // namespace engine
