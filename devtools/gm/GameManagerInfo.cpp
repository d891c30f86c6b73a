/*
 * Runs the developer panel: a window base that opens only behind the developer gate, and on it a
 * panel of commands that change player data, saves, the map and the interface. NormalCommands and
 * EditorCommands pair captions with actions; the drawing methods make buttons from the same
 * captions, and Run lets a caller press one by name, so both roads lead a command through Press.
 * Press runs a plain command at once but parks a destructive one in pending and pendingRun until
 * Run gets the confirm or cancel caption. While something is parked, Run accepts no other caption.
 */
#include "devtools/gm/GameManagerInfo.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "city/scene/CitySceneManager.h"
#include "devtools/debug/TestTool.h"
#include "devtools/gm/UserDataEditor.h"
#include "engine/devgui/DevGui.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/device/Preferences.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "net/client/NetManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/UserData.h"
#include "screens/menu/UIMenu.h"
#include "screens/menu/UIMenuTop.h"
#include "tables/CSVData_info.h"
#include "tables/CSVEditor.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace {

constexpr int kClickSound = 100002;
const char* const kConfirm = "确认";
const char* const kCancel = "取消";

// Every caption the window can show, so the font holds their glyphs.
const char* const kTexts =
    "重置存档确认修改道具清除服务器存档玩家等级上升+1下降-1经验+10+50钻石增加数量归零体力一键最终状态所有道具=20=5"
    "快速召唤商船解除Block清空仓库设置为最大容量还原为最小容量隐藏主界面ui还原层数:注视非注视开启雾气关闭二转三"
    "只显示当前编辑层数还原编辑层数显示开启编辑模式关闭编辑模式多格单格显示区域隐藏区域地图Id:保存为原始地图"
    "清空当前原始地图导出玩家数据地形编辑布娃娃演示确认取消？已完成失败不是整数▼◄✔✘";

// The number must fill the whole text: "12" and "-5" pass, while "12a", an empty text, a lone "+"
// and values beyond int are refused.
bool ParseWhole(const std::string& text, int& out) {
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars takes a minus but not a plus, so a leading plus is stepped over here.
  if (b != e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, out);
  return b != e && r.ec == std::errc() && r.ptr == e;
}

}  // namespace

// ---------------------------------------------------------------- InfoBase

void InfoBase::Awake() { windowId = static_cast<int>(InstanceId() & 0x7fffffff); }

// The drawing pass holds this object's address, so it must end with the object.
void InfoBase::OnDestroy() { pass.Reset(); }

void InfoBase::Show() {
  // The gate stands in front of every developer window.
  if (!engine::DeveloperGate::IsOn()) {
    engine::Debug::Log("developer tools are off");
    return;
  }
  // Plays before the shown test, so asking again for an open window still clicks but adds no
  // second pass.
  WAudioManager::Instance().PostEvent(true, kClickSound, false);
  if (shown) return;
  shown = true;
  RefreshWinSize();
  // Registers the captions before the first drawing pass needs their glyphs.
  engine::DevGui::UseText(kTexts);
  engine::DevGui::UseText(Title());
  pass = engine::DevGui::AddPass([this] { OnGUI(); });
}

void InfoBase::Hide() {
  shown = false;
  pass.Reset();
}

void InfoBase::OnGUI() {
  if (!shown) return;
  engine::DevGui::Begin(Title(), windowRect, windowId);
  WindowProc();
  engine::DevGui::End();
}

void InfoBase::WindowProc() { DrawGUI(); }

// ---------------------------------------------------------------- the panel

void GameManagerInfo::Awake() {
  InfoBase::Awake();
  I = engine::Ref<GameManagerInfo>(this);
  Hide();
}

void GameManagerInfo::OnDestroy() {
  InfoBase::OnDestroy();
  if (I.Get() == this) I = {};
}

// Adds in 64 bits and then clamps to 0 .. INT_MAX: 5 with "-9" gives 0, and 2147483640 with "10"
// gives 2147483647. Text that is no whole number returns false and leaves result alone.
bool GameManagerInfo::AddClamped(int current, const std::string& typed, int& result) {
  int amount = 0;
  if (!ParseWhole(typed, amount)) return false;
  const std::int64_t sum = static_cast<std::int64_t>(current) + amount;
  result = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
  return true;
}

