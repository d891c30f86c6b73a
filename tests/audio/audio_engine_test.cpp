// The recording engine: bank manifests, posts with and without their bank,
// event ends on the virtual clock, stops and asynchronous loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/HeadlessAudioEngine.h"
#include "engine/device/Log.h"

namespace {

using engine::AudioResult;
using engine::BankManifest;
using engine::HeadlessAudioEngine;

// A click of 0.25 seconds and a looping piece of 30 seconds: the times passed to Update() below
// are chosen around these two lengths.
BankManifest Bank() {
  BankManifest m;
  m.name = "Farm_Bank";
  m.events["Play_Click"] = {"Audio/Farm/Click.ogg", "sfx", false, 1.0f, 0.25f};
  m.events["Play_Music"] = {"Audio/Farm/Music.ogg", "music", true, 0.8f, 30.0f};
  return m;
}

TEST(BankManifest, ReadsEventsAndRefusesBrokenOnes) {
  std::string error;
  auto m = BankManifest::Parse(
      R"({"bank":"Farm_Bank","events":{"Play_BGM_World":{"clip":"Audio/Farm/BGM_World.ogg","bus":"music","loop":true,"volume":0.5,"duration":32.0},
          "Play_UI_Click":{"clip":"Audio/Farm/UI_Click.ogg"}}})",
      &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->name, "Farm_Bank");
  const auto& music = m->events.at("Play_BGM_World");
  EXPECT_EQ(music.bus, "music");
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  EXPECT_FLOAT_EQ(music.duration, 32.0f);
  // The click names only its clip. The bus then defaults to "sfx" and loop to false.
  const auto& click = m->events.at("Play_UI_Click");
  EXPECT_EQ(click.bus, "sfx");
  EXPECT_FALSE(click.loop);

  // Each text breaks one rule: empty input, a list at the top, no events, no clip, a clip path
  // that climbs or is absolute, an unknown bus, a loop that is no boolean, a negative length, an
  // event that is no object. A single bad event refuses the whole manifest.
  const char* broken[] = {
      "",
      "[1,2]",
      R"({"bank":"B"})",
      R"({"events":{"E":{"bus":"sfx"}}})",
      R"({"events":{"E":{"clip":"../../etc/passwd"}}})",
      R"({"events":{"E":{"clip":"/abs/x.ogg"}}})",
      R"({"events":{"E":{"clip":"a.ogg","bus":"voice"}}})",
      R"({"events":{"E":{"clip":"a.ogg","loop":"yes"}}})",
      R"({"events":{"E":{"clip":"a.ogg","duration":-1}}})",
      R"({"events":{"E":5}})",
  };
  for (const char* text : broken) EXPECT_FALSE(BankManifest::Parse(text, &error)) << text;
}

TEST(HeadlessAudio, APostPlaysOnlyWhileItsBankIsLoaded) {
  HeadlessAudioEngine e;
  e.AddBank(Bank());
  // AddBank() only makes the bank known. Until LoadBank() its events cannot play, and the id 0
  // says that nothing was started.
  EXPECT_EQ(e.PostEvent("Play_Click", 7), 0u);
  EXPECT_EQ(e.LoadBank("Farm_Bank"), AudioResult::Success);
  const auto id = e.PostEvent("Play_Click", 7);
  EXPECT_NE(id, 0u);
  EXPECT_TRUE(e.IsPlaying(id));
  // The bank is loaded but has no such event, which gives the same 0.
  EXPECT_EQ(e.PostEvent("Play_Nothing", 7), 0u);
  e.ReleaseBank("Farm_Bank");
  EXPECT_EQ(e.PostEvent("Play_Click", 7), 0u);
  // Every post is recorded, also those that failed.
  EXPECT_EQ(e.Posted(), (std::vector<std::string>{"Play_Click", "Play_Click", "Play_Nothing", "Play_Click"}));
}

TEST(HeadlessAudio, EventsEndAfterTheirClipAndLoopsRunOn) {
  HeadlessAudioEngine e;
  e.AddBank(Bank());
  e.LoadBank("Farm_Bank");
  std::vector<std::string> ended;
  // Notes the names in the order in which the events end, so the checks can tell when the callback
  // ran.
  auto onEnd = [&](const engine::AudioEventEnd& end) { ended.push_back(end.eventName); };
  const auto click = e.PostEvent("Play_Click", 1, onEnd);
  const auto music = e.PostEvent("Play_Music", 2, onEnd);
  // 0.2 is short of the click's 0.25 seconds; the next step brings it to 0.3 and ends it. The end
  // is reported from within Update().
  e.Update(0.2f);
  EXPECT_TRUE(e.IsPlaying(click));
  e.Update(0.1f);
  EXPECT_FALSE(e.IsPlaying(click));
  EXPECT_EQ(ended, std::vector<std::string>{"Play_Click"});
  // Four times the length of the clip, so a piece that did not loop would have ended.
  e.Update(120.0f);
  EXPECT_TRUE(e.IsPlaying(music));
  // The number is the object the event was posted on. Being stopped also counts as an end, so the
  // callback fires for the music too.
  e.StopAll(2);
  EXPECT_FALSE(e.IsPlaying(music));
  EXPECT_EQ(ended, (std::vector<std::string>{"Play_Click", "Play_Music"}));
}

