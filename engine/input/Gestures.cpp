/*
 * Turns the touches of a frame, or the left mouse button when there are none, into gesture events.
 * Update gathers the points, then handles one finger, two fingers and the mouse wheel in that
 * order, and Raise calls the handlers on the spot. The gesture in progress lives in one static
 * record between calls, so Update is meant to run once per frame, with dt in the same unit as the
 * settings' times.
 */
#include "engine/input/Gestures.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {
namespace {

// An empty fn marks an entry that was disconnected during a dispatch and waits to be erased.
struct Entry {
  int id;
  Gestures::Handler fn;
};

struct Point {
  int id;
  Vector2 position;
  bool began, ended;
};

struct State {
  std::vector<Entry> handlers[static_cast<int>(GestureEvent::Count)];
  // Ids start at 1, which leaves 0 to mean "not connected".
  int lastId = 0;
  // Depth of nested Raise calls; entries may be erased only when it is 0.
  int dispatching = 0;
  bool enabled = true;
  bool uiCompat = false;
  std::function<bool(Vector2)> overGui;
  Gestures::Settings settings;

  // One finger.
  bool active = false;
  int fingerId = 0;
  Vector2 start, last;
  float time = 0;
  // multi stays set until the tracked finger lifts, so a touch that once had two fingers ends
  // without a tap and starts no further drag.
  bool dragging = false, longTap = false, multi = false, overGuiAtStart = false;
  // Two fingers.
  bool pinching = false;
  float lastDistance = 0, pinchTime = 0;
  bool wheelPinching = false;

  std::vector<Point> points;  // reused every frame
};

State& S() {
  static State s;
  return s;
}

void Raise(GestureEvent type, Gesture g) {
  auto& s = S();
  g.type = type;
  auto& list = s.handlers[static_cast<int>(type)];
  ++s.dispatching;
  // Handlers connected while this event is being raised lie past n and first hear the next one.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n && i < list.size(); ++i)
    if (list[i].fn) {
      // The copy also outlives a move of the list's storage, which happens when a handler connects
      // another one.
      auto fn = list[i].fn;  // a handler may disconnect itself
      fn(g);
    }
  if (--s.dispatching == 0)
    for (auto& l : s.handlers) std::erase_if(l, [](const Entry& e) { return !e.fn; });
}

void Gather(std::vector<Point>& points) {
  points.clear();
  if (Input::TouchTotal() > 0) {
    for (const Touch& t : Input::touches())
      points.push_back({t.fingerId, t.position, t.phase == TouchStage::Began,
                        t.phase == TouchStage::Ended || t.phase == TouchStage::Canceled});
    return;
  }
  // The mouse as one finger: the left button.
  const bool down = Input::MousePressed(0), up = Input::MouseReleased(0);
  if (Input::MouseHeld(0) || up) {
    const Vector3 m = Input::mousePosition();
    // A press and release within one frame still gives a point, with began and ended both set. If
    // the button is down again by then, the point does not count as ended and the touch goes on.
    points.push_back({-1, {m.x, m.y}, down, up && !Input::MouseHeld(0)});
  }
}

// Drops the gesture in progress without raising its end events, so listeners get no TouchUp,
// DragEnd or PinchEnd for it.
void ForgetTouch() {
  auto& s = S();
  s.active = s.dragging = s.longTap = s.multi = false;
  s.pinching = s.wheelPinching = false;
}
}  // namespace

const char* GestureEventName(GestureEvent e) {
  // Indexed by the enum's value, so the names must stay in the order of GestureEvent.
  static constexpr const char* kNames[] = {"TouchStart", "TouchDown", "TouchUp", "SimpleTap", "DragStart", "Drag",
                                           "DragEnd", "LongTapStart", "LongTap", "LongTapEnd", "TouchStart2Fingers",
                                           "PinchIn", "PinchOut", "PinchEnd"};
  const int i = static_cast<int>(e);
  return i >= 0 && i < static_cast<int>(GestureEvent::Count) ? kNames[i] : "?";
}

