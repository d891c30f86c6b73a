// The bundle stamps ("datainfo.txt", packaged and persistent) decide at every
// start whether the packaged bundles are copied again: any bytes in either
// must lead to exactly one next login step, a finished copy carries the
// packaged stamp, and no staging folder is left. Input: the persistent
// stamp, then after a NUL byte the packaged one (else " 21\n").
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/AssetManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "fuzz/ScratchDir.h"

namespace {

class Steps : public ZVK::EventOwner {
 public:
  Steps() {
    ZVK::EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE,
                                                   ZVK::EventManager::EventDelegate(this, &Steps::OnStep));
  }
  void OnStep(const ZVK::EventArgs& a) { seen.push_back(ZVK::EventArgOr<int>(a, 0, -1)); }
  std::vector<int> seen;
};

struct World {
  explicit World(const std::filesystem::path& dir) {
    engine::SetLogLevel(engine::LogLevel::Error);
    engine::HeadlessConfig config;
    config.persistentFolder = dir / "persistent";
    config.packagedFolder = dir / "packaged";
    backend.Init(config);
    ZVK::AssetManager::Instance();
  }
  engine::HeadlessBackend backend;
  Steps steps;
};

// One small bundle, listed the same in both folders.
void WriteBundles(const std::filesystem::path& folder, std::string_view stamp) {
  utils_test::WriteBytes(folder / "a.ab", "AAAA");
  utils_test::WriteBytes(folder / "filelist.txt", "a.ab,v1,4\n");
  utils_test::WriteBytes(folder / "datainfo.txt", std::string(stamp));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path& dir = fuzzing::ScratchDir();
  // Never shut down: at exit the engine's own statics go before a static world would.
  static World& world = *new World(dir);
  engine::LogCapture quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view persistentStamp = input.substr(0, nul);
  const std::string_view packagedStamp = nul == std::string_view::npos ? " 21\n" : input.substr(nul + 1);

  const auto des = dir / "persistent/AssetBundles";
  std::filesystem::remove_all(des);
  WriteBundles(des, persistentStamp);
  WriteBundles(dir / "packaged/AssetBundles", packagedStamp);

  world.steps.seen.clear();
  ZVK::AssetManager& assets = ZVK::AssetManager::Instance();
  assets.CopyStreamingFileToPersistentpath();
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (world.steps.seen.empty() && std::chrono::steady_clock::now() < giveUp) world.backend.Frame();

  if (world.steps.seen != std::vector<int>{1} && world.steps.seen != std::vector<int>{99}) __builtin_trap();
  if (world.steps.seen[0] == 99 && utils_test::ReadBytes(des / "datainfo.txt") != packagedStamp) __builtin_trap();
  if (std::filesystem::exists(assets.StagingFolder())) __builtin_trap();
  return 0;
}
