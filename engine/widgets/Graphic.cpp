/*
 * Loads the settings of images, raw images and labels from field data and turns them into what a
 * canvas draws. Sprites and textures resolve on demand: an asset set directly wins, else the path
 * is loaded and kept until the name changes. Labels keep their last glyph layout and redo it when
 * a key input differs. The derived ReadFields call Graphic's first, and a field that is absent
 * passes the present value back as its own fallback.
 */
#include "engine/widgets/Graphic.h"

#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
  for (const Transform* t = &GetTransform(); t; t = t->Parent())
    for (auto& c : t->GetSceneObject().Components())
      if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !canvas->IsDestroyed() && canvas->Enabled())
        return canvas;
  return nullptr;
}

void Graphic::ReadFields(const FieldReader& fields) {
  color = fields.GetColor("color", color);
  raycastTarget = fields.GetBool("raycastTarget", raycastTarget);
  material = fields.GetString("material", material);
}

namespace {
// The names must stand in the order of the enumerators, since the position in the list becomes the
// value: "Sliced" is second in imageType and gives 1. Text that matches no name is read as an
// integer instead.
template <class E>
E EnumField(const FieldReader& f, std::string_view key, E fallback, std::initializer_list<std::string_view> names) {
  if (!f.Has(key)) return fallback;
  const std::string s = f.GetString(key);
  int i = 0;
  for (std::string_view n : names) {
    if (n == s) return static_cast<E>(i);
    ++i;
  }
  return static_cast<E>(f.GetInt(key, static_cast<int>(fallback)));
}
}  // namespace

void Image::ReadFields(const FieldReader& fields) {
  Graphic::ReadFields(fields);
  sprite = fields.GetString("sprite", sprite);
  type = EnumField(fields, "imageType", type, {"Simple", "Sliced", "Tiled", "Filled"});
  fillMethod = EnumField(fields, "fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"});
  fillOrigin = fields.GetInt("fillOrigin", fillOrigin);
  fillClockwise = fields.GetBool("fillClockwise", fillClockwise);
  preserveAspect = fields.GetBool("preserveAspect", preserveAspect);
  border = fields.GetVector4("border", border);
  spriteSize = fields.GetVector2("spriteSize", spriteSize);
  // Goes through the setter so that the amount stays within 0 to 1; a field of 1.5 is stored as 1.
  SetFillAmount(fields.GetFloat("fillAmount", fillAmount_));
}

void RawImage::ReadFields(const FieldReader& fields) {
  Graphic::ReadFields(fields);
  texture = fields.GetString("texture", texture);
  // The rect travels as a Vector4 whose z and w hold width and height.
  const Vector4 uv = fields.GetVector4("uvRect", {uvRect.x, uvRect.y, uvRect.width, uvRect.height});
  uvRect = {uv.x, uv.y, uv.z, uv.w};
}

const Sprite* Image::ResolvedSprite() const {
  if (spriteAsset) return spriteAsset.get();
  if (sprite.empty()) return nullptr;
  // The name is noted before the load, so a failed load is remembered too and not tried again on
  // each draw. Another name starts a new load.
  if (loadedFor_ != sprite) {
    loadedFor_ = sprite;
    std::string_view path = sprite;
    // Resource paths carry no extension here: "icons/coin.png" is loaded as "icons/coin".
    if (path.ends_with(".png")) path.remove_suffix(4);
    loaded_ = Resources::Load<Sprite>(path);
  }
  return loaded_.get();
}

// Asking this may itself trigger the load.
bool Image::SpriteMissing() const { return !spriteAsset && !sprite.empty() && !ResolvedSprite(); }

const Texture2D* RawImage::ResolvedTexture() const {
  if (textureAsset) return textureAsset.get();
  if (texture.empty()) return nullptr;
  if (loadedFor_ != texture) {
    loadedFor_ = texture;
    loaded_ = Resources::Load<Texture2D>(texture);
  }
  return loaded_.get();
}

void Text::SetText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  layoutDirty_ = true;
}

// The result refers to the one cached layout, so a call with another box, scale or tint overwrites
// what an earlier caller still holds.
const TextLayoutResult& Text::LayoutFor(Rect box, float scale, Color tint) const {
  if (layoutDirty_ || box != layoutBox_ || scale != layoutScale_ || tint != layoutColor_) {
    TextSettings settings;
    // Laid out at screen size: font size 20 at scale 1.5 becomes 30 pixels.
    settings.fontSize = style.fontSize * scale;
    settings.color = tint;
    settings.alignment = alignment;
    settings.richText = style.richText;
    settings.lineSpacing = style.lineSpacing;
    settings.horizontalOverflow = wrap ? HorizontalWrap::Wrap : HorizontalWrap::Overflow;
    LayoutText(text_, settings, box, layout_);
    layoutBox_ = box;
    layoutScale_ = scale;
    layoutColor_ = tint;
    layoutDirty_ = false;
  }
  return layout_;
}

TextSize Text::Measured() const {
  // A wrap width of 0 measures the text unwrapped.
  float wrapWidth = 0;
  if (wrap)
    if (RectTransform* rt = rectTransform()) wrapWidth = rt->rect().width;
  return TextMetrics::Measure(text_, style, wrapWidth);
}

// Leaves the rect out, so the width wanted does not depend on the width last given. The height
// does depend on it and is right only once the width is set.
float Text::PreferredWidth() const { return TextMetrics::Measure(text_, style, 0).width; }
float Text::PreferredHeight() const { return Measured().height; }

void Text::ReadFields(const FieldReader& fields) {
  Graphic::ReadFields(fields);
  text_ = fields.GetString("text", text_);
  style.fontSize = fields.GetInt("fontSize", style.fontSize);
  style.lineSpacing = fields.GetFloat("lineSpacing", style.lineSpacing);
  style.richText = fields.GetBool("richText", style.richText);
  wrap = fields.GetBool("wrap", wrap);
  outlineColor = fields.GetColor("outlineColor", outlineColor);
  outlineWidth = fields.GetFloat("outlineWidth", outlineWidth);
  alignment = EnumField(fields, "alignment", alignment,
                        {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
                         "LowerCenter", "LowerRight"});
}

}  // namespace engine
