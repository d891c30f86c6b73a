// The top bar's layout in a landscape and a portrait window, drawn offscreen
// over a pale ground: its panels (the head, the name and experience, the
// energy, the diamonds, the developer's button) keep clear of each other and of
// the screen's edges in both, each count keeps a gap to its plus button and its
// icon, and the energy count stands out from its yellow bar by its dark ring;
// the welcome toast reads over pale grass. The pictures are kept where UI_TEST_SHOTS names. Skipped where no window can
// be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/widgets/WidgetSystem.h"
#include "tests/harness/OffscreenWindow.h"

namespace {

struct Shape {
  const char* name;
  int w, h;
};

class TopBarLayout : public harness::OffscreenWindowTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override { Open("top bar", GetParam().w, GetParam().h, harness::RegisterWidgetsWithStubBinds); }
};

double Luma(std::array<int, 3> p) { return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]; }

TEST_P(TopBarLayout, PanelsKeepClearOfEachOtherAndTheEnergyCountReads) {
  const Shape shape = GetParam();
  auto canvas = AddCanvas(harness::GroundCanvas("#D8EFA8FF"));
  ASSERT_TRUE(canvas);
  auto top = Add("templates/ui/panels/UIMenuTop.prefab", &canvas->GetTransform());
  ASSERT_TRUE(top);
  top->Find("GMButton")->SetActive(true);  // the developer's button, on for a developer
  top->Find("NameExp/PlayerID")->Locate<engine::Text>()->SetText("松果镇长");
  top->Find("EnergyBtn/EnergyBar/PlayerEnergy")->Locate<engine::Text>()->SetText("60 / 60");
  top->Find("DiamondBtn/PlayerDiamond")->Locate<engine::Text>()->SetText("99999");  // a long count
  top->Find("EnergyBtn/EnergyBar/PlayerEnergySlider")->Locate<engine::Image>()->SetFillAmount(1.0f);  // full
  harness::Pixels px;
  ASSERT_TRUE(Settle(px));
  KeepShot("UI_TEST_SHOTS", std::string("topbar-") + shape.name + ".png");

  // Each panel with the parts that stick out of it (icons, plus buttons);
  // nothing of one panel may lie over another panel.
  struct Part {
    int panel;
    const char* path;
    engine::Rect r;
  };
  std::vector<Part> parts;
  const std::vector<std::vector<const char*>> panels = {
      {"PlayerInfoBtn"},
      {"NameExp"},
      {"EnergyBtn", "EnergyBtn/EnergyIcon", "EnergyBtn/Plus"},
      {"DiamondBtn", "DiamondBtn/PlayerDiamondIcon", "DiamondBtn/Button"},
      {"GMButton"}};
  for (std::size_t i = 0; i < panels.size(); ++i)
    for (const char* path : panels[i]) {
      engine::SceneObject* o = top->Find(path);
      ASSERT_NE(o, nullptr) << path;
      parts.push_back({static_cast<int>(i), path, engine::WidgetSystem::ScreenRect(*o->GetRectTransform())});
    }
  for (const Part& p : parts) {
    EXPECT_TRUE(p.r.x >= 0 && p.r.xMax() <= shape.w && p.r.y >= 0 && p.r.yMax() <= shape.h)
        << shape.name << ": " << p.path << " leaves the screen: x " << p.r.x << ".." << p.r.xMax() << " of " << shape.w;
    EXPECT_GT(p.r.width, 20) << shape.name << ": " << p.path << " has shrunk away";
  }
  for (const Part& a : parts)
    for (const Part& b : parts) {
      if (a.panel >= b.panel) continue;
      const bool apart = a.r.xMax() <= b.r.x || b.r.xMax() <= a.r.x || a.r.yMax() <= b.r.y || b.r.yMax() <= a.r.y;
      EXPECT_TRUE(apart) << shape.name << ": " << a.path << " (x " << a.r.x << ".." << a.r.xMax() << ") overlaps "
                         << b.path << " (x " << b.r.x << ".." << b.r.xMax() << ")";
    }

  // Each count's glyphs keep a gap to its plus button on the right and to its
  // icon on the left (the text is centred in its rect: its drawn width is the
  // text's own width, scaled as the rect is).
  struct Count {
    const char* text;
    const char* icon;
    const char* plus;
  };
  for (const Count& c : {Count{"EnergyBtn/EnergyBar/PlayerEnergy", "EnergyBtn/EnergyIcon", "EnergyBtn/Plus"},
                         Count{"DiamondBtn/PlayerDiamond", "DiamondBtn/PlayerDiamondIcon", "DiamondBtn/Button"}}) {
    engine::SceneObject* o = top->Find(c.text);
    ASSERT_NE(o, nullptr) << c.text;
    const engine::Rect r = engine::WidgetSystem::ScreenRect(*o->GetRectTransform());
    const float scale = r.width / std::max(1.0f, o->GetRectTransform()->rect().width);
    const float half = o->Locate<engine::Text>()->PreferredWidth() * scale / 2;
    const float left = r.x + r.width / 2 - half, right = r.x + r.width / 2 + half;
    const engine::Rect plus = engine::WidgetSystem::ScreenRect(*top->Find(c.plus)->GetRectTransform());
    const engine::Rect icon = engine::WidgetSystem::ScreenRect(*top->Find(c.icon)->GetRectTransform());
    EXPECT_GE(plus.x - right, 6) << shape.name << ": " << c.text << " runs into its plus button (text to x " << right
                                 << ", the plus from x " << plus.x << ")";
    EXPECT_GE(left - icon.xMax(), 2) << shape.name << ": " << c.text << " runs into its icon (text from x " << left
                                     << ", the icon to x " << icon.xMax() << ")";
  }

  // The count's glyphs are white with a dark ring: inside the text's middle band
  // there are both bright and dark pixels over the yellow fill.
  engine::SceneObject* count = top->Find("EnergyBtn/EnergyBar/PlayerEnergy");
  const engine::Rect t = engine::WidgetSystem::ScreenRect(*count->GetRectTransform());
  double darkest = 255, brightest = 0;
  const int y0 = static_cast<int>(t.y + t.height * 0.35), y1 = static_cast<int>(t.y + t.height * 0.65);
  const int x0 = static_cast<int>(t.x + t.width * 0.3), x1 = static_cast<int>(t.x + t.width * 0.7);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double l = Luma(px.FromBottom(std::clamp(x, 0, px.w - 1), std::clamp(y, 0, px.h - 1)));
      darkest = std::min(darkest, l);
      brightest = std::max(brightest, l);
    }
  EXPECT_GT(brightest, 235) << shape.name << ": the count's white glyphs are missing";
  EXPECT_LT(darkest, 110) << shape.name << ": nothing dark rings the white count on the yellow bar";
}

