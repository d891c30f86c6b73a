/*
 * Runs the painting window over the editor's cell list. Show opens an edit and registers a GUI
 * pass; each pass draws the grid, turns a Ctrl-drag into Paint calls and hands button captions to
 * Run, the same entry a command uses. A stroke changes only the working cell list until it is
 * committed to the map's record, and the disk is written by the save command alone. Hide drops the
 * pass, committing an unfinished stroke first.
 */
#include "devtools/terrain/GroundEditorWindow.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "assets/core/AssetManager.h"
#include "engine/devgui/DevGui.h"
#include "engine/resources/Asset.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "tables/CSVExmap_info.h"

namespace {
const char* const kTexts = "地形编辑地图区域不可行走笔刷保存读取已完成失败";

// Packs red into the lowest byte and alpha into the highest, rounding each channel to 0..255: the
// colour {0, 1, 0, 1} becomes 0xFF00FF00.
std::uint32_t Packed(const engine::Color& c) {
  auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}
}  // namespace

// Layers the sources from weakest to strongest: the table's maps, then the game's terrain, then
// the developer files. Load must come last, because it keeps a record whose file is missing or
// broken, which leaves the game's terrain as the fallback.
void GroundEditorWindow::Awake() {
  ReadCSV();
  // A map the developer folder has no file for starts from the game's own terrain.
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  for (auto& [id, record] : TerrainDatas) {
    if (!assets.IsRegistered()) break;
    auto text = assets.LoadAsset<engine::TextAsset>("Data/OrigalTerrain/" + std::to_string(id), ".json");
    if (!text) {
      engine::Debug::Log("terrain editor: map " + std::to_string(id) + " has no terrain of its own; it starts empty");
      continue;
    }
    std::string why;
    if (auto parsed = ParseNodeData(text->text(), &why))
      record = std::move(*parsed);
    else
      engine::Debug::LogWarning("terrain editor: the terrain of map " + std::to_string(id) + " is no terrain (" + why + ")");
  }
  Load();
}

void GroundEditorWindow::OnDestroy() { pass.Reset(); }

void GroundEditorWindow::Show() {
  if (!engine::DeveloperGate::IsOn()) return;
  if (shown) return;
  shown = true;
  // Counting restarts with each opening, so Dump reports ready only after two passes of this
  // showing.
  passes = 0;
  StartEdit();
  // Opens on the first table row that exists; with no table or no rows no map is selected here.
  if (auto rows = CSVExmap_info::GetAllDic(true))
    for (const auto& [k, row] : *rows)
      if (row) {
        SelectEdit(row->id);
        break;
      }
  engine::DevGui::UseText(kTexts);
  pass = engine::DevGui::AddPass([this] { OnGUI(); });
}

void GroundEditorWindow::Hide() {
  // The commit has to precede CloseEdit, while the stroke's map is still the one being edited.
  if (isDrawing) Commit();
  isDrawing = false;
  shown = false;
  CloseEdit();
  pass.Reset();
}

// True means the caption was recognised, not that the work succeeded: a failed save also returns
// true and shows only in the status. A hidden window accepts nothing.
bool GroundEditorWindow::Run(const std::string& caption) {
  if (!shown) return false;
  if (caption == "x") {
    Hide();
    return true;
  }
  if (caption == "保存") {
    status = Save() ? "已完成" : "失败";
    // Counts attempts, failed ones included, so a waiting scenario can tell a second save from the
    // first even when the status text is the same.
    ++saves;
    return true;
  }
  if (caption == "读取") {
    Load();
    SelectEdit(curMapId);
    status = "已完成";
    return true;
  }
  if (caption == "不可行走") {
    DrawUnWalkable();
    return true;
  }
  if (caption == "笔刷-" || caption == "笔刷+") {
    // The brush side moves in steps of 1 and stays within 1..9, so pressing plus at 9 changes
    // nothing.
    selectRange = std::clamp(selectRange + (caption == "笔刷+" ? 1.0f : -1.0f), 1.0f, 9.0f);
    return true;
  }
  // Reads the number after a prefix: "地图 12" gives 12. stoi throws when no number follows or it
  // does not fit an int, which counts as no match.
  auto number = [&](const char* prefix, int& out) {
    const std::string p = prefix;
    if (caption.rfind(p, 0) != 0) return false;
    try {
      out = std::stoi(caption.substr(p.size()));
      return true;
    } catch (...) {
      return false;
    }
  };
  int id = 0;
  // The id must belong to a known map, and below to an area type of the current map; anything else
  // falls through to false.
  if (number("地图 ", id) && TerrainDatas.count(id)) {
    SelectEdit(id);
    return true;
  }
  if (number("区域 ", id) && std::find(CurGroundAreas.begin(), CurGroundAreas.end(), id) != CurGroundAreas.end()) {
    DrawWalkable(id);
    return true;
  }
  return false;
}

