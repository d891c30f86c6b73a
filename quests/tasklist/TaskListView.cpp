// The task list as the main screen draws it: one entry (300010) per current
// chain under TaskRoot, the task tip with its target lines (300023) beside
// the entry it belongs to, the success mark's pop.
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"
#include "playerdata/store/UserData.h"
#include "quests/dialog/UIDialog.h"
#include "quests/dialog/UIDialogControl.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVData_info.h"
#include "tables/CSVTask_info.h"
#include "ui/manager/ScreenBox.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr engine::Vector2 kEntrySize{168, 153};
constexpr engine::Vector3 kDialogIconPos{10, 2, 0};
constexpr engine::Vector2 kDialogIconSize{120, 120};
constexpr engine::Vector3 kTaskIconPos{9, 19, 0};
constexpr engine::Vector2 kTaskIconSize{65, 76};
constexpr float kTipLineHeight = 96;
constexpr float kTipHead = 96;
constexpr float kTipGap = 16;

// Searches depth first and leaves out the root itself. A child's whole subtree comes before its
// next sibling, so of several nodes with the same name the first in that order is returned.
engine::SceneObject* FindDeep(engine::SceneObject& root, std::string_view name) {
  engine::Transform& t = root.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    engine::SceneObject& child = t.GetChild(i)->GetSceneObject();
    if (child.Name() == name) return &child;
    if (engine::SceneObject* deeper = FindDeep(child, name)) return deeper;
  }
  return nullptr;
}

template <class T>
T* Part(engine::SceneObject& root, std::string_view name) {
  // A missing node or component gives null, and the setters below then do nothing.
  engine::SceneObject* o = FindDeep(root, name);
  return o ? o->Locate<T>() : nullptr;
}

void SetSprite(engine::SceneObject& root, std::string_view name, const std::string& path) {
  // An empty path leaves the sprite that is already there.
  if (auto* img = Part<engine::Image>(root, name); img && !path.empty()) img->sprite = path;
}

void SetText(engine::SceneObject& root, std::string_view name, const std::string& text) {
  if (auto* t = Part<engine::Text>(root, name)) t->SetText(text);
}

void SetRect(engine::SceneObject* o, engine::Vector3 pos, engine::Vector2 size) {
  if (!o) return;
  if (engine::RectTransform* r = o->GetTransform().AsRect()) {
    r->SetAnchoredPosition({pos.x, pos.y});
    r->SetSizeDelta(size);
  }
}

void Sound(int id) { WAudioManager::Instance().PostEvent(true, id, false); }

// The children of `root` made from `asset`, grown or switched off to `n`.
bool Rows(engine::SceneObject& root, int asset, int n) {
  engine::Transform& t = root.GetTransform();
  // Surplus rows are switched off and kept for reuse. With five rows and n = 3, rows 4 and 3 go
  // off; a later n = 4 makes no new row and does not switch row 3 on again, so the callers must
  // activate the rows they fill.
  for (int i = t.ChildCount() - 1; i >= n; --i) t.GetChild(i)->GetSceneObject().SetActive(false);
  while (t.ChildCount() < n) {
    auto row = engine::Instantiate(UIManager::hooks.loadTemplate(asset), &t);
    if (!row) {
      engine::Debug::LogError("task list: template " + std::to_string(asset) + " is missing");
      // Callers stop drawing on false, as there may be fewer than n rows to index.
      return false;
    }
    row->GetTransform().SetLocalPosition({0, 0, 0});
  }
  return true;
}
}  // namespace

UIMenuTaskView UIMenuTaskView::FindIn(engine::SceneObject& root) {
  // Nodes that are not found leave empty references, which are checked where they are used.
  UIMenuTaskView v;
  v.TaskRoot = engine::Ref<engine::SceneObject>(FindDeep(root, "TaskRoot"));
  v.TaskScrollViewTop = engine::Ref<engine::SceneObject>(FindDeep(root, "TaskScrollViewTop"));
  v.TaskScrollViewBottom = engine::Ref<engine::SceneObject>(FindDeep(root, "TaskScrollViewBottom"));
  v.TaskTip = engine::Ref<engine::SceneObject>(FindDeep(root, "TaskTip"));
  return v;
}

// ---------------------------------------------------------------- entry

