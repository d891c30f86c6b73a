// Progress and social records kept as detail flags: new-item marks, level
// trophies, missions and achievements, energy gifts, unread marks; and the
// random seed and the sensitive-word test.

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#include "engine/device/Log.h"
#include "framework/core/TimeUtil.h"
#include "framework/utils/Crypto.h"
#include "framework/utils/NumberText.h"
#include "playerdata/store/UserData.h"

namespace {

// A gift record uses the bare id text as its key, while an unread mark puts "nr_" before it, so
// both can exist for the same id in DetailData without overwriting each other.
std::string GiftKey(double uniqueID) { return playerdata::DoubleText(uniqueID); }
std::string UnreadKey(double uniqueID) { return "nr_" + playerdata::DoubleText(uniqueID); }

// "~id~text..." with the first "~" dropped. Null when a text would break the
// joined form (it may not hold "~").
std::optional<std::string> JoinRecords(const InsertionMap<int, std::string>& records, std::string& error) {
  std::string out;
  for (const auto& [id, text] : records) {
    // Ids and texts alternate between the separators, so a "~" inside a text would shift what
    // follows: record 3 with "a~b" would read as the three fields 3, a and b.
    if (text.find('~') != std::string::npos) {
      error = "record " + std::to_string(id) + " holds \"~\"";
      return std::nullopt;
    }
    out += "~" + std::to_string(id) + "~" + text;
  }
  // Records 3 with "a" and 7 with "b" are built as "~3~a~7~b" and returned as "3~a~7~b".
  if (!out.empty()) out.erase(0, 1);
  return out;
}

}  // namespace

// ---------------------------------------------------------------- new items

bool UserData::CheckIsNewItem(int itemid) const { return DetailData.contains("n" + std::to_string(itemid)); }

bool UserData::RemoveIsNewItem(int itemid) { return DetailData.erase("n" + std::to_string(itemid)); }

// ---------------------------------------------------------------- trophies

bool UserData::AddGetTrophyAward(int trophyAwardID) {
  // A trophy award moves from no record to "0" when added and to "1" once
  // ChangeGetTrophyAwardState is called. An award in either state is refused here, so adding it
  // again cannot set a "1" back to "0".
  const std::string key = "TA_" + std::to_string(trophyAwardID);
  if (DetailData.contains(key)) return false;
  SetDetailJson(key, "0", true);
  return true;
}

void UserData::ChangeGetTrophyAwardState(int trophyAwardID) {
  SetDetailJson("TA_" + std::to_string(trophyAwardID), "1", true);
}

bool UserData::CheckAlreadyGetTrophyAward(int trophyAwardID) const {
  const std::string* v = DetailData.find("TA_" + std::to_string(trophyAwardID));
  // Both a missing record and a "0" answer false; only the second state counts as received.
  return v && *v == "1";
}

// ---------------------------------------------------------------- missions and achievements

void UserData::SetMissionJson(int id, const std::string& json) {
  // The map takes the new text before the join is tried. If that text holds "~", this save and the
  // later ones are refused until the record is replaced, because the whole map is joined each
  // time.
  MissionJsonDic.Set(id, json);
  SaveMissionJson();
}

void UserData::SaveMissionJson() {
  // An empty map returns without writing, so it cannot replace a stored mission text with nothing.
  if (MissionJsonDic.empty()) return;
  std::string error;
  auto text = JoinRecords(MissionJsonDic, error);
  if (!text) {
    engine::Debug::LogError("SaveMissionJson error " + error);
    return;
  }
  SetDetailJson("mission", *text, true);
}

void UserData::SetAchieveJson(int id, const std::string& json) {
  AchieveJsonDic.Set(id, json);
  SaveAchieveJson();
}

void UserData::SaveAchieveJson() {
  // Follows the same rules as the missions under its own key: nothing is written for an empty map,
  // and one unusable text holds back the whole save.
  if (AchieveJsonDic.empty()) return;
  std::string error;
  auto text = JoinRecords(AchieveJsonDic, error);
  if (!text) {
    engine::Debug::LogError("SaveAchieveJson error " + error);
    return;
  }
  SetDetailJson("achieve", *text, true);
}

// ---------------------------------------------------------------- energy gifts

void UserData::ChangeSendPowerData() {
  // The record is a count and the time of the latest send, joined by "~". With "4~" and an earlier
  // time stored, the next call writes "5~" and the current time and sets CurSendPowerCount to 5.
  const std::string now = playerdata::DoubleText(ZVK::TimeUtil::timestemp());
  if (const std::string* stored = DetailData.find("sendPower")) {
    const std::size_t at = stored->find('~');
    // Exactly one separator is accepted. A record of another shape, or one whose count is no
    // integer, is left as it is and CurSendPowerCount does not change.
    if (at == std::string::npos || stored->find('~', at + 1) != std::string::npos) return;
    auto count = ZVK::NumberText::ParseInteger<int>(std::string_view(*stored).substr(0, at));
    if (!count) return;
    // Adding 1 to the largest int would be signed overflow, which is undefined in C++, so the test
    // comes before the addition.
    if (*count == std::numeric_limits<int>::max()) {
      engine::Debug::LogError("sendPower \"" + *stored + "\" holds a count that cannot grow; left as it is");
      return;
    }
    const int next = *count + 1;
    SetDetailJson("sendPower", std::to_string(next) + "~" + now, true);
    CurSendPowerCount = next;
    return;
  }
  SetDetailJson("sendPower", "1~" + now, true);
  CurSendPowerCount = 1;
}

