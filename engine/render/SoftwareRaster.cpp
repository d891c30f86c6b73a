/*
 * Draws a DrawList on the CPU and turns the result into RGBA bytes or a PNG. RasteriseDrawList
 * walks the passes in list order; DrawPassInto projects their triangles, DrawTriangle shades the
 * pixels and Sampler fetches texels. Render textures become images in one map shared by passes and
 * sampler, so a pass that fills a texture must come before the pass that samples it. Images keep
 * row 0 at the bottom, and the final copy flips them to top row first.
 */
#include "engine/render/SoftwareRaster.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/device/Log.h"
#include "engine/device/OutputFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Asset.h"

namespace engine {
namespace {

// A width of 0 marks an image not yet sized, or one whose decoding failed. Values are floats and
// are clamped only when the bytes are written.
struct Image {
  int w = 0, h = 0;
  std::vector<float> px;  // rgba, row 0 at the bottom
  void Resize(int width, int height) {
    w = width;
    h = height;
    px.assign(static_cast<std::size_t>(w) * h * 4, 0.0f);
  }
};

// A texture the game wrote pixels into (RGBA, row 0 at the bottom like Image).
Image PixelsOf(const RenderTexture& rt) {
  Image img;
  img.Resize(rt.width(), rt.height());
  const auto& p = rt.pixels();
  for (std::size_t i = 0; i < img.px.size() && i < p.size(); ++i) img.px[i] = p[i] / 255.0f;
  return img;
}

// Lives for one RasteriseDrawList call, so each picture is decoded at most once per call. targets
// is borrowed and must be set before use. Map nodes do not move, so pointers from Find stay valid
// while entries are added.
struct Sampler {
  std::map<const Texture2D*, Image> images;
  std::map<const RenderTexture*, Image>* targets;

  // Null means nothing to sample: no texture bound, a target with neither a pass nor pixels so
  // far, or a picture that failed to decode.
  const Image* Find(const TextureBinding& b) {
    if (b.target) {
      auto it = targets->find(b.target);
      // No pass has drawn here yet, so the game's pixels are converted and kept as the target's
      // image.
      if (it == targets->end() && !b.target->pixels().empty()) it = targets->emplace(b.target, PixelsOf(*b.target)).first;
      return it == targets->end() ? nullptr : &it->second;
    }
    if (!b.image) return nullptr;
    auto it = images.find(b.image);
    if (it != images.end()) return it->second.w ? &it->second : nullptr;
    // The entry is made before decoding. On failure it stays with width 0, and the next lookup
    // returns null without trying again.
    Image& img = images[b.image];
    const auto& bytes = b.image->encoded();
    int w = 0, h = 0, n = 0;
    unsigned char* data = bytes.empty() ? nullptr
                                        : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return nullptr;
    img.Resize(w, h);
    // The decoder gives the top row first: with h = 4, its row 0 goes to row 3.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < 4; ++c)
          img.px[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4 + c] = data[(static_cast<std::size_t>(y) * w + x) * 4 + c] / 255.0f;
    stbi_image_free(data);
    return &img;
  }