void MenuTaskItem::Draw() {
  engine::SceneObject* o = node.Get();
  if (!o) return;
  o->SetActive(true);
  engine::Transform& t = o->GetTransform();
  // A hidden entry stays active but is collapsed through its size, its layout wishes and its
  // scale. All three are set on each draw, so an entry that is shown again gets its full size
  // back.
  if (engine::RectTransform* r = t.AsRect()) r->SetSizeDelta(hidden ? engine::Vector2{0, -20} : kEntrySize);
  if (auto* layout = o->Locate<engine::LayoutElement>()) {
    layout->preferredWidth = hidden ? 0 : kEntrySize.x;
    layout->preferredHeight = hidden ? -20 : kEntrySize.y;
  }
  const float s = hidden ? 0.0f : 1.0f;
  t.SetLocalScale({s, s, s});
  SetSprite(*o, "RoleIcon", characterIcon);
  SetSprite(*o, "TargetIcon", taskIcon);
  // The same image node serves dialog and task entries, so its place and size are set anew on each
  // draw.
  SetRect(FindDeep(*o, "TargetIcon"), dialog ? kDialogIconPos : kTaskIconPos, dialog ? kDialogIconSize : kTaskIconSize);
  SetText(*o, "Progress", dialog ? std::string() : Coloured(progress));
  // A redraw takes the success mark away; ShowSuccessTip has to come after Draw for the mark to be
  // seen.
  if (engine::SceneObject* mark = FindDeep(*o, "SuccessTip")) mark->SetActive(false);
}

void MenuTaskItem::ShowSuccessTip() {
  // Counted before the node check, so DumpShown reports the call even when nothing could be drawn.
  ++successShown;
  engine::SceneObject* o = node.Get();
  if (!o) return;
  SetText(*o, "Progress", "");
  engine::SceneObject* mark = FindDeep(*o, "SuccessTip");
  if (!mark) return;
  mark->SetActive(true);
  mark->GetTransform().SetLocalScale({0, 0, 0});
  // A pop still running from an earlier call would scale the same mark against the new one.
  if (successTween) successTween->Kill(false);
  engine::Ref<engine::SceneObject> ref(mark);
  engine::SequenceRef pop = engine::Tweens::NewSequence();
  pop->Append(engine::Tweens::Scale(ref, 1.2f, 0.2f)).Append(engine::Tweens::Scale(ref, 1.0f, 0.1f));
  successTween = pop;
}

// ---------------------------------------------------------------- controller

void UITaskControl::Init(const UIMenuTaskView& view) {
  view_ = view;
  if (!view_.TaskRoot) engine::Debug::LogError("task list: the main screen has no TaskRoot; the list is not drawn");
  tipNode_ = view_.TaskTip;
  // Tells a tip made here from one that belongs to the screen.
  madeTip_ = false;
  if (!tipNode_ && view_.TaskRoot) {
    // Beside the list, over the screen: the list content's scroll view's parent.
    engine::Transform* parent = view_.TaskRoot->GetTransform().Parent();
    // Goes up one more level where there is one; otherwise the tip hangs directly under the list's
    // parent.
    if (parent && parent->Parent()) parent = parent->Parent();
    tipNode_ = engine::Instantiate(UIManager::hooks.loadTemplate(kTipAsset), parent);
    if (tipNode_) {
      madeTip_ = true;
      // The last sibling is drawn over the others, so the list does not cover the tip.
      tipNode_->GetTransform().SetAsLastSibling();
    } else {
      engine::Debug::LogError("task list: template 300103 is missing; the task tip is not drawn");
    }
  }
  // The content's world position is recorded here, before a tap on an entry can scroll it.
  if (view_.TaskRoot) TaskScrollViewRecordPos = view_.TaskRoot->GetTransform().position();
  HideTipView();
  Init();
}

void UITaskControl::BanMenuAllButton(const ZVK::EventArgs& args) {
  // The state is kept as well as applied, because DrawEntries gives it to rows it binds later. An
  // event without an argument lifts the ban.
  entriesBanned_ = ZVK::EventArgOr<bool>(args, 0, false);
  for (auto& [id, item] : taskListDict)
    if (engine::SceneObject* o = item.node.Get())
      if (auto* b = o->Locate<engine::Button>()) b->interactable = !entriesBanned_;
}

