/*
 * Simulates playback on a virtual clock, logging engine calls through Record and keeping sounds as
 * entries in playing_ with a computed end time. A bank has to be loaded before PostEvent finds its
 * events, since FindEvent searches the names in loaded_. Time moves in Update, which first
 * completes the bank loads that are due and then removes sounds whose end has come. Sounds leave
 * playing_ through End, which collects their callbacks; Deliver runs these after the list has been
 * walked, so a callback may itself post or stop sounds.
 */
#include "engine/audio/HeadlessAudioEngine.h"

#include <algorithm>

namespace engine {

// Stamps the call with the virtual time, replacing whatever time the caller left in it.
void HeadlessAudioEngine::Record(Call c) {
  c.time = now_;
  calls_.push_back(std::move(c));
}

// Makes the bank known but not loaded: its events are found only after a load. A manifest already
// known under that name is replaced.
void HeadlessAudioEngine::AddBank(BankManifest manifest) {
  std::string name = manifest.name;
  known_[name] = std::move(manifest);
}

AudioResult HeadlessAudioEngine::LoadBank(const std::string& bank) {
  Record({"load_bank", bank});
  // A manifest is read once; later loads of the same bank use the copy in known_.
  if (!known_.count(bank)) {
    auto m = ReadManifest(bank);
    if (!m) return AudioResult::BankNotFound;
    m->name = bank;
    known_[bank] = std::move(*m);
  }
  loaded_.insert(bank);
  return AudioResult::Success;
}

void HeadlessAudioEngine::LoadBankAsync(const std::string& bank, BankLoadCallback done) {
  Record({"load_bank_async", bank});
  loads_.push_back({bank, now_ + loadDelay_, std::move(done)});
}

void HeadlessAudioEngine::ReleaseBank(const std::string& bank) {
  Record({"unload_bank", bank});
  // The manifest stays in known_, so a later load needs no file, and sounds already playing go on
  // to their end.
  loaded_.erase(bank);
}

bool HeadlessAudioEngine::RegisterObject(AudioObjectId object, const std::string& name) {
  Record({"register", name, object});
  registered_.insert(object);
  return true;
}

void HeadlessAudioEngine::UnregisterObject(AudioObjectId object) {
  Record({"unregister", "", object});
  registered_.erase(object);
}

void HeadlessAudioEngine::PlaceObject(AudioObjectId object, Vector3 position, Vector3, Vector3) {
  Call c{"position", "", object};
  // Position is logged as text with six decimals, so (1, 2, 3) becomes
  // "1.000000,2.000000,3.000000". The two direction vectors are dropped.
  c.detail = std::to_string(position.x) + "," + std::to_string(position.y) + "," + std::to_string(position.z);
  Record(std::move(c));
}

void HeadlessAudioEngine::SetListener(AudioObjectId object) {
  Record({"listener", "", object});
  listener_ = object;
}

// Searches loaded banks in name order, because loaded_ is a sorted set; when two banks hold the
// same event, the first name wins. The result points into known_, so it lasts only until that
// manifest is replaced. `bank` may be null.
const BankEvent* HeadlessAudioEngine::FindEvent(const std::string& event, std::string* bank) const {
  for (const auto& name : loaded_) {
    auto k = known_.find(name);
    if (k == known_.end()) continue;
    auto e = k->second.events.find(event);
    if (e != k->second.events.end()) {
      if (bank) *bank = name;
      return &e->second;
    }
  }
  return nullptr;
}

// An event found in no loaded bank is still logged, with playing id 0, and its onEnd is dropped
// without being called.
PlayingId HeadlessAudioEngine::PostEvent(const std::string& event, AudioObjectId object, AudioEndCallback onEnd) {
  Call c{"post", event, object};
  const BankEvent* e = FindEvent(event, nullptr);
  if (e) {
    Playing p;
    p.id = ++nextId_;
    // Id 0 means a failed post, so it is skipped should the counter come round to it.
    if (p.id == 0) p.id = ++nextId_;
    p.event = event;
    p.object = object;
    p.bus = e->bus;
    p.loop = e->loop;
    // Posted at 10 s with a duration of 2.5 s, the event ends in the first Update that reaches
    // 12.5 s. For a loop the value is computed too, but Update ignores it.
    p.endsAt = now_ + e->duration;
    p.onEnd = std::move(onEnd);
    c.playingId = p.id;
    playing_.push_back(std::move(p));
  }
  const PlayingId id = c.playingId;
  Record(std::move(c));
  return id;
}

// Needs no bank and always gives a nonzero id. The object stays 0, so StopAll(0) ends clips as
// well as events posted on object 0.
PlayingId HeadlessAudioEngine::PlayClip(const ClipPlay& play, AudioEndCallback onEnd) {
  Call c{"clip_play", play.clip, 0, play.volume};
  c.detail = play.group;
  Playing p;
  p.id = ++nextId_;
  if (p.id == 0) p.id = ++nextId_;
  p.event = play.clip;
  p.bus = play.group;
  p.loop = play.loop;
  p.volume = play.volume;
  auto len = clipLengths_.find(play.clip);
  p.endsAt = now_ + (len != clipLengths_.end() ? len->second : 1.0);
  p.onEnd = std::move(onEnd);
  c.playingId = p.id;
  playing_.push_back(std::move(p));
  const PlayingId id = c.playingId;
  Record(std::move(c));
  return id;
}

void HeadlessAudioEngine::StopClip(PlayingId id) {
  Call c{"clip_stop"};
  c.playingId = id;
  Record(std::move(c));
  std::vector<std::pair<AudioEndCallback, AudioEventEnd>> ends;
  // Walks backwards because End erases the entry at i, which shifts only entries already visited.
  for (std::size_t i = playing_.size(); i-- > 0;)
    if (playing_[i].id == id) End(i, ends);
  Deliver(ends);
}

void HeadlessAudioEngine::SetClipVolume(PlayingId id, float volume) {
  Call c{"clip_volume", {}, 0, volume};
  c.playingId = id;
  Record(std::move(c));
  for (auto& p : playing_)
    if (p.id == id) p.volume = volume;
}

std::optional<float> HeadlessAudioEngine::ClipVolume(PlayingId id) const {
  for (const auto& p : playing_)
    if (p.id == id) return p.volume;
  return std::nullopt;
}

void HeadlessAudioEngine::SetGroupDecibels(const std::string& group, float dB) {
  Record({"group_db", group, 0, dB});
  groupDb_[group] = dB;
}

std::optional<float> HeadlessAudioEngine::GroupDecibels(const std::string& group) const {
  auto it = groupDb_.find(group);
  if (it == groupDb_.end()) return std::nullopt;
  return it->second;
}

// Takes the sound out of playing_ first and only queues its callback, so IsPlaying is already
// false for it when the callback runs. Later entries move down by one index.
void HeadlessAudioEngine::End(std::size_t index, std::vector<std::pair<AudioEndCallback, AudioEventEnd>>& out) {
  Playing p = std::move(playing_[index]);
  playing_.erase(playing_.begin() + static_cast<std::ptrdiff_t>(index));
  if (p.onEnd) out.emplace_back(std::move(p.onEnd), AudioEventEnd{p.id, p.object, p.event});
}

void HeadlessAudioEngine::Deliver(std::vector<std::pair<AudioEndCallback, AudioEventEnd>>& ends) {
  for (auto& [fn, info] : ends) fn(info);
}

// Acts on every sound with this event name and object. The fade time is only logged: a stop takes
// effect at once.
void HeadlessAudioEngine::ExecuteAction(const std::string& event, AudioObjectId object, AudioAction action, int fadeMs) {
  Call c{"action", event, object, static_cast<float>(fadeMs)};
  c.detail = action == AudioAction::Stop ? "stop" : action == AudioAction::Pause ? "pause" : "resume";
  Record(std::move(c));
  std::vector<std::pair<AudioEndCallback, AudioEventEnd>> ends;
  for (std::size_t i = playing_.size(); i-- > 0;) {
    Playing& p = playing_[i];
    if (p.event != event || p.object != object) continue;
    // The paused checks below make a repeated pause or resume harmless to endsAt, which would
    // otherwise be shifted twice.
    if (action == AudioAction::Stop) {
      End(i, ends);
    } else if (action == AudioAction::Pause && !p.paused) {
      p.paused = true;
      p.endsAt -= now_;  // keeps the time left while paused
    } else if (action == AudioAction::Resume && p.paused) {
      p.paused = false;
      // Turns the time left back into an end time: an end at 12.5 s paused at 11 s leaves 1.5, and
      // resuming at 20 s gives 21.5.
      p.endsAt += now_;
    }
  }
  // The backward walk gathered the newest first; reversing makes callbacks run oldest first.
  std::reverse(ends.begin(), ends.end());
  Deliver(ends);
}

void HeadlessAudioEngine::StopAll(AudioObjectId object) {
  Record({"stop_all", "", object});
  std::vector<std::pair<AudioEndCallback, AudioEventEnd>> ends;
  for (std::size_t i = playing_.size(); i-- > 0;)
    if (playing_[i].object == object) End(i, ends);
  std::reverse(ends.begin(), ends.end());
  Deliver(ends);
}

void HeadlessAudioEngine::StopAllAudio() {
  Record({"stop_everything"});
  std::vector<std::pair<AudioEndCallback, AudioEventEnd>> ends;
  while (!playing_.empty()) End(0, ends);
  Deliver(ends);
}

bool HeadlessAudioEngine::IsPlaying(PlayingId id) const {
  // A paused sound still counts as playing, as it stays in the list.
  return id != 0 && std::any_of(playing_.begin(), playing_.end(), [id](const Playing& p) { return p.id == id; });
}

void HeadlessAudioEngine::PostTrigger(const std::string& trigger, AudioObjectId object) {
  Record({"trigger", trigger, object});
}

void HeadlessAudioEngine::SetGlobalRTPCValue(const std::string& name, float value) {
  // Global values are kept for Global to return, whereas values set on one object are only logged.
  globals_[name] = value;
  Record({"rtpc", name, 0, value});
}

void HeadlessAudioEngine::SetRTPCValue(const std::string& name, float value, AudioObjectId object) {
  Record({"object_rtpc", name, object, value});
}

void HeadlessAudioEngine::SetState(const std::string& group, const std::string& state) {
  states_[group] = state;
  Call c{"state", group};
  c.detail = state;
  Record(std::move(c));
}

void HeadlessAudioEngine::SetSwitch(const std::string& group, const std::string& state, AudioObjectId object) {
  Call c{"switch", group, object};
  c.detail = state;
  Record(std::move(c));
}

void HeadlessAudioEngine::SetAuxSend(AudioObjectId object, const std::string& bus, float value) {
  Record({"aux", bus, object, value});
}

void HeadlessAudioEngine::SetVolume(AudioObjectId object, float volume) { Record({"volume", "", object, volume}); }

void HeadlessAudioEngine::SetObsAndOcc(AudioObjectId object, AudioObjectId listener, float obstruction, float occlusion) {
  Call c{"obs_occ", "", object, obstruction};
  // Obstruction goes into the call's value; the listener and occlusion share the detail, so
  // listener 2 with occlusion 0.5 reads "2:0.500000".
  c.detail = std::to_string(listener) + ":" + std::to_string(occlusion);
  Record(std::move(c));
}

void HeadlessAudioEngine::SetLanguage(const std::string& language) { Record({"language", language}); }

// A zero or negative step leaves the clock where it is but still completes whatever is already
// due.
void HeadlessAudioEngine::Update(float seconds) {
  if (seconds > 0) now_ += seconds;
  // Loads first: a completion may post at once, and that event starts now.
  while (!loads_.empty() && loads_.front().at <= now_) {
    // The load is moved out and popped before its callback runs, since the callback may queue
    // another. With no delay set, that new load completes in this same loop. Only the front is
    // looked at, so loads finish in the order they were asked.
    PendingLoad load = std::move(loads_.front());
    loads_.pop_front();
    // A bank loaded in the meantime by a direct LoadBank succeeds without touching its manifest.
    const bool had = IsBankLoaded(load.bank);
    AudioResult r = had ? AudioResult::Success : AudioResult::BankNotFound;
    if (!had) {
      if (!known_.count(load.bank)) {
        if (auto m = ReadManifest(load.bank)) {
          m->name = load.bank;
          known_[load.bank] = std::move(*m);
        }
      }
      if (known_.count(load.bank)) {
        loaded_.insert(load.bank);
        r = AudioResult::Success;
      }
    }
    if (load.done) load.done(load.bank, r);
  }
  std::vector<std::pair<AudioEndCallback, AudioEventEnd>> ends;
  // The index advances only when nothing was removed, as End moves the next sound into this place.
  // Paused sounds are passed over because their endsAt holds time left, not a point on the clock.
  for (std::size_t i = 0; i < playing_.size();) {
    const Playing& p = playing_[i];
    if (!p.loop && !p.paused && p.endsAt <= now_) End(i, ends);
    else ++i;
  }
  Deliver(ends);
}

std::vector<std::string> HeadlessAudioEngine::Posted() const {
  std::vector<std::string> out;
  // Plain clips are logged as "clip_play" and so do not appear here.
  for (const auto& c : calls_)
    if (c.what == "post") out.push_back(c.name);
  return out;
}

std::vector<std::string> HeadlessAudioEngine::PlayingEvents(AudioObjectId object) const {
  std::vector<std::string> out;
  for (const auto& p : playing_)
    if (object == 0 || p.object == object) out.push_back(p.event);
  return out;
}

// The pointer refers to the stored value itself, so a later set of the same name shows through it.
const float* HeadlessAudioEngine::Global(const std::string& name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : &it->second;
}

}  // namespace engine
