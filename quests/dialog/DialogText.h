#pragma once
// The dialog line's text: coloured spans taken out so the typewriter writes
// each in one step with its tags intact, and "player" replaced by the
// player's name outside them.
#include <deque>
#include <string>
#include <vector>

namespace dialogtext {

// The line with every "<color=#...>...</color>" span replaced by "$", the
// spans queued in order in `strings`. A "<color=#" with no "</color>" after
// it stays as written. `player` replaces "player" outside the spans.
std::string TransDialogTextColorTag(const std::string& text, const std::string& player,
                                    std::deque<std::string>& strings);

// What the text widget shows after each typed character: a "$" takes the
// next queued span whole, anything else one UTF-8 character.
std::vector<std::string> TypewriterFrames(const std::string& prepared, std::deque<std::string> strings);

// The player's name as the dialog shows it: the name, or tip 1031 when empty.
std::string PlayerShownName(const std::string& roleName);

}  // namespace dialogtext
