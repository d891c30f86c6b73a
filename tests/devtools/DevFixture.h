#pragma once
// The player-data world of the store's tests, a logged-in store, the GM
// panel on an object of its own and the developer gate on; the developer
// folder is a fresh temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "devtools/gm/GameManagerInfo.h"
#include "engine/devgui/DevGui.h"
#include "engine/device/DeveloperGate.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "tests/playerdata/PlayerDataFixture.h"

namespace devtest {

class DevWorld : public pdtest::PlayerData {
 protected:
  void SetUp() override {
    pdtest::PlayerData::SetUp();
    devFolder = std::filesystem::temp_directory_path() / ("devtools-" + std::to_string(::getpid()) + "-" +
                                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(devFolder);
    engine::DeveloperGate::SetFolder(devFolder);
    engine::DeveloperGate::Set(true);
    engine::LogCapture quiet;
    FirstLogin();
    backend.Frame();
  }
  void TearDown() override {
    if (gmObject) engine::DestroyImmediate(gmObject.Get());
    engine::DevGui::Shutdown();
    engine::DeveloperGate::Set(false);
    engine::DeveloperGate::SetFolder({});
    std::filesystem::remove_all(devFolder);
    pdtest::PlayerData::TearDown();
  }

  // The panel, shown, with its "Normal" section open.
  GameManagerInfo& Panel(bool normal = true) {
    if (!gmObject) {
      gmObject = engine::SceneObject::Create("GMTOOL");
      gm = gmObject->AddComponent<GameManagerInfo>();
    }
    gm->Show();
    if (normal && !gm->isShowNormal) gm->Run("Normal");
    return *gm;
  }

  std::filesystem::path devFolder;
  engine::Ref<engine::SceneObject> gmObject;
  GameManagerInfo* gm = nullptr;
};

}  // namespace devtest
