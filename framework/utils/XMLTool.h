#pragma once
// The XML toolkit of the setup file: a parser over pugixml and typed attribute
// readers that give the caller's default for anything missing or malformed.
#include <any>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/core/FixedMath.h"

namespace ZVK {

// A document: Parse the text, then take Root(). Elements are pugi::xml_node
// values; a missing element is the null node (it reads as false), and every
// reader below accepts it.
class XMLParser : public pugi::xml_document {
 public:
  // False when the text is not well-formed XML; the reason is logged at error
  // level and kept in Error(). Nothing is thrown.
  bool Parse(std::string_view xml);
  // The document element; the null node when nothing parsed.
  pugi::xml_node Root() const { return document_element(); }
  const std::string& Error() const { return error_; }

 private:
  std::string error_;
};

class XMLNodeList : public std::vector<pugi::xml_node> {};

class XMLTool {
 public:
  // UTF-8 text of the bytes; a byte-order mark is skipped only when more than
  // the three mark bytes are present.
  static std::string ToString(std::span<const std::uint8_t> bytes);

  // First direct child element with that tag, or the null node.
  static pugi::xml_node SelectSingleNode(pugi::xml_node root, std::string_view tag);
  static std::optional<std::string> Attribute(pugi::xml_node node, std::string_view name);
  // str_default only when absent: an empty value is returned as it is.
  static std::string Attribute(pugi::xml_node node, std::string_view name, std::string_view str_default);
  // Present and not empty.
  static bool HasAttribute(pugi::xml_node node, std::string_view name);
  // An attribute named key, or else a direct child element with tag key.
  static bool ContainsKey(pugi::xml_node node, std::string_view key);
  // Null when node is null or has no child elements; otherwise the direct
  // children with that tag in document order (possibly none).
  static std::optional<XMLNodeList> GetNodeList(pugi::xml_node node, std::string_view name);

  // defaultValue when node is null, name is empty, or the attribute is absent
  // or empty; otherwise the matching Parse<Kind>.
  static std::uint8_t GetByteAttribute(pugi::xml_node node, std::string_view name, std::uint8_t defaultValue);
  static std::int16_t GetShortAttribute(pugi::xml_node node, std::string_view name, std::int16_t defaultValue);
  static int GetIntAttribute(pugi::xml_node node, std::string_view name, int defaultValue);
  static std::int64_t GetLongAttribute(pugi::xml_node node, std::string_view name, std::int64_t defaultValue);
  static double GetDoubleAttribute(pugi::xml_node node, std::string_view name, double defaultValue);
  static float GetFloatAttribute(pugi::xml_node node, std::string_view name, float defaultValue);
  static bool GetBoolAttribute(pugi::xml_node node, std::string_view name, bool defaultValue);
  static std::string GetStringAttribute(pugi::xml_node node, std::string_view name, std::string_view defaultValue);

  static std::uint8_t ParseByte(std::string_view text, std::uint8_t defaultValue);
  static std::int16_t ParseShort(std::string_view text, std::int16_t defaultValue);
  // An integer text gives its value; else a decimal text gives its value times
  // 100, truncated toward zero ("2.5" gives 250); else the default.
  static int ParseInt(std::string_view text, int defaultValue);
  static std::int64_t ParseLong(std::string_view text, std::int64_t defaultValue);
  static double ParseDouble(std::string_view text, double defaultValue);
  static float ParseFloat(std::string_view text, float defaultValue);
  // "true" or "false" in any case, white space around allowed; nothing else.
  static bool ParseBool(std::string_view text, bool defaultValue);

  // Comma-separated components. Exactly as many parts as components: each part
  // parsed alone, a bad part becoming 0; any other count or an empty text gives
  // the whole default.
  static engine::Vector2 GetVector2Attribute(pugi::xml_node node, std::string_view name, engine::Vector2 defaultValue);
  static engine::Vector3 GetVector3Attribute(pugi::xml_node node, std::string_view name, engine::Vector3 defaultValue);
  static engine::Vector3 GetVector3Attribute(pugi::xml_node node, std::string_view name);
  static VInt2 GetVInt2Attribute(pugi::xml_node node, std::string_view name, VInt2 defaultValue);
  static VInt3 GetVInt3Attribute(pugi::xml_node node, std::string_view name, VInt3 defaultValue);
  static engine::Color GetColorAttribute(pugi::xml_node node, std::string_view name, engine::Color defaultValue);

  static engine::Vector2 ParseVector2(std::string_view text, engine::Vector2 defaultValue);
  static engine::Vector3 ParseVector3(std::string_view text, engine::Vector3 defaultValue);
  static VInt2 ParseVInt2(std::string_view text, VInt2 defaultValue);
  static VInt3 ParseVInt3(std::string_view text, VInt3 defaultValue);
  static engine::Color ParseColor(std::string_view text, engine::Color defaultValue);

  // defaultValue for an empty any; otherwise ParseInt of the value's text form
  // (strings, character pointers, integers, floating point and bool are known).
  static int ParseObjInt(const std::any& obj, int defaultValue);

  // Writers into a document being built; each returns ele and does nothing
  // for a null element or an empty key.
  static pugi::xml_node SetAttributeVector3(pugi::xml_node ele, std::string_view key, engine::Vector3 value);
  static pugi::xml_node SetAttributeVector2(pugi::xml_node ele, std::string_view key, engine::Vector2 value);
  static pugi::xml_node SetAttributeColor(pugi::xml_node ele, std::string_view key, engine::Color value);
};

}  // namespace ZVK
