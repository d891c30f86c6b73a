#pragma once
// The widgets' part of the frame. In the input phase the current event system
// handles queued input; in the render phase (before the renderer) every root
// canvas is sized by its scaler, laid out, and its graphics are written to the
// widget draw list in draw order: sorting layer, order, then hierarchy depth.
// The storage is kept between frames, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Canvas;
class Graphic;

struct WidgetDraw {
  enum class Kind : std::uint8_t { Image, RawImage, Text };
  Kind kind = Kind::Image;
  int sortingLayer = 0;
  int sortingOrder = 0;
  std::uint32_t depth = 0;
  Rect rect;  // screen pixels, after fill
  Rect uv{0, 0, 1, 1};
  Color color;  // with canvas group alpha applied
  bool clipped = false;
  Rect clip;  // screen pixels
  float scale = 1;  // screen pixels per canvas unit
  const Graphic* graphic = nullptr;  // the source: sprite, text, fill settings
};

// State handed down the hierarchy by the canvas walk.
struct CanvasWalkState {
  const Canvas* rootCanvas = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool raycaster = false;
  bool clipped = false;
  Rect clip;  // root canvas units
  float scale = 1;  // the node's own scale against its root canvas (parents' scales included)
};

class WidgetSystem {
 public:
  // Installs the frame hooks (once per process).
  static void Install();

  // Scaler, layout and draw list now (the render phase calls it).
  static void Refresh();
  static void RefreshLayout();
  static const std::vector<WidgetDraw>& DrawList();

  // The rect of a widget in its root canvas's units, axis aligned.
  static Rect CanvasRect(const Canvas& root, const class RectTransform& rt);
  // The same in screen pixels.
  static Rect ScreenRect(const class RectTransform& rt);

  // Enabled root canvases, in order of enabling.
  static const std::vector<Canvas*>& RootCanvases();
  static void CanvasEnabled(Canvas* c);
  static void CanvasDisabled(Canvas* c);
};

}  // namespace engine
