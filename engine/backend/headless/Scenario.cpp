/*
 * Reads a line-based script of input, waits and dumps, and plays it against the running engine
 * frame by frame. Load and Parse turn the text into steps_ and refuse the whole script at its
 * first bad line. BeforeFrame, called ahead of a frame, first carries on what is under way (a
 * pending release, a gesture, a wait, an awaited condition), then starts steps until one needs a
 * frame. Met decides whether a waiting step can go and finds its screen points, Act turns those
 * into pointer events, and Run does the steps that need no waiting. Script waits count the
 * caller's nowMs, while "within" bounds count the real clock. State dumps, commands and map
 * queries come from hooks shared by the whole process.
 */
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

#include "engine/devgui/DevGui.h"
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
// The first step of a glide by cells: just past a drag's 10 px threshold.
constexpr float kFirstStep = 12;
// How long a repeat's state has to answer its block's last step before the block goes again.
constexpr double kRepeatAnswerMs = 2000;
// Shared by the two branches of Parse that call its within lambda; the 3600 here and the limit
// tested there must stay the same.
constexpr const char* kWithinWants = "within wants a number of seconds such as 20s (up to 3600s)";
// Long runs of waiting are a typo more often than a plan; a day of frames is plenty.
constexpr double kMaxWaitFrames = 60.0 * 60 * 60 * 24;

// Splits at spaces and tabs. A word that starts with a quote runs to the next quote and may hold
// blanks or be empty; a quote further inside a word is an ordinary character. For example, object
// "My Panel/OK" gives two words, the second without its quotes.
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

// The whole word must be a finite number: "12px" stops at the p and is refused, as are "inf" and
// "nan". out is written even when the answer is false, so callers must not use it then.
bool Number(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return end && *end == 0 && std::isfinite(out);
}

