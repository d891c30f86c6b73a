#pragma once
// Keyframed curves and a small animator: named states play clips whose tracks
// drive a node (by path under the animator's object) through position, scale,
// alpha and colour; clip events fire once each time playback passes their
// time. Curves are cubic Hermite between keys and hold the end values outside.
// A cross-fade starts the new state from the pose the object stands in and
// blends into it over the fade's seconds, instead of cutting to its first frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/WidgetEvent.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);
  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  void AddKey(Keyframe k);
  const std::vector<Keyframe>& keys() const { return keys_; }
  float Length() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

enum class AnimProperty {
  PositionX, PositionY, ScaleX, ScaleY, ScaleZ, Scale, Alpha, ColorR, ColorG, ColorB, ColorA, Active
};
// "anchoredPosition.x", "localScale", "alpha", "color.r", "active"...; false when unknown.
bool ParseAnimProperty(std::string_view name, AnimProperty& out);

struct AnimationTrack {
  std::string path;  // "" the animator's own object, "A/B" below it
  AnimProperty property = AnimProperty::PositionX;
  AnimationCurve curve;
};

struct AnimationEvent {
  float time = 0;
  std::string name;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // 0: the longest track
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;
  float Duration() const;
};

class Animator final : public UIBehaviour {
 public:
  struct State {
    std::string name;
    std::string clip;
    float speed = 1;
    std::string next;  // played when a non-looping clip ends ("" stays on the last frame)
  };

  std::vector<AnimationClip> clips;
  std::vector<State> states;
  std::string defaultState;
  float speed = 1;
  bool useUnscaledTime = false;
  WidgetEvent<const std::string&> onEvent;  // clip event names

  // Starts a state from normalized time (0..1); false for an unknown state.
  bool Play(std::string_view state, float normalizedTime = 0);
  // Starts a state and blends from the current pose into it over `seconds`
  // (0 or less: a cut, as Play). False for an unknown state.
  bool CrossFade(std::string_view state, float seconds, float normalizedTime = 0);
  bool IsFading() const { return fadeSeconds_ > 0; }
  // How far the running fade has come (1 when none runs).
  float fadeWeight() const;
  const std::string& currentState() const { return current_; }
  float stateTime() const { return time_; }
  float normalizedTime() const;
  bool IsPlaying() const { return playing_; }
  // Advances playback by dt seconds and applies the tracks.
  void Advance(float dt);
  // Applies the current state's tracks at its time without advancing.
  void Sample();

  void Start() override;
  void Update() override;
  void ReadFields(const FieldReader& fields) override;

 private:
  const State* FindState(std::string_view name) const;
  const AnimationClip* FindClip(std::string_view name) const;
  void Apply(const AnimationClip& clip, float t);
  SceneObject* NodeOf(const AnimationTrack& track);

  std::string current_;
  // The pose each track of the fading-in clip started from (NaN: none).
  std::vector<float> fadeFrom_;
  float fadeSeconds_ = 0;
  float fadeElapsed_ = 0;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace engine
