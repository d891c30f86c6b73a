#pragma once
// A scenario: timed input steps, screenshots and JSON dumps that drive the game
// as a person would, on the simulated clock, in either backend. One step per line
// ('#' starts a comment); points are pixels from the bottom left:
//   wait N            N frames          wait 1.5s     simulated seconds
//   down X Y          left button down  move X Y      pointer moves
//   up X Y            left button up    click X Y     down, a frame, up
//   wheel N           wheel notches (positive zooms in)
//   key NAME          press and release keydown NAME / keyup NAME
//   text WORDS        typed text (UTF-8, the rest of the line)
//   screenshot FILE   the last frame as PNG (through the screenshot function given)
//   dump tree FILE    every loaded object as JSON ("-": standard output)
//   dump object PATH FILE   one object ("Root/Child/...") and its components
//   dump state NAME FILE    JSON of a named state the game registered (RegisterStateDump)
//   resize W H        the screen (the window) becomes W x H pixels
//   until object PATH [active] [within Ns]
//                     waits until the object exists (and is active in the hierarchy)
//   until state NAME POINTER VALUE [within Ns]
//                     waits until the named dump's JSON value at POINTER ("/world/map")
//                     reads VALUE (a string's text, or a number, true, false or null)
//                     Both are bounded on the real clock (30 s unless "within" says
//                     otherwise), so a fast simulated clock cannot outrun the network;
//                     a wait that is not met fails the run with its line.
//   until still [within Ns]
//                     waits until nothing has moved for 0.6 simulated seconds: no
//                     finite tween or non-looping animation running and nothing the
//                     game reports (Queries().moving), so a move about to start
//                     (a task's camera move after its delay) is waited for too
//   tap object PATH [within Ns]
//                     a tap at the centre of the widget's rectangle on screen, once
//                     the widget is active, has held still for a frame and takes a
//                     tap there (nothing over it)
//   tap item ID [BUTTON] [within Ns]
//                     once nothing moves, a tap where a tap selects the map item
//                     (Queries().itemTapPoint: a builder id or an instance id);
//                     with BUTTON (confirm, cancel, action or remove), on that
//                     button of the item's lifted-item widget or bubble instead
//   tap TARGET until state NAME POINTER VALUE [within Ns]
//                     the tap, and again (a second apart, once the target takes a
//                     tap) until the state reads VALUE: a tap the game missed
//                     (a walker passing in front) is tapped again, as a person would;
//                     no tap when it reads so already
//   tap gui CAPTION [within Ns]
//                     a click on the developer windows' button of that caption
//                     (or field of that id), once it has held still for a frame
//   down TARGET [within Ns]
//                     the finger pressed where a tap would be (object PATH, item
//                     ID, gui CAPTION) or on a cell of the developer windows'
//                     grid (gui cell X Z, z up); it stays down
//   move TARGET [within Ns]
//                     the finger glides in steps of at most 24 px three frames
//                     apart to a target of down (an item where the finger would
//                     pick it, the map moving or frozen or not), by DX DY (pixels
//                     on from the finger), or cells DX DZ (a first step of 12 px,
//                     where a drag from rest starts, then over the ground DX DZ
//                     cells on from the ground under that step, and half a cell
//                     more each way: a lifted item, which moves by whole cells
//                     rounded down, goes DX DZ cells), or fit X Z (as cells, as many
//                     as take the lifted item to the free place nearest cell X Z
//                     where it fits, Queries().fitCells)
//   up                the finger lifted where it is
//   drag object PATH to item ID [ID...] [within Ns]
//                     a finger pressed on the widget (as tap object finds it), moved
//                     in short steps a few frames apart to where a tap would select
//                     each map item in turn, and lifted at the last
//                     These waits, like the untils, are bounded on the real clock.
//   pan item ID [within Ns]
//                     once nothing moves, the map dragged by a finger on open
//                     ground (no widget, bubble or item under it) until the map
//                     item stands in the middle of the screen (or, the map at its
//                     edge, on screen and no longer moving with the drag)
//   repeat until state NAME POINTER VALUE [within Ns]
//   ...
//   end               the steps between, again, until the state reads VALUE: at
//                     "end" the state has 2 simulated seconds to answer, else the
//                     steps run once more (a drag a walker crossed is dragged
//                     again, as a person would); none when it reads so already;
//                     not reached within the bound, the run fails with the
//                     repeat's line. Blocks do not nest.
//   command NAME ARGS...  runs a command the game registered (RegisterCommand);
//                     a command that answers false fails the run
//   quit              end here
// SCENARIO_TRACE=1 logs each step as it starts, with the seconds since the start.
// Real-time bounds are multiplied by TimeScale(): SCENARIO_TIME_SCALE when set,
// else how much slower than a plain release build on a quiet machine a short
// measured workload ran at the first wait (1 to 20, and under a test's
// SCENARIO_TEST_TIMEOUT no more than keeps a two-minute wait in half of it).
// A file is outside input: a bad line is refused with its number, and a step that
// cannot be done (an unknown object, an unwritable file) fails the run.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"