// A map item's id: digits only, no sign, at most nine of them.
bool WholeId(const std::string& s) {
  // A leading zero is refused, so neither "0" nor "007" is an id. Nine digits at most keeps the
  // value below the 32-bit limit of 2147483647.
  if (s.empty() || s.size() > 9 || s[0] == '0') return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Which targets a verb takes.
enum class TargetSet { Tap, Press, Glide };

// Grid coordinates are kept in floats. Whole numbers up to 100000 are exact there, so the casts
// back to int in TargetPoint lose nothing.
bool WholeCell(const std::string& s, float& out) {
  return Number(s, out) && out >= 0 && out <= 100000 && out == std::floor(out);
}

// One target from the words after the verb (and before "within").
bool ParseTarget(const std::vector<std::string>& w, TargetSet set, Scenario::Step::Target& t) {
  using TK = Scenario::Step::Target::Kind;
  // The word counts are exact, so a path or caption with blanks has to be quoted to count as one
  // word. Leftover words match no form and end in the false at the bottom.
  if (w.size() == 2 && w[0] == "object" && !w[1].empty()) {
    t = {TK::Object, w[1]};
    return true;
  }
  // Only a tap may name a button after the id; for the other verbs a third word makes the target
  // unreadable.
  if ((w.size() == 2 || (w.size() == 3 && set == TargetSet::Tap)) && w[0] == "item" && WholeId(w[1])) {
    t = {TK::Item, w[1]};
    if (w.size() == 2) return true;
    // Their order is the buttons' type numbers.
    static const char* const kButtons[] = {"confirm", "cancel", "action", "remove"};
    const auto* b = std::find(std::begin(kButtons), std::end(kButtons), w[2]);
    // "confirm" gives 0 and "remove" gives 3. An unknown word gives 4, but the next line then
    // refuses the target, so that number is not used.
    t.button = static_cast<int>(b - std::begin(kButtons));
    return b != std::end(kButtons);
  }
  if (w.size() == 4 && w[0] == "gui" && w[1] == "cell" && set != TargetSet::Tap) {
    t = {TK::GuiCell, {}};
    return WholeCell(w[2], t.x) && WholeCell(w[3], t.y);
  }
  if (w.size() == 2 && w[0] == "gui" && !w[1].empty()) {
    t = {TK::Gui, w[1]};
    return true;
  }
  // Offsets may be negative or fractional, unlike the cells of "gui cell" and "fit", which
  // WholeCell limits to whole numbers from 0.
  if (w.size() == 3 && (w[0] == "by" || w[0] == "cells") && set == TargetSet::Glide) {
    t = {w[0] == "by" ? TK::By : TK::Cells, {}};
    return Number(w[1], t.x) && Number(w[2], t.y) && std::fabs(t.x) <= 16384 && std::fabs(t.y) <= 16384;
  }
  if (w.size() == 3 && w[0] == "fit" && set == TargetSet::Glide) {
    t = {TK::Fit, {}};
    return WholeCell(w[1], t.x) && WholeCell(w[2], t.y);
  }
  return false;
}

// Climbs the parents and puts each name in front, giving "Root/Panel/Button", the form FindByPath
// reads. No "[n]" is added, so siblings of one name print alike.
std::string PathOf(const SceneObject& o) {
  std::string path = o.Name();
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->GetSceneObject().Name() + "/" + path;
  return path;
}

// The object itself counts as within: the climb starts at o, not at its parent. A null o gives
// false.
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
  // Time over this figure is the slowness: a run of 25 ms gives 2.5.
  constexpr double kReleaseQuietMs = 10.0;
  const auto start = std::chrono::steady_clock::now();
  // The result of the work feeds sink, and sink decides the return value, so the optimizer cannot
  // drop the loop being timed. sink is above 0 after the first round, so the 1.0 is a fallback
  // that is not reached.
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

// typeid on a reference to a polymorphic type names the object's real class, not Component.
// __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
// mangled name is used.
std::string TypeName(const Component& c) {
  int status = 0;
  const char* mangled = typeid(c).name();
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : mangled;
  // "engine::" is eight characters long. Only a leading one goes, so names from other namespaces
  // keep theirs.
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

// A braced list of plain numbers becomes a JSON array, so a pointer such as /position/1 reaches y.
nlohmann::json Vec(Vector3 v) { return {v.x, v.y, v.z}; }
nlohmann::json Col(Color c) { return {c.r, c.g, c.b, c.a}; }

// The casts are tested independently, not as alternatives: a component that is both a Renderer and
// a SpriteRenderer gets the keys of both. A new type can be added as one more block, as long as
// its keys do not overwrite earlier ones by accident.
nlohmann::json ComponentJson(const Component& c) {
  nlohmann::json j{{"type", TypeName(c)}, {"enabled", c.Enabled()}};
  if (auto* r = dynamic_cast<const Renderer*>(&c)) {
    j["sortingLayer"] = r->sortingLayerName();
    j["sortingOrder"] = r->sortingOrder;
  }
  if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
    // A renderer with no sprite writes an empty string, so the key is there either way.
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

// withComponents chooses between full component objects and bare type names. The recursion passes
// false for it, so children list names even if the top object was asked for in full.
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
  // Destroyed components, and destroyed children below, can still be in the lists; skipping them
  // keeps the dump to what is alive.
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

// The file name "-" means standard output. Both ways add a newline after the text. A failed write
// is logged here with its reason, and the caller then fails the step.
bool WriteOut(const std::string& file, const std::string& text) {
  if (file == "-") {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, so the dump is not left in the buffer if the program ends abruptly later.
    std::fflush(stdout);
    return true;
  }
  std::string error;
  if (OutputFile::Write(file, text + "\n", &error)) return true;
  Log(LogLevel::Error, "scenario: " + error);
  return false;
}
}  // namespace

// Answers nullopt with the reason in *error, which may be null if the caller does not want it.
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

// Goes line by line and returns at the first error, so a caller gets either the full list of steps
// or nothing. Line numbers count from 1 and include blank and comment lines, to match an editor.
std::optional<Scenario> Scenario::Parse(std::string_view text, std::string name, std::string* error) {
  Scenario sc;
  sc.name_ = name;
  int lineNo = 0;
  std::optional<std::size_t> open;  // the repeat whose end is still to come
  int openLine = 0;
  std::size_t pos = 0;
  // "<=" lets an empty text, or the empty piece after a final newline, have its pass; the breaks
  // on end == text.size() are what end the loop.
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    // Files with CRLF line ends are read in binary, so the carriage return is still there and
    // would otherwise stick to the last word.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Quotes the untouched line after the reason. It returns std::nullopt itself, so "return
    // bad(...)" works as Parse's own return.
    auto bad = [&](const std::string& why) {
      if (error) *error = "scenario " + name + ":" + std::to_string(lineNo) + ": " + why + " (" + std::string(raw) + ")";
      return std::nullopt;
    };
    // A comment starts at '#' outside quotes.
    std::string_view line = raw;
    // With the quotes tracked, text "room #4" keeps its number sign, while text room #4 is cut to
    // "text room ".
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
      // Words gives an empty list both for a blank line and for an open quote; a quote character
      // still on the line tells the second case.
      if (line.find('"') != std::string_view::npos) return bad("an unclosed quote");
      if (end == text.size()) break;
      continue;
    }
    Step s;
    s.line = lineNo;
    const std::string& op = w[0];
    // True when exactly n words follow the verb.
    auto args = [&](std::size_t n) { return w.size() == n + 1; };
    // A closing "within Ns" goes to the step's bound and off the words' count n.
    auto within = [&](std::size_t& n) {
      // True also when there is no such clause: the words then stay, and the verb's own check
      // judges them. So "within 20" without the s is refused as a stray word, not as a bad bound.
      // Four words is the shortest case, "until still within 5s". With "tap object A within 20s",
      // n goes from 5 to 3.
      if (n < 4 || w[n - 2] != "within" || w[n - 1].size() < 2 || w[n - 1].back() != 's') return true;
      float sec = 0;
      if (!Number(w[n - 1].substr(0, w[n - 1].size() - 1), sec) || sec <= 0 || sec > 3600) return false;
      s.withinS = sec;
      n -= 2;
      return true;
    };
    if (op == "wait") {
      if (!args(1)) return bad("wait wants one count of frames or seconds");
      std::string v = w[1];
      // The trailing s alone decides the unit: "wait 90" is frames, "wait 1.5s" is simulated
      // seconds.
      const bool seconds = !v.empty() && v.back() == 's';
      if (seconds) v.pop_back();
      float n = 0;
      // Seconds are weighed at 60 frames each against the limit of 5184000 frames, so the longest
      // wait is 86400 s. The limit also keeps a frame count exact in a float and within an int.
      if (!Number(v, n) || n < 0 || (!seconds && n != std::floor(n)) || (seconds ? n * 60 : n) > kMaxWaitFrames)
        return bad("wait wants a whole number of frames or a number of seconds such as 1.5s");
      s.kind = seconds ? Kind::WaitSeconds : Kind::WaitFrames;
      s.x = n;
    } else if ((op == "down" || op == "move" || op == "up" || op == "click") && args(2) && Number(w[1], s.x) &&
               Number(w[2], s.y)) {
      // Reached only with two numbers after the verb. "down" and "move" with other words go on to
      // the target branch further down, while "up" and "click" go to the error branches just
      // below, so the order of these branches matters.
      s.kind = op == "down" ? Kind::Down : op == "move" ? Kind::Move : op == "up" ? Kind::Up : Kind::Click;
    } else if (op == "click") {
      return bad("click wants X Y in pixels");
    } else if (op == "up") {
      if (!args(0)) return bad("up wants X Y in pixels, or nothing (where the finger is)");
      // Lift stores no point; Run asks Finger() for it when the step is played.
      s.kind = Kind::Lift;
    } else if (op == "wheel") {
      // The notches go in s.y, which Run passes on as the vertical part of the wheel event.
      if (!args(1) || !Number(w[1], s.y)) return bad("wheel wants a number of notches");
      s.kind = Kind::Wheel;
    } else if (op == "key" || op == "keydown" || op == "keyup") {
      // Checking the name here lets Run convert it again without a check of its own.
      if (!args(1) || KeyFromName(w[1]) == Key::None) return bad(op + " wants a key name such as Escape or A");
      s.kind = op == "key" ? Kind::Key : op == "keydown" ? Kind::KeyDown : Kind::KeyUp;
      s.text = w[1];
    } else if (op == "text") {
      // Taken from the line, not from the split words, so runs of blanks inside the text survive.
      // The first "text" on the line is the verb itself.
      const std::size_t at = line.find("text") + 4;
      std::string_view rest = line.substr(at);
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
      // One outer pair of quotes is dropped, which is how leading or trailing blanks, or a '#',
      // can be typed.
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
      // Whole numbers are required because Run casts them to int.
      if (!args(2) || !Number(w[1], s.x) || !Number(w[2], s.y) || s.x != std::floor(s.x) || s.y != std::floor(s.y) ||
          s.x < 16 || s.y < 16 || s.x > 16384 || s.y > 16384)
        return bad("resize wants a width and a height in whole pixels (16 to 16384)");
      s.kind = Kind::Resize;
    } else if (op == "until" || op == "tap" || op == "drag" || op == "down" || op == "move" || op == "pan") {
      // n is the count of words without a closing "within Ns"; the checks below must use n, not
      // w.size(), or a bound would count as part of the target.
      std::size_t n = w.size();
      if (!within(n)) return bad(kWithinWants);
      const std::vector<std::string> rest(w.begin() + 1, w.begin() + static_cast<std::ptrdiff_t>(n));
      Step::Target t;
      if (op == "pan") {
        if (rest.size() != 2 || rest[0] != "item" || !WholeId(rest[1]))
          return bad("pan wants \"item ID\", then \"within Ns\" if you like");
        s.kind = Kind::Pan;
        s.targets.push_back({Step::Target::Kind::Item, rest[1]});
      } else if (op == "drag") {
        // "drag object Bar/Card to item 5 7" gives three targets: the widget, then items 5 and 7
        // in the order the finger passes them. Met and Act rely on the widget being first.
        const bool fine = rest.size() >= 5 && rest[0] == "object" && !rest[1].empty() && rest[2] == "to" &&
                          rest[3] == "item" && std::all_of(rest.begin() + 4, rest.end(), WholeId);
        if (!fine) return bad("drag wants \"object PATH to item ID\" (more ids to pass over them in turn), then \"within Ns\" if you like");
        s.kind = Kind::Drag;
        s.targets.push_back({Step::Target::Kind::Object, rest[1]});
        for (std::size_t i = 4; i < rest.size(); ++i) s.targets.push_back({Step::Target::Kind::Item, rest[i]});
      } else if (op != "until") {
        // What each verb points at, and what it says when it cannot read it.
        struct Verb {
          const char* op;
          TargetSet set;
          Kind kind;
          const char* wants;
        };
        static const Verb kVerbs[] = {
            {"tap", TargetSet::Tap, Kind::Tap,
             "tap wants \"object PATH\", \"item ID\" (a builder or an instance id) with a button (confirm, cancel, "
             "action, remove) if you like, or \"gui CAPTION\", then \"within Ns\" if you like"},
            {"down", TargetSet::Press, Kind::Press,
             "down wants X Y in pixels or a target: object PATH, item ID, gui CAPTION or gui cell X Z"},
            {"move", TargetSet::Glide, Kind::Glide,
             "move wants X Y in pixels or a target: object PATH, item ID, gui CAPTION, gui cell X Z, by DX DY, "
             "cells DX DZ or fit X Z"}};
        // The result is used without a check for "not found": only tap, down and move can get
        // here, and each has a row. A verb added to the outer condition needs a row in the table
        // or a branch of its own before this.
        const Verb& v = *std::find_if(std::begin(kVerbs), std::end(kVerbs), [&](const Verb& v) { return op == v.op; });
        std::vector<std::string> aim = rest;
        if (op == "tap") {
          // Everything from "until" on is the condition, and what stands before it is the target.
          // The words are copied to cond before the erase, which makes u invalid.
          if (const auto u = std::find(aim.begin(), aim.end(), "until"); u != aim.end()) {
            const std::vector<std::string> cond(u + 1, aim.end());
            if (cond.size() != 4 || cond[0] != "state" || cond[2].empty() || cond[2][0] != '/')
              return bad("tap ... until wants \"state NAME /POINTER VALUE\"");
            // Turns the tap into one that Met repeats until the state reads the value; Act then
            // has nothing left to do.
            s.tapUntil = true;
            s.text = cond[1];
            s.pointer = cond[2];
            s.value = cond[3];
            aim.erase(u, aim.end());
          }
        }
        if (!ParseTarget(aim, v.set, t)) return bad(v.wants);
        s.kind = v.kind;
        s.targets.push_back(t);
      } else if (n == 2 && w[1] == "still") {
        // "until still" has n == 2, the verb included; "until object PATH" has 3, and a fourth
        // word may only be "active".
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
    } else if (op == "repeat") {
      std::size_t n = w.size();
      if (!within(n)) return bad(kWithinWants);
      // Six words: repeat, until, state, the name, the pointer and the value. The pointer must
      // start with '/', as a JSON pointer that is not empty does.
      if (n != 6 || w[1] != "until" || w[2] != "state" || w[4].empty() || w[4][0] != '/')
        return bad("repeat wants \"until state NAME /POINTER VALUE\", then \"within Ns\" if you like");
      if (open) return bad("a repeat inside a repeat (blocks do not nest)");
      s.kind = Kind::Repeat;
      s.text = w[3];
      s.pointer = w[4];
      s.value = w[5];
      // The index this step will have: it is pushed at the bottom of the loop, after this.
      open = sc.steps_.size();
      openLine = lineNo;
    } else if (op == "end") {
      if (!args(0)) return bad("end takes nothing");
      if (!open) return bad("an end with no repeat before it");
      s.kind = Kind::End;
      // The two steps point at each other by index. With a repeat at index 3 and two steps inside,
      // the end lands at 6: steps_[6].pair is 3 and steps_[3].pair becomes 6, the size before the
      // push. Indexes stay valid when the vector grows, which pointers would not.
      s.pair = *open;
      sc.steps_[*open].pair = sc.steps_.size();
      open.reset();
    } else if (op == "command") {
      // Whether such a command exists is not asked here but in Run, so the game may register it
      // after the script is loaded.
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
  // Reported at the line of the repeat, since the last line of the file would say little about
  // which block is open.
  if (open) {
    if (error) *error = "scenario " + name + ":" + std::to_string(openLine) + ": a repeat with no end";
    return std::nullopt;
  }
  return sc;
}

// Returns false so that a caller can write "return Fail(...)". Once error_ is set it stays, and
// BeforeFrame answers Failed from then on.
bool Scenario::Fail(const Step& step, const std::string& what) {
  error_ = "scenario " + name_ + ":" + std::to_string(step.line) + ": " + what;
  return false;
}

// One set of hooks for the process, created at first use, so the game can fill it in before or
// after a Scenario exists. Users below test IsSet() first, as a program without a map may leave
// them empty.
Scenario::Queries& Scenario::queries() {
  static Queries q;
  return q;
}

namespace {
// The timeout of the test running this program (SCENARIO_TEST_TIMEOUT, seconds), if any.
std::optional<double> TestTimeout() {
  // Read once and kept for the process. Unset, empty, unreadable, zero and negative values all
  // count as no timeout.
  static const std::optional<double> timeout = []() -> std::optional<double> {
    const char* t = std::getenv("SCENARIO_TEST_TIMEOUT");
    if (!t || !*t) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t, &end);
    if (end && *end == 0 && v > 0) return v;
    return std::nullopt;
  }();
  return timeout;
}
}  // namespace

// Worked out at the first call and then kept, so the bounds of one run share a scale, and the
// samples cost their time once.
double Scenario::TimeScale() {
  static const double scale = [] {
    if (const char* e = std::getenv("SCENARIO_TIME_SCALE"); e && *e) {
      char* end = nullptr;
      const double v = std::strtod(e, &end);
      // A scale given by hand is taken as it is, without measuring and without the cap below. Out
      // of range it is logged, and the measurement decides instead.
      if (end && *end == 0 && v >= 1 && v <= 100) return v;
      Log(LogLevel::Warning, std::string("scenario: SCENARIO_TIME_SCALE wants a number from 1 to 100, not ") + e);
    }
    // The middle of a few short samples: one preemption while the game
    // loads does not make every bound of the run twenty times longer.
    double samples[5];
    for (double& s : samples) s = MeasureSlowness();
    // Puts the middle value at index 2. Samples of 1.1, 9.0, 1.2, 1.3 and 1.2 give 1.2, and the
    // 9.0 has no effect.
    std::nth_element(std::begin(samples), samples + 2, std::end(samples));
    double cap = 20;
    // Under a test with a timeout, a wait of two minutes (a login's, the
    // longest most runs have) that is never met fails within half of it, so
    // the test's output names the step rather than the test timing out.
    if (const std::optional<double> timeout = TestTimeout()) cap = std::clamp(*timeout / (2 * 120.0), 1.0, cap);
    // Never below 1, so a fast machine does not shorten the bounds a script asks for. With a test
    // timeout of 600 s the cap is 600 / 240 = 2.5, and a wait of 120 s then takes at most 300 s,
    // half the timeout.
    const double measured = std::clamp(samples[2], 1.0, cap);
    char line[128];
    std::snprintf(line, sizeof line, "scenario: real-time bounds scaled by %.1f for this build and machine (at most %.1f)",
                  measured, cap);
    Log(LogLevel::Info, line);
    return measured;
  }();
  return scale;
}

namespace {
// When the program started: a test's timeout counts from about then.
const auto kProgramStart = std::chrono::steady_clock::now();
}  // namespace

// Example with a bound of 20 s, a scale of 3 and a test timeout of 100 s, times counted from the
// program's start. A wait begun at 50 s would end at 110 s, is cut to 90 s, and keeps that, as 70
// s is less. One begun at 80 s is also cut to 90 s but gets 100 s, its unscaled 20 s.
std::chrono::steady_clock::time_point Scenario::WaitDeadline(double withinS) {
  using Clock = std::chrono::steady_clock;
  // The clock counts in its own units; without the cast the sum would be a time point in floating
  // seconds, which does not convert back by itself.
  const auto seconds = [](double s) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
  };
  const Clock::time_point now = Clock::now();
  Clock::time_point deadline = now + seconds(withinS * TimeScale());
  // A scaled wait never outlasts the test around it, so a wait that is never
  // met names its step instead of the test being killed first; the step still
  // gets its own unscaled bound.
  if (const std::optional<double> timeout = TestTimeout())
    deadline = std::max(now + seconds(withinS), std::min(deadline, kProgramStart + seconds(*timeout * 0.9)));
  return deadline;
}

// Looks at this moment only; Settled adds the demand that it lasts. *why is written just when the
// answer is false and must not be null.
bool Scenario::Still(std::string* why) {
  if (const std::size_t n = Tweens::MovingCount()) {
    *why = std::to_string(n) + " tween" + (n == 1 ? " is" : "s are") + " running";
    return false;
  }
  for (const Animator* a : FindAllInScenes<Animator>()) {
    // Finds the clip the animator is in: the state's clip if the state is listed, else a clip with
    // the state's own name.
    if (!a->IsPlaying()) continue;
    const auto state = std::find_if(a->states.begin(), a->states.end(),
                                    [&](const Animator::State& st) { return st.name == a->currentState(); });
    const std::string clipName = state != a->states.end() ? state->clip : a->currentState();
    const auto clip = std::find_if(a->clips.begin(), a->clips.end(),
                                   [&](const AnimationClip& c) { return c.name == clipName; });
    // A looping clip does not end by itself, so counting it as movement would keep "still" from
    // being reached. A clip that cannot be found counts as moving.
    if (clip != a->clips.end() && clip->loop) continue;
    *why = "\"" + PathOf(a->GetSceneObject()) + "\" plays " + a->currentState();
    return false;
  }
  // The game names what it is moving itself; an empty string means nothing. Without the hook,
  // tweens and animators alone decide.
  if (queries().moving.IsSet()) {
    std::string moving = queries().moving();
    if (!moving.empty()) {
      *why = std::move(moving) + " is moving";
      return false;
    }
  }
  return true;
}

// True when the box equals the one from the look before. The first look after hasLastBox_ was
// cleared has nothing to compare with and is false, so a target needs two looks running with the
// same four numbers. The one stored box serves widgets and developer controls alike, so a change
// of target must clear the flag.
bool Scenario::HeldStill(const float box[4]) {
  const bool held = hasLastBox_ && std::equal(box, box + 4, lastBox_);
  std::copy(box, box + 4, lastBox_);
  hasLastBox_ = true;
  return held;
}

// Finds where a finger can tap the widget: it must be active, hold still for two looks, have its
// centre on screen, and be what the raycast meets there. *at is set only on true; on false *why
// names the first test that failed.
bool Scenario::WidgetPoint(const std::string& path, std::string* why, Vector2* at) {
  SceneObject* o = FindByPath(path);
  if (!o || !o->ActiveInHierarchy()) {
    *why = o ? "object \"" + path + "\" is there but not active" : "no object \"" + path + "\"";
    // A widget that vanished must prove itself over two new looks when it comes back, even at the
    // old place.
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
  const Vector2 centre{box.x + box.width / 2, box.y + box.height / 2};
  if (!HeldStill(now)) {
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
  // A hit on a child, such as a button's label, is as good as a hit on the widget. A hit on
  // something outside it means another object covers it.
  if (!IsWithin(hit.object.Get(), *o)) {
    *why = "object \"" + path + "\" is under \"" + PathOf(*hit.object) + "\" at " + Pixels(centre);
    return false;
  }
  // Cleared on success, so the next widget is not compared with this one's box. A Drag sets the
  // flag again, since it keeps watching the same widget.
  hasLastBox_ = false;
  *at = centre;
  return true;
}

// The counterpart of WidgetPoint for a control of the developer windows, found by its caption.
bool Scenario::GuiPoint(const std::string& caption, std::string* why, Vector2* at) {
  Rect r;
  if (!DevGui::ControlRect(caption, &r)) {
    *why = "no developer window shows \"" + caption + "\"";
    hasLastBox_ = false;
    return false;
  }
  // The stillness test uses the box as the window reports it; only the tap point is turned over.
  // On a screen 1080 high, a control at y 100 and 20 high has its centre at 1080 - 110 = 970.
  const float now[4] = {r.x, r.y, r.width, r.height};
  // The developer windows count from the top.
  const Vector2 centre{r.x + r.width / 2, static_cast<float>(Screen::height()) - (r.y + r.height / 2)};
  if (!HeldStill(now)) {
    *why = "\"" + caption + "\" is moving";
    return false;
  }
  // The centre can lie in a part of the window that is scrolled or clipped away, where a press
  // would not reach the control.
  if (!DevGui::Covers(centre.x, centre.y)) {
    *why = "\"" + caption + "\" lies outside its window at " + Pixels(centre);
    return false;
  }
  hasLastBox_ = false;
  *at = centre;
  return true;
}

bool Scenario::Settled(std::string* why) {
  // Nothing moving now and for a while: a game often starts a move a moment
  // after the last one ended (a task's delay, then its camera move).
  if (!Still(why)) {
    // -1 means "not still at the last look"; any movement starts the count again from nothing.
    stillSinceMs_ = -1;
    return false;
  }
  if (stillSinceMs_ < 0) stillSinceMs_ = nowMs_;
  // The first still look has 0 ms behind it and so fails. With frames of 16 ms the answer turns
  // true 38 frames later, at 608 ms. The small addend takes up rounding in the summed times.
  if (nowMs_ - stillSinceMs_ + 1e-3 < kSettleMs) {
    *why = "nothing moves, but only for a moment";
    return false;
  }
  return true;
}

// settle makes a map item wait for Settled; the other kinds ignore it. passing is only handed to
// itemTapPoint. *at is left alone when the answer is false.
bool Scenario::TargetPoint(const Step::Target& t, bool settle, bool passing, std::string* why, Vector2* at) {
  using TK = Step::Target::Kind;
  switch (t.kind) {
    case TK::Object: return WidgetPoint(t.name, why, at);
    case TK::Gui: return GuiPoint(t.name, why, at);
    case TK::GuiCell: {
      Vector2 top;
      if (!DevGui::GridCellCentre(static_cast<int>(t.x), static_cast<int>(t.y), &top)) {
        char b[64];
        std::snprintf(b, sizeof b, "no developer window shows a grid cell %.0f, %.0f", t.x, t.y);
        *why = b;
        return false;
      }
      *at = {top.x, static_cast<float>(Screen::height()) - top.y};
      return true;
    }
    // Relative to the finger's place at the moment the step goes, not when the script was read.
    case TK::By: *at = Finger() + Vector2{t.x, t.y}; return true;
    case TK::Cells:
    case TK::Fit: {
      if (!queries().groundPoint.IsSet() || (t.kind == TK::Fit && !queries().fitCells.IsSet())) {
        *why = "no map items";
        return false;
      }
      Vector2 cells{t.x, t.y};
      if (t.kind == TK::Fit) {
        // The answer is an offset in cells, so from here on "fit" goes the same way as "cells". On
        // a refusal the hook was given why for its reason.
        const std::optional<Vector2> on = queries().fitCells(static_cast<int>(t.x), static_cast<int>(t.y), why);
        if (!on) return false;
        cells = *on;
      }
      // Half a cell on, so whole cells rounded down land on the ones asked for.
      const std::optional<Vector2> p = queries().groundPoint(Finger(), cells.x + 0.5f, cells.y + 0.5f, why);
      if (!p) return false;
      // Off screen the town would pan under the finger.
      if (t.kind == TK::Fit && (p->x < 1 || p->y < 1 || p->x > Screen::width() - 1 || p->y > Screen::height() - 1)) {
        *why = "the place to fit at lies off screen at " + Pixels(*p);
        return false;
      }
      *at = *p;
      return true;
    }
    case TK::Item: {
      // While the map or camera moves, a screen point found now would be stale by the time the
      // press arrives.
      if (settle && !Settled(why)) return false;
      const bool button = t.button >= 0;
      if (button ? !queries().itemButtonPoint.IsSet() : !queries().itemTapPoint.IsSet()) {
        *why = "no map items";
        return false;
      }
      const std::optional<Vector2> p =
          button ? queries().itemButtonPoint(t.name, t.button, why) : queries().itemTapPoint(t.name, passing, why);
      if (p) *at = *p;
      return p.has_value();
    }
  }
  // Each case above returns; this serves a kind value the switch does not list.
  return false;
}

// True once the item is near the middle, or as near as the map lets it come. A false may also mean
// that a drag has just been put in gesture_; BeforeFrame plays that to its end before it asks here
// again, so several drags can follow one another.
bool Scenario::Panned(const Step& s, std::string* why) {
  if (!queries().itemScreenPoint.IsSet() || !queries().openGround.IsSet()) {
    *why = "no map items";
    return false;
  }
  if (!Settled(why)) return false;
  const std::string& id = s.targets.front().name;
  const std::optional<Vector2> at = queries().itemScreenPoint(id, why);
  if (!at) return false;
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vector2 middle{w / 2, h / 2};
  const Vector2 off = middle - *at;
  // Near enough is a fifth of the screen each way: on 1920 by 1080, less than 384 px across and
  // 216 px up or down.
  if (std::abs(off.x) < w * 0.2f && std::abs(off.y) < h * 0.2f) return true;
  // The inner 80 % of the screen. An item that stopped moving nearer the edge than this, or off
  // screen, is not accepted as reached.
  const bool onScreen = at->x > w * 0.1f && at->x < w * 0.9f && at->y > h * 0.1f && at->y < h * 0.9f;
  // The map stops at its edges: an item the last drag did not move stays where it is.
  if (panned_ && onScreen && std::hypot(at->x - panFrom_.x, at->y - panFrom_.y) < 4) return true;
  // A drag of at most half the screen each way, from open ground near the middle
  // to where the ground under the finger brings the item towards the middle.
  const Vector2 step{std::clamp(off.x, -w / 2, w / 2), std::clamp(off.y, -h / 2, h / 2)};
  std::string no;
  // Tries starting points in growing square rings, a twentieth of the screen apart, so the open
  // ground found is close to the wished place. With the item at (1700, 540) on 1920 by 1080, step
  // is (-740, 0) and ring 0 drags from (1330, 540) to (590, 540), which takes the item to x 960.
  for (int ring = 0; ring <= 6; ++ring)
    for (int i = -ring; i <= ring; ++i)
      for (int j = -ring; j <= ring; ++j) {
        // Skips the inside of the square, which the smaller rings have already tried.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const Vector2 from = middle - step / 2 + Vector2{i * w / 20, j * h / 20};
        const Vector2 to = from + step;
        // Both ends must stay 5 % away from the screen's edges, or the place is passed over.
        if (std::min(from.x, to.x) < w * 0.05f || std::max(from.x, to.x) > w * 0.95f ||
            std::min(from.y, to.y) < h * 0.05f || std::max(from.y, to.y) > h * 0.95f)
          continue;
        // Only the first refusal is kept: it is about the best place, and it ends up in the
        // message if no place works.
        if (!queries().openGround(from, no.empty() ? &no : nullptr)) continue;
        using K = InputEvent::Kind;
        NewGesture();
        gesture_.push_back({0, static_cast<int>(K::MouseDown), from});
        // Glide adds the moves but not the press, so the MouseDown has to be pushed before it.
        Glide(from, to, 2);
        // Held a moment before the lift, so the map does not glide on.
        gesture_.push_back({8, static_cast<int>(K::MouseMove), to});
        gesture_.push_back({2, static_cast<int>(K::MouseUp), to});
        panned_ = true;
        // Where the item stood before this drag. If it is less than 4 px from there at the next
        // look, the map has reached its edge.
        panFrom_ = *at;
        // The drag itself is movement; without this the still time gathered before it would count
        // for the look after it.
        stillSinceMs_ = -1;
        *why = "map item " + id + " stood at " + Pixels(*at) + ", the map was dragged";
        return false;
      }
  *why = "no open ground near the middle of the screen to drag the map by" + (no.empty() ? "" : " (" + no + ")");
  return false;
}

// Asks whether a waiting step can go now, and fills points for Act: one for a tap, press or glide,
// the widget and then the items for a drag, none for the rest. It runs once when the step starts
// and again on later frames while it waits, so it must bear being called repeatedly.
bool Scenario::Met(const Step& s, std::string* why, std::vector<Vector2>* points) {
  points->clear();
  if (s.kind == Kind::UntilStill) return Settled(why);
  if (s.kind == Kind::Tap && s.tapUntil) {
    // Answered: on to the next step, with no tap.
    if (StateReads(s, why)) return true;
    // Gives the game one simulated second to answer a tap before the next. Here *why already holds
    // what the state reads.
    if (lastTapMs_ >= 0 && nowMs_ - lastTapMs_ < 1000) return false;
    std::string no;
    Vector2 at;
    if (!TargetPoint(s.targets.front(), true, false, &no, &at)) {
      // Before the first tap, the reason the target cannot be tapped is the useful one. After a
      // tap, the target may be gone because the tap worked, so the state's reading stays as the
      // reason.
      if (lastTapMs_ < 0) *why = no;
      return false;
    }
    TapAt(at);
    lastTapMs_ = nowMs_;
    hasLastBox_ = false;
    stillSinceMs_ = -1;
    // False even though a tap went out: only the state's value ends this step.
    return false;
  }
  if (s.kind == Kind::Tap || s.kind == Kind::Press || s.kind == Kind::Glide) {
    Vector2 at;
    const bool glide = s.kind == Kind::Glide;
    // A press waits for the map to settle. A glide does not, because the finger may be holding
    // something that is itself in motion.
    if (!TargetPoint(s.targets.front(), !glide, glide, why, &at)) return false;
    points->push_back(at);
    return true;
  }
  if (s.kind == Kind::Drag) {
    Vector2 from;
    if (!WidgetPoint(s.targets.front().name, why, &from)) return false;
    // The widget must hold still while the map comes to rest too.
    hasLastBox_ = true;
    points->push_back(from);
    // The items are passed over by the finger once it is down.
    bool settle = true;
    for (auto t = s.targets.begin() + 1; t != s.targets.end(); ++t) {
      Vector2 to;
      if (!TargetPoint(*t, settle, true, why, &to)) return false;
      settle = false;  // one rest for them all
      points->push_back(to);
    }
    return true;
  }
  if (s.kind == Kind::Pan) return Panned(s, why);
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
  // What is left is UntilState; a tap with a condition was handled above.
  return StateReads(s, why);
}

// Compares one value in a registered JSON dump with the script's word. Each way it can fail gives
// false with a reason and not an error, so a dump that appears later can still meet the step.
bool Scenario::StateReads(const Step& s, std::string* why) {
  auto it = StateDumps().find(s.text);
  // An entry stays in the map once made, while its hook can be empty, so both have to be tested.
  if (it == StateDumps().end() || !it->second->IsSet()) {
    *why = "no state dump \"" + s.text + "\"";
    return false;
  }
  // The false turns exceptions off: bad text gives a discarded value, tested next.
  const nlohmann::json j = nlohmann::json::parse((*it->second)(), nullptr, false);
  if (j.is_discarded()) {
    *why = "state dump \"" + s.text + "\" is not JSON";
    return false;
  }
  nlohmann::json::json_pointer ptr;
  // The parser checked only the leading '/'. The pointer's constructor throws on a bad escape such
  // as "/a~2b", and that must not leave this method.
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
  // Strings are compared without their quotes; other values as JSON writes them, so a script says
  // true, null or 3.
  const std::string seen = v.is_string() ? v.get<std::string>() : v.dump();
  if (seen == s.value) return true;
  // Numbers get a second chance by value: a dump that reads 2.5 matches a script's 2.50, which
  // differs as text.
  if (v.is_number()) {
    const nlohmann::json want = nlohmann::json::parse(s.value, nullptr, false);
    if (want.is_number() && want.get<double>() == v.get<double>()) return true;
  }
  *why = s.text + s.pointer + " reads " + seen + ", not " + s.value;
  return false;
}

// The pointer events of a scenario all go through here, so finger_ stays where the last one was.
// Queueing one straight to Input would leave later relative moves starting from the wrong place.
void Scenario::QueuePointer(int kind, Vector2 at) {
  Input::Queue({static_cast<InputEvent::Kind>(kind), {at.x, at.y}, 0, {}});
  finger_ = at;
  fingerKnown_ = true;
}

Vector2 Scenario::Finger() const {
  // Until the scenario has sent a pointer event of its own, the position Input knows is the start.
  if (fingerKnown_) return finger_;
  const Vector3 p = Input::mousePosition();
  return {p.x, p.y};
}

void Scenario::TapAt(Vector2 at) {
  // Only the press is queued now. BeforeFrame sends the release at its next call, ahead of
  // anything else, so the engine gets a frame with the button down.
  QueuePointer(static_cast<int>(InputEvent::Kind::MouseDown), at);
  // The press has its frame; the release goes in the next.
  releasePending_ = true;
  releaseX_ = at.x;
  releaseY_ = at.y;
}

// Resets list, index and wait together; an old index against a new list would skip events or read
// past the end.
void Scenario::NewGesture() {
  gesture_.clear();
  gestureNext_ = 0;
  gestureWait_ = 0;
}

// Adds moves of at most 24 px, each after the given number of waiting frames. From (0, 0) to (60,
// 0) takes three moves, to x 20, 40 and 60. The start is not sent, and a distance of 0 still gives
// one move.
void Scenario::Glide(Vector2 from, Vector2 to, int frames) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dy) / 24)));
  for (int i = 1; i <= steps; ++i)
    gesture_.push_back({frames, static_cast<int>(InputEvent::Kind::MouseMove), {from.x + dx * i / steps, from.y + dy * i / steps}});
}

