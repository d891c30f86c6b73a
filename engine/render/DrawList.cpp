/*
 * Collects a frame's geometry into vertex and index arrays shared by all passes, and works out the
 * order in which items draw. A frame runs Clear, then AddPass and the passes' Add methods, then
 * Sort on a pass before its Sorted items are read. Items hold offsets into the shared arrays
 * rather than pointers, so the arrays can grow while passes are being filled. Passes beyond
 * passCount_ are spare: emptied, but kept for their allocated memory.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::uint32_t PackColor(Color c) {
  // Rounds half up by adding a half and truncating: every sprite vertex of
  // every frame packs a colour, and lround is a library call. NaN packs as 0.
  auto b = [](float v) {
    // Written as !(v > 0) because comparisons with NaN are false, which sends it to 0. As an
    // example, 0.5 becomes 127.5 + 0.5 = 128.
    const float x = !(v > 0) ? 0 : (v >= 1 ? 1 : v);
    return static_cast<std::uint32_t>(x * 255.0f + 0.5f);
  };
  return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Color UnpackColor(std::uint32_t p) {
  return Color::FromBytes(p & 0xff, (p >> 8) & 0xff, (p >> 16) & 0xff, (p >> 24) & 0xff);
}

// The first differing key decides: queue 2000 draws before 3000 whatever the depths, and with
// equal keys depth 10 draws before depth 5. Sequence numbers are handed out across the whole list,
// so two different items never tie.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
  const DrawState& x = a.state;
  const DrawState& y = b.state;
  if (x.renderQueue != y.renderQueue) return x.renderQueue < y.renderQueue;
  if (x.sortingLayer != y.sortingLayer) return x.sortingLayer < y.sortingLayer;
  if (x.sortingOrder != y.sortingOrder) return x.sortingOrder < y.sortingOrder;
  if (x.depth != y.depth) return x.depth > y.depth;  // back to front
  return a.sequence < b.sequence;
}

DrawItem& DrawPass::Reserve(std::uint32_t vertexCount, std::uint32_t indexCount, const DrawState& state,
                            DrawVertex** vertices, std::uint32_t** indices) {
  auto& v = list_->vertices_;
  auto& i = list_->indices_;
  DrawItem item;
  item.state = state;
  item.sequence = list_->sequence_++;
  // Offsets are taken before the arrays grow. With 8 vertices and 12 indices already stored, a
  // quad gets firstVertex 8 and firstIndex 12, and the arrays end at 12 and 18.
  item.firstVertex = static_cast<std::uint32_t>(v.size());
  item.vertexCount = vertexCount;
  item.firstIndex = static_cast<std::uint32_t>(i.size());
  item.indexCount = indexCount;
  if (state.texture.target) NoteSample(state.texture.target);
  receivers_ |= state.receiveShadows;
  // Resizing may move the storage, so the caller's pointers are taken only afterwards, and
  // pointers from an earlier Reserve may dangle.
  v.resize(v.size() + vertexCount);
  i.resize(i.size() + indexCount);
  *vertices = v.data() + item.firstVertex;
  *indices = i.data() + item.firstIndex;
  items_.push_back(item);
  return items_.back();
}

void DrawPass::AddQuad(const Vector3 corners[4], const Vector2 uvs[4], std::uint32_t color, const DrawState& state) {
  DrawVertex* v;
  std::uint32_t* idx;
  Reserve(4, 6, state, &v, &idx);
  for (int k = 0; k < 4; ++k) v[k] = {corners[k], uvs[k], color};
  // Two triangles sharing the diagonal from corner 0 to corner 2. The indices count from the
  // item's own first vertex, so they are the same for any quad.
  static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  std::copy(kQuad, kQuad + 6, idx);
}

void DrawPass::AddMesh(std::span<const DrawVertex> vertices, std::span<const std::uint32_t> indices,
                       const DrawState& state) {
  DrawVertex* v;
  std::uint32_t* idx;
  // The source spans must not view this list's own arrays, since growing them here could free the
  // memory before it is copied.
  Reserve(static_cast<std::uint32_t>(vertices.size()), static_cast<std::uint32_t>(indices.size()), state, &v, &idx);
  std::copy(vertices.begin(), vertices.end(), v);
  std::copy(indices.begin(), indices.end(), idx);
}

std::span<const DrawVertex> DrawPass::Vertices(const DrawItem& item) const {
  return {list_->vertices_.data() + item.firstVertex, item.vertexCount};
}

std::span<const std::uint32_t> DrawPass::Indices(const DrawItem& item) const {
  return {list_->indices_.data() + item.firstIndex, item.indexCount};
}

bool DrawPass::Shows(const DrawItem& item) const {
  for (const DrawVertex& v : Vertices(item))
    if (v.color >> 24) return true;
  return false;
}

void DrawPass::NoteSample(const RenderTexture* texture) {
  if (!texture || std::find(samples_.begin(), samples_.end(), texture) != samples_.end()) return;
  samples_.push_back(texture);
}

// Sorts indices and leaves items_ in submission order. Items added later are missing from order_
// until this runs again.
void DrawPass::Sort() {
  order_.resize(items_.size());
  for (std::uint32_t k = 0; k < order_.size(); ++k) order_[k] = k;
  // Sequence breaks every tie, so an unstable sort gives one order (and does not allocate).
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return DrawsBefore(items_[a], items_[b]); });
}

void DrawList::Clear() {
  // Empties the passes but does not destroy them, so their vectors keep their capacity.
  for (std::size_t k = 0; k < passCount_; ++k) {
    passes_[k].items_.clear();
    passes_[k].order_.clear();
    passes_[k].samples_.clear();
  }
  passCount_ = 0;
  vertices_.clear();
  indices_.clear();
  sequence_ = 0;
}

DrawPass& DrawList::AddPass() {
  // Growing passes_ may move the passes, so a reference from an earlier AddPass must not be kept
  // across this call.
  if (passCount_ == passes_.size()) passes_.emplace_back();
  DrawPass& p = passes_[passCount_++];
  // The vectors are moved out and back around the reset: settings such as camera, clip plane and
  // shadow flag return to their defaults while the allocated memory survives. They are already
  // empty, because Clear and KeepPasses empty the passes they retire.
  std::vector<DrawItem> items = std::move(p.items_);
  std::vector<std::uint32_t> order = std::move(p.order_);
  std::vector<const RenderTexture*> samples = std::move(p.samples_);
  p = DrawPass{};
  p.items_ = std::move(items);
  p.order_ = std::move(order);
  p.samples_ = std::move(samples);
  p.list_ = this;
  return p;
}

// With passes A B C D and order {2, 0}, the first swap gives C B A D and records that A now sits
// at 2; the second takes A from there, giving C A B D. Two are kept, and B and D are emptied.
// Vertices and indices of dropped passes stay in the shared arrays until Clear, so the offsets of
// kept items remain valid.
void DrawList::KeepPasses(std::span<const std::uint32_t> order) {
  // Swaps only, so every pass keeps its storage: at_[p] is the pass now at p, where_[i] where pass i is.
  at_.resize(passCount_);
  where_.resize(passCount_);
  for (std::uint32_t k = 0; k < passCount_; ++k) at_[k] = where_[k] = k;
  std::size_t kept = 0;
  for (std::uint32_t want : order) {
    // Slots below kept are already settled, so a pass found there was placed by an earlier entry.
    if (want >= passCount_ || where_[want] < kept) continue;  // out of range or listed twice
    const std::uint32_t from = where_[want];
    std::swap(passes_[kept], passes_[from]);
    const std::uint32_t moved = at_[kept];
    at_[from] = moved;
    where_[moved] = from;
    at_[kept] = want;
    where_[want] = static_cast<std::uint32_t>(kept);
    ++kept;
  }
  for (std::size_t k = kept; k < passCount_; ++k) {
    passes_[k].items_.clear();
    passes_[k].order_.clear();
    passes_[k].samples_.clear();
  }
  passCount_ = kept;
}

const DrawPass* DrawList::Overlay() const {
  for (std::size_t k = 0; k < passCount_; ++k)
    if (!passes_[k].camera) return &passes_[k];
  return nullptr;
}

std::size_t DrawList::ItemCount() const {
  std::size_t n = 0;
  for (std::size_t k = 0; k < passCount_; ++k) n += passes_[k].items_.size();
  return n;
}

}  // namespace engine
