/*
 * Edits the area number of every cell in a map's grid and keeps the maps as JSON files.
 * TerrainDatas holds the records by map id; SelectEdit copies one into curNodeData and spreads it
 * into CurGroundDataList, where Draw paints. Strokes reach the record only through Commit and the
 * disk only through a later Save. Draw also needs StartEdit to have been called.
 */
#include "devtools/terrain/GroundEditor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "assets/core/AssetManager.h"
#include "engine/device/Log.h"
#include "framework/utils/AtomicFile.h"
#include "tables/CSVArea_info.h"
#include "tables/CSVArea_type.h"
#include "tables/CSVExmap_info.h"

namespace {
const char* const kNoMap = "======================地图信息不存在===================";
}

std::string GroundEditor::SaveFolder() { return ZVK::AssetManager::EditorSavePath() + "OrigalTerrain/"; }
std::string GroundEditor::FileOf(int mapId) { return SaveFolder() + std::to_string(mapId) + ".json"; }

void GroundEditor::StartEdit() {
  isEdit = true;
  curMapId = -1;
  CurGroundDataList.clear();
  CurGroundAreas.clear();
}

// Turns the sparse record into a full list, x outermost, with 0 for cells the record does not
// name. A 3 by 2 map gives 6 entries however few are listed.
void GroundEditor::Fill(const NodeData& record, bool transformed) {
  CurGroundDataList.clear();
  CurGroundDataList.reserve(static_cast<std::size_t>(record.width) * static_cast<std::size_t>(std::max(record.height, 0)));
  const double c = std::cos(60.0 * 3.14159265358979323846 / 180.0), s = std::sin(60.0 * 3.14159265358979323846 / 180.0);
  // The first listed entry of a cell wins.
  std::map<std::pair<int, int>, int> listed;
  for (const NodeInfo& cell : record.GroundData) listed.emplace(std::make_pair(cell.x, cell.z), cell.a);
  for (int x = 0; x < record.width; ++x)
    for (int z = 0; z < record.height; ++z) {
      const auto found = listed.find({x, z});
      const int a = found == listed.end() ? 0 : found->second;
      if (!transformed) {
        CurGroundDataList.emplace_back(x, z, a);
        continue;
      }
      // Turns the cell by 60 degrees, doubles it and rounds down: (2, 1) gives 1.866 and -1.232,
      // doubled 3.73 and -2.46, hence (3, -3). The entries then hold turned positions, not grid
      // indices.
      const double rx = x * c + z * s, rz = -x * s + z * c;
      CurGroundDataList.emplace_back(static_cast<int>(std::floor(rx * 2)), static_cast<int>(std::floor(rz * 2)), a);
    }
}

// Loads the stored record, so strokes not yet committed are lost. The returned record is a copy;
// changing it does not touch the store.
NodeData GroundEditor::SelectEdit(int mapId) {
  curMapId = mapId;
  CurGroundAreas.clear();
  if (auto rows = CSVArea_info::GetAllDic(true))
    for (const auto& [k, row] : *rows)
      if (row && row->map_id == mapId) CurGroundAreas.push_back(row->area_type);
  auto it = TerrainDatas.find(mapId);
  if (it == TerrainDatas.end()) {
    engine::Debug::LogError(kNoMap);
    return NodeData();
  }
  curNodeData = it->second;
  Fill(curNodeData, false);
  return it->second;
}

void GroundEditor::CloseEdit() {
  isEdit = false;
  curMapId = -1;
  CurGroundDataList.clear();
}

// Shows the turned grid, built again from the stored record, so uncommitted strokes do not appear
// in it.
void GroundEditor::Oppside() {
  auto it = TerrainDatas.find(curMapId);
  if (it == TerrainDatas.end()) {
    engine::Debug::LogError(kNoMap);
    return;
  }
  curNodeData = it->second;
  Fill(curNodeData, true);
}

void GroundEditor::DrawWalkable(int areaType) {
  DrawState = eDrawState::Area;
  CurAreaId = areaType;
}

void GroundEditor::DrawUnWalkable() { DrawState = eDrawState::UnWalkable; }

// Both edges count as inside, so a cell exactly on the brush's border is painted.
bool GroundEditor::CheckInRange(float px, float py, float minX, float maxX, float minY, float maxY) {
  return px >= minX && px <= maxX && py >= minY && py <= maxY;
}

// Paints a square of side range around p and ignores its height. Range 2 at x = 5, z = 5 covers 4
// to 6 both ways, 9 cells of an unturned grid. None erases just as UnWalkable does.
void GroundEditor::Draw(engine::Vector3 p, float range, eDrawState brush) {
  if (!isEdit || CurGroundDataList.empty()) return;
  int value = 0;
  switch (brush) {
    case eDrawState::Area: value = CurAreaId; break;
    case eDrawState::UnWalkable:
    case eDrawState::None: value = 0; break;
    default: return;
  }
  const float h = range * 0.5f;
  for (NodeInfo& cell : CurGroundDataList)
    if (CheckInRange(static_cast<float>(cell.x), static_cast<float>(cell.z), p.x - h, p.x + h, p.z - h, p.z + h))
      cell.a = value;
}