void UITaskControl::DrawEntries() {
  engine::SceneObject* root = view_.TaskRoot.Get();
  if (!root) return;
  // From here on there is at least one row for each current chain, so the index below stays in
  // range.
  if (!Rows(*root, kEntryAsset, static_cast<int>(CurTasksDict.size()))) return;
  int i = 0;
  for (const auto& [id, pi] : CurTasksDict) {
    // The index moves on even for a chain without an item, whose row is switched off; the
    // following chains keep their rows.
    engine::SceneObject& o = root->GetTransform().GetChild(i++)->GetSceneObject();
    MenuTaskItem* item = GetMenuTaskItem(id);
    if (!item) {
      o.SetActive(false);
      continue;
    }
    // Rows are matched by position, so a row may belong to another chain than at the last draw and
    // the link is renewed.
    item->node = engine::Ref<engine::SceneObject>(&o);
    item->Draw();
    if (auto* b = o.Locate<engine::Button>()) {
      b->interactable = !entriesBanned_;
      // Rows are reused. Without this a tap would also run the listeners of earlier draws,
      // possibly for another chain.
      b->onClick.RemoveAllListeners();
      // Captures the chain id rather than the item, so the tap looks up whatever item the chain
      // has by then.
      b->onClick.AddListener([this, chain = id] { OnEntryTapped(chain); });
    }
  }
}

void UITaskControl::OnEntryTapped(int processID) {
  OpenEntryTip(processID, false, false, nullptr);
  LastClickShowTaskID = processID;
}

void UITaskControl::OpenEntryTip(int processID, bool justShowInfo, bool isShowEffect, std::function<void()> then) {
  MenuTaskItem* item = GetMenuTaskItem(processID);
  if (!item) return;
  // The sound and the guide reset also happen for a hidden entry, which then opens nothing unless
  // the success effect is wanted.
  Sound(100002);
  resetMoveToGuide();
  if (item->hidden && !isShowEffect) return;
  (void)justShowInfo;
  // The item may be gone when the delay ends, so only its id is captured and the entry is looked
  // up again.
  ZVK::RoutineRunner::Delay(0.05f, [this, processID, isShowEffect, then = std::move(then)] {
    MenuTaskItem* entry = GetMenuTaskItem(processID);
    if (!entry) return;
    // Used both at once and at the end of the scroll, half a second later; that is why it looks
    // the entry up once more instead of using the pointer from outside.
    auto open = [this, processID, isShowEffect](std::function<void()> first) {
      MenuTaskItem* e = GetMenuTaskItem(processID);
      if (!e) {
        if (first) first();  // the rewards are the player's even when the entry went
        return;
      }
      // A dialog entry has no target lines to show, so the tap goes to RefreshTaskList instead of
      // the tip.
      if (e->dialog) {
        RefreshTaskList(processID, true, false);
        return;
      }
      ShopTaskTip(true, processID, isShowEffect, std::move(first));
    };
    engine::SceneObject* o = entry->node.Get();
    engine::SceneObject* root = view_.TaskRoot.Get();
    engine::SceneObject* top = view_.TaskScrollViewTop.Get();
    engine::SceneObject* bottom = view_.TaskScrollViewBottom.Get();
    engine::Transform* list = root ? root->GetTransform().Parent() : nullptr;
    // Without the scroll nodes there is no telling whether the entry is in view, so the tip opens
    // without scrolling.
    if (!o || !root || !top || !bottom || !list) {
      open(then);
      return;
    }
    const engine::Vector3 at = o->GetTransform().position();
    // The entry's offset along the list's own up direction: positive means the upper part, which
    // is checked against the top edge, and otherwise the bottom edge counts.
    const float up = engine::Vector3::Dot(list->up(), at - list->position());
    const bool upward = up > 0;
    // The entry is already on the inner side of its edge, so no scroll is needed.
    if (upward ? at.y < top->GetTransform().position().y : at.y > bottom->GetTransform().position().y) {
      open(then);
      return;
    }
    if (!upward) {
      // Only a scroll for the bottom edge works out its end from the content's height: 900 gives
      // 667. For the top edge the entry's y is used as it stands.
      const engine::RectTransform* r = root->GetTransform().AsRect();
      entry->y = (r ? r->rect().height : 0) - 233.0f;
    }
    // Scroll the list content until the entry is inside, then open.
    if (entry->t) entry->t->Kill(false);
    // References instead of pointers, because the nodes may be destroyed while the tween runs.
    engine::Ref<engine::SceneObject> content(root), item(o), edge(upward ? top : bottom);
    entry->t = engine::Tweens::Value(root->GetTransform().localPosition().y, entry->y, 0.5f,
                                     [content, item, edge, upward](float v) {
                                       if (!content || !item || !edge) return;
                                       const float e = edge->GetTransform().position().y;
                                       const float y = item->GetTransform().position().y;
                                       // Once the entry has passed the edge the content stops
                                       // moving, though the tween runs on. With the top edge at
                                       // 500 and the entry at 560, the list moves until the entry
                                       // is at 500 or below. The tip therefore opens after the
                                       // full 0.5 s even when the scroll ended sooner.
                                       if (upward ? e >= y : e <= y) return;
                                       engine::Transform& t = content->GetTransform();
                                       t.SetLocalPosition({t.localPosition().x, v, 0});
                                     });
    entry->t->OnComplete([open, then] { open(then); });
  });
}

