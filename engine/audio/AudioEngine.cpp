/*
 * Holds the engine in use and the bank folder in two process-wide slots, and supplies the parsing
 * and gain arithmetic that backends share. ReadManifest checks the bank name, reads the file below
 * Folder and passes its text to BankManifest::Parse, which either accepts the whole manifest or
 * returns a reason to log.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/device/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Built on first use with a headless engine inside, so Get has an engine to return before any
// backend is installed.
std::unique_ptr<AudioEngine>& Slot() {
  static std::unique_ptr<AudioEngine> engine = std::make_unique<HeadlessAudioEngine>();
  return engine;
}
std::filesystem::path& FolderSlot() {
  static std::filesystem::path folder;
  return folder;
}
// Bank names become file names: plain names only.
bool SafeBankName(const std::string& bank) {
  // Dots and slashes fail the test below, so "ui_main" passes while "ui/main" and "ui.json" do
  // not.
  if (bank.empty() || bank.size() > 128) return false;
  return std::all_of(bank.begin(), bank.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}
}  // namespace

AudioEngine& AudioEngine::Get() { return *Slot(); }

// The previous engine is destroyed here, so references obtained from Get and playing ids must not
// be kept across the call.
void AudioEngine::Install(std::unique_ptr<AudioEngine> engine) {
  Slot() = engine ? std::move(engine) : std::make_unique<HeadlessAudioEngine>();
}

void AudioEngine::SetFolder(std::filesystem::path folder) { FolderSlot() = std::move(folder); }

std::filesystem::path AudioEngine::Folder() {
  return FolderSlot().empty() ? Resources::Folder() : FolderSlot();
}

// Out-of-range values are clamped first: 50 gives 0.5 and 150 gives 1.
float BusGain(float rtpc) { return std::clamp(rtpc, 0.0f, 100.0f) / 100.0f; }

float GroupGain(const std::map<std::string, float>& gains, const std::string& group) {
  float factor = 1.0f;
  // "Master/Sound Effect" takes the gains of "Master" and of itself.
  for (std::size_t end = 0; end != std::string::npos;) {
    // Each round looks up a longer prefix, the last being the whole path, when find returns npos.
    // With "Master" and "Master/BGM" both at -20 dB, the factor is 0.1 * 0.1 = 0.01.
    end = group.find('/', end + 1);
    auto it = gains.find(group.substr(0, end));
    if (it == gains.end()) continue;
    // Exactly 0 instead of the 0.0001 the formula gives at -80 dB; a silent parent therefore
    // silences its whole subtree.
    if (it->second <= -80.0f) return 0.0f;
    factor *= std::pow(10.0f, it->second / 20.0f);
  }
  return factor;
}

// One bad event rejects the whole manifest. Optional fields that are absent keep the BankEvent
// defaults, while a field of the wrong type is an error.
std::optional<BankManifest> BankManifest::Parse(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BankManifest> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions switched off, malformed text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  BankManifest m;
  if (auto it = j.find("bank"); it != j.end() && it->is_string()) m.name = it->get<std::string>();
  auto events = j.find("events");
  if (events == j.end() || !events->is_object()) return fail("no \"events\" object");
  for (auto& [name, e] : events->items()) {
    if (!e.is_object()) return fail("event " + name + " is not an object");
    BankEvent ev;
    auto clip = e.find("clip");
    if (clip == e.end() || !clip->is_string()) return fail("event " + name + " has no clip");
    ev.clip = clip->get<std::string>();
    const std::filesystem::path p(ev.clip);
    // Clips are relative paths with forward slashes. Two dots in a row are refused anywhere, even
    // inside a file name such as "a..b.wav".
    if (ev.clip.empty() || p.is_absolute() || ev.clip.find("..") != std::string::npos || ev.clip.find('\\') != std::string::npos)
      return fail("event " + name + " has an unsafe clip path");
    if (auto b = e.find("bus"); b != e.end()) {
      if (!b->is_string() || (*b != "music" && *b != "sfx")) return fail("event " + name + " has an unknown bus");
      ev.bus = b->get<std::string>();
    }
    if (auto l = e.find("loop"); l != e.end()) {
      if (!l->is_boolean()) return fail("event " + name + ": loop is not true or false");
      ev.loop = l->get<bool>();
    }
    if (auto v = e.find("volume"); v != e.end()) {
      if (!v->is_number()) return fail("event " + name + ": volume is not a number");
      // Volume is pulled into range, so 1.5 becomes 1, whereas a duration outside 0..3600 seconds
      // fails the parse.
      ev.volume = std::clamp(v->get<float>(), 0.0f, 1.0f);
    }
    if (auto d = e.find("duration"); d != e.end()) {
      if (!d->is_number() || d->get<double>() < 0 || d->get<double>() > 3600) return fail("event " + name + ": bad duration");
      ev.duration = d->get<float>();
    }
    m.events.emplace(name, std::move(ev));
  }
  return m;
}

// A missing file is only a warning; a bad name or a malformed manifest is logged as an error.
// Callers get nullopt in all three cases.
std::optional<BankManifest> AudioEngine::ReadManifest(const std::string& bank) {
  if (!SafeBankName(bank)) {
    Log(LogLevel::Error, "audio: bank name \"" + bank + "\" is not a plain name");
    return std::nullopt;
  }
  const std::filesystem::path file = Folder() / "Audio" / (bank + ".json");
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log(LogLevel::Warning, "audio: no bank manifest " + file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string error;
  auto m = BankManifest::Parse(text.str(), &error);
  if (!m) Log(LogLevel::Error, "audio: bank " + bank + ": " + error);
  return m;
}

}  // namespace engine
