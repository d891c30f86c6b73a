/*
 * Checks when scene loads take effect, which objects survive them, and how templates become object
 * trees. Lifecycle calls of Probe components and the scene signals are written to one shared event
 * list, so a test can compare their order across both sources. Load requests are only queued; a
 * later backend frame carries them out in its load phase, which is why tests look at the state
 * before and after single frames. Template tests need no frame, because Instantiate builds and
 * wakes the tree at once.
 */
#include <gtest/gtest.h>

#include "EngineTestUtil.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Runtime.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

using namespace engine;
using enginetest::Events;
using V = std::vector<std::string>;

namespace {

// Records its lifecycle under the tag of its fields.
class Probe : public enginetest::Recorder {
 public:
  SceneObject* peer = nullptr;
  SceneObject* target = nullptr;
  float speed = 0;
  std::vector<int> items;
  bool fieldsBeforeAwake = false;
  void ReadFields(const FieldReader& f) override {
    tag = f.GetString("tag", "?");
    // GetNode is called only when the field exists, so a probe without it keeps a null pointer. A
    // path that matches no node also gives null, but with a warning.
    if (f.Has("peer")) peer = f.GetNode("peer");
    if (f.Has("target")) target = f.GetNode("target");
    speed = f.GetFloat("speed");
    items = f.GetIntList("items");
  }
  void Awake() override {
    // ReadFields replaces tag with the field's value, or with "?" if it has none, so the
    // comparison tells whether that happened before this call.
    fieldsBeforeAwake = tag != "r";
    Recorder::Awake();
  }
};

class SceneTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    ComponentRegistry::Register<Probe>("Probe");
    EngineTest::SetUp();
    SceneManager::SetSceneFolder(ENGINE_TEST_DATA "/scenes");
    // The position in this list is the build index: Alpha is 0, Beta 1.
    SceneManager::SetBuildScenes({"Alpha", "Beta"});
    // Signals go into the same list as the lifecycle events, which fixes their place among the
    // Awake and Start calls.
    loaded = SceneManager::sceneLoaded.Connect([](const std::string& n) { Events().push_back("loaded:" + n); });
    unloaded = SceneManager::sceneUnloaded.Connect([](const std::string& n) { Events().push_back("unloaded:" + n); });
  }
  void TearDown() override {
    // The signals are static and outlive the fixture, so a slot left connected would go on
    // recording in later tests.
    SceneManager::sceneLoaded.Disconnect(loaded);
    SceneManager::sceneUnloaded.Disconnect(unloaded);
    // Static as well: one test raises it to 3, and the others count on a load that finishes in a
    // single frame.
    SceneManager::SetAsyncLoadFrames(1);
    EngineTest::TearDown();
  }
  Signal<const std::string&>::Id loaded = 0, unloaded = 0;
};

TEST_F(SceneTest, SyncLoadTakesEffectInTheNextFramesLoadPhase) {
  SceneManager::LoadScene("Alpha");
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  // Nothing has been built yet, since LoadScene only queues the request.
  EXPECT_TRUE(Take().empty());
  backend.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
  EXPECT_EQ(SceneManager::ActiveSceneBuildIndex(), 0);
  EXPECT_EQ(Take(), (V{"a:Awake", "a:OnEnable", "keep:Awake", "keep:OnEnable", "inner:Awake", "inner:OnEnable",
                       "loaded:Alpha", "a:Start", "keep:Start", "inner:Start", "a:Update", "keep:Update",
                       "inner:Update", "a:LateUpdate", "keep:LateUpdate", "inner:LateUpdate"}));

  // Asked for during a frame's updates: it waits for the next frame.
  struct Loader : Component {
    void Update() override {
      SceneManager::LoadScene("Beta");
      // Removes the component after its first Update, so Beta is requested only once.
      Destroy(*this);
    }
  };
  FindObjectNamed("A")->AddComponent<Loader>();
  backend.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
  // Drops this frame's Alpha updates, so that the next list begins with the unloading.
  Take();
  backend.Frame();
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (V{"Beta"}));
  auto got = Take();
  // Only the switch from Alpha to Beta is compared; Beta's own first frame follows after these ten
  // entries.
  V head(got.begin(), got.begin() + 10);
  // Root by root: a whole tree is disabled, then destroyed.
  EXPECT_EQ(head, (V{"a:OnDisable", "a:OnDestroy", "keep:OnDisable", "inner:OnDisable", "keep:OnDestroy",
                     "inner:OnDestroy", "unloaded:Alpha", "b:Awake", "b:OnEnable", "loaded:Beta"}));
  // Scene fields name nodes by path from the scene's roots.
  auto* b = FindInScenes<Probe>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->peer, FindObjectNamed("Deep"));
  EXPECT_EQ(b->GetTransform().position(), (Vector3{1, 2, 3}));
}

