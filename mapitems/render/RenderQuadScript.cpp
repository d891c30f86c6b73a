/*
 * Draws one sprite of a map item on a pooled quad and keeps its tint, sort order, tap outline and
 * shader values in step with the data last given. SetData sets the quad up and clears what an
 * earlier use left. The Show methods rebuild the property block through ApplyEffects, so the last
 * call decides shine, grass and hologram, while the wave flag is remembered. HidePickMesh starts a
 * fade that Update counts down, and OnDisable drops an unfinished one without calling its
 * callback.
 */
#include "mapitems/render/RenderQuadScript.h"

#include "engine/core/Time.h"
#include "engine/render/PropertyBlock.h"
#include "engine/scene/Object.h"
#include "framework/core/GameRandom.h"
#include "mapitems/render/TimedObjects.h"
#include "tables/CSVData_info.h"
#include "tables/GlobalValues.h"

namespace {
bool HasType(const CSVData_info* csv, int type) {
  if (!csv) return false;
  for (int t : csv->data_type)
    if (t == type) return true;
  return false;
}
using Tables::GlobalFloat;

// A sheet's quad is one frame big: the sprite over the sheet's top left cell,
// which the sheet animation then moves from frame to frame.
std::shared_ptr<engine::Sprite> FirstFrame(const std::shared_ptr<engine::Sprite>& sheet, int columns, int rows) {
  if (!sheet || columns < 1 || rows < 1 || (columns == 1 && rows == 1)) return sheet;
  const engine::SpriteRect& r = sheet->rect();
  engine::SpriteRect cell{r.x, 0, r.width / static_cast<float>(columns), r.height / static_cast<float>(rows)};
  // The rectangle's y counts from the bottom, so the top row starts one cell below the upper edge:
  // a sheet 400 high at y 0 with 4 rows gives y 300.
  cell.y = r.y + r.height - cell.height;
  return std::make_shared<engine::Sprite>(sheet->name(), sheet->texture(), cell, sheet->pivot(),
                                          sheet->pixelsPerUnit());
}
}  // namespace

void RenderQuadScript::Awake() {
  mesh = std::make_shared<engine::Mesh>();
  if (!spriteRenderer) spriteRenderer = Locate<engine::SpriteRenderer>();
  if (!meshCollider) meshCollider = Locate<engine::MeshCollider>();
}

void RenderQuadScript::SetData(const SpriteCollection::TextureData& data, int order, const CSVData_info* csv) {
  // A fade still running from the quad's last use ends here, and its callback is dropped.
  hideLeft_ = -1;
  hideDone_ = nullptr;
  if (spriteRenderer) spriteRenderer->color = engine::Color::white();
  height = data.parent ? static_cast<float>(data.parent->height) : 0.0f;
  const int layer = data.parent ? static_cast<int>(data.parent->renderingLayer) : 2;
  if (spriteRenderer) {
    spriteRenderer->sprite = data.textureType == Common::SpriteTextureType::Animation
                                 ? FirstFrame(data.sprite, data.numberOfColumns, data.numberOfRows)
                                 : data.sprite;
    spriteRenderer->sortingOrder = order + layer * 10;
  }
  // Ten orders per layer: order 3 in layer 2 sorts at 23.
  origal_sort_order = order + layer * 10;
  if (data.scale > 0 && data.vertices && data.triangles && meshCollider) {
    mesh->Clear();
    std::vector<engine::Vector3> v;
    v.reserve(data.vertices->size());
    for (const auto& p : *data.vertices) v.push_back({p.x, p.y, 0});
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::vector<int>(data.triangles->begin(), data.triangles->end()));
    meshCollider->sharedMesh = mesh;
  }
  // textureType still holds the previous use's kind here, so this check must come before the
  // assignment below.
  if (textureType == Common::SpriteTextureType::Animation && data.textureType != textureType && spriteRenderer) {
    // A pooled quad that showed a sheet drops its frame's texture offset.
    engine::PropertyBlock block;
    spriteRenderer->GetPropertyBlock(block);
    if (block.HasProperty("_MainTex_ST")) block.SetVector("_MainTex_ST", {1, 1, 0, 0});
    spriteRenderer->SetPropertyBlock(block);
  }
  textureType = data.textureType;
  if (textureType == Common::SpriteTextureType::Animation) {
    auto* sheet = Locate<TextureSheetAnimationScript>();
    if (!sheet) sheet = AddComponent<TextureSheetAnimationScript>();
    // Showing frame 0 reads the sprite's rectangle, so the sprite has to be set before this call.
    sheet->SetTextureSheetData(data.numberOfColumns, data.numberOfRows, data.framesCount, data.fps);
  }
  if (csv) {
    // Each call writes a full block, so wind comes last: a later ShowFlash would zero its grass
    // speed.
    ShowWave(HasType(csv, 17));
    ShowFlash(false);
    ShowWind(HasType(csv, 34));
  }
}

