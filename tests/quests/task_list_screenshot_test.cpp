// The task list drawn in the offscreen window on a small stand-in of the
// main screen (a list view with TaskRoot and its markers, a build button, a
// tip panel root), with the shipped sample town: a new player's first chain
// lists its opening dialog, then the sapling task with its tip, which turns
// to the success marks when the sapling falls; the guide arrow points at the
// build button with its click area laid over it. Skipped where no window can
// be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Widgets.h"
#include "framework/core/EventDefine.h"
#include "quests/dialog/UIDialogControl.h"
#include "quests/tasklist/UITaskControl.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVTask_info.h"
#include "tests/quests/SampleTownFixture.h"
#include "ui/core/ButtonExtension.h"
#include "ui/guide/TutorialTipFollow.h"
#include "ui/guide/UIGuide.h"
#include "ui/manager/UIManager.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string and raises no error here, so a wrong path
// only shows later, in what is made from the text.
std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The stand-in main screen: a list on the left, a build button at the bottom
// right, and the tip panel's root over everything.
constexpr const char* kScreen = R"({"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
  "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"}],
  "children":[
    {"name":"Ground","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
     "components":[{"type":"Image","color":"#9CCC65FF"}]},
    {"name":"Menu","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"children":[
      {"name":"TaskScrollView","rect":{"anchorMin":[0,0.5],"anchorMax":[0,0.5],"pivot":[0.5,0.5],
        "anchoredPosition":[130,0],"sizeDelta":[200,720]},"children":[
        {"name":"TaskScrollViewTop","rect":{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"anchoredPosition":[0,0],"sizeDelta":[10,10]}},
        {"name":"TaskScrollViewBottom","rect":{"anchorMin":[0.5,0],"anchorMax":[0.5,0],"anchoredPosition":[0,0],"sizeDelta":[10,10]}},
        {"name":"TaskRoot","rect":{"anchorMin":[0.5,1],"anchorMax":[0.5,1],"pivot":[0.5,1],"anchoredPosition":[0,-10],
          "sizeDelta":[180,700]},
         "components":[{"type":"VerticalLayoutGroup","spacing":14,"childAlignment":1,"childControlWidth":false,
           "childControlHeight":false,"childForceExpandWidth":false,"childForceExpandHeight":false}]}]},
      {"name":"BuildBtn","rect":{"anchorMin":[1,0],"anchorMax":[1,0],"anchoredPosition":[-140,120],"sizeDelta":[140,140]},
       "components":[{"type":"Image","color":"#8D6E63FF","sprite":"UI/Common/btn_orange","imageType":"Sliced","border":[24,24,24,24]}],
       "children":[{"name":"Label","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
         "components":[{"type":"Text","text":"建造","fontSize":40,"alignment":"MiddleCenter","color":"#FFFFFFFF"}]}]}]},
    {"name":"Effects","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}},
    {"name":"UITip","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]}}]})";

// Draws the task list for real. SetUp installs hooks for template loading, control lookup and
// screen points, then builds kScreen and attaches the guide's view to its UITip node; each test
// then calls tasks->Init on that screen. Shot refreshes the pixels that Drawn samples, so Drawn
// answers for the last Shot, not for the present state of the scene.
class TaskListScreen : public qtest::SampleTown {
 protected:
  void SetUp() override {
    // A driver already named in the environment is kept, so a run can choose another one without a
    // change here.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // PlayerData::SetUp is called directly, not SampleTown::SetUp, and the shipped tables are
    // loaded by the next call. TearDown still goes through SampleTown.
    PlayerData::SetUp();
    UseShippedTables();
    // Widget types and ButtonExtension are registered before any screen or prefab is built,
    // because the JSON names its components by string.
    engine::RegisterWidgetTypes();
    engine::ComponentRegistry::Register<ButtonExtension>("ButtonExtension");
    // The window has the canvas's own 1920 by 1080 size, so one canvas unit is one pixel.
    // GTEST_SKIP returns from SetUp but gtest still runs TearDown, so skipped is set first to tell
    // it that no controls, view or screen were made.
    if (!window.Open({.title = "tasks", .width = 1920, .height = 1080, .vsync = false, .hidden = true})) {
      skipped = true;
      GTEST_SKIP() << "no window here: " << window.error();
    }
    StartChainControls();
    // Maps the template ids the list and guide load to prefab files in the content directory. An
    // id not in the map gives an empty template.
    hooks.push_back(UIManager::hooks.loadTemplate.Install([](int id) {
      const std::map<int, const char*> files{{300010, "MenuTaskItem"}, {300023, "TaskInfoItem"},
                                             {300101, "TutorialFinger"}, {300102, "GuideArrow"},
                                             {300103, "TaskTip"}};
      auto it = files.find(id);
      if (it == files.end()) return engine::ObjectTemplate();
      const fs::path file = fs::path(GAME_CONTENT_DIR) / "templates/ui" / (std::string(it->second) + ".prefab");
      return engine::ObjectTemplate::FromJsonText(Read(file), file.string());
    }));
    // The lambda reads screen when it is called, so it can be installed before the screen is
    // built. Only BuildBtn has a place here; another control gets nullopt.
    hooks.push_back(UIGuide::control.Install([this](GuideControl c) -> std::optional<UIGuide::ControlRect> {
      engine::SceneObject* b = c == GuideControl::BuildBtn ? screen->Find("Menu/BuildBtn") : nullptr;
      if (!b) return std::nullopt;
      return UIGuide::ControlRect{b->GetTransform().position(), b->GetTransform().AsRect()->sizeDelta()};
    }));
    // Tutorial objects are hung on Effects, which starts without children in kScreen, so the test
    // can find the finger by counting them.
    hooks.push_back(UIGuide::showTutorialObject.Install([this](int asset, int instance, int item) {
      return guide->ShowTutorialObjectOn(&screen->Find("Effects")->GetTransform(), asset, instance, item);
    }));
    // The sapling stands at this screen point.
    hooks.push_back(TutorialTipFollow::screenPoint.Install([](int instance) -> std::optional<engine::Vector2> {
      // Only instance 100010 has a screen point, so a finger aimed at another instance would not
      // land where the test expects it.
      if (instance != 100010) return std::nullopt;
      return engine::Vector2{1100, 500};
    }));
    screen = engine::Instantiate(engine::ObjectTemplate::FromJsonText(kScreen, "screen"));
    ASSERT_TRUE(screen);
    guide->AttachView(&screen->Find("UITip")->GetTransform());
    ASSERT_NE(guide->View(), nullptr);
  }
  // Undone in reverse: the controls stop first, the guide lets go of its view while UITip still
  // exists, then the screen is destroyed and the window closed last. The screen is tested because
  // a failed assertion in SetUp can leave it null.
  void TearDown() override {
    if (!skipped) {
      StopChainControls();
      guide->DetachView();
      if (screen) engine::DestroyImmediate(*screen);
      window.Close();
    }
    SampleTown::TearDown();
  }
  // The picture file is written only when UI_TEST_SHOTS names a directory, but the pixels are read
  // back on each call, since Drawn needs them. The assertion ends this helper alone, not the test
  // that called it.
  void Shot(const char* name) {
    backend.Frame();
    backend.Frame();
    if (const char* dir = std::getenv("UI_TEST_SHOTS")) window.Screenshot(fs::path(dir) / name);
    ASSERT_TRUE(window.ReadPixels(px, w, h));
  }
  // Not the ground's green at a world point of the canvas (y up from the bottom).
  bool Drawn(engine::Vector3 world) const {
    // The canvas's centre is the world's origin.
    const int x = static_cast<int>((world.x + 960.0f) * w / 1920.0f);
    // Pixel rows count down from the top while world y goes up, so the row is flipped. At 1920 by
    // 1080, world (140, -40) gives x 1100 and y 1079 - 500 = 579.
    const int y = h - 1 - static_cast<int>((world.y + 540.0f) * h / 1080.0f);
    // A point off the picture counts as not drawn. Before the first Shot, w and h are 0, so each
    // point ends here and the empty px is not indexed.
    if (x < 0 || y < 0 || x >= w || y >= h) return false;
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4;
    // Adds up the red, green and blue distances from the ground colour and ignores alpha. White
    // gives 99 + 51 + 154 = 304 and passes; a blend within 40 of the ground still counts as
    // ground.
    return std::abs(px[i] - 0x9C) + std::abs(px[i + 1] - 0xCC) + std::abs(px[i + 2] - 0x65) > 40;
  }
  std::string Text(engine::SceneObject* o, const char* path) const {
    engine::SceneObject* t = o ? o->Find(path) : nullptr;
    auto* c = t ? t->Locate<engine::Text>() : nullptr;
    return c ? c->text() : "<none>";
  }

  engine::SdlWindow window;
  bool skipped = false;
  engine::Ref<engine::SceneObject> screen;
  std::vector<std::uint8_t> px;
  int w = 0, h = 0;
};

TEST_F(TaskListScreen, FirstChainEntriesTipAndGuideArrow) {
  FirstLogin();
  store->CurMapId = 30001;
  TaskChains::InitTaskProcessJson(true);
  tasks->Init(UIMenuTaskView::FindIn(*screen));
  engine::SceneObject* root = screen->Find("Menu/TaskScrollView/TaskRoot");
  ASSERT_GE(root->GetTransform().ChildCount(), 1);
  // The item is tested before its node is taken, so a chain without an entry fails the next
  // assertion instead of dereferencing null.
  engine::SceneObject* entry = tasks->GetMenuTaskItem(1) ? tasks->GetMenuTaskItem(1)->node.Get() : nullptr;
  ASSERT_NE(entry, nullptr) << "chain 1's entry is drawn under TaskRoot";
  Shot("tasklist-dialog.png");
  EXPECT_TRUE(Drawn(entry->GetTransform().position())) << "the dialog entry shows";
  EXPECT_EQ(Text(entry, "Progress"), "") << "a dialog entry counts nothing";

  // Nothing here starts the dialog: the list itself must do so within 600 ms of Init. It has three
  // lines, so the third ContinueDialog ends it, and the chain then has 1100 ms to reach its first
  // task.
  Run(600.0f);
  ASSERT_TRUE(dialog->isShowingDialog);
  for (int i = 0; i < 3; ++i) dialog->ContinueDialog();
  Run(1100.0f);
  auto one = TaskChains::Find(1);
  ASSERT_EQ(one->json.PSubTaskID, 1000001);
  entry = tasks->GetMenuTaskItem(1)->node.Get();
  ASSERT_NE(entry, nullptr);
  // The colour is read from the same global row 103 the entry uses, so changing the shipped colour
  // does not break the check.
  EXPECT_EQ(Text(entry, "Progress"), "<color=#" + CSVGlobal::GetGlobal(103)->value + ">0</color>/1");
  // Polls in steps of 100 ms for at most one second and stops as soon as the tip opens, so the
  // later checks see it before it can close by itself.
  for (int i = 0; i < 10 && !tasks->TaskTipOpen(); ++i) Run(100.0f);
  engine::SceneObject* tip = tasks->TipNode();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(tasks->TaskTipOpen()) << "a tutorial step opens its tip by itself";
  EXPECT_EQ(Text(tip, "TaskTipTitle"), "砍倒一棵小树");
  // An inactive first child is treated as no line, so a line object that exists but is hidden
  // fails the assertion below.
  engine::SceneObject* line = tip->Find("TaskInfoTipRoot")->GetTransform().GetChild(0)->GetSceneObject().ActiveSelf()
                                  ? &tip->Find("TaskInfoTipRoot")->GetTransform().GetChild(0)->GetSceneObject()
                                  : nullptr;
  ASSERT_NE(line, nullptr);
  EXPECT_NE(Text(line, "TaskState").find("0</color>/1"), std::string::npos);
  EXPECT_NEAR(tip->GetTransform().position().y, entry->GetTransform().position().y, 1.0f) << "level with its entry";
  EXPECT_GT(tip->GetTransform().position().x, entry->GetTransform().position().x + 150) << "beside the list";
  engine::Transform& effects = screen->Find("Effects")->GetTransform();
  ASSERT_EQ(effects.ChildCount(), 1) << "the finger over the sapling";
  engine::SceneObject& finger = effects.GetChild(0)->GetSceneObject();
  const engine::Vector3 at = finger.GetTransform().position();
  // Turns the hooked screen point (1100, 500), counted from the bottom left, into world units
  // around the canvas centre: x is 140 and y is -40.
  EXPECT_NEAR(at.x, 1100 - 960, 1.0f) << "kept over the sapling's place on screen";
  EXPECT_NEAR(at.y, 500 - 540, 1.0f);
  Shot("tasklist-task.png");
  EXPECT_TRUE(Drawn(tip->GetTransform().position()));
  EXPECT_TRUE(Drawn(finger.Find("Finger")->GetTransform().position()));

  // The sapling falls: the tip shows the success mark, the entry its pop.
  ZVK::EventManager::Instance().NotifyEvent(EventDefine::OnClickTutorilItem);
  backend.Frame();
  EXPECT_EQ(effects.ChildCount(), 0) << "the tapped target lets the finger go";
  TaskMapItem sapling{4203, one->taskInfo->task_targetPos, 10, TaskItemKind::Resource, {}};
  ZVK::EventManager::Instance().Notify(EventDefine::CheckTask, 3, sapling);
  // The open detail tip has to give way to the completion display, and the entry's mark has to
  // finish its scaling, before either is checked.
  Run(700.0f);
  ASSERT_TRUE(tasks->TaskTipOpen()) << "reopened as the completion display";
  // The tip node fetched earlier is used again, here and for the next task: reopening the tip
  // changes its lines, not the node.
  engine::SceneObject& done = tip->Find("TaskInfoTipRoot")->GetTransform().GetChild(0)->GetSceneObject();
  EXPECT_TRUE(done.Find("SuccessTip")->ActiveSelf());
  EXPECT_FALSE(done.Find("SkipBtn")->ActiveSelf());
  EXPECT_TRUE(entry->Find("SuccessTip")->ActiveSelf());
  EXPECT_NEAR(entry->Find("SuccessTip")->GetTransform().localScale().x, 1.0f, 0.01f) << "popped and settled";
  Shot("tasklist-done.png");

  // Long enough for the completion display to close and the list to refresh. The entry is then
  // fetched again, because it now stands for sub-task 1000002.
  Run(2600.0f);
  EXPECT_EQ(one->json.PSubTaskID, 1000002);
  entry = tasks->GetMenuTaskItem(1)->node.Get();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->Find("SuccessTip")->ActiveSelf()) << "the next task's entry starts afresh";
  for (int i = 0; i < 20 && !tasks->TaskTipOpen(); ++i) Run(100.0f);
  ASSERT_TRUE(tasks->TaskTipOpen());
  EXPECT_EQ(Text(tip, "TaskTipTitle"), "在农田种下小麦");
  EXPECT_NE(Text(&tip->Find("TaskInfoTipRoot")->GetTransform().GetChild(0)->GetSceneObject(), "TaskState").find("0</color>/1"),
            std::string::npos)
      << "a sow line shows its entry's count, not the seed's id";

  // The guide arrow on the build button, the click area over it.
  guide->ShowArrowTip(GuideControl::BuildBtn, true, true);
  guide->click.scale = 1;
  guide->click.position = screen->Find("Menu/BuildBtn")->GetTransform().position();
  // The click area's scale and place were set directly on the guide, so SyncView must run before
  // the view's nodes are read.
  guide->SyncView();
  engine::SceneObject* arrow = guide->View()->Find("TaskTipAnimation");
  engine::SceneObject* area = guide->View()->Find("TaskCallBackBtn");
  ASSERT_TRUE(arrow->ActiveSelf());
  ASSERT_TRUE(area->ActiveSelf());
  // The button is anchored at the bottom right with offset (-140, 120), which puts it at (820,
  // -420) from the canvas centre. That quarter of the screen gives 45 degrees, and the sprite name
  // below carries the same number.
  EXPECT_EQ(guide->arrow.angle, 45.0f) << "down and right of the panel's centre";
  EXPECT_EQ(arrow->Find("Arrow")->Locate<engine::Image>()->sprite, "UI/Common/guide_arrow_45");
  Shot("tasklist-arrow.png");
  const engine::Vector3 button = screen->Find("Menu/BuildBtn")->GetTransform().position();
  const engine::Vector3 art = arrow->Find("Arrow")->GetTransform().position();
  EXPECT_LT(art.x, button.x - 50) << "the arrow sits up and left of the button";
  EXPECT_GT(art.y, button.y + 50);
  EXPECT_TRUE(Drawn(art));
  EXPECT_TRUE(Drawn(button));
  guide->ResetArrowTip({});
  EXPECT_FALSE(arrow->ActiveSelf());
  EXPECT_FALSE(area->ActiveSelf());
}

// The player's side of the tip: a tap opens it after a short delay, and moving the list's content
// closes it.
TEST_F(TaskListScreen, TappedEntriesOpenTheirTipWhichClosesWhenTheListScrolls) {
  FirstLogin();
  store->CurMapId = 30001;
  TaskChains::InitTaskProcessJson(true);
  auto one = TaskChains::Find(1);
  ASSERT_TRUE(one);
  one->UpdateNextProcessSubTask({});  // past the opening dialog, at the sapling
  tasks->Init(UIMenuTaskView::FindIn(*screen));
  Run(3000.0f);  // the tip the system opened has closed by itself
  ASSERT_FALSE(tasks->TaskTipOpen());
  engine::SceneObject* entry = tasks->GetMenuTaskItem(1)->node.Get();
  ASSERT_NE(entry, nullptr);
  auto* button = entry->Locate<engine::Button>();
  ASSERT_NE(button, nullptr);

  ZVK::EventManager::Instance().Notify(EventDefine::BanAllButton, true);
  EXPECT_FALSE(button->interactable) << "no taps while a map item is dragged";
  ZVK::EventManager::Instance().Notify(EventDefine::BanAllButton, false);
  ASSERT_TRUE(button->interactable);

  button->Press();
  // Records that the player, not the system, opened the tip for chain 1.
  EXPECT_EQ(tasks->LastClickShowTaskID, 1);
  EXPECT_FALSE(tasks->TaskTipOpen()) << "opens a moment later";
  Run(100.0f);
  ASSERT_TRUE(tasks->TaskTipOpen());
  Shot("tasklist-tapped.png");
  engine::Transform& content = screen->Find("Menu/TaskScrollView/TaskRoot")->GetTransform();
  content.SetLocalPosition(content.localPosition() + engine::Vector3{0, 0.4f, 0});
  Run(50.0f);
  EXPECT_TRUE(tasks->TaskTipOpen()) << "less than half a unit is no scroll";
  // The shift is measured from where the list stood when the tip opened, not from the last frame:
  // 0.4 + 0.2 = 0.6 passes the half unit although neither step does alone.
  content.SetLocalPosition(content.localPosition() + engine::Vector3{0, 0.2f, 0});
  Run(50.0f);
  EXPECT_FALSE(tasks->TaskTipOpen()) << "the list moved: the tip closes";
}

}  // namespace
