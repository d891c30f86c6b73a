#pragma once
// The full-screen fade (panel 100005): clear to black in a third of a second
// and back. Only the transition's fade effect uses it, and no transition of
// the game asks for that effect.
#include "framework/Singleton.h"

class UITransitionsFade : public Singleton<UITransitionsFade> {
 public:
  enum FadeType { None = 0, In = 1, Out = 2 };

  void DoStart();
  void ActionIn() { Begin(In); }
  void ActionOut() { Begin(Out); }
  bool IsOver() const { return over; }
  // Per frame while not over, with the frame's game time.
  void DoUpdate(float dt);
  void Close();
  // Black's alpha now: 0 clear, 1 black.
  float Alpha() const;

  FadeType fade_type = None;
  float time = 0;
  int speed = 3;
  bool over = true;

 private:
  void Begin(FadeType t) {
    over = false;
    fade_type = t;
    time = 0;
  }
};