namespace engine {

class SceneObject;

class Scenario {
 public:
  struct Step {
    enum class Kind { WaitFrames, WaitSeconds, Down, Move, Up, Click, Wheel, Key, KeyDown, KeyUp, Text,
                      Screenshot, DumpTree, DumpObject, DumpState, Resize, UntilObject, UntilState, UntilStill,
                      Tap, Press, Glide, Lift, Drag, Pan, Repeat, End, Command, Quit };
    // Where a tap, a press, a glide or a drag goes.
    struct Target {
      enum class Kind { Object, Item, Gui, GuiCell, By, Cells, Fit };
      Kind kind = Kind::Object;
      std::string name;    // the object's path, the item's id, the caption
      int button = -1;     // an item's lifted-item button (0 confirm, 1 cancel, 2 action, 3 remove)
      float x = 0, y = 0;  // the grid's cell, the pixels, the cells on or the cell to fit at
    };
    Kind kind = Kind::WaitFrames;
    int line = 0;
    float x = 0, y = 0;
    std::string text;   // key name, typed text, object path
    std::string file;
    std::string pointer, value;  // until state: where to look and what to find
    bool active = false;         // until object: active in the hierarchy too
    bool tapUntil = false;       // tap ... until state: tapped again until the state reads the value
    double withinS = 30;         // until: bound on real time
    std::size_t pair = 0;        // repeat: the index of its end; end: of its repeat
    std::vector<std::string> args;  // command: its words after the name
    std::vector<Target> targets;    // tap, down, move: one; drag: the widget, then the items
  };
  enum class Status { Running, Done, Failed };

  // Screenshots go through this; empty: logged and skipped.
  using ScreenshotFn = std::function<bool(const std::filesystem::path&)>;
  // Resizes go through this; empty: the simulated screen is resized.
  using ResizeFn = std::function<void(int, int)>;

  static std::optional<Scenario> Load(const std::filesystem::path& file, std::string* error);
  static std::optional<Scenario> Parse(std::string_view text, std::string name, std::string* error);

  // Runs the steps due before the next frame. Running: step a frame and call again.
  Status BeforeFrame(double simulatedMs, const ScreenshotFn& screenshot, const ResizeFn& resize = {});
  const std::string& error() const { return error_; }
  const std::vector<Step>& steps() const { return steps_; }

  // JSON of every loaded object, or of one object and its components.
  static std::string DumpTree();
  static std::string DumpObject(const SceneObject& object);
  // A named JSON dump for "dump state NAME FILE"; dropping the token removes it.
  [[nodiscard]] static HookToken RegisterStateDump(const std::string& name, std::function<std::string()> dump);
  // A named command for "command NAME ARGS..."; false from it fails the run.
  using CommandFn = std::function<bool(const std::vector<std::string>& args)>;
  [[nodiscard]] static HookToken RegisterCommand(const std::string& name, CommandFn command);
  // By "Root/Child" path through the loaded scenes, inactive objects included;
  // "Row[2]" is the third child named Row, "*" any child, "A|B" either path.
  // Where several objects fit (a name pooled rows share, a "*", a "|"), the
  // first shown one (active, and a widget with some size on screen: a card's
  // buttons hide by scale), else the first active one, else the first.
  static SceneObject* FindByPath(std::string_view path);

  // What the steps that name the game's things ask of the game; app/ installs
  // them. Unset, "tap item" and "move cells" wait with "no map items" and
  // "until still" sees only the engine's own tweens and animations.
  struct Queries {
    // Where a tap selects the map item `id` now, in pixels from the bottom
    // left; nothing (with the reason in *why) when no point of it takes a tap.
    // `passing`: a finger already down passes over it (a dragged seed), so
    // a map that takes no taps meanwhile and widgets do not count.
    Hook<std::optional<Vector2>(const std::string& id, bool passing, std::string* why)> itemTapPoint{
        Need::required, "Scenario::Queries::itemTapPoint"};
    // What of the game is moving (the camera, a panel's tween); "" when nothing.
    Hook<std::string()> moving{Need::required, "Scenario::Queries::moving"};
    // Where a tap reaches button `button` of the map item's lifted-item widget.
    Hook<std::optional<Vector2>(const std::string& id, int button, std::string* why)> itemButtonPoint{
        Need::required, "Scenario::Queries::itemButtonPoint"};
    // The screen point over the ground `dx`, `dz` units on from the ground under `from`.
    Hook<std::optional<Vector2>(Vector2 from, float dx, float dz, std::string* why)> groundPoint{
        Need::required, "Scenario::Queries::groundPoint"};
    // The cells (dx, dz) from where the lifted item stands to the free place
    // nearest cell (x, z) where it fits.
    Hook<std::optional<Vector2>(int x, int z, std::string* why)> fitCells{Need::required,
                                                                         "Scenario::Queries::fitCells"};
    // The middle of the map item `id` on screen (off it too), in pixels from the bottom left.
    Hook<std::optional<Vector2>(const std::string& id, std::string* why)> itemScreenPoint{
        Need::required, "Scenario::Queries::itemScreenPoint"};
    // Whether a finger pressed at `at` lands on bare ground: no widget, bubble or map item.
    Hook<bool(Vector2 at, std::string* why)> openGround{Need::required, "Scenario::Queries::openGround"};
  };
  static Queries& queries();
  // Nothing moving now; what moves goes to *why.
  static bool Still(std::string* why);
  // The factor on every real-time bound (see above).
  static double TimeScale();
  // When a wait of withinS real seconds gives up: scaled, and kept inside the
  // test's own timeout (SCENARIO_TEST_TIMEOUT) where one is set.
  static std::chrono::steady_clock::time_point WaitDeadline(double withinS);

