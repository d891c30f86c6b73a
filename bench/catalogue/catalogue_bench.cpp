// The shop's card row scrolled at full speed (a cell width and a bit every
// frame, back and forth) over 50, 500 and 5,000 rows: ours, the recycling row
// with its pool, beside a row that keeps one object per card and walks all
// of them every frame. Counters: allocations per frame (the goal is none in a
// steady frame) and objects made. Compare the two at each size as a ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/common/AllocationCount.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "screens/catalogue/HorizontalCellList.h"

namespace {

constexpr float kPitch = 380, kViewport = 1640, kStep = 417;

struct Row {
  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> scroll, viewport, content;
  explicit Row() {
    engine::SetLogLevel(engine::LogLevel::Error);
    backend.Init();
    scroll = engine::SceneObject::CreateRect("List");
    viewport = engine::SceneObject::CreateRect("Viewport", &scroll->GetTransform());
    viewport->GetRectTransform()->SetSizeDelta({kViewport, 420});
    content = engine::SceneObject::CreateRect("Content", &viewport->GetTransform());
    auto* r = content->GetRectTransform();
    r->SetAnchorMin({0, 0.5f});
    r->SetAnchorMax({0, 0.5f});
    r->SetPivot({0, 0.5f});
    auto* sr = scroll->AddComponent<engine::ScrollRect>();
    sr->content = content;
    sr->viewport = viewport;
  }
  ~Row() {
    engine::DestroyImmediate(*scroll);
    backend.Shutdown();
  }
  static engine::Ref<engine::SceneObject> Card(engine::Transform* parent) {
    auto cell = engine::SceneObject::CreateRect("card", parent);
    auto label = engine::SceneObject::CreateRect("Name", &cell->GetTransform());
    label->AddComponent<engine::Text>();
    return cell;
  }
  static void Fill(engine::SceneObject& cell, int index) {
    if (auto* t = cell.GetTransform().GetChild(0)->GetSceneObject().Locate<engine::Text>()) t->SetText("卡片");
  }
  // The next content position of a row n cells long, bouncing between its ends.
  float x = 0, dir = -1;
  float Next(int n) {
    const float end = -(n * kPitch - kViewport);
    x += dir * kStep;
    if (x < end) {
      x = end;
      dir = 1;
    } else if (x > 0) {
      x = 0;
      dir = -1;
    }
    return x;
  }
};

void BM_RecyclingRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Row row;
  HorizontalCellList list;
  list.Bind(row.scroll->Locate<engine::ScrollRect>(), row.content.Get(), Row::Card);
  list.Show(n, Row::Fill);
  // Warm: one pass over the whole row fills the pool.
  for (int i = 0; i < 2 * n; ++i) {
    row.content->GetRectTransform()->SetAnchoredPosition({row.Next(n), 0});
    list.Update();
  }
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    row.content->GetRectTransform()->SetAnchoredPosition({row.Next(n), 0});
    list.Update();
    ++frames;
  }
  state.counters["allocs/frame"] = frames ? double(bench::Allocations() - before) / frames : 0;
  state.counters["objects"] = list.Made();
}

// One object per card, made up front; every frame walks them all and shows
// only those near the viewport.
void BM_OneObjectPerCard(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Row row;
  std::vector<engine::Ref<engine::SceneObject>> cards;
  cards.reserve(n);
  for (int i = 0; i < n; ++i) {
    cards.push_back(Row::Card(&row.content->GetTransform()));
    cards.back()->GetRectTransform()->SetAnchoredPosition({i * kPitch, 0});
    Row::Fill(*cards.back(), i + 1);
  }
  const long long before = bench::Allocations();
  long long frames = 0;
  for (auto _ : state) {
    const float x = row.Next(n);
    row.content->GetRectTransform()->SetAnchoredPosition({x, 0});
    for (int i = 0; i < n; ++i) {
      const float at = i * kPitch + x;
      const bool near = at > -3 * kPitch && at < kViewport + 2 * kPitch;
      if (cards[i]->ActiveSelf() != near) cards[i]->SetActive(near);
    }
    ++frames;
  }
  state.counters["allocs/frame"] = frames ? double(bench::Allocations() - before) / frames : 0;
  state.counters["objects"] = n;
}

}  // namespace

BENCHMARK(BM_RecyclingRow)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK(BM_OneObjectPerCard)->Arg(50)->Arg(500)->Arg(5000);
BENCHMARK_MAIN();
