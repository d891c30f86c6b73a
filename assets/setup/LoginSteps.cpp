/*
 * Carries out the asset work of the login steps on the shared asset manager and reports loading
 * progress as events. Step1 hands the update object to the caller, who passes it back to Step99
 * for destruction before the restart prompt appears.
 */
#include "assets/setup/LoginSteps.h"

#include "assets/core/AssetInfo.h"
#include "assets/core/AssetManager.h"
#include "assets/setup/AppInfo.h"
#include "assets/setup/ResUpdate.h"
#include "assets/setup/SettingManager.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/GameSetting.h"
#include "framework/core/TipPrompt.h"

namespace ZVK {

namespace {
constexpr int kUpdateObjectAssetId = 104;
void Progress(int p) { EventManager::Instance().Notify(EventDefine::LoadingProgress, p); }
}  // namespace

void LoginSteps::Step0() {
  Progress(30);
  AssetManager::Instance().CopyStreamingFileToPersistentpath();
}

engine::Ref<engine::SceneObject> LoginSteps::StartUpdateCheck() {
  engine::Ref<engine::SceneObject> go = AssetManager::Instance().LoadAssetAndInstantiate(kUpdateObjectAssetId, true);
  if (!go) {
    engine::Debug::LogError("LoginState: the update object (asset 104) could not be loaded; a bare one runs the check");
    go = engine::SceneObject::Create("ResUpdate");
  }
  if (!go) return {};
  // The loaded object may already carry the component; a second one would run a second check
  // beside the first.
  if (!go->Locate<ResUpdate>()) go->AddComponent<ResUpdate>();
  return go;
}

engine::Ref<engine::SceneObject> LoginSteps::Step1() {
  Progress(50);
  auto go = StartUpdateCheck();
  Progress(50);
  return go;
}

void LoginSteps::Step99(engine::Ref<engine::SceneObject>& resUpdateMono, std::function<void()> restart) {
  if (resUpdateMono) AssetManager::Instance().DestroySceneObject(resUpdateMono);
  // The handle is the caller's own, taken by reference, so clearing it here keeps the caller from
  // holding the destroyed object.
  resUpdateMono = {};
  // Both buttons get the same callback, so cancelling restarts as well.
  TipPrompt::Show({.des = "更新已完成,请重新启动游戏用户端已启用更新内容。",
                   .confirm_btn_des = "确认",
                   .fun = restart,
                   .cancelFun = restart});
}

void LoginSteps::RestartCleanAssets() { AssetManager::Instance().Clean(true); }

void LoginSteps::RestartClearAssetRegistry() { AssetInfo::Clear(); }

}  // namespace ZVK
