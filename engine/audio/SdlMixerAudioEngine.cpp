/*
 * Plays events and clips on SDL_mixer channels, pairing each sounding channel with a Voice that
 * holds its id, gains and end callback. PostEvent and PlayClip start a channel and add the voice;
 * Apply then works out its volume and Place its direction. Voices end through EndChannel, either
 * on request or when Update reads the channel numbers left by the mixer's callback. Clips that
 * could not start and finished bank loads wait in lists of their own until Update answers them.
 * Apart from g_finished, the state has no lock and belongs to the thread that calls the engine.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <vector>

#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/device/Log.h"

namespace engine {

namespace {

// One channel is reserved for music, which leaves 31 for effects and clips.
constexpr int kChannels = 32;
constexpr int kMusicChannel = 0;  // reserved: the music bus
// Ground distance from which on a sound gets the mixer's farthest setting; nearer ones scale
// linearly.
constexpr float kMaxDistance = 30.0f;

// Filled by the mixer thread, drained by the main thread.
std::mutex g_finishedLock;
std::vector<int> g_finished;

// SDL_mixer forbids calling its functions from this callback, so it only notes the number. It also
// fires when a channel is halted, not just when a sound runs out.
void OnChannelFinished(int channel) {
  std::lock_guard<std::mutex> lock(g_finishedLock);
  g_finished.push_back(channel);
}

class SdlMixerAudioEngine : public AudioEngine {
 public:
  ~SdlMixerAudioEngine() override {
    // A failed Open has already undone its own steps, so there is nothing to close.
    if (!opened_) return;
    // The order matters: unhook the callback, silence the channels, and only then free the chunks
    // they were reading. End callbacks of voices still listed are not run.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // On failure fills `why` and shuts down what it had started, leaving opened_ false.
  bool Open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      *why = SDL_GetError();
      return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      *why = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    Mix_AllocateChannels(kChannels);
    // Keeps channel 0 out of the choice when a sound asks for any free channel with -1, so effects
    // cannot take the music's place.
    Mix_ReserveChannels(1);
    Mix_ChannelFinished(OnChannelFinished);
    opened_ = true;
    return true;
  }

  AudioResult LoadBank(const std::string& bank) override {
    if (banks_.count(bank)) return AudioResult::Success;
    auto m = ReadManifest(bank);
    if (!m) return AudioResult::BankNotFound;
    m->name = bank;
    banks_[bank] = std::move(*m);
    return AudioResult::Success;
  }

  void LoadBankAsync(const std::string& bank, BankLoadCallback done) override {
    // Manifests are small local files: read now, answer at the next Update.
    const AudioResult r = LoadBank(bank);
    // The result is settled already; only the callback waits.
    loads_.push_back({bank, r, std::move(done)});
  }

  // Drops the events but not the decoded chunks, so voices already sounding carry on.
  void ReleaseBank(const std::string& bank) override { banks_.erase(bank); }
  bool IsBankLoaded(const std::string& bank) const override { return banks_.count(bank) != 0; }

  bool RegisterObject(AudioObjectId object, const std::string&) override {
    // Creates an entry with default values, or leaves an existing one as it is.
    objects_[object];
    return true;
  }
  void UnregisterObject(AudioObjectId object) override { objects_.erase(object); }
  void PlaceObject(AudioObjectId object, Vector3 position, Vector3 forward, Vector3) override {
    Obj& o = objects_[object];
    o.position = position;
    o.forward = forward;
    o.placed = true;
    // Moving the listener changes the direction of every voice; moving another object changes only
    // its own.
    for (auto& v : voices_)
      if (v.object == object || object == listener_) Place(v);
  }
  void SetListener(AudioObjectId object) override { listener_ = object; }

  // Returns 0 when the event is in no loaded bank, its clip cannot be read or no channel is free;
  // onEnd is then never called.
  PlayingId PostEvent(const std::string& event, AudioObjectId object, AudioEndCallback onEnd) override {
    const BankEvent* e = Find(event);
    if (!e) return 0;
    Mix_Chunk* chunk = Chunk(e->clip);
    if (!chunk) return 0;
    const bool music = e->bus == "music";
    // Only one music event sounds at a time: the old one is halted and its callback run before the
    // new one starts.
    if (music) EndChannel(kMusicChannel, true);
    const int channel = Mix_PlayChannel(music ? kMusicChannel : -1, chunk, e->loop ? -1 : 0);
    if (channel < 0) return 0;
    // A voice still listed on that channel finished before we got its news.
    EndChannel(channel, false);
    Voice v;
    v.id = NextId();
    v.channel = channel;
    v.event = event;
    v.object = object;
    v.music = music;
    v.volume = e->volume;
    v.onEnd = std::move(onEnd);
    // The voice is listed before Apply sets its volume; a channel keeps its last volume, so each
    // new voice has to set its own.
    voices_.push_back(std::move(v));
    Apply(voices_.back());
    return voices_.back().id;
  }

  void ExecuteAction(const std::string& event, AudioObjectId object, AudioAction action, int) override {
    // Channel numbers are copied first because EndChannel erases from voices_ and runs callbacks
    // that may add to it, either of which would break a loop over the voices.
    std::vector<int> channels;
    for (const auto& v : voices_)
      if (v.event == event && v.object == object) channels.push_back(v.channel);
    for (int c : channels) {
      if (action == AudioAction::Stop) EndChannel(c, true);
      else if (action == AudioAction::Pause) Mix_Pause(c);
      else Mix_Resume(c);
    }
  }

  void StopAll(AudioObjectId object) override {
    std::vector<int> channels;
    for (const auto& v : voices_)
      if (v.object == object) channels.push_back(v.channel);
    for (int c : channels) EndChannel(c, true);
  }

  void StopAllAudio() override {
    std::vector<int> channels;
    for (const auto& v : voices_) channels.push_back(v.channel);
    for (int c : channels) EndChannel(c, true);
  }

  bool IsPlaying(PlayingId id) const override {
    return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
  }
  void PostTrigger(const std::string&, AudioObjectId) override {}

  // Two names act as bus gains and reach sounding voices at once; other names are ignored.
  void SetGlobalRTPCValue(const std::string& name, float value) override {
    if (name == "BR_Music") musicGain_ = BusGain(value);
    else if (name == "BR_SFX") sfxGain_ = BusGain(value);
    else return;
    for (auto& v : voices_) Apply(v);
  }
  void SetRTPCValue(const std::string&, float, AudioObjectId) override {}
  void SetState(const std::string&, const std::string&) override {}
  void SetSwitch(const std::string&, const std::string&, AudioObjectId) override {}
  void SetAuxSend(AudioObjectId, const std::string&, float) override {}
  void SetVolume(AudioObjectId object, float volume) override {
    // May create the object's entry, which then has a volume but still counts as not placed.
    objects_[object].volume = std::clamp(volume, 0.0f, 1.0f);
    for (auto& v : voices_)
      if (v.object == object) Apply(v);
  }
  // Gives a nonzero id even when the clip cannot sound, so the caller still gets its end callback.
  PlayingId PlayClip(const ClipPlay& play, AudioEndCallback onEnd) override {
    Voice v;
    v.id = NextId();
    v.event = play.clip;
    v.group = play.group;
    v.volume = std::clamp(play.volume, 0.0f, 1.0f);
    v.onEnd = std::move(onEnd);
    Mix_Chunk* chunk = Chunk(play.clip);
    const int channel = chunk ? Mix_PlayChannel(-1, chunk, play.loop ? -1 : 0) : -1;
    if (channel < 0) {
      // Unreadable or no free channel: it ends on the next Update like any clip.
      unplayed_.push_back(std::move(v));
      return unplayed_.back().id;
    }
    // As in PostEvent, clears an older voice off the reused channel without halting, which would
    // cut off the clip just started.
    EndChannel(channel, false);
    v.channel = channel;
    voices_.push_back(std::move(v));
    Apply(voices_.back());
    return voices_.back().id;
  }
  void StopClip(PlayingId id) override {
    for (const auto& v : voices_)
      if (v.id == id) {
        EndChannel(v.channel, true);
        // Must leave here, since EndChannel has erased the voice this loop stands on.
        return;
      }
  }
  void SetClipVolume(PlayingId id, float volume) override {
    for (auto& v : voices_)
      if (v.id == id) {
        v.volume = std::clamp(volume, 0.0f, 1.0f);
        Apply(v);
      }
  }
  void SetGroupDecibels(const std::string& group, float dB) override {
    // Group levels touch only clips that name a group; event voices have none and follow the bus
    // gains.
    groupDb_[group] = dB;
    for (auto& v : voices_)
      if (!v.group.empty()) Apply(v);
  }
  void SetObsAndOcc(AudioObjectId, AudioObjectId, float, float) override {}
  void SetLanguage(const std::string&) override {}

  void Update(float) override {
    std::vector<int> finished;
    {
      std::lock_guard<std::mutex> lock(g_finishedLock);
      // Swapping under the lock keeps it short and leaves it free while callbacks run. Halting a
      // channel calls OnChannelFinished, which takes the same lock.
      finished.swap(g_finished);
    }
    // A number may be out of date: if channel 5 finished and was given to a new voice before this
    // Update, it is playing again, and that voice must stay.
    for (int channel : finished)
      if (!Mix_Playing(channel)) EndChannel(channel, false);
    // The list is moved out so that a callback may start another clip; if that one fails too, it
    // waits for the next Update.
    auto unplayed = std::move(unplayed_);
    unplayed_.clear();
    for (auto& v : unplayed)
      if (v.onEnd) v.onEnd(AudioEventEnd{v.id, v.object, v.event});
    // Likewise, loads asked for from these callbacks are answered one Update later.
    auto loads = std::move(loads_);
    loads_.clear();
    for (auto& l : loads)
      if (l.done) l.done(l.bank, l.result);
  }

 private:
  struct Obj {
    Vector3 position;
    Vector3 forward{0, 0, 1};
    bool placed = false;
    float volume = 1.0f;
  };
  struct Voice {
    PlayingId id = 0;
    int channel = -1;
    std::string event;
    AudioObjectId object = 0;
    bool music = false;
    std::string group;  // a plain clip's mixer group; empty for events
    float volume = 1.0f;
    AudioEndCallback onEnd;
  };
  struct Load {
    std::string bank;
    AudioResult result;
    BankLoadCallback done;
  };

  // Skips 0, which PostEvent returns for failure.
  PlayingId NextId() {
    if (++nextId_ == 0) ++nextId_;
    return nextId_;
  }

  // Banks are searched by name order and the first one holding the event wins. The pointer is
  // valid only while that bank stays loaded.
  const BankEvent* Find(const std::string& event) const {
    for (const auto& [name, bank] : banks_) {
      auto it = bank.events.find(event);
      if (it != bank.events.end()) return &it->second;
    }
    return nullptr;
  }

  // Loads a clip once and keeps it until the engine is destroyed. Channels read the chunk while
  // they play, so it must not be freed earlier.
  Mix_Chunk* Chunk(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second;
    const std::filesystem::path file = Folder() / clip;
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
      // Failures are not cached, so each play tries the file again, but the warning appears once
      // per clip.
      if (failedClips_.insert(clip).second)
        Log(LogLevel::Warning, "audio: cannot load " + file.string() + ": " + Mix_GetError());
      return nullptr;
    }
    chunks_[clip] = chunk;
    return chunk;
  }

  // Forgets the voice on `channel` (halting it when asked) and runs its end.
  void EndChannel(int channel, bool halt) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [channel](const Voice& v) { return v.channel == channel; });
    if (it == voices_.end()) return;
    // The voice is taken out of the list before the halt and the callback, so a callback sees it
    // gone and may start new sounds. The halt queues this channel number again; Update then finds
    // no voice for it, or a newer one still playing.
    Voice v = std::move(*it);
    voices_.erase(it);
    if (halt) Mix_HaltChannel(channel);
    if (v.onEnd) v.onEnd(AudioEventEnd{v.id, v.object, v.event});
  }

  // Multiplies the voice's volume by its group, music or effects gain and then by its object's
  // volume. With 0.5, an effects gain of 0.8 and an object volume of 0.5 that is 0.2, or 26 of the
  // mixer's 128 steps.
  void Apply(Voice& v) {
    float gain = v.volume * (!v.group.empty() ? GroupGain(groupDb_, v.group) : v.music ? musicGain_ : sfxGain_);
    auto o = objects_.find(v.object);
    if (o != objects_.end()) gain *= o->second.volume;
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Place(v);
  }

  // Effects of placed objects pan and fade with their place around the listener.
  void Place(const Voice& v) {
    if (v.music) return;
    auto o = objects_.find(v.object);
    auto l = objects_.find(listener_);
    if (o == objects_.end() || l == objects_.end() || !o->second.placed || !l->second.placed || v.object == listener_) {
      // Without two known places, or for sounds on the listener itself, angle 0 and distance 0
      // remove any earlier panning.
      Mix_SetPosition(v.channel, 0, 0);
      return;
    }
    // Height is ignored: both direction and distance are measured on the ground plane.
    const Vector3 d{o->second.position.x - l->second.position.x, 0, o->second.position.z - l->second.position.z};
    const Vector3 f = l->second.forward;
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    // Bearing clockwise from the listener's forward, on the ground plane.
    const float bearing = std::atan2(d.x * f.z - d.z * f.x, d.x * f.x + d.z * f.z) * 180.0f / 3.14159265f;
    // Brings the bearing into 0 to 359. With the listener facing +z and the object 15 units along
    // -x, the bearing is -90 and the angle 270, to the left; the distance is half of kMaxDistance
    // and becomes 127.
    const int angle = (static_cast<int>(std::lround(bearing)) % 360 + 360) % 360;
    const int dist = static_cast<int>(std::clamp(distance / kMaxDistance, 0.0f, 1.0f) * 255.0f);
    Mix_SetPosition(v.channel, static_cast<Sint16>(angle), static_cast<Uint8>(dist));
  }

  std::map<std::string, BankManifest> banks_;
  std::map<std::string, Mix_Chunk*> chunks_;
  std::set<std::string> failedClips_;
  std::map<AudioObjectId, Obj> objects_;
  std::vector<Voice> voices_;
  std::vector<Voice> unplayed_;
  std::map<std::string, float> groupDb_;
  std::vector<Load> loads_;
  AudioObjectId listener_ = 0;
  PlayingId nextId_ = 0;
  float musicGain_ = 1.0f;
  float sfxGain_ = 1.0f;
  bool opened_ = false;
};

}  // namespace

std::unique_ptr<AudioEngine> CreateDesktopAudioEngine() {
  auto engine = std::make_unique<SdlMixerAudioEngine>();
  std::string why;
  if (engine->Open(&why)) return engine;
  Log(LogLevel::Warning, "audio: no sound device (" + why + "); the game stays silent");
  return std::make_unique<HeadlessAudioEngine>();
}

// The class is local to this source file, so callers have no other way to tell the two engines
// apart.
bool IsDeviceAudioEngine(const AudioEngine& engine) { return dynamic_cast<const SdlMixerAudioEngine*>(&engine) != nullptr; }

}  // namespace engine
