/*
 * Checks a slot that holds a replaceable function. Install returns a token that keeps the function
 * in place for as long as the token lives, and the newest live install answers. Slots marked as
 * required also show up in a shared list of names while nothing usable is installed in them.
 */
#include "engine/core/Hook.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(HookTest, UnsetAnswersTheFallbackOrAValueInitialisedResult) {
  engine::Hook<int(int)> hook{engine::Need::optional, "test::hook"};
  EXPECT_FALSE(hook.IsSet());
  EXPECT_EQ(hook(5), 0);
  // The first argument is the fallback and the rest go to the hook, so -1 comes back and 5 is
  // unused.
  EXPECT_EQ(hook.CallOr(-1, 5), -1);
  engine::Hook<void()> silent{engine::Need::optional, "test::silent"};
  silent();  // no call, no crash
}

TEST(HookTest, TokensRestoreThePreviousHookInAnyOrder) {
  engine::Hook<std::string()> hook{engine::Need::optional, "test::hook"};
  auto first = hook.Install([] { return std::string("first"); });
  auto second = hook.Install([] { return std::string("second"); });
  auto third = hook.Install([] { return std::string("third"); });
  EXPECT_EQ(hook(), "third");
  second.Reset();  // out of order: the newest still answers
  EXPECT_EQ(hook(), "third");
  third.Reset();
  // The second install is already gone, so the answer falls back past it to the first.
  EXPECT_EQ(hook(), "first");
  first.Reset();
  EXPECT_FALSE(hook.IsSet());
}

TEST(HookTest, MovedTokenKeepsTheInstallAndATokenMayOutliveItsSlot) {
  engine::HookToken kept;
  {
    auto hook = std::make_unique<engine::Hook<int()>>(engine::Need::optional, "test::hook");
    {
      auto token = hook->Install([] { return 7; });
      // The move empties `token`, so its end of scope no longer uninstalls the function.
      kept = std::move(token);
    }
    EXPECT_EQ((*hook)(), 7);
    EXPECT_TRUE(kept.Active());
  }
  kept.Reset();  // the slot is gone; nothing to restore, nothing touched
  EXPECT_FALSE(kept.Active());
}

TEST(HookTest, AHookMayUninstallItselfWhileItRuns) {
  engine::Hook<int()> hook{engine::Need::optional, "test::hook"};
  // Optional, so that the function can destroy its own token in the middle of the call. It must
  // stay alive until it has returned 3.
  std::optional<engine::HookToken> token;
  token = hook.Install([&] {
    token.reset();
    return 3;
  });
  EXPECT_EQ(hook(), 3);
  EXPECT_FALSE(hook.IsSet());
}

// The wiring check's list: a required slot is named while it lives with
// nothing installed, whether or not anything called it; an optional one never.
TEST(HookTest, TheRequiredSlotsLeftEmptyAreListedByName) {
  auto listed = [](const char* name) {
    const std::vector<std::string> empty = engine::RequiredHooks::Empty();
    return std::count(empty.begin(), empty.end(), name);
  };
  engine::HookToken outlived;
  {
    engine::Hook<int()> required{engine::Need::required, "test::required"};
    engine::Hook<int()> twin{engine::Need::required, "test::required"};  // a second owner's slot of the same name
    engine::Hook<void()> optional{engine::Need::optional, "test::optional"};
    EXPECT_EQ(listed("test::required"), 1) << "listed once, though never called";
    EXPECT_EQ(listed("test::optional"), 0);

    auto token = required.Install([] { return 1; });
    EXPECT_EQ(listed("test::required"), 1) << "its twin is still empty";
    auto twinToken = twin.Install([] { return 2; });
    EXPECT_EQ(listed("test::required"), 0);
    {
      // An empty function still covers the working one below it. When this token ends, that one
      // answers again.
      auto empty = required.Install(nullptr);
      EXPECT_EQ(listed("test::required"), 1) << "an empty function answers nothing";
    }
    twinToken.Reset();
    EXPECT_EQ(listed("test::required"), 1);
    // Moved out so that the token outlives its slot, and its Reset below finds nothing to restore.
    outlived = std::move(token);
  }
  EXPECT_EQ(listed("test::required"), 0) << "a destroyed slot leaves the list";
  outlived.Reset();
}

}  // namespace