class WelcomeToast : public harness::OffscreenWindowTest {
 protected:
  void SetUp() override { Open("toast", 1280, 720, harness::RegisterWidgetsWithStubBinds); }
};

TEST_F(WelcomeToast, ReadsOverPaleGrass) {
  auto canvas = AddCanvas(harness::GroundCanvas("#DDF2B4FF"));
  ASSERT_TRUE(canvas);
  auto tips = Add("templates/ui/panels/UITip.prefab", &canvas->GetTransform());
  ASSERT_TRUE(tips);
  for (const char* other : {"BuyTip", "NoticeTip"})
    if (engine::SceneObject* o = tips->Find(other)) o->SetActive(false);
  engine::SceneObject* toast = tips->Find("LoginSuccessTip");
  ASSERT_NE(toast, nullptr);
  toast->SetActive(true);
  toast->Find("PlayerName")->Locate<engine::Text>()->SetText("欢迎来到松果镇，玩家1！");
  harness::Pixels px;
  ASSERT_TRUE(Settle(px));
  KeepShot("UI_TEST_SHOTS", "welcome-toast.png");
  const engine::Rect r = engine::WidgetSystem::ScreenRect(*toast->GetRectTransform());
  std::vector<double> lumas;
  for (int y = static_cast<int>(r.y + r.height * 0.2); y < r.y + r.height * 0.8; y += 2)
    for (int x = static_cast<int>(r.x + r.width * 0.1); x < r.x + r.width * 0.9; x += 2)
      lumas.push_back(Luma(px.FromBottom(std::clamp(x, 0, px.w - 1), std::clamp(y, 0, px.h - 1))));
  ASSERT_FALSE(lumas.empty());
  std::sort(lumas.begin(), lumas.end());
  const double backing = lumas[lumas.size() / 2], ink = lumas[lumas.size() * 99 / 100];
  EXPECT_LT(backing, 90) << "the toast's backing is too pale to carry white text over the grass";
  EXPECT_GT(ink - backing, 120) << "the welcome text does not stand out from its backing";
}

INSTANTIATE_TEST_SUITE_P(Orientations, TopBarLayout,
                         ::testing::Values(Shape{"landscape", 1280, 720}, Shape{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
