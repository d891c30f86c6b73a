// The builder sprite file's editing side: outlines from a picture's alpha, the
// facings that share them, and the clean-up of sprites no row names.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "tools/spritetool/SpriteTool.h"

namespace {

using Json = nlohmann::ordered_json;
using spritetool::Outline;

// A mask from rows of text, top row first: '#' opaque, '+' half, '.' clear.
std::vector<std::uint8_t> Mask(const std::vector<std::string>& rows) {
  std::vector<std::uint8_t> a;
  for (const auto& r : rows)
    for (char c : r) a.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
  return a;
}

bool Inside(const Outline& o, double x, double y) {  // x, y in tenths
  for (std::size_t i = 0; i < o.x.size(); ++i) {
    const std::size_t j = (i + 1) % o.x.size();
    const double cross = (o.x[j] - o.x[i]) * (y - o.y[i]) - (o.y[j] - o.y[i]) * (x - o.x[i]);
    if (cross < 0) return false;  // counter-clockwise: inside is on the left
  }
  return true;
}

std::string Entry(const std::string& image) {
  return Json{{"texture", image}, {"offsetX", 0.0}, {"offsetY", 50.0}, {"scale", 100.0}, {"textureType", 1},
              {"numberOfColumns", 1}, {"numberOfRows", 1}, {"framesCount", 1}, {"fps", 1},
              {"vertices_x", nullptr}, {"vertices_y", nullptr}, {"triangles", nullptr}}
      .dump();
}

std::string Sprite(int id, const std::string& name, const std::vector<std::string>& images) {
  Json s{{"id", id}, {"name", name}, {"gridx", 1}, {"gridz", 1}, {"height", 0}, {"renderingLayer", 2}, {"renderingOrder", 0}};
  const char* keys[] = {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"};
  for (int i = 0; i < 5; ++i) s[keys[i]] = Entry(images[i]);
  return s.dump();
}

Json Record(const Json& file, std::size_t i) { return Json::parse(file["list"][i].get<std::string>()); }
Json Facing(const Json& file, std::size_t i, const char* key) { return Json::parse(Record(file, i)[key].get<std::string>()); }

}  // namespace

TEST(SpriteOutline, CoversTheOpaquePixelsOnly) {
  // 400 x 300 px: an opaque 200 x 100 block in the middle, a half-opaque
  // fringe beside it that the outline leaves out. The file keeps tenths of a
  // unit, 10 px.
  std::vector<std::string> rows(300, std::string(400, '.'));
  for (int y = 100; y < 200; ++y) {
    for (int x = 100; x < 300; ++x) rows[y][x] = '#';
    for (int x = 300; x < 320; ++x) rows[y][x] = '+';
  }
  const auto mask = Mask(rows);
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 400, 300);
  ASSERT_EQ(o.x.size(), 4u) << "a rectangle's hull has its four corners";
  EXPECT_EQ(o.triangles.size(), 6u);
  struct Probe {
    double x, y;  // tenths of a unit from the centre, y up
    bool inside;
  };
  for (const Probe& p : {Probe{0, 0, true}, Probe{-9, 4, true}, Probe{9, -4, true}, Probe{10.5, 0, false},
                         Probe{0, 6, false}, Probe{-15, 14, false}})
    EXPECT_EQ(Inside(o, p.x, p.y), p.inside) << p.x << "," << p.y;
  EXPECT_EQ(*std::max_element(o.x.begin(), o.x.end()), 10) << "100 px right of the centre is one unit";
}

TEST(SpriteOutline, RowZeroIsTheTopOfThePicture) {
  // Opaque only in the top quarter: the outline lies above the centre.
  std::vector<std::string> rows(200, std::string(200, '.'));
  for (int y = 0; y < 50; ++y) rows[y] = std::string(200, '#');
  const auto mask = Mask(rows);
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 200, 200);
  ASSERT_FALSE(o.y.empty());
  EXPECT_EQ(*std::max_element(o.y.begin(), o.y.end()), 10);
  EXPECT_EQ(*std::min_element(o.y.begin(), o.y.end()), 5);
}

TEST(SpriteOutline, AClearPictureHasNoOutline) {
  const auto mask = Mask({"....", "++++"});
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 4, 2);
  EXPECT_TRUE(o.x.empty() && o.triangles.empty());
}