void UserData::GetFriendSendPower(double uniqueID) {
  const std::string key = GiftKey(uniqueID);
  // Written only when there is no record, so a second notice of the same gift does not reopen one
  // already marked "1".
  if (!DetailData.contains(key)) SetDetailJson(key, "0", true);
}

void UserData::ChangeFriendSendPowerState(double uniqueID) {
  const std::string key = GiftKey(uniqueID);
  // The state can change only for a gift that was recorded first; an unknown id creates no record.
  if (DetailData.contains(key)) SetDetailJson(key, "1", true);
}

bool UserData::CheckAlreadyGetPowerState(double uniqueID) const {
  const std::string* v = DetailData.find(GiftKey(uniqueID));
  return v && *v == "1";
}

// ---------------------------------------------------------------- unread messages

void UserData::AddNotReadMessage(double uniqueID) { SetDetailJson(UnreadKey(uniqueID), "0", true); }

void UserData::ChangeNotReadMessage(double uniqueID) {
  const std::string key = UnreadKey(uniqueID);
  // Only a message that was added before can be marked as read, so an unknown id leaves no stray
  // flag behind.
  if (DetailData.contains(key)) SetDetailJson(key, "1", true);
}

bool UserData::CheckAlreadyReadMessage(double uniqueID) const {
  const std::string* v = DetailData.find(UnreadKey(uniqueID));
  // An id without a record counts as read; only a record that is still not "1" answers false.
  return !v || *v == "1";
}

bool UserData::CheckAlreadyReadMessage() const {
  for (const auto& [key, value] : DetailData)
    if (key.find("nr_") != std::string::npos && value == "0") return true;
  return false;
}

// ---------------------------------------------------------------- services

int UserData::GetRandomSeed() {
  unsigned char bytes[4];
  // The system random device is used only when the crypto source reports failure, so a seed is
  // produced on either path.
  if (!ZVK::Crypto::RandomBytes(bytes, sizeof bytes)) {
    std::random_device rd;
    const unsigned v = rd();
    std::memcpy(bytes, &v, sizeof bytes);
  }
  // Assembled by shifts with the first byte lowest, so the result does not depend on the machine's
  // byte order: bytes 1, 2, 0, 0 give 513.
  const std::uint32_t u = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  std::int32_t seed;
  // Copies the bits instead of converting the value, so the full 32-bit range is used and the seed
  // can be negative: four bytes of 0xFF give -1.
  std::memcpy(&seed, &u, sizeof seed);
  return seed;
}

bool UserData::HaveBanChar(const std::string& _str) {
  const auto& words = CSVManager::Instance().sensitite_word;
  if (words.empty() || _str.empty()) return false;
  // The longest text the protocol carries; anything longer cannot be sent or
  // stored anyway, and checking it would cost without bound.
  constexpr std::size_t kMaxCheckedBytes = 65535;
  if (_str.size() > kMaxCheckedBytes) {
    engine::Debug::LogWarning("HaveBanChar: a text of " + std::to_string(_str.size()) + " bytes is refused unchecked");
    return true;
  }
  // Only parts no longer than the longest word can be words, so each start
  // looks at a bounded number of ends.
  std::size_t longest = 0;
  // Lengths are in bytes, matching the byte offsets used below.
  for (const auto& entry : words) longest = std::max(longest, entry.first.size());
  // In UTF-8 the second and later bytes of a character have the top bits 10, so a byte that does
  // not match this pattern begins a character.
  const auto isStart = [&](std::size_t i) { return (static_cast<unsigned char>(_str[i]) & 0xC0) != 0x80; };
  const SensitiveData& check = SensitiveData::Instance();
  std::string part;
  // Parts begin and end on character boundaries, never inside a character.
  for (std::size_t a = 0; a < _str.size(); ++a) {
    if (!isStart(a)) continue;
    // Limits the ends tried for each start. With a 10-byte text and a longest word of 4 bytes,
    // start 2 tries ends up to 6, and start 8 stops at 10, the end of the text.
    const std::size_t last = std::min(_str.size(), a + longest);
    for (std::size_t b = a + 1; b <= last; ++b) {
      // The end of the text is a valid boundary but has no byte to test, so the size check must
      // come before isStart reads _str[b].
      if (b < _str.size() && !isStart(b)) continue;
      part.assign(_str, a, b - a);
      if (check.IsBanWord(part)) return true;
    }
  }
  return false;
}