void GroundEditorWindow::Paint(int x, int z) {
  // A fast drag skips cells between two frames: the stroke paints the line between them.
  const int fromX = isDrawing ? lastX : x, fromZ = isDrawing ? lastZ : z;
  // One step per cell along the longer axis leaves no gaps. From (2,3) to (6,5) there are 4 steps,
  // drawing at (2,3), (3,4), (4,4), (5,5) and (6,5). A first press has 0 steps and draws its own
  // cell once.
  const int steps = std::max(std::abs(x - fromX), std::abs(z - fromZ));
  for (int i = 0; i <= steps; ++i) {
    const float t = steps ? static_cast<float>(i) / static_cast<float>(steps) : 1.0f;
    const float px = std::round(fromX + (x - fromX) * t), pz = std::round(fromZ + (z - fromZ) * t);
    Draw(engine::Vector3{px, 0, pz}, selectRange, DrawState);
  }
  // Set only after the loop, since the start point above depends on whether a stroke was already
  // under way.
  isDrawing = true;
  lastX = x;
  lastZ = z;
}

void GroundEditorWindow::OnGUI() {
  using engine::DevGui;
  if (!shown) return;
  DevGui::Begin("地形编辑", windowRect, 7001);
  std::vector<std::uint32_t> colors;
  for (const engine::Color& c : RefreshGrid()) colors.push_back(Packed(c));
  int x = 0, z = 0;
  const bool over = DevGui::CellGrid(colors, curNodeData.width, curNodeData.height, kCell, x, z, &gridOrigin);
  const bool ctrl = engine::Input::KeyHeld(engine::Key::LeftControl) || engine::Input::KeyHeld(engine::Key::RightControl);
  lastInput = {ctrl, DevGui::PointerHeld(), over};
  ++passes;
  // Leaving the grid with Ctrl and the button still held paints nothing but keeps the stroke open;
  // on return, Paint joins the last painted cell to the new one.
  if (ctrl && DevGui::PointerHeld() && DrawState != eDrawState::None) {
    if (over) Paint(x, z);
  } else if (isDrawing) {
    // The stroke ends with Ctrl or the button.
    isDrawing = false;
    // Commit replaces the record's cells with the active ones, so with no cell list loaded it
    // would wipe them.
    if (!CurGroundDataList.empty()) Commit();
  }
  std::vector<std::string> captions;
  if (auto rows = CSVExmap_info::GetAllDic(true))
    for (const auto& [k, row] : *rows)
      if (row) captions.push_back("地图 " + std::to_string(row->id));
  for (std::size_t i = 0; i < captions.size(); ++i) {
    if (i) DevGui::SameLine();
    if (DevGui::Button(captions[i])) Run(captions[i]);
  }
  for (std::size_t i = 0; i < CurGroundAreas.size(); ++i) {
    if (i) DevGui::SameLine();
    const std::string c = "区域 " + std::to_string(CurGroundAreas[i]);
    if (DevGui::Button(c)) Run(c);
  }
  // Without area buttons this call would pull the next button up into the row of maps.
  if (!CurGroundAreas.empty()) DevGui::SameLine();
  if (DevGui::Button("不可行走")) Run("不可行走");
  if (DevGui::Button("笔刷-")) Run("笔刷-");
  DevGui::SameLine();
  DevGui::Label(std::to_string(static_cast<int>(selectRange)));
  DevGui::SameLine();
  if (DevGui::Button("笔刷+")) Run("笔刷+");
  DevGui::SameLine();
  if (DevGui::Button("保存")) Run("保存");
  DevGui::SameLine();
  if (DevGui::Button("读取")) Run("读取");
  DevGui::SameLine();
  if (DevGui::Button("x")) Run("x");
  if (!status.empty()) DevGui::Label(status);
  DevGui::End();
}

std::string GroundEditorWindow::Dump() const {
  nlohmann::json j;
  j["shown"] = shown;
  // A window takes presses only from its second pass on (the GUI sees it under the pointer then).
  j["ready"] = shown && passes >= 2;
  j["map"] = curMapId;
  int active = 0;
  // Counts the working list, strokes in progress included, whereas "stored" below counts the
  // committed record; the two can differ until the stroke ends.
  for (const NodeInfo& c : CurGroundDataList) active += c.a != 0;
  j["active"] = active;
  auto it = TerrainDatas.find(curMapId);
  j["stored"] = it == TerrainDatas.end() ? 0 : static_cast<int>(it->second.GroundData.size());
  j["brush"] = static_cast<int>(DrawState);
  j["area"] = CurAreaId;
  j["drawing"] = isDrawing;
  j["grid"] = {gridOrigin.x, gridOrigin.y};
  j["status"] = status;
  j["saves"] = saves;
  j["input"] = {{"ctrl", lastInput[0]}, {"held", lastInput[1]}, {"over", lastInput[2]}};
  return j.dump();
}