TEST(SpriteFile, FacingsWithTheBottomImageShareItsOutlineAndOthersGetTheirOwn) {
  Json file{{"list", {Sprite(500110, "5001_10", {"house", "house", "house_side", "", ""})}}};
  std::map<std::string, int> loads;
  auto load = [&](const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h) {
    ++loads[image];
    w = 400;
    h = 400;
    alpha.assign(160000, 0);
    const int half = image == "house" ? 100 : 50;  // the side view is narrower
    for (int y = 200 - half; y < 200 + half; ++y)
      for (int x = 200 - half; x < 200 + half; ++x) alpha[y * 400 + x] = 255;
    return true;
  };
  spritetool::Report report;
  ASSERT_TRUE(spritetool::RefreshOutlines(file, load, report));
  EXPECT_EQ(loads["house"], 1) << "the shared outline is computed once";
  EXPECT_EQ(loads["house_side"], 1);
  EXPECT_EQ(report.shared, 1);
  const Json bottom = Facing(file, 0, "bottomTexture"), bottomRight = Facing(file, 0, "bottomRightTexture"),
             right = Facing(file, 0, "rightTexture"), top = Facing(file, 0, "topTexture");
  EXPECT_EQ(bottom["vertices_x"], bottomRight["vertices_x"]);
  EXPECT_NE(bottom["vertices_x"], right["vertices_x"]);
  EXPECT_TRUE(top["vertices_x"].is_null()) << "a facing without image keeps no outline";
  EXPECT_EQ(Record(file, 0)["name"], "5001_10");
  EXPECT_EQ(file["list"][0].get<std::string>().find("\"id\":500110,\"name\""), 1u) << "the record's keys keep their order";
}

TEST(SpriteFile, ASheetIsOutlinedOnItsFirstFrame) {
  // A 4 x 2 sheet of 100 x 100 px frames. Frame 0 (top left) holds a 40 px
  // square in its middle; the other frames are full, so an outline taken over
  // the whole sheet, or over another cell, comes out bigger or off-centre.
  Json record = Json::parse(Sprite(530200, "5302", {"mill", "", "", "", ""}));
  Json entry = Json::parse(record["bottomTexture"].get<std::string>());
  entry["textureType"] = 2;
  entry["numberOfColumns"] = 4;
  entry["numberOfRows"] = 2;
  entry["framesCount"] = 8;
  record["bottomTexture"] = entry.dump();
  Json file{{"list", {record.dump()}}};
  auto load = [](const std::string&, std::vector<std::uint8_t>& alpha, int& w, int& h) {
    w = 400;
    h = 200;
    alpha.assign(80000, 255);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x) alpha[y * 400 + x] = (x >= 30 && x < 70 && y >= 30 && y < 70) ? 255 : 0;
    return true;
  };
  spritetool::Report report;
  ASSERT_TRUE(spritetool::RefreshOutlines(file, load, report));
  const Json bottom = Facing(file, 0, "bottomTexture");
  const auto xs = bottom["vertices_x"].get<std::vector<int>>(), ys = bottom["vertices_y"].get<std::vector<int>>();
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), -2) << "20 px left of the frame's centre";
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 2);
  EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), -2);
  EXPECT_EQ(*std::max_element(ys.begin(), ys.end()), 2);
  EXPECT_EQ(bottom["textureType"], 2) << "the sheet stays a sheet";
}

TEST(SpriteFile, AnUnreadableImageOrRecordLeavesTheFileAsItWas) {
  const Json original{{"list", {Sprite(1, "4203", {"tree", "", "", "", ""})}}};
  auto none = [](const std::string&, std::vector<std::uint8_t>&, int&, int&) { return false; };
  for (const Json& start : {original, Json{{"list", {"not json"}}}, Json{{"rows", Json::array()}}}) {
    Json file = start;
    spritetool::Report report;
    EXPECT_FALSE(spritetool::RefreshOutlines(file, none, report)) << start.dump();
    EXPECT_EQ(file, start);
    EXPECT_FALSE(report.errors.empty());
  }
}

TEST(SpriteFile, CleanUpKeepsWhatARowNames) {
  Json file{{"list",
             {Sprite(1, "4203", {"tree", "", "", "", ""}), Sprite(2, "9999", {"old", "", "", "", ""}),
              Sprite(3, "5001_10", {"house", "house", "", "", ""}), Sprite(4, "5201_0", {"field", "", "", "", ""}),
              Sprite(5, "5002_10", {"a", "b", "a", "", ""})}}};
  std::vector<std::string> logged, removed;
  ASSERT_TRUE(spritetool::OptimizeSprites(file, {"4203", "5001"}, {"5001_10"},
                                          [&](const std::string& l) { logged.push_back(l); }, removed));
  EXPECT_EQ(removed, (std::vector<std::string>{"9999", "5002_10"}));
  ASSERT_EQ(file["list"].size(), 3u);
  EXPECT_EQ(Record(file, 2)["name"], "5201_0") << "the fields' sprites always stay";
  EXPECT_EQ(logged, (std::vector<std::string>{"delect--------------------------old", "delect--------------------------a",
                                              "delect--------------------------b"}))
      << "each other image once, the bottom's twins not again";
}