// Starts the pointer work of a step that Met has passed, with the points it found. False means
// there was nothing to do, so the caller goes on to the next step in the same frame.
bool Scenario::Act(const Step& s, const std::vector<Vector2>& points) {
  using K = InputEvent::Kind;
  constexpr int down = static_cast<int>(K::MouseDown), move = static_cast<int>(K::MouseMove),
                up = static_cast<int>(K::MouseUp);
  // Its taps went as it waited.
  if (s.kind == Kind::Tap && s.tapUntil) return false;
  NewGesture();
  const bool gui = !s.targets.empty() && (s.targets.front().kind == Step::Target::Kind::Gui ||
                                          s.targets.front().kind == Step::Target::Kind::GuiCell);
  switch (s.kind) {
    case Kind::Tap:
    case Kind::Press:
      if (gui) {
        // The developer windows see the pointer over a control a frame before the press.
        gesture_.push_back({0, move, points[0]});
        gesture_.push_back({2, down, points[0]});
        if (s.kind == Kind::Tap) gesture_.push_back({2, up, points[0]});
        break;
      }
      // Widgets and map items need no hover first, so the press goes out now, without a gesture.
      if (s.kind == Kind::Tap)
        TapAt(points[0]);
      else
        QueuePointer(down, points[0]);
      return true;
    case Kind::Glide: {
      const Vector2 from = Finger();
      Vector2 to = points[0];
      const float len = std::hypot(to.x - from.x, to.y - from.y);
      const Step::Target::Kind aim = s.targets.front().kind;
      // For a finger at (100, 100) and a target at (200, 100), the first move goes to (112, 100)
      // and the glide ends at (212, 100): the full 100 px counted from the first step. Requiring
      // more than 12 px also keeps the division by len away from zero.
      if ((aim == Step::Target::Kind::Cells || aim == Step::Target::Kind::Fit) && len > kFirstStep) {
        // A drag from rest starts past its threshold, at this first step: the
        // cells count from there.
        const Vector2 dir = (to - from) / len;
        gesture_.push_back({0, move, from + dir * kFirstStep});
        Glide(from + dir * kFirstStep, to + dir * kFirstStep, 2);
        break;
      }
      Glide(from, to, 2);
      break;
    }
    case Kind::Drag: {
      // Pressed on the widget, moved in steps three frames apart (the first few
      // straight up, so a scrolling row does not take it for a scroll) over
      // each item in turn, held a moment at the last, lifted there.
      const Vector2 from = points[0];
      gesture_.push_back({0, down, from});
      Vector2 at = from;
      // Four moves of 8 px lift the finger 32 px above the point of the press before it turns to
      // the items.
      for (int i = 1; i <= 4; ++i) {
        at = {from.x, from.y + 8.0f * i};
        gesture_.push_back({2, move, at});
      }
      for (std::size_t i = 1; i < points.size(); ++i) {
        Glide(at, points[i], 2);
        at = points[i];
      }
      // The four frames of waiting before the release are the hold over the last item.
      gesture_.push_back({4, up, at});
      break;
    }
    default: return false;
  }
  return true;
}

