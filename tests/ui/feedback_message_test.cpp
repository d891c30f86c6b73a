// The queued-message service: tips replace a queued twin, one of each kind is
// shown at a time and only once its panel is over, tips wait for the loading
// panel, and with no panel offered the queues drain unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "tests/ui/UiFixture.h"
#include "ui/feedback/MessageManager.h"
#include "ui/manager/EUIType.h"

namespace {

class MessageQueue : public uitest::UiTest {
 protected:
  void SetUp() override {
    uitest::UiTest::SetUp();
    mm = MessageManager::Instance();
    ASSERT_NE(mm, nullptr);
    Frames(1);
  }
  // Stands in for the panels. The handlers only record what they are given and never report it as
  // over, so a kind stays occupied until a test calls the matching Notify function. The tokens go
  // into the fixture's list so the handlers outlast this call.
  void Offer() {
    tokens.push_back(MessageManager::hooks.showTips.Install([this](const TipsData& t) { tips.push_back(t.content); }));
    tokens.push_back(MessageManager::hooks.showConfirm.Install(
        [this](const ConfirmInfo& c) { confirms.push_back(c.content + "|" + c.confirm_text + "|" + c.cancel_text); }));
    tokens.push_back(MessageManager::hooks.showMessage.Install([this](const Message& m) { messages.push_back(m.content); }));
  }
  MessageManager* mm = nullptr;
  std::vector<std::string> tips, confirms, messages;
};

TEST_F(MessageQueue, OneOfEachKindAtATimeInQueueOrder) {
  Offer();
  mm->AddTips("仓库已满");
  // The last argument picks the background: true gives Type4, as checked below.
  mm->AddTips("金币不足", engine::Color{1, 0, 0, 1}, true);
  mm->AddTips("仓库已满");  // the queued twin goes, this one joins the end
  // Three adds leave two entries, because the first "仓库已满" was dropped when the same tip came in
  // again.
  ASSERT_EQ(mm->list_tips.size(), 2u);
  EXPECT_EQ(mm->list_tips[0].content, "金币不足");
  EXPECT_EQ(mm->list_tips[0].bg_type, TipsBG::Type4);
  // A twin must match in background as well as text. This one differs, so the queue grows to
  // three.
  mm->AddTips("金币不足", engine::Color{0, 1, 0, 1}, false);  // another background: both stay
  EXPECT_EQ(mm->list_tips.size(), 3u);
  mm->AddTwiceConfirmBox("确定拆除吗?", [] {}, "拆除", [] {}, "再想想", true, "提示");
  mm->AddTwiceConfirm("要离开吗?", [] {}, [] {}, "离开", false, "提示");
  mm->AddMessageBox("网络断开", nullptr, false);
  // More frames than one kind needs, to show that the second tip and second confirm stay queued
  // while the first ones are up.
  Frames(3);
  EXPECT_EQ(tips, (std::vector<std::string>{"金币不足"}));
  EXPECT_EQ(confirms, (std::vector<std::string>{"确定拆除吗?|拆除|再想想"}));
  EXPECT_EQ(messages, (std::vector<std::string>{"网络断开"}));
  EXPECT_TRUE(mm->IsShowTip() && mm->IsShowConfirm() && mm->IsShowMessage());
  // Only the tip and the confirm are released, and one frame is enough for the next of each to
  // come out.
  mm->NotifyTipOver();
  mm->NotifyConfirmOver();
  Frames(1);
  EXPECT_EQ(tips, (std::vector<std::string>{"金币不足", "仓库已满"}));
  EXPECT_EQ(confirms.size(), 2u);
  // This call takes no cancel caption, so the record ends in an empty part after the last bar.
  EXPECT_EQ(confirms[1], "要离开吗?|离开|");
}

TEST_F(MessageQueue, TipsWaitForTheLoadingPanel) {
  Offer();
  SimplePanel(EUIType::Loading);
  ui()->OpenUI(EUIType::Loading);
  Frames(2);
  mm->AddTips("欢迎回来");
  Frames(2);
  // A handler is installed and frames have run, so only the open loading panel can be holding the
  // tip back.
  EXPECT_TRUE(tips.empty());
  ui()->CloseUI(EUIType::Loading);
  Frames(2);
  EXPECT_EQ(tips, (std::vector<std::string>{"欢迎回来"}));
}

// Offer is not called here, so no handler takes the entries. They must still leave the queues, and
// neither kind may be left marked as shown, which would block later ones.
TEST_F(MessageQueue, WithoutPanelsTheQueuesDrainUnseen) {
  mm->AddTips("无人可见");
  mm->AddMessageBox("无人可见", nullptr, true);
  Frames(2);
  EXPECT_TRUE(mm->list_tips.empty());
  EXPECT_TRUE(mm->message_list.empty());
  EXPECT_FALSE(mm->IsShowTip());
  EXPECT_FALSE(mm->IsShowMessage());
  mm->SetShowTransitionMessage(true);
  EXPECT_EQ(mm->state, MessageManager::State_ShowTransitionMessage);
}

}  // namespace
