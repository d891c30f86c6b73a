// The game. Opens the window when a display (or SDL's offscreen driver) is
// there, else runs headless; sets the packaged, persistent and resources
// folders, boots the scene "Start" and runs the frame loop. It can run a
// scenario file and write the last frame as PNG. It prints every application state it enters and every login step, logs in
// with the development account (see HeadlessPlayer), and stops after a bounded
// number of frames, when the game asks to quit, or a number of frames after it
// reached the world.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <optional>
#include <string_view>
#include <thread>

#include "app/DevTools.h"
#include "app/TestCity.h"
#include "app/GameComponents.h"
#include "app/GameHooks.h"
#include "app/PlayDumps.h"
#include "app/ScenarioQueries.h"
#include "app/GameServices.h"
#include "app/HeadlessPlayer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "city/scene/CitySceneManager.h"
#include "quests/tasklist/UITaskControl.h"
#include "ui/guide/UIGuide.h"
#include "playerdata/store/CredentialStore.h"
#include "playerdata/store/UserData.h"
#include "screens/account/UIAntiAddictionSystem.h"
#include "screens/account/UILogin.h"
#include "screens/account/UISetting.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SoftwareRaster.h"
#ifdef GAME_HAS_WINDOW
#include "engine/backend/loader/DesktopWindow.h"
#endif
#ifdef GAME_HAS_AUDIO
#include "engine/backend/loader/DesktopAudio.h"
#endif
#include "engine/device/Application.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/OutputFile.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventManager.h"
#include "framework/states/StateManager.h"
#include "net/client/NetManager.h"
#include "login/GameServerEndpoint.h"
#include "screens/social/SocialScreens.h"

#ifndef GAME_PACKAGED_DIR
#define GAME_PACKAGED_DIR "packaged"
#endif

namespace {

struct Options {
  std::filesystem::path data = GAME_PACKAGED_DIR;
  std::filesystem::path persistent;
  int frames = 1800;      // 30 s of 60 fps frames
  float frameMs = 1000.0f / 60.0f;
  std::filesystem::path accountFile;
  std::string tlsCa;  // TLS to the server, trusting this certificate
  std::optional<GameServerEndpoint> server;
  bool fast = false;      // no real-time pacing
  int exitInWorld = -1;   // frames to run in the world state, then stop
  std::int64_t clockStart = 0;  // local seconds since 1970 the game's clock starts at; 0: now
  bool framesGiven = false;
  enum class Backend { Auto, Headless, Window } backend = Backend::Auto;
  std::filesystem::path screenshot;
  std::filesystem::path scenario;
  int width = 1280, height = 720;
  bool sizeGiven = false;  // headless keeps its own screen size unless told
  bool testCity = false;   // the city without the login road (a developer tool)
  bool developer = false;          // the developer tools (also "developer.json" in the persistent folder)
  std::filesystem::path devFolder;  // developer files; default PERSISTENT/developer
};

// A window when asked, or when there is somewhere to show one.
bool WantsWindow(const Options& o) {
  if (o.backend != Options::Backend::Auto) return o.backend == Options::Backend::Window;
  for (const char* v : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* e = std::getenv(v); e && *e) return true;
  return false;
}

std::filesystem::path DefaultPersistent() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "cityfarm";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "cityfarm";
  return std::filesystem::temp_directory_path() / "cityfarm";
}

