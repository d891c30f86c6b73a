#pragma once
// The terrain of one map: its size and the listed cells with their area
// types, as stored in "Data/OrigalTerrain/<map>.json":
//   {"map":30001,"width":40,"height":40,"GroundData":[{"x":0,"z":0,"a":2},...]}
// on one line, keys in that order.
#include <optional>
#include <string>
#include <vector>

// One listed cell. An area type above 0 makes the cell usable and ties it to
// that unlockable area of the map; 0 or below is stored but not usable.
struct NodeInfo {
  int x = 0;
  int z = 0;
  int a = 0;

  NodeInfo() = default;
  NodeInfo(int x_, int z_, int area) : x(x_), z(z_), a(area) {}
  void SetArea(int areaId) { a = areaId; }
  friend bool operator==(const NodeInfo&, const NodeInfo&) = default;
};

struct NodeData {
  int map = 0;
  int width = 0;
  int height = 0;
  std::vector<NodeInfo> GroundData;

  NodeData() = default;
  // A new map for the terrain editor: 80 x 80, no cells.
  explicit NodeData(int mapId) : map(mapId), width(80), height(80) {}
  NodeData(int mapId, int w, int h, std::vector<NodeInfo> cells)
      : map(mapId), width(w), height(h), GroundData(std::move(cells)) {}
};

// Width and height above this are refused before anything is allocated:
// maps are tens of cells wide, and a corrupt file must not reserve gigabytes.
inline constexpr int kMaxTerrainSide = 1024;

// Reads a terrain text. Fails (nullopt, `why` says what) on broken JSON,
// missing or mistyped keys, or a size that is not positive and under
// kMaxTerrainSide. Cells outside width x height are dropped and counted in
// `dropped`, so the caller can log them.
std::optional<NodeData> ParseNodeData(const std::string& text, std::string* why = nullptr, int* dropped = nullptr);

// Compact JSON on a single line, keys in file order.
std::string NodeDataToJson(const NodeData& data);
