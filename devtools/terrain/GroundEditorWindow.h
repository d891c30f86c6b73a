#pragma once
// The terrain painting mode: a developer window with a top-down view of the
// map's grid, cells coloured by their area type's `nameColor`. Holding Ctrl
// and dragging over the grid paints with the chosen brush through the
// editor's Draw; the stroke is committed when Ctrl or the button is released.
// Buttons pick the map and the brush, size the brush, save and load the files.
// Every button is also a command by its caption (Run).
#include <array>
#include <string>

#include "devtools/terrain/GroundEditor.h"
#include "engine/core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

class GroundEditorWindow : public GroundEditor {
 public:
  // Pixels per cell; the grid is the window's first control.
  static constexpr float kCell = 6;

  void Awake() override;
  void OnDestroy() override;
  void Show();
  void Hide();
  bool IsShow() const { return shown; }
  // "x", "地图 <id>", "区域 <type>", "不可行走", "笔刷-", "笔刷+", "保存", "读取".
  bool Run(const std::string& caption);
  // JSON for scenario waits: map, active cells, brush, drawing, grid origin, last status.
  std::string Dump() const;

  engine::Rect windowRect{700, 40, 0, 0};

 private:
  void OnGUI();
  void Paint(int x, int z);
  bool shown = false;
  int lastX = 0, lastZ = 0;
  engine::Vector2 gridOrigin;
  std::string status;
  int saves = 0;
  int passes = 0;
  std::array<bool, 3> lastInput{};  // Ctrl, button held, pointer over the grid: the last pass's
  engine::HookToken pass;
};
