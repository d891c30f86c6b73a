// Touching the sample town through the mouse: taps on the ground and on items,
// the long press that lifts an item, pan with its minimum delta and inertia,
// the wheel zoom and its tween back, the opening show and the screen-centre cell.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/EventManager.h"
#include "framework/core/Tips.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/models/ModelItem.h"
#include "tables/CSVEditor.h"
#include "tests/mapitems/CityFixture.h"

using citytest::CityFixture;
using citytest::Rec;

namespace {

// Records the arguments of every dispatch of one event while it lives.
struct Heard {
  // The delegate is bound to this object's address, and the destructor removes it by building an
  // equal one. A Heard must therefore stay where it was made, and it hears only dispatches made
  // after its construction.
  explicit Heard(int id) : id(id) {
    ZVK::EventManager::Instance().AddEventListener(id, ZVK::EventManager::EventDelegate(this, &Heard::On));
  }
  ~Heard() { ZVK::EventManager::Instance().RemoveEventListener(id, ZVK::EventManager::EventDelegate(this, &Heard::On)); }
  void On(const ZVK::EventArgs& a) { got.push_back(a); }
  int id;
  std::vector<ZVK::EventArgs> got;
};

class Touch : public CityFixture {
 protected:
  // The opening show holds the camera until it ends.
  void Load(const std::vector<ItemData>& records, int map = 30001) { LoadTown(records, map); }
  // Press, hold `seconds` in place, release.
  void Click(engine::Vector2 pos, float seconds = 0.016f) {
    Mouse(engine::InputEvent::Kind::MouseMove, pos);
    Mouse(engine::InputEvent::Kind::MouseDown, pos);
    backend.Frame();
    backend.Advance(seconds * 1000);
    Mouse(engine::InputEvent::Kind::MouseUp, pos);
    backend.RunFrames(2);
  }
  // A left drag from `from` by `by` pixels in `steps` frames, then release.
  void DragBy(engine::Vector2 from, engine::Vector2 by, int steps, bool release = true) {
    Mouse(engine::InputEvent::Kind::MouseMove, from);
    Mouse(engine::InputEvent::Kind::MouseDown, from);
    backend.Frame();
    for (int i = 1; i <= steps; ++i) {
      Mouse(engine::InputEvent::Kind::MouseMove, {from.x + by.x * i / steps, from.y + by.y * i / steps});
      backend.Frame();
    }
    if (!release) return;
    Mouse(engine::InputEvent::Kind::MouseUp, {from.x + by.x, from.y + by.y});
    backend.Frame();
  }
  engine::Vector3 CamPos() const { return camera->GetTransform().localPosition(); }
};

TEST_F(Touch, TapOnTheGroundSendsTheNearestCharacterToTheTappedCell) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3)});
  BaseItemScript* lead = ItemAt(100001);
  ASSERT_TRUE(lead && lead->Walker);
  std::vector<int> tips;
  auto tipSpy = ZVK::Tips::show.Install([&](int id, const std::string&) { tips.push_back(id); });
  bool hitItem = true;
  engine::Vector3 tapped;
  // The spy takes the place of the city's handler, so it has to pass the call on; otherwise the
  // tap would be recorded but nobody would walk.
  auto spy = cameraManager->OnTapUpGround.Install([&](engine::Vector3 p, bool isTapItem, bool isLongTap) {
    hitItem = isTapItem;
    tapped = p;
    return city->OnTapUpGround(p, isTapItem, isLongTap);
  });
  // The middle of cell (19, 15) at ground height, so a small error in the ray still falls in the
  // same cell.
  Click(ScreenOf({19.5f, 0, 15.5f}));
  EXPECT_FALSE(hitItem);
  EXPECT_NEAR(tapped.x, 19.5f, 1e-3f);
  EXPECT_NEAR(tapped.z, 15.5f, 1e-3f);
  EXPECT_TRUE(lead->Walker->isWalking);
  ASSERT_FALSE(lead->Walker->_path.nodes.empty());
  EXPECT_EQ(lead->Walker->_path.nodes.back(), (Vec3i{19, 0, 15}));
  // No tip may appear, since a tip would mean the player was told something about an order that
  // simply succeeded.
  EXPECT_TRUE(tips.empty());
}

