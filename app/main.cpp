// The game. main reads as the boot's steps, each a small function below:
// the options, the folders, the state dumps and the scenario, the engine and
// the display (a window when there is a display or SDL's offscreen driver,
// else headless), the game's registrations and hooks, the server, the
// developer gate, the development account (see HeadlessPlayer), the first
// scene, the frame loop, the screenshot and the quit. It prints every
// application state it enters and every login step, and stops after a bounded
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
#include "app/GameDisplay.h"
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

// ---- the boot's steps, in the order main takes them ----

// The persistent folder exists; screenshots and dumps may make folders only in
// it, the working folder and the scenario's folder.
bool PrepareFolders(const Options& o) {
  std::error_code ec;
  std::filesystem::create_directories(o.persistent, ec);
  if (ec) {
    std::fprintf(stderr, "game: cannot create %s: %s\n", o.persistent.string().c_str(), ec.message().c_str());
    return false;
  }
  engine::OutputFile::AddRoot(o.persistent);
  if (!o.scenario.empty()) engine::OutputFile::AddRoot(std::filesystem::absolute(o.scenario, ec).parent_path());
  return true;
}

engine::HeadlessConfig BackendConfig(const Options& o) {
  engine::HeadlessConfig config;
  config.persistentFolder = o.persistent;
  config.wallClockStartMs = o.clockStart * 1000;
  config.packagedFolder = o.data / "StreamingAssets";
  if (o.sizeGiven) {
    // Headless draws and hit-tests the screen the scenario's points were taken on.
    config.screenWidth = o.width;
    config.screenHeight = o.height;
  }
  config.resourcesPath = o.data / "Resources";
  config.sceneFolder = o.data / "Scenes";
  return config;
}

// What scenarios read with "dump state NAME FILE".
std::vector<engine::HookToken> RegisterStateDumps() {
  std::vector<engine::HookToken> dumps = RegisterPlayDumps();
  // "city": the city's item registries.
  dumps.push_back(engine::Scenario::RegisterStateDump("city", [] {
    return CitySceneManager::Instance ? CitySceneManager::Instance->DumpRegistries() : std::string("null");
  }));
  // "selection": the lifted item's grid and its buttons on screen.
  dumps.push_back(engine::Scenario::RegisterStateDump("selection", [] { return BaseItemSelectionUIScript::DumpShown(); }));
  // "tasks": the task list, its tip, the dialog and the chains; "guide": the arrow and the tutorial tips.
  dumps.push_back(engine::Scenario::RegisterStateDump("tasks", [] {
    return UITaskControl::HasInstance() ? UITaskControl::Instance().DumpShown() : std::string("null");
  }));
  dumps.push_back(engine::Scenario::RegisterStateDump("guide", [] {
    return UIGuide::HasInstance() ? UIGuide::Instance().DumpShown() : std::string("null");
  }));
  // "login", "anti", "setting": the account screens as shown.
  dumps.push_back(engine::Scenario::RegisterStateDump("login", [] { return UILogin::Instance().DumpShown(); }));
  dumps.push_back(engine::Scenario::RegisterStateDump("anti", [] { return UIAntiAddictionSystem::Instance().DumpShown(); }));
  dumps.push_back(engine::Scenario::RegisterStateDump("setting", [] { return UISettingControl::Instance().DumpShown(); }));
  // "game": the game's phase, for scenarios that wait for the world ("until state game /state STATE_WORLD").
  dumps.push_back(engine::Scenario::RegisterStateDump("game", [] {
    const ZVK::StateDefine now = ZVK::StateManager::Instance().GetStateType();
    return "{\"state\": \"" + ZVK::StateDefineName(now) + "\"}";
  }));
  // "social": the friends, chat and profile screens.
  dumps.push_back(engine::Scenario::RegisterStateDump("social", [] { return social::DumpState(); }));
  return dumps;
}

// The scenario file's steps, when one was given; false when it does not read.
bool LoadScenario(const Options& o, std::optional<engine::Scenario>& scenario) {
  if (o.scenario.empty()) return true;
  std::string error;
  scenario = engine::Scenario::Load(o.scenario, &error);
  if (!scenario) std::fprintf(stderr, "game: %s\n", error.c_str());
  return scenario.has_value();
}

// "command clock S": a scenario moves the game's clock to local time S
// (seconds since 1970), to stand at a known moment of a wall-clock cycle.
engine::HookToken RegisterClockCommand(engine::HeadlessBackend& backend) {
  return engine::Scenario::RegisterCommand("clock", [&backend](const std::vector<std::string>& args) {
    if (args.size() != 1) return false;
    char* end = nullptr;
    const long long s = std::strtoll(args[0].c_str(), &end, 10);
    if (!end || *end || s <= 0 || s > 32503680000LL) return false;
    return backend.SetClock(static_cast<std::int64_t>(s) * 1000);
  });
}

