#pragma once
// Loaded assets: the things that bundles and the built-in resources folder hand out.
// An asset is shared; holders keep it alive. Destroy() marks it gone for every holder
// (caches check IsDestroyed and treat a destroyed asset as missing).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/scene/Template.h"

namespace engine {

class Asset : public std::enable_shared_from_this<Asset> {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Unique per asset object for the process (never 0).
  int GetInstanceID() const { return instanceId_; }
  bool IsDestroyed() const { return destroyed_; }
  void Destroy() { destroyed_ = true; }
  virtual const char* TypeName() const = 0;

 protected:
  explicit Asset(std::string name);

 private:
  std::string name_;
  int instanceId_;
  bool destroyed_ = false;
};

// True when `asset` is set and not destroyed.
inline bool Alive(const std::shared_ptr<Asset>& asset) { return asset && !asset->IsDestroyed(); }

// Raw bytes of a data file (tables, JSON, XML, scripts, any file without a richer type).
class TextAsset : public Asset {
 public:
  TextAsset(std::string name, std::vector<std::uint8_t> bytes);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  // UTF-8 text, a leading byte-order mark dropped.
  std::string text() const;
  const char* TypeName() const override { return "TextAsset"; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// An image. Headless builds keep only its size; the encoded bytes stay for a renderer.
class Texture2D : public Asset {
 public:
  Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> encoded);
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& encoded() const { return encoded_; }
  const char* TypeName() const override { return "Texture2D"; }

 private:
  int width_;
  int height_;
  std::vector<std::uint8_t> encoded_;
};

struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, from the bottom left of the texture
};

class Sprite : public Asset {
 public:
  Sprite(std::string name, std::shared_ptr<Texture2D> texture, SpriteRect rect,
         std::array<float, 2> pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const SpriteRect& rect() const { return rect_; }
  // Normalised pivot inside the rect: (0.5, 0.5) is the centre.
  const std::array<float, 2>& pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const char* TypeName() const override { return "Sprite"; }

 private:
  std::shared_ptr<Texture2D> texture_;
  SpriteRect rect_;
  std::array<float, 2> pivot_;
  float pixelsPerUnit_;
};

// Shaders are known by name; Find hands out one object per name for the process.
class Shader : public Asset {
 public:
  static std::shared_ptr<Shader> Find(std::string_view name);
  explicit Shader(std::string name) : Asset(std::move(name)) {}
  const char* TypeName() const override { return "Shader"; }
};

// A shader property value: a number, four numbers (colour or vector), or a texture by name.
using MaterialValue = std::variant<float, std::array<float, 4>, std::string>;

class Material : public Asset {
 public:
  Material(std::string name, std::shared_ptr<Shader> shader);
  // A new material with the same shader and properties (named like the source).
  static std::shared_ptr<Material> CopyOf(const Material& source);

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int q) { renderQueue_ = q; }

  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetVector(std::string_view name, std::array<float, 4> v);  // colours too: r, g, b, a
  std::array<float, 4> GetVector(std::string_view name, std::array<float, 4> fallback = {0, 0, 0, 0}) const;
  void SetTexture(std::string_view name, std::string textureName);
  std::string GetTexture(std::string_view name) const;
  const std::map<std::string, MaterialValue, std::less<>>& properties() const { return properties_; }
  // Replaces every property (and the render queue) by those of `other`; the shader stays.
  void CopyPropertiesFromMaterial(const Material& other);
  const char* TypeName() const override { return "Material"; }

 private:
  std::shared_ptr<Shader> shader_;
  int renderQueue_ = -1;
  std::map<std::string, MaterialValue, std::less<>> properties_;
};

// A set of shader variants to compile ahead of play.
class ShaderVariantCollection : public Asset {
 public:
  ShaderVariantCollection(std::string name, std::vector<std::string> shaders);
  const std::vector<std::string>& shaders() const { return shaders_; }
  void WarmUp() { warmedUp_ = true; }
  bool isWarmedUp() const { return warmedUp_; }
  const char* TypeName() const override { return "ShaderVariantCollection"; }

 private:
  std::vector<std::string> shaders_;
  bool warmedUp_ = false;
};

// An object template (prefab): the JSON source, parsed on first use. The asset is named
// like its file; instances are named like the asset.
class TemplateAsset : public Asset {
 public:
  // sourceName tells templates of equal root names apart (the file's path).
  TemplateAsset(std::string name, std::string json, std::string sourceName = {});
  const std::string& json() const { return json_; }
  const std::string& sourceName() const { return sourceName_; }
  // Invalid (logged once) when the JSON is not a template.
  const ObjectTemplate& Template() const;
  const char* TypeName() const override { return "Template"; }

 private:
  std::string json_;
  std::string sourceName_;
  mutable ObjectTemplate parsed_;
  mutable bool parseDone_ = false;
};

// Dependency lists of every bundle of a build (the root bundle's manifest).
class AssetBundleManifest : public Asset {
 public:
  struct Entry {
    std::string name;
    std::string variant;                    // empty, or the text after the bundle extension
    std::vector<std::string> dependencies;  // direct dependencies
  };
  // Null (and the reason in `error`) when the text is not a manifest. Entries with unsafe or
  // duplicate names are skipped with a log line.
  static std::shared_ptr<AssetBundleManifest> Parse(std::string name, std::string_view json,
                                                    std::string* error = nullptr);
  explicit AssetBundleManifest(std::string name, std::vector<Entry> entries);

  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetAllBundlesWithVariant() const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Every bundle the named one needs, directly or indirectly, in manifest order; never itself.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;
  const char* TypeName() const override { return "AssetBundleManifest"; }

 private:
  std::vector<Entry> entries_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace engine
