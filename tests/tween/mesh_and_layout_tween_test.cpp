// The mesh tweens (texture offset and scale, vertex colours, flip-book
// frames written to the mesh), the layout value sources of the position and
// padding tweens, and tweens and groups read from layouts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/device/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Widgets.h"
#include "ui/tween/UIAnimationGroup.h"
#include "ui/tween/UITweens.h"

using namespace TweenAni;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

class MeshTween : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    engine::RegisterWidgetTypes();
    RegisterTweenComponents();
    engine::ComponentRegistry::Register<engine::MeshFilter>("MeshFilter");
  }
  void TearDown() override { backend.Shutdown(); }
  // A quad whose mesh is shared with `shared` (another holder).
  engine::Ref<engine::SceneObject> Quad() {
    auto go = engine::SceneObject::Create("Quad");
    shared = std::make_shared<engine::Mesh>();
    shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    shared->SetUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    go->AddComponent<engine::MeshFilter>()->mesh = shared;
    return go;
  }
  const engine::Mesh& MeshOf(engine::SceneObject& go) { return *go.Locate<engine::MeshFilter>()->mesh; }
  engine::HeadlessBackend backend;
  std::shared_ptr<engine::Mesh> shared;
};

TEST_F(MeshTween, UvOffsetAndScaleWithTheFactorClamped) {
  auto go = Quad();
  auto* t = go->AddComponent<TweenUV>();  // wakes now: the quad's coordinates are its defaults
  t->from = {0, 0, 1, 1};
  t->to = {0.5f, 0.25f, 0.5f, 0.5f};
  t->method = EaseType::linear;
  struct Case {
    float f;
    Vector2 corner;  // where (1, 1) goes
  } cases[] = {{0, {1, 1}}, {0.5f, {1.0f, 0.875f}}, {1, {1.0f, 0.75f}}, {1.6f, {1.0f, 0.75f}}};
  for (const Case& c : cases) {
    t->Sample(c.f, false);
    const Vector2 uv = MeshOf(*go).uv()[3];
    EXPECT_NEAR(uv.x, c.corner.x, 1e-5f) << c.f;
    EXPECT_NEAR(uv.y, c.corner.y, 1e-5f) << c.f;
  }
  EXPECT_NEAR(MeshOf(*go).uv()[0].x, 0.5f, 1e-5f);  // the offset moves (0, 0) too
  // The holder got a mesh of its own; the shared one is untouched.
  EXPECT_EQ(shared->uv()[3], (Vector2{1, 1}));
}

