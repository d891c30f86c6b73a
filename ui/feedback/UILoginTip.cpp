/*
 * Fills the role name into a welcome text and shows it on the open tip panel, where a tween
 * sequence fades it out. ShowLoginTips reads the texts and the name through the hooks, and Compose
 * puts them together.
 */
#include "ui/feedback/UILoginTip.h"

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widgets.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

std::string UILoginTip::Compose(const std::string& msg, const std::string& name, const std::string& fallback) {
  const std::string& with = name.empty() ? fallback : name;
  static const std::string key = "#name#";
  std::string out;
  std::size_t from = 0;
  // Each search resumes behind the key in msg, so a name that itself holds "#name#" cannot loop.
  // "Hi #name#!" with "Bo" appends "Hi " and "Bo" here and "!" after the loop.
  for (std::size_t at = msg.find(key); at != std::string::npos; at = msg.find(key, from)) {
    out.append(msg, from, at - from);
    out += with;
    from = at + key.size();
  }
  out.append(msg, from, std::string::npos);
  return out;
}

bool UILoginTip::ShowLoginTips() {
  UIManager* ui = UIManager::Find();
  UIBase* panel = ui ? ui->GetUIByType(EUIType::UITip) : nullptr;
  engine::SceneObject* tip = panel ? panel->GetSceneObject().Find("LoginSuccessTip") : nullptr;
  if (!tip) {
    engine::Debug::LogWarning("tip panel closed; login tip not shown");
    return false;
  }
  auto text = [](int id) {
    std::optional<std::string> t = hooks.tipText.IsSet() ? hooks.tipText(id) : std::nullopt;
    return t.value_or("");
  };
  const std::string name = hooks.roleName.IsSet() ? hooks.roleName() : std::string();
  // A first login without a text for its own tip falls back to the ordinary welcome.
  const bool first = hooks.isFirstLogin.IsSet() && hooks.isFirstLogin() && !text(kFirstWelcomeTip).empty();
  tip->SetActive(true);
  if (engine::SceneObject* label = tip->Find("PlayerName"))
    if (auto* t = label->Locate<engine::Text>()) t->SetText(Compose(text(first ? kFirstWelcomeTip : kWelcomeTip), name, text(kNoNameTip)));
  // The tip's own fade: shown a moment, then faded and put away.
  if (auto* group = tip->Locate<engine::CanvasGroup>()) {
    // An earlier showing left alpha at 0.
    group->alpha = 1;
    // The callback runs seconds later, when the tip may be destroyed; the Ref then yields null.
    engine::Ref<engine::SceneObject> ref(tip);
    auto seq = engine::Tweens::NewSequence();
    seq->AppendInterval(kShowSeconds);
    seq->Append(engine::Tweens::Fade(engine::Ref<engine::CanvasGroup>(group), 0, 0.5f));
    seq->AppendCallback([ref] {
      if (engine::SceneObject* o = ref.Get()) o->SetActive(false);
    });
  }
  return true;
}
