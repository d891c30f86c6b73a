#pragma once
// The terrain editor: for each map, which cells of the ground grid are active
// and to which area type each belongs, saved as the map's terrain file in the
// developer folder ("<developer>/data/OrigalTerrain/<map>.json", one line).
// Strokes paint the cell list and are committed to the map's record when they
// end; nothing reaches the disk before Save. The painting window
// (GroundEditorWindow) drives these commands; tests call them directly.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "map/ground/NodeData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

enum class eDrawState : int { Area = 0, None = 1, UnWalkable = 2 };

class GroundEditor : public engine::Component {
 public:
  std::map<int, NodeData> TerrainDatas;
  NodeData curNodeData;
  int curMapId = -1;
  bool isEdit = false;
  bool isDrawing = false;
  eDrawState DrawState = eDrawState::Area;
  int CurAreaId = 0;
  float selectRange = 1;
  std::vector<NodeInfo> CurGroundDataList;  // every cell of width x height, x outer
  std::vector<int> CurGroundAreas;          // the map's area types, area_info order
  engine::Color color{0, 1, 0, 1};

  void StartEdit();
  // The map's record (an empty one when the editor has none; logged).
  NodeData SelectEdit(int mapId);
  void CloseEdit();
  void Oppside();
  void DrawWalkable(int areaType);
  void DrawUnWalkable();
  // Paints every cell whose integer x and z lie in the square of side `range` around p, borders included.
  void Draw(engine::Vector3 p, float range, eDrawState brush);
  static bool CheckInRange(float px, float py, float minX, float maxX, float minY, float maxY);
  // Sizes outside 1..the terrain limit are clamped, so a typo cannot allocate gigabytes.
  void ResetWidthHeight(int width, int height, bool flag);
  void ResetWalkable();
  void ReadCSV();
  // Every map of exmap_info; one map. A file that is missing or broken leaves the record as it was.
  void Load();
  bool Load(int mapId);
  // False (logged) when a file cannot be written.
  bool Save();
  bool Save(int mapId);
  // Deletes the terrain files of every map; nothing else (the preferences stay).
  bool Clear();
  // The end of a stroke: the active cells become the record's cell list.
  void Commit();
  // Colour of each cell of the list, as RefreshGrid draws it.
  std::vector<engine::Color> RefreshGrid();

  static std::string SaveFolder();
  static std::string FileOf(int mapId);

 private:
  void Fill(const NodeData& record, bool transformed);
};