TEST_F(Touch, TapOnAnItemCallsItsTapAndSendsNobody) {
  UserData::Instance().SetValue(10001, 1, false);
  Load({Rec(100001, 10001, 16, 14, 10, 1, 3), Rec(100003, 5001, 6, 22)});
  BaseItemScript* tapped = nullptr;
  // Must be installed before the click, because the tap is delivered during Click.
  auto hook = BaseItemScript::tapUpHook.Install([&](BaseItemScript& item) { tapped = &item; });
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store);
  Click(ScreenOf(store->GetCenterPosition(false)));
  EXPECT_EQ(tapped, store);
  EXPECT_FALSE(ItemAt(100001)->Walker->isWalking) << "a tap on an item is not a walk order";
}

TEST_F(Touch, HoldingTimesTheShortAndTheLongPress) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  // The store has to be draggable, or the long press cases below would have nothing to offer for
  // lifting.
  ASSERT_TRUE(store && store->GetDragable());
  int longPresses = 0;
  bool shortFlag = false;
  // Returning false refuses the pick-up, so the item stays in place for the next case and the
  // release still counts as a tap.
  auto hook = cameraManager->OnItemLongTapStart.Install([&](engine::SceneObject*, bool) {
    ++longPresses;
    return false;
  });
  auto ground = cameraManager->OnTapUpGround.Install([&](engine::Vector3, bool, bool isLongTap) {
    shortFlag = isLongTap;
    return false;
  });
  struct Case {
    float held;
    int longPresses;
    bool shortFlag;
  };
  // Global rows 52 and 53: 0.05 and 0.4 seconds.
  const Case cases[] = {{0.016f, 0, false}, {0.2f, 0, true}, {0.6f, 1, true}, {2.0f, 1, true}};
  // 0.016 s passes neither limit. 0.2 s passes 0.05 but not 0.4, so the tap is flagged and no long
  // press starts. 0.6 s and 2 s pass both and start one long press each: holding on does not
  // repeat it. The counters are reset because the hooks stay installed over all cases.
  for (const Case& c : cases) {
    longPresses = 0;
    shortFlag = false;
    Click(ScreenOf(store->GetCenterPosition(false)), c.held);
    EXPECT_EQ(longPresses, c.longPresses) << c.held;
    EXPECT_EQ(shortFlag, c.shortFlag) << c.held << ": a refused long press still taps";
  }
}

TEST_F(Touch, AcceptedLongPressSelectsKeepsTheItemUnderTheFingerAndBansButtons) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  Heard bans(200012);
  BaseItemScript* tapped = nullptr;
  auto hook = BaseItemScript::tapUpHook.Install([&](BaseItemScript& item) { tapped = &item; });
  const engine::Vector3 before = camera->GetTransform().position();
  // 0.6 s is beyond the long press limit, and no hook refuses it here, so the city itself takes
  // the item.
  Click(ScreenOf(store->GetCenterPosition(false)), 0.6f);
  EXPECT_EQ(city->draggedItem, store);
  EXPECT_EQ(cameraManager->_dragBaseItem.Get(), &store->GetSceneObject());
  // One event with `true` as its first argument; any_cast throws if the sender passes another
  // type.
  ASSERT_EQ(bans.got.size(), 1u);
  EXPECT_TRUE(std::any_cast<bool>(bans.got[0].at(0)));
  EXPECT_EQ(tapped, nullptr) << "releasing after the pick-up taps nothing";
  // A further second without input, so that a camera move started by the pick-up would have time
  // to show.
  backend.Advance(1000);
  EXPECT_EQ(camera->GetTransform().position(), before) << "the camera stays, so the lifted item stays under the finger";
}

TEST_F(Touch, DragPansWithItsMinimumDeltaAndCoastsAfterRelease) {
  Load({});
  const engine::Vector3 start = CamPos();
  // The button stays down so that the pan can be measured on its own, before inertia adds to it.
  DragBy({960, 540}, {300, 0}, 10, false);
  const engine::Vector3 dragged = CamPos();
  EXPECT_GT(std::fabs(dragged.x - start.x), 0.1f) << "a left drag pans";
  EXPECT_TRUE(cameraManager->_isPanningScene);
  // The last step moved; after release the camera coasts on a little.
  Mouse(engine::InputEvent::Kind::MouseUp, {1260, 540});
  // The release came at x 960 + 300 = 1260, the drag's last point, so it adds no motion: what
  // moves the camera from here on is inertia.
  backend.Frame();
  backend.RunFrames(20);
  const engine::Vector3 after = CamPos();
  EXPECT_GT(std::fabs(after.x - dragged.x), 1e-4f) << "inertia after release";
  EXPECT_FALSE(cameraManager->_isPanningScene);

  // Below ScenePanMinDelta in pan units nothing pans.
  cameraManager->ScenePanMinDelta = 1e6f;
  // The limit is now far above what 300 pixels can reach. The comparison below is exact, so
  // neither this drag nor anything left of the first one may move the camera after this reading.
  const engine::Vector3 still = CamPos();
  DragBy({960, 540}, {300, 0}, 10);
  backend.RunFrames(5);
  EXPECT_EQ(CamPos(), still);
}

