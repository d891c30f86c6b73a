/*
 * Supplies the integer keys that EventManager uses to pick a listener list and hands on to its
 * event receiver. Only the value counts at run time: two names with one value are one event, and
 * renaming a constant changes nothing for listeners. EventManager takes a plain int, so the
 * compiler does not check that an id comes from here, nor that the arguments sent with it suit its
 * listeners.
 */
#pragma once
// Event ids of the whole game. Every subsystem cites them by number, so a value
// never changes once it is in use. Two values carry two names each
// (1400003, 2100003).

class EventDefine {
 public:
  // Boot and login
  static constexpr int GestureInputEnable = 5;
  static constexpr int LOGIN_STATE = 50;
  static constexpr int LoadingProgressText = 99;
  static constexpr int LoadingProgress = 100;

  // Platform login SDK
  static constexpr int YARVSDK_LOGIN_SUCCESS = 1100;
  // In this group each success id is even and its failure id is the next odd number: 1100 and
  // 1101, 1102 and 1103, 1104 and 1105.
  static constexpr int YARVSDK_LOGIN_FAIL = 1101;
  static constexpr int YARVSDK_BIND_SUCCESS = 1102;
  static constexpr int YARVSDK_BIND_FAIL = 1103;
  static constexpr int YARVSDK_SWITCH_SUCCESS = 1104;
  static constexpr int YARVSDK_SWITCH_FAIL = 1105;

  // Map and camera
  static constexpr int ClearCurMap = 1000;
  // The groups are not in numeric order: 1000 to 1003 stand after the SDK's 1100 to 1105. Search
  // the whole class before taking a new number.
  static constexpr int CameraZoom = 1001;
  static constexpr int EditorMode = 1002;
  static constexpr int ShowOnlyLayer = 1003;

  // Selected map item
  static constexpr int CurProductorUpdate = 2001;
  static constexpr int CurBuildUpdate = 2002;
  static constexpr int CurFarmlandUpdate = 2003;
  static constexpr int CurCanteenUpdate = 2004;
  static constexpr int CurTradeUpdate = 2005;
  static constexpr int CurAltarUpdate = 2006;
  static constexpr int CurSelectUI = 2010;
  // The first five UIAction ids are their Update id plus 10, as 2001 and 2011. The pattern ends
  // there: 2006 is CurAltarUpdate, but 2016 is CurResourceUIAction and the altar's is 2017. Use
  // the names, not arithmetic.
  static constexpr int CurProductorUIAction = 2011;
  static constexpr int CurBuildUIAction = 2012;
  static constexpr int CurFarmlandUIAction = 2013;
  static constexpr int CurCanteenUIAction = 2014;
  static constexpr int CurTradeUIAction = 2015;
  static constexpr int CurResourceUIAction = 2016;
  static constexpr int CurAltarUIAction = 2017;
  static constexpr int CurAnimalUIAction = 2018;
  static constexpr int CurFogUpdate = 2600;

  // Player values and guidance
  static constexpr int RefreshVolumeMax = 3000;
  static constexpr int RefreshCollectTask = 3001;
  static constexpr int MoveToTargetItem = 3002;
  static constexpr int RefreshPowerMax = 3003;
  static constexpr int ReturnMoveToTargetItem = 3004;
  static constexpr int OnClickTutorilItem = 3005;
  static constexpr int Block = 4001;
  static constexpr int BlockBroadcast = 4002;
  static constexpr int AreaUnLock = 5001;

  // Reward fly-out
  static constexpr int RewardRemoveIconInList = 100001;
  static constexpr int RewardGetFlyIconTargetPos = 100003;
  static constexpr int RewardFlyIconTypeOne = 100004;
  static constexpr int RewardFlyIconTypeTwo = 100005;

  // Account
  static constexpr int LoginRegister = 150000;

