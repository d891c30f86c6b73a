/*
 * Stores named floats, render textures and matrices in three maps behind one function static. The
 * setters go through Put and the getters return a fallback, null or identity for an unset name.
 * The first access also registers the reset hook that empties the maps. The same name may exist in
 * more than one map.
 */
#include "engine/render/ShaderGlobals.h"

#include <map>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
struct Globals {
  // std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, float, std::less<>> floats;
  // Shared ownership keeps a texture alive until it is replaced or cleared.
  std::map<std::string, std::shared_ptr<RenderTexture>, std::less<>> textures;
  std::map<std::string, Matrix4x4, std::less<>> matrices;
};
Globals& G() {
  static Globals g;
  static const bool reset = (Runtime::AddResetHook([] { ShaderGlobals::Clear(); }, 100), true);
  (void)reset;
  return g;
}
template <class M, class V>
void Put(M& map, std::string_view name, V value) {
  auto it = map.find(name);
  if (it == map.end())
    map.emplace(std::string(name), std::move(value));
  else
    it->second = std::move(value);
}
}  // namespace

void ShaderGlobals::SetGlobalFloat(std::string_view name, float value) { Put(G().floats, name, value); }
float ShaderGlobals::GetGlobalFloat(std::string_view name, float fallback) {
  auto it = G().floats.find(name);
  return it == G().floats.end() ? fallback : it->second;
}
void ShaderGlobals::SetGlobalTexture(std::string_view name, std::shared_ptr<RenderTexture> texture) {
  Put(G().textures, name, std::move(texture));
}
std::shared_ptr<RenderTexture> ShaderGlobals::GetGlobalTexture(std::string_view name) {
  auto it = G().textures.find(name);
  return it == G().textures.end() ? nullptr : it->second;
}
void ShaderGlobals::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) { Put(G().matrices, name, value); }
Matrix4x4 ShaderGlobals::GetGlobalMatrix(std::string_view name) {
  auto it = G().matrices.find(name);
  return it == G().matrices.end() ? Matrix4x4::identity() : it->second;
}
// A texture set to null still counts, since its entry exists.
bool ShaderGlobals::HasGlobal(std::string_view name) {
  auto& g = G();
  return g.floats.contains(name) || g.textures.contains(name) || g.matrices.contains(name);
}
void ShaderGlobals::Clear() {
  auto& g = G();
  g.floats.clear();
  g.textures.clear();
  g.matrices.clear();
}

// The flag is ignored: both cases share one convention.
Matrix4x4 GpuProjectionMatrix(const Matrix4x4& projection, bool) { return projection; }

}  // namespace engine