// The scenes, the components their files name and the services the game's
// layers ask of the engine and of each other.
void RegisterTheGame(const std::filesystem::path& sceneFolder) {
  engine::SceneManager::SetSceneFolder(sceneFolder);
  engine::SceneManager::SetBuildScenes({"Start", "Main", "Logo", "Login", "World", "TestCity"});
  RegisterGameComponents();
  InstallGameServices();
}

// The server the login connects to: --server, with --tls-ca over TLS.
void ChooseServer(const Options& o) {
  std::optional<GameServerEndpoint> server = o.server;
  if (!o.tlsCa.empty()) {
    GameServerEndpoint e = server ? *server : GameServerEndpoint{};
    e.tls = true;
    e.caFile = o.tlsCa;
    server = e;
  }
  GameServerEndpoint::SetOverride(server);
}

void OpenDeveloperGate(const Options& o) {
  engine::DeveloperGate::Set(o.developer || engine::DeveloperGate::ReadSetting(o.persistent));
  engine::DeveloperGate::SetFolder(o.devFolder);
  if (engine::DeveloperGate::IsOn()) std::printf("developer tools on\n");
}

// The development account the stand-in player logs in with, only behind the
// developer gate: the file given with --account-file, else
// PERSISTENT/dev-account.json when there is one (see DevAccount::FileToUse).
// Without one the player logs in through the account screen. 0 when the run
// may go on; else its exit code (2: a file given without the gate, 1: the
// file does not read).
int ChooseDevelopmentAccount(const Options& o, std::optional<DevAccount>& account) {
  const std::optional<std::filesystem::path> file =
      DevAccount::FileToUse(o.accountFile, o.persistent, engine::DeveloperGate::IsOn());
  if (!file) return 2;
  if (file->empty()) {
    std::printf("no development account: the account screen logs in\n");
    return 0;
  }
  account = DevAccount::Load(*file);
  if (!account) return 1;
  std::printf("development account %s (from %s)\n", account->account.c_str(), file->string().c_str());
  return 0;
}

// Prints every login step as it starts. Listeners run last-added first, and a
// step that a step starts at once runs inside it: the printer is added again
// after every frame, so it stays ahead of the login state's own listener and
// steps print in their order.
class LoginStepPrinter {
 public:
  LoginStepPrinter() { bus().AddEventListener(EventDefine::LOGIN_STATE, delegate_); }
  ~LoginStepPrinter() { bus().RemoveEventListener(EventDefine::LOGIN_STATE, delegate_); }
  LoginStepPrinter(const LoginStepPrinter&) = delete;
  LoginStepPrinter& operator=(const LoginStepPrinter&) = delete;
  void StayAhead() {
    bus().RemoveEventListener(EventDefine::LOGIN_STATE, delegate_);
    bus().AddEventListener(EventDefine::LOGIN_STATE, delegate_);
  }

 private:
  static ZVK::EventManager& bus() { return ZVK::EventManager::Instance(); }
  const ZVK::EventManager::EventDelegate delegate_ =
      ZVK::EventManager::EventDelegate::Keyed(this, 1, [](const ZVK::EventArgs& args) {
        if (const int* step = ZVK::EventArg<int>(args, 0)) std::printf("login step %d\n", *step);
        std::fflush(stdout);
      });
};

// The first scene: "Start" and the login road, or the developer's test city.
bool Boot(const Options& o) {
  if (o.testCity) return TestCity::Start();
  engine::SceneManager::LoadScene("Start");
  return true;
}

// Prints each application state the game enters.
class StatePrinter {
 public:
  // The state now, printed when it is new.
  ZVK::StateDefine Frame() {
    const ZVK::StateDefine now = ZVK::StateManager::Instance().GetStateType();
    if (now != shown_ && now != ZVK::STATE_NONE) {
      std::printf("state %s (scene %s)\n", ZVK::StateDefineName(now).c_str(),
                  ZVK::StateManager::Instance().GetSceneName(now).c_str());
      std::fflush(stdout);
      shown_ = now;
    }
    return now;
  }

 private:
  ZVK::StateDefine shown_ = ZVK::STATE_NONE;
};

