#pragma once
// The simple dialog of the start-up and login phase (panel 100032) as the
// layers below the panels ask for it: the update check, the restart prompt
// and the anti-addiction gate. The panel lives above them, so app/ installs
// the answer; without one the prompt is logged and dropped.
#include <functional>
#include <string>

#include "engine/core/Hook.h"

namespace ZVK {

struct TipPrompt {
  bool can_exit = false;  // the cancel and exit buttons may show
  std::string des;
  std::string confirm_btn_des;  // empty: no confirm button
  std::string cancel_btn_des;  // empty: no cancel button
  bool use_empty_exit = false;  // the exit button shows (with can_exit)
  std::function<void()> fun;
  std::function<void()> cancelFun;

  // The panel's answer: opens it unless it is open, and shows the prompt.
  static inline engine::Hook<void(const TipPrompt&)> panel{engine::Need::required, "TipPrompt::panel"};

  // Through panel, or an error line naming the prompt when nothing answers.
  static void Show(const TipPrompt& prompt);
};

}  // namespace ZVK
