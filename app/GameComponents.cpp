#include "app/GameComponents.h"

#include "city/camera/CameraManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/states/AppManager.h"
#include "net/login/Login.h"
#include "net/login/NetManagerMono.h"
#include "platform/audio/AkGameObj.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

void RegisterGameComponents() {
  ZVK::RegisterStateComponents();
  engine::ComponentRegistry::Register<CitySceneManager>("CitySceneManager");
  engine::ComponentRegistry::Register<CameraManager>("CameraManager");
  engine::ComponentRegistry::Register<AkGameObj>("AkGameObj");
  engine::ComponentRegistry::Register<NetManagerMono>("NetManagerMono");
  engine::ComponentRegistry::Register<Login>("Login");
  engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
  engine::ComponentRegistry::Register<UIRoot>("UIRoot");
  UITipSimple::RegisterScreen();
}