void Usage() {
  std::fprintf(stderr,
               "usage: game [--data DIR] [--persistent DIR] [--frames N] [--frame-ms MS] [--server IP:PORT]\n"
               "            [--tls-ca FILE] [--account-file FILE] [--exit-in-world N] [--fast]\n"
               "            [--clock-start SECONDS]\n"
               "            [--headless | --window] [--size WxH] [--screenshot FILE] [--scenario FILE]\n"
               "  --data DIR          packaged output folder (Scenes, Resources, StreamingAssets)\n"
               "  --persistent DIR    writable data folder (default $XDG_DATA_HOME/cityfarm)\n"
               "  --frames N          stop after N frames (default 1800)\n"
               "  --frame-ms MS       simulated milliseconds per frame (default 16.7)\n"
               "  --server IP:PORT    game server (default: the setup file's, else 127.0.0.1:6700)\n"
               "  --tls-ca FILE       connect with TLS, trusting this certificate (PEM)\n"
               "  --account-file F    with --developer: development account (default\n"
               "                      PERSISTENT/dev-account.json; without one the account screen logs in)\n"
               "  --exit-in-world N   stop N frames after reaching the world\n"
               "  --fast              do not pace frames to real time\n"
               "  --clock-start S     the game's clock starts at local time S (seconds since 1970)\n"
               "  --headless          no window (the default without a display)\n"
               "  --window            a window even without a display variable\n"
               "  --size WxH          window size in points (default 1280x720; headless, the screen size)\n"
               "  --screenshot FILE   write the last frame as PNG when the run ends\n"
               "  --scenario FILE     run the steps of a scenario file, then stop (see README)\n"
               "  --developer         the developer tools (GM panel, cheats, developer keys)\n"
               "  --dev-folder DIR    where developer files go (default PERSISTENT/developer)\n"
               "  --test-city         with --developer: the city from the local saves, without the login\n");
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "game: %s needs a value\n", name);
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--data") {
      const char* v = value("--data");
      if (!v) return false;
      o.data = v;
    } else if (a == "--persistent") {
      const char* v = value("--persistent");
      if (!v) return false;
      o.persistent = v;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!end || *end || n < 1 || n > 100000000) {
        std::fprintf(stderr, "game: --frames wants a positive whole number\n");
        return false;
      }
      o.frames = static_cast<int>(n);
      o.framesGiven = true;
    } else if (a == "--frame-ms") {
      const char* v = value("--frame-ms");
      if (!v) return false;
      char* end = nullptr;
      float ms = std::strtof(v, &end);
      if (!end || *end || !(ms > 0.0f) || ms > 10000.0f) {
        std::fprintf(stderr, "game: --frame-ms wants a positive number of milliseconds\n");
        return false;
      }
      o.frameMs = ms;
    } else if (a == "--server") {
      const char* v = value("--server");
      if (!v) return false;
      o.server = GameServerEndpoint::Parse(v);
      if (!o.server) {
        std::fprintf(stderr, "game: --server wants IPv4:PORT\n");
        return false;
      }
    } else if (a == "--tls-ca") {
      const char* v = value("--tls-ca");
      if (!v) return false;
      o.tlsCa = v;
    } else if (a == "--account-file") {
      const char* v = value("--account-file");
      if (!v) return false;
      o.accountFile = v;
    } else if (a == "--exit-in-world") {
      const char* v = value("--exit-in-world");
      if (!v) return false;
      char* end = nullptr;
      long n = std::strtol(v, &end, 10);
      if (!end || *end || n < 0 || n > 100000000) {
        std::fprintf(stderr, "game: --exit-in-world wants a whole number\n");
        return false;
      }
      o.exitInWorld = static_cast<int>(n);
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--clock-start") {
      const char* v = value("--clock-start");
      if (!v) return false;
      char* end = nullptr;
      const long long n = std::strtoll(v, &end, 10);
      if (!end || *end || n <= 0 || n > 32503680000LL) {
        std::fprintf(stderr, "game: --clock-start wants seconds since 1970\n");
        return false;
      }
      o.clockStart = n;
    } else if (a == "--headless") {
      o.backend = Options::Backend::Headless;
    } else if (a == "--window") {
      o.backend = Options::Backend::Window;
    } else if (a == "--size") {
      const char* v = value("--size");
      if (!v) return false;
      int w = 0, h = 0;
      char tail = 0;
      if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 16384 || h > 16384) {
        std::fprintf(stderr, "game: --size wants WIDTHxHEIGHT, such as 1280x720\n");
        return false;
      }
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      o.screenshot = v;
    } else if (a == "--scenario") {
      const char* v = value("--scenario");
      if (!v) return false;
      o.scenario = v;
    } else if (a == "--test-city") {
      o.testCity = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--dev-folder") {
      const char* v = value("--dev-folder");
      if (!v) return false;
      o.devFolder = v;
    } else if (a == "--help" || a == "-h") {
      Usage();
      std::exit(0);
    } else {
      std::fprintf(stderr, "game: unknown argument %s\n", argv[i]);
      Usage();
      return false;
    }
  }
  if (o.persistent.empty()) o.persistent = DefaultPersistent();
  // Folders are read through file URLs, which name paths from the root.
  std::error_code ec;
  o.data = std::filesystem::absolute(o.data, ec).lexically_normal();
  o.persistent = std::filesystem::absolute(o.persistent, ec).lexically_normal();
  if (!o.devFolder.empty()) o.devFolder = std::filesystem::absolute(o.devFolder, ec).lexically_normal();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) return 2;

  std::error_code ec;
  std::filesystem::create_directories(opt.persistent, ec);
  if (ec) {
    std::fprintf(stderr, "game: cannot create %s: %s\n", opt.persistent.string().c_str(), ec.message().c_str());
    return 1;
  }

  // Screenshots and dumps may make folders only in the working folder and the
  // folders this run was given.
  engine::OutputFile::AddRoot(opt.persistent);
  if (!opt.scenario.empty()) engine::OutputFile::AddRoot(std::filesystem::absolute(opt.scenario, ec).parent_path());

  engine::HeadlessConfig config;
  config.persistentFolder = opt.persistent;
  config.wallClockStartMs = opt.clockStart * 1000;
  config.packagedFolder = opt.data / "StreamingAssets";
  if (opt.sizeGiven) {
    // Headless draws and hit-tests the screen the scenario's points were taken on.
    config.screenWidth = opt.width;
    config.screenHeight = opt.height;
  }
  config.resourcesPath = opt.data / "Resources";
  config.sceneFolder = opt.data / "Scenes";
  // "dump state city FILE": the city's item registries.
  engine::HookToken cityDump = engine::Scenario::RegisterStateDump("city", [] {
    return CitySceneManager::Instance ? CitySceneManager::Instance->DumpRegistries() : std::string("null");
  });
  // "dump state selection FILE": the lifted item's grid and its buttons on screen.
  engine::HookToken selectionDump = engine::Scenario::RegisterStateDump("selection", [] { return BaseItemSelectionUIScript::DumpShown(); });
  // "dump state tasks FILE": the task list, its tip, the dialog and the chains; "guide": the arrow and the tutorial tips.
  engine::HookToken tasksDump = engine::Scenario::RegisterStateDump("tasks", [] {
    return UITaskControl::HasInstance() ? UITaskControl::Instance().DumpShown() : std::string("null");
  });
  // "dump state login|anti|setting FILE": the account screens as shown.
  engine::HookToken loginDump = engine::Scenario::RegisterStateDump("login", [] { return UILogin::Instance().DumpShown(); });
  engine::HookToken antiDump =
      engine::Scenario::RegisterStateDump("anti", [] { return UIAntiAddictionSystem::Instance().DumpShown(); });
  engine::HookToken settingDump =
      engine::Scenario::RegisterStateDump("setting", [] { return UISettingControl::Instance().DumpShown(); });
  engine::HookToken guideDump = engine::Scenario::RegisterStateDump("guide", [] {
    return UIGuide::HasInstance() ? UIGuide::Instance().DumpShown() : std::string("null");
  });
  // "until state game /state STATE_WORLD": the game's phase, for scenarios that wait for the world.
  engine::HookToken gameDump = engine::Scenario::RegisterStateDump("game", [] {
    const ZVK::StateDefine now = ZVK::StateManager::Instance().GetStateType();
    return "{\"state\": \"" + ZVK::StateDefineName(now) + "\"}";
  });
  // "social": the friends, chat and profile screens.
  engine::HookToken socialDump = engine::Scenario::RegisterStateDump("social", [] { return social::DumpState(); });
  const std::vector<engine::HookToken> playDumps = RegisterPlayDumps();
  const ScenarioQueries scenarioQueries;
  std::optional<engine::Scenario> scenario;
  if (!opt.scenario.empty()) {
    std::string error;
    scenario = engine::Scenario::Load(opt.scenario, &error);
    if (!scenario) {
      std::fprintf(stderr, "game: %s\n", error.c_str());
      return 2;
    }
  }

  engine::HeadlessBackend backend;
  backend.Init(config);
  // "command clock S": a scenario moves the game's clock to local time S
  // (seconds since 1970), to stand at a known moment of a wall-clock cycle.
  engine::HookToken clockCommand =
      engine::Scenario::RegisterCommand("clock", [&backend](const std::vector<std::string>& args) {
        if (args.size() != 1) return false;
        char* end = nullptr;
        const long long s = std::strtoll(args[0].c_str(), &end, 10);
        if (!end || *end || s <= 0 || s > 32503680000LL) return false;
        return backend.SetClock(static_cast<std::int64_t>(s) * 1000);
      });
