/*
 * Runs the reward popup from a view that exists apart from the panel. Init and ShowReward change
 * the view, Mirror copies it to the widgets and PlaceIcons builds the icons with their tweens.
 * While no panel is bound the widget steps return early, so the view may be filled first; DoStart
 * then binds the panel and draws whatever the view holds. A level-up waits on its first page until
 * the continue button calls ShowReward, while other types go there directly. DoClose removes icons
 * and tweens but leaves the view as it was.
 */
#include "quests/reward/UIReward.h"

#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widgets.h"

void UIReward::Init(int type, const std::optional<IntDict>& _rewards, const std::string& title) {
  WAudioManager::Instance().PostEvent(true, 100036, false);
  ZVK::EventManager::Instance().Notify(EventDefine::MenuHideTopUI, true);
  view.type = type;
  view.title = title;
  // No reward list is treated as an empty one: the rewards page still opens, without icons.
  view.rewards = _rewards.value_or(IntDict{});
  if (type != 0) {
    ShowReward();
    return;
  }
  view.firstPage = true;
  view.rewardsShown = false;
  view.level = UserData::Level();
  view.continueShown = true;
  // A level-up over a gift page still showing takes the popup back to its
  // first page: the gift's icons and exit button would stand over 继续.
  HideRewardsPage();
  Mirror();
}

void UIReward::ShowReward() {
  view.firstPage = false;
  view.continueShown = false;
  view.rewardsShown = true;
  Mirror();
  PlaceIcons();
}

engine::HookToken UIReward::RegisterScreen() {
  return UserData::openRewardPopup.Install(
      [](int type, const std::optional<IntDict>& rewards, const std::string& title) {
        // Without a UIManager no panel is opened, but the view is still filled.
        if (UIManager* ui = UIManager::Find()) ui->OpenUI(EUIType::UIReward);
        UIReward::Instance().Init(type, rewards, title);
      });
}

const UIScreenWidgets& UIReward::Widgets() {
  // Static because RegisterPanel hands out its address. The names are the keys that the Widget
  // calls in this file use, so a spelling such as ReawrdRoot can only change in both places
  // together.
  static const UIScreenWidgets table{EUIType::UIReward, "UIReward", "UIReward",
                                     {{"ExitBtn", WidgetBindType::Button},
                                      {"FirstPage", WidgetBindType::Transform},
                                      {"Level", WidgetBindType::Text},
                                      {"ContinueBtn", WidgetBindType::Button},
                                      {"ReawrdRoot", WidgetBindType::RectTransform},
                                      {"Title", WidgetBindType::Text},
                                      {"SecondPage", WidgetBindType::Transform},
                                      {"TitleLayout", WidgetBindType::Transform}}};
  return table;
}

engine::HookToken UIReward::RegisterPanel() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UIReward, std::move(h));
}

engine::Vector3 UIReward::GridPosition(int k, int n) {
  // The start height depends on the number of rows: one row starts at -175, two at -100, more at
  // 10. The columns stand at x -300, -100, 100 and 300. Icon 5 of 6 has c = 1 and r = 1, so it
  // sits at x -100, y -100 - 185 = -285.
  const float s = n < 5 ? -175.0f : (n < 9 ? -100.0f : 10.0f);
  const int c = k % 4, r = k / 4;
  return {200.0f * static_cast<float>(c) - 300.0f, s - 185.0f * static_cast<float>(r), 0};
}

namespace {
void Scale(engine::SceneObject* o, float v) {
  if (o) o->GetTransform().SetLocalScale({v, v, v});
}
engine::SceneObject* NodeOf(engine::Transform* t) { return t ? &t->GetSceneObject() : nullptr; }
}  // namespace

void UIReward::HideRewardsPage() {
  // Comes before the panel check, so icons and tweens go even when no panel is bound. The parts
  // below are hidden by scale, which Mirror and PlaceIcons bring back.
  ClearIcons();
  UIWidgetBinds* binds = mono.Get();
  if (!binds) return;
  Scale(NodeOf(binds->Widget<engine::Transform>("SecondPage")), 0);
  Scale(NodeOf(binds->Widget<engine::Transform>("TitleLayout")), 0);
  if (auto* b = binds->Widget<engine::Button>("ExitBtn")) {
    // A tween still running on the button would grow it again after the scale is set to 0.
    engine::Tweens::Kill(&b->GetSceneObject());
    Scale(&b->GetSceneObject(), 0);
  }
}

void UIReward::DoStart(UIWidgetBinds* binds) {
  // Has to come before HideRewardsPage and Mirror, which both reach the widgets through mono.
  mono = engine::Ref<UIWidgetBinds>(binds);
  HideRewardsPage();
  if (!binds) return;
  if (auto* b = binds->Widget<engine::Button>("ExitBtn"))
    b->onClick.AddListener([] { UIReward::Instance().ExitUI(); });
  if (auto* b = binds->Widget<engine::Button>("ContinueBtn")) {
    b->GetSceneObject().SetActive(false);
    b->onClick.AddListener([] { UIReward::Instance().ShowReward(); });
  }
  // Sets pages and buttons from the view, which undoes the switched-off continue button when a
  // level-up is waiting. If the rewards page was due before the panel was bound, its icons are
  // placed now.
  Mirror();
  if (view.rewardsShown) PlaceIcons();
}

