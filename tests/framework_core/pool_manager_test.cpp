/*
 * Runs the object pool through its cycle: a returned object is hung under the pool's root and
 * filed by name, and a later request for that name takes it out again. A component that counts its
 * recycle hooks shows when they run, and its callbacks let a test destroy objects in the middle of
 * a return. Refusals are checked for leaving the object and the counts as they were. Since
 * ordinary destruction waits for the end of a frame, several tests run a frame before they look at
 * the outcome.
 */
#include "framework/core/PoolManager.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"

namespace {

using ZVK::PoolManager;

class Resettable : public engine::Component, public ZVK::IRecycle {
 public:
  void RecycleInit() override {
    // Counted before the callback runs, since a callback may destroy objects and this component's
    // fields should not be needed after it.
    ++inits;
    if (onInit) onInit();
  }
  void Recycled() override {
    ++recycled;
    if (onRecycled) onRecycled();
  }
  int inits = 0;
  int recycled = 0;
  std::function<void()> onInit, onRecycled;
};

class PoolManagerTest : public EngineTest {
 public:
  void SetUp() override {
    // The engine must be up before the pool makes its root, and TearDown goes the other way round.
    EngineTest::SetUp();
    pool.Init();
  }
  void TearDown() override {
    pool.DoDestroy();
    EngineTest::TearDown();
  }
  // An object with a recycle component on a child.
  engine::Ref<engine::SceneObject> Make(const std::string& name) {
    auto go = engine::SceneObject::Create(name);
    auto child = engine::SceneObject::Create("part", &go->GetTransform());
    child->AddComponent<Resettable>();
    return go;
  }
  static Resettable* R(const engine::Ref<engine::SceneObject>& go) {
    // The search has to include inactive objects, because a parked one is inactive when its
    // counters are read.
    return go->LocateInTree<Resettable>(true);
  }
  bool Parked(const engine::Ref<engine::SceneObject>& go) const {
    return go->GetTransform().Parent() == &pool.Root()->GetTransform();
  }
  PoolManager pool;
};

TEST_F(PoolManagerTest, ParksAndHandsOutAgain) {
  auto go = Make("tree");
  ASSERT_TRUE(pool.ReturnToPool(go));
  EXPECT_TRUE(Parked(go));
  EXPECT_FALSE(go->ActiveInHierarchy());
  EXPECT_EQ(R(go)->recycled, 1);
  EXPECT_EQ(pool.PooledCount("tree"), 1u);

  EXPECT_FALSE(pool.GetFromPool("rock"));
  auto again = pool.GetFromPool("tree");
  EXPECT_EQ(again, go);
  EXPECT_EQ(go->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(go->ActiveInHierarchy());
  EXPECT_EQ(R(go)->inits, 1);
  EXPECT_FALSE(pool.GetFromPool("tree"));  // the last one was taken
}

TEST_F(PoolManagerTest, ReturningTwiceInARowDoesNothingMore) {
  auto go = Make("tree");
  EXPECT_TRUE(pool.ReturnToPool(go));
  // Still parked, so the call reports success but neither runs the hook again nor files a second
  // entry.
  EXPECT_TRUE(pool.ReturnToPool(go));
  EXPECT_EQ(R(go)->recycled, 1);
  EXPECT_EQ(pool.PooledCount("tree"), 1u);
}

TEST_F(PoolManagerTest, RefusedReturnsChangeNothing) {
  engine::ObjectTemplate oak = engine::ObjectTemplate::FromJsonText(R"({"name": "tree"})", "oak.json");
  engine::ObjectTemplate pine = engine::ObjectTemplate::FromJsonText(R"({"name": "tree"})", "pine.json");
  struct Case {
    const char* name;
    std::function<engine::Ref<engine::SceneObject>(PoolManagerTest&)> setup;
    const char* message;
  } cases[] = {
      {"a second return after it was moved out by hand",
       [](PoolManagerTest& t) {
         auto go = t.Make("tree");
         t.pool.ReturnToPool(go);
         // Out from under the root the object no longer looks parked, yet the pool still has it on
         // file. The next return must therefore be refused, unlike a repeat while it is parked,
         // which succeeds.
         go->GetTransform().SetParent(nullptr);
         return go;
       },
       "重复回收"},
      {"two templates, one name",
       [&](PoolManagerTest& t) {
         auto a = t.Make("tree");
         t.pool.AddToTemplateMap(a, oak);
         t.pool.ReturnToPool(a);
         // Both objects are called tree but stem from different templates. With a already parked
         // under oak, accepting b would let a request for tree hand out either kind.
         auto b = t.Make("tree");
         t.pool.AddToTemplateMap(b, pine);
         return b;
       },
       "对象缓存池出错"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    pool.DoDestroy();
    pool.Init();
    auto go = c.setup(*this);
    // The baselines are taken after the setup, as they differ by row: the object has been recycled
    // once in the first and not at all in the second, while one object is pooled in both.
    const int recycled = R(go)->recycled;
    const std::size_t pooled = pool.PooledCount("tree");
    engine::LogCapture log;
    EXPECT_FALSE(pool.ReturnToPool(go));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(R(go)->recycled, recycled);
    EXPECT_EQ(go->GetTransform().Parent(), nullptr);
    // In the first row nothing switched the object on after its return; leaving the root was
    // enough. Parking thus hides an object through its parent, not through its own active flag.
    EXPECT_TRUE(go->ActiveInHierarchy());
    EXPECT_EQ(pool.PooledCount("tree"), pooled);
  }
}

TEST_F(PoolManagerTest, SameTemplateSameNameIsFine) {
  engine::ObjectTemplate oak = engine::ObjectTemplate::FromJsonText(R"({"name": "tree"})", "oak.json");
  auto a = Make("tree"), b = Make("tree");
  pool.AddToTemplateMap(a, oak);
  pool.AddToTemplateMap(b, oak);
  EXPECT_TRUE(pool.ReturnToPool(a));
  EXPECT_TRUE(pool.ReturnToPool(b));
  EXPECT_EQ(pool.PooledCount("tree"), 2u);
  // Last in, first out: b was returned after a, so it comes back first.
  EXPECT_EQ(pool.GetFromPool("tree"), b);
}

TEST_F(PoolManagerTest, DestroyedObjectsAreNeverParked) {
  auto pending = Make("tree");
  engine::Destroy(*pending);  // at the end of the frame
  // The object still exists until the frame ends, but one already marked for destruction must not
  // be parked, or the pool would be left with a dead entry.
  EXPECT_FALSE(pool.ReturnToPool(pending));
  auto gone = Make("tree");
  engine::DestroyImmediate(*gone);
  EXPECT_FALSE(pool.ReturnToPool(gone));
  EXPECT_EQ(pool.PooledCount("tree"), 0u);

  // A Recycled hook that destroys its own object.
  auto selfDestroying = Make("tree");
  R(selfDestroying)->onRecycled = [&] { engine::Destroy(*selfDestroying); };
  // The object is sound when the call begins and marked for destruction by its own hook, so the
  // pool has to look again after the hooks have run.
  EXPECT_FALSE(pool.ReturnToPool(selfDestroying));
  EXPECT_EQ(pool.PooledCount("tree"), 0u);
}

TEST_F(PoolManagerTest, ParkedObjectDestroyedMeanwhileGivesNone) {
  auto go = Make("tree");
  pool.ReturnToPool(go);
  engine::DestroyImmediate(*go);
  // The entry is still on file though its object is gone; the request gives an empty reference
  // instead of the dead object.
  EXPECT_FALSE(pool.GetFromPool("tree"));
}

TEST_F(PoolManagerTest, WithoutRootTheObjectIsDestroyedAndARootMade) {
  pool.DoDestroy();
  // Lets the destruction begun by DoDestroy finish, so that the next return really finds no root.
  backend.Frame();
  auto go = Make("tree");
  EXPECT_FALSE(pool.ReturnToPool(go));
  EXPECT_TRUE(pool.Root());
  // The refused object is destroyed at the end of the frame, after which the reference tests
  // false. The root made by that same call is there for later returns.
  backend.Frame();
  EXPECT_FALSE(go);
  EXPECT_FALSE(pool.GetFromPool("tree"));
}

TEST_F(PoolManagerTest, DoDestroyTakesParkedObjectsWithIt) {
  auto go = Make("tree");
  pool.ReturnToPool(go);
  pool.DoDestroy();
  backend.Frame();
  EXPECT_FALSE(go);
  EXPECT_FALSE(pool.Root());
}

TEST_F(PoolManagerTest, RecycleHooks) {
  auto bare = engine::SceneObject::Create("bare");
  // False tells the caller that no component with recycle hooks was found.
  EXPECT_FALSE(pool.CallRecycleInterface(*bare, true));

  // Inactive parts count; a part destroyed by an earlier hook is not called.
  auto go = engine::SceneObject::Create("machine");
  auto a = engine::SceneObject::Create("a", &go->GetTransform());
  auto b = engine::SceneObject::Create("b", &go->GetTransform());
  auto* ra = a->AddComponent<Resettable>();
  auto* rb = b->AddComponent<Resettable>();
  b->SetActive(false);
  EXPECT_TRUE(pool.CallRecycleInterface(*go, true));
  EXPECT_EQ(ra->inits, 1);
  EXPECT_EQ(rb->inits, 1);
  // The hook of a runs first and destroys the component on b while the hooks are still being
  // called. From here on rb dangles, so only ra is read below.
  ra->onInit = [&] { engine::DestroyImmediate(*rb); };
  EXPECT_TRUE(pool.CallRecycleInterface(*go, true));
  EXPECT_EQ(ra->inits, 2);
}

}  // namespace