// The frame loop, until the frame limit, the game's quit, the window's close,
// the scenario's end or the frames asked for in the world. The exit code: 3
// when the scenario failed.
int RunFrames(const Options& o, engine::HeadlessBackend& backend, GameDisplay& display,
              std::optional<engine::Scenario>& scenario, HeadlessPlayer& player, LoginStepPrinter& steps) {
  const engine::Scenario::ScreenshotFn screenshot = display.Screenshot();
  const engine::Scenario::ResizeFn resize = display.Resize();
  StatePrinter states;
  int worldFrames = 0;
  const auto started = std::chrono::steady_clock::now();
  auto lastFrame = started;
  // A scenario decides the length of its run unless --frames says otherwise.
  const int frameLimit = scenario && !o.framesGiven ? 100000000 : o.frames;
  for (int frame = 0; frame < frameLimit && !backend.QuitRequested(); ++frame) {
    if (!display.PumpEvents()) break;
    if (scenario) {
      const auto status = scenario->BeforeFrame(backend.ElapsedMs(), screenshot, resize);
      if (status == engine::Scenario::Status::Failed) {
        std::fprintf(stderr, "game: %s\n", scenario->error().c_str());
        return 3;
      }
      if (status == engine::Scenario::Status::Done) break;
    }
    if (!o.fast) {
      // The server answers in real time: frames keep its pace.
      std::this_thread::sleep_until(started + std::chrono::microseconds(static_cast<long long>(frame * o.frameMs * 1000)));
    }
    // A window plays in real time (a slow frame moves the game on by what it took, up
    // to a tenth of a second); scenarios and headless runs keep the simulated step.
    float frameMs = o.frameMs;
    const auto tick = std::chrono::steady_clock::now();
    if (display.windowed() && !scenario && !o.fast && frame > 0)
      frameMs = std::clamp(std::chrono::duration<float, std::milli>(tick - lastFrame).count(), 1.0f, 100.0f);
    lastFrame = tick;
    backend.Frame(frameMs);
    display.Present();
    player.Frame();
    steps.StayAhead();
    if (states.Frame() == ZVK::STATE_WORLD && o.exitInWorld >= 0 && ++worldFrames > o.exitInWorld) break;
  }
  // A bound (--frames, --exit-in-world, the window closed) that ends the run with steps undone fails it;
  // the game quitting in the scenario's closing pause is the end the scenario waited for.
  if (scenario && !scenario->Finished() && !(backend.QuitRequested() && scenario->OnlyAPauseLeft())) {
    std::fprintf(stderr, "game: %s\n", scenario->Unfinished().c_str());
    return 3;
  }
  return 0;
}

// --screenshot: the last frame as PNG. 3 when it cannot be written.
int WriteScreenshot(const Options& o, GameDisplay& display, int exitCode) {
  if (o.screenshot.empty()) return exitCode;
  if (!display.Screenshot()(o.screenshot)) {
    std::fprintf(stderr, "game: cannot write the screenshot %s\n", o.screenshot.string().c_str());
    return exitCode == 0 ? 3 : exitCode;
  }
  std::printf("screenshot %s\n", o.screenshot.string().c_str());
  return exitCode;
}

// Quit while connected, so what the quit saves (play time, the last changes)
// goes out with what the last frames queued before the connection closes.
void Quit(engine::HeadlessBackend& backend) {
  backend.SendQuit();
  NetManager& net = NetManager::Instance();
  net.Close();
  for (int i = 0; i < 200 && net.IsConnected(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  net.Shutdown();
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  if (!Parse(argc, argv, opt)) return 2;
  if (!PrepareFolders(opt)) return 1;
  const engine::HeadlessConfig config = BackendConfig(opt);
  const std::vector<engine::HookToken> dumps = RegisterStateDumps();
  const ScenarioQueries scenarioQueries;  // what "tap object", "tap item" and "until still" ask
  std::optional<engine::Scenario> scenario;
  if (!LoadScenario(opt, scenario)) return 2;

  engine::HeadlessBackend backend;
  backend.Init(config);
  const engine::HookToken clockCommand = RegisterClockCommand(backend);
  GameDisplay display(WantsWindow(opt), opt.width, opt.height);
  RegisterTheGame(config.sceneFolder);
  const GameHooks hooks;  // the higher layers' answers to the lower layers' hooks
  ChooseServer(opt);
  OpenDeveloperGate(opt);
  const DevTools devTools;
  const TestCity testCityTool;
  std::optional<DevAccount> account;
  if (const int refused = ChooseDevelopmentAccount(opt, account)) return refused;
  // Headless runs keep the saved password in memory only.
  if (!display.windowed()) UserData::SetCredentialStore(std::make_shared<MemoryCredentialStore>());
  HeadlessPlayer player(account);
  LoginStepPrinter steps;

  if (!Boot(opt)) return 2;
  int exitCode = RunFrames(opt, backend, display, scenario, player, steps);
  exitCode = WriteScreenshot(opt, display, exitCode);
  Quit(backend);
  display.Close();
  backend.Shutdown();
  return exitCode;
}