TEST(HeadlessAudio, StopPauseAndResumeActOnTheEventOfOneObject) {
  HeadlessAudioEngine e;
  e.AddBank(Bank());
  e.LoadBank("Farm_Bank");
  const auto a = e.PostEvent("Play_Click", 1);
  const auto b = e.PostEvent("Play_Click", 2);
  // The same event runs on two objects, so the action must pick by event and object together.
  e.ExecuteAction("Play_Click", 1, engine::AudioAction::Pause, 0);
  e.Update(1.0f);
  EXPECT_TRUE(e.IsPlaying(a));  // paused: its time stands still
  EXPECT_FALSE(e.IsPlaying(b));
  e.ExecuteAction("Play_Click", 1, engine::AudioAction::Resume, 0);
  // The click has now played 0.2 of its 0.25 seconds. Had the paused second counted, it would be
  // over.
  e.Update(0.2f);
  EXPECT_TRUE(e.IsPlaying(a));
  // With 0 as the last argument the stop takes effect at once, without another Update().
  e.ExecuteAction("Play_Click", 1, engine::AudioAction::Stop, 0);
  EXPECT_FALSE(e.IsPlaying(a));
  e.PostEvent("Play_Music", 3);
  e.StopAllAudio();
  EXPECT_TRUE(e.PlayingEvents().empty());
}

// The delay runs on the time given to Update(), so the test needs no real waiting.
TEST(HeadlessAudio, AsynchronousLoadsAnswerFromALaterUpdate) {
  HeadlessAudioEngine e;
  e.AddBank(Bank());
  e.SetLoadDelay(0.5);
  std::vector<std::pair<std::string, AudioResult>> answers;
  auto done = [&](const std::string& bank, AudioResult r) { answers.emplace_back(bank, r); };
  engine::LogCapture log;
  e.LoadBankAsync("Farm_Bank", done);
  // A bank that does not exist is answered through the callback as well, after the same delay and
  // not from within the call.
  e.LoadBankAsync("No_Such_Bank", done);
  EXPECT_TRUE(answers.empty());
  e.Update(0.4f);
  EXPECT_TRUE(answers.empty());
  // 0.4 and 0.1 add up to the delay of 0.5 seconds, so a load is due as soon as the delay is
  // reached. Both answers come in the order of the requests.
  e.Update(0.1f);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (std::pair<std::string, AudioResult>{"Farm_Bank", AudioResult::Success}));
  EXPECT_EQ(answers[1].second, AudioResult::BankNotFound);
  EXPECT_TRUE(e.IsBankLoaded("Farm_Bank"));
}

TEST(HeadlessAudio, BanksComeFromTheirManifestFiles) {
  const auto dir = std::filesystem::temp_directory_path() / ("audio-bank-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "Audio");
  std::ofstream(dir / "Audio" / "Farm_Bank.json")
      << R"({"bank":"Farm_Bank","events":{"Play_UI_Click":{"clip":"Audio/Farm/UI_Click.ogg","duration":0.1}}})";
  std::ofstream(dir / "Audio" / "Broken.json") << "{not json";
  // Bank names are looked up as Audio/<name>.json below this folder. The setting is global and is
  // put back to empty at the end.
  engine::AudioEngine::SetFolder(dir);
  HeadlessAudioEngine e;
  engine::LogCapture log;
  // No AddBank() call here: the manifest is read from disk when the bank is asked for.
  EXPECT_EQ(e.LoadBank("Farm_Bank"), AudioResult::Success);
  EXPECT_NE(e.PostEvent("Play_UI_Click", 1), 0u);
  // A file that cannot be parsed gives the same result as a missing one. Only the logged error,
  // checked below, tells them apart.
  EXPECT_EQ(e.LoadBank("Broken"), AudioResult::BankNotFound);
  // Followed as a path, this name would reach the good file, so the refusal rests on the name
  // itself.
  EXPECT_EQ(e.LoadBank("../Audio/Farm_Bank"), AudioResult::BankNotFound);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Broken"));
  engine::AudioEngine::SetFolder({});
  std::filesystem::remove_all(dir);
}

}  // namespace