// The count goes to PlusValue as a change, not as a new total, so "-5" asks for five fewer. Both
// fields must parse before anything is changed.
void GameManagerInfo::ChangeData() {
  int id = 0, count = 0;
  if (!ParseWhole(ItemID, id) || !ParseWhole(ItemCount, count)) {
    status = "不是整数";
    return;
  }
  UserData::Instance().PlusValue(id, count);
}

void GameManagerInfo::ChangeLevel(bool isRaise) {
  const int level = UserData::Level();
  if (!isRaise && level == 0) return;
  // Stays within 0 .. INT_MAX: lowering at 0 has returned above, and raising at INT_MAX writes the
  // same level again instead of overflowing.
  UserDataEditor::SetValueEditor(UserData::kLevel, isRaise ? (level == INT_MAX ? level : level + 1) : level - 1);
}

void GameManagerInfo::SetAllItems(int count) {
  auto rows = CSVData_info::GetAllDic(true);
  if (!rows) return;
  for (const auto& [k, row] : *rows) {
    // Rows with an unlock level above 20 are left alone; of the rest, one matching type in the
    // row's list is enough.
    if (!row || row->data_unlock_level > 20) continue;
    const bool kind = std::any_of(row->data_type.begin(), row->data_type.end(),
                                  [](int t) { return t == 3 || t == 4 || t == 5 || t == 8; });
    if (kind) UserData::Instance().SetValue(row->id, count, true);
  }
}

// Switches whole objects on or off. A menu that the manager does not list, that has no instance or
// that lacks its canvas group is skipped.
void GameManagerInfo::HideMainUI(bool hide) {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  if (ui->IsHasUI(EUIType::Menu) && UIMenu::HasInstance())
    if (auto& cg = UIMenu::Instance().DefaultCG) cg->GetSceneObject().SetActive(!hide);
  if (ui->IsHasUI(EUIType::MenuTop) && UIMenuTop::HasInstance())
    if (auto& cg = UIMenuTop::Instance().canvasGroup) cg->GetSceneObject().SetActive(!hide);
}

