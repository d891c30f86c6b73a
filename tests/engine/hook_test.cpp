#include "engine/core/Hook.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

TEST(HookTest, UnsetAnswersTheFallbackOrAValueInitialisedResult) {
  engine::Hook<int(int)> hook;
  EXPECT_FALSE(hook.IsSet());
  EXPECT_EQ(hook(5), 0);
  EXPECT_EQ(hook.CallOr(-1, 5), -1);
  engine::Hook<void()> silent;
  silent();  // no call, no crash
}

TEST(HookTest, TokensRestoreThePreviousHookInAnyOrder) {
  engine::Hook<std::string()> hook;
  auto first = hook.Install([] { return std::string("first"); });
  auto second = hook.Install([] { return std::string("second"); });
  auto third = hook.Install([] { return std::string("third"); });
  EXPECT_EQ(hook(), "third");
  second.Reset();  // out of order: the newest still answers
  EXPECT_EQ(hook(), "third");
  third.Reset();
  EXPECT_EQ(hook(), "first");
  first.Reset();
  EXPECT_FALSE(hook.IsSet());
}

TEST(HookTest, MovedTokenKeepsTheInstallAndATokenMayOutliveItsSlot) {
  engine::HookToken kept;
  {
    auto hook = std::make_unique<engine::Hook<int()>>();
    {
      auto token = hook->Install([] { return 7; });
      kept = std::move(token);
    }
    EXPECT_EQ((*hook)(), 7);
    EXPECT_TRUE(kept.Active());
  }
  kept.Reset();  // the slot is gone; nothing to restore, nothing touched
  EXPECT_FALSE(kept.Active());
}

TEST(HookTest, AHookMayUninstallItselfWhileItRuns) {
  engine::Hook<int()> hook;
  std::optional<engine::HookToken> token;
  token = hook.Install([&] {
    token.reset();
    return 3;
  });
  EXPECT_EQ(hook(), 3);
  EXPECT_FALSE(hook.IsSet());
}

}  // namespace