TEST_F(MeshTween, UvWithoutAMeshHolderLogsAndRemovesItself) {
  engine::LogCapture log;
  auto go = engine::SceneObject::Create("Bare");
  auto* t = go->AddComponent<TweenUV>();
  engine::Ref<TweenUV> ref(t);
  t->Sample(0.5f, false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no mesh holder"));
  engine::Runtime::Step(0.016f);
  EXPECT_FALSE(ref);
}

TEST_F(MeshTween, VertexColoursAndFlipBookFramesOnTheMesh) {
  auto go = Quad();
  auto* c = go->AddComponent<TweenColor>();
  ASSERT_EQ(c->currentColor.size(), 4u);  // one per vertex when the mesh has none
  c->from = Color{1, 0, 0, 1};
  c->to = Color{0, 0, 1, 0};
  c->method = EaseType::linear;
  c->Sample(0.25f, false);
  ASSERT_EQ(MeshOf(*go).colors().size(), 4u);
  for (const Color& col : MeshOf(*go).colors()) {
    EXPECT_NEAR(col.r, 0.75f, 1e-5f);
    EXPECT_NEAR(col.b, 0.25f, 1e-5f);
    EXPECT_NEAR(col.a, 0.75f, 1e-5f);
  }
  c->Sample(2, false);  // clamped
  EXPECT_NEAR(MeshOf(*go).colors()[0].b, 1, 1e-5f);

  auto* book = go->AddComponent<TweenTexture>();
  book->SetX(4);
  book->SetY(2);
  book->method = EaseType::linear;
  struct Frame {
    float f;
    Vector2 origin, corner;  // where (0, 0) and (1, 1) go
  } frames[] = {{0, {0, 0}, {0.25f, 0.5f}}, {0.5f, {0.75f, 0}, {1, 0.5f}}, {1, {0.75f, 0.5f}, {1, 1}}};
  for (const Frame& fr : frames) {
    book->Sample(fr.f, false);
    const auto& uv = MeshOf(*go).uv();
    EXPECT_NEAR(uv[0].x, fr.origin.x, 1e-5f) << fr.f;
    EXPECT_NEAR(uv[0].y, fr.origin.y, 1e-5f) << fr.f;
    EXPECT_NEAR(uv[3].x, fr.corner.x, 1e-5f) << fr.f;
    EXPECT_NEAR(uv[3].y, fr.corner.y, 1e-5f) << fr.f;
  }
  // Between frame changes the mesh is left alone (0.5 and 0.55 both show frame 4).
  book->Sample(0.5f, false);
  const auto version = MeshOf(*go).version();
  book->Sample(0.55f, false);
  EXPECT_EQ(MeshOf(*go).version(), version);
}

// A column whose first child asks for a height the test changes between plays.
constexpr const char* kColumn = R"({"name":"Root","rect":{"sizeDelta":[400,400]},"children":[
  {"name":"Sized","rect":{"sizeDelta":[100,60]},
   "components":[{"type":"LayoutElement","preferredHeight":60,"minWidth":30}]},
  {"name":"Src","components":[
    {"type":"TweenValueSourceLayoutElement","source":"Sized","value_op":1},
    {"type":"TweenValueSourceLayoutElement","source":"Sized","value_type":0},
    {"type":"TweenValueSourceLayoutElement","source":"Nothing","default_value":7.5,"value_op":1}]},
  {"name":"Mover","rect":{"sizeDelta":[10,10]},"components":[
    {"type":"TweenUIPosition","from":[0,0,0],"to":[5,5,0],"duration":1,"method":0,"value_source_to_y":"Src"}]},
  {"name":"List","rect":{"sizeDelta":[100,100]},"components":[{"type":"VerticalLayoutGroup"},
    {"type":"TweenUILayoutGroupPadding","from":[0,0,0,0],"to":[1,1,1,1],"duration":1,"method":0,
     "value_source_to_left":"Src"}]}]})";

TEST_F(MeshTween, ValueSourcesAreReadAtEveryPlayAndReset) {
  engine::LogCapture log;
  auto root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kColumn, "column"));
  ASSERT_TRUE(root);
  auto sources = root->Find("Src")->LocateAll<TweenValueSourceLayoutElement>();
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_TRUE(sources[0]->IsValid());
  EXPECT_FLOAT_EQ(sources[0]->GetValue(), -60);  // preferred height, negated
  EXPECT_FLOAT_EQ(sources[1]->GetValue(), 30);   // min width
  EXPECT_FALSE(sources[2]->IsValid());
  EXPECT_FLOAT_EQ(sources[2]->GetValue(), 7.5f);  // the default is never negated

  auto* move = root->Find("Mover")->Locate<TweenUIPosition>();
  ASSERT_NE(move, nullptr);
  move->PlayForward();
  EXPECT_FLOAT_EQ(move->to.y, -60);
  EXPECT_FLOAT_EQ(move->to.x, 5);  // no source: as written
  root->Find("Sized")->Locate<engine::LayoutElement>()->preferredHeight = 90;
  move->ResetToBeginning();
  EXPECT_FLOAT_EQ(move->to.y, -90);

  auto* pad = root->Find("List")->Locate<TweenUILayoutGroupPadding>();
  ASSERT_NE(pad, nullptr);
  struct Case {
    float height;
    int left;
  } cases[] = {{2.5f, -2}, {3.5f, -4}, {-0.5f, 0}};  // rounded halves to even
  for (const Case& c : cases) {
    root->Find("Sized")->Locate<engine::LayoutElement>()->preferredHeight = c.height;
    pad->PlayForward();
    EXPECT_EQ(pad->to.left, c.left) << c.height;
    EXPECT_EQ(pad->to.right, 1) << c.height;
  }
}