  // Texel at uv (nearest, repeating).
  void Sample(const TextureBinding& b, Vector2 uv, float out[4]) {
    // The placeholder is a checker with two cells per uv unit. At uv (0.6, 0.1) the cells are 1
    // and 0, an odd sum, so magenta; at (0.6, 0.6) the sum is 2, so black.
    if (b.missing || (b.image && !Find(b))) {
      const int cx = static_cast<int>(std::floor(uv.x * 2)), cy = static_cast<int>(std::floor(uv.y * 2));
      const bool magenta = ((cx + cy) & 1) != 0;
      out[0] = magenta ? 1.0f : 0.0f, out[1] = 0, out[2] = magenta ? 1.0f : 0.0f, out[3] = 1;
      return;
    }
    // Glyph pages, unbound textures and undrawn targets read as opaque white, so the vertex colour
    // alone fills the shape.
    const Image* img = b.glyphPage >= 0 ? nullptr : Find(b);
    if (!img || !img->w) {
      out[0] = out[1] = out[2] = out[3] = 1;
      return;
    }
    // Subtracting the floor wraps negatives too: -0.25 becomes 0.75, texel 3 of 4. A tiny negative
    // uv can round to exactly 1, and the min below keeps that inside the image.
    const float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    const int x = std::min(img->w - 1, static_cast<int>(u * img->w));
    const int y = std::min(img->h - 1, static_cast<int>(v * img->h));
    const float* p = &img->px[(static_cast<std::size_t>(y) * img->w + x) * 4];
    std::copy(p, p + 4, out);
  }
};

// A projected vertex: x and y are in pixels of the destination, origin bottom left.
struct ScreenVertex {
  float x, y;
  float inv_w;  // for perspective-correct uv
  Vector2 uv;
  Color color;
  Vector3 world;
  float depth;  // 0 near .. 1 far
};

// Fragments this close above a clip plane go too: a mirror floor does not film itself.
constexpr float kClipPlaneOffset = 1e-3f;
// How much light a shadowed receiver keeps.
constexpr float kShadowLight = 0.5f;
// Depth difference below which a receiver counts as the caster itself (the map is 8 bits deep).
constexpr float kShadowBias = 0.02f;
// Texels of a caster less opaque than this cast no shadow.
constexpr float kShadowAlphaCut = 0.5f;

// Projects the point with the light's matrix and compares its depth with the map's red channel,
// where the depth pass stored the nearest caster. A point at 0.6 is shadowed by a stored 0.5,
// since 0.58 is greater, but not by 0.59. Without a drawn map everything is lit.
bool InShadow(const DrawPass& pass, Vector3 world, Sampler& sampler) {
  auto it = sampler.targets->find(pass.shadowMap);
  if (it == sampler.targets->end() || !it->second.w) return false;
  const Image& map = it->second;
  const Vector4 c = pass.shadowMatrix * Vector4{world.x, world.y, world.z, 1};
  // At or behind the light's eye the divisions below would be meaningless.
  if (c.w <= 1e-6f) return false;
  const float u = (c.x / c.w + 1) * 0.5f, v = (c.y / c.w + 1) * 0.5f, z = (c.z / c.w + 1) * 0.5f;
  if (u < 0 || u >= 1 || v < 0 || v >= 1 || z > 1) return false;  // outside the light's view: lit
  const int x = std::min(map.w - 1, static_cast<int>(u * map.w)), y = std::min(map.h - 1, static_cast<int>(v * map.h));
  return z - kShadowBias > map.px[(static_cast<std::size_t>(y) * map.w + x) * 4];
}

// x0 to x1 and y0 to y1 are the pixels it may touch, upper ends excluded. Colour passes make no
// depth test: later items cover earlier ones, so the pass's sorted order decides what is in front.
void DrawTriangle(Image& dst, const ScreenVertex v[3], int x0, int y0, int x1, int y1, const DrawState& state,
                  const DrawPass& pass, Sampler& sampler) {
  const Rect& vp = pass.viewport;
  const TextureBinding& tex = state.texture;
  // Twice the signed area. Dividing the weights by it makes them positive inside for either
  // winding, so both faces are drawn. The check below drops slivers before that division.
  const float area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[2].x - v[0].x) * (v[1].y - v[0].y);
  if (std::fabs(area) < 1e-12f) return;
  const int bx0 = std::max(x0, static_cast<int>(std::floor(std::min({v[0].x, v[1].x, v[2].x}))));
  const int bx1 = std::min(x1 - 1, static_cast<int>(std::ceil(std::max({v[0].x, v[1].x, v[2].x}))));
  const int by0 = std::max(y0, static_cast<int>(std::floor(std::min({v[0].y, v[1].y, v[2].y}))));
  const int by1 = std::min(y1 - 1, static_cast<int>(std::ceil(std::max({v[0].y, v[1].y, v[2].y}))));
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      // Coverage is tested at the pixel's centre.
      const float px = x + 0.5f, py = y + 0.5f;
      float w0 = ((v[1].x - px) * (v[2].y - py) - (v[2].x - px) * (v[1].y - py)) / area;
      float w1 = ((v[2].x - px) * (v[0].y - py) - (v[0].x - px) * (v[2].y - py)) / area;
      float w2 = 1 - w0 - w1;
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      // Attributes are linear in 1/w, not in screen space. Halfway between vertices with inv_w 1
      // and 0.25, iw is 0.625 and the weights become 0.8 and 0.2, leaning to the nearer vertex.
      const float iw = w0 * v[0].inv_w + w1 * v[1].inv_w + w2 * v[2].inv_w;
      const float k0 = w0 * v[0].inv_w / iw, k1 = w1 * v[1].inv_w / iw, k2 = w2 * v[2].inv_w / iw;
      const Vector3 world = v[0].world * k0 + v[1].world * k1 + v[2].world * k2;
      if (pass.useClipPlane &&
          Vector3::Dot({pass.clipPlane.x, pass.clipPlane.y, pass.clipPlane.z}, world) + pass.clipPlane.w < kClipPlaneOffset)
        continue;
      float* d = &dst.px[(static_cast<std::size_t>(y) * dst.w + x) * 4];
      Vector2 uv = v[0].uv * k0 + v[1].uv * k1 + v[2].uv * k2;
      // The vertex uv gives way to the pixel's place in the viewport, 0 to 1, then scaled and
      // shifted. With x 100 and width 200, the centre 150.5 gives 0.2525.
      if (state.screenUv) {
        const Vector4& st = state.screenUvST;
        uv = {(px - vp.x) / vp.width * st.x + st.z, (py - vp.y) / vp.height * st.y + st.w};
      }
      const Color c = v[0].color * k0 + v[1].color * k1 + v[2].color * k2;
      float t[4];
      sampler.Sample(tex, uv, t);
      if (pass.depthOnly) {
        // A caster's clear texels let the light through: its shape casts, not its rectangle.
        if (t[3] * c.a < kShadowAlphaCut) continue;
        // Depth is affine in screen space: the plain barycentric mix.
        const float z = std::clamp(w0 * v[0].depth + w1 * v[1].depth + w2 * v[2].depth, 0.0f, 1.0f);
        // Keeps the nearest depth, in all four channels and without blending. The pass's
        // background is the depth where no caster lands.
        if (z < d[0]) d[0] = d[1] = d[2] = d[3] = z;
        continue;
      }
      // Shadow dims the colour but not the alpha.
      const float lit = state.receiveShadows && pass.shadowMap && InShadow(pass, world, sampler) ? kShadowLight : 1.0f;
      const float sr = t[0] * c.r * lit, sg = t[1] * c.g * lit, sb = t[2] * c.b * lit, sa = t[3] * c.a;
      // Source over destination with straight alpha: a source of 1 at alpha 0.25 over 0.2 gives
      // 0.25 + 0.15 = 0.4.
      d[0] = sr * sa + d[0] * (1 - sa);
      d[1] = sg * sa + d[1] * (1 - sa);
      d[2] = sb * sa + d[2] * (1 - sa);
      d[3] = sa + d[3] * (1 - sa);
    }
}