// Builds the list anew on each call. The actions read the typed fields and current amounts when
// they run, not when the list is made. A caption is the key by which Run and GUINormal find an
// action, so one that is changed here must be changed in the drawing code too.
std::vector<GameManagerInfo::Command> GameManagerInfo::NormalCommands() {
  // Adds the typed amount to the value held at that moment; a bad number sets the status and
  // changes nothing.
  auto addTo = [this](int id, const std::string& typed) {
    const int current = UserData::Instance().GetValue(id);
    int value = 0;
    if (!AddClamped(current, typed, value)) {
      status = "不是整数";
      return;
    }
    UserDataEditor::SetValueEditor(id, value);
  };
  // Grants experience through the reward flight from the middle of the screen; with no
  // UIRewardTool it writes the sum itself, 30 and 10 giving 40.
  auto fly = [](int exp) {
    IntDict rewards;
    rewards.insert(UserData::kExp, exp);
    const engine::Vector3 from{static_cast<float>(engine::Screen::width() / 2),
                               static_cast<float>(engine::Screen::height() / 2), 0};
    if (UIRewardTool::HasInstance())
      UIRewardTool::Instance()->FlyRewardIcon(true, from, &rewards);
    else
      UserData::Instance().SetValue(UserData::kExp, UserData::Instance().GetValue(UserData::kExp) + exp, true);
    ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0);
  };
  // A true at the end marks a command as destructive, and Press then asks first. The maximum
  // capacity command never passes a negative change: at 80 of 100 it passes 20, at 120 of 100 it
  // passes 0. The last two entries do nothing while their hooks are unset.
  return {
      {"重置存档", [] { SaveTool::ResetFile(); engine::Preferences::DeleteAll(); }, true},
      {"确认修改道具", [this] { ChangeData(); }},
      {"清除服务器存档", [] { NetManager::Instance().SendClearPlayerReq(); }, true},
      {"玩家等级上升+1", [this] { ChangeLevel(true); ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0); }},
      {"玩家等级下降-1", [this] { ChangeLevel(false); ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0); }},
      {"玩家经验上升+10", [fly] { fly(10); }},
      {"玩家经验上升+50", [fly] { fly(50); }},
      {"确认修改钻石", [this, addTo] { addTo(UserData::kDiam, Diamond); }},
      {"钻石归零", [] { UserDataEditor::SetValueEditor(UserData::kDiam, 0); }},
      {"确认修改体力", [this, addTo] { addTo(UserData::kPower, Power); }},
      {"体力归零", [] { UserDataEditor::SetValueEditor(UserData::kPower, 0); }},
      {"一键最终状态", [] { UserDataEditor::FinishedAllTask(); UserDataEditor::FinishedAllBuilding(); }, true},
      {"所有道具=20", [this] { SetAllItems(20); }},
      {"所有道具=5", [this] { SetAllItems(5); }},
      {"快速召唤商船", [] { if (CitySceneManager::Instance) CitySceneManager::Instance->CallBackShip(); }},
      {"解除Block", [] { UserData::Instance().ClearBlock(); }},
      {"清空仓库",
       [] {
         auto rows = CSVData_info::GetAllDic(true);
         if (rows)
           for (const auto& [k, row] : *rows)
             if (row) UserDataEditor::SetValueEditor(row->id, 0);
       },
       true},
      {"设置为最大容量", [] { UserData::Instance().PlusValue(1001, std::max(0, UserData::VolumeMax - UserData::CurVolume)); }},
      {"还原为最小容量", [] { UserDataEditor::SetValueEditor(1001, 0); }},
      {"隐藏主界面ui", [this] { HideMainUI(true); }},
      {"还原主界面ui", [this] { HideMainUI(false); }},
      {"导出玩家数据", [this] { status = UserDataEditor::SaveOriDataEditor() ? "已完成" : "失败"; }},
      {"地形编辑", [] { if (openTerrainEditor.IsSet()) openTerrainEditor(); }},
      {"布娃娃演示", [] { if (openRagdollDemo.IsSet()) openRagdollDemo(); }},
  };
}

// Gives no commands without a TestTool. Actions that change the driver keep its plain pointer, so
// the list must be used at once and not stored; the one destructive action here captures only the
// panel, so it can wait for its answer even if the driver goes. The two grid commands set
// isUseGrid first and then send EditorMode 0 and 1, so a listener that reads the flag on entering
// the mode finds the new value.
std::vector<GameManagerInfo::Command> GameManagerInfo::EditorCommands() {
  TestTool* tool = TestTool::instance.Get();
  if (!tool) return {};
  auto& bus = ZVK::EventManager::Instance();
  return {
      {"-", [tool] { tool->CurLayer = std::max(0, tool->CurLayer - 1); }},
      {"+",
       [tool] {
         auto row = CSVEditor::GetEditor(0);
         // Without an editor row the top is 0, so the layer goes to 0 instead of rising.
         const int max = row ? row->GroundLayerMax : 0;
         tool->CurLayer = std::min(max, tool->CurLayer + 1);
       }},
      {"注视", [tool] { tool->roleLookAtCamera = true; }},
      {"非注视", [tool] { tool->roleLookAtCamera = false; }},
      {"开启雾气", [tool] { tool->FogCollider = true; }},
      {"关闭雾气", [tool] { tool->FogCollider = false; }},
      {"二转三", [] { if (CitySceneManager::Instance) CitySceneManager::Instance->Test(); }},
      {"只显示当前编辑层数", [tool, &bus] { bus.Notify(EventDefine::ShowOnlyLayer, 1, tool->CurLayer); }},
      {"还原编辑层数显示", [tool, &bus] { bus.Notify(EventDefine::ShowOnlyLayer, 0, tool->CurLayer); }},
      {"开启编辑模式", [&bus] { bus.Notify(EventDefine::EditorMode, 1); }},
      {"关闭编辑模式", [&bus] { bus.Notify(EventDefine::EditorMode, 0); }},
      {"多格", [tool, &bus] { tool->isUseGrid = true; bus.Notify(EventDefine::EditorMode, 0); bus.Notify(EventDefine::EditorMode, 1); }},
      {"单格", [tool, &bus] { tool->isUseGrid = false; bus.Notify(EventDefine::EditorMode, 0); bus.Notify(EventDefine::EditorMode, 1); }},
      {"显示区域", [tool] { tool->isShowAreaView = true; }},
      {"隐藏区域", [tool] { tool->isShowAreaView = false; }},
      {"保存为原始地图", [this] { status = UserDataEditor::SaveOriginMapEditor() ? "已完成" : "失败"; }},
      {"清空当前原始地图", [this] { status = UserDataEditor::ClearOriginMapEditor() ? "已完成" : "失败"; }, true},
  };
}

