#pragma once
// Builds the frame's draw list in the render phase: a pass per enabled camera
// (render-texture cameras first, each after the textures it samples, then by
// depth), each with the renderers its culling mask sees and the camera draw
// sources; then the screen overlay pass (pixels, origin bottom left) with the
// overlay draw sources (canvases). A camera into a texture has a pass only when
// a drawn pass samples that texture (a picture or material showing it), so a
// model nobody sees is not filmed. The
// list stays readable until the next frame: headless tests read it, the window
// backend draws it. A headless run that shows nothing can have it built only
// when it is read (SetBuildEveryFrame(false)). Main thread only.
#include <functional>

#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// Something that is not a Renderer but draws: a canvas of the widget toolkit.
class DrawSource {
 public:
  virtual ~DrawSource() = default;
  // Adds this frame's geometry. Overlay sources get the screen pass; camera
  // sources get every camera pass and pick theirs by pass.camera.
  virtual void SubmitDraws(DrawPass& pass) = 0;
};

class RenderSystem {
 public:
  // Adds the render phase to the frame (done by the first renderer, camera or source).
  static void EnsureInstalled();

  // order: lower submits first (sorting ties keep submission order).
  static void AddOverlaySource(DrawSource* source, int order = 0);
  static void AddCameraSource(DrawSource* source, int order = 0);
  static void RemoveSource(DrawSource* source);

  // The last frame's list. When frames do not build it, the first read in a
  // frame builds it from the scene as it stands.
  static const DrawList& LastFrame();
  // false: the render phase builds no list unless a presenter (a window) is
  // set; readers (a screenshot, picking) build it when they ask. Default true.
  static void SetBuildEveryFrame(bool every);
  // true: every enabled camera into a texture draws, seen or not (benchmarks set
  // it beside the default, false, to measure what the unseen passes cost).
  static void SetDrawUnseenTargets(bool draw);
  // true: the window draws items that leave no pixel too (see DrawPass::Shows), as
  // it did (benchmarks' rows from before). Default false.
  static void SetDrawClearItems(bool draw);
  static bool DrawsClearItems();
  // Builds the list now (the render phase calls it; tests may too).
  static void BuildFrame();
  // Renders a camera once (see Camera::Render).
  static void RenderCamera(Camera& camera);

  // Frames built since start (tests).
  static unsigned FrameCount();

  // Called after every BuildFrame with the list (the window backend draws it).
  // One presenter at a time; returns the previous one.
  using Presenter = std::function<void(const DrawList&)>;
  static Presenter SetPresenter(Presenter presenter);
};

}  // namespace engine