// The viewport is cut to the image for the pixel bounds, while projection still uses the full
// viewport, so one that sticks out is cropped, not squeezed.
void DrawPassInto(const DrawPass& pass, Image& dst, Sampler& sampler) {
  const Rect& vp = pass.viewport;
  const int vx0 = std::max(0, static_cast<int>(vp.x)), vy0 = std::max(0, static_cast<int>(vp.y));
  const int vx1 = std::min(dst.w, static_cast<int>(vp.x + vp.width)), vy1 = std::min(dst.h, static_cast<int>(vp.y + vp.height));
  // Clears the viewport alone, so passes side by side keep each other's pixels. Without it the
  // pass draws over what is there.
  if (pass.clearColor)
    for (int y = vy0; y < vy1; ++y)
      for (int x = vx0; x < vx1; ++x) {
        float* d = &dst.px[(static_cast<std::size_t>(y) * dst.w + x) * 4];
        d[0] = pass.background.r, d[1] = pass.background.g, d[2] = pass.background.b, d[3] = pass.background.a;
      }
  for (std::size_t i = 0; i < pass.size(); ++i) {
    const DrawItem& item = pass.Sorted(i);
    int x0 = vx0, y0 = vy0, x1 = vx1, y1 = vy1;
    // Clip rectangles are in destination pixels and can only shrink the area; an empty overlap
    // makes the pixel loops run zero times.
    if (item.state.clip) {
      x0 = std::max(x0, static_cast<int>(item.state.clipRect.x));
      y0 = std::max(y0, static_cast<int>(item.state.clipRect.y));
      x1 = std::min(x1, static_cast<int>(item.state.clipRect.xMax()));
      y1 = std::min(y1, static_cast<int>(item.state.clipRect.yMax()));
    }
    const auto verts = pass.Vertices(item);
    const auto idx = pass.Indices(item);
    // One or two leftover indices at the end are ignored.
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
      ScreenVertex sv[3];
      bool behind = false;
      for (int j = 0; j < 3; ++j) {
        // An index past the vertices drops its triangle through the same flag.
        if (idx[k + j] >= verts.size()) {
          behind = true;
          break;
        }
        const DrawVertex& dv = verts[idx[k + j]];
        const Vector4 clip = pass.viewProjection * Vector4{dv.position.x, dv.position.y, dv.position.z, 1};
        // One vertex at or behind the eye drops the whole triangle, since dividing by its w would
        // mirror or blow up the position.
        if (clip.w <= 1e-6f) {
          behind = true;
          break;
        }
        // Maps -1..1 to the viewport: 0.5 in one 800 wide starting at 0 lands on (0.5 + 1) * 0.5 *
        // 800 = 600.
        sv[j] = {vp.x + (clip.x / clip.w + 1) * 0.5f * vp.width, vp.y + (clip.y / clip.w + 1) * 0.5f * vp.height,
                 1 / clip.w, dv.uv, UnpackColor(dv.color), dv.position, (clip.z / clip.w + 1) * 0.5f};
      }
      if (!behind) DrawTriangle(dst, sv, x0, y0, x1, y1, item.state, pass, sampler);
    }
  }
}
}  // namespace