GestureConnection& GestureConnection::operator=(GestureConnection&& o) noexcept {
  if (this != &o) {
    Disconnect();
    id_ = o.id_;
    // The source gives up its id, so only one object can disconnect the handler.
    o.id_ = 0;
  }
  return *this;
}

// Empties the handler first and erases it only when no dispatch is running, because Raise walks
// these lists by index. A second call does nothing, as id_ is 0 by then.
void GestureConnection::Disconnect() {
  if (!id_) return;
  auto& s = S();
  for (auto& list : s.handlers)
    for (auto& e : list)
      if (e.id == id_) e.fn = nullptr;
  if (s.dispatching == 0)
    for (auto& l : s.handlers) std::erase_if(l, [](const Entry& e) { return !e.fn; });
  id_ = 0;
}

GestureConnection Gestures::On(GestureEvent event, Handler handler) {
  Input::EnsureInstalled();
  const int i = static_cast<int>(event);
  if (i < 0 || i >= static_cast<int>(GestureEvent::Count) || !handler) return {};
  auto& s = S();
  const int id = ++s.lastId;
  s.handlers[i].push_back({id, std::move(handler)});
  return GestureConnection(id);
}

void Gestures::SetEnabled(bool on) {
  S().enabled = on;
  if (!on) ForgetTouch();
}
bool Gestures::enabled() { return S().enabled; }
void Gestures::SetUICompatibility(bool on) { S().uiCompat = on; }
bool Gestures::uiCompatibility() { return S().uiCompat; }
void Gestures::SetOverGuiTest(std::function<bool(Vector2)> test) { S().overGui = std::move(test); }
Gestures::Settings& Gestures::settings() { return S().settings; }

// Connected handlers stay; the touch in progress, the switches, the settings and the GUI test are
// what goes back.
void Gestures::Reset() {
  auto& s = S();
  ForgetTouch();
  s.enabled = true;
  s.uiCompat = false;
  s.settings = {};
  s.overGui = nullptr;
}

