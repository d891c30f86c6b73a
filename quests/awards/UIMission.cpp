/*
 * Fills the mission rows from the dictionary kept by UIMissionControl and wires their buttons.
 * RegisterScreen hands the lifecycle hooks to UIWidgetBinds; DoStart stores the widget handles
 * that OnEventListen and RefreshMission then depend on, so it has to run before them.
 * RefreshMission matches the number of rows to the number of missions, InitRow resets and fills
 * one row, and RefreshButton sets up its claim button. Rows are reused between refreshes, which is
 * why everything a previous mission left on a row is cleared before new content goes in.
 */
#include "quests/awards/UIMission.h"

#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/device/Log.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "quests/progress/Missions.h"
#include "tables/CSVData_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kMissionUI = 100034;
void Click() { WAudioManager::Instance().PostEvent(true, 100002, false); }
void Close() {
  ZVK::EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kMissionUI);
}
engine::SceneObject* RowNode(engine::SceneObject& row, const std::string& path) { return row.Find(path); }
// InitRow shrinks every slot to zero scale first, and the last line here brings a slot back. An
// item without a data row returns early, so its slot stays hidden.
void FillSlot(engine::SceneObject* slot, int item, const std::string& text) {
  auto data = CSVData_info::GetData_info(item);
  if (!slot || !data) return;
  if (engine::SceneObject* icon = slot->Find("Icon"))
    if (auto* img = icon->Locate<engine::Image>()) img->sprite = data->path;
  if (engine::SceneObject* t = slot->Find("Text"))
    if (auto* label = t->Locate<engine::Text>()) label->SetText(text);
  slot->GetTransform().SetLocalScale({1, 1, 1});
}
}  // namespace

const UIScreenWidgets& UIMission::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kMissionUI,
                                     "UIMission",
                                     "UIMission",
                                     {{"SVTypeBtnContainer", K::RectTransform},
                                      {"ExitBtn", K::Button},
                                      {"TypeBtnScrollView", K::ScrollRect}}};
  return table;
}

engine::HookToken UIMission::RegisterScreen() {
  UIScreenHooks h;
  // The hooks ask for Instance() when they are called and capture no pointer.
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.InitDone = [] { Instance().InitDone(); };
  h.DoClose = [] { Instance().DoClose(); };
  // The hooks keep only the address of the table, which is a function-local static and so outlives
  // this call.
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(kMissionUI, std::move(h));
}

void UIMission::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  engine::Transform* c = view->Widget<engine::Transform>("SVTypeBtnContainer");
  SVTypeBtnContainer = engine::Ref<engine::SceneObject>(c ? &c->GetSceneObject() : nullptr);
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  auto* sv = view->Widget<engine::ScrollRect>("TypeBtnScrollView");
  TypeBtnScrollView = engine::Ref<engine::SceneObject>(sv ? &sv->GetSceneObject() : nullptr);
}

void UIMission::OnEventListen() {
  if (mono && ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [this] { ExitUI(); });
}

void UIMission::ExitUI() {
  Click();
  Close();
}

std::string UIMission::CountText(int delivered, int wanted) {
  // Reaching the wanted count is enough for green: 5 of 5 is green, and so is 0 of 0, which
  // InitRow passes when both numbers are absent.
  const char* colour = delivered < wanted ? "<color=#FF3B3B>" : "<color=#B6E452>";
  return colour + std::to_string(delivered) + "</color>/" + std::to_string(wanted);
}

// Every state other than 1 and 2 reads as in progress. RefreshButton enables the button for state
// 1 alone.
std::string UIMission::ClaimCaption(int state) { return state == 1 ? "领取奖励" : state == 2 ? "已领取" : "进行中"; }