void UITaskControl::DrawTip(int processID, bool isShowEffect) {
  engine::SceneObject* tip = tipNode_.Get();
  if (!tip) return;
  tip->SetActive(true);
  engine::Transform& t = tip->GetTransform();
  // HideTipView leaves the tip both inactive and at scale 0, so both are undone here.
  t.SetLocalScale({1, 1, 1});
  SetText(*tip, "TaskTipTitle", tipTitle);
  MenuTaskItem* item = GetMenuTaskItem(processID);
  if (engine::RectTransform* r = t.AsRect()) {
    // The height follows the lines and the width stays: two lines give 96 + 2 * 96 = 288.
    r->SetSizeDelta({r->sizeDelta().x, kTipHead + kTipLineHeight * static_cast<float>(tipLines.size())});
    // Beside its entry, level with it.
    if (item && item->node) {
      engine::Transform& e = item->node->GetTransform();
      const engine::RectTransform* er = e.AsRect();
      // World units, hence the scale. An entry 168 wide at x 100 with pivot 0.5 and scale 1 ends
      // at 100 + 84 = 184. With the gap of 16 the tip's left edge is at 200, so a tip 400 wide
      // with pivot 0.5 is placed at x 400.
      const float entryWidth = (er ? er->rect().width : kEntrySize.x) * e.lossyScale().x;
      const float entryRight = e.position().x + (1.0f - (er ? er->pivot().x : 0.5f)) * entryWidth;
      // The tip's own pivot stands where its left edge meets the gap, so the
      // box reaches no further into the town than its width.
      const float left = entryRight + kTipGap * t.lossyScale().x;
      t.SetPosition({left + r->pivot().x * r->rect().width * t.lossyScale().x, e.position().y, t.position().z});
    }
  }
  engine::SceneObject* lines = FindDeep(*tip, "TaskInfoTipRoot");
  // If the line template is missing, the tip stays open with its title.
  if (!lines || !Rows(*lines, kTipLineAsset, static_cast<int>(tipLines.size()))) return;
  for (std::size_t i = 0; i < tipLines.size(); ++i) {
    engine::SceneObject& o = lines->GetTransform().GetChild(static_cast<int>(i))->GetSceneObject();
    o.SetActive(true);
    o.GetTransform().SetLocalEulerAngles({0, 0, 0});
    const TaskInfoItem& line = tipLines[i];
    const int type = line.taskInfo ? line.taskInfo->action_type : 0;
    // These kinds had their text and icon set by InitInfo, where an empty one has a meaning; they
    // don't borrow the entry's. A line without a task row has type 0 and does borrow.
    const bool ownCount = type == 2 || type == 3 || type == 15;
    std::string icon = line.icon;
    if (icon.empty() && !ownCount && item) icon = item->taskIcon;
    SetSprite(o, "Icon", icon);
    // Lines of the other kinds show their entry's count.
    std::string text = line.text;
    // A finished line keeps its empty text, so that only the mark shows.
    if (!ownCount && !line.success && text.empty() && item) text = item->progress;
    SetText(o, "TaskState", MenuTaskItem::Coloured(text));
    if (engine::SceneObject* mark = FindDeep(o, "SuccessTip")) mark->SetActive(line.success);
    if (engine::SceneObject* skip = FindDeep(o, "SkipBtn")) {
      skip->GetTransform().SetLocalScale({line.skipScale, line.skipScale, line.skipScale});
      skip->SetActive(line.skipScale != 0);
      if (auto* b = skip->Locate<engine::Button>()) {
        b->interactable = line.skipInteractable && !isShowEffect;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this, index = i, chain = processID] {
          // The lines may have been replaced by a shorter list between drawing and the tap.
          if (index >= tipLines.size()) return;
          // The jump runs hooks and events; if one of them changed tipLines, a reference into the
          // vector would dangle in the middle of the call.
          TaskInfoItem copy = tipLines[index];
          // False from the jump means that the tip should close.
          if (!copy.SkipTransform()) ShopTaskTip(false, 0, false);
          LastClickShowTaskID = chain;
        });
      }
    }
  }
}

