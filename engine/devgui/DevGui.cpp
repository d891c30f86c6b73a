/*
 * Runs the developer tools' passes inside one ImGui frame per LateUpdate and keeps what they laid
 * out for later questions. AddPass registers RunPasses as a phase hook; RunPasses then builds the
 * font if needed, feeds input, calls the passes and renders. During a pass the drawing calls
 * record windows, controls and the grid in working lists, which are swapped into the drawn ones
 * once the frame is complete. Covers, ControlRect, GridCellCentre and DrawData answer from those
 * finished results. All of it shares the single State behind S().
 */
#include "engine/devgui/DevGui.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

constexpr float kFontSize = 22.0f;
const char* const kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Arrows, shapes and marks (▼ ◄ ✔ ✘) that the CJK font lacks.
const char* const kSymbolFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const ImWchar kSymbolRanges[] = {0x25BC, 0x25BC, 0x25C4, 0x25C4, 0x2714, 0x2714, 0x2718, 0x2718, 0};

// The hook sits on the heap, so it stays in place when a running pass calls AddPass and the vector
// has to grow.
struct Pass {
  int id;
  std::unique_ptr<Hook<void()>> fn;  // unset once its token is dropped
};

// Layout results come in pairs: the plain member is filled while passes run, and its drawn twin
// holds the last finished frame. Queries made between frames, or from inside a pass, therefore
// never see a half-built layout.
struct State {
  ImGuiContext* context = nullptr;
  std::vector<Pass> passes;
  int nextId = 1;
  Runtime::HookId phase = -1;
  HookToken taken;
  std::set<ImWchar> glyphs;
  bool fontDirty = true;
  int fontVersion = 0;
  ImVector<ImWchar> ranges;
  std::vector<Rect> windows, drawnWindows;  // top-left pixels
  // What a scenario taps by name: the pass's captioned controls and its grid.
  struct Control {
    std::string label;
    Rect rect;
  };
  struct Grid {
    Vector2 origin;
    float cell = 0;
    int width = 0, height = 0;
  };
  std::vector<Control> controls, drawnControls;
  Grid grid, drawnGrid;
  // held is the button state shown to ImGui; upNext marks a button whose release waits for the
  // next frame.
  std::array<bool, 3> held{}, upNext{};
  bool drawn = false;
};

State& S() {
  static State s;
  return s;
}

// Broken sequences and characters past the font's 16-bit range add nothing.
void DecodeInto(std::string_view text, std::set<ImWchar>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const utf8::Sequence q = utf8::At(text, i);
    i += q.length;
    if (q.valid && q.codePoint >= 0x80 && q.codePoint <= 0xFFFF) out.insert(static_cast<ImWchar>(q.codePoint));
  }
}

// Needs a current ImGui context and must run before NewFrame, since it replaces the whole font
// atlas. RunPasses calls it only when fontDirty is set.
void BuildFont(State& s) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
  for (ImWchar c : s.glyphs) builder.AddChar(c);
  // BuildRanges appends and ends the list with a zero. Without the clear, the zero from the last
  // build would cut the new list short. The list lives in State because ImGui keeps the pointer
  // instead of copying the ranges.
  s.ranges.clear();
  builder.BuildRanges(&s.ranges);
  std::error_code ec;
  ImFont* font = nullptr;
  if (std::filesystem::is_regular_file(kFontFile, ec))
    font = io.Fonts->AddFontFromFileTTF(kFontFile, kFontSize, nullptr, s.ranges.Data);
  // Some base font has to exist before the symbol font below, because MergeMode adds its glyphs to
  // the font loaded before it.
  if (!font) {
    Log(LogLevel::Warning, "developer window: no CJK font; Chinese labels show as boxes");
    io.Fonts->AddFontDefault();
  }
  if (std::filesystem::is_regular_file(kSymbolFile, ec)) {
    ImFontConfig merge;
    merge.MergeMode = true;
    io.Fonts->AddFontFromFileTTF(kSymbolFile, kFontSize, &merge, kSymbolRanges);
  }
  io.Fonts->Build();
  s.fontDirty = false;
  // Moves on even when the fallback font was used, as the atlas has changed either way.
  ++s.fontVersion;
}

