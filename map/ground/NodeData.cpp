/*
 * Converts one map's terrain between JSON text and NodeData. Parsing checks the document, then the
 * size, then each cell against that size; a malformed value rejects the whole text, while a
 * well-formed cell outside the map is only dropped and counted. Writing checks nothing and puts
 * out the fields as they are.
 */
#include "map/ground/NodeData.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

bool ReadInt(const nlohmann::json& object, const char* key, int& out, std::string* why) {
  auto it = object.find(key);
  // A number written with a fraction, such as 5.0, is a float to the library and is refused too.
  if (it == object.end() || !it->is_number_integer()) {
    if (why) *why = std::string("\"") + key + "\" is missing or not an integer";
    return false;
  }
  // Read as 64 bits first, so 3000000000 meets the range test instead of being cut down to an int.
  const auto value = it->get<long long>();
  if (value < INT32_MIN || value > INT32_MAX) {
    if (why) *why = std::string("\"") + key + "\" is out of range";
    return false;
  }
  out = static_cast<int>(value);
  return true;
}

}  // namespace

std::optional<NodeData> ParseNodeData(const std::string& text, std::string* why, int* dropped) {
  if (dropped) *dropped = 0;
  // The false turns exceptions off; broken text comes back as a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    if (why) *why = "not a JSON object";
    return std::nullopt;
  }
  NodeData data;
  if (!ReadInt(doc, "map", data.map, why) || !ReadInt(doc, "width", data.width, why) ||
      !ReadInt(doc, "height", data.height, why))
    return std::nullopt;
  // A side of 1024 still passes. The cell test below relies on these sizes.
  if (data.width <= 0 || data.height <= 0 || data.width > kMaxTerrainSide || data.height > kMaxTerrainSide) {
    if (why) *why = "size " + std::to_string(data.width) + " x " + std::to_string(data.height) + " is not usable";
    return std::nullopt;
  }
  auto cells = doc.find("GroundData");
  if (cells == doc.end() || !cells->is_array()) {
    if (why) *why = "\"GroundData\" is missing or not an array";
    return std::nullopt;
  }
  data.GroundData.reserve(cells->size());
  for (const auto& cell : *cells) {
    if (!cell.is_object()) {
      if (why) *why = "a cell is not an object";
      return std::nullopt;
    }
    NodeInfo info;
    if (!ReadInt(cell, "x", info.x, why) || !ReadInt(cell, "z", info.z, why) || !ReadInt(cell, "a", info.a, why))
      return std::nullopt;
    // With width 40, x 39 stays and x 40 is dropped.
    if (info.x < 0 || info.z < 0 || info.x >= data.width || info.z >= data.height) {
      if (dropped) ++*dropped;
      continue;
    }
    data.GroundData.push_back(info);
  }
  return data;
}

std::string NodeDataToJson(const NodeData& data) {
  // Written by hand so the key order is the file's, whatever the JSON library sorts.
  std::string out;
  // Only an estimate to save regrowth: {"x":0,"z":0,"a":2} and its comma take 20 characters, and
  // longer numbers still fit because the string grows.
  out.reserve(64 + data.GroundData.size() * 24);
  out += "{\"map\":" + std::to_string(data.map) + ",\"width\":" + std::to_string(data.width) +
         ",\"height\":" + std::to_string(data.height) + ",\"GroundData\":[";
  for (std::size_t i = 0; i < data.GroundData.size(); ++i) {
    const NodeInfo& c = data.GroundData[i];
    if (i) out += ',';
    out += "{\"x\":" + std::to_string(c.x) + ",\"z\":" + std::to_string(c.z) + ",\"a\":" + std::to_string(c.a) + "}";
  }
  out += "]}";
  return out;
}
