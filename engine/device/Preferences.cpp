/*
 * Keeps the preferences in one static map from key to int, float or string, and stores it as a
 * JSON file with one section per type. Reads and changes go through Loaded(), which fills the map
 * from disk on first use or after the persistent folder has changed. A change touches only the map
 * and the dirty flag until Save writes the whole map out. Nothing here locks, so calls from
 * several threads need a guard of their own.
 */
#include "engine/device/Preferences.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct PrefsState {
  bool loaded = false;
  std::filesystem::path loadedFrom;
  // The transparent std::less lets find() take a string_view without building a std::string.
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;  // changed since loaded or saved
};

PrefsState& S() {
  static PrefsState s;
  return s;
}

// An empty path means that no persistent folder is set: loading then gives an empty map and Save
// refuses.
std::filesystem::path FilePath() {
  const auto& dir = Application::persistentFolder();
  return dir.empty() ? std::filesystem::path() : dir / Preferences::kFileName;
}

// Expects an already cleared map. Sections are read in the order ints, floats, strings, so a key
// found in two of them keeps the value of the later one.
void Parse(const std::string& text, const std::filesystem::path& path) {
  auto& s = S();
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log(LogLevel::Error, "Preferences file is broken, reading it as empty: " + path.string());
    std::error_code ec;
    auto kept = path;
    kept += ".broken";
    // This is a copy, so the broken file itself stays until the next successful Save replaces it;
    // a failed copy is ignored.
    std::filesystem::copy_file(path, kept, std::filesystem::copy_options::overwrite_existing, ec);
    return;
  }
  // Offers each entry of one section to accept. A missing section is no error, and a refused entry
  // is logged without stopping the rest.
  auto section = [&](const char* name, auto accept) {
    auto it = j.find(name);
    if (it == j.end()) return;
    if (!it->is_object()) {
      Log(LogLevel::Warning, std::string("Preferences: section \"") + name + "\" is not an object, skipped");
      return;
    }
    for (auto& [key, v] : it->items())
      if (!accept(key, v))
        Log(LogLevel::Warning,
            std::string("Preferences: value of \"") + key + "\" has the wrong type or is out of its range, skipped");
  };
  // A number its type cannot hold is skipped, not changed: 3000000000 would
  // wrap, and 1e300 would read as infinity and be saved as null.
  section("ints", [&](const std::string& k, const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // The parser holds non-negative numbers as unsigned, so those are compared as unsigned first:
    // 18446744073709551615 read as a signed 64-bit value would turn into -1 and pass.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                     v.get<std::int64_t>() > std::numeric_limits<int>::max())
      return false;
    s.values[k] = static_cast<int>(v.get<std::int64_t>());
    return true;
  });
  section("floats", [&](const std::string& k, const nlohmann::json& v) {
    // Whole numbers such as 2 are accepted too. The negated comparison also refuses a NaN, which a
    // plain "greater than" would let through.
    if (!v.is_number() || !(std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())) return false;
    s.values[k] = v.get<float>();
    return true;
  });
  section("strings", [&](const std::string& k, const nlohmann::json& v) {
    if (!v.is_string()) return false;
    s.values[k] = v.get<std::string>();
    return true;
  });
}

// Unsaved changes are discarded when the path differs from the last load, so Save has to run
// before the folder is switched.
PrefsState& Loaded() {
  auto& s = S();
  auto path = FilePath();
  if (s.loaded && s.loadedFrom == path) return s;
  s.values.clear();
  // Set before the file is opened, so a missing or unreadable file is not tried again at each
  // call.
  s.loaded = true;
  s.dirty = false;
  s.loadedFrom = path;
  if (path.empty()) return s;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return s;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log(LogLevel::Error, "Cannot read the preferences file " + path.string());
    return s;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Parse(text.str(), path);
  return s;
}

// The pointer leads into the map and is null for an absent key or a value of another type; use it
// before the map changes.
template <class T>
const T* Lookup(std::string_view key) {
  auto& v = Loaded().values;
  auto it = v.find(key);
  if (it == v.end()) return nullptr;
  return std::get_if<T>(&it->second);
}

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
  const int* v = Lookup<int>(key);
  return v ? *v : fallback;
}
void Preferences::SetInt(std::string_view key, int value) {
  Loaded().values[std::string(key)] = value;
  // Set after Loaded(), because a load in that call clears the flag.
  S().dirty = true;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const float* v = Lookup<float>(key);
  return v ? *v : fallback;
}
void Preferences::SetFloat(std::string_view key, float value) {
  Loaded().values[std::string(key)] = value;
  S().dirty = true;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const std::string* v = Lookup<std::string>(key);
  return v ? *v : std::string(fallback);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  Loaded().values[std::string(key)] = std::string(value);
  S().dirty = true;
}

bool Preferences::HasKey(std::string_view key) {
  auto& v = Loaded().values;
  return v.find(key) != v.end();
}

void Preferences::DeleteKey(std::string_view key) {
  auto& v = Loaded().values;
  if (auto it = v.find(key); it != v.end()) {
    v.erase(it);
    S().dirty = true;
  }
}

void Preferences::DeleteAll() {
  // Loading first marks the state as loaded, so the next call does not read the old values back
  // from disk.
  Loaded().values.clear();
  S().dirty = true;
}

bool Preferences::Save() {
  // Loading first means that a Save with no earlier call writes back the stored values instead of
  // an empty map.
  auto& s = Loaded();
  auto path = FilePath();
  if (path.empty()) {
    Log(LogLevel::Warning, "Preferences not saved: no persistent folder is set");
    return false;
  }
  nlohmann::json j = {{"ints", nlohmann::json::object()},
                      {"floats", nlohmann::json::object()},
                      {"strings", nlohmann::json::object()}};
  for (auto& [k, v] : s.values) {
    if (auto* i = std::get_if<int>(&v)) j["ints"][k] = *i;
    else if (auto* f = std::get_if<float>(&v)) j["floats"][k] = *f;
    else j["strings"][k] = std::get<std::string>(v);
  }
  // Invalid UTF-8 inside a string is replaced; the default handler would throw.
  const std::string text = j.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);

  auto tmp = path;
  tmp += ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f != nullptr;
  if (ok) ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The data has to be on disk before the rename, or a crash could leave the real name on an
  // incomplete file.
  if (ok) ok = std::fflush(f) == 0 && fsync(fileno(f)) == 0;
  if (f && std::fclose(f) != 0) ok = false;
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(tmp, path, ec);
    ok = !ec;
  }
  if (!ok) {
    Log(LogLevel::Error, "Cannot save the preferences file " + path.string() + (ec ? ": " + ec.message() : ""));
    std::filesystem::remove(tmp, ec);
  } else {
    s.dirty = false;
  }
  return ok;
}

// Reads from left to right: nothing loaded or nothing changed counts as success without touching
// the disk, and otherwise the result is Save's.
bool Preferences::SaveIfChanged() { return !S().loaded || !S().dirty || Save(); }

void Preferences::Reload() {
  S().loaded = false;
  S().dirty = false;
  S().values.clear();
}

}  // namespace engine
