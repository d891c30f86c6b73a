#include "screens/social/account/RenameRule.h"

#include <unicode/uchar.h>

#include "engine/widgets/InputField.h"
#include "framework/utils/Utf.h"
#include "framework/utils/Utf8.h"
#include "playerdata/store/UserData.h"
#include "screens/social/SocialServices.h"
#include "screens/social/account/RenameRequest.h"
#include "tables/CSVEconomy.h"

namespace {

bool Stripped(char32_t c) {
  if (c > 0xFFFF) return true;
  if (c >= 0x2702 && c <= 0x27B0) return true;
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED || type == U_SURROGATE;
}

}  // namespace

std::string RenameRule::Strip(std::string_view text) {
  const std::string clean = ZVK::Utf8::Sanitize(text);
  std::string out;
  for (std::size_t i = 0; i < clean.size();) {
    const ZVK::Utf8::Sequence s = ZVK::Utf8::Next(clean, i);
    i += s.length ? s.length : 1;
    if (!Stripped(s.codePoint)) ZVK::Utf::AppendUtf8(out, s.codePoint);
  }
  return out;
}

int RenameRule::Cost() {
  auto row = CSVEconomy::GetEconomy(kCostEconomyRow);
  if (!row) return 0;
  try {
    std::size_t used = 0;
    const int v = std::stoi(row->value, &used);
    return used == row->value.size() && v > 0 ? v : 0;
  } catch (...) {
    return 0;
  }
}

int RenameRule::Check(const std::string& stripped, int diamonds, int cost) {
  if (diamonds < cost) return kTipDiamonds;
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
