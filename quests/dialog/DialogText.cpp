/*
 * Prepares a dialog line for typing and cuts it into the successive texts to show.
 * TransDialogTextColorTag puts a "$" where each coloured span stood and queues the spans;
 * TypewriterFrames takes them back from the front of that queue. The two must therefore work on
 * the same line and the same queue order.
 */
#include "quests/dialog/DialogText.h"

#include "tables/CSVTips_info.h"

namespace dialogtext {
namespace {
constexpr std::string_view kOpen = "<color=#";
constexpr std::string_view kClose = "</color>";

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes behind the inserted text, so replacing "player" with "player1" doesn't
  // match its own result again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

// The length comes from the high bits of the lead byte: 0xE4 shifted right by 4 is 0xE, so three
// bytes.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;  // a stray continuation byte goes alone
}
}  // namespace

std::string TransDialogTextColorTag(const std::string& text, const std::string& player,
                                    std::deque<std::string>& strings) {
  std::string result = text;
  // Spans are erased from this copy one at a time while `result` gets the "$". If the same span
  // occurs twice, the first pass replaces both in `result`, but the second is still found here and
  // queued, so marks and spans stay equal in number.
  std::string working = text;
  for (std::size_t pass = 0; pass < working.size(); ++pass) {
    const std::size_t start = working.find(kOpen);
    if (start == std::string::npos) break;
    const std::size_t close = working.find(kClose, start);
    if (close == std::string::npos) break;  // unmatched: written as it stands
    const std::string span = working.substr(start, close + kClose.size() - start);
    strings.push_back(span);
    working.erase(start, span.size());
    ReplaceAll(result, span, "$");
  }
  if (working.find("player") != std::string::npos) ReplaceAll(result, "player", player);
  return result;
}

std::vector<std::string> TypewriterFrames(const std::string& prepared, std::deque<std::string> strings) {
  std::vector<std::string> frames;
  std::string shown;
  shown.reserve(prepared.size());
  for (std::size_t i = 0; i < prepared.size();) {
    // Once the queue is empty, a "$" is typed like any other character.
    if (prepared[i] == '$' && !strings.empty()) {
      shown += strings.front();
      strings.pop_front();
      ++i;
    } else {
      // A character cut off at the end of the text is clipped to the bytes that remain.
      const std::size_t n = std::min(CharLength(static_cast<unsigned char>(prepared[i])), prepared.size() - i);
      shown.append(prepared, i, n);
      i += n;
    }
    frames.push_back(shown);
  }
  return frames;
}

std::string PlayerShownName(const std::string& roleName) {
  if (!roleName.empty()) return roleName;
  auto tip = CSVTips_info::GetTips_info(1031);
  return tip ? tip->msg : std::string();
}

}  // namespace dialogtext
