/*
 * Keeps a registry of live render textures by id and a pool of temporary ones. The constructor
 * enters a texture under a new id and the destructor takes it out, so FindByName and IsLive answer
 * from the same map. GetTemporary takes a match from the pool or makes a new texture, and
 * ReleaseTemporary puts it back. A pooled texture still counts as live, because the pool shares
 * ownership of it.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/device/Log.h"

namespace engine {
namespace {
struct Registry {
  // Plain pointers that own nothing. pool is declared after live, so at exit it is destroyed first
  // and its textures can still erase themselves from live.
  std::map<int, RenderTexture*> live;
  std::vector<std::shared_ptr<RenderTexture>> pool;
  int lastId = 0;
};
Registry& R() {
  static Registry r;
  return r;
}
// A pool that only grows would hold GPU memory for every size ever asked.
constexpr std::size_t kMaxPooled = 32;
}  // namespace

// id_ must stay declared before name_, which reads it. Ids start at 1.
RenderTexture::RenderTexture(int width, int height, int depth, int antiAliasing)
    : width_(std::clamp(width, 1, 8192)),
      height_(std::clamp(height, 1, 8192)),
      depth_(depth),
      antiAliasing_(std::max(1, antiAliasing)),
      id_(++R().lastId),
      name_("RenderTexture#" + std::to_string(id_)) {
  R().live[id_] = this;
}

RenderTexture::~RenderTexture() { R().live.erase(id_); }

bool RenderTexture::SetPixels(const std::vector<std::uint8_t>& rgba) {
  if (rgba.size() != static_cast<std::size_t>(width_) * height_ * 4) {
    Log(LogLevel::Warning, "RenderTexture " + name_ + ": pixels of the wrong size; ignored");
    return false;
  }
  pixels_.assign(rgba.begin(), rgba.end());  // same size every frame: no allocation after the first
  ++pixelsVersion_;
  ++version_;
  return true;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth, int antiAliasing) {
  auto& pool = R().pool;
  for (auto it = pool.begin(); it != pool.end(); ++it) {
    RenderTexture& t = **it;
    if (t.width_ == width && t.height_ == height && t.depth_ == depth && t.antiAliasing_ == std::max(1, antiAliasing)) {
      auto found = std::move(*it);
      pool.erase(it);
      found->inPool_ = false;
      return found;
    }
  }
  auto t = std::make_shared<RenderTexture>(width, height, depth, antiAliasing);
  t->temporary_ = true;
  return t;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  if (!texture) return;
  if (!texture->temporary_) {
    Log(LogLevel::Warning, "RenderTexture::ReleaseTemporary: " + texture->name_ + " is not temporary");
    return;
  }
  if (texture->inPool_) return;  // released twice
  auto& pool = R().pool;
  texture->inPool_ = true;
  pool.push_back(texture);
  // The front is the texture that has waited longest.
  if (pool.size() > kMaxPooled) pool.erase(pool.begin());
}

int RenderTexture::PooledCount() { return static_cast<int>(R().pool.size()); }

std::shared_ptr<RenderTexture> RenderTexture::FindByName(std::string_view name) {
  constexpr std::string_view prefix = "RenderTexture#";
  if (name.substr(0, prefix.size()) != prefix) return nullptr;
  // A name without digits leaves 0, which no texture has.
  int id = 0;
  for (char c : name.substr(prefix.size())) {
    if (c < '0' || c > '9') return nullptr;
    id = id * 10 + (c - '0');
    // Checked after each digit, so the next step reaches at most 1000000009 and cannot overflow an
    // int.
    if (id > 100000000) return nullptr;
  }
  auto it = R().live.find(id);
  if (it == R().live.end()) return nullptr;
  // Null when no shared_ptr owns the texture.
  return it->second->weak_from_this().lock();
}

bool RenderTexture::IsLive(int id) { return R().live.count(id) != 0; }

void RenderTexture::ClearPool() { R().pool.clear(); }

}  // namespace engine
