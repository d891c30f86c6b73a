/*
 * Runs the login as numbered steps that are started by LOGIN_STATE events. DoStart subscribes and
 * sends step 0; State picks the function for each number, and a step either sends the next number
 * itself or leaves that to the service it called. The numbers are not in running order at the end:
 * 9 leads to 18, then 20, then 19, which asks for the world state. Work that can outlast the
 * state, such as the next-frame routine and the restart prompt, checks the event lifetime before
 * touching it.
 */
#include "framework/states/LoginState.h"

#include "assets/core/AssetManager.h"
#include "assets/setup/LoginSteps.h"
#include "tables/CSVManager.h"
#include "engine/device/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/RoutineRunner.h"
#include "framework/states/GameRestart.h"
#include "framework/states/StateManager.h"
#include "framework/states/StateTransform.h"
#include "net/client/NetManager.h"
#include "login/Login.h"
#include "login/NetManagerMono.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

namespace ZVK {

namespace {
constexpr int kNetworkObjectAssetId = 105;
}  // namespace

void LoginState::Progress(int percent) { EventManager::Instance().Notify(EventDefine::LoadingProgress, percent); }

void LoginState::NextStep(int step) { EventManager::Instance().Notify(EventDefine::LOGIN_STATE, step); }

// Builds the delegate afresh for both adding and removing, so the two calls must name the same
// object and method for the removal to match. The lifetime ties the subscription to this state.
EventManager::EventDelegate LoginState::Listener() {
  return EventManager::EventDelegate(this, &LoginState::State).WithLifetime(EventLifetime());
}

void LoginState::DoLevelBefore(StateDefine, const StateParam&) {
  // Stopping comes first, as the event posted next would otherwise be silenced with the rest.
  WAudioManager::Instance().StopAll(false);
  WAudioManager::Instance().PostEvent(false, 100003, false);
}

void LoginState::DoLevelWasLoaded(int level) { StateTransform::CompleteLoadScene(level); }

void LoginState::DoLevelAfter() { StateTransform::NotifyLoadOver(); }

bool LoginState::DoStart(StateDefine) {
  EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE, Listener());
  if (UIManager* ui = UIManager::Instance()) {
    ui->OpenUI(EUIType::Loading);
    ui->OpenUI(EUIType::UITipSimple);
  }
  // Must follow the subscription above; sent earlier, step 0 would find no listener and the login
  // would not begin.
  NextStep(0);
  return true;
}

bool LoginState::DoExit(StateDefine) {
  EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE, Listener());
  return true;
}

// An event without arguments is ignored silently, one whose first argument is not exactly an int
// is logged and dropped, and a number without a case does nothing.
void LoginState::State(const EventArgs& args) {
  if (args.empty()) return;
  const int* step = EventArg<int>(args, 0);
  if (!step) {
    engine::Debug::LogError("LoginState: step argument is not an int");
    return;
  }
  engine::Debug::Log("<color=#ff0000>LoginState State = " + std::to_string(*step) + "</color>");
  switch (*step) {
    case 0: Step0_CopyStreamingAssets(); break;
    case 1: Step1_UpdateCheck(); break;
    case 2: Step2_Connect(); break;
    case 3: Step3_RequestBaseData(); break;
    case 4: Step4_RequestDetailData(); break;
    case 5: Step5_RequestItemData(); break;
    case 6: Step6_RequestTaskData(); break;
    case 7: Step7_RequestSceneData(); break;
    case 8: Step8_RequestDeleteData(); break;
    case 9: Step9_ClearNotice(); break;
    case 18: Step18_InitPlayerData(); break;
    case 19: Step19_WarmUpAndEnterWorld(); break;
    case 20: Step20_AntiAddiction(); break;
    case 99: Step99_RestartPrompt(); break;
    default: break;
  }
}

// The copy reports step 1 when nothing needs copying, 99 after it copied.
void LoginState::Step0_CopyStreamingAssets() { LoginSteps::Step0(); }

// The update check reports step 2, 99, or 1 again on its retry.
void LoginState::Step1_UpdateCheck() { resUpdateMono = LoginSteps::Step1(); }

// The login hub connects; after the player logs in it reports step 3 (9 on a
// first login). A retry after a failed connection reuses the network object.
void LoginState::Step2_Connect() {
  Progress(70);
  // Three cases: an object that already has a Login only reconnects and returns; an object without
  // one falls through to get its components; no object means loading the asset, or creating a bare
  // object if that fails.
  if (networkMono) {
    if (Login* hub = networkMono->Locate<Login>()) {
      hub->Connect();
      return;
    }
  } else {
    networkMono = AssetManager::Instance().LoadAssetAndInstantiate(kNetworkObjectAssetId, false);
    if (!networkMono) {
      engine::Debug::LogError("LoginState: the network object (asset 105) could not be loaded; a bare one connects");
      networkMono = engine::SceneObject::Create("NetManager");
      if (!networkMono) return;
    }
  }
  // Added only when absent, since the loaded asset or an earlier attempt may have brought it.
  if (!networkMono->Locate<NetManagerMono>()) networkMono->AddComponent<NetManagerMono>();
  askedSceneMaps.clear();
  askedDeleteMaps.clear();
  networkMono->AddComponent<Login>();
}

