/*
 * Settles a money order as approved or denied. Request wraps the caller's callback in one closure
 * shared by the refusal, scripted and dialog paths, then uses a scripted answer if there is one
 * and otherwise opens a dialog that answers later. The counters and the returned spend change
 * inside that closure, before the caller hears the result.
 */
#include "platform/payment/PaymentStandIn.h"

#include <cstdlib>
#include <memory>

#include "engine/device/Log.h"
#include "framework/core/TipPrompt.h"

PaymentStandIn::Answer PaymentStandIn::ScriptedAnswer() {
  // An answer set in code wins over the environment, even when it is Ask. The environment words
  // must match exactly; other text means Ask.
  if (answerSet_) return answer_;
  const char* env = std::getenv("CITYFARM_PAYMENT");
  const std::string v = env ? env : "";
  if (v == "approve") return Answer::Approve;
  if (v == "deny") return Answer::Deny;
  return Answer::Ask;
}

std::string PaymentStandIn::Prompt(const Order& order) {
  return "支付" + std::to_string(order.yuan) + "元购买" + order.goods + "？";
}

void PaymentStandIn::Request(const Order& order, Done done) {
  // Shared so the dialog's two buttons answer once between them.
  auto once = std::make_shared<Done>(std::move(done));
  auto finish = [once, order](bool approved) {
    if (!*once) return;
    // Emptied before the callback runs, so a second answer, even one made from inside the
    // callback, returns above. Moving from a std::function does not guarantee that it is empty.
    Done d = std::move(*once);
    *once = nullptr;
    if (approved) {
      ++approved_;
    } else {
      ++denied_;
      returnSpend(order.yuan);
    }
    engine::Debug::Log(std::string("payment: ") + std::to_string(order.yuan) + " yuan for " + order.goods +
                       (approved ? " approved" : " denied"));
    d(approved);
  };
  if (order.yuan <= 0) {
    engine::Debug::LogWarning("payment: an order of " + std::to_string(order.yuan) + " yuan is refused");
    finish(false);
    return;
  }
  switch (ScriptedAnswer()) {
    case Answer::Approve: finish(true); return;
    case Answer::Deny: finish(false); return;
    case Answer::Ask: break;
  }
  if (!ZVK::TipPrompt::panel.IsSet()) {
    // Nothing can ask the player: nothing is paid and nothing is granted.
    engine::Debug::LogWarning("payment: no dialog to confirm the payment; denied");
    finish(false);
    return;
  }
  ZVK::TipPrompt p;
  p.can_exit = true;
  p.des = Prompt(order);
  p.confirm_btn_des = "支付";
  p.cancel_btn_des = "取消";
  p.use_empty_exit = true;
  p.fun = [finish] { finish(true); };
  p.cancelFun = [finish] { finish(false); };
  ZVK::TipPrompt::Show(p);
}