TEST_F(Touch, WheelZoomsPastTheLimitsAndTweensBack) {
  Load({});
  engine::InputEvent wheel;
  wheel.kind = engine::InputEvent::Kind::Wheel;
  wheel.position = {0, -1};  // wheel down: the fingers close, the view widens
  // One notch per frame for 200 frames keeps the pinch going, which holds the view beyond its
  // limit; it returns once the notches stop.
  for (int i = 0; i < 200; ++i) {
    engine::Input::Queue(wheel);
    backend.Frame();
  }
  const float max = cameraManager->CurMaxZoom();
  EXPECT_GT(camera->orthographicSize, max);
  // While zooming, the view may pass the limit by at most _clampZoomOffset.
  EXPECT_LE(camera->orthographicSize, max + cameraManager->_clampZoomOffset + 1e-3f);
  backend.RunFrames(100);
  EXPECT_NEAR(camera->orthographicSize, max, 1e-3f) << "back to the limit after the pinch ends";
}

TEST_F(Touch, OneWheelNotchZoomsTheSameAtAnyFrameRate) {
  Load({});
  engine::InputEvent notch;
  notch.kind = engine::InputEvent::Kind::Wheel;
  notch.position = {0, 1};  // up: the view closes in
  // Sets the size directly, sends one notch in a frame of the given length and returns how far the
  // view closed in. The following frames must not change the size again, or the notch would be
  // spread over several frames.
  auto zoomOfOneNotch = [&](float from, float frameMs) {
    camera->orthographicSize = from;
    engine::Input::Queue(notch);
    backend.Frame(frameMs);
    const float zoomed = camera->orthographicSize;
    backend.RunFrames(3, frameMs);  // the pinch ends; inside the limits nothing tweens
    EXPECT_FLOAT_EQ(camera->orthographicSize, zoomed) << frameMs << " ms frames";
    return from - zoomed;
  };
  // Frames of 16, 50 and 7 ms. If the step were scaled by frame time, the 50 ms one would zoom
  // about three times as far as the 16 ms one. The starting sizes differ too, so the step may not
  // depend on the current size either.
  const float at60 = zoomOfOneNotch(10, 16), at20 = zoomOfOneNotch(11, 50), at144 = zoomOfOneNotch(12, 7);
  EXPECT_GT(at60, 0.3f) << "one notch barely zooms";
  EXPECT_LT(at60, 2.0f) << "one notch jumps too far";
  EXPECT_NEAR(at20, at60, 1e-4f) << "a notch zooms further at a slow frame rate";
  EXPECT_NEAR(at144, at60, 1e-4f) << "a notch zooms less at a fast frame rate";
}

TEST_F(Touch, TheOpeningFramesTheVillageAndThePlayerCanStillZoomCloser) {
  Load({});
  const float opening = camera->orthographicSize;
  EXPECT_NEAR(opening, CSVEditor::GetEditor(0)->moveToTarZoomFactorHoz, 1e-3f) << "the opening ends elsewhere";
  // At least one unit of room must be left between the opening and the closest zoom.
  EXPECT_GT(opening, cameraManager->CurMinZoom() + 1) << "the opening leaves no room to zoom closer";
  EXPECT_LT(opening, cameraManager->CurMaxZoom());
  engine::InputEvent notch;
  notch.kind = engine::InputEvent::Kind::Wheel;
  notch.position = {0, 1};
  for (int i = 0; i < 60; ++i) {
    engine::Input::Queue(notch);
    backend.Frame();
  }
  backend.RunFrames(100);
  EXPECT_NEAR(camera->orthographicSize, cameraManager->CurMinZoom(), 1e-3f) << "the wheel stops short of the closest";
}

