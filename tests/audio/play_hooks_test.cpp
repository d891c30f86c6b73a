// The sounds the models and map items post (and the canteen's music change)
// reach the audio front once the game's own installers ran.
#include <gtest/gtest.h>

#include "app/WorldHooks.h"
#include "playerdata/models/ModelItem.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

class PlayHooks : public audiotest::AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    uiObj = engine::SceneObject::Create("UIObj");
    bgmObj = engine::SceneObject::Create("BgmObj");
    Front().SetUIObj(uiObj);
    Front().SetBgmObj(bgmObj);
    ASSERT_NE(Front().LoadBank("Farm_Bank", false, false, false), nullptr);
  }
  engine::Ref<engine::SceneObject> uiObj, bgmObj;
};

TEST_F(PlayHooks, ModelSoundsAndMusicChangesReachTheFront) {
  ModelServices::Sound(true, 100002);
  EXPECT_TRUE(audio->Posted().empty()) << "nothing installed: silence";
  const std::vector<engine::HookToken> tokens = InstallWorldHooks();
  ModelServices::Sound(true, 100002);
  EXPECT_EQ(audio->PlayingEvents(uiObj->InstanceId()), std::vector<std::string>{"Play_UI_Click"});
  // The canteen's meal ends: the music object stops all, then the world music.
  ModelServices::Sound(false, 100003);
  ModelServices::StopAll(false);
  ModelServices::Sound(false, 100001);
  EXPECT_EQ(audio->PlayingEvents(bgmObj->InstanceId()), std::vector<std::string>{"Play_BGM_World"});
  EXPECT_EQ(audio->Posted(), (std::vector<std::string>{"Play_UI_Click", "Play_BGM_Login", "Play_BGM_World"}));
}

}  // namespace
