/*
 * Turns the text of a name field into a rename request or a tip. Confirm strips the name, reads
 * the cost and runs Check, and only a result of 0 goes on to RenameRequest.
 */
#include "screens/social/account/RenameRule.h"

#include "engine/widgets/InputField.h"
#include "net/protocol/RoleName.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialServices.h"
#include "screens/social/account/RenameRequest.h"
#include "tables/CSVEconomy.h"

std::string RenameRule::Strip(std::string_view text) { return net::rolename::Strip(text); }

int RenameRule::Cost() {
  auto row = CSVEconomy::GetEconomy(kCostEconomyRow);
  if (!row) return 0;
  try {
    std::size_t used = 0;
    // The whole cell must be a number: for "12ab" stoi yields 12 but used is 2 of 4, so the cost
    // is 0. Text without digits or out of range throws and also gives 0.
    const int v = std::stoi(row->value, &used);
    return used == row->value.size() && v > 0 ? v : 0;
  } catch (...) {
    return 0;
  }
}

int RenameRule::Check(const std::string& stripped, int diamonds, int cost) {
  if (diamonds < cost) return kTipDiamonds;
  // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). Two characters
  // of three bytes each count as 2 and pass; 2 to 6 are allowed.
  std::size_t length = 0;
  for (std::size_t i = 0; i < stripped.size(); ++i)
    if ((static_cast<unsigned char>(stripped[i]) & 0xC0) != 0x80) ++length;
  if (length < 2) return kTipShort;
  if (length > 6) return kTipLong;
  if (stripped.find(' ') != std::string::npos) return kTipSpace;
  if (UserData::HaveBanChar(stripped)) return kTipBanned;
  return 0;
}

bool RenameRule::Confirm(engine::InputField* field) {
  if (!field) return false;
  const std::string name = Strip(field->text());
  field->SetText(name, false);
  const int cost = Cost();
  if (const int tip = Check(name, UserData::Diam(), cost)) {
    SocialServices::Tip(tip);
    return false;
  }
  return RenameRequest::Instance().Send(name, cost);
}