TEST_F(SceneTest, AsyncLoadProgressesFrameByFrame) {
  SceneManager::SetAsyncLoadFrames(3);
  auto op = SceneManager::LoadSceneAsync("Beta");
  struct Step {
    float progress;
    bool done;
    const char* active;
  };
  // Loading counts for 0.9 of the progress, spread here over 3 frames: 0.3, then 0.6. The third
  // frame finishes loading and activates the scene as well, so it shows 1.0 instead of 0.9. The
  // fourth step checks that nothing changes or completes again afterwards.
  const Step steps[] = {{0.3f, false, ""}, {0.6f, false, ""}, {1.0f, true, "Beta"}, {1.0f, true, "Beta"}};
  int completions = 0;
  op->completed.Connect([&](AsyncOperation&) { ++completions; });
  EXPECT_FALSE(op->isDone());
  for (const Step& s : steps) {
    backend.Frame();
    EXPECT_NEAR(op->progress(), s.progress, 1e-5);
    EXPECT_EQ(op->isDone(), s.done);
    EXPECT_EQ(SceneManager::ActiveSceneName(), s.active);
  }
  EXPECT_EQ(completions, 1);
}

TEST_F(SceneTest, AsyncLoadWaitsForActivationAndBlocksLaterLoads) {
  auto op = SceneManager::LoadSceneAsync("Alpha");
  op->SetAllowSceneActivation(false);
  SceneManager::LoadScene("Beta");  // queued behind it
  backend.RunFrames(5);
  // With activation held back, progress stops at 0.9 however many frames run, and Beta stays
  // queued behind it.
  EXPECT_NEAR(op->progress(), 0.9f, 1e-5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "");
  EXPECT_TRUE(SceneManager::IsLoading());
  op->SetAllowSceneActivation(true);
  backend.Frame();
  // Both complete in the same phase, in order.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
  EXPECT_FALSE(SceneManager::IsLoading());
  V loads;
  // rfind with position 0 matches only at the start of the string, so "unloaded:" does not pass as
  // "loaded:" and needs its own test.
  for (auto& e : Take())
    if (e.rfind("loaded:", 0) == 0 || e.rfind("unloaded:", 0) == 0) loads.push_back(e);
  // Alpha really becomes active and is unloaded again within the same frame; the later request
  // does not make the earlier one be skipped.
  EXPECT_EQ(loads, (V{"loaded:Alpha", "unloaded:Alpha", "loaded:Beta"}));
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndAreFound) {
  SceneManager::LoadScene("Alpha");
  backend.Frame();
  SceneObject* keeper = FindObjectNamed("Keeper");
  ASSERT_NE(keeper, nullptr);
  // Refs rather than raw pointers, because they can be tested after the load has destroyed their
  // objects.
  Ref<SceneObject> keep(keeper), a(FindObjectNamed("A"));
  KeepAcrossScenes(*keeper);
  EXPECT_EQ(keeper->SceneName(), kKeptSceneName);
  {
    LogCapture log;
    // Inner still survives the load below, but only as part of Keeper's tree.
    KeepAcrossScenes(*keeper->Find("Inner"));  // not a root: refused
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "root"));
  }
  SceneManager::LoadScene("Beta");
  backend.Frame();
  EXPECT_FALSE(a);
  ASSERT_TRUE(keep);
  EXPECT_NE(keep->Find("Inner"), nullptr);
  auto all = FindAllInScenes<Probe>();
  V tags;
  for (auto* p : all) tags.push_back(p->tag);
  EXPECT_EQ(tags, (V{"b", "keep", "inner"}));  // loaded scenes first, kept objects last
  EXPECT_EQ(SceneManager::LoadedSceneNames(), (V{"Beta"}));
}

