#include "engine/backend/headless/Scenario.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/device/Log.h"
#include "engine/device/OutputFile.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/WidgetSystem.h"

namespace engine {
namespace {
using Kind = Scenario::Step::Kind;

// How long nothing must have moved, in simulated milliseconds, for "still".
constexpr double kSettleMs = 600;
// Long runs of waiting are a typo more often than a plan; a day of frames is plenty.
constexpr double kMaxWaitFrames = 60.0 * 60 * 60 * 24;

std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string w;
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) return {};  // an open quote: refused by the caller
      w = std::string(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
    }
    out.push_back(std::move(w));
  }
  return out;
}

bool Number(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(out);
}

// A map item's id: digits only, no sign, at most nine of them.
bool WholeId(const std::string& s) {
  if (s.empty() || s.size() > 9 || s[0] == '0') return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

bool IsWithin(const SceneObject* o, const SceneObject& top) {
  for (const Transform* t = o ? &o->GetTransform() : nullptr; t; t = t->Parent())
    if (&t->GetSceneObject() == &top) return true;
  return false;
}

std::string Pixels(Vector2 p) {
  char b[48];
  std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
  return b;
}

// A fixed mix of allocation, hashing and sorting: about 10 ms on a plain
// release build on a quiet machine. Its time against that is how slow this
// build on this machine is.
double MeasureSlowness() {
  constexpr double kReleaseQuietMs = 10.0;
  const auto start = std::chrono::steady_clock::now();
  std::size_t sink = 0;
  for (int round = 0; round < 2; ++round) {
    std::vector<std::string> words;
    words.reserve(20000);
    for (int i = 0; i < 20000; ++i) words.push_back("word-" + std::to_string((i * 7919 + round) % 20011) + "-tail");
    std::sort(words.begin(), words.end());
    std::map<std::string, int> counts;
    for (const std::string& w : words) ++counts[w.substr(0, 9)];
    sink += counts.size() + words.front().size();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return sink ? ms / kReleaseQuietMs : 1.0;
}

std::string TypeName(const Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : mangled;
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

nlohmann::json Vec(Vector3 v) { return {v.x, v.y, v.z}; }
nlohmann::json Col(Color c) { return {c.r, c.g, c.b, c.a}; }

nlohmann::json ComponentJson(const Component& c) {
  nlohmann::json j{{"type", TypeName(c)}, {"enabled", c.Enabled()}};
  if (auto* r = dynamic_cast<const Renderer*>(&c)) {
    j["sortingLayer"] = r->sortingLayerName();
    j["sortingOrder"] = r->sortingOrder;
  }
  if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
    j["sprite"] = s->sprite ? s->sprite->name() : "";
    j["color"] = Col(s->color);
    j["flipX"] = s->flipX;
  }
  if (auto* t = dynamic_cast<const TextRenderer*>(&c)) {
    j["text"] = t->text;
    j["color"] = Col(t->color);
  }
  if (auto* cam = dynamic_cast<const Camera*>(&c)) {
    j["orthographic"] = cam->orthographic;
    j["orthographicSize"] = cam->orthographicSize;
    j["depth"] = cam->depth;
    j["cullingMask"] = cam->cullingMask;
  }
  if (auto* col = dynamic_cast<const Collider*>(&c)) {
    const Bounds b = col->bounds();
    j["bounds"] = {{"center", Vec(b.center)}, {"size", Vec(b.size())}};
  }
  // What decides whether a panel draws above another and takes the taps.
  if (auto* canvas = dynamic_cast<const Canvas*>(&c)) {
    j["sortingLayer"] = canvas->sortingLayerName();
    j["sortingOrder"] = canvas->sortingOrder;
    j["overrideSorting"] = canvas->overrideSorting;
    j["root"] = canvas->isRootCanvas();
  }
  if (auto* group = dynamic_cast<const CanvasGroup*>(&c)) {
    j["alpha"] = group->alpha;
    j["interactable"] = group->interactable;
    j["blocksRaycasts"] = group->blocksRaycasts;
  }
  return j;
}

nlohmann::json ObjectJson(const SceneObject& o, bool withChildren, bool withComponents) {
  const Transform& t = o.GetTransform();
  nlohmann::json j{{"name", o.Name()},
                   {"active", o.ActiveSelf()},
                   {"activeInHierarchy", o.ActiveInHierarchy()},
                   {"layer", o.Layer()},
                   {"tag", o.Tag()},
                   {"position", Vec(t.position())},
                   {"localPosition", Vec(t.localPosition())},
                   {"localEulerAngles", Vec(t.localEulerAngles())},
                   {"localScale", Vec(t.localScale())}};
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.Components())
    if (!c->IsDestroyed()) comps.push_back(withComponents ? ComponentJson(*c) : nlohmann::json(TypeName(*c)));
  j["components"] = std::move(comps);
  if (withChildren) {
    nlohmann::json kids = nlohmann::json::array();
    for (Transform* child : t.Children())
      if (!child->GetSceneObject().IsDestroyed()) kids.push_back(ObjectJson(child->GetSceneObject(), true, false));
    j["children"] = std::move(kids);
  }
  return j;
}

bool WriteOut(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    return true;
  }
  std::string error;
  if (OutputFile::Write(file, text + "\n", &error)) return true;
  Log(LogLevel::Error, "scenario: " + error);
  return false;
}
}  // namespace