// Does the steps that finish at once. It gives false only through Fail, which ends the scenario;
// kinds handled elsewhere fall to the default and pass.
bool Scenario::Run(const Step& s, const ScreenshotFn& screenshot, const ResizeFn& resize) {
  using K = InputEvent::Kind;
  switch (s.kind) {
    case Kind::Down: QueuePointer(static_cast<int>(K::MouseDown), {s.x, s.y}); break;
    case Kind::Move: QueuePointer(static_cast<int>(K::MouseMove), {s.x, s.y}); break;
    case Kind::Up: QueuePointer(static_cast<int>(K::MouseUp), {s.x, s.y}); break;
    case Kind::Lift: QueuePointer(static_cast<int>(K::MouseUp), Finger()); break;
    case Kind::Click: TapAt({s.x, s.y}); break;
    case Kind::Wheel: Input::Queue({K::Wheel, {0, s.y}, 0, {}}); break;
    case Kind::Key:
      // Both events are queued ahead of the same frame; "keydown" and "keyup" with a wait between
      // them hold a key for longer.
      Input::Queue({K::KeyDown, {}, static_cast<int>(KeyFromName(s.text)), {}});
      Input::Queue({K::KeyUp, {}, static_cast<int>(KeyFromName(s.text)), {}});
      break;
    case Kind::KeyDown: Input::Queue({K::KeyDown, {}, static_cast<int>(KeyFromName(s.text)), {}}); break;
    case Kind::KeyUp: Input::Queue({K::KeyUp, {}, static_cast<int>(KeyFromName(s.text)), {}}); break;
    case Kind::Text: Input::Queue({K::Text, {}, 0, s.text}); break;
    case Kind::Screenshot:
      // Not a failure, so one script can run with and without a renderer.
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
      // FindByPath can also answer an inactive object, so a hidden one can be dumped.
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
      // Without a callback only the engine's screen size changes.
      if (resize)
        resize(static_cast<int>(s.x), static_cast<int>(s.y));
      else
        Screen::SetSize(static_cast<int>(s.x), static_cast<int>(s.y));
      break;
    default: break;
  }
  return true;
}

