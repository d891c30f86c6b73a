#pragma once
// Things a canvas draws: images (sprite by path or atlas name, colour, simple,
// sliced and filled), raw images (a texture) and text labels.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Text.h"
#include "engine/widgets/TextMetrics.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class Canvas;
class RenderTexture;
class Sprite;
class Texture2D;

class Graphic : public UIBehaviour {
 public:
  enum class Kind : std::uint8_t { Image, RawImage, Text };
  Kind kind() const { return kind_; }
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
  explicit Graphic(Kind k) : UIBehaviour(UITag::Graphic), kind_(k) {}

 private:
  Kind kind_;
};

class Image final : public Graphic {
 public:
  Image() : Graphic(Kind::Image) {}
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  std::string sprite;  // resource path or atlas sprite name
  // The sprite drawn: set by the game (from a bundle), else loaded by path
  // from the built-in resources when first drawn.
  std::shared_ptr<Sprite> spriteAsset;
  const Sprite* ResolvedSprite() const;
  // A name was given but nothing by that name loads.
  bool SpriteMissing() const;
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
  mutable std::string loadedFor_;
  mutable std::shared_ptr<Sprite> loaded_;
};

class RawImage final : public Graphic {
 public:
  RawImage() : Graphic(Kind::RawImage) {}
  std::string texture;  // texture path in the built-in resources
  std::shared_ptr<Texture2D> textureAsset;
  const RenderTexture* renderTexture = nullptr;  // a camera's target, drawn when set
  Rect uvRect{0, 0, 1, 1};
  const Texture2D* ResolvedTexture() const;
  void ReadFields(const FieldReader& fields) override;

 private:
  mutable std::string loadedFor_;
  mutable std::shared_ptr<Texture2D> loaded_;
};

class Text final : public Graphic {
 public:
  Text() : Graphic(Kind::Text) {}

  const std::string& text() const { return text_; }
  void SetText(std::string value);
  TextStyle style;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap to the rect's width
  // A ring of this colour round the glyphs, outlineWidth canvas units wide (0: none):
  // text that must be read over light art.
  Color outlineColor{0, 0, 0, 1};
  float outlineWidth = 0;

  // Size of the whole text: unwrapped width, height at the rect's width.
  TextSize Measured() const;
  float PreferredWidth() const override;
  float PreferredHeight() const override;
  void ReadFields(const FieldReader& fields) override;

  // Glyph quads in screen pixels for a box (laid out again only when the text,
  // the box or the size changed).
  const TextLayoutResult& LayoutFor(Rect pixelBox, float pixelScale, Color tint) const;

 private:
  std::string text_;
  mutable TextLayoutResult layout_;
  mutable Rect layoutBox_;
  mutable float layoutScale_ = -1;
  mutable bool layoutDirty_ = true;
  mutable Color layoutColor_;
};

}  // namespace engine