std::optional<Scenario> Scenario::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "scenario " + file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), file.string(), error);
}

std::optional<Scenario> Scenario::Parse(std::string_view text, std::string name, std::string* error) {
  Scenario sc;
  sc.name_ = name;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    auto bad = [&](const std::string& why) {
      if (error) *error = "scenario " + name + ":" + std::to_string(lineNo) + ": " + why + " (" + std::string(raw) + ")";
      return std::nullopt;
    };
    // A comment starts at '#' outside quotes.
    std::string_view line = raw;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '"') quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line = line.substr(0, i);
        break;
      }
    }
    const auto w = Words(line);
    if (w.empty()) {
      if (line.find('"') != std::string_view::npos) return bad("an unclosed quote");
      if (end == text.size()) break;
      continue;
    }
    Step s;
    s.line = lineNo;
    const std::string& op = w[0];
    auto args = [&](std::size_t n) { return w.size() == n + 1; };
    if (op == "wait") {
      if (!args(1)) return bad("wait wants one count of frames or seconds");
      std::string v = w[1];
      const bool seconds = !v.empty() && v.back() == 's';
      if (seconds) v.pop_back();
      float n = 0;
      if (!Number(v, n) || n < 0 || (!seconds && n != std::floor(n)) || (seconds ? n * 60 : n) > kMaxWaitFrames)
        return bad("wait wants a whole number of frames or a number of seconds such as 1.5s");
      s.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
      s.x = n;
    } else if (op == "down" || op == "move" || op == "up" || op == "click") {
      if (!args(2) || !Number(w[1], s.x) || !Number(w[2], s.y)) return bad(op + " wants X Y in pixels");
      s.kind = op == "down" ? Kind::Down : op == "move" ? Kind::Move : op == "up" ? Kind::Up : Kind::Click;
    } else if (op == "wheel") {
      if (!args(1) || !Number(w[1], s.y)) return bad("wheel wants a number of notches");
      s.kind = Kind::Wheel;
    } else if (op == "key" || op == "keydown" || op == "keyup") {
      if (!args(1) || KeyFromName(w[1]) == Key::None) return bad(op + " wants a key name such as Escape or A");
      s.kind = op == "key" ? Kind::Key : op == "keydown" ? Kind::KeyDown : Kind::KeyUp;
      s.text = w[1];
    } else if (op == "text") {
      const std::size_t at = line.find("text") + 4;
      std::string_view rest = line.substr(at);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
      if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
      if (rest.empty()) return bad("text wants the words to type");
      s.kind = Kind::Text;
      s.text = std::string(rest);
    } else if (op == "screenshot") {
      if (!args(1)) return bad("screenshot wants a file");
      s.kind = Kind::Screenshot;
      s.file = w[1];
    } else if (op == "dump") {
      if (w.size() == 3 && w[1] == "tree") {
        s.kind = Kind::DumpTree;
        s.file = w[2];
      } else if (w.size() == 4 && w[1] == "object") {
        s.kind = Kind::DumpObject;
        s.text = w[2];
        s.file = w[3];
      } else if (w.size() == 4 && w[1] == "state") {
        s.kind = Kind::DumpState;
        s.text = w[2];
        s.file = w[3];
      } else {
        return bad("dump wants \"tree FILE\", \"object PATH FILE\" or \"state NAME FILE\"");
      }
    } else if (op == "resize") {
      if (!args(2) || !Number(w[1], s.x) || !Number(w[2], s.y) || s.x != std::floor(s.x) || s.y != std::floor(s.y) ||
          s.x < 16 || s.y < 16 || s.x > 16384 || s.y > 16384)
        return bad("resize wants a width and a height in whole pixels (16 to 16384)");
      s.kind = Kind::Resize;
    } else if (op == "until" || op == "tap" || op == "drag") {
      std::size_t n = w.size();
      if (n >= 2 && w[n - 1].size() > 1 && w[n - 1].back() == 's' && n >= 4 && w[n - 2] == "within") {
        float sec = 0;
        const std::string bound = w[n - 1].substr(0, w[n - 1].size() - 1);
        const bool fine = Number(bound, sec) && sec > 0 && sec <= 3600;
        if (!fine) return bad("within wants a number of seconds such as 20s (up to 3600s)");
        s.withinS = sec;
        n -= 2;
      }
      if (op == "drag") {
        if (n == 6 && w[1] == "object" && !w[2].empty() && w[3] == "to" && w[4] == "item" && WholeId(w[5])) {
          s.kind = Kind::DragObject;
          s.text = w[2];
          s.value = w[5];
        } else {
          return bad("drag wants \"object PATH to item ID\", then \"within Ns\" if you like");
        }
      } else if (op == "tap") {
        if (n == 3 && w[1] == "object" && !w[2].empty()) {
          s.kind = Kind::TapObject;
          s.text = w[2];
        } else if (n == 3 && w[1] == "item" && WholeId(w[2])) {
          s.kind = Kind::TapItem;
          s.text = w[2];
        } else {
          return bad("tap wants \"object PATH\" or \"item ID\" (a builder or an instance id), then \"within Ns\" if you like");
        }
      } else if (n == 2 && w[1] == "still") {
        s.kind = Kind::UntilStill;
      } else if (n >= 3 && n <= 4 && w[1] == "object" && (n == 3 || w[3] == "active")) {
        s.kind = Kind::UntilObject;
        s.text = w[2];
        s.active = n == 4;
      } else if (n == 5 && w[1] == "state" && !w[3].empty() && w[3][0] == '/') {
        s.kind = Kind::UntilState;
        s.text = w[2];
        s.pointer = w[3];
        s.value = w[4];
      } else {
        return bad("until wants \"object PATH [active]\", \"state NAME /POINTER VALUE\" or \"still\", then \"within Ns\" if you like");
      }
    } else if (op == "command") {
      if (w.size() < 2) return bad("command wants a name");
      s.kind = Kind::Command;
      s.text = w[1];
      s.args.assign(w.begin() + 2, w.end());
    } else if (op == "quit") {
      if (!args(0)) return bad("quit takes nothing");
      s.kind = Kind::Quit;
    } else {
      return bad("unknown step \"" + op + "\"");
    }
    sc.steps_.push_back(std::move(s));
    if (end == text.size()) break;
  }
  return sc;
}