// Changes only the size, held between 1 and kMaxTerrainSide: a width of 0 becomes 1. The cell list
// keeps its old extent until ResetWalkable builds a new one.
void GroundEditor::ResetWidthHeight(int width, int height, bool) {
  curNodeData.width = std::clamp(width, 1, kMaxTerrainSide);
  curNodeData.height = std::clamp(height, 1, kMaxTerrainSide);
}

// Stores only cells with a nonzero area; Fill reads the absent ones back as 0, so nothing is lost.
void GroundEditor::Commit() {
  curNodeData.GroundData.clear();
  for (const NodeInfo& cell : CurGroundDataList)
    if (cell.a != 0) curNodeData.GroundData.push_back(cell);
  TerrainDatas[curNodeData.map] = curNodeData;
}

// Commits the empty grid at once, which drops the map's stored areas from memory; its file changes
// only with Save.
void GroundEditor::ResetWalkable() {
  curNodeData.GroundData.clear();
  CurGroundDataList.clear();
  for (int x = 0; x < curNodeData.width; ++x)
    for (int z = 0; z < curNodeData.height; ++z) CurGroundDataList.emplace_back(x, z, 0);
  Commit();
}

// Gives each map of the table an empty record unless it already has one, so loaded terrain is
// kept.
void GroundEditor::ReadCSV() {
  auto rows = CSVExmap_info::GetAllDic(true);
  if (!rows) return;
  for (const auto& [k, row] : *rows)
    if (row && !TerrainDatas.count(row->id)) TerrainDatas.emplace(row->id, NodeData(row->id));
}

// Reads just the first line, so the JSON has to be on a single line. The old record is replaced
// only after parsing succeeds.
bool GroundEditor::Load(int mapId) {
  std::ifstream in(FileOf(mapId));
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  std::string why;
  auto parsed = ParseNodeData(line, &why);
  if (!parsed) {
    engine::Debug::LogWarning("terrain editor: " + FileOf(mapId) + " is no terrain (" + why + "); kept the old record");
    return false;
  }
  TerrainDatas[mapId] = std::move(*parsed);
  engine::Debug::Log("=========================== 地形加载成功 ==========================");
  return true;
}

// A map whose file cannot be opened is passed over, and its record stays as it is.
void GroundEditor::Load() {
  if (auto rows = CSVExmap_info::GetAllDic(true))
    for (const auto& [k, row] : *rows)
      if (row) Load(row->id);
}

bool GroundEditor::Save(int mapId) {
  auto it = TerrainDatas.find(mapId);
  if (it == TerrainDatas.end()) return false;
  std::string error;
  if (!ZVK::AtomicFile::Write(FileOf(mapId), NodeDataToJson(it->second), error)) {
    engine::Debug::LogError("terrain editor: cannot save " + FileOf(mapId) + ": " + error);
    return false;
  }
  engine::Debug::Log("=========================== 地形保存成功 ==========================");
  return true;
}

bool GroundEditor::Save() {
  bool ok = true;
  if (auto rows = CSVExmap_info::GetAllDic(true))
    for (const auto& [k, row] : *rows)
      if (row && TerrainDatas.count(row->id)) ok = Save(row->id) && ok;
  return ok;
}

bool GroundEditor::Clear() {
  bool ok = true;
  if (auto rows = CSVExmap_info::GetAllDic(true))
    for (const auto& [k, row] : *rows) {
      if (!row) continue;
      std::error_code ec;
      // Removing a file that does not exist sets no error, so such maps count as cleared. The
      // records in memory stay.
      std::filesystem::remove(FileOf(row->id), ec);
      if (ec) {
        engine::Debug::LogError("terrain editor: cannot delete " + FileOf(row->id) + ": " + ec.message());
        ok = false;
      }
    }
  return ok;
}

// Returns one colour per cell in the order of CurGroundDataList, so the two can be matched by
// index. Cells below 1, and areas whose colour is empty or cannot be parsed, are red.
std::vector<engine::Color> GroundEditor::RefreshGrid() {
  std::vector<engine::Color> out;
  out.reserve(CurGroundDataList.size());
  const engine::Color red{1, 0, 0, 1};
  for (const NodeInfo& cell : CurGroundDataList) {
    if (cell.a < 1) {
      color = red;
    } else if (auto row = CSVArea_type::GetArea_type(cell.a)) {
      engine::Color c;
      color = !row->nameColor.empty() && engine::Color::TryParseHtml(row->nameColor.str().c_str(), c) ? c : red;
    }
    // Forces full opacity, whatever alpha the parsed colour carries.
    color.a = 1;
    out.push_back(color);
  }
  return out;
}
