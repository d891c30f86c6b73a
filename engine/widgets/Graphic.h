#pragma once
// Things a canvas draws: images (sprite by path or atlas name, colour, simple,
// sliced and filled), raw images (a texture) and text labels.
#include <string>

#include "engine/math/Math.h"
#include "engine/widgets/TextMetrics.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class Canvas;

class Graphic : public UIBehaviour {
 public:
  Color color = Color::white();
  bool raycastTarget = true;
  std::string material;

  // Nearest enabled canvas at or above the object.
  Canvas* canvas() const;
  // Layout input of the graphic itself (-1: none).
  virtual float PreferredWidth() const { return -1; }
  virtual float PreferredHeight() const { return -1; }

  void ReadFields(const FieldReader& fields) override;

 protected:
  Graphic() : UIBehaviour(UITag::Graphic) {}
};

class Image final : public Graphic {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::string sprite;  // resource path or atlas sprite name
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top
  bool fillClockwise = true;
  bool preserveAspect = false;
  Vector4 border;  // sliced: left, bottom, right, top in pixels
  Vector2 spriteSize;  // native size, for layout (0: unknown)

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

  float PreferredWidth() const override { return spriteSize.x > 0 ? spriteSize.x : -1; }
  float PreferredHeight() const override { return spriteSize.y > 0 ? spriteSize.y : -1; }
  void ReadFields(const FieldReader& fields) override;

 private:
  float fillAmount_ = 1.0f;
};

class RawImage final : public Graphic {
 public:
  std::string texture;  // texture path or render texture name
  Rect uvRect{0, 0, 1, 1};
  void ReadFields(const FieldReader& fields) override;
};

class Text final : public Graphic {
 public:
  // Rows then columns: UpperLeft 0 .. LowerRight 8.
  enum class Anchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  TextStyle style;
  Anchor alignment = Anchor::UpperLeft;
  bool wrap = true;  // wrap to the rect's width

  // Size of the whole text: unwrapped width, height at the rect's width.
  TextSize Measured() const;
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  void ReadFields(const FieldReader& fields) override;

 private:
  std::string text_;
};

}  // namespace engine