bool Scenario::Fail(const Step& step, const std::string& what) {
  error_ = "scenario " + name_ + ":" + std::to_string(step.line) + ": " + what;
  return false;
}

Scenario::Queries& Scenario::queries() {
  static Queries q;
  return q;
}

double Scenario::TimeScale() {
  static const double scale = [] {
    if (const char* e = std::getenv("SCENARIO_TIME_SCALE"); e && *e) {
      char* end = nullptr;
      const double v = std::strtod(e, &end);
      if (end && *end == 0 && v >= 1 && v <= 100) return v;
      Log(LogLevel::Warning, std::string("scenario: SCENARIO_TIME_SCALE wants a number from 1 to 100, not ") + e);
    }
    const double measured = std::clamp(MeasureSlowness(), 1.0, 20.0);
    char line[96];
    std::snprintf(line, sizeof line, "scenario: real-time bounds scaled by %.1f for this build and machine", measured);
    Log(LogLevel::Info, line);
    return measured;
  }();
  return scale;
}

bool Scenario::Still(std::string* why) {
  if (const std::size_t n = Tweens::MovingCount()) {
    *why = std::to_string(n) + " tween" + (n == 1 ? " is" : "s are") + " running";
    return false;
  }
  for (const Animator* a : FindAllInScenes<Animator>()) {
    if (!a->IsPlaying()) continue;
    const auto state = std::find_if(a->states.begin(), a->states.end(),
                                    [&](const Animator::State& st) { return st.name == a->currentState(); });
    const std::string clipName = state != a->states.end() ? state->clip : a->currentState();
    const auto clip = std::find_if(a->clips.begin(), a->clips.end(),
                                   [&](const AnimationClip& c) { return c.name == clipName; });
    if (clip != a->clips.end() && clip->loop) continue;
    *why = "\"" + PathOf(a->GetSceneObject()) + "\" plays " + a->currentState();
    return false;
  }
  if (queries().moving.IsSet()) {
    std::string moving = queries().moving();
    if (!moving.empty()) {
      *why = std::move(moving) + " is moving";
      return false;
    }
  }
  return true;
}