void GameManagerInfo::Press(const Command& c) {
  if (c.destructive) {
    pending = c.caption;
    // Copies the action, as the command list it came from is gone by the time the answer arrives.
    pendingRun = c.run;
    RefreshWinSize();
    return;
  }
  // Cleared first, because the action may set a new status.
  status.clear();
  c.run();
}

// Presses a button by its caption and returns whether the caption was accepted; a cancel counts as
// accepted. The window must be open and, for a command, its section unfolded.
bool GameManagerInfo::Run(const std::string& caption) {
  if (!IsShow()) return false;
  if (!pending.empty()) {
    // A destructive action waits for its answer; nothing else is offered meanwhile.
    if (caption != kConfirm && caption != kCancel) return false;
    // The parked state is emptied before the action runs, so the action starts with nothing
    // pending and may itself park another command.
    auto run = std::move(pendingRun);
    pending.clear();
    pendingRun = nullptr;
    RefreshWinSize();
    if (caption == kConfirm && run) {
      status.clear();
      run();
    }
    return true;
  }
  if (caption == "x") {
    Hide();
    return true;
  }
  if (caption == "Normal") {
    isShowNormal = !isShowNormal;
    RefreshWinSize();
    return true;
  }
  if (caption == "Editor") {
    isShowEditor = !isShowEditor;
    RefreshWinSize();
    return true;
  }
  if (isShowNormal)
    for (const Command& c : NormalCommands())
      if (c.caption == caption) {
        Press(c);
        return true;
      }
  if (isShowEditor)
    for (const Command& c : EditorCommands())
      if (c.caption == caption) {
        Press(c);
        return true;
      }
  return false;
}

bool GameManagerInfo::SetField(const std::string& field, const std::string& text) {
  std::string* target = field == "ItemID" ? &ItemID : field == "ItemCount" ? &ItemCount
                        : field == "Diamond" ? &Diamond : field == "Power" ? &Power : nullptr;
  if (!target) return false;
  // As the field does: at most 7 characters.
  std::string cut;
  int chars = 0;
  for (char ch : text) {
    // Counts only bytes that start a UTF-8 character and stops at such a byte, so no character is
    // cut in half: "12345678" keeps "1234567".
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80 && ++chars > kMaxChars) break;
    cut += ch;
  }
  *target = cut;
  return true;
}

std::string GameManagerInfo::Dump() const {
  nlohmann::json j;
  j["shown"] = IsShow();
  j["normal"] = isShowNormal;
  j["editor"] = isShowEditor;
  j["fields"] = {{"ItemID", ItemID}, {"ItemCount", ItemCount}, {"Diamond", Diamond}, {"Power", Power}};
  j["pending"] = pending;
  j["status"] = status;
  j["window"] = {windowRect.x, windowRect.y, windowRect.width, windowRect.height};
  return j.dump();
}

// ---------------------------------------------------------------- drawing

void GameManagerInfo::GUIShowHide(const std::string& sectionTitle, bool& isShow) {
  engine::DevGui::Label(sectionTitle);
  engine::DevGui::SameLine();
  // Goes through Run instead of flipping isShow here, so the title must be one of the section
  // captions that Run knows, and the window size is refreshed as well.
  if (engine::DevGui::Button(sectionTitle + (isShow ? " ▼ " : " ◄ "), 150, 0)) Run(sectionTitle);
}

