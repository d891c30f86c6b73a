#pragma once
// The interactive audio middleware as the audio front uses it: events posted
// by name on sound objects, global parameters, banks. The headless one plays
// nothing and records every call, so tests (and a run without a sound device)
// can see what the game asked for.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioMiddleware {
 public:
  virtual ~AudioMiddleware() = default;
  virtual void PostEvent(const std::string& eventName, std::uint64_t soundObject) = 0;
  virtual void StopEvent(const std::string& eventName, std::uint64_t soundObject) = 0;
  virtual void StopAll(std::uint64_t soundObject) = 0;
  virtual void StopAllAudio() = 0;
  virtual void SetGlobalRTPCValue(const std::string& name, float value) = 0;
  virtual void LoadBank(const std::string& bankName) = 0;
  virtual void UnloadBank(const std::string& bankName) = 0;

  // The middleware in use; headless unless a backend installs another.
  static AudioMiddleware& Get();
  static void Install(std::unique_ptr<AudioMiddleware> middleware);
};

class HeadlessAudioMiddleware : public AudioMiddleware {
 public:
  struct Call {
    std::string what;  // "post", "stop", "stop_all", "stop_everything", "rtpc", "load_bank", "unload_bank"
    std::string name;
    std::uint64_t soundObject = 0;
    float value = 0;
  };

  void PostEvent(const std::string& eventName, std::uint64_t soundObject) override;
  void StopEvent(const std::string& eventName, std::uint64_t soundObject) override;
  void StopAll(std::uint64_t soundObject) override;
  void StopAllAudio() override;
  void SetGlobalRTPCValue(const std::string& name, float value) override;
  void LoadBank(const std::string& bankName) override;
  void UnloadBank(const std::string& bankName) override;

  const std::vector<Call>& Calls() const { return calls_; }
  // Names of the events posted so far, in order.
  std::vector<std::string> Posted() const;
  // Last value of a global parameter, or nothing.
  const float* Global(const std::string& name) const;
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  std::map<std::string, float> globals_;
};
