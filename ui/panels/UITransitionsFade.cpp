/*
 * Advances a clock from 0 to 1 by the frame's time multiplied by speed; Alpha reads it forwards
 * for In and reversed for Out, so 0.2 gives 0.2 or 0.8.
 */
#include "ui/panels/UITransitionsFade.h"

#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

void UITransitionsFade::DoStart() {
  over = true;
  speed = 3;
}

void UITransitionsFade::DoUpdate(float dt) {
  if (over) return;
  time += dt * static_cast<float>(speed);
  if (time > 1.0f) {
    time = 1.0f;
    over = true;
  }
}

float UITransitionsFade::Alpha() const {
  if (fade_type == In) return time;
  if (fade_type == Out) return 1.0f - time;
  return 0.0f;
}

void UITransitionsFade::Close() {
  if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::TransitionsFade);
}
