/*
 * Queues tips, confirm boxes and message boxes, and hands them to panel hooks. The Add methods
 * only append to a queue; Update takes the front entry of each kind whose bit in state is clear.
 * The Show methods set that bit and call the hook, and the kind stays blocked until the matching
 * Notify method clears the bit. A panel must therefore report its end, or nothing further of its
 * kind appears.
 */
#include "ui/feedback/MessageManager.h"

#include <algorithm>

#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

void MessageManager::AddTips(const std::string& text) {
  AddTips(text, {}, TipsBG::Type1, {0, 0, 0, 0}, engine::Color::white(), nullptr, nullptr, "");
}

void MessageManager::AddTips(const std::string& text, TipsBG bg) {
  AddTips(text, {}, bg, {0, 0, 0, 0}, engine::Color::white(), nullptr, nullptr, "");
}

void MessageManager::AddTips(const std::string& text, engine::Color color, bool isbattle) {
  AddTips(text, {}, isbattle ? TipsBG::Type4 : TipsBG::Type3, {0, 0, 0, 0}, color, nullptr, nullptr, "");
}

void MessageManager::AddTips(const std::string& text, std::shared_ptr<engine::Sprite> icon) {
  AddTips(text, {}, TipsBG::Type1, {0, 0, 0, 0}, {0, 0, 0, 0}, std::move(icon), nullptr, "");
}

void MessageManager::AddTips(const std::string& text, std::shared_ptr<engine::Sprite> icon,
                             const std::string& content2) {
  // The icon goes into the second icon slot here, unlike in the form without content2.
  AddTips(text, {}, TipsBG::Type2, {0, 0, 0, 0}, {0, 0, 0, 0}, nullptr, std::move(icon), content2);
}

void MessageManager::AddTips(const std::string& text, engine::Vector2 offset, TipsBG bg, engine::Color textColor,
                             engine::Color bgColor, std::shared_ptr<engine::Sprite> icon,
                             std::shared_ptr<engine::Sprite> icon2, const std::string& content2) {
  // Text colour, offset, icons and content2 do not count in the comparison. A repeated tip takes
  // its new values and loses its place: with A and B queued, adding A again gives B, A.
  auto same = std::find_if(list_tips.begin(), list_tips.end(), [&](const TipsData& t) {
    return t.content == text && t.bg_color.r == bgColor.r && t.bg_color.g == bgColor.g && t.bg_color.b == bgColor.b &&
           t.bg_color.a == bgColor.a;
  });
  if (same != list_tips.end()) list_tips.erase(same);
  list_tips.push_back({text, offset, bg, textColor, bgColor, std::move(icon), std::move(icon2), content2});
}

void MessageManager::AddTwiceConfirm(const std::string& content, std::function<void(const void*)> left_param_handler,
                                     const void* left_param, std::function<void(const void*)> right_param_handler,
                                     const void* right_param, const std::string& title) {
  ConfirmInfo c;
  c.content = content;
  c.title = title;
  c.left_param_handler = std::move(left_param_handler);
  // Only the pointer is kept, so what it points to must live until the handler has run.
  c.left_param = left_param;
  c.right_param_handler = std::move(right_param_handler);
  c.right_param = right_param;
  confirm_list.push_back(std::move(c));
}

void MessageManager::AddTwiceConfirm(const std::string& content, std::function<void()> left_handler,
                                     std::function<void()> right_handler, const std::string& confirm_text, bool,
                                     const std::string& title) {
  // The two forms take their handlers in opposite order, left first here and right first there, so
  // they are swapped in this call. The cancel text stays empty.
  AddTwiceConfirmBox(content, std::move(right_handler), confirm_text, std::move(left_handler), std::string(), false,
                     title);
}

void MessageManager::AddTwiceConfirmBox(const std::string& content, std::function<void()> right_handler,
                                        const std::string& confirm_text, std::function<void()> left_handler,
                                        const std::string& cancel_text, bool, const std::string& title) {
  ConfirmInfo c;
  c.content = content;
  c.title = title;
  c.confirm_text = confirm_text;
  c.cancel_text = cancel_text;
  c.left_handler = std::move(left_handler);
  c.right_handler = std::move(right_handler);
  // Both kinds of confirm box share this queue and appear in the order they were added.
  confirm_list.push_back(std::move(c));
}

void MessageManager::AddMessageBox(const std::string& content, std::function<void()> handle, bool isTransition) {
  message_list.push_back({content, std::move(handle), isTransition});
}

void MessageManager::Update() {
  UIManager* ui = UIManager::Find();
  // Without a UI manager, loading counts as not running. Only tips are held back by it; confirm
  // and message boxes appear over the loading panel.
  const bool loading = ui && ui->IsHasUI(EUIType::Loading);
  if (!IsShowTip() && !list_tips.empty() && !loading) {
    // Taken out of the queue before it is shown, so a hook that queues further entries cannot
    // disturb this one.
    TipsData tip = std::move(list_tips.front());
    list_tips.erase(list_tips.begin());
    ShowTipUI(tip);
  }
  if (!IsShowConfirm() && !confirm_list.empty()) {
    ConfirmInfo info = std::move(confirm_list.front());
    confirm_list.pop_front();
    ShowConfirmUI(info);
  }
  if (!IsShowMessage() && !message_list.empty()) {
    Message msg = std::move(message_list.front());
    message_list.pop_front();
    ShowMessageBox(msg);
  }
}

// Without a panel the entry is dropped unseen, as the queues are drained either way.
void MessageManager::ShowTipUI(const TipsData& tip) {
  if (!hooks.showTips.IsSet()) return;
  // Set before the hook runs: a panel that reports its end from inside the call then leaves the
  // bit clear, where setting it afterwards would block the kind for good.
  SetShowTip(true);
  hooks.showTips(tip);
}

void MessageManager::ShowConfirmUI(const ConfirmInfo& info) {
  if (!hooks.showConfirm.IsSet()) return;
  SetShowConfirm(true);
  hooks.showConfirm(info);
}

void MessageManager::ShowMessageBox(const Message& msg) {
  if (!hooks.showMessage.IsSet()) return;
  SetShowMessage(true);
  hooks.showMessage(msg);
}

void MessageManager::NotifyTipOver() {
  // The bit is cleared even when no hide hook is installed, so the next Update can show the next
  // tip.
  SetShowTip(false);
  if (hooks.hidePanel.IsSet()) hooks.hidePanel(State_ShowTips);
}

void MessageManager::NotifyConfirmOver() {
  SetShowConfirm(false);
  if (hooks.hidePanel.IsSet()) hooks.hidePanel(State_ShowConfirm);
}

void MessageManager::NotifyMessageBoxOver() {
  SetShowMessage(false);
  if (hooks.hidePanel.IsSet()) hooks.hidePanel(State_ShowMessage);
}