// Creates the context on the first frame that has a pass, and again after Shutdown. Calls after
// the first return at once.
void EnsureContext(State& s) {
  if (s.context) return;
  IMGUI_CHECKVERSION();
  s.context = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written beside the game
  io.LogFilename = nullptr;
  io.KeyMap[ImGuiKey_Tab] = static_cast<int>(Key::Tab);
  // The arrow keys are moved to another index by the same sum that FeedInput uses when it writes
  // KeysDown. Change both places together, or ImGui will look at a slot nobody sets.
  io.KeyMap[ImGuiKey_LeftArrow] = static_cast<int>(Key::LeftArrow) - 256 + 400;
  io.KeyMap[ImGuiKey_RightArrow] = static_cast<int>(Key::RightArrow) - 256 + 400;
  io.KeyMap[ImGuiKey_Backspace] = static_cast<int>(Key::Backspace);
  io.KeyMap[ImGuiKey_Delete] = static_cast<int>(Key::Delete);
  io.KeyMap[ImGuiKey_Enter] = static_cast<int>(Key::Return);
  io.KeyMap[ImGuiKey_Escape] = static_cast<int>(Key::Escape);
  ImGui::StyleColorsDark();
  ImGui::GetStyle().WindowRounding = 4;
}

// Turns this frame's engine events and key states into ImGui's IO fields. It has to run before
// NewFrame, which reads them.
void FeedInput(State& s) {
  ImGuiIO& io = ImGui::GetIO();
  const float h = static_cast<float>(Screen::height());
  io.DisplaySize = ImVec2(static_cast<float>(Screen::width()), h);
  // Unscaled time keeps the windows alive while timeScale is 0. The lower bound matters because
  // ImGui asserts on a delta that is not positive.
  io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
  // A release that came in the frame of its press shows a frame later, so the click is seen.
  std::array<bool, 3> downSeen{};
  for (int b = 0; b < 3; ++b)
    if (s.upNext[b]) {
      // Releases put off last frame are applied before the new events, so a fresh press in this
      // frame can still set held again.
      s.held[b] = false;
      s.upNext[b] = false;
    }
  // Several wheel events in one frame add up, so the sum has to start from zero.
  io.MouseWheel = 0;
  for (const InputEvent& e : Input::frameEvents()) {
    switch (e.kind) {
      case InputEvent::Kind::MouseMove:
      case InputEvent::Kind::MouseDown:
      case InputEvent::Kind::MouseUp:
        // Events count y from the bottom and ImGui from the top: on a screen 1080 high, y 1000
        // becomes 80.
        io.MousePos = ImVec2(e.position.x, h - e.position.y);
        if (e.kind == InputEvent::Kind::MouseMove || e.button < 0 || e.button > 2) break;
        if (e.kind == InputEvent::Kind::MouseDown) {
          s.held[e.button] = true;
          downSeen[e.button] = true;
        } else if (downSeen[e.button]) {
          // Press and release arrived together. ImGui sees only the state at NewFrame, so
          // releasing now would hide the click; held stays true for this frame and drops in the
          // next.
          s.upNext[e.button] = true;
        } else {
          s.held[e.button] = false;
        }
        break;
      case InputEvent::Kind::Wheel: io.MouseWheel += e.position.y; break;
      case InputEvent::Kind::Text: io.AddInputCharactersUTF8(e.text.c_str()); break;
      default: break;
    }
  }
  for (int b = 0; b < 3; ++b) io.MouseDown[b] = s.held[b];
  for (Key k : {Key::Tab, Key::Backspace, Key::Delete, Key::Return, Key::Escape}) io.KeysDown[static_cast<int>(k)] = Input::KeyHeld(k);
  io.KeysDown[static_cast<int>(Key::LeftArrow) - 256 + 400] = Input::KeyHeld(Key::LeftArrow);
  io.KeysDown[static_cast<int>(Key::RightArrow) - 256 + 400] = Input::KeyHeld(Key::RightArrow);
  io.KeyCtrl = Input::KeyHeld(Key::LeftControl) || Input::KeyHeld(Key::RightControl);
  io.KeyShift = Input::KeyHeld(Key::LeftShift) || Input::KeyHeld(Key::RightShift);
}

