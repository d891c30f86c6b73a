/*
 * Turns mixer parameters and source settings into calls on the current AudioEngine. A mixer keeps
 * its own decibel values and sends them on SetFloat or Apply; loading one changes no gain. A
 * source holds just the id of its latest play, 0 for none, and asks the engine whether that id
 * still sounds before acting on it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<AudioMixer> AudioMixer::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AudioMixer> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  AudioMixer m;
  // Groups are read before parameters because each parameter must name a declared group; a file
  // with parameters but no groups fails.
  if (j.contains("groups")) {
    if (!j["groups"].is_array()) return fail("groups is not a list");
    for (const auto& g : j["groups"]) {
      if (!g.is_string()) return fail("a group is not a text");
      m.groups_.push_back(g.get<std::string>());
    }
  }
  if (j.contains("parameters")) {
    if (!j["parameters"].is_object()) return fail("parameters is not an object");
    for (const auto& [name, p] : j["parameters"].items()) {
      // The object test must come first, since value() throws on other types. A missing group
      // defaults to null and fails, while a missing value counts as 0 dB.
      if (!p.is_object() || !p.value("group", nlohmann::json()).is_string() ||
          !p.value("value", nlohmann::json(0)).is_number())
        return fail("parameter " + name + " needs a group and a number");
      Parameter param{p["group"].get<std::string>(), p.value("value", 0.0f)};
      if (std::find(m.groups_.begin(), m.groups_.end(), param.group) == m.groups_.end())
        return fail("parameter " + name + " names an unknown group");
      m.parameters_[name] = std::move(param);
    }
  }
  return m;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& resourcesPath) {
  auto asset = Resources::Load<TextAsset>(resourcesPath);
  if (!asset) {
    Log(LogLevel::Warning, "audio: no mixer " + resourcesPath);
    return nullptr;
  }
  std::string why;
  auto mixer = Parse(asset->text(), &why);
  if (!mixer) {
    Log(LogLevel::Error, "audio: mixer " + resourcesPath + " unreadable: " + why);
    return nullptr;
  }
  mixer->name_ = resourcesPath;
  return std::make_shared<AudioMixer>(std::move(*mixer));
}

// A plain, case-sensitive substring test: "Master" finds "Master" and also "Master/BGM".
std::vector<std::string> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<std::string> out;
  for (const auto& g : groups_)
    if (g.find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

bool AudioMixer::SetFloat(const std::string& name, float dB) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  // Stored as well as sent, so GetFloat returns it and a later Apply sends it again.
  it->second.value = dB;
  AudioEngine::Get().SetGroupDecibels(it->second.group, dB);
  return true;
}

bool AudioMixer::GetFloat(const std::string& name, float* dB) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  if (dB) *dB = it->second.value;
  return true;
}

// Goes in parameter name order, so when two parameters share a group, the later name is sent last.
void AudioMixer::Apply() const {
  for (const auto& [name, p] : parameters_) AudioEngine::Get().SetGroupDecibels(p.group, p.value);
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  PushVolume();
}

void AudioSource::SetMute(bool m) {
  mute_ = m;
  PushVolume();
}

void AudioSource::PushVolume() const {
  // A clip that ended by itself leaves its id behind, hence the question to the engine. Muting
  // sends 0 but keeps volume_, so unmuting restores the old level.
  if (playing_ && AudioEngine::Get().IsPlaying(playing_))
    AudioEngine::Get().SetClipVolume(playing_, mute_ ? 0.0f : volume_);
}

// Stops the current clip even when there is no new one to start. Group and loop are handed over
// here, so changing those fields, or the clip, during playback waits for the next Play.
void AudioSource::Play() {
  Stop();
  if (!clip) return;
  playing_ = AudioEngine::Get().PlayClip({clip->path, outputAudioMixerGroup, mute_ ? 0.0f : volume_, loop});
}

void AudioSource::Stop() {
  if (!playing_) return;
  const PlayingId id = playing_;
  // Cleared before the engine is called, so the source already counts as stopped and a repeated
  // Stop does nothing.
  playing_ = 0;
  if (AudioEngine::Get().IsPlaying(id)) AudioEngine::Get().StopClip(id);
}

bool AudioSource::isPlaying() const { return playing_ && AudioEngine::Get().IsPlaying(playing_); }

}  // namespace engine
