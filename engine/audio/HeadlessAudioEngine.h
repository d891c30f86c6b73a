#pragma once
// The audio engine without a device: plays nothing, records every call and
// runs a virtual clock, so event ends and asynchronous bank loads happen as
// they would (an event ends after its clip's length; a loop never ends).
// Banks come from their manifests, or from AddBank in tests.
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

class HeadlessAudioEngine : public AudioEngine {
 public:
  struct Call {
    Call(std::string w = {}, std::string n = {}, AudioObjectId object = 0, float v = 0)
        : what(std::move(w)), name(std::move(n)), soundObject(object), value(v) {}
    // "post", "action", "stop_all", "stop_everything", "rtpc", "object_rtpc", "state", "switch", "aux",
    // "clip_play" (name = clip, detail = group, value = volume), "clip_stop", "clip_volume",
    // "group_db" (name = group, value = dB),
    // "volume", "obs_occ", "trigger", "load_bank", "load_bank_async", "unload_bank", "register",
    // "unregister", "position", "listener", "language"
    std::string what;
    std::string name;
    AudioObjectId soundObject = 0;
    float value = 0;
    PlayingId playingId = 0;  // of a post; 0 when it failed
    std::string detail;       // state of a state or switch; action of an action
    double time = 0;          // virtual seconds
  };
  struct Playing {
    PlayingId id = 0;
    std::string event;
    AudioObjectId object = 0;
    std::string bus;
    bool loop = false;
    bool paused = false;
    float volume = 1.0f;
    double endsAt = 0;
    AudioEndCallback onEnd;
  };

  AudioResult LoadBank(const std::string& bank) override;
  void LoadBankAsync(const std::string& bank, BankLoadCallback done) override;
  void ReleaseBank(const std::string& bank) override;
  bool IsBankLoaded(const std::string& bank) const override { return loaded_.count(bank) != 0; }

  bool RegisterObject(AudioObjectId object, const std::string& name) override;
  void UnregisterObject(AudioObjectId object) override;
  void PlaceObject(AudioObjectId object, Vector3 position, Vector3 forward, Vector3 up) override;
  void SetListener(AudioObjectId object) override;

  PlayingId PostEvent(const std::string& event, AudioObjectId object, AudioEndCallback onEnd = {}) override;
  void ExecuteAction(const std::string& event, AudioObjectId object, AudioAction action, int fadeMs) override;
  void StopAll(AudioObjectId object) override;
  void StopAllAudio() override;
  bool IsPlaying(PlayingId id) const override;
  void PostTrigger(const std::string& trigger, AudioObjectId object) override;

  PlayingId PlayClip(const ClipPlay& play, AudioEndCallback onEnd = {}) override;
  void StopClip(PlayingId id) override;
  void SetClipVolume(PlayingId id, float volume) override;
  void SetGroupDecibels(const std::string& group, float dB) override;

  void SetGlobalRTPCValue(const std::string& name, float value) override;
  void SetRTPCValue(const std::string& name, float value, AudioObjectId object) override;
  void SetState(const std::string& group, const std::string& state) override;
  void SetSwitch(const std::string& group, const std::string& state, AudioObjectId object) override;
  void SetAuxSend(AudioObjectId object, const std::string& bus, float value) override;
  void SetVolume(AudioObjectId object, float volume) override;
  void SetObsAndOcc(AudioObjectId object, AudioObjectId listener, float obstruction, float occlusion) override;
  void SetLanguage(const std::string& language) override;

  void Update(float seconds) override;

  // Tests: a bank known without a manifest file; loads of unknown banks fail.
  void AddBank(BankManifest manifest);
  // Tests: the length of a clip in seconds (unlisted clips last 1 s).
  void SetClipLength(const std::string& clip, double seconds) { clipLengths_[clip] = seconds; }
  // The volume a playing clip was last given, or nothing.
  std::optional<float> ClipVolume(PlayingId id) const;
  // The decibels a group was last given, or nothing.
  std::optional<float> GroupDecibels(const std::string& group) const;
  // Asynchronous loads finish this many seconds after they were asked (default: next Update).
  void SetLoadDelay(double seconds) { loadDelay_ = seconds; }

  const std::vector<Call>& Calls() const { return calls_; }
  // Names of the events posted so far (also failed posts), in order.
  std::vector<std::string> Posted() const;
  // Names of the events now playing, oldest first; on one object when given.
  std::vector<std::string> PlayingEvents(AudioObjectId object = 0) const;
  const std::vector<Playing>& PlayingNow() const { return playing_; }
  // Last value of a global parameter, or nothing.
  const float* Global(const std::string& name) const;
  const std::map<std::string, std::string>& States() const { return states_; }
  bool IsRegistered(AudioObjectId object) const { return registered_.count(object) != 0; }
  AudioObjectId Listener() const { return listener_; }
  double Now() const { return now_; }
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(Call c);
  const BankEvent* FindEvent(const std::string& event, std::string* bank) const;
  void End(std::size_t index, std::vector<std::pair<AudioEndCallback, AudioEventEnd>>& out);
  void Deliver(std::vector<std::pair<AudioEndCallback, AudioEventEnd>>& ends);

  struct PendingLoad {
    std::string bank;
    double at = 0;
    BankLoadCallback done;
  };

  std::vector<Call> calls_;
  std::map<std::string, float> globals_;
  std::map<std::string, float> groupDb_;
  std::map<std::string, double> clipLengths_;
  std::map<std::string, std::string> states_;
  std::map<std::string, BankManifest> known_;
  std::set<std::string> loaded_;
  std::set<AudioObjectId> registered_;
  std::vector<Playing> playing_;
  std::deque<PendingLoad> loads_;
  AudioObjectId listener_ = 0;
  PlayingId nextId_ = 0;
  double now_ = 0;
  double loadDelay_ = 0;
};

}  // namespace engine