// Call it once before each frame with a simulated time that does not run backwards. The checks are
// in order of urgency: what is already under way comes first and mostly takes the frame, and new
// steps start only when nothing is pending.
Scenario::Status Scenario::BeforeFrame(double nowMs, const ScreenshotFn& screenshot, const ResizeFn& resize) {
  if (!error_.empty()) return Status::Failed;
  nowMs_ = nowMs;
  if (releasePending_) {
    // The click's press had its frame; release it in the next.
    QueuePointer(static_cast<int>(InputEvent::Kind::MouseUp), {releaseX_, releaseY_});
    releasePending_ = false;
    return Status::Running;
  }
  // One event at most leaves per call, so a long gesture spreads over many frames while the script
  // stands still.
  if (Gesturing()) {
    // A gesture's finger: each event after its frames.
    if (gestureWait_ > 0) {
      --gestureWait_;
      return Status::Running;
    }
    const Pending& e = gesture_[gestureNext_++];
    QueuePointer(e.kind, e.at);
    // framesBefore belongs to the event to come. A value of 2 lets two calls pass and sends on the
    // third.
    if (gestureNext_ < gesture_.size()) gestureWait_ = gesture_[gestureNext_].framesBefore;
    return Status::Running;
  }
  if (waitFrames_ > 0) {
    --waitFrames_;
    return Status::Running;
  }
  if (waitEndMs_ >= 0) {
    if (nowMs + 1e-3 < waitEndMs_) return Status::Running;  // float seconds are not exact
    // Back to -1, "no wait": 0 could be a real end time.
    waitEndMs_ = -1;
  }
  // A gesture's first event goes at once, in this frame.
  auto start = [this](const Step& s, const std::vector<Vector2>& points) {
    // False sends the caller on to the next step at once, as after an "until".
    if (!Act(s, points)) return false;
    if (Gesturing()) {
      gestureWait_ = 0;
      const Pending& e = gesture_[gestureNext_++];
      QueuePointer(e.kind, e.at);
      if (gestureNext_ < gesture_.size()) gestureWait_ = gesture_[gestureNext_].framesBefore;
    }
    return true;
  };
  std::vector<Vector2> points;
  if (until_ && until_->kind == Kind::End) {
    // The block's state gets a moment to answer its last step, else the block again.
    const Step& repeat = steps_[until_->pair];
    if (StateReads(repeat, &untilWhy_)) {
      // next_ already stands just after the end, so the script simply goes on.
      until_ = nullptr;
    } else if (nowMs - endSinceMs_ < kRepeatAnswerMs) {
      // The state is read again each frame for 2000 simulated ms before the block is judged to
      // have failed this time.
      return Status::Running;
    } else if (std::chrono::steady_clock::now() >= repeatDeadline_) {
      char bound[32];
      std::snprintf(bound, sizeof bound, "%g", repeat.withinS);
      Fail(repeat, "not reached within " + std::string(bound) + " s: " + untilWhy_);
      until_ = nullptr;
      return Status::Failed;
    } else {
      Log(LogLevel::Info, "scenario " + name_ + ":" + std::to_string(repeat.line) + ": again (" + untilWhy_ + ")");
      // Goes to the first step inside the block, not to the repeat itself, so repeatDeadline_ is
      // not renewed and bounds all the rounds together.
      next_ = until_->pair + 1;
      until_ = nullptr;
    }
  }
  if (until_) {
    if (!Met(*until_, &untilWhy_, &points)) {
      // The condition is looked at before the clock, so a step met on the very last look still
      // passes.
      if (std::chrono::steady_clock::now() < untilDeadline_) return Status::Running;
      char bound[32];
      std::snprintf(bound, sizeof bound, "%g", until_->withinS);
      Fail(*until_, "not reached within " + std::string(bound) + " s: " + untilWhy_);
      until_ = nullptr;
      return Status::Failed;
    }
    // The reference is taken before until_ is cleared. It points into steps_, which must not
    // change while the script runs.
    const Step& met = *until_;
    until_ = nullptr;
    if (start(met, points)) return Status::Running;
  }
  // Steps that need no frame run one after another in the same call, so a "down" and an "up" with
  // no wait between them reach the engine ahead of the same frame.
  while (next_ < steps_.size()) {
    // next_ is moved on before the step runs; Unfinished counts on this when it looks at next_ -
    // 1.
    const Step& s = steps_[next_++];
    // SCENARIO_TRACE=1 logs each step as it starts, with the seconds since the
    // program began: where a long run spends its time.
    static const bool trace = [] {
      const char* t = std::getenv("SCENARIO_TRACE");
      return t && *t && std::string(t) != "0";
    }();
    if (trace) {
      char line[64];
      std::snprintf(line, sizeof line, "scenario: %.1f s, line %d",
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - kProgramStart).count(), s.line);
      Log(LogLevel::Info, line);
    }
    if (s.kind == Kind::Quit) {
      done_ = true;
      return Status::Done;
    }
    if (s.kind == Kind::Repeat) {
      std::string why;
      // If the state already reads the value, the block is not run at all and the script goes on
      // after its end.
      if (StateReads(s, &why)) {
        next_ = s.pair + 1;
        continue;
      }
      // Set once on entry. The deadline is tested at the end of a round, so a round that has begun
      // is finished first.
      repeatDeadline_ = WaitDeadline(s.withinS);
      continue;
    }
    if (s.kind == Kind::End) {
      until_ = &s;
      // The time the block's answer is counted from.
      endSinceMs_ = nowMs;
      untilWhy_.clear();
      return Status::Running;
    }
    if (s.kind == Kind::WaitFrames) {
      if (s.x < 1) continue;
      // This call's frame is the first of the wait. "wait 3" stores 2: two more calls only count
      // down, and the fourth starts the next step.
      waitFrames_ = static_cast<int>(s.x) - 1;
      return Status::Running;
    }
    if (s.kind == Kind::WaitSeconds) {
      waitEndMs_ = nowMs + s.x * 1000.0;
      if (s.x <= 0) continue;
      return Status::Running;
    }
    if (s.kind == Kind::UntilObject || s.kind == Kind::UntilState || s.kind == Kind::UntilStill ||
        s.kind == Kind::Tap || s.kind == Kind::Press || s.kind == Kind::Glide || s.kind == Kind::Drag ||
        s.kind == Kind::Pan) {
      // These belong to the waiting step alone. Left over from an earlier one, panned_ could end a
      // pan too soon and lastTapMs_ could hold back a first tap.
      panned_ = false;
      lastTapMs_ = -1;
      // A widget must hold still over two looks, so a tap on one never starts met.
      hasLastBox_ = false;
      stillSinceMs_ = -1;
      untilWhy_.clear();
      // Looked at once right away, so a condition that already holds costs no waiting. The
      // deadline is set only after this fails, and with it TimeScale's first measurement.
      if (Met(s, &untilWhy_, &points)) {
        if (!start(s, points)) continue;
        return Status::Running;
      }
      until_ = &s;
      untilDeadline_ = WaitDeadline(s.withinS);
      return Status::Running;
    }
    if (!Run(s, screenshot, resize)) return Status::Failed;
    // A click must have its frame before the script goes on, or the next step would come between
    // press and release.
    if (s.kind == Kind::Click) return Status::Running;
  }
  done_ = true;
  return Status::Done;
}

