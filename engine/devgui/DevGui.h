#pragma once
// The immediate-mode window of the developer tools, over the game in either
// backend. A tool adds a pass (AddPass); once per frame, after the late
// updates, every pass runs and draws with the calls below, which answer at
// once (a button answers true in the pass that saw its click). Input comes
// from engine Input in screen pixels, so scenarios click these windows as a
// person would; while the pointer is over a window the game gets no press or
// wheel (Input::pointerTaken). Headless the windows are laid out and clicked
// but not drawn; the window backend draws them after the game's frame.
// Main thread only. Nothing runs, and nothing is allocated, while no pass is added.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include <string_view>

#include "engine/core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class DevGui {
 public:
  // Runs every frame until the token is dropped.
  [[nodiscard]] static HookToken AddPass(std::function<void()> pass);
  // Glyphs the windows will show (the font holds ASCII and what is named here).
  static void UseText(std::string_view utf8);
  // Those glyphs beyond ASCII, in code point order.
  static std::u32string Glyphs();

  // ---- inside a pass ----
  // A window at `rect` (pixels from the top left; width and height 0 size it to
  // its content). The rectangle the layout gives back (moved, resized) is
  // written to `rect`. Always pair with End.
  static void Begin(const std::string& title, Rect& rect, int id);
  static void End();
  // A button; true on the frame it is clicked. Width or height 0: fitted.
  static bool Button(const std::string& label, float width = 0, float height = 0);
  static void Label(const std::string& text, float width = 0, float height = 0);
  // An editable line of at most maxChars characters; true when it changed.
  static bool Field(const std::string& id, std::string& text, int maxChars, float width, float height);
  // The next control goes on the same row.
  static void SameLine();
  static void Space(float pixels);
  static void BeginBox();
  static void EndBox();
  // A top-down grid of width x height cells of `cell` pixels: x to the right,
  // z up (row 0 at the bottom), each filled with its colour (0xAABBGGRR,
  // x outer, z inner). True with the cell under the pointer in x and z.
  // The grid's top-left corner on screen (pixels from the top left) goes to *origin.
  static bool CellGrid(const std::vector<std::uint32_t>& colors, int width, int height, float cell, int& x, int& z,
                       Vector2* origin = nullptr);
  // A drawing area of width x height pixels; its top-left corner on screen
  // goes to *origin. Answers the mouse button (0 left, 1 right, 2 middle)
  // clicked on it this frame, or -1. Shapes below are drawn in screen pixels
  // from the top left, over the window, in the colour 0xAABBGGRR.
  static int Canvas(float width, float height, Vector2* origin);
  static void FillPolygon(const std::vector<Vector2>& points, std::uint32_t color);
  static void FillCircle(Vector2 centre, float radius, std::uint32_t color);
  static void Line(Vector2 a, Vector2 b, std::uint32_t color, float thickness = 1);
  // The pointer in screen pixels from the top left.
  static Vector2 Pointer();
  // The left button is held on a window (a press the game did not get).
  static bool PointerHeld();

  // ---- backends and tests ----
  // Whether a window stands at the point (pixels from the bottom left), as of the last pass.
  static bool Covers(float x, float y);
  // Windows shown in the last pass.
  static int WindowCount();
  // The last pass's button of that caption (or field of that id), in pixels
  // from the top left; false when it showed none.
  static bool ControlRect(std::string_view label, Rect* rect);
  // The middle of cell x, z of the last pass's cell grid, in pixels from the
  // top left; false when it showed no grid or the cell is outside it.
  static bool GridCellCentre(int x, int z, Vector2* at);
  // The draw data of the last pass (an ImDrawData) for the window backend; null when none.
  static void* DrawData();
  // Grows each time the font is rebuilt, so a renderer reloads its texture.
  static int FontVersion();
  // Drops the GUI state (tests).
  static void Shutdown();
};

}  // namespace engine