TEST_F(Touch, ADragCarriesTheGroundUnderTheFinger) {
  Load({});
  struct Case {
    const char* name;
    engine::Vector2 by;
  };
  // The camera looks down at a slant, so a pixel up the screen covers more ground than a pixel
  // across. A single factor for both directions would pass one case and fail another.
  for (const Case& c : {Case{"across", {300, 0}}, Case{"up", {0, 200}}, Case{"slantwise", {-240, -160}}}) {
    const engine::Vector2 from{960, 540};
    const engine::Vector3 grabbed = cameraManager->_TryGetRaycastHitBaseGround(from, true);
    ASSERT_FALSE(CameraManager::IsNoHit(grabbed)) << c.name;
    DragBy(from, c.by, 10, false);
    // Read while the button is still down, since inertia after the release would carry the ground
    // further.
    const engine::Vector3 under = cameraManager->_TryGetRaycastHitBaseGround(from + c.by, true);
    Mouse(engine::InputEvent::Kind::MouseUp, from + c.by);
    // Lets the coasting die away, so the next case starts from a view at rest.
    backend.RunFrames(60);
    ASSERT_FALSE(CameraManager::IsNoHit(under)) << c.name;
    EXPECT_NEAR(under.x, grabbed.x, 0.3f) << c.name << ": the ground slid from under the finger";
    EXPECT_NEAR(under.z, grabbed.z, 0.3f) << c.name << ": the ground slid from under the finger";
  }
}

TEST_F(Touch, RestartedOpeningShowRunsEachChainOnce) {
  Load({});
  int first = 0, second = 0;
  // Created after Load, so the opening show that Load ran is not counted.
  Heard ends(1200008), checks(1200001);
  cameraManager->OpenShowScreen(true, CamPos(), [&] { ++first; });
  backend.RunFrames(5);
  // Starting a second show ends the first within this same call: its callback has already run on
  // the next line, while the second is still waiting.
  cameraManager->OpenShowScreen(true, CamPos(), [&] { ++second; });
  EXPECT_EQ(first, 1) << "the interrupted show ends with its own chain";
  EXPECT_EQ(second, 0);
  // The end of the first show must not release the camera, because the second one now holds it.
  EXPECT_TRUE(cameraManager->_isFreeze);
  backend.RunUntil([&] { return second > 0; }, 400);
  // Runs on well past the end, so a chain that fired twice would be counted.
  backend.RunFrames(100);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  // Two shows, each sending its end and its check once.
  EXPECT_EQ(ends.got.size(), 2u);
  EXPECT_EQ(checks.got.size(), 2u);
  EXPECT_FALSE(cameraManager->_isFreeze);
}

TEST_F(Touch, ScreenCentreCellFallsBackToTheStartCellWhenTheRayMisses) {
  Load({});
  const Vec3i onGround = cameraManager->GetCameraGroundHitScreenCenterPos();
  EXPECT_TRUE(ground->CheckPosActive(onGround.x, onGround.z, -1, true, -1, -1) || onGround.x >= 0);
  // Look away from the map: the camera turned up to the sky.
  camera->GetTransform().SetLocalRotation(engine::Quaternion::Euler(-120, 0, 0));
  EXPECT_EQ(cameraManager->GetCameraGroundHitScreenCenterPos(), city->GetMapStartPointInt());
  EXPECT_EQ(cameraManager->GetCameraGroundHitScreenCenterPos(true, 2, 2), city->GetMapStartPointInt());
}

TEST_F(Touch, NoHitMarkerIsTestedByComponent) {
  // The marker is +infinity in all three components. It cannot be found by distance, because
  // infinity minus infinity is NaN and compares false; hence the finite y and the negative
  // infinities below have to be told apart one by one.
  EXPECT_TRUE(CameraManager::IsNoHit(CameraManager::positiveInfinityVector()));
  EXPECT_FALSE(CameraManager::IsNoHit({INFINITY, 0, INFINITY}));
  EXPECT_FALSE(CameraManager::IsNoHit({-INFINITY, -INFINITY, -INFINITY}));
}

}  // namespace