// Explains a run that stopped early, for a caller whose frames ran out. Empty if the scenario
// finished; a failure's own message comes first.
std::string Scenario::Unfinished() const {
  if (!error_.empty()) return error_;
  if (Finished()) return {};
  const Step* at = until_;
  // Frame waits, timed waits and gestures do not keep their step in until_; it is the one just
  // before next_.
  if (!at && (waitFrames_ > 0 || waitEndMs_ >= 0 || Gesturing()) && next_ > 0) at = &steps_[next_ - 1];
  if (!at && next_ < steps_.size()) at = &steps_[next_];
  if (!at) return {};
  std::string what = "the run ended before this step was done";
  if (at == until_ && !untilWhy_.empty()) what += ": " + untilWhy_;
  // A run cut off at a block's end is reported at the repeat, the line that holds the condition.
  if (at->kind == Kind::End) at = &steps_[at->pair];
  return "scenario " + name_ + ":" + std::to_string(at->line) + ": " + what;
}

namespace {
// "Name[2]" is the third object of that name under its parent (destroyed ones
// skipped): the name goes to *name, the count is answered (-1: none).
int Segment(std::string_view seg, std::string_view& name) {
  name = seg;
  // "a[1]" is the shortest counted form, four characters. Anything that does not fit it is taken
  // whole as a name, brackets included.
  if (seg.size() < 4 || seg.back() != ']') return -1;
  const std::size_t open = seg.rfind('[');
  if (open == std::string_view::npos || open == 0 || open + 2 > seg.size() - 1) return -1;
  int n = 0;
  for (char c : seg.substr(open + 1, seg.size() - open - 2)) {
    // The limit is tested before the next digit is added, so n stays near a million at most and
    // cannot overflow.
    if (c < '0' || c > '9' || n > 100000) return -1;
    n = n * 10 + (c - '0');
  }
  name = seg.substr(0, open);
  return n;
}

// How well an object answers a path: shown (active, and a widget with some
// size on screen: a card's buttons hide by scale), active, or merely there.
int Rank(const SceneObject& o) {
  // 0 is there but inactive, 1 is active but less than a pixel wide or high, 2 is shown. An active
  // object that is not a widget has no size to test and counts as shown.
  if (!o.ActiveInHierarchy()) return 0;
  const RectTransform* r = o.GetTransform().AsRect();
  if (!r) return 2;
  const Rect box = WidgetSystem::ScreenRect(*r);
  return box.width >= 1 && box.height >= 1 ? 2 : 1;
}

// rank starts at -1, below every real rank, so even an inactive object beats having found none.
struct Reached {
  SceneObject* object = nullptr;
  int rank = -1;
};

// Where the rest of the path leads below `cur`: true once a shown object is
// reached (it goes to *found); until then the best reached so far goes there,
// the first of its rank. A name several children share (pooled rows keep
// theirs) and "*" (any name) try each child in turn.
bool Reach(SceneObject& cur, std::string_view rest, Reached& found) {
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  if (rest.empty()) {
    const int rank = Rank(cur);
    // Strictly greater, so among equals the first found stays.
    if (rank > found.rank) found = {&cur, rank};
    return rank == 2;
  }
  const std::size_t slash = rest.find('/');
  const std::string_view after = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  std::string_view name;
  // A plain name gives -1, which neither skips nor stops below: every child of that name is tried.
  // "Row[2]" skips two matches, takes the third and stops.
  int index = Segment(rest.substr(0, slash), name);
  for (Transform* c : cur.GetTransform().Children()) {
    SceneObject& o = c->GetSceneObject();
    // This comes before the counting, so destroyed children and those of other names do not use up
    // the count.
    if (o.IsDestroyed() || (name != "*" && o.Name() != name)) continue;
    if (index > 0) {
      --index;
      continue;
    }
    // If this branch holds no shown object the loop goes on to the next sibling: with two pooled
    // rows "Row", the first hidden, "Row/Buy" finds the button in the second.
    if (Reach(o, after, found)) return true;
    if (index == 0) break;  // the counted one
  }
  return false;
}

// Does for the first segment what Reach does for the others, but over the roots of the loaded
// scenes, so a count such as "Canvas[1]" runs on across scenes.
Reached ReachPath(std::string_view path) {
  std::vector<SceneObject*> roots;
  detail::LoadedRoots(roots);
  const std::size_t slash = path.find('/');
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  std::string_view name;
  int index = Segment(path.substr(0, slash), name);
  // Roots of one name in several scenes: the first that holds the rest (or the counted one).
  Reached found;
  for (SceneObject* r : roots) {
    if (r->IsDestroyed() || (name != "*" && r->Name() != name)) continue;
    if (index > 0) {
      --index;
      continue;
    }
    if (Reach(*r, rest, found)) return found;
    if (index == 0) break;
  }
  return found;
}

}  // namespace

