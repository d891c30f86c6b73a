/*
 * Loads an XML text into a pugixml document and reads typed values from the attributes of its
 * nodes. The scalar getters find non-empty text and pass it to the Parse function of their kind;
 * the vector and colour getters go through SplitParts, which wants an exact number of
 * comma-separated parts. Whatever fails on the way ends in the caller's default. The setters write
 * the same comma form back. XMLTool keeps no state; only XMLParser does, in its document and its
 * last error.
 */
#include "framework/utils/XMLTool.h"

#include <array>
#include <charconv>
#include <typeinfo>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "framework/utils/NumberText.h"

namespace ZVK {
namespace {

// Compares whole views, so name needs no terminating zero. When a name occurs twice the first
// attribute wins. A null node or an empty name gives the null attribute, which tests as false.
pugi::xml_attribute FindAttribute(pugi::xml_node node, std::string_view name) {
  if (!node || name.empty()) return {};
  for (pugi::xml_attribute a : node.attributes())
    if (name == a.name()) return a;
  return {};
}

// The attribute's text, or nullopt when absent or empty.
std::optional<std::string_view> NonEmptyValue(pugi::xml_node node, std::string_view name) {
  const pugi::xml_attribute a = FindAttribute(node, name);
  // pugixml gives an empty string, not a null pointer, for a missing value, so reading the first
  // character is valid. The view returned below points into the document and lasts only as long as
  // the attribute's text does.
  if (!a || *a.value() == '\0') return std::nullopt;
  return std::string_view(a.value());
}

// Text of the attribute for the composite readers (empty when absent).
std::string_view ValueOrEmpty(pugi::xml_node node, std::string_view name) {
  const pugi::xml_attribute a = FindAttribute(node, name);
  return a ? std::string_view(a.value()) : std::string_view();
}

// Exactly N comma-separated parts, or nullopt.
template <std::size_t N>
std::optional<std::array<std::string_view, N>> SplitParts(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::array<std::string_view, N> parts{};
  std::size_t count = 0;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    // Tested before the store, so a surplus part cannot write past the array: with N = 2, "1,2,3"
    // stops on its third part. Empty parts count too, so "1,2," also has three.
    if (count == N) return std::nullopt;
    parts[count++] = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (count != N) return std::nullopt;
  return parts;
}

float PartFloat(std::string_view part) { return NumberText::ParseFloat(part).value_or(0.0f); }
// Unlike ParseInt, this has no hundredths rule: the part "2.5" becomes 0, not 250.
int PartInt(std::string_view part) { return NumberText::ParseInteger<std::int32_t>(part).value_or(0); }

// std::to_chars writes the shortest text that reads back as the same float, with a point as
// decimal mark in every locale, so the commas between components stay unambiguous.
std::string FloatText(float value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

// The key is copied because pugixml wants a zero-terminated name. An attribute already there is
// overwritten, so setting a key twice leaves one attribute, not two.
void SetAttribute(pugi::xml_node ele, std::string_view key, const std::string& text) {
  const std::string name(key);
  pugi::xml_attribute a = ele.attribute(name.c_str());
  if (!a) a = ele.append_attribute(name.c_str());
  a.set_value(text.c_str());
}

// The attribute read by `parse`; the fallback when it is absent or empty.
template <class T>
T ParsedAttribute(pugi::xml_node node, std::string_view name, T fallback, T (*parse)(std::string_view, T)) {
  // T is deduced from both the fallback and the parser, so their types must match exactly. The
  // fallback also goes into parse, which lets malformed text end in the same value as a missing
  // attribute.
  auto v = NonEmptyValue(node, name);
  return v ? parse(*v, fallback) : fallback;
}

}  // namespace

// Loading replaces the previous document, so nodes and views taken from it must not be used
// afterwards. pugixml copies the buffer, so xml need not outlive the call.
bool XMLParser::Parse(std::string_view xml) {
  error_.clear();
  const pugi::xml_parse_result result =
      load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  // pugixml accepts several elements at the top level, so the roots are counted here: a text with
  // two sibling roots loads, then is refused with a count of 2.
  int roots = 0;
  if (result)
    for (pugi::xml_node child : children()) roots += child.type() == pugi::node_element;
  if (!result || roots != 1) {
    error_ = !result ? std::string(result.description()) + " at offset " + std::to_string(result.offset)
                     : std::string("a document has exactly one root element, this one has ") + std::to_string(roots);
    engine::Debug::LogError("XMLParser Parse error: " + error_);
    // pugixml keeps the part of the tree it read before an error. Clearing it makes Root() give
    // the null node after any failure; error_ is a separate member and survives.
    reset();
    return false;
  }
  return true;
}

std::string XMLTool::ToString(std::span<const std::uint8_t> bytes) {
  // The mark goes only when more follows it; a text of the mark alone stays as it is.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return std::string(text.size() > engine::utf8::kBom.size() ? engine::utf8::StripBom(text) : text);
}

pugi::xml_node XMLTool::SelectSingleNode(pugi::xml_node root, std::string_view tag) {
  if (!root) return {};
  for (pugi::xml_node child : root.children())
    if (child.type() == pugi::node_element && tag == child.name()) return child;
  return {};
}

// Only absence gives nullopt. An attribute that is present but empty gives an empty string,
// although HasAttribute answers false for it.
std::optional<std::string> XMLTool::Attribute(pugi::xml_node node, std::string_view name) {
  const pugi::xml_attribute a = FindAttribute(node, name);
  if (!a) return std::nullopt;
  return std::string(a.value());
}

std::string XMLTool::Attribute(pugi::xml_node node, std::string_view name, std::string_view str_default) {
  const pugi::xml_attribute a = FindAttribute(node, name);
  return a ? std::string(a.value()) : std::string(str_default);
}

bool XMLTool::HasAttribute(pugi::xml_node node, std::string_view name) { return NonEmptyValue(node, name).has_value(); }

bool XMLTool::ContainsKey(pugi::xml_node node, std::string_view key) {
  // An empty attribute counts here, unlike in HasAttribute.
  if (FindAttribute(node, key)) return true;
  return static_cast<bool>(SelectSingleNode(node, key));
}

std::optional<XMLNodeList> XMLTool::GetNodeList(pugi::xml_node node, std::string_view name) {
  if (!node) return std::nullopt;
  // Separates a node whose child elements all have other tags (an empty list) from one without
  // child elements (nullopt). A node that holds only text belongs to the second kind.
  bool anyChild = false;
  XMLNodeList list;
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    anyChild = true;
    if (name == child.name()) list.push_back(child);
  }
  if (!anyChild) return std::nullopt;
  return list;
}

std::uint8_t XMLTool::GetByteAttribute(pugi::xml_node node, std::string_view name, std::uint8_t defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseByte);
}