void LoginState::Step3_RequestBaseData() {
  CSVManager::Instance().DoInitSensititeWord();
  if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::UITipSimple);
  Progress(77);
  // Emptied here as well because a reconnect in step 2 returns before its own clearing. A map left
  // over from the earlier attempt would make steps 7 and 8 skip its request.
  askedSceneMaps.clear();
  askedDeleteMaps.clear();
  NetManager::Instance().SendReqBaseData();
}

void LoginState::Step4_RequestDetailData() {
  Progress(79);
  NetManager::Instance().SendReqDetailData();
}

void LoginState::Step5_RequestItemData() {
  Progress(80);
  NetManager::Instance().SendReqItemData();
}

void LoginState::Step6_RequestTaskData() {
  Progress(84);
  NetManager::Instance().SendReqTaskData();
}

void LoginState::Step7_RequestSceneData() {
  Progress(87);
  const int map = UserData::Instance().GetAllActiveMapIdWithSceneData();
  // The insert succeeds only the first time a map comes up. If map 3 is returned, its data is
  // requested and the step ends; if a later run of this step returns 3 again, the insert fails,
  // the error is logged and step 8 follows. A result of 0 or less goes to step 8 directly.
  if (map > 0 && askedSceneMaps.insert(map).second) {
    NetManager::Instance().SendReqSceneData(map);
    return;
  }
  if (map > 0)
    engine::Debug::LogError("LoginState: the scene data of map " + std::to_string(map) +
                            " was asked for already and did not count as received; going on");
  NextStep(8);
}

void LoginState::Step8_RequestDeleteData() {
  Progress(88);
  const int map = UserData::Instance().GetAllActiveMapIdWithDelectData();
  // Same rule as in step 7 but with its own set, so a map already asked for its scene data can
  // still be asked for its delete list.
  if (map > 0 && askedDeleteMaps.insert(map).second) {
    NetManager::Instance().SendReqDeleteData(map);
    return;
  }
  if (map > 0)
    engine::Debug::LogError("LoginState: the delete list of map " + std::to_string(map) +
                            " was asked for already and did not count as received; going on");
  NextStep(9);
}

void LoginState::Step9_ClearNotice() {
  Progress(89);
  UserData::ServiceNotice.clear();
  // Jumps to 18, as State has no cases for 10 to 17.
  NextStep(18);
}

void LoginState::Step18_InitPlayerData() {
  Progress(90);
  // Saved data is loaded before the player data is initialised, and both are done before the gate
  // of step 20 is started.
  SaveTool::Instance().Load();
  UserData::Instance().InitData();
  UserData::Instance().DoInit();
  NextStep(20);
}

// The gate reports step 19 when the player may play.
void LoginState::Step20_AntiAddiction() {
  if (AntiAddictionSystemManager* gate = AntiAddictionSystemManager::Instance())
    gate->DoInit();
  else
    engine::Debug::LogError("LoginState: no anti-addiction gate; the login cannot go on");
}

engine::RoutineHandle LoginState::RunNextFrameOnce(std::function<void()> action) {
  // A per-frame routine that its own first call stops.
  auto handle = std::make_shared<engine::RoutineHandle>();
  *handle = BehaviourExtensions::Frame(RoutineRunner::Instance(), [handle, action = std::move(action)] {
    // Locals: stopping the routine may drop this closure.
    auto run = action;
    // Copied before the action runs, so the stop below still has its handle whatever the action
    // does to other copies, such as clearing frameCor.
    auto self = *handle;
    if (run) run();
    RoutineRunner::Stop(self);
  });
  return *handle;
}

// Shaders are compiled first; the world is requested one frame later.
void LoginState::Step19_WarmUpAndEnterWorld() {
  Progress(94);
  auto variants =
      AssetManager::Instance().LoadAsset<engine::ShaderVariantCollection>("DummyMaterial/ShadersVariants922", ".shadervariants");
  // A collection that failed to load is skipped and the login goes on without the warm-up.
  if (variants && !variants->isWarmedUp()) variants->WarmUp();
  // If step 19 runs twice before the next frame, the earlier routine is stopped and the world is
  // requested once.
  if (frameCor) RoutineRunner::Stop(frameCor);
  // The routine belongs to the global runner and may outlive this state, so the closure tests this
  // weak pointer before it uses any member.
  std::weak_ptr<void> alive = EventLifetime();
  frameCor = RunNextFrameOnce([this, alive] {
    if (alive.expired()) return;
    // A login result still up ("登录成功" after a first login, which never
    // reaches the step that closes it) has nothing left to answer: it must not
    // come back over the town once the screens there move.
    if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::UITipSimple);
    StateTransform::Instance().TransformState(STATE_WORLD, nullptr);
    Progress(100);
    // Forgets the finished routine, so that a later step 19 does not try to stop it.
    frameCor = {};
  });
}

// Guards its callback like step 19, as the prompt may be answered after the state is gone. When
// step 0 reports 99 directly, step 1 may not have run and resUpdateMono can still be empty.
void LoginState::Step99_RestartPrompt() {
  std::weak_ptr<void> alive = EventLifetime();
  LoginSteps::Step99(resUpdateMono, [this, alive] {
    if (!alive.expired()) Destory();
  });
}

// The Update cause makes FullRestart skip the CloseAllUI call that it makes for a lost connection.
void LoginState::Destory() { FullRestart(RestartCause::Update); }

}  // namespace ZVK
