#pragma once
// A developer's yardstick for the window's frame: the window backend draws a held
// draw list again and again, through its own renderer and through a minimal raw
// GL loop (see RawReplay), and says how long a frame of each took. Without a
// window there is nothing to replay. Main thread only.
#include <functional>
#include <optional>

namespace engine {

class DrawList;

struct ReplayTimes {
  double oursMs = 0, rawMs = 0;  // a frame, on average
  int oursDrawCalls = 0, rawDrawCalls = 0;
};

class FrameReplay {
 public:
  using Replayer = std::function<std::optional<ReplayTimes>(const DrawList& list, int frames)>;
  // The window's replayer (one at a time); returns the previous one.
  static Replayer Install(Replayer replayer);
  // `frames` frames of each; nullopt without a window.
  static std::optional<ReplayTimes> Run(const DrawList& list, int frames);
};

}  // namespace engine
