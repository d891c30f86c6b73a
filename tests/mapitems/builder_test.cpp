// The builder tables: file lookups, the outline's packing, facings to images,
// and records that do not parse being skipped rather than emptying the table.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "mapitems/builder/BuilderTables.h"

using nlohmann::json;

namespace {

// Builds a table file's text. Each record is dumped to a string before it enters the list, so the
// file holds JSON inside JSON: a record {"id":1} becomes the list entry "{\"id\":1}".
std::string Outer(const std::vector<json>& records) {
  json list = json::array();
  for (const json& r : records) list.push_back(r.dump());
  return json{{"list", list}}.dump();
}

// One image record. A null outline or triangle list means the member is absent, which the loader
// treats differently from an empty array. The defaults describe a plain picture of one cell; the
// cases for sheets pass type 2 with their own columns, rows and frames.
json Texture(const std::string& image, json vx = nullptr, json vy = nullptr, json tris = nullptr, int type = 1,
             int columns = 1, int rows = 1, int frames = 1) {
  return {{"texture", image}, {"offsetX", 0},      {"offsetY", 129.5},           {"scale", 100},
          {"textureType", type}, {"numberOfColumns", columns}, {"numberOfRows", rows}, {"framesCount", frames},
          {"fps", 1},          {"vertices_x", vx}, {"vertices_y", vy},           {"triangles", tris}};
}

// The five images are dumped to strings of their own, so in a finished file a texture is encoded
// three deep. Three of the facings have an empty image name, and so does the bottom right one
// unless a test passes it, which leaves them to fall back to the bottom image.
json Sprite(int id, const std::string& name, const json& bottom, const json& other = Texture("")) {
  return {{"id", id},
          {"name", name},
          {"gridx", 3},
          {"gridz", 3},
          {"height", 259},
          {"renderingLayer", 2},
          {"renderingOrder", 0},
          {"bottomTexture", bottom.dump()},
          {"bottomRightTexture", other.dump()},
          {"rightTexture", Texture("").dump()},
          {"topRightTexture", Texture("").dump()},
          {"topTexture", Texture("").dump()}};
}

class Builder : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    images = Sprites::imageLoader.Install([](const std::string& name) -> std::shared_ptr<engine::Sprite> {
      // Both names give no sprite: the empty one is a facing without an image, "missing" is a
      // named image that cannot be loaded.
      if (name.empty() || name == "missing") return nullptr;
      auto tex = std::make_shared<engine::Texture2D>(name, 4, 4, std::vector<std::uint8_t>{});
      return std::make_shared<engine::Sprite>(name, tex, engine::SpriteRect{0, 0, 4, 4});
    });
  }
  void TearDown() override {
    // The tables outlive a test, so they are emptied by loading a file without a list. This comes
    // before the backend shuts down, as the sprites they hold refer to textures.
    Items::LoadItemsFromText(std::string("{}"));
    Sprites::LoadSpritesFromText(std::string("{}"));
    images.Reset();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  engine::HookToken images;
};

}  // namespace

TEST_F(Builder, ItemFileLooksUpStatesAndKeepsRepeatsAsRead) {
  Items::LoadItemsFromText(Outer({{{"id", 5001}, {"name", "5001"}, {"Sprites", {{"10", {500110}}, {"-1", {7, 7}}}}},
                                  {{"id", 9901}, {"name", "9901"}},
                                  {{"id", 9902}, {"name", "x"}, {"Sprites", nullptr}}}));
  auto item = Items::GetItem(5001);
  ASSERT_TRUE(item);
  ASSERT_TRUE(item->GetSprites(10));
  EXPECT_EQ(*item->GetSprites(10), std::vector<int>{500110});
  // State keys are strings in the file and numbers in the lookup, negative ones included. The list
  // keeps 7 twice, so it must not be turned into a set.
  EXPECT_EQ(*item->GetSprites(-1), (std::vector<int>{7, 7}));
  // A state without an entry gives a null pointer, not an empty list, so callers have to check
  // before they dereference.
  EXPECT_EQ(item->GetSprites(20), nullptr);
  for (int id : {9901, 9902}) {
    ASSERT_TRUE(Items::GetItem(id)) << id;
    EXPECT_EQ(Items::GetItem(id)->GetSprites(0), nullptr) << "no Sprites reads as an empty map";
  }
  EXPECT_EQ(Items::GetItem(1), nullptr);
}