// Starts from an empty block, so values not written here are lost, except the sheet frame copied
// over below.
void RenderQuadScript::ApplyEffects(float shadowAlpha, float shine, float grass, float hologram, float stripes) {
  if (!spriteRenderer) return;
  engine::PropertyBlock block;
  if (textureType == Common::SpriteTextureType::Animation) {
    // The sheet's current frame lives in the block too.
    engine::PropertyBlock old;
    spriteRenderer->GetPropertyBlock(old);
    if (old.HasProperty("_MainTex_ST")) block.SetVector("_MainTex_ST", old.GetVector("_MainTex_ST"));
  }
  if (spriteRenderer->sprite && spriteRenderer->sprite->texture())
    block.SetTexture("_MainTex", spriteRenderer->sprite->texture());
  block.SetFloat("_ShadowAlpha", shadowAlpha);
  block.SetFloat("_ShineGlow", shine);
  block.SetFloat("_ShineLocation", 0);
  block.SetFloat("_GrassSpeed", grass);
  block.SetFloat("_HologramBlend", hologram);
  block.SetFloat("_HologramStripesSpeed", stripes);
  block.SetFloat("_WaveSpeed", wave_visiable ? 1.0f : 0.0f);
  spriteRenderer->SetPropertyBlock(block);
}

void RenderQuadScript::ShowWave(bool v) {
  wave_visiable = v;
  ApplyEffects(0, 0, 0, 0, 0);
}
void RenderQuadScript::ShowFlash(bool v) { ApplyEffects(v ? 1.0f : 0.0f, v ? 1.0f : 0.0f, 0, 0, 0); }
void RenderQuadScript::ShowWind(bool v) {
  float speed = 0;
  if (v) {
    // With a base of 2 and a spread of 0.5 the speed falls between 1.5 and 2.5, so quads can
    // differ.
    const float spread = GlobalFloat(82, 0);
    speed = GlobalFloat(81, 0) + ZVK::GameRandom::Range(-spread, spread);
  }
  ApplyEffects(0, 0, speed, 0, 0);
}
void RenderQuadScript::ShowExplosion(bool v) { ApplyEffects(0, 0, 0, v ? 1.0f : 0.0f, v ? 4.5f : 0.0f); }

void RenderQuadScript::SetRenderQuadsOrder() {
  // Counts from the stored order, so raising twice does not add up.
  if (spriteRenderer) spriteRenderer->sortingOrder = origal_sort_order + 10000;
}
void RenderQuadScript::ResetRenderQuadsOrder() {
  if (spriteRenderer) spriteRenderer->sortingOrder = origal_sort_order;
}

void RenderQuadScript::HidePickMesh(std::function<void()> onDone) {
  hideLeft_ = 1.0f;
  hideDone_ = std::move(onDone);
  if (spriteRenderer) spriteRenderer->color = engine::Color(1, 1, 1, 150.0f / 255.0f);
}

void RenderQuadScript::Update() {
  if (hideLeft_ < 0) return;
  hideLeft_ -= engine::Time::deltaTime();
  // Alpha follows the seconds left: 0.4 gives 60 of 255.
  const float a = hideLeft_ > 0 ? 150.0f * hideLeft_ : 0.0f;
  if (spriteRenderer) spriteRenderer->color = engine::Color(1, 1, 1, a / 255.0f);
  if (hideLeft_ <= 0) {
    hideLeft_ = -1;
    // The state is cleared before the call, so the callback can start a new fade without it being
    // wiped afterwards.
    auto done = std::move(hideDone_);
    hideDone_ = nullptr;
    if (done) done();
  }
}

void RenderQuadScript::Recycled() {}

void RenderQuadScript::OnDisable() {
  // Left in place, the animation would keep moving the texture of a single sprite shown next.
  // textureType stays as it is, for SetData to compare.
  if (textureType == Common::SpriteTextureType::Animation)
    if (auto* sheet = Locate<TextureSheetAnimationScript>()) engine::DestroyImmediate(sheet);
  hideLeft_ = -1;
  hideDone_ = nullptr;
}
