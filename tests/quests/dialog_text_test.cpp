// The dialog line's coloured spans, "player" and the typed frames.
#include <gtest/gtest.h>

#include "quests/dialog/DialogText.h"

namespace {

using dialogtext::TransDialogTextColorTag;
using dialogtext::TypewriterFrames;

// Each closed colour span is moved to the queue in order and leaves a "$" in its place. A "$"
// written in the line itself stays too, so "花费$5" has a "$" but no span.
TEST(DialogText, SpansAreTakenOutAndPlayerReplacedOutsideThem) {
  struct Case {
    const char* line;
    const char* prepared;
    std::vector<std::string> spans;
  } cases[] = {
      {"你好", "你好", {}},
      {"砍<color=#ff0000>树</color>吧", "砍$吧", {"<color=#ff0000>树</color>"}},
      {"<color=#1>a</color>和<color=#2>b</color>", "$和$", {"<color=#1>a</color>", "<color=#2>b</color>"}},
      {"花费$5", "花费$5", {}},
      {"欢迎player!", "欢迎小明!", {}},
      {"<color=#ff0>player</color>来了", "$来了", {"<color=#ff0>player</color>"}},
      {"<color=#ff0>player</color>和player", "$和小明", {"<color=#ff0>player</color>"}},
      // No closing tag: the text stays as written, and the walk ends.
      {"<color=#ff0>没有结尾", "<color=#ff0>没有结尾", {}},
      {"<color=#1>a</color><color=#2>b", "$<color=#2>b", {"<color=#1>a</color>"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    // A fresh queue for each case keeps one line's spans out of the next comparison.
    std::deque<std::string> spans;
    EXPECT_EQ(TransDialogTextColorTag(c.line, "小明", spans), c.prepared) << c.line;
    EXPECT_EQ(std::vector<std::string>(spans.begin(), spans.end()), c.spans) << c.line;
  }
}

// Each frame holds the whole text typed so far, and a "$" takes the next queued span in one step.
// With the queue empty it is typed as itself, as in "a$". Steps are characters, not bytes: "玩家"
// gives two frames.
TEST(DialogText, FramesTypeOneCharacterOrOneWholeSpanAtATime) {
  struct Case {
    const char* line;
    std::vector<std::string> frames;
  } cases[] = {
      {"砍<color=#f00>树</color>吧", {"砍", "砍<color=#f00>树</color>", "砍<color=#f00>树</color>吧"}},
      {"a$", {"a", "a$"}},
      {"", {}},
      {"玩家", {"玩", "玩家"}},
  };
  for (const auto& c : cases) {
    std::deque<std::string> spans;
    const std::string prepared = TransDialogTextColorTag(c.line, "p", spans);
    EXPECT_EQ(TypewriterFrames(prepared, spans), c.frames) << c.line;
  }
}

}  // namespace