#ifdef GAME_HAS_WINDOW
  engine::DesktopWindow window;
  if (WantsWindow(opt)) {
    engine::WindowConfig wc;
    wc.title = "城市农场";
    wc.width = opt.width;
    wc.height = opt.height;
    if (window.Open(wc))
      std::printf("window %dx%d\n", window.drawableWidth(), window.drawableHeight());
    else
      std::fprintf(stderr, "game: no window (%s); running headless\n", window.error().c_str());
  }
#else
  if (WantsWindow(opt)) std::fprintf(stderr, "game: built without the window backend; running headless\n");
#endif
#ifdef GAME_HAS_WINDOW
  const bool windowed = window.isOpen();
#else
  const bool windowed = false;
#endif
  // Headless, nothing shows a frame: the draw list is built only for a screenshot or a pick.
  if (!windowed) engine::RenderSystem::SetBuildEveryFrame(false);
#ifdef GAME_HAS_AUDIO
  // The window plays sound; without a device it stays silent and runs on.
  if (windowed) engine::AudioEngine::Install(engine::LoadDesktopAudioEngine());
#endif
  // A window resizes itself (its events then set the screen); headless the screen is set at once.
  engine::Scenario::ResizeFn resize;
#ifdef GAME_HAS_WINDOW
  if (windowed) resize = [&](int w, int h) { window.SetSize(w, h); };
