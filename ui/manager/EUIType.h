/*
 * Gathers the panel ids as plain compile-time ints, so they can be passed wherever an int uiId or
 * type is taken, such as UIWidgetBinds::HasScreen, with no cast. There is no state or behaviour
 * here, only values that have to match the uiType written in each layout.
 */
#pragma once
// UI ids: one id names a panel's template asset, its row of the ui table and
// the screen class its hooks go to.

struct EUIType {
  static constexpr int None = 0;
  // UIBase::InitFullScreenProcess tests for 100001 to 100003 as bare numbers, which are Tips,
  // TwiceConfirm and MessageBox here. Renumbering these three means changing that test too.
  static constexpr int Tips = 100001;
  static constexpr int TwiceConfirm = 100002;
  static constexpr int MessageBox = 100003;
  static constexpr int NetworkWaiting = 100004;
  static constexpr int TransitionsFade = 100005;
  static constexpr int Loading = 100006;
  static constexpr int Login = 100007;
  static constexpr int Logo = 100008;
  static constexpr int Game = 100009;
  static constexpr int SlowMotionMask = 100010;
  // The ids are not contiguous: 100011 is skipped, so don't loop over the range.
  static constexpr int Menu = 100012;
  static constexpr int Shop = 100013;
  static constexpr int StoreBox = 100014;
  static constexpr int UIEffectSystem = 100015;
  static constexpr int UIBlur = 100016;
  static constexpr int MenuTop = 100017;
  static constexpr int Map = 100018;
  static constexpr int UIBuilding = 100019;
  static constexpr int UIManufactory = 100020;
  static constexpr int UIMail = 100021;
  static constexpr int UISetting = 100022;
  static constexpr int UIFarm = 100023;
  static constexpr int UICanteen = 100024;
  static constexpr int UIShipTrade = 100025;
  static constexpr int UIReward = 100026;
  static constexpr int UITip = 100027;
  static constexpr int PlayerInfo = 100028;
  static constexpr int Dialog = 100029;
  static constexpr int UIAltarTrade = 100030;
  static constexpr int UITransition = 100031;
  static constexpr int UITipSimple = 100032;
  static constexpr int UIAntiAddictionSystem = 100033;
  static constexpr int UIPausePanel = 100034;
};