std::int16_t XMLTool::GetShortAttribute(pugi::xml_node node, std::string_view name, std::int16_t defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseShort);
}

// Takes the hundredths rule of ParseInt, so an attribute "2.5" reads as 250. The byte, short and
// long readers have no such step.
int XMLTool::GetIntAttribute(pugi::xml_node node, std::string_view name, int defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseInt);
}

std::int64_t XMLTool::GetLongAttribute(pugi::xml_node node, std::string_view name, std::int64_t defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseLong);
}

double XMLTool::GetDoubleAttribute(pugi::xml_node node, std::string_view name, double defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseDouble);
}

float XMLTool::GetFloatAttribute(pugi::xml_node node, std::string_view name, float defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseFloat);
}

bool XMLTool::GetBoolAttribute(pugi::xml_node node, std::string_view name, bool defaultValue) {
  return ParsedAttribute(node, name, defaultValue, &XMLTool::ParseBool);
}

// An empty attribute gives the default here, while Attribute with a default returns the empty
// text.
std::string XMLTool::GetStringAttribute(pugi::xml_node node, std::string_view name, std::string_view defaultValue) {
  auto v = NonEmptyValue(node, name);
  return std::string(v ? *v : defaultValue);
}

std::uint8_t XMLTool::ParseByte(std::string_view text, std::uint8_t defaultValue) {
  return NumberText::ParseInteger<std::uint8_t>(text).value_or(defaultValue);
}