namespace {

TEST_F(Touch, LiftedItemPastTheScreenEdgePansTheViewBackTowardIt) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store);
  Click(ScreenOf(store->GetCenterPosition(false)), 0.6f);
  backend.Advance(1000);  // the move to the lifted item
  ASSERT_EQ(cameraManager->_dragBaseItem.Get(), &store->GetSceneObject());
  // Asked anew each time, because the box changes as the camera moves.
  auto box = [&] { return cameraManager->pick.itemScreenBox(store->GetSceneObject()); };
  ASSERT_TRUE(box());
  // The order is top, bottom, left, right, width, height, so index 2 further down is the left
  // edge. Top is the larger value: screen y grows upward here.
  const auto [top, bottom, left, right, w, h] = *box();
  EXPECT_GT(top, bottom);
  EXPECT_GT(right, left);
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  const engine::Vector3 centre = store->GetCenterPosition(false);
  // Inside the screen: the edge pan leaves the view.
  const float inside = ScreenOf(centre).x;
  cameraManager->UpdateBaseItemMoveSidePan();
  EXPECT_NEAR(ScreenOf(centre).x, inside, 0.5f);
  // The view pushed until the item's left edge passes the screen's left.
  const float pixelsPerUnit = 1080.0f / (2 * camera->orthographicSize);
  engine::Vector3 p = CamPos();
  // Moving the camera right by the left edge's distance plus 20 pixels puts that edge 20 pixels
  // beyond the screen.
  p.x += ((*box())[2] + 20) / pixelsPerUnit;
  camera->GetTransform().SetLocalPosition(p);
  cameraManager->ClampCamera();
  // ClampCamera may have taken back part of the move, so this makes sure the item is still over
  // the edge.
  ASSERT_LE((*box())[2], 0.0f);
  // Each drag step pans by at most BaseItemMoveSideMaxDelta pixels of finger motion.
  const float past = ScreenOf(centre).x;
  for (int step = 0; step < 60; ++step) cameraManager->UpdateBaseItemMoveSidePan();
  EXPECT_GT(ScreenOf(centre).x, past + 3) << "the view follows the item back";
}

}  // namespace

namespace {

TEST_F(Touch, SoundListenerRidesOnTheCameraUntilTheCameraIsDisabled) {
  Load({});
  engine::SceneObject* listener = cameraManager->listener.Get();
  ASSERT_TRUE(listener);
  EXPECT_EQ(listener->GetTransform().Parent(), &cameraManager->GetTransform());
  EXPECT_EQ(listener->GetTransform().localPosition(), engine::Vector3::zero());
  const engine::Vector3 f = listener->GetTransform().forward(), c = camera->GetTransform().forward();
  EXPECT_NEAR(f.x, c.x, 1e-4f);
  EXPECT_NEAR(f.y, c.y, 1e-4f);
  EXPECT_NEAR(f.z, c.z, 1e-4f);
  EXPECT_EQ(WAudioManager::Instance().ListenerGO().Get(), listener);
  // A second reference to the same object, so the check below sees the object itself destroyed and
  // not just the camera's member cleared.
  engine::Ref<engine::SceneObject> held = cameraManager->listener;
  cameraManager->SetEnabled(false);
  EXPECT_FALSE(held) << "destroyed at once";
  EXPECT_FALSE(cameraManager->isAudioListenerInit);
}

}  // namespace

namespace {

TEST_F(Touch, TutorialBlockComingOnPutsTheLiftedItemBack) {
  Load({Rec(100003, 5001, 6, 22)});
  BaseItemScript* store = ItemAt(100003);
  ASSERT_TRUE(store);
  Click(ScreenOf(store->GetCenterPosition(false)), 0.6f);
  backend.Advance(1000);
  ASSERT_EQ(city->draggedItem, store);
  // Progress 10 belongs to an item standing in its place; any other value shows that it is off the
  // ground.
  ASSERT_NE(store->GetProgress(), 10) << "lifted";
  // No frame runs between this call and the checks, so the item must be put back within AddBlock
  // itself, at its old cell (6, 22).
  UserData::Instance().AddBlock(1, 0);  // a block without bans
  EXPECT_EQ(city->draggedItem, nullptr);
  EXPECT_EQ(cameraManager->_dragBaseItem.Get(), nullptr);
  EXPECT_EQ(store->GetProgress(), 10);
  EXPECT_EQ(store->GetPositionInt(), (Vec3i{6, 0, 22}));
  // UserData is a singleton, so the block is taken off here and not left for the next test.
  UserData::Instance().ClearBlock();
}

}  // namespace
