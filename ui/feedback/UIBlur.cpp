/*
 * Fades the overlay behind pop-ups and switches input and gestures along with it. RegisterScreen
 * ties the panel's life cycle to the singleton: DoStart finds the canvas group, OnEventListen
 * subscribes to the blur events, InitDone takes the canvas, and DoClose lets go of them all. The
 * show and hide methods return early until both canvas and group exist. The two tween members hold
 * the running fades, t1 for fading in and t2 for fading out, and blurLayer remembers the sorting
 * order to apply.
 */
#include "ui/feedback/UIBlur.h"

#include "engine/device/Log.h"
#include "engine/input/Gestures.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {

void Raise(int id, bool value) { ZVK::EventManager::Instance().Notify(id, value); }

void ForceInput() {
  if (UIManager::HasInstance()) UIManager::Instance()->PlayUIEvent(true, UIManager::None);
}

// Sets the engine's switch and tells listeners, so that both agree.
void Gestures(bool on) {
  engine::Gestures::SetEnabled(on);
  Raise(EventDefine::GestureInputEnable, on);
}

}  // namespace

const UIScreenWidgets& UIBlur::Widgets() {
  static const UIScreenWidgets table{EUIType::UIBlur, "UIBlur", "UIBlur", {{"CanvasGroup", WidgetBindType::SceneObject}}};
  return table;
}

engine::HookToken UIBlur::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.InitDone = [] { Instance().InitDone(); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(EUIType::UIBlur, std::move(h));
}

void UIBlur::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  engine::SceneObject* obj = view->Widget<engine::SceneObject>("CanvasGroup");
  CanvasOBJ = engine::Ref<engine::SceneObject>(obj);
  canvasGroup = engine::Ref<engine::CanvasGroup>(obj ? obj->Locate<engine::CanvasGroup>() : nullptr);
  if (obj && !canvasGroup) engine::Debug::LogError("canvasGroup = null");
  // Finishes fades left from an earlier view, after the new references are in place.
  StopTweens();
}

void UIBlur::OnEventListen() {
  if (!mono) return;
  // Wraps a plain function as a listener that ignores an event unless it carries exactly one bool.
  auto oneBool = [](void (*fn)(bool)) {
    return [fn](const ZVK::EventArgs& args) {
      if (args.size() != 1) return;
      if (const bool* b = ZVK::EventArg<bool>(args, 0)) fn(*b);
    };
  };
  // The flag means hide: true fades the overlay out, false fades it in.
  mono->ListenMessageArgs(EventDefine::BlurHide, oneBool([](bool hide) {
    if (hide)
      Instance().HideBlur();
    else
      Instance().ShowBlur();
  }));
  mono->ListenMessageArgs(EventDefine::BlurShowTip, oneBool([](bool show) {
    if (!show)
      Instance().HideBlur();
    else if (Instance().Alpha() <= 0)
      Instance().ShowBlur();
  }));
  mono->ListenMessageArgs(EventDefine::BlurVFX, oneBool([](bool show) { Instance().ShowVFXBlur(show); }));
  mono->ListenMessageArgs(EventDefine::ChangeBlurLayer, [](const ZVK::EventArgs& args) {
    if (args.size() != 1) return;
    if (const int* order = ZVK::EventArg<int>(args, 0)) Instance().ChangeBlurLayer(*order);
  });
}

void UIBlur::InitDone() {
  if (!mono) return;
  canvas = engine::Ref<engine::Canvas>(mono->canvas());
  if (!canvas) {
    engine::Debug::LogError("canvas = null");
    return;
  }
  // Without its own sorting, the orders written by the fades would not take effect on a nested
  // canvas.
  canvas->overrideSorting = true;
  canvas->SetSortingLayerName("Default");
}

void UIBlur::DoClose() {
  // Comes before the references are dropped, so a finishing fade can still set the final alpha and
  // release the touches.
  StopTweens();
  mono.Reset();
  canvas.Reset();
  canvasGroup.Reset();
  CanvasOBJ.Reset();
}

float UIBlur::Alpha() const {
  const engine::CanvasGroup* g = canvasGroup.Get();
  return g ? g->alpha : 0.0f;
}

void UIBlur::StopTweens() {
  // Swapped out first: a completion may start the other fade.
  if (auto t = std::move(t1)) t->Kill(true);
  if (auto t = std::move(t2)) t->Kill(true);
}

void UIBlur::SetCatching(bool on) {
  if (engine::CanvasGroup* g = canvasGroup.Get()) {
    g->interactable = on;
    g->blocksRaycasts = on;
  }
}

