/*
 * Converts records to and from JSON text, driven by a field list that each record supplies. On the
 * way out, WriteFields hands the list a Writer that fills an ordered document, and Dump makes the
 * text. On the way in, ReadFields has Parse check the text and hands the list a Reader, which
 * picks a Read overload by member type. A Read that meets a wrong type or range throws Bad; Parse
 * catches it and turns it into an empty result with a reason, so callers see no exception from a
 * malformed text.
 */
#pragma once
// Member readers and writers shared by the saved records. Private to the
// record sources (includes the JSON library).
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/InsertionMap.h"

namespace playerdata::recjson {

using ojson = nlohmann::ordered_json;

// Carries the reason from a Read up to Parse. It does not derive from std::exception, so Parse
// needs its own catch clause for it.
struct Bad {
  std::string why;
};

// An absent member and an explicit null both give a null pointer, which the Read overloads take as
// "keep the value already there". For a new record that is the member's default.
inline const nlohmann::json* Member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || it->is_null()) return nullptr;
  return &*it;
}

inline int AsInt(const nlohmann::json& m, const char* name) {
  // The unsigned case has to come first, because is_number_integer is true for unsigned numbers as
  // well. Read as int64, 18446744073709551615 would turn into -1 and pass the range check below.
  if (m.is_number_unsigned()) {
    const auto v = m.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      throw Bad{std::string("member \"") + name + "\" is out of range"};
    return static_cast<int>(v);
  }
  if (m.is_number_integer()) {
    const auto v = m.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      throw Bad{std::string("member \"") + name + "\" is out of range"};
    return static_cast<int>(v);
  }
  // Accepts a whole number written with a fraction or exponent: 3.0 gives 3, while 3.5 falls
  // through to the throw. So does 3e9, which is whole but above the int range, and is reported as
  // "not an integer". The range is tested before the cast because casting an out-of-range double
  // to int is undefined.
  if (m.is_number_float()) {
    const double d = m.get<double>();
    if (std::isfinite(d) && d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
        d <= std::numeric_limits<int>::max())
      return static_cast<int>(d);
  }
  throw Bad{std::string("member \"") + name + "\" is not an integer"};
}

inline void Read(const nlohmann::json& j, const char* name, int& out) {
  if (const nlohmann::json* m = Member(j, name)) out = AsInt(*m, name);
}

// Takes integers as well as fractions, so a time stamp may be written 5 or 5.0.
inline void Read(const nlohmann::json& j, const char* name, double& out) {
  const nlohmann::json* m = Member(j, name);
  if (!m) return;
  if (!m->is_number()) throw Bad{std::string("member \"") + name + "\" is not a number"};
  out = m->get<double>();
}

inline void Read(const nlohmann::json& j, const char* name, std::vector<std::string>& out) {
  const nlohmann::json* m = Member(j, name);
  if (!m) return;
  if (!m->is_array()) throw Bad{std::string("member \"") + name + "\" is not a list"};
  // Entries are gathered in a local list and moved over at the end, so a bad entry leaves the
  // target as it was.
  std::vector<std::string> list;
  for (const auto& e : *m) {
    if (!e.is_string()) throw Bad{std::string("member \"") + name + "\" holds a non-text entry"};
    list.push_back(e.get<std::string>());
  }
  out = std::move(list);
}

inline void Read(const nlohmann::json& j, const char* name, std::vector<int>& out) {
  const nlohmann::json* m = Member(j, name);
  if (!m) return;
  if (!m->is_array()) throw Bad{std::string("member \"") + name + "\" is not a list"};
  std::vector<int> list;
  // Only the member itself may be null. A null inside the list reaches AsInt and rejects the
  // record.
  for (const auto& e : *m) list.push_back(AsInt(e, name));
  out = std::move(list);
}

inline void Read(const nlohmann::json& j, const char* name, InsertionMap<std::string, std::string>& out) {
  const nlohmann::json* m = Member(j, name);
  if (!m) return;
  if (!m->is_object()) throw Bad{std::string("member \"") + name + "\" is not an object"};
  InsertionMap<std::string, std::string> map;
  // Members are visited in key order, because nlohmann::json sorts its objects.
  for (auto it = m->begin(); it != m->end(); ++it) {
    if (!it->is_string()) throw Bad{std::string("member \"") + name + "\" holds a non-text value"};
    map.Set(it.key(), it->get<std::string>());
  }
  out = std::move(map);
}

// An empty map becomes null or {} as the flag says. Either form reads back as an empty map into a
// new record.
inline ojson Map(const InsertionMap<std::string, std::string>& m, bool nullWhenEmpty) {
  if (m.empty() && nullWhenEmpty) return nullptr;
  ojson o = ojson::object();
  for (const auto& [k, v] : m) o[k] = v;
  return o;
}

inline ojson List(const std::vector<std::string>& l, bool nullWhenEmpty) {
  if (l.empty() && nullWhenEmpty) return nullptr;
  ojson a = ojson::array();
  for (const auto& s : l) a.push_back(s);
  return a;
}

// Non-ASCII text is written as it is, not as escapes. The strict handler makes the library throw
// on invalid UTF-8, which ends here as an empty result instead of altered text.
inline std::optional<std::string> Dump(const ojson& j) {
  try {
    // Text the server stores and gives back as it stands: compact, UTF-8.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Parses `text` as an object and runs `fill` on it; null with the reason otherwise.
template <class T, class Fill>
std::optional<T> Parse(const std::string& text, std::string* error, Fill fill) {
  // With exceptions turned off, a syntax error gives a discarded value. Valid JSON of another
  // kind, such as [1], is refused by the same test.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    if (error) *error = "not a JSON object";
    return std::nullopt;
  }
  try {
    // A default-made record supplies the values of members that the text lacks. It is returned
    // only when fill has finished, so no half-filled record gets out.
    T rec;
    fill(j, rec);
    return rec;
  } catch (const Bad& b) {
    if (error) *error = b.why;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

// One member list serves both directions: a record's field list is a generic
// callable `fields(rec, v)` that calls v(name, member) in field order (lists and
// maps of text also pass whether an empty one is written as null).
struct Writer {
  ojson& j;
  template <class T>
  void operator()(const char* name, const T& value) {
    // The first assignment turns the null document into an object. Being an ordered_json, it keeps
    // the members in the order of the calls.
    j[name] = value;
  }
  void operator()(const char* name, const std::vector<std::string>& l, bool nullWhenEmpty) {
    j[name] = List(l, nullWhenEmpty);
  }
  void operator()(const char* name, const InsertionMap<std::string, std::string>& m, bool nullWhenEmpty) {
    j[name] = Map(m, nullWhenEmpty);
  }
};

// Takes the same calls as Writer and ignores the flag, since Read treats null as absent and
// accepts an empty list or map.
struct Reader {
  const nlohmann::json& j;
  template <class T>
  void operator()(const char* name, T& out, bool /*nullWhenEmpty*/ = false) {
    Read(j, name, out);
  }
};

// The record is const here and mutable in ReadFields, so a field list must take it as auto& to
// serve both.
template <class T, class Fields>
std::optional<std::string> WriteFields(const T& rec, Fields fields) {
  ojson j;
  fields(rec, Writer{j});
  return Dump(j);
}

template <class T, class Fields>
std::optional<T> ReadFields(const std::string& text, std::string* error, Fields fields) {
  return Parse<T>(text, error, [&](const nlohmann::json& j, T& rec) { fields(rec, Reader{j}); });
}

}  // namespace playerdata::recjson
