/*
 * Drives the progress panels and the logo panel from screen hooks. RegisterScreen ties each hook
 * to the panel's single instance; DoStart then takes the view and looks up its widgets, event
 * handlers set the target or the text, and DoUpdate moves the bar through Step. mono is the mark
 * of an open panel: it is set by DoStart, and most work is skipped while it is null. The instances
 * outlive their views, so each opening has to reset what the last one left.
 */
#include "ui/panels/UILoading.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Screen.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventManager.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {
using K = WidgetBindType;
// Shared by both progress panels. The names and kinds must match the lookups in DoStart.
const std::vector<UIWidgetNeed> kProgressWidgets = {
    {"BG", K::Image}, {"Slider", K::Image}, {"Percentage", K::Text}, {"Tips", K::Text}, {"ProssTips", K::Text}};
}  // namespace

// A null view clears mono and leaves the rest as it was.
void UIProgressPanel::DoStart(UIWidgetBinds* view) {
  mono = view;
  if (!view) return;
  BG = engine::Ref<engine::Image>(view->Widget<engine::Image>("BG"));
  Slider = engine::Ref<engine::Image>(view->Widget<engine::Image>("Slider"));
  Percentage = engine::Ref<engine::Text>(view->Widget<engine::Text>("Percentage"));
  Tips = engine::Ref<engine::Text>(view->Widget<engine::Text>("Tips"));
  ProssTips = engine::Ref<engine::Text>(view->Widget<engine::Text>("ProssTips"));
  curProgress = 0;
  // A target left at 100 by the last opening would close the panel at once.
  targetProgress = startTarget_;
  if (Slider) Slider->SetFillAmount(0);
  if (Percentage) Percentage->SetText("0%");
  if (ProssTips) ProssTips->SetText("加载中...");
}

void UIProgressPanel::SetProssTips(const std::string& str) {
  if (mono && ProssTips) ProssTips->SetText(str);
}

void UIProgressPanel::Show() {
  // The cast drops the fraction, so 99.7 reads as 99%.
  if (Percentage) Percentage->SetText(std::to_string(static_cast<int>(curProgress)) + "%");
  if (Slider) Slider->SetFillAmount(curProgress / 100.0f);
}

bool UIProgressPanel::Step(int ms, bool closeStops) {
  // Tested before the bar moves, so the frame that reaches 100 still draws it and the next one
  // closes the panel.
  if (curProgress >= 100) {
    if (UIManager* ui = UIManager::Find()) ui->CloseUI(uiId_);
    mono = nullptr;
    if (closeStops) return true;
  }
  if (curProgress >= targetProgress) return false;  // the bar never moves back
  // From 0 towards 80 the speed is 160, so a frame of 100 ms adds 16. With a gap of 10 it would be
  // 20 and is raised to 50, adding 5; the clamp keeps the last step from passing the target.
  speed = std::max(2.0f * (targetProgress - curProgress), 50.0f);
  curProgress = std::clamp(curProgress + speed * ms / 1000.0f, 0.0f, static_cast<float>(targetProgress));
  Show();
  return false;
}

// ---- UILoading ----

const UIScreenWidgets& UILoading::Widgets() {
  static const UIScreenWidgets table{EUIType::Loading, "UILoading", "Loading", kProgressWidgets};
  return table;
}

engine::HookToken UILoading::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.InitDone = [] { Instance().InitDone(); };
  h.DoUpdate = [](int ms) { Instance().DoUpdate(ms); };
  h.DoLateUpdate = [] {};
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::Loading, std::move(h));
}

void UILoading::DoStart(UIWidgetBinds* view) {
  UIProgressPanel::DoStart(view);
  if (!view) return;
  // Drops the listener of an earlier opening that was not closed, so that one rotation does not
  // load the background twice.
  if (rotateUndo) rotateUndo();
  rotateUndo = EventUtil::ListenMessageArgs(EventDefine::ScreenRotate, [](const ZVK::EventArgs& args) {
    // Just a single bool is accepted; other arguments are ignored.
    if (args.size() != 1) return;
    if (const bool* landscape = ZVK::EventArg<bool>(args, 0)) Instance().LoadBG(*landscape);
  });
}

void UILoading::OnEventListen() {
  if (!mono) return;
  mono->ListenMessage<int>(EventDefine::LoadingProgress, [](int p) { Instance().targetProgress = p; });
  // The two strings are joined by a slash: "3" and "10" show as 3/10.
  mono->ListenMessage<std::string, std::string>(EventDefine::LoadingProgressText,
                                                [](std::string a, std::string b) { Instance().SetProssTips(a + "/" + b); });
}

// Landscape is assumed while the hook is not set.
void UILoading::InitDone() { LoadBG(hooks.isHorizontal.IsSet() ? hooks.isHorizontal() : true); }

void UILoading::DoUpdate(int ms) {
  // Once the panel is closed, it no longer pumps the network either.
  if (!mono) return;
  if (hooks.pumpNetwork.IsSet()) hooks.pumpNetwork();
  Step(ms, true);
}

void UILoading::DoClose() {
  mono = nullptr;
  if (rotateUndo) rotateUndo();
  rotateUndo = nullptr;
}

// The argument picks the sprite and its size, while the hook's flag decides which way the screen
// ratio is taken.
void UILoading::LoadBG(bool isHorizontal) {
  if (!mono) return;
  const engine::Vector2 size = isHorizontal ? engine::Vector2{2697.2f, 1517.2f} : engine::Vector2{1414.7f, 2515.0f};
  const std::string sprite = isHorizontal ? "loading_h" : "loading_v";
  const bool landscape = hooks.isHorizontal.IsSet() ? hooks.isHorizontal() : true;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // Whole-number ratio of the pixel sizes, as the screen stands.
  const int ratio = landscape ? (h > 0 ? w / h : 0) : (w > 0 ? h / w : 0);
  const float scale = ratio < 2 ? 1.1f : 1.3f;
  engine::Image* bg = BG.Get();
  if (!bg) return;
  bg->GetTransform().SetLocalScale({scale, scale, 1});
  bg->sprite = "UI/Texture/Loading/" + sprite + ".png";
  if (engine::RectTransform* rt = bg->rectTransform()) rt->SetSizeDelta(size);
}

// ---- UITransition ----

const UIScreenWidgets& UITransition::Widgets() {
  static const UIScreenWidgets table{EUIType::UITransition, "UITransition", "UITransition", kProgressWidgets};
  return table;
}

// DoStart here is the base panel's own, so this panel does not listen for rotation.
engine::HookToken UITransition::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.DoUpdate = [](int ms) { Instance().DoUpdate(ms); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UITransition, std::move(h));
}

void UITransition::OnEventListen() {
  if (!mono) return;
  mono->ListenMessage<int>(EventDefine::LoadingProgress, [](int p) { Instance().targetProgress = p; });
}

// Unlike the loading panel, this one pumps no network messages.
void UITransition::DoUpdate(int ms) { Step(ms, false); }

// ---- UILogo ----

const UIScreenWidgets& UILogo::Widgets() {
  // The empty list means that this screen looks up no widgets by name.
  static const UIScreenWidgets table{EUIType::Logo, "UILogo", "Logo", {}};
  return table;
}

engine::HookToken UILogo::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().mono = v; };
  h.DoClose = [] { Instance().mono = nullptr; };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::Logo, std::move(h));
}