TEST_F(Builder, ItemWritesBackWithTheFixedMembers) {
  ItemsCollection::ItemData record;
  ASSERT_TRUE(record.SetJson(R"({"id":5,"name":"n","num":3,"gridx":4,"gridz":5,"configuration":"c","Sprites":{"0":[1,2]}})"));
  // num, gridx, gridz and configuration are accepted on reading but written as 0 and null whatever
  // was read: the 3 given for num comes back as 0. Only id, name and Sprites survive the round
  // trip.
  EXPECT_EQ(json::parse(record.ToJson()),
            json::parse(R"({"id":5,"name":"n","num":0,"gridx":0,"gridz":0,"configuration":null,"Sprites":{"0":[1,2]}})"));
}

TEST_F(Builder, BadRecordsAreSkippedWithALogAndTheRestLoads) {
  struct Case {
    const char* name;
    std::string text;
  };
  // Each bad text is placed between the good records 1 and 4, so the load has to get past it to
  // reach the last one.
  const Case cases[] = {
      {"not JSON", "{oops"},
      {"state key not a number", json{{"id", 2}, {"Sprites", {{"ten", {1}}}}}.dump()},
      {"state list not a list", json{{"id", 3}, {"Sprites", {{"0", 5}}}}.dump()},
      {"duplicate id", json{{"id", 1}, {"Sprites", {{"0", {9}}}}}.dump()},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    // The list is put together by hand because Outer dumps JSON values, and "{oops" has to arrive
    // as a raw string.
    json list = json::array({json{{"id", 1}, {"Sprites", {{"0", {4}}}}}.dump(), c.text,
                             json{{"id", 4}, {"Sprites", {{"0", {8}}}}}.dump()});
    Items::LoadItemsFromText(json{{"list", list}}.dump());
    // The two left are ids 1 and 4. In the duplicate case the second record 1, with sprite 9, is
    // the one dropped.
    EXPECT_EQ(Items::Count(), 2u) << c.name;
    ASSERT_TRUE(Items::GetItem(1)) << c.name;
    EXPECT_EQ(*Items::GetItem(1)->GetSprites(0), std::vector<int>{4}) << c.name << ": the first of an id stays";
    EXPECT_TRUE(Items::GetItem(4)) << c.name;
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1u) << c.name;
  }
  engine::LogCapture log;
  // No text at all stands for a file that is not there: the table is emptied, not left as the last
  // case filled it.
  Items::LoadItemsFromText(std::nullopt);
  EXPECT_EQ(Items::Count(), 0u);
  EXPECT_TRUE(log.Contains("ItemsCollection is missing! please go to 'Windows/Item Editor'"));
}

TEST_F(Builder, OutlineIsPackedInTenthsOfAUnit) {
  SpriteCollection::TextureData t;
  // The x and y values come in two parallel lists: 5 and -5 give the corner (0.5, -0.5), and -22
  // gives -2.2.
  ASSERT_TRUE(t.SetJson(Texture("a", {5, -22}, {-5, 24}, {0, 1, 0}).dump()));
  ASSERT_TRUE(t.vertices);
  EXPECT_FLOAT_EQ((*t.vertices)[0].x, 0.5f);
  EXPECT_FLOAT_EQ((*t.vertices)[0].y, -0.5f);
  EXPECT_FLOAT_EQ((*t.vertices)[1].x, -2.2f);
  // Writing cuts toward zero: 0.57 is 5.7 tenths and becomes 5, and -0.57 becomes -5. Rounding
  // would give 6 and -6.
  t.vertices = std::vector<engine::Vector2>{{0.57f, -0.57f}};
  t.triangles.reset();
  const json back = json::parse(t.ToJson());
  EXPECT_EQ(back["vertices_x"], json({5}));
  EXPECT_EQ(back["vertices_y"], json({-5}));
  EXPECT_TRUE(back["triangles"].is_null());

  // Empty arrays are not the same as null: the outline exists with no corners, while the triangle
  // list counts as absent.
  SpriteCollection::TextureData empty;
  ASSERT_TRUE(empty.SetJson(Texture("a", json::array(), json::array(), json::array()).dump()));
  ASSERT_TRUE(empty.vertices);
  EXPECT_TRUE(empty.vertices->empty());
  EXPECT_FALSE(empty.triangles) << "an empty triangle list builds no mesh";

  SpriteCollection::TextureData none;
  ASSERT_TRUE(none.SetJson(Texture("").dump()));
  EXPECT_FALSE(none.sprite);
  EXPECT_EQ(json::parse(none.ToJson())["texture"], "");
}

