/*
 * Fills the engine's component registry with the game's types, each under a text name by which
 * scenes and templates ask for it. Part of the work goes to the subsystems' own register
 * functions, and the rest is done here one type at a time. All of it has to run before a scene
 * that uses one of these names is loaded.
 */
#include "app/GameComponents.h"

#include "app/AccountHooks.h"

#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "quests/lucky/LuckyOfferItem.h"
#include "city/scene/SceneContainers.h"
#include "engine/scene/ComponentRegistry.h"
#include "mapitems/Register.h"
#include "screens/trade/TradeBoards.h"
#include "framework/states/AppManager.h"
#include "login/Login.h"
#include "login/NetManagerMono.h"
#include "platform/audio/AkGameObj.h"
#include "platform/audio/SoundManager.h"
#include "screens/social/SocialScreens.h"
#include "engine/widgets/Widgets.h"
#include "ui/manager/FollowDragPos.h"
#include "ui/adapt/UIScreenAdaptive.h"
#include "ui/core/ButtonExtension.h"
#include "ui/core/EventUtil.h"
#include "ui/core/UIRendererOrder.h"
#include "ui/core/X2InputField.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/tween/UITweens.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/ScrollViewDataSource.h"

void RegisterGameComponents() {
  ZVK::RegisterStateComponents();
  RegisterCitySceneComponents();
  RegisterMapItemComponents();
  social::RegisterComponents();
  // Registered only while the name is still free, so an earlier registration of GroundManager
  // stays in force. The direct calls below make no such check.
  if (!engine::ComponentRegistry::IsRegistered("GroundManager"))
    engine::ComponentRegistry::Register<GroundManager>("GroundManager");
  // The text is what the files refer to, not the C++ class name. When a class is renamed its text
  // has to stay, or files holding the old name no longer find the type.
  engine::ComponentRegistry::Register<CameraManager>("CameraManager");
  engine::ComponentRegistry::Register<AkGameObj>("AkGameObj");
  engine::ComponentRegistry::Register<UIButtonSound>("UIButtonSound");
  engine::ComponentRegistry::Register<LuckyOfferItem>("LuckyOfferItem");
  // A nested class goes in under its short name, without the namespace or the outer class.
  engine::ComponentRegistry::Register<ZVK::SoundManager::SoundLoopController>("SoundLoopController");
  engine::ComponentRegistry::Register<NetManagerMono>("NetManagerMono");
  engine::ComponentRegistry::Register<Login>("Login");
  engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
  engine::ComponentRegistry::Register<UIRoot>("UIRoot");
  engine::RegisterWidgetTypes();
  engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
  engine::ComponentRegistry::Register<UIEventListener>("UIEventListener");
  engine::ComponentRegistry::Register<PointerListener>("PointerListener");
  engine::ComponentRegistry::Register<X2InputField>("X2InputField");
  engine::ComponentRegistry::Register<ScrollViewDataItem>("ScrollViewDataItem");
  engine::ComponentRegistry::Register<UIScreenAdaptive>("UIScreenAdaptive");
  engine::ComponentRegistry::Register<UIScreenAdaptiveExcept>("UIScreenAdaptiveExcept");
  engine::ComponentRegistry::Register<UIBgAdaptive>("UIBgAdaptive");
  engine::ComponentRegistry::Register<UICanvasSorder>("UICanvasSorder");
  engine::ComponentRegistry::Register<UIChangeRenderQueue>("UIChangeRenderQueue");
  engine::ComponentRegistry::Register<UIRendererOrder>("UIRendererOrder");
  engine::ComponentRegistry::Register<FollowDragPos>("FollowDragPos");
  RegisterRewardIconComponents();
  TradeBoards::RegisterComponents();
  TweenAni::RegisterTweenComponents();
  // Covers the account windows' components only; the account screens themselves are registered by
  // InstallAccountHooks.
  RegisterAccountComponents();
}