void UITaskControl::HideTipView() {
  engine::SceneObject* tip = tipNode_.Get();
  if (!tip) return;
  tip->GetTransform().SetLocalScale({0, 0, 0});
  tip->SetActive(false);
}

std::string UITaskControl::DumpShown() {
  nlohmann::json out;
  // Declared as an array so that an empty list is written as [] and not as null.
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [id, pi] : CurTasksDict) {
    MenuTaskItem* item = GetMenuTaskItem(id);
    if (!item) continue;
    nlohmann::json e{{"chain", id},
                     {"subTask", item->subTaskID},
                     {"dialog", item->dialog},
                     {"progress", item->progress},
                     {"successShown", item->successShown}};
    // The screen box, text and mark appear only for an entry that is bound to a node; the fields
    // above come from the item itself.
    if (engine::SceneObject* o = item->node.Get()) {
      e["screen"] = ScreenBox(o);
      if (auto* t = Part<engine::Text>(*o, "Progress")) e["text"] = t->text();
      // True only if the mark's parents are active too.
      if (engine::SceneObject* mark = FindDeep(*o, "SuccessTip")) e["success"] = mark->ActiveInHierarchy();
    }
    entries.push_back(e);
  }
  out["entries"] = entries;
  nlohmann::json tip{{"open", tipOpen_}, {"chain", tipChain_}, {"title", tipTitle}};
  nlohmann::json lines = nlohmann::json::array();
  for (const TaskInfoItem& l : tipLines)
    lines.push_back({{"target", l.targetID}, {"text", l.text}, {"success", l.success}});
  tip["lines"] = lines;
  tip["screen"] = ScreenBox(tipNode_.Get());
  out["tip"] = tip;
  out["hasTaskFinished"] = hasTaskFinished;
  out["pendingActions"] = pendingActions_.size();
  out["block"] = UserData::Instance().GetCurBlockProcessId();
  // Checked first so that the dump reads a dialog only where one exists; the face needs the dialog
  // screen as well as its controller.
  if (UIDialogControl::HasInstance()) {
    const UIDialogControl& d = UIDialogControl::Instance();
    out["dialog"] = {{"showing", d.isShowingDialog}, {"chain", d.processID}, {"order", d.curDialogOrder}};
    if (UIDialog::HasInstance()) out["dialog"]["face"] = UIDialog::Instance().SpeakingFace();
  }
  nlohmann::json chains = nlohmann::json::array();
  // Taken from the player store rather than the list, so a chain without an entry shows up here
  // too.
  for (const auto& [id, pi] : UserData::Instance().ProcessData)
    if (pi) chains.push_back({{"chain", id}, {"index", pi->json.PIndex}, {"subTask", pi->json.PSubTaskID}});
  out["chains"] = chains;
  out["exp"] = UserData::Exp();
  out["rewarded"] = lastRewardedTask_;
  // The strings must be valid UTF-8, since dump() throws on other bytes by default.
  return out.dump();
}

void UITaskControl::InitTaskInfoTipAni() {
  // The sparkle 400001 is a map effect with particles; in the tip the
  // success marks and the entry's pop carry the moment, with its sound.
  Sound(100004);
}
