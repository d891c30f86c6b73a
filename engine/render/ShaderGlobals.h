#pragma once
// Shader values set for every material at once ("_reflectionFactor",
// "_LightProjMatrix" ...): what a material does not set itself is read here.
// Cleared by the engine reset. Main thread only.
#include <memory>
#include <string_view>

#include "engine/math/Matrix4x4.h"

namespace engine {

class RenderTexture;

class ShaderGlobals {
 public:
  static void SetGlobalFloat(std::string_view name, float value);
  static float GetGlobalFloat(std::string_view name, float fallback = 0);
  static void SetGlobalTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);
  static std::shared_ptr<RenderTexture> GetGlobalTexture(std::string_view name);
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
  static Matrix4x4 GetGlobalMatrix(std::string_view name);
  static bool HasGlobal(std::string_view name);
  static void Clear();
};

// A projection as the graphics device wants it. Ours draws with OpenGL's
// conventions, to the screen and into textures alike, so it is the matrix itself.
Matrix4x4 GpuProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture);

}  // namespace engine
