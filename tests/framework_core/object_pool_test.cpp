/*
 * Checks that pooled objects are reused, never parked twice and handed out in a clean state. The
 * element pool comes first, with its callbacks and its refusals, then the list, dictionary and set
 * pools reached through static calls, and last the stack that also answers membership. Reuse is
 * proved by comparing addresses, so the tests keep raw pointers to elements that have already gone
 * back.
 */
#include "framework/core/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/device/Log.h"
#include "framework/core/HashStack.h"

namespace {

using namespace ZVK::ObjectPool;

struct Thing {
  int value = 0;
};

TEST(ObjectPool, ReusesReleasedElements) {
  int gets = 0, releases = 0;
  // The first callback runs on a newly made element as well as on a reused one, which is why two
  // calls of Get count 2 while one release counts 1.
  ObjectPool<Thing> pool([&](Thing&) { ++gets; }, [&](Thing& t) {
    ++releases;
    t.value = 0;
  });
  Thing* a = pool.Get();
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  a->value = 5;
  EXPECT_TRUE(pool.Release(a));
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(a->value, 0);
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(gets, 2);
  EXPECT_EQ(releases, 1);
}

TEST(ObjectPool, RefusesWhatItMustNotPark) {
  ObjectPool<Thing> pool;
  Thing* a = pool.Get();
  Thing* b = pool.Get();
  Thing foreign;
  // The rows share one pool and depend on their order. The first parks a, the second parks b on
  // top of it, so a then lies below the top and a check of the top element alone would miss it.
  struct Case {
    const char* name;
    std::function<void()> setup;
    Thing* element;
    const char* message;
  } cases[] = {
      {"second release on top", [&] { pool.Release(a); }, a, "already released to pool"},
      {"second release below the top", [&] { pool.Release(b); }, a, "already released to pool"},
      {"an element of no pool", [] {}, &foreign, "does not belong"},
      {"none", [] {}, nullptr, "null"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.setup();
    // Counted after the setup, because the setup itself may park an element.
    const int parked = pool.countInactive();
    engine::LogCapture log;
    EXPECT_FALSE(pool.Release(c.element));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    EXPECT_EQ(pool.countInactive(), parked);
  }
  // The element released twice is handed out once, so it never has two users.
  Thing* first = pool.Get();
  Thing* second = pool.Get();
  Thing* third = pool.Get();
  EXPECT_NE(first, second);
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
}

TEST(CollectionPools, ComeBackEmpty) {
  auto* list = ListPool<int>::Get();
  list->assign({1, 2, 3});
  ASSERT_TRUE(ListPool<int>::Release(list));
  auto* again = ListPool<int>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  ListPool<int>::Release(again);

  auto* dict = DictionaryPool<int, std::string>::Get();
  (*dict)[1] = "a";
  using Dict = DictionaryPool<int, std::string>;
  Dict::Release(dict);
  // The alias is needed here: the comma between the template arguments would otherwise split the
  // macro's argument in two.
  EXPECT_TRUE(Dict::Get()->empty());

  auto* set = HashSetPool<int>::Get();
  set->insert(4);
  HashSetPool<int>::Release(set);
  EXPECT_TRUE(HashSetPool<int>::Get()->empty());
}

TEST(CollectionPools, ScopedCollectionGoesBack) {
  std::vector<float>* seen = nullptr;
  {
    ListPool<float>::Scoped list;
    list->push_back(1.0f);
    // Keeps the bare address past the end of the scope, where list gives its vector back; it is
    // compared later, not read through.
    seen = list.get();
  }
  ListPool<float>::Scoped again;
  EXPECT_EQ(again.get(), seen);
  EXPECT_TRUE(again->empty());
}

TEST(HashStack, KeepsSetAndStackTogether) {
  ZVK::HashStack<int> s;
  EXPECT_TRUE(s.Push(1));
  EXPECT_TRUE(s.Push(2));
  EXPECT_FALSE(s.Push(1));  // once each
  EXPECT_EQ(s.Count(), 2u);
  int out[2] = {};
  // The copy runs from the top down: after pushing 1 and then 2, out holds 2, 1. The refused
  // second push of 1 has not moved it to the top.
  s.CopyTo(out, 0);
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(s.Pop(), 2);
  EXPECT_FALSE(s.Contains(2));
  EXPECT_TRUE(s.Contains(1));
}

}  // namespace