TEST_F(Builder, TextureRecordsThatWouldBreakDrawingAreRefused) {
  struct Case {
    const char* name;
    json texture;
  };
  // With three vertices the valid indices are 0 to 2, so 3 is the first one past the end. The last
  // three rows are sheets of type 2, where columns, rows and frames must each be at least 1.
  const Case cases[] = {
      {"index past the vertices", Texture("a", {0, 1, 2}, {0, 1, 2}, {0, 1, 3})},
      {"negative index", Texture("a", {0, 1, 2}, {0, 1, 2}, {0, 1, -1})},
      {"indices without vertices", Texture("a", nullptr, nullptr, {0, 1, 2})},
      {"not whole triangles", Texture("a", {0, 1, 2}, {0, 1, 2}, {0, 1})},
      {"vertices_y shorter", Texture("a", {0, 1, 2}, {0, 1}, nullptr)},
      {"sheet without columns", Texture("a", nullptr, nullptr, nullptr, 2, 0, 1, 1)},
      {"sheet without rows", Texture("a", nullptr, nullptr, nullptr, 2, 1, 0, 1)},
      {"sheet without frames", Texture("a", nullptr, nullptr, nullptr, 2, 2, 2, 0)},
  };
  for (const Case& c : cases) {
    SpriteCollection::TextureData t;
    std::string why;
    EXPECT_FALSE(t.SetJson(c.texture.dump(), &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    engine::LogCapture log;
    // One bad image refuses the whole sprite record that holds it, while its neighbours on both
    // sides still load.
    Sprites::LoadSpritesFromText(Outer({Sprite(1, "good", Texture("a")), Sprite(2, "bad", c.texture),
                                        Sprite(3, "also good", Texture("b"))}));
    EXPECT_TRUE(Sprites::GetSprite(1)) << c.name;
    EXPECT_FALSE(Sprites::GetSprite(2)) << c.name;
    EXPECT_TRUE(Sprites::GetSprite("also good")) << c.name;
    EXPECT_TRUE(log.Contains("skipped")) << c.name;
  }
}

// Found by fuzzing: a number past int's range was cast (undefined for 1e300,
// a wrap for 2^32 + 1); such a record is refused, a fraction is still cut.
TEST_F(Builder, NumbersPastAnIntAreRefusedNotCast) {
  // Works on its own copy of the record, so the same base serves several cases.
  auto with = [](json record, const char* key, json value) {
    record[key] = std::move(value);
    return record;
  };
  const json item = {{"id", 1}, {"Sprites", {{"0", {4}}}}};
  const json texture = Texture("a", {1, 2, 3}, {1, 2, 3}, {0, 1, 2});
  struct Case {
    const char* name;
    std::function<bool(std::string*)> read;
  };
  // Each reader holds its record by value and reads into a fresh object, so the table can keep
  // them and run them later in any order.
  auto itemReads = [](json r) { return [r](std::string* why) { return ItemsCollection::ItemData().SetJson(r.dump(), why); }; };
  auto textureReads = [](json r) {
    return [r](std::string* why) { return SpriteCollection::TextureData().SetJson(r.dump(), why); };
  };
  auto spriteReads = [](json r) {
    return [r](std::string* why) { return SpriteCollection::SpriteData().SetJson(r.dump(), why); };
  };
  // The limit applies wherever an int is read: in the ids, inside a sprite list, and in the
  // outline's numbers. 2147483648 is one past the largest 32-bit int, so the bound itself is
  // covered too.
  const Case cases[] = {
      {"item id 1e300", itemReads(with(item, "id", 1e300))},
      {"sprite id past 2^32", itemReads(with(item, "Sprites", {{"0", {4294967297LL}}}))},
      {"sprite gridx -1e300", spriteReads(with(Sprite(1, "a", texture), "gridx", -1e300))},
      {"texture type 1e300", textureReads(with(texture, "textureType", 1e300))},
      {"fps 2^31", textureReads(with(texture, "fps", 2147483648LL))},
      {"vertex 1e10", textureReads(with(texture, "vertices_x", {1e10, 2, 3}))},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(c.read(&why)) << c.name;
    EXPECT_NE(why.find("out of range"), std::string::npos) << c.name << ": " << why;
  }
  ItemsCollection::ItemData cut;
  ASSERT_TRUE(cut.SetJson(with(item, "id", 7.9).dump()));
  EXPECT_EQ(cut.id, 7);
}

TEST_F(Builder, DuplicateSpriteIdsAndNamesAreSkipped) {
  engine::LogCapture log;
  // Five records, of which 1 "a" and 4 "d" load. The second repeats an id, the third repeats a
  // name and the fourth has an empty name; each of these three logs one error.
  Sprites::LoadSpritesFromText(Outer({Sprite(1, "a", Texture("x")), Sprite(1, "b", Texture("y")),
                                      Sprite(2, "a", Texture("z")), Sprite(3, "", Texture("z")),
                                      Sprite(4, "d", Texture("w"))}));
  EXPECT_EQ(Sprites::Count(), 2u);
  // The refused record 2 must not take over the name "a" either.
  EXPECT_EQ(Sprites::GetSprite("a")->id, 1);
  EXPECT_EQ(Sprites::GetSprite(1)->name, "a");
  EXPECT_FALSE(Sprites::GetSprite(2));
  EXPECT_TRUE(Sprites::GetSprite(4));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST_F(Builder, FacingsPickTheirImageAndFallBackToTheBottomOne) {
  Sprites::LoadSpritesFromText(Outer({Sprite(1, "only bottom", Texture("b")),
                                      Sprite(2, "two", Texture("b"), Texture("br")),
                                      Sprite(3, "missing image", Texture("b"), Texture("missing"))}));
  using D = Common::Direction;
  struct Case {
    int sprite;
    D facing;
    const char* image;
  };
  // Facings to the left share the image of their right-hand twin, so BOTTOM_LEFT gives "br". RIGHT
  // of sprite 2 has no image of its own and falls back to "b", and so does sprite 3, whose bottom
  // right image fails to load.
  const Case cases[] = {
      {1, D::BOTTOM, "b"},       {1, D::TOP, "b"},          {1, D::LEFT, "b"},          {1, D::TOP_LEFT, "b"},
      {2, D::BOTTOM_RIGHT, "br"}, {2, D::BOTTOM_LEFT, "br"}, {2, D::BOTTOM, "b"},       {2, D::RIGHT, "b"},
      {3, D::BOTTOM_RIGHT, "b"},
  };
  for (const Case& c : cases) {
    auto s = Sprites::GetSprite(c.sprite);
    ASSERT_TRUE(s);
    const auto& t = s->GetTextureData(c.facing);
    ASSERT_TRUE(t.sprite) << c.sprite << " facing " << static_cast<int>(c.facing);
    EXPECT_EQ(t.sprite->name(), c.image) << c.sprite << " facing " << static_cast<int>(c.facing);
  }
}

TEST_F(Builder, SpriteRecordReadsItsScalarsAndWritesThemBack) {
  SpriteCollection::SpriteData s;
  ASSERT_TRUE(s.SetJson(Sprite(7, "5001_10", Texture("b", {1}, {2}, nullptr)).dump()));
  EXPECT_EQ(s.id, 7);
  EXPECT_EQ(s.height, 259);
  EXPECT_EQ(s.renderingLayer, Common::RenderingLayer::SPRITE);
  EXPECT_FLOAT_EQ(s.bottomTexture.offsetY, 129.5f);
  // Each image points back at the record that holds it, so the pointer is good only while that
  // record stays where it is.
  EXPECT_EQ(s.bottomTexture.parent, &s);
  SpriteCollection::SpriteData again;
  // The second writing is compared with the first as parsed JSON, so the order of members does not
  // matter.
  ASSERT_TRUE(again.SetJson(s.ToJson()));
  EXPECT_EQ(json::parse(again.ToJson()), json::parse(s.ToJson()));
}
