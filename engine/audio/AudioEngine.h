#pragma once
// The audio middleware the game talks to: sound objects by id, events posted
// by name, banks (our own JSON manifest: event -> clip, bus, loop, volume),
// global and per-object parameters, states, switches, auxiliary sends and
// end-of-event callbacks. Every callback (event ends, asynchronous bank
// loads) arrives on the main thread, inside Update.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"

namespace engine {

using AudioObjectId = std::uint64_t;
// 0 means the post failed (no such event, its bank not loaded).
using PlayingId = std::uint32_t;

enum class AudioResult { Success = 1, Fail = 2, BankNotFound = 3 };
enum class AudioAction { Stop, Pause, Resume };

struct AudioEventEnd {
  PlayingId playingId = 0;
  AudioObjectId object = 0;
  std::string eventName;
};
using AudioEndCallback = std::function<void(const AudioEventEnd&)>;
using BankLoadCallback = std::function<void(const std::string& bank, AudioResult)>;

// One event of a bank manifest.
struct BankEvent {
  std::string clip;           // path below the resources folder
  std::string bus = "sfx";    // "music" or "sfx"
  bool loop = false;
  float volume = 1.0f;        // 0..1
  float duration = 0.0f;      // seconds, 0 when unknown
};

// A plain clip on a mixer group, beside the events (the framework's own player).
struct ClipPlay {
  std::string clip;   // path below the resources folder
  std::string group;  // mixer group path, such as "Master/Sound Effect"
  float volume = 1.0f;  // 0..1
  bool loop = false;
};

struct BankManifest {
  std::string name;
  std::map<std::string, BankEvent> events;
  // Reads the manifest JSON; nothing (and the reason) when it is malformed.
  static std::optional<BankManifest> Parse(std::string_view json, std::string* error);
};

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // Banks. A synchronous load returns its result; an asynchronous one calls
  // back from a later Update.
  virtual AudioResult LoadBank(const std::string& bank) = 0;
  virtual void LoadBankAsync(const std::string& bank, BankLoadCallback done) = 0;
  virtual void ReleaseBank(const std::string& bank) = 0;
  virtual bool IsBankLoaded(const std::string& bank) const = 0;

  // Sound objects and the listener.
  virtual bool RegisterObject(AudioObjectId object, const std::string& name) = 0;
  virtual void UnregisterObject(AudioObjectId object) = 0;
  virtual void PlaceObject(AudioObjectId object, Vector3 position, Vector3 forward, Vector3 up) = 0;
  virtual void SetListener(AudioObjectId object) = 0;

  // Events on an object.
  virtual PlayingId PostEvent(const std::string& event, AudioObjectId object, AudioEndCallback onEnd = {}) = 0;
  virtual void ExecuteAction(const std::string& event, AudioObjectId object, AudioAction action, int fadeMs) = 0;
  virtual void StopAll(AudioObjectId object) = 0;
  virtual void StopAllAudio() = 0;
  virtual bool IsPlaying(PlayingId id) const = 0;
  virtual void PostTrigger(const std::string& trigger, AudioObjectId object) = 0;

  // Plain clips. A clip that cannot be read still gets an id and ends on the
  // next Update, so callers see one way of ending. Ids share IsPlaying with
  // events; the end callback runs for a natural end and for StopClip alike.
  virtual PlayingId PlayClip(const ClipPlay& play, AudioEndCallback onEnd = {}) = 0;
  virtual void StopClip(PlayingId id) = 0;
  virtual void SetClipVolume(PlayingId id, float volume) = 0;
  // Gain of a mixer group in decibels (-80 and below is silence). A clip's
  // level is its volume times the gains of its group and of every group
  // above it ("Master" above "Master/BGM").
  virtual void SetGroupDecibels(const std::string& group, float dB) = 0;

  // Values. "BR_Music" and "BR_SFX" (0..100) are the music and effect bus gains.
  virtual void SetGlobalRTPCValue(const std::string& name, float value) = 0;
  virtual void SetRTPCValue(const std::string& name, float value, AudioObjectId object) = 0;
  virtual void SetState(const std::string& group, const std::string& state) = 0;
  virtual void SetSwitch(const std::string& group, const std::string& state, AudioObjectId object) = 0;
  virtual void SetAuxSend(AudioObjectId object, const std::string& bus, float value) = 0;
  virtual void SetVolume(AudioObjectId object, float volume) = 0;
  virtual void SetObsAndOcc(AudioObjectId object, AudioObjectId listener, float obstruction, float occlusion) = 0;
  virtual void SetLanguage(const std::string& language) = 0;

  // Main thread, once a frame: advances time, delivers ends and bank loads.
  virtual void Update(float seconds) = 0;

  // The engine in use: the headless one unless a backend installs another.
  static AudioEngine& Get();
  // nullptr puts a fresh headless engine back.
  static void Install(std::unique_ptr<AudioEngine> engine);

  // Where bank manifests ("Audio/<bank>.json") and clips are found; until
  // set, the built-in resources folder.
  static void SetFolder(std::filesystem::path folder);
  static std::filesystem::path Folder();
  // Reads and parses a bank's manifest; logs why when it cannot.
  static std::optional<BankManifest> ReadManifest(const std::string& bank);
};

// The volume of a bus gain parameter (0..100) as a 0..1 factor.
float BusGain(float rtpc);

// The factor of a group's chain of decibel gains, from `gains` (group -> dB;
// groups not listed are 0 dB).
float GroupGain(const std::map<std::string, float>& gains, const std::string& group);

}  // namespace engine