bool Scenario::WidgetPoint(const std::string& path, std::string* why, Vector2* at) {
  SceneObject* o = FindByPath(path);
  if (!o || !o->ActiveInHierarchy()) {
    *why = o ? "object \"" + path + "\" is there but not active" : "no object \"" + path + "\"";
    hasLastBox_ = false;
    return false;
  }
  const RectTransform* r = o->GetTransform().AsRect();
  if (!r) {
    *why = "object \"" + path + "\" is not a widget";
    return false;
  }
  const Rect box = WidgetSystem::ScreenRect(*r);
  const float now[4] = {box.x, box.y, box.width, box.height};
  const bool held = hasLastBox_ && std::equal(now, now + 4, lastBox_);
  std::copy(now, now + 4, lastBox_);
  hasLastBox_ = true;
  const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
  if (!held) {
    *why = "object \"" + path + "\" is moving";
    return false;
  }
  if (centre.x < 0 || centre.y < 0 || centre.x >= Screen::width() || centre.y >= Screen::height()) {
    *why = "object \"" + path + "\" has its centre off screen at " + Pixels(centre);
    return false;
  }
  RaycastResult hit;
  if (!EventSystem::Raycast(centre, hit) || !hit.object) {
    *why = "nothing of \"" + path + "\" takes a tap at its centre " + Pixels(centre);
    return false;
  }
  if (!IsWithin(hit.object.Get(), *o)) {
    *why = "object \"" + path + "\" is under \"" + PathOf(*hit.object) + "\" at " + Pixels(centre);
    return false;
  }
  hasLastBox_ = false;
  *at = centre;
  return true;
}

bool Scenario::Met(const Step& s, std::string* why, Vector2* tap, Vector2* to) {
  // Nothing moving now and for a while: a game often starts a move a moment
  // after the last one ended (a task's delay, then its camera move).
  auto settled = [this, why] {
    if (!Still(why)) {
      stillSinceMs_ = -1;
      return false;
    }
    if (stillSinceMs_ < 0) stillSinceMs_ = nowMs_;
    if (nowMs_ - stillSinceMs_ + 1e-3 < kSettleMs) {
      *why = "nothing moves, but only for a moment";
      return false;
    }
    return true;
  };
  if (s.kind == Kind::UntilStill) return settled();
  if (s.kind == Kind::TapItem) {
    if (!settled()) return false;
    if (!queries().itemTapPoint.IsSet()) {
      *why = "no map items";
      return false;
    }
    const std::optional<Vector2> p = queries().itemTapPoint(s.text, why);
    if (!p) return false;
    *tap = *p;
    return true;
  }
  if (s.kind == Kind::TapObject) return WidgetPoint(s.text, why, tap);
  if (s.kind == Kind::DragObject) {
    if (!WidgetPoint(s.text, why, tap)) return false;
    // The widget must hold still while the map comes to rest too.
    hasLastBox_ = true;
    Step item = s;
    item.kind = Kind::TapItem;
    item.text = s.value;
    Vector2 unused;
    return Met(item, why, to, &unused);
  }
  if (s.kind == Kind::UntilObject) {
    SceneObject* o = FindByPath(s.text);
    if (!o) {
      *why = "no object \"" + s.text + "\"";
      return false;
    }
    if (s.active && !o->ActiveInHierarchy()) {
      *why = "object \"" + s.text + "\" is there but not active";
      return false;
    }
    return true;
  }
  auto it = StateDumps().find(s.text);
  if (it == StateDumps().end() || !it->second->IsSet()) {
    *why = "no state dump \"" + s.text + "\"";
    return false;
  }
  const nlohmann::json j = nlohmann::json::parse((*it->second)(), nullptr, false);
  if (j.is_discarded()) {
    *why = "state dump \"" + s.text + "\" is not JSON";
    return false;
  }
  nlohmann::json::json_pointer ptr;
  try {
    ptr = nlohmann::json::json_pointer(s.pointer);
  } catch (const nlohmann::json::exception&) {
    *why = "\"" + s.pointer + "\" is not a JSON pointer";
    return false;
  }
  if (!j.contains(ptr)) {
    *why = s.text + s.pointer + " is missing";
    return false;
  }
  const nlohmann::json& v = j.at(ptr);
  const std::string seen = v.is_string() ? v.get<std::string>() : v.dump();
  if (seen == s.value) return true;
  if (v.is_number()) {
    const nlohmann::json want = nlohmann::json::parse(s.value, nullptr, false);
    if (want.is_number() && want.get<double>() == v.get<double>()) return true;
  }
  *why = s.text + s.pointer + " reads " + seen + ", not " + s.value;
  return false;
}

