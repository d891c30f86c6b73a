/*
 * Checks how lazily made singletons are found, created, replaced and destroyed: a component kept
 * across scene loads, a component bound to its scene, and a plain value type. The component tests
 * take a Ref before the object dies, because the Ref reads false afterwards while a raw pointer
 * would tell nothing.
 */
#include "framework/core/SingletonBehaviour.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Object.h"
#include "framework/Singleton.h"

namespace {

class Keeper : public SingletonBehaviour<Keeper> {};
class SceneBound : public SingletonBehaviourDestroy<SceneBound> {};

struct Store : Singleton<Store> {
  int value = 0;
};

using SingletonBehaviourTest = EngineTest;

// Adds up exact name matches among the root objects of the loaded scenes; children are not looked
// at.
int CountNamed(const std::string& name) {
  int n = 0;
  std::vector<engine::SceneObject*> roots;
  engine::detail::LoadedRoots(roots);
  for (auto* r : roots) n += r->Name() == name;
  return n;
}

TEST_F(SingletonBehaviourTest, FindsAnExistingComponentAndKeepsItsObject) {
  engine::Ref<engine::SceneObject> go = engine::SceneObject::Create("Holder");
  Keeper* existing = go->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), existing);
  // No object named after the type exists, so Instance adopted the component on "Holder" instead
  // of creating its own.
  EXPECT_EQ(CountNamed("Keeper"), 0);
  EXPECT_TRUE(go->IsPersistent());
  LoadScene("B");
  EXPECT_EQ(Keeper::Instance(), existing);
}

TEST_F(SingletonBehaviourTest, CreatesOneObjectNamedAfterTheType) {
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->GetSceneObject().Name(), "Keeper");
  EXPECT_EQ(Keeper::Instance(), k);
  EXPECT_EQ(CountNamed("Keeper"), 1);
}

TEST_F(SingletonBehaviourTest, DestroyedInstanceReadsAbsentAndIsReplaced) {
  Keeper* first = Keeper::Instance();
  const auto firstRef = first->SelfRef<Keeper>();
  engine::Destroy(first->GetSceneObject());
  // Destruction is given a frame to finish before the Ref is read.
  backend.Frame();
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(Keeper::HasInstance());
  Keeper* second = Keeper::Instance();
  ASSERT_NE(second, nullptr);
  // Tests liveness, not a different address, since a new object may be placed where the old one
  // was.
  EXPECT_TRUE(second->SelfRef<Keeper>());
  EXPECT_EQ(CountNamed("Keeper"), 1);
}

TEST_F(SingletonBehaviourTest, QuitDestroysTheStoredInstance) {
  Keeper* k = Keeper::Instance();
  const auto ref = k->SelfRef<Keeper>();
  engine::Runtime::SendApplicationQuit();
  // The instance reads absent as soon as quit is sent; the object itself is checked one frame
  // later.
  EXPECT_FALSE(Keeper::HasInstance());
  backend.Frame();
  EXPECT_FALSE(ref);
}

TEST_F(SingletonBehaviourTest, SceneBoundInstanceDiesWithItsScene) {
  SceneBound* first = SceneBound::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->GetSceneObject().IsPersistent());
  const auto firstRef = first->SelfRef<SceneBound>();
  LoadScene("B");
  EXPECT_FALSE(firstRef);
  EXPECT_FALSE(SceneBound::HasInstance());
  SceneBound* second = SceneBound::Instance();
  ASSERT_NE(second, nullptr);
  // The replacement belongs to the scene that is active when Instance is called.
  EXPECT_EQ(second->GetSceneObject().SceneName(), "B");
}

TEST(LazySingleton, EmptyInstanceReplacesAndKeepsOldReferencesValid) {
  Store& old = Store::Instance();
  old.value = 7;
  Store& fresh = Store::EmptyInstance();
  EXPECT_NE(&fresh, &old);
  EXPECT_EQ(&Store::Instance(), &fresh);
  EXPECT_EQ(fresh.value, 0);
  EXPECT_EQ(old.value, 7);  // still readable
}

}  // namespace