std::int16_t XMLTool::ParseShort(std::string_view text, std::int16_t defaultValue) {
  return NumberText::ParseInteger<std::int16_t>(text).value_or(defaultValue);
}

int XMLTool::ParseInt(std::string_view text, int defaultValue) {
  // Whole numbers must be tried first: "5" has to stay 5, and the hundredths step below would make
  // it 500.
  if (auto whole = NumberText::ParseInteger<std::int32_t>(text)) return *whole;
  // Only texts that read as a 32-bit float take the hundredths rule.
  if (!NumberText::ParseFloat(text)) return defaultValue;
  return NumberText::ParseHundredths(text).value_or(defaultValue);
}

std::int64_t XMLTool::ParseLong(std::string_view text, std::int64_t defaultValue) {
  return NumberText::ParseInt64(text).value_or(defaultValue);
}

double XMLTool::ParseDouble(std::string_view text, double defaultValue) {
  return NumberText::ParseDouble(text).value_or(defaultValue);
}

float XMLTool::ParseFloat(std::string_view text, float defaultValue) {
  return NumberText::ParseFloat(text).value_or(defaultValue);
}

bool XMLTool::ParseBool(std::string_view text, bool defaultValue) {
  const std::string_view t = NumberText::Trim(text);
  // Only a is lowered, and only for ASCII letters, so b must be given in lower case.
  const auto equalsNoCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (equalsNoCase(t, "true")) return true;
  if (equalsNoCase(t, "false")) return false;
  // Numbers are not read as truth values: "1" and "0" both end here.
  return defaultValue;
}

engine::Vector2 XMLTool::GetVector2Attribute(pugi::xml_node node, std::string_view name,
                                             engine::Vector2 defaultValue) {
  if (!node || name.empty()) return defaultValue;
  // An absent attribute arrives as empty text, which SplitParts refuses, so it takes the same way
  // to the default as a wrong number of parts.
  return ParseVector2(ValueOrEmpty(node, name), defaultValue);
}

engine::Vector3 XMLTool::GetVector3Attribute(pugi::xml_node node, std::string_view name,
                                             engine::Vector3 defaultValue) {
  if (!node || name.empty()) return defaultValue;
  return ParseVector3(ValueOrEmpty(node, name), defaultValue);
}

// With zero as the default, a caller cannot tell a missing or malformed attribute from one that
// holds zeros.
engine::Vector3 XMLTool::GetVector3Attribute(pugi::xml_node node, std::string_view name) {
  return GetVector3Attribute(node, name, engine::Vector3::zero());
}

VInt2 XMLTool::GetVInt2Attribute(pugi::xml_node node, std::string_view name, VInt2 defaultValue) {
  if (!node || name.empty()) return defaultValue;
  return ParseVInt2(ValueOrEmpty(node, name), defaultValue);
}

VInt3 XMLTool::GetVInt3Attribute(pugi::xml_node node, std::string_view name, VInt3 defaultValue) {
  if (!node || name.empty()) return defaultValue;
  return ParseVInt3(ValueOrEmpty(node, name), defaultValue);
}

engine::Color XMLTool::GetColorAttribute(pugi::xml_node node, std::string_view name, engine::Color defaultValue) {
  if (!node || name.empty()) return defaultValue;
  return ParseColor(ValueOrEmpty(node, name), defaultValue);
}

engine::Vector2 XMLTool::ParseVector2(std::string_view text, engine::Vector2 defaultValue) {
  auto p = SplitParts<2>(text);
  return p ? engine::Vector2{PartFloat((*p)[0]), PartFloat((*p)[1])} : defaultValue;
}

// "1,2" gives the whole default rather than a vector with z = 0, whereas "1,,3" has three parts
// and gives 1, 0, 3.
engine::Vector3 XMLTool::ParseVector3(std::string_view text, engine::Vector3 defaultValue) {
  auto p = SplitParts<3>(text);
  return p ? engine::Vector3{PartFloat((*p)[0]), PartFloat((*p)[1]), PartFloat((*p)[2])} : defaultValue;
}

VInt2 XMLTool::ParseVInt2(std::string_view text, VInt2 defaultValue) {
  auto p = SplitParts<2>(text);
  return p ? VInt2{PartInt((*p)[0]), PartInt((*p)[1])} : defaultValue;
}

