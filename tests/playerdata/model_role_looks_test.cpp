// How a character's and an animal's models follow their gameplay models:
// the animations played, the idle turn, the portrait copy the dialog screen
// films, as transcripts of what the models were told.
#include <string>
#include <vector>

#include "playerdata/models/AnimalData.h"
#include "playerdata/models/RoleData.h"
#include "playerdata/store/UserData.h"
#include "tests/playerdata/ModelFixture.h"

namespace {

using pdtest::FakeItem;
using pdtest::Models;

// One model instance: writes what it is told into the shared transcript.
class FakeModel : public IRoleModel {
 public:
  // The log belongs to the owner and is held by reference, so the map and the portrait model write
  // into one list and the order between them can be checked.
  FakeModel(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  bool HasAnimator() const override { return true; }
  void Play(const char* state, float t) override { Say(std::string("play ") + state + " " + Num(t)); }
  void CrossFade(const char* state, float s) override { Say(std::string("fade ") + state + " " + Num(s)); }
  void SetEmoji(int type) override { Say("emoji " + std::to_string(type)); }
  void SetActive(bool a) override {
    active = a;
    Say(a ? "show" : "hide");
  }
  const engine::RenderTexture* GetUIRoleRT() const override { return rt; }
  void EnableUIRoleCamera(bool on, bool left) override {
    Say(std::string("camera ") + (on ? "on" : "off") + (on ? (left ? " left" : " right") : ""));
  }
  bool active = true;
  // A non-null handle made from the address of active; the tests compare it and never read through
  // it.
  const engine::RenderTexture* rt = reinterpret_cast<const engine::RenderTexture*>(&active);

 private:
  // %g drops trailing zeros, so 0.1f is written as 0.1 and 0 as 0, which is how the expected
  // transcripts spell them.
  static std::string Num(float v) {
    char b[16];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
  }
  void Say(const std::string& s) { log_.push_back(name_ + ": " + s); }
  std::string name_;
  std::vector<std::string>& log_;
};

// Distances, reachability and paths are fixed at easy values, so a task takes the walking way and
// the tests can watch what the models are told.
class FakeModelRole : public IRoleItem, public IRoleModelHost {
 public:
  explicit FakeModelRole(int itemId) : data(100001, itemId, 1, 3, 5, 5, 10) {}
  const ::ItemData& Data() const override { return data; }
  float SqrDistance(const IModelItem&) const override { return 1; }
  float SqrDistance(SpawnCell) const override { return 1; }
  bool CheckPathable(const IModelItem&) const override { return true; }
  Path GetPath(const IModelItem&) const override { return {{6, 5}}; }
  Path GetPath(SpawnCell) const override { return {{6, 5}}; }
  // Nothing walks here: the arrival callback is kept until the test calls onArrive, and the walk
  // itself adds no entry to the log.
  void Walk(const Path&, std::function<void()> arrive, bool) override { onArrive = std::move(arrive); }
  bool WalkToPosition(SpawnCell, bool) override { return true; }
  void CancelWalk(bool) override {}
  bool CheckReachMapStartPoint() const override { return true; }
  bool CheckFarCell(SpawnCell) const override { return true; }
  std::optional<SpawnCell> RandomOuterCell(const IModelItem*) const override { return std::nullopt; }
  void PlaceAt(SpawnCell) override {}
  void Fade(float, float) override {}

  // Both FakeModel objects live as long as the item; hasPortrait alone decides whether the
  // portrait one can be got, so asking before creation or after release gives null.
  IRoleModel* Model(bool portrait) override {
    if (portrait) return hasPortrait ? &portraitModel : nullptr;
    return &mapModel;
  }
  bool CreatePortraitModel(const engine::Vector3* euler) override {
    hasPortrait = true;
    portraitEuler = euler ? std::optional<engine::Vector3>(*euler) : std::nullopt;
    return true;
  }
  void ReleasePortraitModel() override {
    hasPortrait = false;
    log.push_back("portrait released");
  }
  engine::Vector3 ModelForward() const override { return forward; }
  void SetModelLocalEuler(engine::Vector3 e) override { turns.push_back(e); }
  void FaceModelTowards(const IModelItem& target) override {
    log.push_back("face " + std::to_string(target.Data().itd));
  }
  bool FirstOfItsId() const override { return first; }

