/*
 * Keeps the claim state of energy gifts and the unread marks of friends as text values in the
 * player data store, with no state of its own. Gift lookups try the exact key first and then the
 * older double-formatted one. New gifts, claims and unread marks are written under the exact key,
 * while marking as read also updates an older key that is already there.
 */
#include "screens/social/SocialRecords.h"

#include "playerdata/store/UserData.h"

namespace {

const std::string* Find(const std::string& key) { return UserData::Instance().DetailData.find(key); }

std::string LegacyUnreadKey(int64_t playerId) { return "nr_" + playerdata::DoubleText(static_cast<double>(playerId)); }

}  // namespace

std::string SocialRecords::GiftKey(int64_t sender, int32_t time) {
  return "pw_" + std::to_string(sender) + "_" + std::to_string(time);
}

std::string SocialRecords::LegacyGiftKey(int64_t sender, int32_t time) {
  // Wraps like the 64-bit sum it was made from; no overflow trap on hostile ids.
  const auto sum = static_cast<int64_t>(static_cast<uint64_t>(sender) + static_cast<uint64_t>(static_cast<int64_t>(time)));
  return playerdata::DoubleText(static_cast<double>(sum));
}

std::optional<std::string> SocialRecords::GiftState(int64_t sender, int32_t time) {
  // The exact key must win: a claim writes "1" there only, so an older key may still hold "0" for
  // the same gift.
  if (const std::string* v = Find(GiftKey(sender, time))) return *v;
  if (const std::string* v = Find(LegacyGiftKey(sender, time))) return *v;
  return std::nullopt;
}

void SocialRecords::NoteGift(int64_t sender, int32_t time) {
  // A state under either key stops the write, so a gift claimed under the older key is not set
  // back to "0".
  if (!GiftState(sender, time)) UserData::Instance().SetDetailJson(GiftKey(sender, time), "0", true);
}

void SocialRecords::ClaimGift(int64_t sender, int32_t time) {
  UserData::Instance().SetDetailJson(GiftKey(sender, time), "1", true);
}

std::string SocialRecords::UnreadKey(int64_t playerId) { return "nr_" + std::to_string(playerId); }

void SocialRecords::MarkUnread(int64_t playerId) { UserData::Instance().SetDetailJson(UnreadKey(playerId), "0", true); }

void SocialRecords::MarkRead(int64_t playerId) {
  UserData& data = UserData::Instance();
  const std::string key = UnreadKey(playerId), old = LegacyUnreadKey(playerId);
  // Only keys that exist are rewritten, since a missing mark already counts as read and needs no
  // record.
  if (data.DetailData.contains(key)) data.SetDetailJson(key, "1", true);
  if (old != key && data.DetailData.contains(old)) data.SetDetailJson(old, "1", true);
}

bool SocialRecords::IsRead(int64_t playerId) {
  // One key with a value other than "1" is enough for unread; with neither key there the lines
  // count as read.
  for (const std::string& key : {UnreadKey(playerId), LegacyUnreadKey(playerId)})
    if (const std::string* v = Find(key); v && *v != "1") return false;
  return true;
}