VInt3 XMLTool::ParseVInt3(std::string_view text, VInt3 defaultValue) {
  auto p = SplitParts<3>(text);
  return p ? VInt3{PartInt((*p)[0]), PartInt((*p)[1]), PartInt((*p)[2])} : defaultValue;
}

// Alpha is required: "1,0,0" gives the default, not an opaque red. The components are not clamped
// here.
engine::Color XMLTool::ParseColor(std::string_view text, engine::Color defaultValue) {
  auto p = SplitParts<4>(text);
  return p ? engine::Color{PartFloat((*p)[0]), PartFloat((*p)[1]), PartFloat((*p)[2]), PartFloat((*p)[3])}
           : defaultValue;
}

// typeid matches the stored type exactly, without conversions, so a number of a type not listed,
// such as unsigned int, gives the default.
int XMLTool::ParseObjInt(const std::any& obj, int defaultValue) {
  if (!obj.has_value()) return defaultValue;
  const std::type_info& t = obj.type();
  if (t == typeid(std::string)) return ParseInt(std::any_cast<const std::string&>(obj), defaultValue);
  if (t == typeid(std::string_view)) return ParseInt(std::any_cast<std::string_view>(obj), defaultValue);
  if (t == typeid(const char*)) {
    const char* s = std::any_cast<const char*>(obj);
    // A null pointer must be caught before it turns into a string_view, which would read through
    // it to find the length.
    return s ? ParseInt(s, defaultValue) : defaultValue;
  }
  if (t == typeid(int)) return std::any_cast<int>(obj);
  // Going through text keeps a value beyond 32 bits from being cut to its low bits; it has to pass
  // the tests of ParseInt instead.
  if (t == typeid(std::int64_t)) return ParseInt(std::to_string(std::any_cast<std::int64_t>(obj)), defaultValue);
  if (t == typeid(std::int16_t)) return std::any_cast<std::int16_t>(obj);
  if (t == typeid(std::uint8_t)) return std::any_cast<std::uint8_t>(obj);
  // The text form decides the rule: 3.0f is written "3" and gives 3, while 2.5f is written "2.5"
  // and gives 250.
  if (t == typeid(float)) return ParseInt(FloatText(std::any_cast<float>(obj)), defaultValue);
  // Written out from the double itself, since narrowing to float for FloatText could change the
  // digits. A failed conversion gives the default here, not "0".
  if (t == typeid(double)) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::any_cast<double>(obj));
    return ec == std::errc() ? ParseInt(std::string_view(buffer, ptr - buffer), defaultValue) : defaultValue;
  }
  // A bool is handed on as a word, not as 1 or 0, and ParseInt has no case of its own for words.
  if (t == typeid(bool)) return ParseInt(std::any_cast<bool>(obj) ? "True" : "False", defaultValue);
  return defaultValue;
}

// The vector 1, 2.5, 0 is stored as "1,2.5,0", the form ParseVector3 splits. The order of
// components here and there must stay the same.
pugi::xml_node XMLTool::SetAttributeVector3(pugi::xml_node ele, std::string_view key, engine::Vector3 value) {
  if (!ele || key.empty()) return ele;
  SetAttribute(ele, key, FloatText(value.x) + "," + FloatText(value.y) + "," + FloatText(value.z));
  return ele;
}

pugi::xml_node XMLTool::SetAttributeVector2(pugi::xml_node ele, std::string_view key, engine::Vector2 value) {
  if (!ele || key.empty()) return ele;
  SetAttribute(ele, key, FloatText(value.x) + "," + FloatText(value.y));
  return ele;
}

// Alpha is written even when it is 1, because ParseColor turns down a text of three parts.
pugi::xml_node XMLTool::SetAttributeColor(pugi::xml_node ele, std::string_view key, engine::Color value) {
  if (!ele || key.empty()) return ele;
  SetAttribute(ele, key,
               FloatText(value.r) + "," + FloatText(value.g) + "," + FloatText(value.b) + "," + FloatText(value.a));
  return ele;
}

}  // namespace ZVK
