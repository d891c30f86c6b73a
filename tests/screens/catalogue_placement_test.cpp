// Buying and placing by the card and the drag on the sample town: a bought
// pavilion is placed three cells on and paid once at the confirm; stored from
// its selection it leaves the map but stays owned, and the 收纳 card takes it
// out again without paying; a buy cancelled at the drag costs nothing and
// leaves nothing behind.
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "framework/core/EventManager.h"
#include "framework/core/Tips.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/ScrollViewItem.h"
#include "tables/CSVData_info.h"
#include "tests/city/DragFixture.h"

namespace {

constexpr int kPavilion = 5004;  // [7, 10, 16], price [103, 10], at most 2

class Placement : public citytest::DragFixture {
 protected:
  void SetUp() override {
    DragFixture::SetUp();
    tokens.push_back(ZVK::Tips::show.Install([this](int id, const std::string&) { cardTips.push_back(id); }));
    tokens.push_back(catalogue::hooks.playSound.Install([](int) {}));
  }
  void TearDown() override {
    cards.clear();
    tokens.clear();
    DragFixture::TearDown();
  }
  ScrollViewItem* Card(int tab, int cardType) {
    cards.push_back(engine::SceneObject::Create("card"));
    auto* card = cards.back()->AddComponent<ScrollViewItem>();
    card->Init(1, tab, 1, cardType, tab == 2009 ? 3 : 0, CSVData_info::GetData_info(kPavilion));
    return card;
  }
  // A click on a button of the lifted item's widget, as the mouse gives it.
  void Press(int type) {
    BaseItemScript* item = city->draggedItem;
    ASSERT_TRUE(item);
    const std::optional<engine::Vector2> at = ButtonAt(item, type);
    ASSERT_TRUE(at) << "button " << type;
    Click(*at);
  }
  BaseItemScript* Lifted() {
    backend.RunFrames(2);  // the forced pick-up waits a frame
    return city->draggedItem;
  }
  int Diamonds() const { return UserData::Instance().GetValue(103); }
  int Owned() const { return UserData::Instance().GetValue(kPavilion); }
  int OnMap() const { return UserData::Instance().GetItemDataNumInScene(kPavilion); }

  std::vector<engine::Ref<engine::SceneObject>> cards;
  std::vector<engine::HookToken> tokens;
  std::vector<int> cardTips;
};

TEST_F(Placement, ABoughtPavilionIsPaidOnceAtTheConfirmStoredAndTakenOutAgainFree) {
  Load({});
  UserData::Instance().SetValue(103, 50, false);

  Card(2001, 4)->Buy();
  BaseItemScript* item = Lifted();
  ASSERT_TRUE(item);
  ASSERT_EQ(item->id(), kPavilion);
  EXPECT_EQ(Diamonds(), 50) << "nothing is paid before the confirm";
  const Vec3i from = Cell(item);
  DragBy(item, 3, 0);
  const Vec3i to = Cell(item);
  ASSERT_NE(to, from) << "the drag moved it";
  Press(0);
  EXPECT_EQ(Diamonds(), 40);
  EXPECT_EQ(Owned(), 1);
  EXPECT_EQ(OnMap(), 1);
  ItemDataPtr saved = Saved(item->GetInstanceId());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->x, to.x);
  EXPECT_EQ(saved->z, to.z);
  EXPECT_EQ(saved->p, 10);

  // The city offers the next copy at once; it is cancelled, unpaid.
  backend.RunFrames(2);
  if (BaseItemScript* next = city->draggedItem) {
    ASSERT_NE(next, item);
    Press(1);
    backend.RunFrames(2);
  }
  EXPECT_EQ(Diamonds(), 40);
  EXPECT_EQ(OnMap(), 1);

  // Stored from its selection: off the map, still owned.
  const int ind = item->GetInstanceId();
  // The held press's entry, as the camera calls it for a long tap.
  ASSERT_TRUE(city->OnItemLongTapStart(item, false));
  cameraManager->SetDragState(&item->GetSceneObject());
  ASSERT_EQ(city->draggedItem, item);
  Press(3);
  EXPECT_FALSE(Saved(ind));
  EXPECT_EQ(Owned(), 1);
  EXPECT_EQ(OnMap(), 0);

  // Taken out of storage by the 收纳 card: placed again, nothing paid.
  Card(2009, 3)->Use();
  BaseItemScript* again = Lifted();
  ASSERT_TRUE(again) << ::testing::PrintToString(cardTips) << " " << ::testing::PrintToString(tips) << " "
                     << city->GetAllItems().size();
  EXPECT_EQ(again->GetProgress(), 2);
  Press(0);
  EXPECT_EQ(Diamonds(), 40);
  EXPECT_EQ(Owned(), 1);
  EXPECT_EQ(OnMap(), 1);
  EXPECT_TRUE(Saved(again->GetInstanceId()));
}

TEST_F(Placement, ABuyOrATakingOutCancelledAtTheDragCostsNothingAndLeavesNothing) {
  Load({});
  UserData::Instance().SetValue(103, 50, false);
  const size_t before = city->GetAllItems().size();
  const int onMap = OnMap();
  struct Case {
    const char* name;
    int tab, cardType, owned;
  } cases[] = {{"a buy", 2001, 4, 0}, {"a taking out of storage", 2009, 3, 1}};
  for (const Case& c : cases) {
    UserData::Instance().SetValue(kPavilion, c.owned + onMap, false);
    ScrollViewItem* card = Card(c.tab, c.cardType);
    if (c.cardType == 4)
      card->Buy();
    else
      card->Use();
    ASSERT_TRUE(Lifted()) << c.name;
    Press(1);
    backend.RunFrames(2);
    EXPECT_EQ(city->GetAllItems().size(), before) << c.name;
    EXPECT_EQ(Diamonds(), 50) << c.name;
    EXPECT_EQ(Owned(), c.owned + onMap) << c.name;
    EXPECT_EQ(OnMap(), onMap) << c.name;
  }
}

// The game closed with a bought pavilion still lifted: its record reached the
// server unplaced. The next login counts every saved record as placed; the
// town's load drops the lifted one with its count, so the shop sees one
// pavilion on the map, not two, and the server forgets the lifted one.
TEST_F(Placement, APurchaseLeftLiftedWhenTheGameClosedIsGoneAtTheNextLoad) {
  const std::vector<ItemData> saved = {citytest::Rec(300001, kPavilion, 20, 20), citytest::Rec(300002, kPavilion, 24, 20, 1)};
  LoadTown(saved, 30001, [&] {
    UserData::Instance().ItemDataNumDic.clear();
    for (const ItemData& r : saved) UserData::Instance().ItemDataNumDic[r.itd] += 1;
  });
  EXPECT_EQ(OnMap(), 1);
  EXPECT_EQ(SavedCount(kPavilion), 1);
  EXPECT_TRUE(city->GetItem(300001));
  EXPECT_FALSE(city->GetItem(300002));
}

}  // namespace
