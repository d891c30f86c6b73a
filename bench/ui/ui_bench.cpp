// A frame of ten open panels (about 500 widgets: layout, one pointer's hit
// test, the widget draw list and its quads) and a virtual list scrolling at
// full speed over 100, 1,000 and 10,000 rows. Counters: allocations per frame
// (the goal is none in a steady frame) and cells alive.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "bench/common/AllocationCount.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"
#include "ui/core/ButtonExtension.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/ScrollViewDataSource.h"


namespace {

// The UIRoot fields find their objects by the child names Canvas and ES, so a renamed child needs
// its field changed too.
constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"UIRoot","ui_canvas_main_front":"Canvas","EventSystem":"ES"}],
  "children":[{"name":"ES","components":[{"type":"EventSystem"}]},
    {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
     "components":[{"type":"Canvas"},{"type":"CanvasScaler"},{"type":"GraphicRaycaster"}]}]})";

// About fifty widgets: a title, and twelve rows of background, icon, label and button in a column.
std::string PanelLayout(int i) {
  // Each row has four graphics (background, icon, label, fill); twelve rows plus the title and the
  // list background make 50. Stacked, they take 12 * 60 + 11 * 8 + 20 = 828 units, so all fit
  // inside the 900-high mask.
  std::string rows;
  for (int r = 0; r < 12; ++r) {
    // JSON allows no comma before the first element, so row 0 gets none.
    if (r) rows += ",";
    rows += R"({"name":"Row)" + std::to_string(r) + R"(","rect":{"sizeDelta":[600,60]},"components":[{"type":"Image"},{"type":"ButtonExtension"}],
      "children":[{"name":"Icon","rect":{"anchoredPosition":[-250,0],"sizeDelta":[50,50]},"components":[{"type":"Image","sprite":"UI/none"}]},
                  {"name":"Label","rect":{"sizeDelta":[400,50]},"components":[{"type":"Text","text":"第)" +
            std::to_string(r) + R"(行 row","fontSize":28}]},
                  {"name":"Fill","rect":{"anchoredPosition":[250,0],"sizeDelta":[80,20]},"components":[{"type":"Image","imageType":"Filled","fillAmount":0.5}]}]})";
  }
  return R"({"name":"Panel)" + std::to_string(i) + R"(","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
    "components":[{"type":"UIWidgetBinds"}],"children":[
     {"name":"Title","rect":{"anchoredPosition":[0,480],"sizeDelta":[800,60]},"components":[{"type":"Text","text":"面板标题","fontSize":40}]},
     {"name":"List","rect":{"sizeDelta":[620,900]},"components":[{"type":"Image","color":"#00000040"},
       {"type":"VerticalLayoutGroup","spacing":8,"padding":[10,10,10,10],"childControlWidth":false,"childControlHeight":false,
        "childForceExpandWidth":false,"childForceExpandHeight":false},{"type":"RectMask2D"}],"children":[)" +
         rows + "]}]}";
}

struct Scene {
  engine::HeadlessBackend backend;
  std::vector<engine::HookToken> tokens;
  // Filled by the benchmark before it opens a panel, because the loadTemplate hook reads the text
  // by id. An id with no entry would yield an empty string.
  std::map<int, std::string> layouts;
  Scene() {
    engine::SetLogLevel(engine::LogLevel::Error);
    // Screen state outlives a single benchmark, so it is reset before the backend starts.
    engine::Screen::ResetForTests();
    backend.Init();
    engine::RegisterWidgetTypes();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    engine::ComponentRegistry::Register<UIRoot>("UIRoot");
    engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
    // Any id gets a row with the same settings, so panels differ only by their id and layout.
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      UIRow r;
      r.id = id;
      r.layer_order = 1000;
      r.isUseAutoResetLayer = 1;
      return r;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install(
        [this](int id) { return engine::ObjectTemplate::FromJsonText(layouts[id], "panel"); }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(kRoot, "root")); }));
  }
  ~Scene() {
    // The hooks must go first: loadTemplate captures this and reads layouts, which, being declared
    // after tokens, would otherwise be destroyed before them.
    tokens.clear();
    backend.Shutdown();
  }
};

