/*
 * Plays keyframed clips on a scene object and its descendants, with named states, cross-fades and
 * timed events. ReadFields fills clips and states; Start or a caller picks a state through Play or
 * CrossFade, and Update moves time on through Advance. Advance emits the events passed, then has
 * Apply evaluate the curves and write them to the nodes. The fade fields and current_ are shared
 * by all of these: Play clears a fade, so CrossFade sets one up after calling it.
 */
#include "engine/widgets/Animator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"

namespace engine {

// Evaluate searches by time and needs sorted keys. The stable sort keeps keys with equal times in
// the given order.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Both tangents equal the slope, which makes the cubic in Evaluate a straight line: from (0, 0) to
// (2, 10) the slope is 5 and t = 1 gives 5. Equal times get slope 0 instead of a division by zero.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

// Flat tangents at both ends: from 0 to 1, a quarter of the way gives about 0.16.
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
  // Inserts after keys of the same time, matching the order the constructor keeps.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), k.time, [](float t, const Keyframe& x) { return t < x.time; });
  keys_.insert(it, k);
}

// Cubic Hermite interpolation between the two keys around t. Outside the keys the nearest end
// value holds; an empty curve gives 0.
float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  // These two returns also guarantee that the search below finds a key with another one before it.
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // An infinite tangent holds the left value until the next key; put into the formula it would
  // give infinity or NaN.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped
  const float s = (t - a.time) / dt;
  const float s2 = s * s, s3 = s2 * s;
  // The weights of start value, start tangent, end value and end tangent. Tangents are per second,
  // so they are scaled by dt below.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// Both position spellings give the same property; whether it means the anchored or the local
// position is decided by the node when it is applied. Names must match exactly, and out stays
// unchanged on failure.
bool ParseAnimProperty(std::string_view n, AnimProperty& out) {
  static const std::pair<std::string_view, AnimProperty> kNames[] = {
      {"anchoredPosition.x", AnimProperty::PositionX}, {"anchoredPosition.y", AnimProperty::PositionY},
      {"localPosition.x", AnimProperty::PositionX},    {"localPosition.y", AnimProperty::PositionY},
      {"localScale.x", AnimProperty::ScaleX},          {"localScale.y", AnimProperty::ScaleY},
      {"localScale.z", AnimProperty::ScaleZ},          {"localScale", AnimProperty::Scale},
      {"alpha", AnimProperty::Alpha},                  {"color.r", AnimProperty::ColorR},
      {"color.g", AnimProperty::ColorG},               {"color.b", AnimProperty::ColorB},
      {"color.a", AnimProperty::ColorA},               {"active", AnimProperty::Active}};
  for (auto& [name, p] : kNames)
    if (name == n) {
      out = p;
      return true;
    }
  return false;
}

// A positive length wins even if keys or events lie beyond it. Otherwise the latest one counts:
// curves ending at 1.5 and an event at 2 give 2.
float AnimationClip::Duration() const {
  if (length > 0) return length;
  float d = 0;
  for (auto& t : tracks) d = std::max(d, t.curve.Length());
  for (auto& e : events) d = std::max(d, e.time);
  return d;
}

