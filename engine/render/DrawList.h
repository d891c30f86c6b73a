#pragma once
// The frame's draw list: one pass per camera (render-texture cameras first, then
// by depth) and a last pass for the screen overlay (pixels, origin bottom left).
// Items sort by render queue, sorting layer, sorting order, then distance along
// the view (far first), then submission; the headless backend keeps the list for
// tests, the window backend draws it. Storage is reused from frame to frame.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Camera;
class Component;
class RenderTexture;
class Shader;
class Texture2D;

// One vertex as the GPU gets it: colour already multiplied in, uv already offset and scaled.
struct DrawVertex {
  Vector3 position;
  Vector2 uv;
  std::uint32_t color = 0xffffffffu;  // r in the low byte, a in the high byte
};

std::uint32_t PackColor(Color c);
Color UnpackColor(std::uint32_t packed);

// What a draw samples. Nothing set samples white; `missing` samples the placeholder.
struct TextureBinding {
  const Texture2D* image = nullptr;
  const RenderTexture* target = nullptr;
  int glyphPage = -1;  // >= 0: the glyph atlas page of the text system
  bool missing = false;  // a texture was named but not found: the placeholder
  bool IsNone() const { return !image && !target && glyphPage < 0 && !missing; }
  friend bool operator==(const TextureBinding&, const TextureBinding&) = default;
};

// How a submitter wants one piece of geometry drawn.
struct DrawState {
  int renderQueue = 3000;  // transparent
  int sortingLayer = 0;    // SortingLayers value (index in draw order)
  int sortingOrder = 0;
  float depth = 0;         // distance along the view; larger draws earlier
  TextureBinding texture;
  const Shader* shader = nullptr;  // null: the sprite shader
  bool clip = false;               // clipRect is in the pass's pixels
  Rect clipRect;
  const Component* source = nullptr;  // who submitted it (tests, dumps)
  // Texture coordinates from the fragment's place in the pass's viewport (0..1 each way)
  // times (x, y) plus (z, w), instead of the vertices' uv: a mirror drawn over a floor.
  bool screenUv = false;
  Vector4 screenUvST{1, 1, 0, 0};
  // Darkened where the pass's shadow map has something nearer the light.
  bool receiveShadows = false;
};

struct DrawItem {
  DrawState state;
  std::uint32_t sequence = 0;
  std::uint32_t firstVertex = 0, vertexCount = 0;
  std::uint32_t firstIndex = 0, indexCount = 0;  // indices are relative to firstVertex
};

class DrawList;

class DrawPass {
 public:
  const Camera* camera = nullptr;        // null: the screen overlay
  const RenderTexture* target = nullptr;  // null: the screen
  Matrix4x4 viewProjection;
  Rect viewport;  // pixels of the target
  bool clearColor = false, clearDepth = false;
  Color background = Color::clear();
  Vector3 viewPosition, viewForward{0, 0, 1};
  int cullingMask = -1;
  // A light's depth pass: only shadow casters, each texel of the target keeps the
  // nearest depth (0 near .. 1 far, in every channel); cleared to 1.
  bool depthOnly = false;
  // The shadow map receivers sample, and world to the light's clip space.
  const RenderTexture* shadowMap = nullptr;
  Matrix4x4 shadowMatrix;
  // Fragments with dot(clipPlane.xyz, world) + clipPlane.w below a hair over 0 are
  // dropped: a mirror leaves out its floor and what lies below it.
  bool useClipPlane = false;
  Vector4 clipPlane;

  // Distance along this pass's view, for DrawState::depth.
  float DepthOf(Vector3 world) const { return Vector3::Dot(world - viewPosition, viewForward); }

  // A quad: corners in order bottom left, top left, top right, bottom right.
  void AddQuad(const Vector3 corners[4], const Vector2 uvs[4], std::uint32_t color, const DrawState& state);
  // Triangles over the given vertices (indices relative to the first of them).
  void AddMesh(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices, const DrawState& state);
  // Room for n vertices and m indices of one item, filled by the caller before it adds
  // anything else to the list (a later add may move the storage and the returned item).
  DrawItem& Reserve(std::uint32_t vertexCount, std::uint32_t indexCount, const DrawState& state,
                    DrawVertex** vertices, std::uint32_t** indices);

  // Items in submission order; Sorted() after the frame is built.
  const std::vector<DrawItem>& items() const { return items_; }
  // Indices into items() in draw order.
  const std::vector<std::uint32_t>& order() const { return order_; }
  const DrawItem& Sorted(std::size_t i) const { return items_[order_[i]]; }
  std::size_t size() const { return items_.size(); }

  std::span<const DrawVertex> Vertices(const DrawItem& item) const;
  std::span<const std::uint32_t> Indices(const DrawItem& item) const;
  // False when none of the item's vertices has any alpha: every shader multiplies
  // the vertex colour in, so it leaves no pixel (a clear panel that only takes taps).
  bool Shows(const DrawItem& item) const;
  void Sort();

  // The render textures this pass's items sample (each once, in first use order),
  // and the shadow map once set: what must be drawn before this pass.
  const std::vector<const RenderTexture*>& Samples() const { return samples_; }
  void NoteSample(const RenderTexture* texture);
  // Whether an item asked to be darkened by the shadow map.
  bool HasShadowReceivers() const { return receivers_; }

 private:
  friend class DrawList;
  DrawList* list_ = nullptr;
  std::vector<DrawItem> items_;
  std::vector<std::uint32_t> order_;
  std::vector<const RenderTexture*> samples_;
  bool receivers_ = false;
};

class DrawList {
 public:
  // Starts a frame: drops the passes (keeping their storage).
  void Clear();
  DrawPass& AddPass();
  std::span<DrawPass> passes() { return {passes_.data(), passCount_}; }
  std::span<const DrawPass> passes() const { return {passes_.data(), passCount_}; }
  // The overlay pass, or null when the frame had none.
  const DrawPass* Overlay() const;
  const std::vector<DrawVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  std::size_t ItemCount() const;
  // Keeps the passes at the given indices, in that order, and drops the others
  // (their storage stays for later frames).
  void KeepPasses(std::span<const std::uint32_t> order);

 private:
  friend class DrawPass;
  std::vector<DrawPass> passes_;
  std::size_t passCount_ = 0;
  std::vector<DrawVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::uint32_t sequence_ = 0;
  std::vector<std::uint32_t> at_, where_;  // KeepPasses' scratch
};

// Orders two items as the list draws them (true when a draws before b).
bool DrawsBefore(const DrawItem& a, const DrawItem& b);

}  // namespace engine
