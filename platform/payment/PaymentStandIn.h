#pragma once
// The store's payment step for purchases in money (currency 108), standing in
// for the phone's payment sheet. An order is approved or denied exactly once:
// by a confirm dialog in the window, or headless by the scripted answer
// ("CITYFARM_PAYMENT" = approve | deny | ask; ask is the default).
// Goods are granted only on approval; the spend counted at the check is
// given back on a denial.
//
// Main thread only.
#include <functional>
#include <string>

#include "engine/core/Hook.h"

class PaymentStandIn {
 public:
  enum class Answer { Ask, Approve, Deny };
  struct Order {
    int yuan = 0;
    std::string goods;
  };
  using Done = std::function<void(bool approved)>;

  // The anti-addiction gate's spending check before the payment, which
  // counts the amount at once (false: the gate has told the player why), and
  // its give-back when the payment is denied.
  static inline engine::Hook<bool(int yuan)> checkSpend{engine::Need::required, "PaymentStandIn::checkSpend"};
  static inline engine::Hook<void(int yuan)> returnSpend{engine::Need::required, "PaymentStandIn::returnSpend"};

  // Asks for the payment; `done` runs once with the answer (perhaps later).
  static void Request(const Order& order, Done done);
  static Answer ScriptedAnswer();
  static void SetAnswer(Answer a) { answer_ = a; answerSet_ = true; }
  static void ResetAnswer() { answerSet_ = false; }
  // The dialog's text for an order.
  static std::string Prompt(const Order& order);
  static int Approved() { return approved_; }
  static int Denied() { return denied_; }

 private:
  static inline Answer answer_ = Answer::Ask;
  static inline bool answerSet_ = false;
  static inline int approved_ = 0, denied_ = 0;
};