// The first match wins. The pointer leads into the states vector, so adding states can invalidate
// it.
const Animator::State* Animator::FindState(std::string_view name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
  for (auto& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

// An unknown state or clip leaves the current playback as it was. On success the pose is applied
// at once, without waiting for the next Update; no events are emitted here.
bool Animator::Play(std::string_view state, float normalized) {
  const State* s = FindState(state);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  if (!clip) {
    Debug::LogWarning("Animator: no state \"" + std::string(state) + "\" on " + Name());
    return false;
  }
  current_ = s->name;
  time_ = std::clamp(normalized, 0.0f, 1.0f) * clip->Duration();
  playing_ = true;
  // A hard switch ends any fade under way, whose start values belong to another clip's tracks.
  fadeSeconds_ = fadeElapsed_ = 0;
  fadeFrom_.clear();
  Apply(*clip, time_);
  return true;
}

namespace {
// The value a track's property has on its node now (NaN where there is none to blend).
float Current(SceneObject& node, AnimProperty p) {
  Transform& tr = node.GetTransform();
  RectTransform* rt = node.GetRectTransform();
  switch (p) {
    case AnimProperty::PositionX: return rt ? rt->anchoredPosition().x : tr.localPosition().x;
    case AnimProperty::PositionY: return rt ? rt->anchoredPosition().y : tr.localPosition().y;
    case AnimProperty::ScaleX: return tr.localScale().x;
    case AnimProperty::ScaleY: return tr.localScale().y;
    case AnimProperty::ScaleZ: return tr.localScale().z;
    case AnimProperty::Scale: return tr.localScale().x;
    // A CanvasGroup takes precedence over a Graphic, as in Apply.
    case AnimProperty::Alpha:
      if (auto* g = node.Locate<CanvasGroup>()) return g->alpha;
      if (auto* gr = node.Locate<Graphic>()) return gr->color.a;
      return std::nanf("");
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::ColorA:
      if (auto* gr = node.Locate<Graphic>()) {
        const float c[] = {gr->color.r, gr->color.g, gr->color.b, gr->color.a};
        // Relies on the four colour properties being consecutive in the enum, in the order r, g,
        // b, a.
        return c[static_cast<int>(p) - static_cast<int>(AnimProperty::ColorR)];
      }
      return std::nanf("");
    case AnimProperty::Active: return std::nanf("");  // on or off: nothing between
  }
  return std::nanf("");
}
}  // namespace

// An empty path means the animator's own object. The result can be null, which callers have to
// check.
SceneObject* Animator::NodeOf(const AnimationTrack& track) {
  return track.path.empty() ? &GetSceneObject() : GetSceneObject().Find(track.path);
}

bool Animator::CrossFade(std::string_view state, float seconds, float normalized) {
  const State* s = FindState(state);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  if (!clip) return false;
  // Written this way so that NaN, too, becomes a plain Play.
  if (!(seconds > 0)) return Play(state, normalized);
  // One value per track, in track order. They must be read before Play, which already writes the
  // new clip's pose to the nodes.
  std::vector<float> from;
  from.reserve(clip->tracks.size());
  for (const AnimationTrack& track : clip->tracks) {
    SceneObject* node = NodeOf(track);
    from.push_back(node ? Current(*node, track.property) : std::nanf(""));
  }
  if (!Play(state, normalized)) return false;
  // Set after Play, because Play clears the fade.
  fadeFrom_ = std::move(from);
  fadeSeconds_ = seconds;
  fadeElapsed_ = 0;
  Apply(*clip, time_);  // weight 0: the pose as it stood
  return true;
}

// 0.1 s into a fade of 0.4 s gives 0.25; without a fade the weight is 1.
float Animator::fadeWeight() const {
  return fadeSeconds_ > 0 ? std::clamp(fadeElapsed_ / fadeSeconds_, 0.0f, 1.0f) : 1.0f;
}

float Animator::normalizedTime() const {
  const State* s = FindState(current_);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  if (!clip || clip->Duration() <= 0) return 0;
  return time_ / clip->Duration();
}

// Writes the pose for the current time again, without moving time or emitting events.
void Animator::Sample() {
  const State* s = FindState(current_);
  if (const AnimationClip* clip = s ? FindClip(s->clip) : nullptr) Apply(*clip, time_);
}

void Animator::Advance(float dt) {
  if (!playing_) {
    // A clip shorter than its fade holds its last frame while the blend ends.
    if (fadeSeconds_ > 0) {
      // A fade runs at the animator's speed and ignores the state's own speed, here and below.
      fadeElapsed_ += dt * speed;
      Sample();
    }
    return;
  }
  const State* s = FindState(current_);
  const AnimationClip* clip = s ? FindClip(s->clip) : nullptr;
  if (!clip) {
    playing_ = false;
    return;
  }
  const float duration = clip->Duration();
  const float from = time_;
  float to = time_ + dt * speed * s->speed;
  if (fadeSeconds_ > 0) fadeElapsed_ += dt * speed;
  // Events in (from, to], wrapping for loops; an event at 0 fires on the first frame.
  auto fire = [&](float a, float b, bool includeA) {
    for (auto& e : clip->events)
      if ((includeA ? e.time >= a : e.time > a) && e.time <= b) onEvent.Emit(e.name);
  };
  // A copy, because an event handler may call Play and change current_.
  const std::string stateName = current_;
  // With no length to play through, the pose at 0 is applied; a clip that does not loop stops at
  // once.
  if (duration <= 0) {
    fire(from, to, from == 0);
    Apply(*clip, 0);
    playing_ = clip->loop;
    return;
  }
  // A looping clip that lands exactly on its end shows its last frame and wraps with the next
  // step.
  if (to < duration || (clip->loop && to == duration)) {
    fire(from, to, from == 0);
    time_ = to;
    Apply(*clip, time_);
    return;
  }
  // With duration 2, from 1.5 and to 6.5, events in (1.5, 2] fire first, then two full laps, then
  // those in [0, 0.5], and time ends at 0.5.
  if (clip->loop) {
    fire(from, duration, from == 0);
    float rest = std::fmod(to, duration);
    int laps = static_cast<int>(to / duration) - 1;
    // The cap bounds the work after a huge step. It affects events only; the time comes from fmod.
    for (int i = 0; i < laps && i < 1000; ++i) fire(0, duration, true);
    fire(0, rest, true);
    time_ = rest;
    Apply(*clip, time_);
    return;
  }
  fire(from, duration, from == 0);
  // The handler's Play has already set time and pose, which the lines below would overwrite.
  if (current_ != stateName) return;  // an event handler switched state
  time_ = duration;
  Apply(*clip, time_);
  // Time beyond the clip's end is not carried into the next state.
  if (!s->next.empty())
    Play(s->next);
  else
    playing_ = false;
}

void Animator::Apply(const AnimationClip& clip, float t) {
  // A fade blends only the clip it fades into, and ends at full weight.
  const State* cur = FindState(current_);
  // Apply runs inside Play too, before the fade is set up. The size check keeps fadeFrom_[i]
  // within range.
  const bool fading = fadeSeconds_ > 0 && cur && FindClip(cur->clip) == &clip && fadeFrom_.size() == clip.tracks.size();
  const float w = fading ? fadeWeight() : 1.0f;
  for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
    const AnimationTrack& track = clip.tracks[i];
    SceneObject* node = NodeOf(track);
    if (!node) continue;
    float v = track.curve.Evaluate(t);
    // From 10 towards 20 at weight 0.25 gives 12.5. Tracks marked NaN take the new clip's value at
    // once.
    if (fading && !std::isnan(fadeFrom_[i])) v = fadeFrom_[i] + (v - fadeFrom_[i]) * w;
    Transform& tr = node->GetTransform();
    RectTransform* rt = node->GetRectTransform();
    switch (track.property) {
      case AnimProperty::PositionX:
      case AnimProperty::PositionY: {
        const int axis = track.property == AnimProperty::PositionX ? 0 : 1;
        if (rt) {
          // Reads the position first so that the other axis keeps its value.
          Vector2 p = rt->anchoredPosition();
          p[axis] = v;
          rt->SetAnchoredPosition(p);
        } else {
          Vector3 p = tr.localPosition();
          (axis == 0 ? p.x : p.y) = v;
          tr.SetLocalPosition(p);
        }
        break;
      }
      case AnimProperty::ScaleX:
      case AnimProperty::ScaleY:
      case AnimProperty::ScaleZ:
      case AnimProperty::Scale: {
        Vector3 s = tr.localScale();
        if (track.property == AnimProperty::ScaleX) s.x = v;
        else if (track.property == AnimProperty::ScaleY) s.y = v;
        else if (track.property == AnimProperty::ScaleZ) s.z = v;
        else s = {v, v, v};
        tr.SetLocalScale(s);
        break;
      }
      case AnimProperty::Alpha:
        if (auto* g = node->Locate<CanvasGroup>()) {
          g->alpha = v;
        } else if (auto* gr = node->Locate<Graphic>()) {
          gr->color.a = v;
        }
        break;
      case AnimProperty::ColorR:
      case AnimProperty::ColorG:
      case AnimProperty::ColorB:
      case AnimProperty::ColorA:
        if (auto* gr = node->Locate<Graphic>()) {
          float* c[] = {&gr->color.r, &gr->color.g, &gr->color.b, &gr->color.a};
          *c[static_cast<int>(track.property) - static_cast<int>(AnimProperty::ColorR)] = v;
        }
        break;
      case AnimProperty::Active:
        // A clip cannot switch the animator's own object on or off; such a track has no effect
        // there.
        if (node != &GetSceneObject()) node->SetActive(v >= 0.5f);
        break;
    }
  }
  // Clearing fadeSeconds_ also ends the sampling that Advance goes on with for a stopped clip.
  if (fading && w >= 1.0f) {
    fadeSeconds_ = fadeElapsed_ = 0;
    fadeFrom_.clear();
  }
}

void Animator::Start() {
  // A state already playing is not replaced by the default.
  if (!defaultState.empty() && !playing_) Play(defaultState);
}

void Animator::Update() { Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

// Clips and states are added to those already present. Values missing for the animator's own
// settings keep their current setting.
void Animator::ReadFields(const FieldReader& fields) {
  speed = fields.GetFloat("speed", speed);
  useUnscaledTime = fields.GetBool("useUnscaledTime", useUnscaledTime);
  defaultState = fields.GetString("defaultState", defaultState);
  for (const FieldReader& c : fields.Children("clips")) {
    AnimationClip clip;
    clip.name = c.GetString("name");
    clip.length = c.GetFloat("length", 0);
    clip.loop = c.GetBool("loop", false);
    for (const FieldReader& t : c.Children("tracks")) {
      AnimationTrack track;
      track.path = t.GetString("path");
      const std::string prop = t.GetString("property");
      if (!ParseAnimProperty(prop, track.property)) {
        Debug::LogError("Animator: clip \"" + clip.name + "\" has an unknown property \"" + prop + "\"");
        // Drops this track only; the rest of the clip still loads.
        continue;
      }
      // keys: [[time, value], [time, value, in, out], ...]; two-number keys get straight tangents.
      std::vector<Keyframe> keys;
      // Missing keys leave an empty curve, which evaluates to 0.
      const nlohmann::json& arr = t.Json().contains("keys") ? t.Json()["keys"] : nlohmann::json::array();
      if (arr.is_array())
        for (const auto& k : arr)
          if (k.is_array() && k.size() >= 2 && k[0].is_number() && k[1].is_number()) {
            Keyframe f{k[0].get<float>(), k[1].get<float>(), 0, 0};
            if (k.size() >= 4 && k[2].is_number() && k[3].is_number()) {
              f.inTangent = k[2].get<float>();
              f.outTangent = k[3].get<float>();
            } else {
              // NaN marks a tangent to be worked out once the keys are sorted. A key with three
              // numbers lands here too, its third ignored.
              f.inTangent = f.outTangent = std::nanf("");
            }
            keys.push_back(f);
          }
      // Sorted before the slopes are taken, since these depend on the neighbouring keys.
      std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
      for (std::size_t i = 0; i < keys.size(); ++i) {
        auto slope = [&](std::size_t a, std::size_t b) {
          const float dt = keys[b].time - keys[a].time;
          return dt > 0 ? (keys[b].value - keys[a].value) / dt : 0.0f;
        };
        // Each side takes the slope of its own segment; an end key borrows its one neighbour's,
        // and a lone key gets 0. Keys (0, 0), (1, 10), (2, 10) give the middle one an in tangent
        // of 10 and an out tangent of 0.
        if (std::isnan(keys[i].inTangent)) keys[i].inTangent = i > 0 ? slope(i - 1, i) : (i + 1 < keys.size() ? slope(i, i + 1) : 0);
        if (std::isnan(keys[i].outTangent))
          keys[i].outTangent = i + 1 < keys.size() ? slope(i, i + 1) : (i > 0 ? slope(i - 1, i) : 0);
      }
      track.curve = AnimationCurve(std::move(keys));
      clip.tracks.push_back(std::move(track));
    }
    // Events are not sorted: those passed in one step fire in the order listed.
    for (const FieldReader& e : c.Children("events")) clip.events.push_back({e.GetFloat("time"), e.GetString("name")});
    clips.push_back(std::move(clip));
  }
  for (const FieldReader& s : fields.Children("states")) {
    State st;
    st.name = s.GetString("name");
    // A state that names no clip uses the clip of its own name.
    st.clip = s.GetString("clip", st.name);
    st.speed = s.GetFloat("speed", 1);
    st.next = s.GetString("next");
    states.push_back(std::move(st));
  }
  // A clip without a state of its own plays under its own name.
  for (auto& c : clips)
    if (!FindState(c.name)) states.push_back({c.name, c.name, 1, {}});
}

}  // namespace engine
