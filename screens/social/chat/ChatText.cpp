/*
 * Works on chat lines as plain values and keeps no state between calls; lengths are counted in
 * UTF-8 characters, not bytes.
 */
#include "screens/social/chat/ChatText.h"

#include <ctime>

#include "framework/utils/Utf8.h"

bool ChatText::BelongsTo(const ChatData& line, int64_t partnerId, int64_t ownId) {
  return line.toPlayerId == partnerId || (line.playerInfo.playerId == partnerId && line.toPlayerId == ownId);
}

std::string ChatText::Key(const ChatData& line) {
  return std::to_string(line.playerInfo.playerId) + "_" + std::to_string(line.time);
}

std::string ChatText::TimeText(int64_t seconds, int64_t now) {
  const std::time_t t = static_cast<std::time_t>(seconds == 0 ? now : seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return "";
  return std::to_string(local.tm_mon + 1) + "/" + std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) +
         ":" + std::to_string(local.tm_min);
}

std::string ChatText::Shown(const std::string& chatMessage) {
  return chatMessage == kPowerLine ? std::string(kPowerShown) : chatMessage;
}

std::size_t ChatText::CharCount(std::string_view text) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a character, so "a体" has four bytes but counts as 2.
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

std::string ChatText::Cap(std::string_view text) {
  std::string clean = ZVK::Utf8::Sanitize(text);
  std::size_t chars = 0;
  for (std::size_t i = 0; i < clean.size(); ++i) {
    if ((static_cast<unsigned char>(clean[i]) & 0xC0) == 0x80) continue;
    // True at the first byte of character 101, when 100 are already counted, so the cut never
    // splits a character. Sanitize runs first because this relies on well-formed bytes.
    if (chars++ == kMaxLineChars) {
      clean.resize(i);
      break;
    }
  }
  return clean;
}