bool Scenario::Run(const Step& s, const ScreenshotFn& screenshot, const ResizeFn& resize) {
  using K = InputEvent::Kind;
  switch (s.kind) {
    case Kind::Down: Input::Queue({K::MouseDown, {s.x, s.y}, 0, {}}); break;
    case Kind::Move: Input::Queue({K::MouseMove, {s.x, s.y}, 0, {}}); break;
    case Kind::Up: Input::Queue({K::MouseUp, {s.x, s.y}, 0, {}}); break;
    case Kind::Click:
      Input::Queue({K::MouseDown, {s.x, s.y}, 0, {}});
      releasePending_ = true;
      releaseX_ = s.x;
      releaseY_ = s.y;
      break;
    case Kind::Wheel: Input::Queue({K::Wheel, {0, s.y}, 0, {}}); break;
    case Kind::Key:
      Input::Queue({K::KeyDown, {}, static_cast<int>(KeyFromName(s.text)), {}});
      Input::Queue({K::KeyUp, {}, static_cast<int>(KeyFromName(s.text)), {}});
      break;
    case Kind::KeyDown: Input::Queue({K::KeyDown, {}, static_cast<int>(KeyFromName(s.text)), {}}); break;
    case Kind::KeyUp: Input::Queue({K::KeyUp, {}, static_cast<int>(KeyFromName(s.text)), {}}); break;
    case Kind::Text: Input::Queue({K::Text, {}, 0, s.text}); break;
    case Kind::Screenshot:
      if (!screenshot) {
        Log(LogLevel::Info, "scenario: screenshot " + s.file + " skipped: nothing to draw it with");
        break;
      }
      if (!screenshot(s.file)) return Fail(s, "screenshot " + s.file + " could not be written");
      break;
    case Kind::DumpTree:
      if (!WriteOut(s.file, DumpTree())) return Fail(s, "cannot write " + s.file);
      break;
    case Kind::DumpObject: {
      SceneObject* o = FindByPath(s.text);
      if (!o) return Fail(s, "no object \"" + s.text + "\"");
      if (!WriteOut(s.file, DumpObject(*o))) return Fail(s, "cannot write " + s.file);
      break;
    }
    case Kind::DumpState: {
      auto it = StateDumps().find(s.text);
      if (it == StateDumps().end() || !it->second->IsSet()) return Fail(s, "no state dump \"" + s.text + "\"");
      if (!WriteOut(s.file, (*it->second)())) return Fail(s, "cannot write " + s.file);
      break;
    }
    case Kind::Command: {
      auto it = Commands().find(s.text);
      if (it == Commands().end() || !it->second->IsSet()) return Fail(s, "no command \"" + s.text + "\"");
      if (!(*it->second)(s.args)) return Fail(s, "the command \"" + s.text + "\" refused");
      break;
    }
    case Kind::Resize:
      if (resize)
        resize(static_cast<int>(s.x), static_cast<int>(s.y));
      else
        Screen::SetSize(static_cast<int>(s.x), static_cast<int>(s.y));
      break;
    default: break;
  }
  return true;
}

