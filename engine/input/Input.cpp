/*
 * Keeps the polled input in one static State and rebuilds its per-frame part from a queue of raw
 * events. Queue stores an event and, on first use, hooks Update into the frame's input phase,
 * ahead of the gesture step. Update clears last frame's edges, swaps the queue out and applies the
 * events in arrival order, holding back those the pointerTaken hook claims. The getters read what
 * the last Update left, so their answers hold until the next Update or Reset. The key name
 * functions use none of this state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdlib>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"

namespace engine {
namespace {
constexpr int kKeys = 512;

struct State {
  bool installed = false;
  // Queue appends to queue; Update swaps it with working and walks that, so the two trade buffers
  // and keep their capacity.
  std::vector<InputEvent> queue, working;
  std::vector<Touch> touches;
  Vector2 mouse;
  bool mouseSeen = false;
  // held lasts from press to release; down and up are edges that the next Update clears.
  std::array<bool, 3> held{}, down{}, up{};
  Vector2 wheel;
  std::bitset<kKeys> keys, keysDown, keysUp;
  std::string text;
  std::vector<InputEvent> frame;
  // Buttons and finger ids whose press went to a tool, kept across frames so that the release is
  // held back too.
  std::array<bool, 3> mouseTaken{};
  std::vector<int> fingersTaken;
};

bool Taken(Vector2 point) { return Input::pointerTaken.IsSet() && Input::pointerTaken(point); }

// Built on the first call, so an event queued during static initialisation still finds a
// constructed state.
State& S() {
  static State s;
  return s;
}

}  // namespace

void Input::EnsureInstalled() {
  auto& s = S();
  // Every Queue call comes through here. A second registration would run Update twice a frame, and
  // the second run would wipe the edges set by the first.
  if (s.installed) return;
  s.installed = true;
  // Input before the gestures, both at the start of the input phase.
  Runtime::AddPhaseHook(FramePhase::Input, [] {
    Input::Update(Time::deltaTime());
    Gestures::Update(Time::deltaTime());
  }, -100);
  Runtime::AddResetHook([] {
    Input::Reset();
    Gestures::Reset();
  });
}

namespace {
// Keeps odd codes away from the bitsets, whose operator[] does not check its index. 511 is the
// last code kept.
int KeyIndex(int code) { return code >= 0 && code < kKeys ? code : -1; }

struct KeyName {
  const char* name;
  Key code;
};
// "Return" stands before "Enter", so KeyName gives "Return" for the code they share.
constexpr KeyName kNames[] = {
    {"Backspace", Key::Backspace}, {"Tab", Key::Tab},       {"Return", Key::Return},
    {"Enter", Key::Return},        {"Escape", Key::Escape}, {"Space", Key::Space},
    {"Delete", Key::Delete},       {"UpArrow", Key::UpArrow}, {"DownArrow", Key::DownArrow},
    {"RightArrow", Key::RightArrow}, {"LeftArrow", Key::LeftArrow}, {"LeftShift", Key::LeftShift},
    {"RightShift", Key::RightShift}, {"LeftControl", Key::LeftControl},
    {"RightControl", Key::RightControl}, {"LeftAlt", Key::LeftAlt}, {"RightAlt", Key::RightAlt},
};
}  // namespace

Key KeyFromName(std::string_view name) {
  for (const auto& k : kNames)
    if (name == k.name) return k.code;
  if (name.size() == 1) {
    char c = name[0];
    // Letter keys use lower-case ASCII codes, so "a" and "A" both give 97.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return static_cast<Key>(c);
    if (c >= '0' && c <= '9') return static_cast<Key>(c);
  }
  // Alpha0 is 48, the code of '0', so the digit character is itself the key: "Alpha7" gives 55.
  if (name.size() == 6 && name.substr(0, 5) == "Alpha" && name[5] >= '0' && name[5] <= '9')
    return static_cast<Key>(name[5]);
  // A lone "F" was already matched as a letter. "F5" gives 282 + 5 - 1 = 286; "F0" and "F13" parse
  // but miss the range and end as None.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return Key::None;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  return Key::None;
}

std::string KeyName(Key key) {
  for (const auto& k : kNames)
    if (k.code == key) return k.name;
  const int c = static_cast<int>(key);
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
  if (c >= '0' && c <= '9') return "Alpha" + std::string(1, static_cast<char>(c));
  if (c >= static_cast<int>(Key::F1) && c <= static_cast<int>(Key::F12))
    return "F" + std::to_string(c - static_cast<int>(Key::F1) + 1);
  return "None";
}

void Input::Queue(InputEvent event) {
  EnsureInstalled();
  S().queue.push_back(std::move(event));
}

void Input::Update(float dt) {
  auto& s = S();
  // Touches that ended last frame leave; the rest become stationary until they move.
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchStage::Ended || t.phase == TouchStage::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchStage::Stationary;
    t.deltaPosition = {};
    t.deltaTime = dt;
  }
  s.down = {};
  s.up = {};
  s.wheel = {};
  s.keysDown.reset();
  s.keysUp.reset();
  s.text.clear();

  // Leaves queue empty, so an event queued while the loop runs waits for the next frame instead of
  // growing the vector being walked.
  s.working.swap(s.queue);
  s.frame.clear();
  for (const InputEvent& e : s.working) {
    // Recorded ahead of the filters, because frameEvents also lists the taken events.
    s.frame.push_back(e);
    // Presses on a tool drawn over the game stay with it, down to their release.
    if (e.kind == InputEvent::Kind::MouseDown && e.button >= 0 && e.button <= 2 && !s.held[e.button] &&
        Taken(e.position)) {
      // held and down stay unset, so the game sees no press. A button the game already holds does
      // not get here, so its release still reaches the game.
      s.mouseTaken[e.button] = true;
      s.mouse = e.position;
      continue;
    }
    // Ends the capture wherever the pointer is now. A mark left set would swallow the release of a
    // later press meant for the game and leave that button held.
    if (e.kind == InputEvent::Kind::MouseUp && e.button >= 0 && e.button <= 2 && s.mouseTaken[e.button]) {
      s.mouseTaken[e.button] = false;
      s.mouse = e.position;
      continue;
    }
    // A wheel event's position holds notches, so the last known mouse position is tested instead.
    if (e.kind == InputEvent::Kind::Wheel && Taken(s.mouse)) continue;
    if (e.kind == InputEvent::Kind::FingerDown && Taken(e.position)) {
      s.fingersTaken.push_back(e.button);
      continue;
    }
    if (e.kind == InputEvent::Kind::FingerMove || e.kind == InputEvent::Kind::FingerUp) {
      // A finger taken at its press stays taken wherever it moves; its release frees the id for a
      // later touch.
      auto it = std::find(s.fingersTaken.begin(), s.fingersTaken.end(), e.button);
      if (it != s.fingersTaken.end()) {
        if (e.kind == InputEvent::Kind::FingerUp) s.fingersTaken.erase(it);
        continue;
      }
    }
    switch (e.kind) {
      case InputEvent::Kind::MouseMove:
        s.mouse = e.position;
        s.mouseSeen = true;
        break;
      case InputEvent::Kind::MouseDown:
      case InputEvent::Kind::MouseUp: {
        s.mouse = e.position;
        s.mouseSeen = true;
        if (e.button < 0 || e.button > 2) break;
        const bool press = e.kind == InputEvent::Kind::MouseDown;
        // Only a change of state makes an edge. A press and release within one frame set both down
        // and up and leave held false.
        if (press && !s.held[e.button]) s.down[e.button] = true;
        if (!press && s.held[e.button]) s.up[e.button] = true;
        s.held[e.button] = press;
        break;
      }
      case InputEvent::Kind::Wheel:
        s.wheel += e.position;
        break;
      case InputEvent::Kind::FingerDown: {
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.button; });
        if (it != s.touches.end()) break;  // already down
        s.touches.push_back({e.button, e.position, {}, dt, TouchStage::Began});
        break;
      }
      case InputEvent::Kind::FingerMove:
        for (auto& t : s.touches)
          if (t.fingerId == e.button && t.phase != TouchStage::Ended) {
            // Several moves in one frame add up: from x 10 to 14 to 20 gives a delta of 4 + 6 =
            // 10.
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // A touch that begins and moves in the same frame stays Began, so readers do not miss
            // its start.
            if (t.phase != TouchStage::Began) t.phase = TouchStage::Moved;
          }
        break;
      case InputEvent::Kind::FingerUp:
        for (auto& t : s.touches)
          if (t.fingerId == e.button) {
            t.deltaPosition += e.position - t.position;
            t.position = e.position;
            // The ended touch stays in the list for this frame; the next Update removes it before
            // applying events.
            t.phase = TouchStage::Ended;
          }
        break;
      case InputEvent::Kind::KeyDown:
        if (int k = KeyIndex(e.button); k >= 0) {
          // A repeated KeyDown for a key still held makes no new edge.
          if (!s.keys[k]) s.keysDown[k] = true;
          s.keys[k] = true;
        }
        break;
      case InputEvent::Kind::KeyUp:
        if (int k = KeyIndex(e.button); k >= 0) {
          if (s.keys[k]) s.keysUp[k] = true;
          s.keys[k] = false;
        }
        break;
      case InputEvent::Kind::Text:
        s.text += e.text;
        break;
    }
  }
  s.working.clear();
}

// Drops all input but keeps the three event buffers' capacity, and the installed flag, since the
// phase hook stays registered.
void Input::Reset() {
  auto& s = S();
  const bool installed = s.installed;
  std::vector<InputEvent> q = std::move(s.queue), w = std::move(s.working), f = std::move(s.frame);
  f.clear();
  q.clear();
  w.clear();
  s = State{};
  s.installed = installed;
  s.queue = std::move(q);
  s.working = std::move(w);
  s.frame = std::move(f);
}

// The reference is to the live vector, which the next Update clears and refills; copy it to keep
// the events longer.
const std::vector<InputEvent>& Input::frameEvents() { return S().frame; }

int Input::TouchTotal() { return static_cast<int>(S().touches.size()); }
// An index out of range gives a default Touch, whose phase is Began, so check against TouchTotal()
// first.
Touch Input::TouchAt(int index) {
  const auto& t = S().touches;
  return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return S().touches; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
bool Input::mousePresent() { return S().mouseSeen; }
bool Input::MouseHeld(int b) { return b >= 0 && b < 3 && S().held[b]; }
bool Input::MousePressed(int b) { return b >= 0 && b < 3 && S().down[b]; }
bool Input::MouseReleased(int b) { return b >= 0 && b < 3 && S().up[b]; }
Vector2 Input::mouseScrollDelta() { return S().wheel; }
bool Input::KeyHeld(Key k) {
  const int i = KeyIndex(static_cast<int>(k));
  return i >= 0 && S().keys[i];
}
bool Input::KeyPressed(Key k) {
  const int i = KeyIndex(static_cast<int>(k));
  return i >= 0 && S().keysDown[i];
}
bool Input::KeyReleased(Key k) {
  const int i = KeyIndex(static_cast<int>(k));
  return i >= 0 && S().keysUp[i];
}
// Held keys and mouse buttons count, touches do not.
bool Input::anyKey() { return S().keys.any() || S().held[0] || S().held[1] || S().held[2]; }
const std::string& Input::inputString() { return S().text; }

}  // namespace engine
