#pragma once
// The queued-message service: floating tips, twice-confirm boxes and message
// boxes wait in queues and are shown one of each kind at a time. No screen
// of the game queues anything, and the three panels it would show are not
// routed, so it stays quiet; a panel becomes reachable when its show hook is
// installed. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "framework/core/SingletonBehaviour.h"

namespace engine {
class Sprite;
}

enum class TipsBG : std::int32_t { Type1 = 0, Type2 = 1, Type3 = 2, Type4 = 3 };

struct TipsData {
  std::string content;
  engine::Vector2 offset;
  TipsBG bg_type = TipsBG::Type1;
  engine::Color text_color{0, 0, 0, 0};
  engine::Color bg_color = engine::Color::white();
  std::shared_ptr<engine::Sprite> spr_icon, spr_icon2;
  std::string content2;
};

struct ConfirmInfo {
  std::string content, title, confirm_text, cancel_text;
  std::function<void()> left_handler, right_handler;
  std::function<void(const void*)> left_param_handler, right_param_handler;
  const void* left_param = nullptr;
  const void* right_param = nullptr;
  std::string ToString() const { return " content=" + content; }
};

struct Message {
  std::string content;
  std::function<void()> center_handle;
  bool isTransition = false;
  std::string ToString() const { return "content=" + content; }
};

class MessageManager : public SingletonBehaviour<MessageManager> {
 public:
  static constexpr int State_ShowTips = 1, State_ShowConfirm = 2, State_ShowMessage = 4, State_ShowTransitionMessage = 8;

  struct Hooks {
    // The panels, when a screen offers them; unset, nothing of that kind is
    // shown. The service is dormant: nothing queues a message and no screen
    // offers its panels, so the game leaves these empty.
    engine::Hook<void(const TipsData&)> showTips{engine::Need::optional, "MessageManager::Hooks::showTips"};
    engine::Hook<void(const ConfirmInfo&)> showConfirm{engine::Need::optional, "MessageManager::Hooks::showConfirm"};
    engine::Hook<void(const Message&)> showMessage{engine::Need::optional, "MessageManager::Hooks::showMessage"};
    // Deactivates (and, for the tips, resets) the panel whose show is over.
    engine::Hook<void(int state)> hidePanel{engine::Need::optional, "MessageManager::Hooks::hidePanel"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed

  std::vector<TipsData> list_tips;
  bool is_close_confirm = false;
  std::deque<ConfirmInfo> confirm_list;
  std::deque<Message> message_list;
  int state = 0;

  bool IsShowTip() const { return state & State_ShowTips; }
  void SetShowTip(bool v) { Set(State_ShowTips, v); }
  bool IsShowConfirm() const { return state & State_ShowConfirm; }
  void SetShowConfirm(bool v) { Set(State_ShowConfirm, v); }
  bool IsShowMessage() const { return state & State_ShowMessage; }
  void SetShowMessage(bool v) { Set(State_ShowMessage, v); }
  bool IsShowTransitionMessage() const { return state & State_ShowTransitionMessage; }
  void SetShowTransitionMessage(bool v) { Set(State_ShowTransitionMessage, v); }

  void AddTips(const std::string& text);
  void AddTips(const std::string& text, TipsBG bg);
  void AddTips(const std::string& text, engine::Color color, bool isbattle);
  void AddTips(const std::string& text, std::shared_ptr<engine::Sprite> icon);
  void AddTips(const std::string& text, std::shared_ptr<engine::Sprite> icon, const std::string& content2);
  // The full form: drops the first queued tip of the same text and background, then appends.
  void AddTips(const std::string& text, engine::Vector2 offset, TipsBG bg, engine::Color textColor, engine::Color bgColor,
               std::shared_ptr<engine::Sprite> icon, std::shared_ptr<engine::Sprite> icon2, const std::string& content2);

  void AddTwiceConfirm(const std::string& content, std::function<void(const void*)> left_param_handler,
                       const void* left_param, std::function<void(const void*)> right_param_handler,
                       const void* right_param, const std::string& title);
  void AddTwiceConfirm(const std::string& content, std::function<void()> left_handler,
                       std::function<void()> right_handler, const std::string& confirm_text, bool is_close,
                       const std::string& title);
  void AddTwiceConfirmBox(const std::string& content, std::function<void()> right_handler,
                          const std::string& confirm_text, std::function<void()> left_handler,
                          const std::string& cancel_text, bool is_close, const std::string& title);
  void AddMessageBox(const std::string& content, std::function<void()> handle, bool isTransition);

  void NotifyTipOver();
  void NotifyConfirmOver();
  void NotifyMessageBoxOver();

  void Start() override { NotifyTipOver(); }
  // One of each kind shown when its panel is free; tips wait while the loading panel is open.
  void Update() override;

 private:
  void Set(int bit, bool v) { state = v ? (state | bit) : (state & ~bit); }
  void ShowTipUI(const TipsData& tip);
  void ShowConfirmUI(const ConfirmInfo& info);
  void ShowMessageBox(const Message& msg);
};
inline MessageManager::Hooks MessageManager::hooks;