Scenario::Status Scenario::BeforeFrame(double nowMs, const ScreenshotFn& screenshot, const ResizeFn& resize) {
  if (!error_.empty()) return Status::Failed;
  nowMs_ = nowMs;
  if (releasePending_) {
    // The click's press had its frame; release it in the next.
    Input::Queue({InputEvent::Kind::MouseUp, {releaseX_, releaseY_}, 0, {}});
    releasePending_ = false;
    return Status::Running;
  }
  if (gestureNext_ < gesture_.size()) {
    // A drag's finger: each event after its frames.
    if (gestureWait_ > 0) {
      --gestureWait_;
      return Status::Running;
    }
    const Pending& e = gesture_[gestureNext_++];
    Input::Queue({static_cast<InputEvent::Kind>(e.kind), {e.at.x, e.at.y}, 0, {}});
    if (gestureNext_ < gesture_.size()) gestureWait_ = gesture_[gestureNext_].framesBefore;
    return Status::Running;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return Status::Running;
  }
  if (waitEndMs_ >= 0) {
    if (nowMs + 1e-3 < waitEndMs_) return Status::Running;  // float seconds are not exact
    waitEndMs_ = -1;
  }
  auto press = [this](Vector2 at) {
    Input::Queue({InputEvent::Kind::MouseDown, {at.x, at.y}, 0, {}});
    releasePending_ = true;
    releaseX_ = at.x;
    releaseY_ = at.y;
  };
  // Pressed at `from`, moved in steps of about 24 px three frames apart (the
  // first few straight up, so a scrolling row does not take it for a scroll),
  // held a moment at `to`, lifted there.
  auto drag = [this](Vector2 from, Vector2 to) {
    using K = InputEvent::Kind;
    gesture_.clear();
    gestureNext_ = 0;
    gestureWait_ = 0;
    gesture_.push_back({0, static_cast<int>(K::MouseDown), from});
    Vector2 at = from;
    for (int i = 1; i <= 4; ++i) {
      at = {from.x, from.y + 8.0f * i};
      gesture_.push_back({2, static_cast<int>(K::MouseMove), at});
    }
    const float dx = to.x - at.x, dy = to.y - at.y;
    const int steps = std::max(1, static_cast<int>(std::hypot(dx, dy) / 24));
    const Vector2 start = at;
    for (int i = 1; i <= steps; ++i)
      gesture_.push_back({2, static_cast<int>(K::MouseMove), {start.x + dx * i / steps, start.y + dy * i / steps}});
    gesture_.push_back({4, static_cast<int>(K::MouseUp), to});
  };
  if (until_) {
    Vector2 tap, to;
    if (!Met(*until_, &untilWhy_, &tap, &to)) {
      if (std::chrono::steady_clock::now() < untilDeadline_) return Status::Running;
      char bound[32];
      std::snprintf(bound, sizeof bound, "%g", until_->withinS);
      Fail(*until_, "not reached within " + std::string(bound) + " s: " + untilWhy_);
      until_ = nullptr;
      return Status::Failed;
    }
    const Kind kind = until_->kind;
    until_ = nullptr;
    if (kind == Kind::TapObject || kind == Kind::TapItem) {
      press(tap);
      return Status::Running;
    }
    if (kind == Kind::DragObject) {
      drag(tap, to);
      return Status::Running;
    }
  }
  while (next_ < steps_.size()) {
    const Step& s = steps_[next_++];
    if (s.kind == Kind::Quit) {
      done_ = true;
      return Status::Done;
    }
    if (s.kind == Kind::WaitFrames) {
      if (s.x < 1) continue;
      waitFrames_ = static_cast<int>(s.x) - 1;
      return Status::Running;
    }
    if (s.kind == Kind::WaitSeconds) {
      waitEndMs_ = nowMs + s.x * 1000.0;
      if (s.x <= 0) continue;
      return Status::Running;
    }
    if (s.kind == Kind::UntilObject || s.kind == Kind::UntilState || s.kind == Kind::UntilStill ||
        s.kind == Kind::TapObject || s.kind == Kind::TapItem || s.kind == Kind::DragObject) {
      // A widget must hold still over two looks, so a tap on one never starts met.
      hasLastBox_ = false;
      stillSinceMs_ = -1;
      untilWhy_.clear();
      Vector2 tap, to;
      if (Met(s, &untilWhy_, &tap, &to)) {
        if (s.kind != Kind::TapItem) continue;
        press(tap);
        return Status::Running;
      }
      until_ = &s;
      untilDeadline_ = std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(s.withinS * TimeScale()));
      return Status::Running;
    }
    if (!Run(s, screenshot, resize)) return Status::Failed;
    if (s.kind == Kind::Click) return Status::Running;
  }
  done_ = true;
  return Status::Done;
}

