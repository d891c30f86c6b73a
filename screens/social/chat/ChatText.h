#pragma once
// The chat screen's rules over lines, apart from any widget: which private
// lines belong to a conversation, the key that shows a line once, the time
// text, the shown text of a gift line and the length cap. Pure functions.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/protocol/ChatMessages.h"

class ChatText {
 public:
  static constexpr const char* kPowerLine = "$power$";
  static constexpr const char* kPowerShown = "我来给你送体力啦!";
  // The longest line a player may send, in characters; the server holds the same cap.
  static constexpr std::size_t kMaxLineChars = 100;

  // A line of the conversation with the partner: sent to the partner, or sent
  // by the partner to the player.
  static bool BelongsTo(const ChatData& line, int64_t partnerId, int64_t ownId);
  // "<sender id>_<time>": two lines of one sender with one time stamp show once.
  static std::string Key(const ChatData& line);
  // Month "/" day " " hour ":" minute of the local time, no leading zeros;
  // a stamp of 0 is `now`.
  static std::string TimeText(int64_t seconds, int64_t now);
  // The text a line shows (a gift line its fixed words), without markup escaping.
  static std::string Shown(const std::string& chatMessage);
  // The first kMaxLineChars characters (malformed bytes repaired).
  static std::string Cap(std::string_view text);
  static std::size_t CharCount(std::string_view text);
};