TEST_F(SceneTest, MissingOrBrokenSceneChangesNothing) {
  SceneManager::LoadScene("Alpha");
  backend.Frame();
  Ref<SceneObject> a(FindObjectNamed("A"));
  struct Case {
    const char* name;
    const char* log;
  };
  // The last name leads back to Alpha's own file, so it is refused for its form and not because
  // the file is missing.
  for (Case c : {Case{"Missing", "no file"}, Case{"Broken", "broken"}, Case{"../scenes/Alpha", "not a valid"}}) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so that an earlier message cannot satisfy this one.
    LogCapture log;
    auto op = SceneManager::LoadSceneAsync(c.name);
    backend.Frame();
    EXPECT_TRUE(op->isDone());  // completes, nothing loaded
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.log));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
    // The scene name alone would not reveal an unload followed by a reload of Alpha; the surviving
    // object does.
    EXPECT_TRUE(a);
  }
}

TEST_F(SceneTest, ObjectsMadeBeforeAnyLoadGoWithTheFirstLoad) {
  auto early = SceneObject::Create("early");
  // Before the first load, objects belong to a start scene whose name is empty.
  EXPECT_EQ(early->SceneName(), "");
  SceneManager::LoadScene("Beta");
  backend.Frame();
  // The unnamed scene is replaced like a loaded one, and its objects are destroyed with it.
  EXPECT_FALSE(early);
  EXPECT_EQ(Take().front(), "b:Awake");  // no unloaded signal for the unnamed start scene
  auto late = SceneObject::Create("late");
  EXPECT_EQ(late->SceneName(), "Beta");
}

// ---- templates ----

class TemplateTest : public SceneTest {};