void UIReward::DoClose() {
  ClearIcons();
  mono.Reset();
}

void UIReward::ExitUI() {
  WAudioManager::Instance().PostEvent(true, 100002, false);
  ZVK::EventManager::Instance().Notify(EventDefine::PreLevelUp, false);
  if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::UIReward);
  // Undoes the hiding of the top UI that Init announced with true.
  ZVK::EventManager::Instance().Notify(EventDefine::MenuHideTopUI, false);
}

void UIReward::Mirror() {
  UIWidgetBinds* binds = mono.Get();
  if (!binds) return;
  if (auto* t = binds->Widget<engine::Text>("Title")) {
    t->SetText(view.title);
    // The title is hidden by scale while the level-up page shows, and returns with the rewards.
    Scale(&t->GetSceneObject(), view.firstPage ? 0 : 1);
  }
  if (auto* t = binds->Widget<engine::Text>("Level")) t->SetText(std::to_string(view.level));
  if (engine::SceneObject* page = NodeOf(binds->Widget<engine::Transform>("FirstPage"))) page->SetActive(view.firstPage);
  if (auto* b = binds->Widget<engine::Button>("ContinueBtn")) b->GetSceneObject().SetActive(view.continueShown);
  // Only ever scales the page up; taking it back to 0 is left to HideRewardsPage.
  if (view.rewardsShown) Scale(NodeOf(binds->Widget<engine::Transform>("SecondPage")), 1);
}

void UIReward::ClearIcons() {
  // A popup closed while icons still pop stops their chimes and the refresh.
  for (auto& seq : sequences)
    if (seq) seq->Kill();
  sequences.clear();
  for (auto& icon : icons)
    if (engine::SceneObject* o = icon.Get()) {
      // The tweens go before their target does, so none is left working on a destroyed icon.
      engine::Tweens::Kill(o);
      engine::Destroy(*o);
    }
  icons.clear();
}

void UIReward::PlaceIcons() {
  UIWidgetBinds* binds = mono.Get();
  if (!binds) return;
  // A repeated call replaces the icons rather than adding a second set.
  ClearIcons();
  engine::Transform* root = binds->Widget<engine::Transform>("ReawrdRoot");
  if (!root || !UIManager::hooks.loadTemplate.IsSet()) return;
  const engine::Vector3 rp = root->localPosition();
  // Centres the root across and keeps the height it has in the panel.
  root->SetLocalPosition({0, rp.y, 0});
  const engine::ObjectTemplate tmpl = UIManager::hooks.loadTemplate(kRewardIconAsset);
  // Counts all rewards, including those whose icon can't be made, so it sets the grid's start
  // height; cell counts only the icons made and so leaves no gaps.
  const int n = static_cast<int>(view.rewards.size());
  int cell = 0;
  for (const auto& [id, count] : view.rewards) {
    engine::Ref<engine::SceneObject> icon = engine::Instantiate(tmpl, root);
    if (!icon) continue;  // no cell for an icon that could not be made
    icon->GetTransform().SetLocalPosition(GridPosition(cell, n));
    ++cell;
    if (auto* img = icon->Find("BG/Icon"))
      if (auto* image = img->Locate<engine::Image>()) image->sprite = "UI/Texture/Icon/" + std::to_string(id);
    if (auto* c = icon->Find("BG/Count"))
      if (auto* text = c->Locate<engine::Text>()) text->SetText("x" + std::to_string(count));
    Scale(icon->Find("BG/NewTip"), 0);
    // Pops in one after another, each with its chime 0.08 s after it starts.
    Scale(icon.Get(), 0);
    // The first icon starts at 0.2 s and the third at 0.2 + 0.08 * 2 = 0.36 s.
    const float start = 0.2f + 0.08f * static_cast<float>(cell - 1);
    auto seq = engine::Tweens::NewSequence();
    seq->AppendInterval(start);
    seq->Append(engine::Tweens::Scale(icon, 1.5f, 0.2f));
    seq->Append(engine::Tweens::Scale(icon, 1.0f, 0.1f));
    seq->InsertCallback(start + 0.08f, [] { WAudioManager::Instance().PostEvent(true, 100028, false); });
    sequences.push_back(seq);
    icons.push_back(icon);
  }
  // The title banner grows in first; the exit button follows the last icon,
  // when the top bar shows what was credited.
  if (engine::SceneObject* banner = NodeOf(binds->Widget<engine::Transform>("TitleLayout"))) {
    Scale(banner, 0);
    engine::Tweens::Scale(engine::Ref<engine::SceneObject>(banner), 1.0f, 0.2f);
  }
  auto done = engine::Tweens::NewSequence();
  // With three icons the wait is 0.44 s, 0.08 s after the last one started, so the top bar
  // refreshes while that icon is still popping. Without icons it is 0.2 s.
  done->AppendInterval(0.2f + 0.08f * static_cast<float>(cell));
  done->AppendCallback([] { ZVK::EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 0); });
  if (auto* b = binds->Widget<engine::Button>("ExitBtn")) {
    engine::Ref<engine::SceneObject> exit(&b->GetSceneObject());
    Scale(exit.Get(), 0);
    done->Append(engine::Tweens::Scale(exit, 1.3f, 0.2f));
    done->Append(engine::Tweens::Scale(exit, 1.0f, 0.1f));
  }
  sequences.push_back(done);
}