// A panel whose group plays a pop-in scale on its box and a fade on its title,
// the title a tenth of a second later, as the layout says.
constexpr const char* kPanel = R"({"name":"Panel","rect":{},"components":[
    {"type":"UIAnimationGroup","trigger":1,"delay_type":1,"fix_forward_delay":0.1,"disableWhenFinished":1,
     "tween_takes":[{"target_go":"Box","play_target_type":0},{"target_go":"Title","play_target_type":0,"forward_delay":0.1},
                    {"target_go":"Gone","play_target_type":0}]}],
  "children":[
    {"name":"Box","rect":{},"components":[{"type":"TweenUIScale","from":[0,0,0],"to":[1,1,1],"duration":0.2,"method":0}]},
    {"name":"Title","rect":{},"components":[{"type":"CanvasGroup"},
      {"type":"TweenUICanvasGroup","from":0,"to":1,"duration":0.2,"method":0}]}]})";

TEST_F(MeshTween, AGroupAndItsTweensComeFromTheLayout) {
  engine::LogCapture log;
  auto panel = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kPanel, "panel"));
  ASSERT_TRUE(panel);
  auto* group = panel->Locate<UIAnimationGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->DelayType(), UIAnimationGroup::eDelay::FixForward);
  EXPECT_FLOAT_EQ(group->FixForwardDelay(), 0.1f);
  ASSERT_EQ(group->tween_takes.size(), 3u);
  EXPECT_FLOAT_EQ(group->tween_takes[1].forward_delay, 0.1f);
  int finished = 0;
  group->AddOnFinish(this, [&finished](UIAnimationGroup*) { ++finished; });
  auto* scale = panel->Find("Box")->Locate<TweenUIScale>();
  auto* fade = panel->Find("Title")->Locate<TweenUICanvasGroup>();
  ASSERT_NE(scale, nullptr);
  ASSERT_NE(fade, nullptr);
  scale->ignoreTimeScale = fade->ignoreTimeScale = false;
  group->PlayForward();
  EXPECT_EQ(group->tween_takes.size(), 2u);  // the take without a target is dropped
  for (int i = 0; i < 13; ++i) engine::Runtime::Step(0.016f);  // 0.208 s: the box is done, the title half way
  EXPECT_EQ(panel->Find("Box")->GetTransform().localScale(), (Vector3{1, 1, 1}));
  const float alpha = panel->Find("Title")->Locate<engine::CanvasGroup>()->alpha;
  EXPECT_GT(alpha, 0.3f);
  EXPECT_LT(alpha, 0.7f);
  EXPECT_EQ(finished, 0);
  for (int i = 0; i < 10; ++i) engine::Runtime::Step(0.016f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(panel->Find("Title")->ActiveSelf());  // deactivated after the forward play
}

TEST_F(MeshTween, ShortPathsAndBadTriggersAreRefusedAtLoad) {
  engine::LogCapture log;
  auto go = engine::Instantiate(engine::ObjectTemplate::FromJsonText(
      R"({"name":"P","components":[{"type":"TweenBezierPosition","path":[[0,0,0],[1,1,1],[2,2,2]]},
          {"type":"TweenPathPosition","path":[[0,0,0]]},{"type":"UIAnimationGroup","trigger":7}]})",
      "paths"));
  ASSERT_TRUE(go);
  EXPECT_FALSE(go->Locate<TweenBezierPosition>()->Enabled());
  EXPECT_FALSE(go->Locate<TweenPathPosition>()->Enabled());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "needs four path points"));
  EXPECT_EQ(go->Locate<UIAnimationGroup>()->trigger, UIAnimationGroup::eTrigger::PlayWhenCalled);
}

}  // namespace