void GameManagerInfo::DrawGUI() {
  using engine::DevGui;
  if (DevGui::Button("x")) {
    Run("x");
    return;
  }
  if (!pending.empty()) {
    // A destructive action waits here; nothing else is offered until it is answered.
    DevGui::Label(pending + "？");
    if (DevGui::Button(kConfirm, 120, 50)) Run(kConfirm);
    DevGui::SameLine();
    if (DevGui::Button(kCancel, 120, 50)) Run(kCancel);
    return;
  }
  GUINormal();
  GUIEditor();
  if (!status.empty()) DevGui::Label(status);
}

void GameManagerInfo::GUINormal() {
  using engine::DevGui;
  GUIShowHide("Normal", isShowNormal);
  if (!isShowNormal) return;
  // The commands in their rows: a caption list per row, fields where the panel puts them.
  const std::vector<Command> commands = NormalCommands();
  // Draws a button and, on a press, looks its caption up in the list; a caption missing there
  // would give a button that does nothing. The loop does not stop at a match, so captions must
  // stay unique.
  auto button = [&](const char* caption, float w = 0, float h = 0) {
    if (!DevGui::Button(caption, w, h)) return;
    for (const Command& c : commands)
      if (c.caption == caption) Press(c);
  };
  button("重置存档");
  DevGui::Label("ID", 80, 0);
  DevGui::SameLine();
  DevGui::Field("ItemID", ItemID, kMaxChars, 120, 0);
  DevGui::SameLine();
  DevGui::Label("数量", 80, 0);
  DevGui::SameLine();
  DevGui::Field("ItemCount", ItemCount, kMaxChars, 150, 0);
  button("确认修改道具");
  button("清除服务器存档");
  button("玩家等级上升+1");
  button("玩家等级下降-1");
  button("玩家经验上升+10");
  button("玩家经验上升+50");
  DevGui::Label("钻石增加数量", 250, 0);
  DevGui::SameLine();
  DevGui::Field("Diamond", Diamond, kMaxChars, 200, 0);
  button("确认修改钻石", 250, 0);
  DevGui::SameLine();
  button("钻石归零", 200, 0);
  DevGui::Label("体力增加数量", 250, 0);
  DevGui::SameLine();
  DevGui::Field("Power", Power, kMaxChars, 200, 0);
  button("确认修改体力", 250, 0);
  DevGui::SameLine();
  button("体力归零", 200, 0);
  for (const char* c : {"一键最终状态", "所有道具=20", "所有道具=5", "快速召唤商船", "解除Block", "清空仓库",
                        "设置为最大容量", "还原为最小容量", "隐藏主界面ui", "还原主界面ui", "导出玩家数据"})
    button(c);
  button("地形编辑");
  DevGui::SameLine();
  button("布娃娃演示");
}

void GameManagerInfo::GUIEditor() {
  using engine::DevGui;
  GUIShowHide("Editor", isShowEditor);
  TestTool* tool = TestTool::instance.Get();
  // Returns before BeginBox, so the box is never left open.
  if (!isShowEditor || !tool) return;
  const std::vector<Command> commands = EditorCommands();
  auto button = [&](const char* caption) {
    if (!DevGui::Button(caption)) return;
    for (const Command& c : commands)
      if (c.caption == caption) Press(c);
  };
  DevGui::Space(20);
  DevGui::BeginBox();
  button("-");
  DevGui::SameLine();
  // Drawn between the two buttons: a press of minus shows in this frame, a press of plus in the
  // next.
  DevGui::Label("层数:" + std::to_string(tool->CurLayer));
  DevGui::SameLine();
  button("+");
  const char* rows[][2] = {{"注视", "非注视"}, {"开启雾气", "关闭雾气"}};
  for (auto& r : rows) {
    button(r[0]);
    DevGui::SameLine();
    button(r[1]);
  }
  for (const char* c : {"二转三", "只显示当前编辑层数", "还原编辑层数显示", "开启编辑模式", "关闭编辑模式"}) button(c);
  button("多格");
  DevGui::SameLine();
  button("单格");
  button("显示区域");
  DevGui::SameLine();
  button("隐藏区域");
  DevGui::Space(20);
  DevGui::Label("地图Id:" + std::to_string(UserData::Instance().CurMapId));
  button("保存为原始地图");
  button("清空当前原始地图");
  DevGui::EndBox();
}