// Replaces the contents of rgba with width x height x 4 bytes, using the clamped sizes. Target
// images last for this call only.
void RasteriseDrawList(const DrawList& list, int width, int height, std::vector<std::uint8_t>& rgba) {
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  std::map<const RenderTexture*, Image> targets;
  Sampler sampler;
  sampler.targets = &targets;
  Image screen;
  screen.Resize(width, height);
  for (std::size_t i = 3; i < screen.px.size(); i += 4) screen.px[i] = 1;  // opaque black
  for (const DrawPass& pass : list.passes()) {
    if (pass.target) {
      // A new entry has width 0, so the first pass into a texture sizes it, starting from the
      // game's pixels if there are any. Later passes into it draw over the earlier result.
      Image& t = targets[pass.target];
      if (t.w != pass.target->width() || t.h != pass.target->height()) {
        if (!pass.target->pixels().empty())
          t = PixelsOf(*pass.target);
        else
          t.Resize(pass.target->width(), pass.target->height());
      }
      DrawPassInto(pass, t, sampler);
    } else {
      DrawPassInto(pass, screen, sampler);
    }
  }
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c) {
        // The output is opaque whatever alpha the blending left. Rows flip here, and 0.5 rounds to
        // 128.
        const float v = c == 3 ? 1.0f : screen.px[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4 + c];
        rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
}

// The encoder may deliver its output in several pieces, so the callback appends. On a size of zero
// or less it returns false with out empty.
bool EncodePng(const std::uint8_t* rgba, int w, int h, std::string& out) {
  out.clear();
  auto append = [](void* ctx, void* data, int size) {
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  return w > 0 && h > 0 && stbi_write_png_to_func(append, &out, w, h, 4, rgba, w * 4) != 0 && !out.empty();
}

// how follows the size inside the parentheses, so it brings its own separator, as in ", drawn
// headless". Either failure is logged and returns false.
bool WritePngFile(const std::filesystem::path& file, const std::uint8_t* rgba, int w, int h, const char* how) {
  std::string png, error;
  if (!EncodePng(rgba, w, h, png)) {
    Log(LogLevel::Error, "Screenshot: cannot encode " + file.string());
    return false;
  }
  if (!OutputFile::Write(file, png, &error)) {
    Log(LogLevel::Error, "Screenshot: " + error);
    return false;
  }
  Log(LogLevel::Info, "Screenshot: " + file.string() + " (" + std::to_string(w) + "x" + std::to_string(h) + how + ")");
  return true;
}

bool WriteDrawListPng(const DrawList& list, int width, int height, const std::filesystem::path& file) {
  std::vector<std::uint8_t> rgba;
  RasteriseDrawList(list, width, height, rgba);
  // Must match the clamp in RasteriseDrawList, which sized the buffer: a width of 0 was drawn as
  // 1, and the encoder has to be told 1.
  const int w = std::clamp(width, 1, 8192), h = std::clamp(height, 1, 8192);
  return WritePngFile(file, rgba.data(), w, h, ", drawn headless");
}

}  // namespace engine