#endif
  const engine::Scenario::ScreenshotFn screenshot = [&](const std::filesystem::path& file) {
#ifdef GAME_HAS_WINDOW
    if (windowed) return window.Screenshot(file);
#endif
    // Headless: the last frame's draw list drawn on the CPU.
    return engine::WriteDrawListPng(engine::RenderSystem::LastFrame(), engine::Screen::width(),
                                    engine::Screen::height(), file);
  };
  engine::SceneManager::SetSceneFolder(config.sceneFolder);
  engine::SceneManager::SetBuildScenes({"Start", "Main", "Logo", "Login", "World", "TestCity"});
  RegisterGameComponents();
  InstallGameServices();
  const GameHooks hooks;
  if (!opt.tlsCa.empty()) {
    GameServerEndpoint e = opt.server ? *opt.server : GameServerEndpoint{};
    e.tls = true;
    e.caFile = opt.tlsCa;
    opt.server = e;
  }
  engine::DeveloperGate::Set(opt.developer || engine::DeveloperGate::ReadSetting(opt.persistent));
  engine::DeveloperGate::SetFolder(opt.devFolder);
  if (engine::DeveloperGate::IsOn()) std::printf("developer tools on\n");
  const DevTools devTools;
  const TestCity testCityTool;
  GameServerEndpoint::SetOverride(opt.server);
  std::optional<DevAccount> account;
  // Without a development account the player logs in through the account screen.
  const std::optional<std::filesystem::path> accountFile =
      DevAccount::FileToUse(opt.accountFile, opt.persistent, engine::DeveloperGate::IsOn());
  if (!accountFile) return 2;
  opt.accountFile = *accountFile;
  if (!opt.accountFile.empty()) {
    account = DevAccount::Load(opt.accountFile);
    if (!account) return 1;
    std::printf("development account %s (from %s)\n", account->account.c_str(), opt.accountFile.string().c_str());
  } else {
    std::printf("no development account: the account screen logs in\n");
  }
  // Headless runs keep the saved password in memory only.
  if (!windowed) UserData::SetCredentialStore(std::make_shared<MemoryCredentialStore>());
  HeadlessPlayer player(account);

  // Listeners run last-added first, and a step that a step starts at once
  // runs inside it. The printer is added again after every frame, so it stays
  // ahead of the login state's own listener and steps print in their order.
  auto& bus = ZVK::EventManager::Instance();
  const auto printSteps = ZVK::EventManager::EventDelegate::Keyed(&bus, 1, [](const ZVK::EventArgs& args) {
    if (const int* step = ZVK::EventArg<int>(args, 0)) std::printf("login step %d\n", *step);
    std::fflush(stdout);
  });
  bus.AddEventListener(EventDefine::LOGIN_STATE, printSteps);

  if (opt.testCity) {
    if (!TestCity::Start()) return 2;
  } else {
    engine::SceneManager::LoadScene("Start");
  }

  ZVK::StateDefine shown = ZVK::STATE_NONE;
  int worldFrames = 0;
  int exitCode = 0;
  const auto started = std::chrono::steady_clock::now();
  auto lastFrame = started;
  // A scenario decides the length of its run unless --frames says otherwise.
  const int frameLimit = scenario && !opt.framesGiven ? 100000000 : opt.frames;
  for (int frame = 0; frame < frameLimit && !backend.QuitRequested(); ++frame) {
#ifdef GAME_HAS_WINDOW
    if (windowed && !window.PumpEvents()) break;
#endif
    if (scenario) {
      const auto status = scenario->BeforeFrame(backend.ElapsedMs(), screenshot, resize);
      if (status == engine::Scenario::Status::Failed) {
        std::fprintf(stderr, "game: %s\n", scenario->error().c_str());
        exitCode = 3;
        break;
      }
      if (status == engine::Scenario::Status::Done) break;
    }
    if (!opt.fast) {
      // The server answers in real time: frames keep its pace.
      std::this_thread::sleep_until(started + std::chrono::microseconds(static_cast<long long>(frame * opt.frameMs * 1000)));
    }
    // A window plays in real time (a slow frame moves the game on by what it took, up
    // to a tenth of a second); scenarios and headless runs keep the simulated step.
    float frameMs = opt.frameMs;
    const auto tick = std::chrono::steady_clock::now();
    if (windowed && !scenario && !opt.fast && frame > 0)
      frameMs = std::clamp(std::chrono::duration<float, std::milli>(tick - lastFrame).count(), 1.0f, 100.0f);
    lastFrame = tick;
    backend.Frame(frameMs);
#ifdef GAME_HAS_WINDOW
    if (windowed) window.Present();
#endif
    player.Frame();
    bus.RemoveEventListener(EventDefine::LOGIN_STATE, printSteps);
    bus.AddEventListener(EventDefine::LOGIN_STATE, printSteps);
    ZVK::StateDefine now = ZVK::StateManager::Instance().GetStateType();
    if (now != shown && now != ZVK::STATE_NONE) {
      std::printf("state %s (scene %s)\n", ZVK::StateDefineName(now).c_str(),
                  ZVK::StateManager::Instance().GetSceneName(now).c_str());
      std::fflush(stdout);
    }
    if (now != ZVK::STATE_NONE) shown = now;
    if (now == ZVK::STATE_WORLD && opt.exitInWorld >= 0 && ++worldFrames > opt.exitInWorld) break;
  }
  // A bound (--frames, --exit-in-world, the window closed) that ends the run with steps undone fails it.
  if (scenario && exitCode == 0 && !scenario->Finished()) {
    std::fprintf(stderr, "game: %s\n", scenario->Unfinished().c_str());
    exitCode = 3;
  }
  if (!opt.screenshot.empty()) {
    if (!screenshot(opt.screenshot)) {
      std::fprintf(stderr, "game: cannot write the screenshot %s\n", opt.screenshot.string().c_str());
      if (exitCode == 0) exitCode = 3;
    } else {
      std::printf("screenshot %s\n", opt.screenshot.string().c_str());
    }
  }
  // Quit while connected, so what the quit saves (play time, the last changes)
  // goes out with what the last frames queued before the connection closes.
  backend.SendQuit();
  NetManager& net = NetManager::Instance();
  net.Close();
  for (int i = 0; i < 200 && net.IsConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  net.Shutdown();
  engine::AudioEngine::Install(nullptr);
#ifdef GAME_HAS_WINDOW
  window.Close();
#endif
  backend.Shutdown();
  return exitCode;
}
