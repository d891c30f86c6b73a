/*
 * Keeps the one audio engine the game talks to, and gives the headless engine its behaviour:
 * requests are appended to a log as kind, name, object and value instead of sounding, and Posted
 * and Global read them back.
 */
#include "platform/audio/AudioMiddleware.h"

namespace {
std::unique_ptr<AudioMiddleware>& Slot() {
  // Built on first use, so Get works before any Install.
  static std::unique_ptr<AudioMiddleware> m = std::make_unique<HeadlessAudioMiddleware>();
  return m;
}
}  // namespace

AudioMiddleware& AudioMiddleware::Get() { return *Slot(); }

void AudioMiddleware::Install(std::unique_ptr<AudioMiddleware> middleware) {
  // Null brings the headless engine back, so Get can dereference without a check. The replaced
  // engine is destroyed here, and references taken from Get end with it.
  Slot() = middleware ? std::move(middleware) : std::make_unique<HeadlessAudioMiddleware>();
}

void HeadlessAudioMiddleware::PostEvent(const std::string& eventName, std::uint64_t soundObject) {
  calls_.push_back({"post", eventName, soundObject, 0});
}
void HeadlessAudioMiddleware::StopEvent(const std::string& eventName, std::uint64_t soundObject) {
  calls_.push_back({"stop", eventName, soundObject, 0});
}
void HeadlessAudioMiddleware::StopAll(std::uint64_t soundObject) { calls_.push_back({"stop_all", "", soundObject, 0}); }
void HeadlessAudioMiddleware::StopAllAudio() { calls_.push_back({"stop_everything", "", 0, 0}); }
void HeadlessAudioMiddleware::SetGlobalRTPCValue(const std::string& name, float value) {
  globals_[name] = value;
  calls_.push_back({"rtpc", name, 0, value});
}
void HeadlessAudioMiddleware::LoadBank(const std::string& bankName) { calls_.push_back({"load_bank", bankName, 0, 0}); }
void HeadlessAudioMiddleware::ReleaseBank(const std::string& bankName) {
  calls_.push_back({"unload_bank", bankName, 0, 0});
}

std::vector<std::string> HeadlessAudioMiddleware::Posted() const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.what == "post") out.push_back(c.name);
  return out;
}

// Null means the name was never set, which differs from a stored 0.
const float* HeadlessAudioMiddleware::Global(const std::string& name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}