TEST_F(TemplateTest, InstantiateBuildsTheTreeReadsFieldsThenWakes) {
  auto tmpl = ObjectTemplate::FromFile(ENGINE_TEST_DATA "/templates/Panel.json");
  ASSERT_TRUE(tmpl);
  EXPECT_EQ(tmpl.Name(), "Panel");
  auto canvas = SceneObject::CreateRect("Canvas");
  // The size gives the panel a parent rect to be laid out in; its own rect comes out at 380 by
  // 280.
  canvas->GetRectTransform()->SetSizeDelta({400, 300});
  auto panel = Instantiate(tmpl, &canvas->GetTransform());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Name(), "Panel");
  EXPECT_EQ(panel->Layer(), Layers::UI);
  EXPECT_EQ(panel->Tag(), "Player");
  EXPECT_EQ(panel->GetTransform().Parent(), &canvas->GetTransform());
  ASSERT_NE(panel->GetRectTransform(), nullptr);
  EXPECT_EQ(panel->GetRectTransform()->rect().size(), (Vector2{380, 280}));
  EXPECT_EQ(panel->GetTransform().localPosition(), (Vector3{5, 0, 0}));

  // Awake/OnEnable in hierarchy order after all fields were read; the inactive
  // node sleeps, the disabled component only wakes.
  EXPECT_EQ(Take(), (V{"panel:Awake", "panel:OnEnable", "label:Awake", "label:OnEnable", "off:Awake"}));
  // The root's probe: its target lies deeper in the tree, so the nodes must exist before fields
  // are read.
  auto* p = panel->Locate<Probe>();
  EXPECT_TRUE(p->fieldsBeforeAwake);
  EXPECT_EQ(p->target, panel->Find("Body/Label"));
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->items, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(panel->Find("Body/Label")->Locate<Probe>()->target, panel.Get());  // "" is the root
  EXPECT_FALSE(panel->Find("Hidden")->ActiveSelf());
  EXPECT_FALSE(panel->Find("Off")->Locate<Probe>()->Enabled());
  Transform& body = panel->Find("Body")->GetTransform();
  EXPECT_EQ(body.localPosition(), (Vector3{0, 10, 0}));
  EXPECT_NEAR(body.localEulerAngles().z, 90, 1e-3);
  EXPECT_EQ(body.localScale(), (Vector3{2, 2, 2}));

  // Two instances are independent.
  auto second = Instantiate(tmpl);
  // Without a parent argument the new object becomes a root.
  EXPECT_EQ(second->GetTransform().Parent(), nullptr);
  // Node paths are resolved inside each instance, so the second probe points to its own label and
  // not to the first panel's.
  EXPECT_EQ(second->Locate<Probe>()->target, second->Find("Body/Label"));
  DestroyImmediate(*panel);
  EXPECT_TRUE(second);
}

TEST_F(TemplateTest, BadTemplatesAreLoggedAndRefused) {
  struct Case {
    const char* json;
    // Part of the expected error message, not the whole of it.
    const char* log;
  };
  const Case cases[] = {
      {"{\"name\": \"x\"", "Broken JSON"},
      {"{\"active\": true}", "needs a \"name\""},
      {"{\"name\": \"x\", \"children\": [{\"name\": 5}]}", "needs a \"name\""},
      {"{\"name\": \"x\", \"transform\": {\"position\": [1, \"a\", 3]}}", "position"},
      {"{\"name\": \"x\", \"layer\": \"NoSuchLayer\"}", "unknown layer"},
      {"{\"name\": \"x\", \"components\": [{\"speed\": 1}]}", "needs a \"type\""},
      {"{\"name\": \"x\", \"transform\": {}, \"rect\": {}}", "not both"},
      {"[1, 2]", "must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    auto t = ObjectTemplate::FromJsonText(c.json, "case");
    EXPECT_FALSE(t);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.log));
    // A refused template converts to false, and instantiating it gives an empty result instead of
    // a half-built object.
    EXPECT_FALSE(Instantiate(t));
  }
}

TEST_F(TemplateTest, UnknownTypesAndBadFieldsAreSkippedWithALog) {
  LogCapture log;
  auto t = ObjectTemplate::FromJsonText(R"({"name": "x", "components": [
      {"type": "NoSuchThing"},
      {"type": "Probe", "tag": 7, "speed": "fast", "items": [1, "two"], "target": "Nope/Nothing"}]})");
  // Unlike the malformed cases above, an unknown component type or a value of the wrong kind does
  // not invalidate the template.
  ASSERT_TRUE(t);
  auto x = Instantiate(t);
  ASSERT_TRUE(x);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchThing"));
  auto* p = x->Locate<Probe>();
  ASSERT_NE(p, nullptr);
  // Each bad value falls back to its default: the "?" that ReadFields passes, and 0 for the speed.
  EXPECT_EQ(p->tag, "?");
  EXPECT_EQ(p->speed, 0);
  // One wrong element discards the list as a whole: [1, "two"] gives an empty list, not {1}.
  EXPECT_TRUE(p->items.empty());
  EXPECT_EQ(p->target, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "names no node"));
  // Only the Probe was added; the unknown type leaves no placeholder behind.
  EXPECT_EQ(x->Components().size(), 1u);
}

}  // namespace
