/*
 * Moves a position and velocity forward with fourth-order Runge-Kutta steps, either one fixed step
 * or a passed time cut into pieces, and lists the step sizes used in lastSteps.
 */
#include "devtools/ragdoll/RK4.h"

#include <algorithm>

RK4::Derivative RK4::evaluate(float x, float v, float dt, const Derivative& d) const {
  const float x1 = x + d.dx * dt, v1 = v + d.dv * dt;
  return {v1, acceleration(x1, v1)};
}

void RK4::integrate(State& s, float dt) const {
  const Derivative a = evaluate(s.x, s.v);
  const Derivative b1 = evaluate(s.x, s.v, dt * 0.5f, a);
  const Derivative c = evaluate(s.x, s.v, dt * 0.5f, b1);
  const Derivative d = evaluate(s.x, s.v, dt, c);
  // State changes only after all four samples, which must start from the same x and v.
  s.x += (a.dx + 2 * (b1.dx + c.dx) + d.dx) / 6 * dt;
  s.v += (a.dv + 2 * (b1.dv + c.dv) + d.dv) / 6 * dt;
}

void RK4::FixedAdvance() {
  lastSteps.assign(1, kFixedStep);
  integrate(state, kFixedStep);
}

void RK4::Advance(float time) {
  timer = std::min(timer + time, 2.0f);
  lastSteps.clear();
  if (time > kFixedStep) {
    constexpr float step = 1.0f / 60;
    // The cap bounds the loop to 120 steps. A time of 0.04 above kFixedStep gives two steps of
    // 1/60 and one of about 0.0067.
    float left = std::min(time, 2.0f);
    // A remainder within rounding of a whole step is that step, not a sliver more.
    while (left > step * 1.0001f) {
      integrate(state, step);
      lastSteps.push_back(step);
      left -= step;
    }
    if (left > 0) {
      integrate(state, left);
      lastSteps.push_back(left);
    }
  } else {
    integrate(state, time);
    lastSteps.push_back(time);
  }
}