// Dropped passes are erased here, before the loop, and not while passes run. A token dropped
// during a frame only leaves an unset hook, which the loop skips.
void RunPasses() {
  State& s = S();
  std::erase_if(s.passes, [](const Pass& p) { return !p.fn->IsSet(); });
  // With no pass left, the old results are cleared so Covers stops claiming points and DrawData
  // returns null. Resetting taken gives up the pointer hook until AddPass installs it again.
  if (s.passes.empty()) {
    s.drawnWindows.clear();
    s.drawnControls.clear();
    s.drawnGrid = {};
    s.drawn = false;
    s.taken.Reset();
    return;
  }
  EnsureContext(s);
  ImGui::SetCurrentContext(s.context);
  if (s.fontDirty) BuildFont(s);
  FeedInput(s);
  s.windows.clear();
  s.controls.clear();
  s.grid = {};
  ImGui::NewFrame();
  // A pass may drop its own token; run over a copy of the ids.
  std::vector<int> ids;
  ids.reserve(s.passes.size());
  for (const Pass& p : s.passes) ids.push_back(p.id);
  for (int id : ids) {
    // Looks each pass up by id because an earlier one may have called AddPass and moved the
    // vector's elements. A pass added during the loop is not in ids, so it first runs next frame.
    auto it = std::find_if(s.passes.begin(), s.passes.end(), [id](const Pass& p) { return p.id == id; });
    if (it == s.passes.end()) continue;
    if (it->fn->IsSet()) (*it->fn)();
  }
  ImGui::Render();
  // Publishes the finished layout. The swap hands the old vectors back for reuse, and they are
  // cleared before the next frame's passes.
  s.drawnWindows.swap(s.windows);
  s.drawnControls.swap(s.controls);
  s.drawnGrid = s.grid;
  s.drawn = true;
}

}  // namespace

// The phase hook is registered once and stays until Shutdown, even while there are no passes. The
// pointer hook is different: RunPasses drops it when the passes run out, so each call checks
// whether it must be installed, and leaves it alone if it is already set.
HookToken DevGui::AddPass(std::function<void()> pass) {
  State& s = S();
  const int id = s.nextId++;
  s.passes.push_back({id, std::make_unique<Hook<void()>>(Need::optional, "DevGui::pass")});
  HookToken token = s.passes.back().fn->Install(std::move(pass));
  if (s.phase < 0) s.phase = Runtime::AddPhaseHook(FramePhase::LateUpdate, RunPasses, 1000);
  if (!Input::pointerTaken.IsSet())
    s.taken = Input::pointerTaken.Install([](Vector2 p) { return DevGui::Covers(p.x, p.y); });
  return token;
}

void DevGui::UseText(std::string_view text) {
  State& s = S();
  const std::size_t before = s.glyphs.size();
  DecodeInto(text, s.glyphs);
  // The set only grows when a character is new, so a tool can call this every frame with the same
  // text without forcing a font rebuild. The rebuild waits for the next RunPasses.
  if (s.glyphs.size() != before) s.fontDirty = true;
}

std::u32string DevGui::Glyphs() {
  std::u32string out;
  for (ImWchar c : S().glyphs) out.push_back(c);
  return out;
}

// The position in rect is applied only when the window appears. After that the user's dragging
// decides, and the real position and size are copied back into rect.
void DevGui::Begin(const std::string& title, Rect& rect, int id) {
  ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Appearing);
  // ImGui identifies a window by the part from ### on, so a changing title keeps the same window.
  // Two windows with the same id would merge into one.
  const std::string name = title + "###devwin" + std::to_string(id);
  ImGui::Begin(name.c_str(), nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse);
  const ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
  rect = Rect(pos.x, pos.y, size.x, size.y);
  S().windows.push_back(rect);
}

void DevGui::End() { ImGui::End(); }

namespace {
// Reads the rectangle of the last ImGui item, so it must follow its control directly, before any
// other item is submitted.
void NoteControl(const std::string& label) {
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  S().controls.push_back({label, Rect(a.x, a.y, b.x - a.x, b.y - a.y)});
}
}  // namespace

bool DevGui::Button(const std::string& label, float width, float height) {
  const bool clicked = ImGui::Button(label.c_str(), ImVec2(width, height));
  NoteControl(label);
  return clicked;
}

void DevGui::Label(const std::string& text, float width, float height) {
  if (width > 0 || height > 0) {
    // A fixed box, text centred on its height, like the fields beside it.
    const ImVec2 start = ImGui::GetCursorPos();
    ImGui::Dummy(ImVec2(std::max(width, ImGui::CalcTextSize(text.c_str()).x), std::max(height, ImGui::GetFrameHeight())));
    const ImVec2 after = ImGui::GetCursorPos();
    const float h = std::max(height, ImGui::GetFrameHeight());
    ImGui::SetCursorPos(ImVec2(start.x, start.y + (h - ImGui::GetTextLineHeight()) * 0.5f));
    ImGui::TextUnformatted(text.c_str());
    ImGui::SetCursorPos(after);
    return;
  }
  ImGui::AlignTextToFramePadding();
  ImGui::TextUnformatted(text.c_str());
}

