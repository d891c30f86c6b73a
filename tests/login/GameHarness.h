#pragma once
// The whole game, headless, over the packaged data of the build: booted from
// "Start" like the launcher, logging in with a fixture account through the
// launcher's stand-in player, driven frame by frame.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/DevTools.h"
#include "app/GameComponents.h"
#include "app/GameHooks.h"
#include "app/GameServices.h"
#include "app/HeadlessPlayer.h"
#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "tables/CSVManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventManager.h"
#include "framework/states/StateManager.h"
#include "framework/states/StateTransform.h"
#include "net/client/NetManager.h"
#include "login/GameServerEndpoint.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"

namespace logintest {

namespace fs = std::filesystem;

inline fs::path FreshDir(const std::string& tag) {
  static int n = 0;
  fs::path d = fs::temp_directory_path() / ("login-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

class GameHarness {
 public:
  GameHarness(uint16_t serverPort, const fs::path& accountFile, const fs::path& persistent) {
    engine::HeadlessConfig cfg;
    const fs::path data = GAME_PACKAGED_DIR;
    cfg.persistentFolder = persistent;
    cfg.packagedFolder = data / "StreamingAssets";
    cfg.resourcesPath = data / "Resources";
    cfg.sceneFolder = data / "Scenes";
    backend.Init(cfg);
    engine::SceneManager::SetSceneFolder(cfg.sceneFolder);
    engine::SceneManager::SetBuildScenes({"Start", "Main", "Logo", "Login", "World"});
    RegisterGameComponents();
    InstallGameServices();
    hooks.emplace();
    devTools.emplace();  // as the game makes them: the GM panel's slots are required
    GameServerEndpoint::SetOverride(GameServerEndpoint{"127.0.0.1", serverPort});
    auto account = DevAccount::Load(accountFile);
    if (account) player = std::make_unique<HeadlessPlayer>(*account);
    ZVK::EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE, Recorder());
  }

  ~GameHarness() {
    ZVK::EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE, Recorder());
    player.reset();
    NetManager& net = NetManager::Instance();
    net.Close();
    net.Shutdown();
    ZVK::StateTransform::Instance().Over();
    ZVK::StateManager::Instance().Clear();
    UserData::Instance().DoDestory();
    WAudioManager::Instance().Clear();
    ZVK::AssetManager::Instance().Clean(true);
    CSVManager::Instance().UnLoadALLTable();
    ZVK::AssetInfo::Clear();
    GameServerEndpoint::SetOverride(std::nullopt);
    backend.Shutdown();
  }

  void Boot() { engine::SceneManager::LoadScene("Start"); }

  // One frame, then the stand-in player's turn.
  void Frame(float ms = 16.0f) {
    backend.Frame(ms);
    if (player) player->Frame();
    // Stay ahead of the login state's listener, so steps are recorded in
    // the order they start.
    auto& bus = ZVK::EventManager::Instance();
    bus.RemoveEventListener(EventDefine::LOGIN_STATE, Recorder());
    bus.AddEventListener(EventDefine::LOGIN_STATE, Recorder());
    const ZVK::StateDefine s = ZVK::StateManager::Instance().GetStateType();
    if (s != ZVK::STATE_NONE && (states.empty() || states.back() != s)) states.push_back(s);
    if (onFrame) onFrame();
  }

  // Frames until pred holds; the server answers in real time, so frames are
  // paced a little. False after the real-time limit.
  bool Pump(const std::function<bool()>& pred, int realMs = 30000, float frameMs = 16.0f) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(realMs);
    while (std::chrono::steady_clock::now() < until) {
      if (pred()) return true;
      Frame(frameMs);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return pred();
  }

  bool InWorld() const {
    return ZVK::StateManager::Instance().GetStateType() == ZVK::STATE_WORLD && !ZVK::StateTransform::IsTransform();
  }
  bool PumpToWorld(int realMs = 30000) {
    return Pump([this] { return InWorld(); }, realMs);
  }

  // Steps recorded from index `from` on.
  std::vector<int> StepsSince(size_t from) const {
    return {steps.begin() + static_cast<std::ptrdiff_t>(std::min(from, steps.size())), steps.end()};
  }

  engine::HeadlessBackend backend;
  std::optional<GameHooks> hooks;  // the launcher's answers to the lower layers' hooks
  std::optional<DevTools> devTools;
  std::unique_ptr<HeadlessPlayer> player;
  std::vector<int> steps;
  std::vector<ZVK::StateDefine> states;
  std::function<void()> onFrame;

 private:
  ZVK::EventManager::EventDelegate Recorder() {
    return ZVK::EventManager::EventDelegate::Keyed(this, 0x5354, [this](const ZVK::EventArgs& a) {
      if (const int* s = ZVK::EventArg<int>(a, 0)) steps.push_back(*s);
    });
  }
};

// Whether `sub` occurs in `all` in this order (not necessarily adjacent).
inline bool InOrder(const std::vector<int>& all, const std::vector<int>& sub) {
  size_t i = 0;
  for (int v : all)
    if (i < sub.size() && v == sub[i]) ++i;
  return i == sub.size();
}

}  // namespace logintest
