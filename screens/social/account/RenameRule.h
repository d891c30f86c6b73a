#pragma once
// The rename rule shared by the profile and the friends screen: strip the
// characters a role name may not hold, test the diamonds first, then the
// length, a space and the banned words, each refusal a tip; a name that
// passes goes to the server through RenameRequest, which charges only when
// the server says yes.
//
// Main thread only.
#include <string>
#include <string_view>

#include "screens/ScreenDecls.h"

class RenameRule {
 public:
  static constexpr int kCostEconomyRow = 6;
  static constexpr int kTipDiamonds = 1002, kTipShort = 1022, kTipLong = 1023, kTipSpace = 1024, kTipBanned = 1025;

  // Drops every character outside the Basic Multilingual Plane (what UTF-16
  // holds as surrogate halves), private-use and unassigned characters,
  // U+2702 to U+27B0, and control and format characters (the server refuses
  // a name that holds any). Malformed bytes are repaired first.
  static std::string Strip(std::string_view text);
  // The rename cost in diamonds (economy row 6; 0 when it is missing or not a number).
  static int Cost();
  // 0 when the stripped name may be sent, else the tip id of the first refusal.
  static int Check(const std::string& stripped, int diamonds, int cost);
  // The whole rule on the field: strip (the field shows the stripped text),
  // check, tip or send. True when the request left.
  static bool Confirm(engine::InputField* field);
};