void Gestures::Update(float dt) {
  auto& s = S();
  if (!s.enabled) return;
  Gather(s.points);
  const int count = static_cast<int>(s.points.size());
  int live = 0;
  // live leaves out fingers that lift in this frame, while count includes them. When one of two
  // fingers lifts, the first part still sees two and the pinch already ends.
  for (const Point& p : s.points) live += p.ended ? 0 : 1;

  auto base = [&](Vector2 pos) {
    Gesture g;
    g.fingers = count;
    g.position = pos;
    g.startPosition = s.start;
    g.actionTime = s.time;
    g.isOverGui = s.overGuiAtStart;
    return g;
  };

  // ---- one finger ----
  if (!s.active && count > 0) {
    const Point& p = s.points[0];
    s.active = true;
    s.fingerId = p.id;
    s.start = s.last = p.position;
    s.time = 0;
    s.dragging = s.longTap = false;
    s.multi = count > 1;
    s.overGuiAtStart = s.uiCompat && s.overGui && s.overGui(p.position);
    Raise(GestureEvent::TouchStart, base(p.position));
    // The touch began and ended within one frame, so its whole sequence goes out now; no later
    // frame would finish it.
    if (p.ended) {
      Raise(GestureEvent::TouchUp, base(p.position));
      if (!s.multi) Raise(GestureEvent::SimpleTap, base(p.position));
      s.active = false;
    }
  } else if (s.active) {
    const Point* p = nullptr;
    for (const Point& q : s.points)
      if (q.id == s.fingerId) p = &q;
    // A tracked finger that is gone from the list is treated as lifted at its last known place.
    const Vector2 pos = p ? p->position : s.last;
    const bool ended = !p || p->ended;
    const Vector2 delta = pos - s.last;
    s.time += dt;
    if (count >= 2) {
      s.multi = true;
      if (s.dragging) {
        // Cleared here so that lifting the finger does not raise DragEnd a second time.
        s.dragging = false;
        Raise(GestureEvent::DragEnd, base(pos));
      }
    }
    if (!ended) {
      Gesture g = base(pos);
      g.deltaPosition = delta;
      Raise(GestureEvent::TouchDown, g);
    }
    if (!s.multi) {
      // Measured from the start of the touch, so slow movement adds up: with a threshold of 10 and
      // steps of 4, the drag starts on the third step, at 12. That first Drag carries just the
      // last step as its delta.
      if (!s.dragging && Vector2::Distance(pos, s.start) > s.settings.dragThreshold) {
        s.dragging = true;
        Gesture g = base(pos);
        g.deltaPosition = delta;
        Raise(GestureEvent::DragStart, g);
        Raise(GestureEvent::Drag, g);
      } else if (s.dragging && delta.SqrMagnitude() > 0) {
        Gesture g = base(pos);
        g.deltaPosition = delta;
        Raise(GestureEvent::Drag, g);
      }
      if (!s.dragging && !ended) {
        // LongTapStart goes out once, in the frame where the time is reached; LongTap follows in
        // each later frame while the finger stays down without dragging.
        if (!s.longTap && s.time >= s.settings.longTapTime) {
          s.longTap = true;
          Raise(GestureEvent::LongTapStart, base(pos));
        } else if (s.longTap) {
          Raise(GestureEvent::LongTap, base(pos));
        }
      }
    }
    s.last = pos;
    if (ended) {
      if (s.dragging) Raise(GestureEvent::DragEnd, base(pos));
      Raise(GestureEvent::TouchUp, base(pos));
      if (!s.dragging && !s.multi) Raise(s.longTap ? GestureEvent::LongTapEnd : GestureEvent::SimpleTap, base(pos));
      // If another finger is still down, the next Update takes it up as a new touch.
      s.active = s.dragging = s.longTap = false;
    }
  }

  // ---- two fingers ----
  if (live >= 2) {
    Vector2 a, b;
    int found = 0;
    for (const Point& p : s.points)
      if (!p.ended) {
        (found == 0 ? a : b) = p.position;
        if (++found == 2) break;
      }
    const float dist = Vector2::Distance(a, b);
    Gesture g;
    g.fingers = count;
    g.position = (a + b) * 0.5f;
    if (!s.pinching) {
      s.pinching = true;
      s.lastDistance = dist;
      s.pinchTime = 0;
      Raise(GestureEvent::TouchStart2Fingers, g);
    } else {
      s.pinchTime += dt;
      g.actionTime = s.pinchTime;
      // A distance going from 200 to 180 gives d = -20, raised as PinchIn with a deltaPinch of 20;
      // an unchanged distance raises nothing.
      const float d = dist - s.lastDistance;
      s.lastDistance = dist;
      g.deltaPinch = d < 0 ? -d : d;
      if (d < 0) Raise(GestureEvent::PinchIn, g);
      if (d > 0) Raise(GestureEvent::PinchOut, g);
    }
  } else if (s.pinching) {
    s.pinching = false;
    Gesture g;
    g.fingers = count;
    g.actionTime = s.pinchTime;
    Raise(GestureEvent::PinchEnd, g);
  }

  // ---- the wheel pinches ----
  const float wheel = Input::mouseScrollDelta().y;
  const Vector3 m = Input::mousePosition();
  if (wheel != 0) {
    Gesture g;
    g.fingers = 2;
    g.position = {m.x, m.y};
    // Wheel steps are scaled into pinch pixels: a wheel value of -2 with wheelPinchPixels at 50
    // gives a PinchIn of 100.
    g.deltaPinch = (wheel < 0 ? -wheel : wheel) * s.settings.wheelPinchPixels;
    g.fromWheel = true;
    if (!s.wheelPinching) s.pinchTime = 0;
    s.wheelPinching = true;
    Raise(wheel > 0 ? GestureEvent::PinchOut : GestureEvent::PinchIn, g);
  } else if (s.wheelPinching) {
    // The first frame without wheel movement ends the wheel's pinch, so separate turns of the
    // wheel each get their own PinchEnd.
    s.wheelPinching = false;
    Gesture g;
    g.fingers = 2;
    g.position = {m.x, m.y};
    g.fromWheel = true;
    Raise(GestureEvent::PinchEnd, g);
  }
}

}  // namespace engine