  // True once every step has run (a click's release may still be due).
  // Every step taken but a closing pause: a game that quits during it ended its run itself.
  bool OnlyAPauseLeft() const { return error_.empty() && !until_ && !Gesturing() && next_ >= steps_.size(); }
  bool Finished() const {
    return done_ || (error_.empty() && next_ >= steps_.size() && !until_ && !Gesturing() && waitFrames_ <= 0 && waitEndMs_ < 0);
  }
  // "scenario FILE:LINE: ..." for the step the run stands at, when it ends unfinished.
  std::string Unfinished() const;

 private:
  static std::map<std::string, std::unique_ptr<Hook<std::string()>>>& StateDumps();
  static std::map<std::string, std::unique_ptr<Hook<bool(const std::vector<std::string>&)>>>& Commands();
  bool Fail(const Step& step, const std::string& what);
  bool Run(const Step& step, const ScreenshotFn& screenshot, const ResizeFn& resize);
  // The until step's condition, now; the reason it is not met goes to *why.
  // A targeted step's points go to *points when it is met.
  bool Met(const Step& step, std::string* why, std::vector<Vector2>* points);
  // Nothing moving now and for a while.
  bool Settled(std::string* why);
  // `settle`: once nothing moves; `passing`: for a finger already down (see itemTapPoint).
  bool TargetPoint(const Step::Target& t, bool settle, bool passing, std::string* why, Vector2* at);
  bool WidgetPoint(const std::string& path, std::string* why, Vector2* at);
  bool GuiPoint(const std::string& caption, std::string* why, Vector2* at);
  // pan: true once the item stands where it should; else a drag is queued when
  // nothing moves, and the reason goes to *why.
  bool Panned(const Step& step, std::string* why);
  // until state: whether the named dump reads the step's value at its pointer.
  static bool StateReads(const Step& step, std::string* why);
  // A box must read the same over two looks before it is tapped.
  bool HeldStill(const float box[4]);
  // The input a met step sends; false when it sends none.
  bool Act(const Step& step, const std::vector<Vector2>& points);
  void QueuePointer(int kind, Vector2 at);
  // A press now and its release in the next frame.
  void TapAt(Vector2 at);
  // An empty gesture to queue events into.
  void NewGesture();
  // Moves queued from `from` to `to` in steps of at most 24 px, each `frames` after the last.
  void Glide(Vector2 from, Vector2 to, int frames);
  Vector2 Finger() const;
  bool Gesturing() const { return gestureNext_ < gesture_.size(); }
  // Pointer events still to send, each after its count of frames.
  struct Pending {
    int framesBefore;
    int kind;  // InputEvent::Kind
    Vector2 at;
  };
  std::vector<Pending> gesture_;
  std::size_t gestureNext_ = 0;
  int gestureWait_ = 0;
  std::string name_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int waitFrames_ = 0;
  double waitEndMs_ = -1;
  const Step* until_ = nullptr;
  std::chrono::steady_clock::time_point untilDeadline_{};
  bool done_ = false;          // a quit step, or the last step, was reached
  double nowMs_ = 0;           // the simulated clock at this look
  double stillSinceMs_ = -1;   // since when nothing has moved (-1: something moves)
  std::string untilWhy_;       // the last reason the pending wait was not met
  bool hasLastBox_ = false;    // tap object: the widget's box the frame before
  float lastBox_[4] = {};
  bool releasePending_ = false;
  float releaseX_ = 0, releaseY_ = 0;
  bool fingerKnown_ = false;   // where the last pointer event went
  Vector2 finger_{};
  bool panned_ = false;        // pan: a drag went, and where the item stood before it
  Vector2 panFrom_{};
  double lastTapMs_ = -1;      // tap ... until: when the last tap went (-1: none yet)
  std::chrono::steady_clock::time_point repeatDeadline_{};  // the running repeat gives up then
  double endSinceMs_ = -1;     // end: since when its repeat's state has been awaited
  std::string error_;
};

}  // namespace engine