  ::ItemData data;
  std::vector<std::string> log;
  // Both models refer to this object's log. A copy of a FakeModelRole would go on writing into the
  // log of the object it was copied from.
  FakeModel mapModel{"map", log}, portraitModel{"portrait", log};
  bool hasPortrait = false, first = true;
  std::optional<engine::Vector3> portraitEuler;
  engine::Vector3 forward = engine::Vector3::forward();
  std::vector<engine::Vector3> turns;
  std::function<void()> onArrive;
};

class RoleLooks : public Models {
 protected:
  void SetUp() override {
    Models::SetUp();
    Serve("role_info", {"id", "own_init", "rotate_lock", "rota_left", "rota_right"},
          {{"10001", "0", "1", "-30", "30"}, {"10003", "1", "0", "-20", "20"}});
    Global({{"90", "0~180~0"}});
  }
  // Hands over a whole table: the four base rows and then extra. Row 90, the portrait's turn, is
  // not a base row, so a test that calls this again and needs it must pass it again.
  void Global(std::vector<std::vector<std::string>> extra) {
    std::vector<std::vector<std::string>> rows = {{"7", "25"}, {"60", "0.5"}, {"70", "0"}, {"71", "3"}};
    for (auto& r : extra) rows.push_back(r);
    Serve("global", {"id", "value"}, rows);
  }
  void Step(RoleData& role) { role.Advance(1.f / 64); }
};

TEST_F(RoleLooks, BindingMakesAHiddenPortraitShowingTheCalmFace) {
  FakeModelRole item(10001);
  RoleData role;
  // Binding does all of this by itself: the turn comes from global 90, where 0~180~0 gives y =
  // 180, and the portrait gets its face and idle pose before it is hidden.
  role.DoInit(10001, &item);
  ASSERT_TRUE(item.portraitEuler);
  EXPECT_FLOAT_EQ(item.portraitEuler->y, 180);
  EXPECT_EQ(item.log, (std::vector<std::string>{"portrait: emoji 1001", "portrait: play idle 0", "portrait: hide",
                                                "map: emoji 1001"}));
  EXPECT_FALSE(item.portraitModel.active);

  // From here the log holds the show, the two releases and the teardown. The release for 10002
  // must add no entry, which the full list below proves.
  item.log.clear();
  EXPECT_EQ(role.GetUIRoleRenderTexture(true), item.portraitModel.rt);
  EXPECT_FALSE(role.ReleaseUIRole({10002})) << "another character's release leaves it";
  EXPECT_TRUE(role.ReleaseUIRole({10001}));
  role.DoDestory();
  EXPECT_EQ(item.log, (std::vector<std::string>{"portrait: show", "portrait: camera on left", "portrait: hide",
                                                "portrait: camera off", "map: play idle 0", "map: play idle 0",
                                                "portrait released"}))
      << "the task's and the meal's ends go idle before the copy goes";
}

TEST_F(RoleLooks, APortraitTurnIsThreeDecimalsOrNone) {
  // Among these are too few parts, too many parts, and three parts that are not numbers: the
  // portrait is still made, but a null turn is passed.
  const char* texts[] = {"1~2", "1~2~3~4", "a~b~c", ""};
  for (const char* text : texts) {
    Global({{"90", text}});
    FakeModelRole item(10001);
    RoleData role;
    role.DoInit(10001, &item);
    EXPECT_TRUE(item.hasPortrait) << text;
    EXPECT_FALSE(item.portraitEuler) << "keeps the template's turn for \"" << text << "\"";
  }
}

TEST_F(RoleLooks, EachActionPlaysItsAnimation) {
  FakeModelRole item(10001);
  RoleData role;
  role.DoInit(10001, &item);
  FakeItem tree{100006, 4203};
  role.PlayIdle();
  Step(role);  // settled idle
  item.log.clear();
  // Show and run come as a fade with 0.1, walk and idle as a plain play from 0.
  role.PlayShow();
  role.PlayWalk();
  role.PlayWalk();  // already walking: nothing
  role.PlayRun();
  role.PlayIdle();
  ASSERT_TRUE(role.StartTask(&tree));
  // The item only stored the callback, so the test reports the arrival itself; facing the target
  // and the collect animation follow.
  item.onArrive();
  Step(role);
  EXPECT_EQ(item.log, (std::vector<std::string>{"map: fade click_response 0.1", "map: play walk 0", "map: fade run 0.1",
                                                "map: play idle 0", "face 4203", "map: play collect 0.2"}));
}

TEST_F(RoleLooks, TheIdleTurnFollowsOwnershipLockAndSwitches) {
  // A 1 in switch 111 stops the turn of an owned character, a 1 in 112 that of one not owned. The
  // not owned 10003 turns with 111 at 1 and without a rotate lock, so neither holds it back.
  struct Case {
    const char* name;
    int roleId;
    int owned;
    const char* g111;
    const char* g112;
    engine::Vector3 forward;
    // The expected angle, or nullopt for no turn. For 10001 a forward x of 1 gives rota_right (30)
    // and -1 gives rota_left (-30); x = 0 counts as right, hence 20 for 10003 facing straight
    // ahead.
    std::optional<float> turnY;
  } cases[] = {
      {"owned, locked, facing right", 10001, 1, "0", "0", {1, 0, 0}, 30.0f},
      {"owned, locked, facing left", 10001, 1, "0", "0", {-1, 0, 0}, -30.0f},
      {"owned, switch 111 off", 10001, 1, "1", "0", {1, 0, 0}, std::nullopt},
      {"owned, no rotate lock", 10003, 1, "0", "0", {1, 0, 0}, std::nullopt},
      {"not owned", 10003, 0, "1", "0", {0, 0, 1}, 20.0f},
      {"not owned, switch 112 off", 10003, 0, "0", "1", {1, 0, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Global({{"90", "0~180~0"}, {"111", c.g111}, {"112", c.g112}});
    UserData::Instance().SetValue(c.roleId, c.owned, false);
    FakeModelRole item(c.roleId);
    item.forward = c.forward;
    RoleData role;
    role.DoInit(c.roleId, &item);
    role.PlayWalk();
    role.PlayIdle();
    EXPECT_TRUE(item.turns.empty()) << "the turn waits a frame";
    Step(role);
    // The idle settles in all six cases; only the turn is held back.
    EXPECT_EQ(role.animator_state, 1);
    if (!c.turnY) {
      EXPECT_TRUE(item.turns.empty());
      continue;
    }
    ASSERT_EQ(item.turns.size(), 1u);
    EXPECT_FLOAT_EQ(item.turns[0].y, *c.turnY);
  }
}

TEST_F(RoleLooks, OnlyTheFirstAnimalOfAnIdMakesAPortrait) {
  Serve("data_info", {"id", "prefab_id"}, {{"4500", "500001"}});
  Serve("animal_info", {"id"}, {{"4500"}});
  for (bool first : {true, false}) {
    FakeModelRole item(4500);
    // Set before DoInit, because the portrait is made or skipped while binding.
    item.first = first;
    AnimalData animal;
    animal.DoInit(4500, 100001, &item);
    EXPECT_EQ(item.hasPortrait, first);
    EXPECT_EQ(animal.GetUIRoleRenderTexture(false) != nullptr, first);
    // The release succeeds for a matching id even when this animal has no portrait.
    EXPECT_EQ(animal.ReleaseUIRole({4500}), true);
    animal.DoDestory();
    EXPECT_FALSE(item.hasPortrait);
  }
}

}  // namespace