  // Main screen
  static constexpr int MenuDoSliderEffect = 200001;
  static constexpr int MenuDoIconShakeEffect = 200002;
  static constexpr int MenuHidePartUI = 200003;
  static constexpr int MenuFlyIconTargetPos = 200004;
  static constexpr int MenuRefreshInfo = 200005;
  static constexpr int MenuStoreBoxVolumeTip = 200006;
  static constexpr int LevelUp = 200007;
  // Numeric order says nothing about the order of events; listeners run when an id is notified,
  // whatever its value.
  static constexpr int PreLevelUp = 200008;
  static constexpr int MenuHideTopUI = 200009;
  static constexpr int RefreshPlayerName = 200010;
  static constexpr int SetMenuTopDiamondAndEnergyUI = 200011;
  static constexpr int BanAllButton = 200012;
  static constexpr int HideTaskInfoTip = 200013;

  // Blur overlay
  static constexpr int BlurHide = 300001;
  static constexpr int BlurShowTip = 300002;
  static constexpr int ChangeBlurLayer = 300003;
  static constexpr int BlurVFX = 300004;

  // Screens and lists
  static constexpr int OpenStoreBox = 400001;
  static constexpr int OpenShop = 500001;
  static constexpr int ShopUseBuilding = 500002;
  static constexpr int ScrollViewReset = 600001;

  // Trade and altar
  static constexpr int TradeDeleteOrder = 700001;
  static constexpr int TradeQuadInit = 700002;
  static constexpr int TradeShow = 700003;
  static constexpr int AltarShow = 700004;
  // The hide ids lie two above their show ids: 700003 and 700005 for trade, 700004 and 700006 for
  // the altar.
  static constexpr int HideTrade = 700005;
  static constexpr int HideAltar = 700006;

  // Screen
  static constexpr int ScreenRotate = 800001;
  static constexpr int ScrollViewRecovery = 800002;

  // Map list
  static constexpr int MapCardClick = 900001;
  static constexpr int MapIsChanging = 900002;

  // Production and canteen
  static constexpr int ProducterUIRefreshMaking = 1000001;
  static constexpr int CanteenCancelEatFood = 1100001;

  // Tasks
  static constexpr int CheckTask = 1200001;
  static constexpr int TaskStop = 1200002;
  static constexpr int TaskFinished = 1200003;
  static constexpr int TaskSetItemFree = 1200004;
  static constexpr int RerfreshTask = 1200005;
  static constexpr int CheckProcess = 1200006;
  static constexpr int HideUIArrowTip = 1200007;
  static constexpr int StartTask = 1200008;

  // Lottery and 3D models
  static constexpr int LotteryOpen = 1300001;
  static constexpr int UIModelBoxOpen = 1400001;
  static constexpr int UIModelInitLotteryBox = 1400002;
  static constexpr int GetUIRoleModelRT = 1400003;
  // Same value as GetUIRoleModelRT, so listeners of both names share one list and a notification
  // under either reaches them all. The same delegate added under both names is stored once, and
  // RemoveAllEventListener on one name empties the other too. A switch cannot have a case for
  // each.
  static constexpr int CloseUIRoleModelRT = 1400003;

  // Achievements and dialogs
  static constexpr int CheckAchieve = 1500000;
  static constexpr int EnforceCloseDialog = 1500001;

  // Chat and team
  static constexpr int RefreshChatData = 1800001;
  static constexpr int RefreshTeamData = 1900001;
  static constexpr int ChangeTeamIcon = 1900002;

  // Friends
  static constexpr int FriendRefreshList = 2100001;
  static constexpr int FriendRecommondFriendsList = 2100002;
  static constexpr int FriendWaitForCheckFriendsList = 2100003;
  // Shares 2100003 with FriendWaitForCheckFriendsList, so a listener cannot tell from the id which
  // of the two names the sender used.
  static constexpr int FriendBlockFriendsList = 2100003;
  static constexpr int FriendSearchResult = 2100004;

  // Buttons
  static constexpr int ButtonTip = 2300001;
  static constexpr int ButtonBlock = 2300002;
  static constexpr int ButtonColorReset = 2300003;
  static constexpr int ButtonTipReset = 2300004;

  // Player icon
  static constexpr int RefreshPlayerIcon = 2999001;
  // The highest id in the class, well within a 32-bit int.
  static constexpr int ChangePlayerIcon = 2999002;
};