std::string Scenario::Unfinished() const {
  if (!error_.empty()) return error_;
  if (Finished()) return {};
  const Step* at = until_;
  if (!at && (waitFrames_ > 0 || waitEndMs_ >= 0) && next_ > 0) at = &steps_[next_ - 1];
  if (!at && next_ < steps_.size()) at = &steps_[next_];
  if (!at) return {};
  std::string what = "the run ended before this step was done";
  if (at == until_ && !untilWhy_.empty()) what += ": " + untilWhy_;
  return "scenario " + name_ + ":" + std::to_string(at->line) + ": " + what;
}

SceneObject* Scenario::FindByPath(std::string_view path) {
  // "Name[2]" is the third object of that name under its parent (destroyed ones skipped).
  auto segment = [](std::string_view seg, std::string_view& name) {
    name = seg;
    if (seg.size() < 4 || seg.back() != ']') return 0;
    const std::size_t open = seg.rfind('[');
    if (open == std::string_view::npos || open == 0 || open + 2 > seg.size() - 1) return 0;
    int n = 0;
    for (char c : seg.substr(open + 1, seg.size() - open - 2)) {
      if (c < '0' || c > '9' || n > 100000) return 0;
      n = n * 10 + (c - '0');
    }
    name = seg.substr(0, open);
    return n;
  };
  // Below `from`, the rest of the path; null when a segment is missing.
  auto walk = [&segment](SceneObject* cur, std::string_view rest) -> SceneObject* {
    while (cur && !rest.empty()) {
      const std::size_t slash = rest.find('/');
      std::string_view name;
      int index = segment(rest.substr(0, slash), name);
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      if (name.empty()) continue;
      SceneObject* next = nullptr;
      for (Transform* c : cur->GetTransform().Children()) {
        SceneObject& o = c->GetSceneObject();
        if (!o.IsDestroyed() && o.Name() == name && index-- == 0) {
          next = &o;
          break;
        }
      }
      cur = next;
    }
    return cur;
  };
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  const std::size_t slash = path.find('/');
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  std::string_view name;
  const int index = segment(path.substr(0, slash), name);
  const bool counted = name.size() != path.substr(0, slash).size();
  // Roots of one name in several scenes: the first that holds the rest (or the counted one).
  int seen = 0;
  for (SceneObject* r : roots) {
    if (r->IsDestroyed() || r->Name() != name) continue;
    if (counted && seen++ != index) continue;
    if (SceneObject* found = walk(r, rest)) return found;
    if (counted) break;
  }
  return nullptr;
}

std::string Scenario::DumpTree() {
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  nlohmann::json out = nlohmann::json::array();
  for (SceneObject* r : roots)
    if (!r->IsDestroyed()) {
      nlohmann::json j = ObjectJson(*r, true, false);
      j["scene"] = r->SceneName();
      out.push_back(std::move(j));
    }
  return out.dump(1);
}

std::map<std::string, std::unique_ptr<Hook<std::string()>>>& Scenario::StateDumps() {
  static std::map<std::string, std::unique_ptr<Hook<std::string()>>> dumps;
  return dumps;
}

HookToken Scenario::RegisterStateDump(const std::string& name, std::function<std::string()> dump) {
  auto& slot = StateDumps()[name];
  if (!slot) slot = std::make_unique<Hook<std::string()>>();
  return slot->Install(std::move(dump));
}

std::map<std::string, std::unique_ptr<Hook<bool(const std::vector<std::string>&)>>>& Scenario::Commands() {
  static std::map<std::string, std::unique_ptr<Hook<bool(const std::vector<std::string>&)>>> commands;
  return commands;
}

HookToken Scenario::RegisterCommand(const std::string& name, CommandFn command) {
  auto& slot = Commands()[name];
  if (!slot) slot = std::make_unique<Hook<bool(const std::vector<std::string>&)>>();
  return slot->Install(std::move(command));
}

std::string Scenario::DumpObject(const SceneObject& o) { return ObjectJson(o, false, true).dump(1); }

}  // namespace engine