bool DevGui::Field(const std::string& id, std::string& text, int maxChars, float width, float height) {
  // A UTF-8 character takes up to four bytes, so a limit of 10 gives 41 bytes with the terminator.
  // The filter below enforces the limit in characters.
  std::vector<char> buf(static_cast<std::size_t>(std::max(maxChars, 1)) * 4 + 1, '\0');
  std::copy_n(text.begin(), std::min(text.size(), buf.size() - 1), buf.begin());
  if (width > 0) ImGui::SetNextItemWidth(width);
  (void)height;
  struct Limit {
    static int Filter(ImGuiInputTextCallbackData* d) {
      // Counts characters, not bytes: at most maxChars of them.
      const int max = *static_cast<int*>(d->UserData);
      int chars = 0;
      for (int i = 0; i < d->BufTextLen; ++i)
        if ((static_cast<unsigned char>(d->Buf[i]) & 0xC0) != 0x80) ++chars;
      if (chars > max) {
        int keep = 0, seen = 0;
        while (keep < d->BufTextLen) {
          // Stops at the first byte of the character past the limit, so none is cut in half. With
          // max 2 and characters of 1, 2 and 3 bytes, keep ends at 3 and the last 3 bytes go.
          if ((static_cast<unsigned char>(d->Buf[keep]) & 0xC0) != 0x80 && ++seen > max) break;
          ++keep;
        }
        d->DeleteChars(keep, d->BufTextLen - keep);
      }
      return 0;
    }
  };
  int max = maxChars;
  const std::string name = "##" + id;
  const bool edited =
      ImGui::InputText(name.c_str(), buf.data(), buf.size(), ImGuiInputTextFlags_CallbackEdit, &Limit::Filter, &max);
  NoteControl(id);
  // The caller's string is written only after an edit; otherwise it keeps its contents.
  if (!edited) return false;
  text = buf.data();
  return true;
}

void DevGui::SameLine() { ImGui::SameLine(); }
void DevGui::Space(float pixels) { ImGui::Dummy(ImVec2(1, pixels)); }
void DevGui::BeginBox() { ImGui::BeginGroup(); }
// EndGroup makes the whole group the last item, so its rectangle spans everything since BeginBox.
// The border is drawn 3 pixels outside it and takes no layout space.
void DevGui::EndBox() {
  ImGui::EndGroup();
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddRect(ImVec2(a.x - 3, a.y - 3), ImVec2(b.x + 3, b.y + 3), IM_COL32(160, 160, 160, 255));
}

bool DevGui::CellGrid(const std::vector<std::uint32_t>& colors, int width, int height, float cell, int& x, int& z,
                      Vector2* origin) {
  if (width <= 0 || height <= 0 || cell <= 0) return false;
  const ImVec2 o = ImGui::GetCursorScreenPos();
  if (origin) *origin = Vector2{o.x, o.y};
  const ImVec2 size(width * cell, height * cell);
  // One item over the grid, so a drag on it paints instead of moving the window.
  ImGui::InvisibleButton("##cells", size);
  S().grid = {Vector2{o.x, o.y}, cell, width, height};
  ImDrawList* draw = ImGui::GetWindowDrawList();
  // Takes the smaller count, so a short colour list leaves cells unfilled instead of being read
  // past its end.
  const std::size_t n = std::min(colors.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < n; ++i) {
    // Colours run up one column before the next. With height 4, index 6 is x 1, z 2, drawn one row
    // below the top.
    const int cx = static_cast<int>(i / static_cast<std::size_t>(height));
    const int cz = static_cast<int>(i % static_cast<std::size_t>(height));
    const ImVec2 a(o.x + cx * cell, o.y + (height - 1 - cz) * cell);
    // Stopping one pixel short leaves a thin gap between cells.
    draw->AddRectFilled(a, ImVec2(a.x + cell - 1, a.y + cell - 1), colors[i]);
  }
  const ImVec2 m = ImGui::GetIO().MousePos;
  // A drag that began on the grid holds it (the item is active) wherever the pointer goes.
  if (!(ImGui::IsItemActive() || ImGui::IsItemHovered()) || m.x < o.x || m.y < o.y) return false;
  // The cast rounds toward zero, so without the test above a pointer just left of the grid would
  // count as column 0.
  x = static_cast<int>((m.x - o.x) / cell);
  z = height - 1 - static_cast<int>((m.y - o.y) / cell);
  // x and z are already written when this returns false, as when a drag leaves the grid, so use
  // them only on true.
  return x >= 0 && x < width && z >= 0 && z < height;
}