void UIMission::RefreshMission() {
  UIMissionControl& control = UIMissionControl::Instance();
  control.RefreshMission();
  if (!SVTypeBtnContainer || control.MissionDic.empty()) return;
  engine::Transform& t = SVTypeBtnContainer->GetTransform();
  const int m = static_cast<int>(control.MissionDic.size());
  // Surplus rows are switched off, not destroyed, so a later refresh can use them again. With 5
  // children and 3 missions, children 4 and 3 go off.
  for (int i = t.ChildCount() - 1; i >= m; --i) t.GetChild(i)->GetSceneObject().SetActive(false);
  while (t.ChildCount() < m) {
    auto row = engine::Instantiate(UIManager::hooks.loadTemplate(kMissionRowAsset), &t);
    // Without this return the loop would not end, as the child count grows only when a row is
    // created.
    if (!row) {
      engine::Debug::LogError("UIMission: row template 300050 is missing");
      return;
    }
    row->GetTransform().SetLocalPosition({0, 0, 0});
  }
  int i = 0;
  for (const auto& [key, mission] : control.MissionDic) {
    // Child i shows the i-th mission in the dictionary's own order. The row is switched on because
    // an earlier, shorter refresh may have hidden it.
    engine::SceneObject& row = t.GetChild(i++)->GetSceneObject();
    row.SetActive(true);
    InitRow(row, mission);
  }
}

void UIMission::InitRow(engine::SceneObject& row, const std::shared_ptr<MissionData>& m) {
  if (!m) return;
  // A reused row still carries its last mission. Without this pass, a mission with one item would
  // show old slots beside it, and a find button would keep its old listener and react twice to a
  // tap.
  for (int k = 0; k < kSlots; ++k) {
    for (const std::string& p : {"Wanted/Slot" + std::to_string(k), "Rewards/Slot" + std::to_string(k)})
      if (engine::SceneObject* s = RowNode(row, p)) s->GetTransform().SetLocalScale({0, 0, 0});
    if (engine::SceneObject* f = RowNode(row, "Wanted/Slot" + std::to_string(k) + "/FindBtn"))
      if (auto* b = f->Locate<engine::Button>()) b->onClick.RemoveAllListeners();
  }
  // The id list decides how many slots are filled, up to kSlots. The two number lists may be
  // shorter: with two ids and one wanted number, the second slot counts towards 0.
  for (std::size_t k = 0; k < m->item_itds.size() && k < kSlots; ++k) {
    const int id = m->item_itds[k];
    const int delivered = k < m->item_process_nums.size() ? m->item_process_nums[k] : 0;
    const int wanted = k < m->item_nums.size() ? m->item_nums[k] : 0;
    const std::string path = "Wanted/Slot" + std::to_string(k);
    // A skipped item leaves its slot empty; later items keep their own index and don't move up.
    if (!CSVData_info::GetData_info(id)) continue;
    FillSlot(RowNode(row, path), id, CountText(delivered, wanted));
    if (engine::SceneObject* f = RowNode(row, path + "/FindBtn"))
      if (auto* b = f->Locate<engine::Button>())
        b->onClick.AddListener([id] {
          Click();
          ZVK::EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, id, 0);
          Close();
        });
  }
  for (std::size_t k = 0; k < m->reward_itds.size() && k < kSlots; ++k)
    FillSlot(RowNode(row, "Rewards/Slot" + std::to_string(k)), m->reward_itds[k],
             std::to_string(k < m->reward_nums.size() ? m->reward_nums[k] : 0));
  RefreshButton(row, m);
}

void UIMission::RefreshButton(engine::SceneObject& row, const std::shared_ptr<MissionData>& m) {
  engine::SceneObject* node = row.Find("SureBtn");
  if (!node) return;
  auto* button = node->Locate<engine::Button>();
  if (!button) return;
  // This method runs again on the same button after each refresh and claim, so old listeners go
  // first; otherwise one tap would run several claims.
  button->onClick.RemoveAllListeners();
  if (engine::SceneObject* label = node->Find("Text"))
    if (auto* t = label->Locate<engine::Text>()) t->SetText(ClaimCaption(m->state));
  button->interactable = m->state == 1;
  if (m->state != 1) return;
  // The listener holds the mission and the row weakly, so a waiting button keeps neither of them
  // alive.
  std::weak_ptr<MissionData> weak = m;
  engine::Ref<engine::SceneObject> rowRef(&row);
  button->onClick.AddListener([this, weak, rowRef] {
    Click();
    auto d = weak.lock();
    // The state is checked again at the tap, since the mission may have been dropped or changed
    // after the row was drawn.
    if (!d || d->state != 1) return;
    d->ChangeFreezeState();
    // The row is redrawn from the state the mission has after the call, so the caption and the
    // button follow it without a full refresh.
    if (engine::SceneObject* r = rowRef.Get()) RefreshButton(*r, d);
  });
}
