#pragma once
// The engine's own clip player on scene objects: an audio source plays one
// clip (a resources path) on a mixer group, an audio listener marks where the
// player hears from, and an audio mixer holds groups and their exposed
// decibel parameters. Sources talk to AudioEngine::Get(); main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Component.h"

namespace engine {

// A clip by the path of its file below the resources folder.
struct AudioClip {
  std::string path;
  bool operator==(const AudioClip&) const = default;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Groups by path ("Master", "Master/BGM") and parameters in decibels, each
// exposed on one group. Read from JSON:
//   {"groups": ["Master", "Master/BGM"], "parameters": {"BGMVolume": {"group": "Master/BGM", "value": 0}}}
class AudioMixer {
 public:
  // Nothing (and why) when the text is not a mixer.
  static std::optional<AudioMixer> Parse(std::string_view json, std::string* error);
  // Read from the built-in resources ("AudioMixer/GameMixer"); logs why when it cannot.
  static std::shared_ptr<AudioMixer> Load(const std::string& resourcesPath);

  const std::string& Name() const { return name_; }
  // Groups whose path contains `subPath`, in declared order.
  std::vector<std::string> FindMatchingGroups(std::string_view subPath) const;
  // False when no such parameter; a set value reaches its group's gain.
  bool SetFloat(const std::string& name, float dB);
  bool GetFloat(const std::string& name, float* dB) const;
  bool HasParameter(const std::string& name) const { return parameters_.count(name) != 0; }
  // Pushes every parameter to the engine's group gains.
  void Apply() const;

 private:
  struct Parameter {
    std::string group;
    float value = 0;
  };
  std::string name_;
  std::vector<std::string> groups_;
  std::map<std::string, Parameter> parameters_;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  std::string outputAudioMixerGroup;
  bool playOnAwake = false;
  bool loop = false;
  float spatialBlend = 0;  // 0 flat, 1 fully placed
  float dopplerLevel = 1;
  bool linearRolloff = false;
  float minDistance = 1;
  float maxDistance = 500;

  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);

  // Starts the clip from its beginning (stopping what played); nothing without a clip.
  void Play();
  void Stop();
  bool isPlaying() const;
  PlayingId playingId() const { return playing_; }

  void OnDestroy() override { Stop(); }

 private:
  void PushVolume() const;
  float volume_ = 1;
  bool mute_ = false;
  PlayingId playing_ = 0;
};

class AudioListener : public Component {};

}  // namespace engine