int DevGui::Canvas(float width, float height, Vector2* origin) {
  const ImVec2 o = ImGui::GetCursorScreenPos();
  if (origin) *origin = Vector2{o.x, o.y};
  ImGui::InvisibleButton("##canvas", ImVec2(width, height),
                         ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight | ImGuiButtonFlags_MouseButtonMiddle);
  ImGui::GetWindowDrawList()->AddRectFilled(o, ImVec2(o.x + width, o.y + height), IM_COL32(40, 44, 52, 255));
  if (!ImGui::IsItemHovered()) return -1;
  // If two buttons are clicked in the same frame, the lower number is returned.
  for (int b = 0; b < 3; ++b)
    if (ImGui::IsMouseClicked(b)) return b;
  return -1;
}

void DevGui::FillPolygon(const std::vector<Vector2>& points, std::uint32_t color) {
  std::vector<ImVec2> p;
  p.reserve(points.size());
  for (const Vector2& v : points) p.emplace_back(v.x, v.y);
  // ImGui expects the points to outline a convex shape. Fewer than three enclose nothing and draw
  // nothing.
  if (p.size() >= 3) ImGui::GetWindowDrawList()->AddConvexPolyFilled(p.data(), static_cast<int>(p.size()), color);
}

void DevGui::FillCircle(Vector2 c, float r, std::uint32_t color) {
  ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(c.x, c.y), r, color);
}

void DevGui::Line(Vector2 a, Vector2 b, std::uint32_t color, float thickness) {
  ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), color, thickness);
}

Vector2 DevGui::Pointer() {
  const ImVec2 m = ImGui::GetIO().MousePos;
  return {m.x, m.y};
}

bool DevGui::PointerHeld() {
  const State& s = S();
  return s.context && s.held[0];
}

bool DevGui::Covers(float x, float y) {
  const State& s = S();
  // Windows are stored from the top left, so y is flipped first. The right and bottom edges are
  // outside: a window at x 0 of width 100 covers 99 but not 100.
  const float top = static_cast<float>(Screen::height()) - y;
  for (const Rect& r : s.drawnWindows)
    if (x >= r.x && x < r.x + r.width && top >= r.y && top < r.y + r.height) return true;
  return false;
}

int DevGui::WindowCount() { return static_cast<int>(S().drawnWindows.size()); }

// When captions repeat, the first one drawn wins. *rect is left untouched on false.
bool DevGui::ControlRect(std::string_view label, Rect* rect) {
  for (const State::Control& c : S().drawnControls)
    if (c.label == label) {
      *rect = c.rect;
      return true;
    }
  return false;
}

// The inverse of CellGrid's pointer test. With origin (10, 20), cell 16 and height 4, cell (0, 0)
// has its centre at (18, 76).
bool DevGui::GridCellCentre(int x, int z, Vector2* at) {
  const State::Grid& g = S().drawnGrid;
  if (g.cell <= 0 || x < 0 || z < 0 || x >= g.width || z >= g.height) return false;
  *at = {g.origin.x + (x + 0.5f) * g.cell, g.origin.y + (g.height - 1 - z + 0.5f) * g.cell};
  return true;
}

void* DevGui::DrawData() {
  State& s = S();
  if (!s.context || !s.drawn || s.drawnWindows.empty()) return nullptr;
  // GetDrawData reads the current context, so ours is selected first. The result belongs to ImGui
  // and holds only until the next NewFrame.
  ImGui::SetCurrentContext(s.context);
  return ImGui::GetDrawData();
}

int DevGui::FontVersion() { return S().fontVersion; }

// Leaves glyphs, nextId and fontVersion as they are. Marking the font dirty makes the next context
// build its atlas from the glyphs already named.
void DevGui::Shutdown() {
  State& s = S();
  s.passes.clear();
  s.taken.Reset();
  if (s.phase >= 0) Runtime::RemovePhaseHook(s.phase);
  // A negative phase makes the next AddPass register RunPasses again.
  s.phase = -1;
  if (s.context) ImGui::DestroyContext(s.context);
  s.context = nullptr;
  s.fontDirty = true;
  s.drawnWindows.clear();
  s.windows.clear();
  s.controls.clear();
  s.drawnControls.clear();
  s.grid = s.drawnGrid = {};
  s.drawn = false;
  s.held = {};
  s.upNext = {};
}

}  // namespace engine
