#pragma once
// A damped spring towards Target, integrated with the classical fourth-order
// Runge-Kutta scheme: acceleration = -k (x - Target) - b v.
#include <vector>

class RK4 {
 public:
  struct State {
    float x = 0, v = 0;
  };
  struct Derivative {
    float dx = 0, dv = 0;
  };

  float k = 46, b = 3;
  float Target = 0;
  State state;
  float timer = 0;
  float delay = 0, zero_pos = 0;  // not used
  static constexpr float kFixedStep = 0.02f;

  float acceleration(float x, float v) const { return -k * (x - Target) - b * v; }
  Derivative evaluate(float x, float v) const { return {v, acceleration(x, v)}; }
  Derivative evaluate(float x, float v, float dt, const Derivative& d) const;
  void integrate(State& s, float dt) const;

  // One step of 0.02 s (the fixed update's).
  void FixedAdvance();
  // By `time` seconds: past 0.02 s in steps of 1/60 s, the last one the
  // remainder; otherwise in one step. The step lengths taken go to lastSteps.
  void Advance(float time);

  float getValue() const { return state.x; }
  void Reset(float x, float v) { state = {x, v}; }
  void setTarget(float target) { Target = target; }

  std::vector<float> lastSteps;
};
