#pragma once
// Canvases, their scaler, canvas groups, the per-canvas hit tester and the
// rectangle masks. A root canvas (no canvas above it) maps screen pixels to
// its own units: pixel = (local + size * pivot) * scaleFactor. A nested canvas
// draws with its parent's sorting unless it overrides sorting.
#include <string>

#include "engine/math/Math.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class Canvas final : public UIBehaviour {
 public:
  Canvas() : UIBehaviour(UITag::Canvas) {}

  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);
  int sortingLayerIndex() const { return sortingLayerIndex_; }
  int sortingOrder = 0;
  bool overrideSorting = false;

  // No enabled canvas above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The canvas whose sorting this one draws with (itself when root or overriding).
  const Canvas* SortingSource() const;
  // Root canvases: screen pixels per canvas unit (the scaler's, else 1).
  float scaleFactor() const;

  // Screen pixel <-> this root canvas's local units.
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 local) const;

  void ReadFields(const FieldReader& fields) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string sortingLayerName_ = "Default";
  int sortingLayerIndex_ = 0;
};

// Sizes a root canvas to the screen. ShortSide puts the screen's short side at
// referenceShortSide units (factor max(0.01, short / reference)); ConstantPixelSize
// keeps the factor set by hand.
class CanvasScaler final : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ShortSide = 1 };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float referenceShortSide = 1080.0f;

  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f) { scaleFactor_ = f; }
  static float ShortSideFactor(int screenWidth, int screenHeight, float reference = 1080.0f);
  // Applies the factor to the canvas rect: size = screen / factor.
  void Refresh();

  void ReadFields(const FieldReader& fields) override;

 private:
  float scaleFactor_ = 1.0f;
};

class CanvasGroup final : public UIBehaviour {
 public:
  CanvasGroup() : UIBehaviour(UITag::CanvasGroup) {}
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  void ReadFields(const FieldReader& fields) override;
};

// Makes the graphics of its canvas hittable.
class GraphicRaycaster final : public UIBehaviour {
 public:
  GraphicRaycaster() : UIBehaviour(UITag::Raycaster) {}
};

// Clips drawing and hits of everything under it to its rectangle.
class RectMask2D final : public UIBehaviour {
 public:
  RectMask2D() : UIBehaviour(UITag::RectMask) {}
};

// A mask shaped by its own graphic; clips like a rectangle mask here.
class Mask final : public UIBehaviour {
 public:
  Mask() : UIBehaviour(UITag::Mask) {}
  bool showMaskGraphic = true;
  void ReadFields(const FieldReader& fields) override;
};

}  // namespace engine
