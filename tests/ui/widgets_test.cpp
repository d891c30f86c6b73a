/*
 * Builds small widget trees from JSON text and checks what the engine makes of them: pointer hits
 * and clicks, layout rects, scrolling, the draw list, text editing and animation. The fixture
 * brings up a headless backend and registers the widget types; Canvas() then loads a tree into
 * root and refreshes the widgets, so rects and hits can be read without running a frame. Input
 * goes in two ways: calls on the current event system act at once, while queued events wait for
 * the next backend frame. Tests that build a new tree per case destroy the old one at the end of
 * the case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/widgets/Widgets.h"

namespace {

using engine::Vector2;

// Holds the backend and one widget tree per test. Coordinates in the tests are screen pixels with
// the canvas centre at (960, 540), so a widget at canvas (x, y) is hit at (960 + x, 540 + y).
class WidgetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Screen is static state shared by the tests in this process. The fixed pixel positions below
    // hold only for a 1920x1080 screen, so a size set elsewhere must not carry over.
    engine::Screen::ResetForTests();
    backend.Init();
    // The types have to be known before Canvas() loads a template that names them, such as
    // "Button" or "ScrollRect".
    engine::RegisterWidgetTypes();
  }
  void TearDown() override { backend.Shutdown(); }

  // A root canvas sized to the 1920x1080 screen with an event system, plus the given children.
  engine::SceneObject* Canvas(const std::string& children, const std::string& canvasComponents = "") {
    // The event system sits beside the canvas, not in it, so a test can switch it off through "ES"
    // while the widgets stay on. canvasComponents is pasted straight after the raycaster entry, so
    // it must start with a comma when it is not empty.
    const std::string json = R"({"name":"Root","children":[{"name":"ES","components":[{"type":"EventSystem"}]},
      {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
       "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"},{"type":"GraphicRaycaster"})" +
                             canvasComponents + R"(],"children":[)" + children + "]}]}";
    root = engine::Instantiate(engine::ObjectTemplate::FromJsonText(json, "test"));
    // Without this refresh the layout and hit tests would read the tree before its widgets were
    // processed, as they run no frame of their own.
    engine::WidgetSystem::Refresh();
    // The pointer leads into the tree held by root, so it must not be used after
    // DestroyImmediate(*root).
    return root->Find("Canvas");
  }
  // Takes a path below the canvas: "SV/Content" looks up "Canvas/SV/Content" from the root.
  engine::RectTransform* Rt(const std::string& path) { return root->Find("Canvas/" + path)->GetRectTransform(); }
  // Names the topmost object hit at screen point p. An empty string means nothing was hit, so a
  // failed case prints a readable name or a blank.
  std::string HitAt(Vector2 p) {
    engine::RaycastResult hit;
    return engine::EventSystem::Raycast(p, hit) ? hit.object->Name() : "";
  }

  engine::HeadlessBackend backend;
  // Canvas() simply assigns over this reference. A test that calls it again destroys the old tree
  // first, so that two canvases and two event systems are not live together.
  engine::Ref<engine::SceneObject> root;
};

// Screen pixel centre of a 200x200 box at canvas position (x, y) from the centre.
std::string Box(const std::string& name, float x, float y, const std::string& extra = "", const std::string& kids = "") {
  // extra follows the Image entry and must begin with a comma; kids fills an array of its own and
  // must not. A child's position is measured from this box's centre, as the default anchors are
  // central.
  return R"({"name":")" + name + R"(","rect":{"anchoredPosition":[)" + std::to_string(x) + "," + std::to_string(y) +
         R"(],"sizeDelta":[200,200]},"components":[{"type":"Image"})" + extra + R"(],"children":[)" + kids + "]}";
}

// Each case puts A and B under the same probe point and changes one thing that decides between
// them. As B is the later sibling it wins by default, so an expected "A" shows that the changed
// setting had its effect.
TEST_F(WidgetsTest, HitsFollowSortingThenDepthThroughGroupsAndRaycasters) {
  struct Case {
    const char* name;
    std::string children;
    const char* top;
  };
  // A covers x -100..100 and B -50..150 around the canvas centre, so they share -50..100. The
  // probe at +60 lies in that strip.
  const std::string overlap = Box("A", 0, 0) + "," + Box("B", 50, 0);
  // In the mask case M covers x 350..450, while its child B is centred at 400 - 350 = 50 and
  // covers -50..150. The probe is inside B but outside M, so the hit falls to A.
  const Case cases[] = {
      {"later sibling is on top", overlap, "B"},
      {"higher order canvas wins over depth",
       Box("A", 0, 0, R"(,{"type":"Canvas","overrideSorting":true,"sortingOrder":5},{"type":"GraphicRaycaster"})") + "," + Box("B", 50, 0),
       "A"},
      {"higher sorting layer wins over order",
       Box("A", 0, 0, R"(,{"type":"Canvas","overrideSorting":true,"sortingLayerName":"StopPanel"},{"type":"GraphicRaycaster"})") + "," +
           Box("B", 50, 0, R"(,{"type":"Canvas","overrideSorting":true,"sortingOrder":30000},{"type":"GraphicRaycaster"})"),
       "A"},
      {"a group that does not block lets hits through", Box("A", 0, 0) + "," + Box("B", 50, 0, R"(,{"type":"CanvasGroup","blocksRaycasts":false})"), "A"},
      {"a nested canvas without a raycaster is not hit", Box("A", 0, 0) + "," + Box("B", 50, 0, R"(,{"type":"Canvas"})"), "A"},
      {"a disabled canvas hides its subtree", Box("A", 0, 0) + "," + Box("B", 50, 0, R"(,{"type":"Canvas","enabled":false})"), "A"},
      {"not a raycast target", Box("A", 0, 0) + "," + R"({"name":"B","rect":{"anchoredPosition":[50,0],"sizeDelta":[200,200]},"components":[{"type":"Image","raycastTarget":false}]})", "A"},
      {"a rect mask clips its children's hits",
       Box("A", 0, 0) + "," + R"({"name":"M","rect":{"anchoredPosition":[400,0],"sizeDelta":[100,100]},"components":[{"type":"RectMask2D"}],"children":[)" +
           Box("B", -350, 0) + "]}",
       "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas(c.children);
    EXPECT_EQ(HitAt({960 + 60, 540}), c.top);
    engine::DestroyImmediate(*root);
  }
}

// The non-interactable pass puts the CanvasGroup on the button's own object, so the group's
// setting has to reach a widget beside it, not just children below it.
TEST_F(WidgetsTest, ClicksReachButtonsOnlyWhenInteractable) {
  for (bool interactable : {true, false}) {
    Canvas(Box("Btn", 0, 0, interactable ? R"(,{"type":"Button"})" : R"(,{"type":"Button"},{"type":"CanvasGroup","interactable":false})"));
    int clicks = 0;
    root->Find("Canvas/Btn")->Locate<engine::Button>()->onClick.AddListener([&] { ++clicks; });
    // Click() delivers at once, which is why the count can be read on the next line without a
    // frame.
    engine::EventSystem::current()->Click({960, 540});
    EXPECT_EQ(clicks, interactable ? 1 : 0);
    // A press that leaves the button is no click.
    engine::EventSystem::current()->PointerDown({960, 540});
    // The button covers x 860..1060 and y 440..640, so (10, 10) is well outside. The count must
    // stay at what the full click left: 1 when interactable, 0 when not.
    engine::EventSystem::current()->PointerUp({10, 10});
    EXPECT_EQ(clicks, interactable ? 1 : 0);
    engine::DestroyImmediate(*root);
  }
}

// A panel over a button: its "Ok" closes it. Whatever the timing of the
// press and its release, a press begun on one widget never clicks another.
TEST_F(WidgetsTest, ATapThatClosesAPanelIsNotPassedToWhatLiesUnder) {
  using K = engine::InputEvent::Kind;
  // Frames of mouse events at the screen centre; "close" shuts the panel
  // between frames (a panel that goes on the press itself).
  struct Case {
    const char* name;
    // The outer list is frames and the inner one the events fed in before that frame; an empty
    // inner list is a frame with no new input.
    std::vector<std::vector<std::string>> frames;
    // Total clicks expected on "Ok" and on "Under" once the frames have run.
    int ok, under;
  };
  // With the release and the next press in one frame, "up" completes the click on Ok, which closes
  // the panel, and "down" then lands on Under. No release follows, so the result is 1 and 0. In
  // the last case a whole new tap comes after the panel has gone, so Under rightly gets its click.
  const Case cases[] = {
      {"a tap within one frame", {{"down", "up"}}, 1, 0},
      {"a press held five frames", {{"down"}, {}, {}, {}, {}, {}, {"up"}}, 1, 0},
      {"the panel gone on the press, the release over the button under it", {{"down"}, {"close"}, {}, {"up"}}, 0, 0},
      {"a release that never came, then the next tap", {{"down"}, {}, {}, {"down", "up"}}, 1, 0},
      {"the release and the next press in one frame", {{"down"}, {}, {"up", "down"}, {}}, 1, 0},
      {"a second tap once the panel is gone", {{"down", "up"}, {}, {"down"}, {"up"}}, 1, 1},
  };
  for (const Case& c : cases) {
    // Under comes first so that Over, a later sibling stretched across the canvas, covers it. Ok
    // sits at the same centre point as Under, so one fixed mouse position can reach either,
    // depending on whether the panel is open.
    Canvas(Box("Under", 0, 0, R"(,{"type":"Button"})") + "," +
           R"({"name":"Over","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
               "components":[{"type":"Image"}],"children":[)" +
           Box("Ok", 0, 0, R"(,{"type":"Button"})") + "]}");
    backend.RunFrames(1);
    int ok = 0, under = 0;
    engine::SceneObject* over = root->Find("Canvas/Over");
    // The panel closes inside the click callback, while the release is still being handled. This
    // is the moment when the same tap could fall through to Under.
    root->Find("Canvas/Over/Ok")->Locate<engine::Button>()->onClick.AddListener([&] {
      ++ok;
      over->SetActive(false);
    });
    root->Find("Canvas/Under")->Locate<engine::Button>()->onClick.AddListener([&] { ++under; });
    for (const auto& frame : c.frames) {
      for (const std::string& e : frame) {
        // "close" takes effect at once, while the mouse events wait in the queue until
        // backend.Frame(). The case that uses it gives the press a frame of its own first, so the
        // panel goes after the press has landed.
        if (e == "close")
          over->SetActive(false);
        else
          engine::Input::Queue({e == "down" ? K::MouseDown : K::MouseUp, {960, 540}, 0, {}});
      }
      backend.Frame();
    }
    EXPECT_EQ(ok, c.ok) << c.name;
    EXPECT_EQ(under, c.under) << c.name;
    engine::DestroyImmediate(*root);
    engine::Input::Reset();  // a case may end with the button held
    backend.RunFrames(1);
  }
}

// The mark is a child as large as the toggle and centred on it. When it shows, the tap at the
// centre lands on the mark's image and must still flip the toggle above it in the tree.
TEST_F(WidgetsTest, AToggleShowsItsMarkOnlyWhileOn) {
  for (bool on : {false, true}) {
    // The layout draws the mark enabled either way.
    Canvas(Box("Toggle", 0, 0, std::string(R"(,{"type":"Toggle","graphic":"Canvas/Toggle/Mark","isOn":)") +
                                   (on ? "true" : "false") + "}",
               Box("Mark", 0, 0)));
    // The mark is checked after a full frame, so loading the tree need not have applied isOn by
    // itself.
    backend.RunFrames(1);
    auto* mark = root->Find("Canvas/Toggle/Mark")->Locate<engine::Image>();
    EXPECT_EQ(mark->Enabled(), on) << (on ? "on" : "off");
    engine::EventSystem::current()->Click({960, 540});
    EXPECT_EQ(mark->Enabled(), !on) << "a tap flips it";
    engine::DestroyImmediate(*root);
  }
}

TEST_F(WidgetsTest, TheEventSystemSwitchedOffDeliversNothing) {
  Canvas(Box("Btn", 0, 0, R"(,{"type":"Button"})"));
  int clicks = 0;
  root->Find("Canvas/Btn")->Locate<engine::Button>()->onClick.AddListener([&] { ++clicks; });
  root->Find("ES")->Locate<engine::EventSystem>()->SetEnabled(false);
  // Queued instead of sent with Click(), so that delivery falls in a frame during which the event
  // system is off. The second frame, with it on again, would deliver the tap if it had been kept.
  engine::EventSystem::QueuePointer(engine::EventSystem::InputKind::Down, {960, 540});
  engine::EventSystem::QueuePointer(engine::EventSystem::InputKind::Up, {960, 540});
  backend.Frame();
  root->Find("ES")->Locate<engine::EventSystem>()->SetEnabled(true);
  backend.Frame();
  EXPECT_EQ(clicks, 0);  // queued input is dropped while off, not kept for later
}

// Checks the group's own size, then the rect of each listed child. Local space has its origin at
// the group's centre, so a 400x300 group spans x -200..200 and y -150..150, with y going up and a
// rect's x, y at its lower left corner.
TEST_F(WidgetsTest, LayoutGroupsPlaceChildren) {
  // Makes a child with a given sizeDelta. extra adds components after the Image and must start
  // with a comma.
  auto child = [](const char* name, float w, float h, const std::string& extra = "") {
    return std::string(R"({"name":")") + name + R"(","rect":{"sizeDelta":[)" + std::to_string(w) + "," + std::to_string(h) +
           R"(]},"components":[{"type":"Image"})" + extra + "]}";
  };
  struct Case {
    const char* name;
    std::string group;
    std::string kids;
    std::vector<engine::Rect> want;  // rect of each child in the group's local space
    Vector2 groupSize;
  };
  // The padding order is left, right, top, bottom. The first child A, 100x50, thus starts at x
  // -200 + 5 = -195, with its top at 150 - 20 = 130 and its y at 130 - 50 = 80.
  const std::string fixedV = R"({"type":"VerticalLayoutGroup","spacing":10,"padding":[5,5,20,0],"childControlWidth":false,"childControlHeight":false,"childForceExpandWidth":false,"childForceExpandHeight":false})";
  // With the negative height, A ends at 80 and the gap brings the cursor to 70. B's -30 moves it
  // up to 100, the next gap to 90, and C, 20 high, lands at 70. The fitter sums the same way: 50 +
  // 30 - 10 plus two gaps of 4 gives 78. In the grid, D wraps to a second row at 100 - 5 - 50 =
  // 45, and the children's own 1x1 sizes give way to the cell size.
  const Case cases[] = {
      {"vertical with spacing and padding", fixedV, child("A", 100, 50) + "," + child("B", 80, 30),
       {{-195, 80, 100, 50}, {-195, 40, 80, 30}}, {400, 300}},
      {"a negative height is kept and stacks upward", fixedV, child("A", 100, 50) + "," + child("B", 80, -30) + "," + child("C", 60, 20),
       {{-195, 80, 100, 50}, {-195, 100, 80, -30}, {-195, 70, 60, 20}}, {400, 300}},
      {"horizontal controls widths from preferred sizes",
       R"({"type":"HorizontalLayoutGroup","spacing":10,"childForceExpandWidth":false,"childForceExpandHeight":false,"childControlHeight":false})",
       child("A", 0, 40, R"(,{"type":"LayoutElement","preferredWidth":120})") + "," + child("B", 0, 40, R"(,{"type":"LayoutElement","preferredWidth":60})"),
       {{-200, 110, 120, 40}, {-70, 110, 60, 40}}, {400, 300}},
      {"content size fitter grows to the column",
       R"({"type":"VerticalLayoutGroup","spacing":4,"childControlWidth":false,"childControlHeight":false,"childForceExpandWidth":false,"childForceExpandHeight":false},{"type":"ContentSizeFitter","verticalFit":2})",
       child("A", 100, 50) + "," + child("B", 100, 30) + "," + child("C", 100, -10),
       {}, {400, 78}},
      {"grid of three columns",
       R"({"type":"GridLayoutGroup","cellSize":[100,50],"spacing":[10,5],"constraint":1,"constraintCount":3})",
       child("A", 1, 1) + "," + child("B", 1, 1) + "," + child("C", 1, 1) + "," + child("D", 1, 1),
       {{-200, 100, 100, 50}, {-90, 100, 100, 50}, {20, 100, 100, 50}, {-200, 45, 100, 50}}, {400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas(R"({"name":"G","rect":{"sizeDelta":[400,300]},"components":[)" + c.group + R"(],"children":[)" + c.kids + "]}");
    engine::RectTransform* g = Rt("G");
    EXPECT_NEAR(g->rect().width, c.groupSize.x, 0.01f);
    EXPECT_NEAR(g->rect().height, c.groupSize.y, 0.01f);
    // Runs over the expected rects, not the children, so the fitter case with its empty list
    // checks just the group's size.
    for (std::size_t i = 0; i < c.want.size(); ++i) {
      engine::RectTransform* k = g->GetChild(static_cast<int>(i))->AsRect();
      const engine::Rect r = k->rect();
      const engine::Vector3 p = k->localPosition();
      // rect() is measured from the child's own pivot, so localPosition is added to bring its
      // corner into the group's space. This holds because the children are neither scaled nor
      // rotated.
      EXPECT_NEAR(p.x + r.x, c.want[i].x, 0.01f) << i;
      EXPECT_NEAR(p.y + r.y, c.want[i].y, 0.01f) << i;
      EXPECT_NEAR(r.width, c.want[i].width, 0.01f) << i;
      EXPECT_NEAR(r.height, c.want[i].height, 0.01f) << i;
    }
    engine::DestroyImmediate(*root);
  }
}

// The content is 1000 high in a 300 high view, so its anchored y can run from 0 at the top to 700
// at the bottom. Step() is called directly with a fixed 0.016 s, which keeps the result
// independent of frame timing.
TEST_F(WidgetsTest, ScrollViewsCoastClampAndReportTheirPosition) {
  const std::string view = R"({"name":"SV","rect":{"sizeDelta":[400,300]},"components":[{"type":"Image"},
      {"type":"ScrollRect","content":"Canvas/SV/Content","horizontal":false,"movementType":"MOVE"}],
      "children":[{"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,1000]}}]})";
  struct Case {
    const char* movement;
    float velocity;
    int frames;
    float y;        // content anchored y after the frames
    float velAfter;
  };
  // Inertia: v *= 0.135^dt each frame, y += v * dt.
  float v = 1000, y = 0;
  // Repeats the expected motion step by step, slowing before moving. From 1000, ten steps leave a
  // velocity of about 726 and a y of about 134.7; moving before slowing would give about 139, far
  // outside the 0.05 tolerance.
  for (int i = 0; i < 10; ++i) {
    v *= std::pow(0.135f, 0.016f);
    y += v * 0.016f;
  }
  // At 100000 the first step alone would go some 1550 units, so the content stops at 700 and its
  // velocity drops to 0. At -500 it pushes against the top from the start and stays at 0.
  const Case cases[] = {{"Unrestricted", 1000, 10, y, v}, {"Clamped", 100000, 10, 700, 0}, {"Clamped", -500, 3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.movement) + " " + std::to_string(c.velocity));
    std::string json = view;
    // "MOVE" is a placeholder in the JSON. Each case fills in a fresh copy, so view keeps the
    // placeholder for the next one.
    json.replace(json.find("MOVE"), 4, c.movement);
    Canvas(json);
    auto* sv = root->Find("Canvas/SV")->Locate<engine::ScrollRect>();
    std::vector<Vector2> reports;
    sv->onValueChanged.AddListener([&](Vector2 n) { reports.push_back(n); });
    sv->Step(0.016f);  // settles the first report
    sv->SetVelocity({0, c.velocity});
    for (int i = 0; i < c.frames; ++i) sv->Step(0.016f);
    EXPECT_NEAR(Rt("SV/Content")->anchoredPosition().y, c.y, 0.05f);
    EXPECT_NEAR(sv->velocity().y, c.velAfter, 0.05f);
    // The normalized position runs against the anchored y: 0 is the bottom (y 700) and 1 the top
    // (y 0). The unrestricted case ends in between and skips both checks.
    if (c.y == 700) EXPECT_NEAR(sv->verticalNormalizedPosition(), 0, 1e-4f);
    if (c.y == 0) EXPECT_NEAR(sv->verticalNormalizedPosition(), 1, 1e-4f);
    engine::DestroyImmediate(*root);
  }
}

TEST_F(WidgetsTest, NormalizedPositionMovesTheContent) {
  Canvas(R"({"name":"SV","rect":{"sizeDelta":[400,300]},"components":[{"type":"ScrollRect","content":"Canvas/SV/Content","horizontal":false}],
      "children":[{"name":"Content","rect":{"anchorMin":[0,1],"anchorMax":[1,1],"pivot":[0.5,1],"sizeDelta":[0,1000]}}]})");
  auto* sv = root->Find("Canvas/SV")->Locate<engine::ScrollRect>();
  // Setting the position moves the content at once, to y = (1 - n) * 700: 0 gives 700 and 0.5
  // gives 350.
  sv->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(Rt("SV/Content")->anchoredPosition().y, 700, 0.01f);
  sv->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(Rt("SV/Content")->anchoredPosition().y, 350, 0.01f);
}

// Top is declared before Label, but its sorting order of 7 moves it to the end of the list, so the
// expected order is Bar, Label, Top.
TEST_F(WidgetsTest, TheDrawListCarriesSortingAlphaFillAndClip) {
  Canvas(R"({"name":"Bar","rect":{"sizeDelta":[400,40]},"components":[{"type":"Image","imageType":"Filled","fillAmount":0.25,"color":"#FF0000FF"},{"type":"CanvasGroup","alpha":0.5}]},
    {"name":"Top","rect":{"sizeDelta":[10,10]},"components":[{"type":"Image"},{"type":"Canvas","overrideSorting":true,"sortingOrder":7}]},
    {"name":"Label","rect":{"sizeDelta":[300,50]},"components":[{"type":"Text","text":"你好ab","fontSize":20}]})");
  engine::WidgetSystem::Refresh();
  const auto& list = engine::WidgetSystem::DrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].graphic->GetSceneObject().Name(), "Bar");
  // The 400x40 bar centred at (960, 540) starts at x 760 and y 520. A fill of 0.25 keeps 100 of
  // its 400 width, and the uv is cut by the same share so the picture is cropped, not squeezed.
  // The group's alpha of 0.5 is already multiplied into the colour.
  EXPECT_EQ(list[0].rect, (engine::Rect{760, 520, 100, 40}));
  EXPECT_NEAR(list[0].color.a, 0.5f, 1e-6f);
  EXPECT_NEAR(list[0].uv.width, 0.25f, 1e-6f);
  EXPECT_EQ(list[1].graphic->GetSceneObject().Name(), "Label");
  EXPECT_EQ(list[2].sortingOrder, 7);
  auto* label = root->Find("Canvas/Label")->Locate<engine::Text>();
  EXPECT_EQ(label->PreferredWidth(), 60);  // two CJK at 20, two ASCII at 10
  // The render pass gets the same quads on the screen overlay.
  backend.Frame();
  const engine::DrawPass* overlay = engine::RenderSystem::LastFrame().Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_GE(overlay->size(), 3u);
}

TEST_F(WidgetsTest, InputFieldTakesTextAndEditKeysAtItsCaret) {
  Canvas(R"({"name":"Field","rect":{"sizeDelta":[400,60]},"components":[{"type":"Image"},{"type":"InputField","textComponent":"Canvas/Field/Label","characterLimit":6}],
    "children":[{"name":"Label","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"Text","fontSize":20}]}]})");
  auto* field = root->Find("Canvas/Field")->Locate<engine::InputField>();
  auto* es = engine::EventSystem::current();
  es->Click({960, 540});
  ASSERT_TRUE(field->isFocused());
  es->TextInput("城市ab");
  EXPECT_EQ(field->text(), "城市ab");
  // The caret counts characters, not bytes: the two Chinese ones take three bytes each in UTF-8,
  // yet the caret is at 4.
  EXPECT_EQ(field->caretPosition(), 4);
  es->Key(engine::EditKey::Home);
  es->Key(engine::EditKey::Right);
  // The second argument extends the selection. Home and one Right put the caret at 1, and this
  // step takes it to 2, selecting the one character between.
  es->Key(engine::EditKey::Right, true);
  EXPECT_EQ(field->SelectedText(), "市");
  // Removing the selection leaves three characters and so room for three more: the new character,
  // x and y go in and z is dropped. The caret then stands after y, which is why Backspace removes
  // y and not the final b.
  es->TextInput("镇xyz");  // replaces the selection, cut at the limit of 6
  EXPECT_EQ(field->text(), "城镇xyab");
  es->Key(engine::EditKey::Backspace);
  EXPECT_EQ(field->text(), "城镇xab");
  EXPECT_EQ(root->Find("Canvas/Field/Label")->Locate<engine::Text>()->text(), "城镇xab");
  es->Click({10, 10});  // a press elsewhere ends the edit
  EXPECT_FALSE(field->isFocused());
}

TEST_F(WidgetsTest, AFocusedFieldShowsItsFrameAndABlinkingCaretWhereTheTextGoes) {
  // Headless text advances one font size per CJK code point and half of it
  // per other one, so the caret's place is known.
  struct Case {
    const char* alignment;
    float labelWidth;
    std::string typed;
    int home;  // left presses after typing
    float x;   // the caret from the label's left edge
  };
  // The label is 400 wide and the font size 20. Centred "ab" is 20 wide and runs from 190 to 210,
  // so the caret after it is at 210. Right aligned it runs from 380 to 400, and one step left puts
  // the caret at 390.
  const Case cases[] = {
      {"UpperLeft", 400, "城市ab", 0, 60},
      {"MiddleLeft", 400, "城市ab", 2, 40},
      {"MiddleCenter", 400, "ab", 0, 210},
      {"MiddleRight", 400, "ab", 1, 390},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    Canvas(R"({"name":"Field","rect":{"sizeDelta":[400,60]},"components":[{"type":"Image"},{"type":"InputField","textComponent":"Canvas/Field/Label"}],
      "children":[{"name":"Label","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"Text","fontSize":20,"alignment":")" +
           std::string(c.alignment) + R"("}]}]},{"name":"Other","rect":{"anchoredPosition":[0,300],"sizeDelta":[100,60]},"components":[{"type":"Image"}]})");
    auto* field = root->Find("Canvas/Field")->Locate<engine::InputField>();
    auto* es = engine::EventSystem::current();
    EXPECT_EQ(field->caret(), nullptr) << "nothing shows before the first focus";
    es->Click({960, 540});
    ASSERT_TRUE(field->isFocused());
    // The caret and frame exist from the first focus on. Losing focus deactivates them but does
    // not remove them, so the checks at the end can still follow these pointers.
    ASSERT_NE(field->caret(), nullptr);
    ASSERT_NE(field->focusFrame(), nullptr);
    EXPECT_TRUE(field->focusFrame()->ActiveInHierarchy());
    es->TextInput(c.typed);
    for (int i = 0; i < c.home; ++i) es->Key(engine::EditKey::Left);
    backend.RunFrames(1, 16);
    EXPECT_NEAR(field->CaretOffset(), c.x, 0.01f);
    EXPECT_NEAR(field->caret()->rectTransform()->anchoredPosition().x, c.x, 0.01f);
    EXPECT_FALSE(field->caret()->raycastTarget) << "the caret never takes the tap meant for the field";
    // It blinks: shown, then hidden a blink later, then shown again.
    EXPECT_TRUE(field->caret()->Enabled());
    // The three looks come 1, 41 and 75 frames after the last key, which at 16 a frame is 16, 656
    // and 1200. If the blink has equal halves and restarts with typing, a half must be over 400
    // and at most 600 to pass, so a change of blink rate means new frame counts here.
    backend.RunFrames(40, 16);
    EXPECT_FALSE(field->caret()->Enabled());
    backend.RunFrames(34, 16);
    EXPECT_TRUE(field->caret()->Enabled());
    // This point is the centre of Other, 300 above the middle. It is a plain image, so the press
    // lands on a real widget that takes no text.
    es->Click({960, 840});  // a press elsewhere ends the edit and the look goes
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(field->focusFrame()->ActiveInHierarchy());
    EXPECT_FALSE(field->caret()->GetSceneObject().ActiveInHierarchy());
    engine::DestroyImmediate(*root);
  }
}

TEST_F(WidgetsTest, CurvesAreHermiteBetweenKeysAndHoldOutside) {
  const engine::AnimationCurve lin = engine::AnimationCurve::Linear(0, 0, 2, 10);
  const engine::AnimationCurve ease = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  struct Case {
    const engine::AnimationCurve* curve;
    float t, v;
  };
  // The line climbs 5 per unit of time, so 0.5 gives 2.5, and times -1 and 3 hold the end values 0
  // and 10. The ease follows 3t² - 2t³: 0.25 gives 0.1875 - 0.03125 = 0.15625. Its midpoint alone
  // could not tell it from a straight line.
  for (Case c : {Case{&lin, -1, 0}, Case{&lin, 0.5f, 2.5f}, Case{&lin, 2, 10}, Case{&lin, 3, 10}, Case{&ease, 0.5f, 0.5f},
                 Case{&ease, 0.25f, 0.15625f}})
    EXPECT_NEAR(c.curve->Evaluate(c.t), c.v, 1e-5f) << c.t;
}

// An empty track path means the animator's own object and "Icon" its child. Idle plays the same
// clip at speed 0, so it stands still and the events do not fire a second time.
TEST_F(WidgetsTest, TheAnimatorPlaysStatesWithTracksAndEvents) {
  Canvas(R"({"name":"Anim","rect":{},"components":[{"type":"Image"},{"type":"CanvasGroup"},{"type":"Animator","defaultState":"Show",
    "clips":[{"name":"Show","tracks":[{"path":"","property":"alpha","keys":[[0,0],[0.5,1]]},
                                      {"path":"Icon","property":"localScale","keys":[[0,0],[0.5,2]]}],
              "events":[{"time":0.25,"name":"half"},{"time":0.5,"name":"done"}]}],
    "states":[{"name":"Show","clip":"Show","next":"Idle"},{"name":"Idle","clip":"Show","speed":0}]}],
    "children":[{"name":"Icon","rect":{}}]})");
  auto* anim = root->Find("Canvas/Anim")->Locate<engine::Animator>();
  std::vector<std::string> events;
  anim->onEvent.AddListener([&](const std::string& e) { events.push_back(e); });
  ASSERT_TRUE(anim->Play("Show"));
  // At 0.3 of 0.5 s the tracks are 60% through: alpha is 0.6 and the scale 0.6 * 2 = 1.2. Just the
  // event at 0.25 has been passed.
  anim->Advance(0.3f);
  EXPECT_NEAR(root->Find("Canvas/Anim")->Locate<engine::CanvasGroup>()->alpha, 0.6f, 1e-5f);
  EXPECT_NEAR(root->Find("Canvas/Anim/Icon")->GetTransform().localScale().x, 1.2f, 1e-5f);
  EXPECT_EQ(events, std::vector<std::string>{"half"});
  // The total of 0.6 s passes the clip's end, so "done" must fire before the state moves on to
  // Idle.
  anim->Advance(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"half", "done"}));
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FALSE(anim->Play("Nope"));
}

TEST_F(WidgetsTest, ACrossFadeBlendsFromThePoseItFindsInsteadOfCutting) {
  // Hidden holds alpha at 0 and Shown at 1 throughout, so during a fade the alpha read back is the
  // blend weight itself.
  Canvas(R"({"name":"Anim","rect":{},"components":[{"type":"CanvasGroup"},{"type":"Animator",
    "clips":[{"name":"Hidden","loop":true,"length":1,"tracks":[{"path":"","property":"alpha","keys":[[0,0],[1,0]]}]},
             {"name":"Shown","loop":true,"length":1,"tracks":[{"path":"","property":"alpha","keys":[[0,1],[1,1]]},
                                                             {"path":"","property":"active","keys":[[0,1],[1,1]]}]}]}]})");
  auto* anim = root->Find("Canvas/Anim")->Locate<engine::Animator>();
  auto* group = root->Find("Canvas/Anim")->Locate<engine::CanvasGroup>();
  struct Case {
    const char* name;
    float seconds;
    std::vector<float> steps;
    // Holds one value more than steps, which is why the loop below compares with alphas[i + 1].
    std::vector<float> alphas;  // after the start, then after each step
  };
  const Case cases[] = {
      {"a fade of 0.4 s", 0.4f, {0.1f, 0.1f, 0.2f, 0.1f}, {0, 0.25f, 0.5f, 1, 1}},
      {"no seconds is a cut", 0, {0.1f}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The animator is shared by the cases, so each starts again from Hidden with alpha 0;
    // otherwise the second would begin fully shown.
    ASSERT_TRUE(anim->Play("Hidden"));
    ASSERT_FLOAT_EQ(group->alpha, 0);
    ASSERT_TRUE(anim->CrossFade("Shown", c.seconds));
    // The target becomes the current state as soon as the fade starts, not when it ends.
    EXPECT_EQ(anim->currentState(), "Shown");
    EXPECT_NEAR(group->alpha, c.alphas[0], 1e-5f);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      anim->Advance(c.steps[i]);
      EXPECT_NEAR(group->alpha, c.alphas[i + 1], 1e-5f) << "step " << i;
    }
    EXPECT_FALSE(anim->IsFading());
  }
  // A fade that meets another goes on from where the first had come to.
  anim->Play("Hidden");
  anim->CrossFade("Shown", 0.4f);
  anim->Advance(0.2f);
  ASSERT_NEAR(group->alpha, 0.5f, 1e-5f);
  // This fade starts from the blended 0.5, and half of its 0.2 s brings alpha to 0.25. Starting
  // from Shown's own pose would make alpha jump to 1 at the call.
  anim->CrossFade("Hidden", 0.2f);
  EXPECT_NEAR(group->alpha, 0.5f, 1e-5f);
  anim->Advance(0.1f);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-5f);
  EXPECT_FALSE(anim->CrossFade("Nope", 0.2f));
}

}  // namespace