void UIBlur::ShowBlur() {
  if (!canvasGroup || !canvas) return;
  // A running fade-out is cut off where it stands, as completing it would stop the overlay from
  // catching touches. An unfinished fade-in is completed before it is replaced.
  if (auto t = std::move(t2)) t->Kill(false);
  if (auto t = std::move(t1)) t->Kill(true);
  ForceInput();
  Gestures(false);
  SetCatching(true);
  Raise(EventDefine::MenuHidePartUI, true);
  // Each step applies input, gestures and sorting order again, so a change made elsewhere during
  // the fade does not last. Reading blurLayer here lets ChangeBlurLayer work in mid-fade.
  t1 = engine::Tweens::Value(0, 1, kFadeSeconds, [](float v) {
    UIBlur& self = Instance();
    ForceInput();
    engine::Gestures::SetEnabled(false);
    Raise(EventDefine::GestureInputEnable, false);
    if (engine::Canvas* c = self.canvas.Get()) c->sortingOrder = self.blurLayer;
    if (engine::CanvasGroup* g = self.canvasGroup.Get()) g->alpha = v;
  });
  t1->OnComplete([] { Instance().t1.reset(); });
}

void UIBlur::HideBlur() {
  if (!canvasGroup || !canvas) return;
  if (auto t = std::move(t1)) t->Kill(false);
  if (auto t = std::move(t2)) t->Kill(true);
  if (UIManager::HasInstance()) UIManager::Instance()->PlayUIEvent(false, UIManager::None);
  Raise(EventDefine::MenuHidePartUI, false);
  // From where the overlay stands: a hidden overlay does not flash up to fade out.
  const float from = Alpha();
  // An order set through ChangeBlurLayer ends with this hide.
  blurLayer = kNormalOrderAfterFade;
  canvas->sortingOrder = kNormalOrderAfterFade;
  if (from <= 0) {
    // Nothing to fade, so touches are released at once.
    SetCatching(false);
  } else {
    // Hiding at alpha 0.5 runs from 0.5 to 0 over the full fade time. Touches stay caught until
    // the end, though gestures come back at once below.
    t2 = engine::Tweens::Value(from, 0, kFadeSeconds, [](float v) {
      UIBlur& self = Instance();
      self.blurLayer = kNormalOrderAfterFade;
      if (engine::Canvas* c = self.canvas.Get()) c->sortingOrder = kNormalOrderAfterFade;
      if (engine::CanvasGroup* g = self.canvasGroup.Get()) g->alpha = v;
    });
    t2->OnComplete([] {
      Instance().SetCatching(false);
      Instance().t2.reset();
    });
  }
  Gestures(true);
}

void UIBlur::ShowVFXBlur(bool show) {
  if (!canvasGroup || !canvas) return;
  if (show) {
    canvas->overrideSorting = true;
    canvas->SetSortingLayerName("VFX");
    // blurLayer is left alone, so the way back knows which order to restore.
    canvas->sortingOrder = kVfxOrder;
    if (auto t = std::move(t2)) t->Kill(false);
    if (auto t = std::move(t1)) t->Kill(false);
    ForceInput();
    Gestures(false);
    SetCatching(true);
    Raise(EventDefine::MenuHidePartUI, true);
    // Changes alpha only; writing blurLayer here, as ShowBlur does, would undo the VFX order.
    t1 = engine::Tweens::Value(0, 1, kFadeSeconds, [](float v) {
      if (engine::CanvasGroup* g = Instance().canvasGroup.Get()) g->alpha = v;
    });
    t1->OnComplete([] { Instance().t1.reset(); });
    return;
  }
  if (auto t = std::move(t2)) t->Kill(true);
  ForceInput();
  Gestures(false);
  Raise(EventDefine::GestureInputEnable, false);
  Raise(EventDefine::MenuHidePartUI, false);
  const float from = Alpha();
  // Runs after the fade, or directly when nothing is visible. Sorting returns to normal only then,
  // so the overlay does not drop behind other panels while it can still be seen.
  auto back = [] {
    UIBlur& self = Instance();
    if (engine::Canvas* c = self.canvas.Get()) {
      c->sortingOrder = self.blurLayer;
      c->SetSortingLayerName("Default");
    }
    self.SetCatching(false);
    self.t2.reset();
  };
  if (from <= 0) {
    back();
  } else {
    t2 = engine::Tweens::Value(from, 0, kFadeSeconds, [](float v) {
      if (engine::CanvasGroup* g = Instance().canvasGroup.Get()) g->alpha = v;
    });
    t2->OnComplete(back);
  }
  Gestures(true);
}

void UIBlur::ChangeBlurLayer(int order) {
  // Remembered even without a canvas, for the next ShowBlur to apply.
  blurLayer = order;
  if (engine::Canvas* c = canvas.Get()) c->sortingOrder = order;
}