void BM_TenPanelFrame(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10; ++i) {
    scene.layouts[200000 + i] = PanelLayout(i);
    UIManager::Instance()->OpenUI(200000 + i);
  }
  // Lets opening and first layout pass before anything is counted or timed.
  scene.backend.RunFrames(5);
  int widgets = 0;
  for (auto* g : engine::FindAllInScenes<engine::Graphic>()) widgets += g != nullptr;
  float x = 700;
  for (int i = 0; i < 3; ++i) engine::Runtime::Step(0.016f);
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    // The pointer moves each frame, so the hit test gets a new position. It goes from 700 to 1204
    // in steps of 7, then starts over, a cycle of 73 frames.
    x = x > 1200 ? 700 : x + 7;
    // Queued before the reading below, so what the queue itself allocates stays out of the count,
    // though its time is still measured.
    engine::EventSystem::QueuePointer(engine::EventSystem::InputKind::Move, {x, 540});
    const long long before = bench::Allocations();
    engine::Runtime::Step(0.016f);
    allocs += bench::Allocations() - before;
    ++frames;
  }
  state.counters["widgets"] = widgets;
  state.counters["draws"] = static_cast<double>(engine::WidgetSystem::DrawList().size());
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_TenPanelFrame)->Unit(benchmark::kMicrosecond);

class Cell : public ScrollViewDataItem {};

class PooledCells : public ScrollViewItemAllocator<int, Cell> {
 public:
  using ScrollViewItemAllocator::ScrollViewItemAllocator;
  // Reuses a released cell if there is one and builds a new one only when the pool is empty, so
  // made ends up as the most cells in use at once.
  Cell* Create(const int&) override {
    if (!pool.empty()) {
      Cell* c = pool.back();
      pool.pop_back();
      return c;
    }
    engine::Ref<engine::SceneObject> go = engine::SceneObject::CreateRect("Cell", &content->GetTransform());
    auto* rt = go->GetRectTransform();
    // Anchored across the top edge with the pivot at the top: the width follows the content, and
    // the height is 80, the same as each row added to the list.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, 80});
    go->AddComponent<engine::Image>();
    ++made;
    return go->AddComponent<Cell>();
  }
  // Hides the cell and keeps it with its components, so a later Create needs no allocation for it.
  void Release(Cell* c) override {
    c->Hide();
    pool.push_back(c);
  }
  std::vector<Cell*> pool;
  int made = 0;
};

void BM_ScrollListFullSpeed(benchmark::State& state) {
  Scene scene;
  auto root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({"name":"Canvas",
      "rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},"components":[{"type":"Canvas"}],
      "children":[{"name":"SV","rect":{"sizeDelta":[600,900]},"components":[{"type":"ScrollRect","content":"SV/Content",
        "horizontal":false,"movementType":"Clamped","inertia":false}],
        "children":[{"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,0]}}]}]})"));
  auto* sv = root->Find("SV")->Locate<engine::ScrollRect>();
  // Shared with the list; the benchmark keeps its own pointer to read made at the end.
  auto cells = std::make_shared<PooledCells>(sv);
  ScrollViewDataSource<int, Cell> list(sv, cells);
  const int rows = static_cast<int>(state.range(0));
  for (int i = 0; i < rows; ++i) list.Add(i, 80);
  // Full speed: the content moves by more than a window every frame, back and forth.
  const float span = list.Height() - 900;
  float y = 0, dir = 1;
  // 100 rows of 80 give about 8,000 units, so span is 7,100, a quarter is 1,775 and the cap of
  // 1,500 applies. That exceeds the window, so a full step leaves no row in view.
  const float step = std::min(span / 4, 1500.0f);
  for (int i = 0; i < 3; ++i) engine::Runtime::Step(0.016f);
  long long allocs = 0, frames = 0;
  for (auto _ : state) {
    y += dir * step;
    // At either end the position is held to the limit and the direction turns. With span 7,100, y
    // runs 1500, 3000, 4500, 6000, 7100, then 5600 and so on down to 0.
    if (y >= span || y <= 0) {
      y = std::clamp(y, 0.0f, span);
      dir = -dir;
    }
    const long long before = bench::Allocations();
    // Counted along with the step, because moving the content is part of scrolling. Inertia is
    // off, so the rect adds no glide of its own.
    sv->contentRect()->SetAnchoredPosition({0, y});
    engine::Runtime::Step(0.016f);
    allocs += bench::Allocations() - before;
    ++frames;
  }
  state.counters["cells"] = cells->made;
  state.counters["allocs/frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
// Three sizes show whether cells and frame cost stay level as the rows grow.
BENCHMARK(BM_ScrollListFullSpeed)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
