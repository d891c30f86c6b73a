#pragma once
// A texture that cameras draw into. Known by a unique name ("RenderTexture#<id>")
// so materials can name it like any texture. GetTemporary hands out textures of a
// pool keyed by size and depth; ReleaseTemporary returns one for reuse.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <cstdint>

namespace engine {

class RenderTexture : public std::enable_shared_from_this<RenderTexture> {
 public:
  RenderTexture(int width, int height, int depth = 0, int antiAliasing = 1);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  int antiAliasing() const { return antiAliasing_; }
  int id() const { return id_; }
  const std::string& name() const { return name_; }
  bool isTemporary() const { return temporary_; }
  // Bumped whenever a camera draws into it (the window backend's copy follows).
  unsigned contentVersion() const { return version_; }
  void MarkDrawn() { ++version_; }

  // Pixels written by the game (RGBA, row 0 at the bottom, width x height): shown
  // until a camera draws into the texture. Wrong sizes are refused (logged).
  bool SetPixels(const std::vector<std::uint8_t>& rgba);
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  unsigned pixelsVersion() const { return pixelsVersion_; }

  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depth = 0, int antiAliasing = 1);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Textures waiting in the pool (tests).
  static int PooledCount();
  // A live texture by its name, or null.
  static std::shared_ptr<RenderTexture> FindByName(std::string_view name);
  // Whether a texture of this id still exists (backends drop their copies of the others).
  static bool IsLive(int id);
  // Empties the pool (engine reset).
  static void ClearPool();

 private:
  int width_, height_, depth_, antiAliasing_;
  int id_;
  std::string name_;
  bool temporary_ = false;
  bool inPool_ = false;
  unsigned version_ = 0;
  std::vector<std::uint8_t> pixels_;
  unsigned pixelsVersion_ = 0;
};

}  // namespace engine