// Null when no object answers any of the paths. The object may be inactive, so a caller that needs
// it on screen has to check.
SceneObject* Scenario::FindByPath(std::string_view path) {
  // "A|B": the best of the paths, the first of its rank (a card shows one of two buttons).
  Reached best;
  for (std::size_t from = 0;;) {
    const std::size_t bar = path.find('|', from);
    // With no further bar, npos as the length takes the rest of the text.
    const Reached r = ReachPath(path.substr(from, bar == std::string_view::npos ? bar : bar - from));
    if (r.rank > best.rank) best = r;
    // Nothing ranks above 2, so the later paths are not walked.
    if (best.rank == 2 || bar == std::string_view::npos) break;
    from = bar + 1;
  }
  return best.object;
}

// One entry per living root with all its living descendants; components are named by type only,
// which keeps a whole scene readable.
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

// The hooks sit behind unique_ptr, so a slot's address stays the same for its life. Entries are
// added on registration and not taken out here, which is why readers test IsSet().
std::map<std::string, std::unique_ptr<Hook<std::string()>>>& Scenario::StateDumps() {
  static std::map<std::string, std::unique_ptr<Hook<std::string()>>> dumps;
  return dumps;
}

// operator[] makes an empty slot for a new name, so the hook is created on the first registration
// and used again for later ones. The token from Install goes to the caller.
HookToken Scenario::RegisterStateDump(const std::string& name, std::function<std::string()> dump) {
  auto& slot = StateDumps()[name];
  if (!slot) slot = std::make_unique<Hook<std::string()>>(Need::optional, "Scenario::stateDump");
  return slot->Install(std::move(dump));
}

std::map<std::string, std::unique_ptr<Hook<bool(const std::vector<std::string>&)>>>& Scenario::Commands() {
  static std::map<std::string, std::unique_ptr<Hook<bool(const std::vector<std::string>&)>>> commands;
  return commands;
}

// Works as RegisterStateDump does. The function gets the words after the command's name, and a
// false from it fails the step.
HookToken Scenario::RegisterCommand(const std::string& name, CommandFn command) {
  auto& slot = Commands()[name];
  if (!slot) slot = std::make_unique<Hook<bool(const std::vector<std::string>&)>>(Need::optional, "Scenario::command");
  return slot->Install(std::move(command));
}

// The reverse of DumpTree's choice: the components in full, and no children.
std::string Scenario::DumpObject(const SceneObject& o) { return ObjectJson(o, false, true).dump(1); }

}  // namespace engine
