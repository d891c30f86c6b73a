#pragma once
// The GM panel: a developer window over the running game, opened by the top
// bar's GM button (only while the developer gate is on). It edits the
// player's values and items, resets the local and the server save, jumps to
// the final state, calls the ship back, lifts the tutorial block, hides the
// HUD and drives the map-editing switches.
//
// Every button is also a command by its caption (Run), so scenarios and
// tests press it headless. Destructive actions only arm on the first press:
// they run after "确认" and are dropped by "取消". Typed amounts are added with
// saturation and the result clamped at 0.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

// A small base for draggable developer windows drawn in the developer GUI.
class InfoBase : public engine::Component {
 public:
  virtual std::string Title() const { return title; }
  void Show();
  void Hide();
  void SetTitle(std::string t) { title = std::move(t); }
  bool IsShow() const { return shown; }
  int ID() const { return windowId; }
  // The next layout sizes the window to its content.
  void RefreshWinSize() {
    windowRect.width = 0;
    windowRect.height = 0;
  }
  virtual void FontSizeChange(int) {}
  virtual void DrawGUI() {}
  static std::string BoolStr(bool boolValue) { return boolValue ? "✔" : "✘"; }

  static constexpr int winTitleSize = 25;
  static constexpr int fontSize = 25;
  engine::Rect windowRect{0, 0, 0, 0};
  std::string title = "window";

  void Awake() override;
  void OnDestroy() override;

 protected:
  void WindowProc();

 private:
  void OnGUI();
  int windowId = 0;
  bool shown = false;
  engine::HookToken pass;
};

class GameManagerInfo : public InfoBase {
 public:
  static inline engine::Ref<GameManagerInfo> I;

  std::string Title() const override { return "GMTOOL"; }
  void Awake() override;
  void OnDestroy() override;
  void DrawGUI() override;

  std::string ItemID = "1001";
  std::string ItemCount = "5";
  std::string Diamond = "100";
  std::string Power = "100";
  bool isShowNormal = false;
  static inline bool isShowEditor = false;

  // Presses the button of that caption (the section headers are "Normal" and
  // "Editor", the close button "x"). False when no such button is offered now.
  bool Run(const std::string& caption);
  // Sets a text field ("ItemID", "ItemCount", "Diamond", "Power") as typing
  // would, at most 7 characters. False for an unknown field.
  bool SetField(const std::string& field, const std::string& text);
  // The destructive action waiting for its confirmation ("" when none).
  const std::string& PendingConfirm() const { return pending; }
  // The last action's outcome as the window shows it.
  const std::string& Status() const { return status; }
  // JSON of the panel for scenario waits: shown, sections, fields, pending, status, window.
  std::string Dump() const;

  void ChangeData();
  void ChangeLevel(bool isRaise);
  // current + the typed text, saturated and clamped at 0; false when the text is no whole number.
  static bool AddClamped(int current, const std::string& typed, int& result);

  // The terrain painter and the physics demo, opened from the panel.
  static inline engine::Hook<void()> openTerrainEditor{engine::Need::required, "GameManagerInfo::openTerrainEditor"};
  static inline engine::Hook<void()> openRagdollDemo{engine::Need::required, "GameManagerInfo::openRagdollDemo"};

  static constexpr int kMaxChars = 7;

 private:
  struct Command {
    std::string caption;
    std::function<void()> run;
    bool destructive = false;
  };
  // The buttons of the sections as they stand (the editor rows only with a harness).
  std::vector<Command> NormalCommands();
  std::vector<Command> EditorCommands();
  void Press(const Command& c);
  void GUIShowHide(const std::string& sectionTitle, bool& isShow);
  void GUINormal();
  void GUIEditor();
  void SetAllItems(int count);
  void HideMainUI(bool hide);

  std::string pending;
  std::function<void()> pendingRun;
  std::string status;
};
