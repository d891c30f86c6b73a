#pragma once
// The player's detail records of the social screens: the claim state of each
// received energy gift and the unread mark of each friend's private lines.
// Keys are exact decimal text: "pw_<sender>_<time>" for a gift, "nr_<id>"
// for an unread mark. Keys written by earlier builds (the sum sender + time,
// or the id, as a double in general number format) are still read, so a gift
// claimed before stays claimed.
//
// Main thread only (the player data store's).
#include <cstdint>
#include <optional>
#include <string>

class SocialRecords {
 public:
  static std::string GiftKey(int64_t sender, int32_t time);
  static std::string LegacyGiftKey(int64_t sender, int32_t time);
  // "0" unclaimed, "1" claimed; nothing when neither key is there.
  static std::optional<std::string> GiftState(int64_t sender, int32_t time);
  static bool GiftClaimed(int64_t sender, int32_t time) { return GiftState(sender, time) == "1"; }
  // Records an unclaimed gift when none is recorded yet.
  static void NoteGift(int64_t sender, int32_t time);
  // Marks the gift claimed (queued for upload).
  static void ClaimGift(int64_t sender, int32_t time);

  static std::string UnreadKey(int64_t playerId);
  static void MarkUnread(int64_t playerId);
  static void MarkRead(int64_t playerId);
  // True unless that friend's lines are marked unread.
  static bool IsRead(int64_t playerId);
};
