// The builder sprite file's editing side: outlines from a picture's alpha, the
// facings that share them, the clean-up of sprites no row names, new sprites,
// removal, placeholders and pictures written out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/utils/TempDir.h"
#include "tools/spritetool/SpriteTool.h"

namespace {

using Json = nlohmann::ordered_json;
using spritetool::Outline;

// A mask from rows of text, top row first: '#' opaque, '+' half, '.' clear.
std::vector<std::uint8_t> Mask(const std::vector<std::string>& rows) {
  // Alpha 128 lies on the side that the outline treats as clear, so '+' pixels test that a soft
  // fringe takes no taps.
  std::vector<std::uint8_t> a;
  for (const auto& r : rows)
    for (char c : r) a.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
  return a;
}

// Whether a point (tenths, y up) lies in one of the outline's triangles, as a
// tap's ray meets the quad's mesh.
bool Inside(const Outline& o, double x, double y) {
  // The bound t + 2 makes an empty list or an incomplete last triple end the loop instead of
  // reading past it.
  for (std::size_t t = 0; t + 2 < o.triangles.size(); t += 3) {
    double d[3];
    for (int k = 0; k < 3; ++k) {
      const int a = o.triangles[t + k], b = o.triangles[t + (k + 1) % 3];
      // Cross product of the edge a to b with the point; its sign tells on which side of the edge
      // the point lies. For the corners (0,0), (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is
      // inside, while (5,1) gives -8 for the second edge but 4 for the first and is outside.
      d[k] = (o.x[b] - o.x[a]) * (y - o.y[a]) - (o.y[b] - o.y[a]) * (x - o.x[a]);
    }
    // Accepts both windings, so the test does not depend on the order in which a triangle's
    // corners are listed. Zero counts as inside, which puts points on an edge in the outline.
    if ((d[0] >= 0 && d[1] >= 0 && d[2] >= 0) || (d[0] <= 0 && d[1] <= 0 && d[2] <= 0)) return true;
  }
  return false;
}

// Twice the area the triangles cover, in square tenths; overlapping triangles count twice.
long long DoubleArea(const Outline& o) {
  // The sum stays in whole numbers because the area is never halved: the corners (0,0), (4,0),
  // (0,4) add 16 for an area of 8. The absolute value is taken per triangle, so triangles of
  // opposite winding cannot cancel each other.
  long long sum = 0;
  for (std::size_t t = 0; t + 2 < o.triangles.size(); t += 3) {
    const int a = o.triangles[t], b = o.triangles[t + 1], c = o.triangles[t + 2];
    sum += std::llabs(static_cast<long long>(o.x[b] - o.x[a]) * (o.y[c] - o.y[a]) -
                      static_cast<long long>(o.y[b] - o.y[a]) * (o.x[c] - o.x[a]));
  }
  return sum;
}

// One facing as the file stores it: JSON text that goes into the sprite's record as a string. The
// three outline keys start as null, so a test can tell whether RefreshOutlines filled them.
std::string Entry(const std::string& image) {
  return Json{{"texture", image}, {"offsetX", 0.0}, {"offsetY", 50.0}, {"scale", 100.0}, {"textureType", 1},
              {"numberOfColumns", 1}, {"numberOfRows", 1}, {"framesCount", 1}, {"fps", 1},
              {"vertices_x", nullptr}, {"vertices_y", nullptr}, {"triangles", nullptr}}
      .dump();
}

// Builds a record, itself JSON text inside the file's list. The images are matched to the keys by
// position, from bottom round to top, so there must be five; "" stands for a facing without a
// picture.
std::string Sprite(int id, const std::string& name, const std::vector<std::string>& images) {
  Json s{{"id", id}, {"name", name}, {"gridx", 1}, {"gridz", 1}, {"height", 0}, {"renderingLayer", 2}, {"renderingOrder", 0}};
  const char* keys[] = {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"};
  for (int i = 0; i < 5; ++i) s[keys[i]] = Entry(images[i]);
  return s.dump();
}

// Parses a copy of the record, so changing the result does not change the file; an edit has to be
// dumped back into the list.
Json Record(const Json& file, std::size_t i) { return Json::parse(file["list"][i].get<std::string>()); }
// Facings are strings inside a string, so reading one takes a second parse.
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
  // In tenths from the centre at (200, 150), the block spans -10 to 10 across and -5 to 5 up. The
  // fringe would extend it to 12, which is why the probe at 10.5 has to miss.
  const auto mask = Mask(rows);
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 400, 300);
  ASSERT_EQ(o.x.size(), 4u) << "a rectangle is its four corners";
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
  // Rows 0 to 49 lie 100 to 50 px above the centre, so y runs from 10 down to 5. Without turning
  // the rows over, the outline would come out at -10 to -5.
  for (int y = 0; y < 50; ++y) rows[y] = std::string(200, '#');
  const auto mask = Mask(rows);
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 200, 200);
  ASSERT_FALSE(o.y.empty());
  EXPECT_EQ(*std::max_element(o.y.begin(), o.y.end()), 10);
  EXPECT_EQ(*std::min_element(o.y.begin(), o.y.end()), 5);
}

TEST(SpriteOutline, AClearPictureHasNoOutline) {
  // Half-opaque pixels alone must not produce an outline either, so the second row is '+' and not
  // '.'.
  const auto mask = Mask({"....", "++++"});
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), 4, 2);
  EXPECT_TRUE(o.x.empty() && o.triangles.empty());
}

// Pixel rectangles [x0, x1) x [row0, row1), row 0 at the top.
struct Block {
  int x0, row0, x1, row1;
};

// The opaque blocks are painted first and the clear ones after them, so a clear block cuts a hole
// where the two overlap. The ring case depends on this order.
std::vector<std::uint8_t> Shape(int w, int h, const std::vector<Block>& opaque, const std::vector<Block>& clear = {}) {
  std::vector<std::uint8_t> a(static_cast<std::size_t>(w) * h, 0);
  for (const auto* list : {&opaque, &clear})
    for (const Block& b : *list)
      for (int y = b.row0; y < b.row1; ++y)
        for (int x = b.x0; x < b.x1; ++x) a[static_cast<std::size_t>(y) * w + x] = list == &opaque ? 255 : 0;
  return a;
}

TEST(SpriteOutline, FollowsConcavePicturesSoTheirHollowsTakeNoTaps) {
  // 200 x 200 px pictures: a tenth of a unit is 10 px, (0, 0) the centre, y up.
  struct Probe {
    double x, y;
    bool inside;
  };
  // The area and the probes catch different mistakes: the area shows a missing or doubled
  // triangle, while the probes show a shape of the right size in the wrong place.
  struct Case {
    const char* name;
    std::vector<Block> opaque, clear;
    // Counted in squares of 10 px. The U has two arms of 4 x 16 and a bar of 8 x 4 between them,
    // 64 + 64 + 32 = 160; the ring is 16 x 16 less 8 x 8, which is 192.
    long long doubleArea;  // square tenths, twice: nothing is covered twice
    // Chosen on both sides of an edge. The lone pixel at x 105, row 94 lies in the square from 100
    // to 110 px across and rows 90 to 100, so the outline runs from 0 to 1 on both axes: (0.5,
    // 0.5) hits and (1.5, 0.5) misses.
    std::vector<Probe> probes;
  } cases[] = {
      {"U: the hollow between the arms, which a hull would cover",
       {{20, 20, 60, 180}, {140, 20, 180, 180}, {60, 140, 140, 180}},
       {},
       2 * 160,
       {{0, 2, false}, {0, 7, false}, {-6, 0, true}, {6, 7, true}, {0, -6, true}, {-9, 0, false}}},
      {"L: the inner corner",
       {{20, 20, 60, 180}, {60, 140, 180, 180}},
       {},
       2 * 112,
       {{0, 0, false}, {4, 4, false}, {-6, 6, true}, {6, -6, true}}},
      {"ring: the hole in the middle",
       {{20, 20, 180, 180}},
       {{60, 60, 140, 140}},
       2 * 192,
       {{0, 0, false}, {-6, 0, true}, {0, 6, true}, {6, -6, true}}},
      {"two blocks: the gap between them",
       {{20, 80, 60, 120}, {140, 80, 180, 120}},
       {},
       2 * 32,
       {{0, 0, false}, {-6, 0, true}, {6, 1, true}}},
      {"a lone opaque pixel takes its square of 10 px",
       {{105, 94, 106, 95}},
       {},
       2,
       {{0.5, 0.5, true}, {1.5, 0.5, false}, {-0.5, 0.5, false}}},
      {"a hollow inside one square stays covered",
       {{80, 80, 100, 120}, {105, 80, 125, 120}},
       {},
       2 * 20,
       {{0.2, 0, true}, {-1, 0, true}, {2.5, 0, true}, {3.5, 0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A square is covered as soon as one of its pixels is opaque. In the last case the gap from
    // 100 to 105 px shares its square with the block that starts at 105, so it is covered, and
    // five columns by four rows make the 20 squares expected.
    const auto mask = Shape(200, 200, c.opaque, c.clear);
    const Outline o = spritetool::OutlineFromAlpha(mask.data(), 200, 200);
    ASSERT_EQ(o.x.size(), o.y.size());
    ASSERT_EQ(o.triangles.size() % 3, 0u);
    // Has to come before DoubleArea and Inside, which use these indices on x and y without
    // checking them.
    for (int t : o.triangles) ASSERT_TRUE(t >= 0 && t < static_cast<int>(o.x.size()));
    EXPECT_EQ(DoubleArea(o), c.doubleArea);
    for (const Probe& p : c.probes) EXPECT_EQ(Inside(o, p.x, p.y), p.inside) << p.x << "," << p.y;
  }
}

TEST(SpriteOutline, AHugePictureStillFitsSixteenBitIndices) {
  // A 2600 px checkerboard of 10 px squares would need more corners than 16 bits
  // can index, so its squares grow; the outline still covers the picture.
  const int side = 2600;
  // 260 x 260 squares meet at 261 x 261 points, about 68,000, while 16 bits can number 65,536. A
  // checkerboard is a hard case because its squares touch only at corners, so they cannot merge
  // into larger rectangles.
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) mask[static_cast<std::size_t>(y) * side + x] = ((x / 10 + y / 10) % 2) ? 255 : 0;
  const Outline o = spritetool::OutlineFromAlpha(mask.data(), side, side);
  ASSERT_FALSE(o.triangles.empty());
  EXPECT_LE(o.x.size(), 65536u);
  // The highest index is checked as well as the count, since the indices are what must fit into 16
  // bits.
  EXPECT_LE(*std::max_element(o.triangles.begin(), o.triangles.end()), 65535);
  EXPECT_TRUE(Inside(o, 0.5, 0.5));
  // This point is 50 px from the top and left edges; together with the one near the centre it
  // shows that larger squares still reach the picture's outer parts.
  EXPECT_TRUE(Inside(o, -125, 125));
}

TEST(SpriteFile, FacingsWithTheBottomImageShareItsOutlineAndOthersGetTheirOwn) {
  Json file{{"list", {Sprite(500110, "5001_10", {"house", "house", "house_side", "", ""})}}};
  // Counts the loads per image name, which shows that facings with the same picture do not read it
  // again.
  std::map<std::string, int> loads;
  auto load = [&](const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h) {
    ++loads[image];
    w = 400;
    h = 400;
    alpha.assign(160000, 0);
    // The two pictures need different outlines, or the comparison of bottom and right below would
    // prove nothing: the house reaches 10 tenths from the centre, the side view 5.
    const int half = image == "house" ? 100 : 50;  // the side view is narrower
    for (int y = 200 - half; y < 200 + half; ++y)
      for (int x = 200 - half; x < 200 + half; ++x) alpha[y * 400 + x] = 255;
    return true;
  };
  spritetool::Report report;
  ASSERT_TRUE(spritetool::RefreshOutlines(file, load, report));
  EXPECT_EQ(loads["house"], 1) << "the shared outline is computed once";
  EXPECT_EQ(loads["house_side"], 1);
  // Only the bottom right facing shares. The bottom owns the outline, the right has another
  // picture, and the two empty facings are not counted.
  EXPECT_EQ(report.shared, 1);
  const Json bottom = Facing(file, 0, "bottomTexture"), bottomRight = Facing(file, 0, "bottomRightTexture"),
             right = Facing(file, 0, "rightTexture"), top = Facing(file, 0, "topTexture");
  EXPECT_EQ(bottom["vertices_x"], bottomRight["vertices_x"]);
  EXPECT_NE(bottom["vertices_x"], right["vertices_x"]);
  EXPECT_TRUE(top["vertices_x"].is_null()) << "a facing without image keeps no outline";
  EXPECT_EQ(Record(file, 0)["name"], "5001_10");
  // Position 1 is directly after the opening brace, so id must still be the first key and name the
  // second. Rewriting the record through a JSON type that sorts its keys would put
  // bottomRightTexture first.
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
  // The entry is a parsed copy, so it has to be written back as text for the record to carry the
  // sheet's settings.
  record["bottomTexture"] = entry.dump();
  Json file{{"list", {record.dump()}}};
  auto load = [](const std::string&, std::vector<std::uint8_t>& alpha, int& w, int& h) {
    w = 400;
    h = 200;
    // Fills the whole sheet first, then the loop rewrites frame 0 alone. Its square covers 30 to
    // 70 px of a 100 px frame, 20 px either side of the centre, so the outline runs from -2 to 2.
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
  // Three ways to fail: a picture that cannot be loaded, a record that is not JSON, and a file
  // without a list. Each must report an error and leave the file equal to its start, with nothing
  // half written.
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
  // 4203 and 5001_10 are each named in one of the two lists, and 5201_0 stays though neither holds
  // it. That leaves 9999 and 5002_10 to remove, reported in file order.
  ASSERT_TRUE(spritetool::OptimizeSprites(file, {"4203", "5001"}, {"5001_10"},
                                          [&](const std::string& l) { logged.push_back(l); }, removed));
  EXPECT_EQ(removed, (std::vector<std::string>{"9999", "5002_10"}));
  ASSERT_EQ(file["list"].size(), 3u);
  EXPECT_EQ(Record(file, 2)["name"], "5201_0") << "the fields' sprites always stay";
  // Sprite 5002_10 uses the pictures a, b, a: the right facing repeats the bottom's, so a is
  // logged once. The wording of the line is compared exactly, spelling included.
  EXPECT_EQ(logged, (std::vector<std::string>{"delect--------------------------old", "delect--------------------------a",
                                              "delect--------------------------b"}))
      << "each other image once, the bottom's twins not again";
}

namespace {

// Draws in the order given, then fails the test if asked for more.
spritetool::DrawId Draws(std::vector<int> values, int& asked) {
  // The returned function owns the values but only refers to the counter, so the caller's asked
  // must outlive it. This lets a test read the number of draws afterwards.
  return [values = std::move(values), &asked](int lo, int hi) {
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 998);
    if (asked >= static_cast<int>(values.size())) {
      ADD_FAILURE() << "drawn more often than expected";
      // Returning here keeps the next line from reading past the end of the values.
      return lo;
    }
    return values[asked++];
  };
}

Json FileWithIds(const std::vector<int>& ids) {
  Json file{{"list", Json::array()}};
  // Only what the id and position operations read, so 899 of them stay small.
  for (int id : ids) file["list"].push_back(Json{{"id", id}, {"name", "s" + std::to_string(id)}}.dump());
  return file;
}

std::vector<int> IdsOf(const Json& file) {
  std::vector<int> ids;
  for (std::size_t i = 0; i < file["list"].size(); ++i) ids.push_back(Record(file, i)["id"].get<int>());
  return ids;
}

}  // namespace

TEST(SpriteFile, ANewSpriteDrawsAnIdNoSpriteHas) {
  std::vector<int> all;
  for (int id = 100; id <= 998; ++id) all.push_back(id);
  // Leaves one free id out of 899, so the search can end only on 777.
  std::vector<int> allBut777 = all;
  allBut777.erase(std::find(allBut777.begin(), allBut777.end(), 777));
  // The number of draws is checked beside the result. With 500 and 501 taken, the draws 500, 501,
  // 500 are rejected and 777 is accepted, which makes four. A full range must be recognised
  // without drawing, since no draw could ever succeed.
  struct Case {
    const char* name;
    std::vector<int> ids, draws;
    int expected;  // -1: refused
    int asked;
  } cases[] = {
      {"an empty list takes the first draw", {}, {500}, 500, 1},
      {"a taken id is drawn again", {500, 501, 5001}, {500, 501, 500, 777}, 777, 4},
      {"ids outside the range leave it free", {99, 999}, {998}, 998, 1},
      {"one free id is found", allBut777, {100, 998, 777}, 777, 3},
      {"a full range is refused before any draw", all, {}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    std::string error;
    const int id = spritetool::UnusedId(FileWithIds(c.ids), Draws(c.draws, asked), error);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(asked, c.asked);
    // An error message and a refused id go together: a success must leave the text empty, a
    // refusal must fill it.
    EXPECT_EQ(error.empty(), c.expected >= 0) << error;
  }
}

TEST(SpriteFile, ANewSpriteHasTheEditorsDefaultsAndComesLast) {
  Json file = FileWithIds({300});
  std::string error;
  ASSERT_TRUE(spritetool::AddNewSprite(file, 412, "New Sprite", false, error)) << error;
  ASSERT_TRUE(spritetool::AddNewSprite(file, 413, "5003_10", true, error)) << error;
  EXPECT_EQ(IdsOf(file), (std::vector<int>{300, 412, 413}));
  // The record is compared as text, which also fixes the order of its keys; comparing parsed
  // values could miss a change of how the file is written.
  const std::string record = file["list"][1].get<std::string>();
  EXPECT_EQ(record.substr(0, record.find(",\"bottomTexture\"")),
            R"({"id":412,"name":"New Sprite","gridx":1,"gridz":1,"height":0,"renderingLayer":2,"renderingOrder":0)");
  for (const char* key : {"bottomTexture", "bottomRightTexture", "rightTexture", "topRightTexture", "topTexture"}) {
    SCOPED_TRACE(key);
    // Comparing the dump tells 0.0 from 0, so the offsets and the scale must stay floating point
    // numbers.
    EXPECT_EQ(Facing(file, 1, key).dump(),
              R"({"texture":"","offsetX":0.0,"offsetY":50.0,"scale":50.0,"textureType":1,"numberOfColumns":1,)"
              R"("numberOfRows":1,"framesCount":1,"fps":1,"vertices_x":null,"vertices_y":null,"triangles":null})");
    EXPECT_EQ(Facing(file, 2, key)["texture"], "5003_10") << "a sprite with a picture names it in every facing";
  }
  // Each refused call below breaks one rule only: the first pairs a used id with a new name, the
  // second a free id with a used name. The copy shows that a refusal adds nothing.
  const Json before = file;
  EXPECT_FALSE(spritetool::AddNewSprite(file, 300, "again", false, error));
  EXPECT_EQ(file, before) << "an id in use is refused";
  EXPECT_FALSE(spritetool::AddNewSprite(file, 414, "New Sprite", false, error));
  EXPECT_EQ(file, before) << "so is a name in use, which the game's table would skip";
}

TEST(SpriteFile, RemovalTakesTheSpriteAtAPositionCountedFromOne) {
  struct Case {
    const char* name;
    int at;
    // An empty list can stand for a refusal because removing one of three sprites always leaves
    // two.
    std::vector<int> left;  // empty: refused, the list as it was
    int removed;
  } cases[] = {
      {"the first", 1, {20, 30}, 10},  {"the last", 3, {10, 20}, 30},
      {"the middle", 2, {10, 30}, 20}, {"zero", 0, {}, 0},
      {"past the end", 4, {}, 0},      {"negative", -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a fresh list, so an earlier removal cannot shift the positions.
    Json file = FileWithIds({10, 20, 30});
    int id = 0;
    std::string name, error;
    const bool ok = spritetool::RemoveSpriteAt(file, c.at, id, name, error);
    EXPECT_EQ(ok, !c.left.empty()) << error;
    EXPECT_EQ(IdsOf(file), c.left.empty() ? (std::vector<int>{10, 20, 30}) : c.left);
    if (ok) {
      EXPECT_EQ(id, c.removed);
      EXPECT_EQ(name, "s" + std::to_string(c.removed));
    }
  }
  // Position 1 exists here, but its record cannot be parsed, so there is no id or name to report
  // and the removal is refused.
  Json broken{{"list", {"not json"}}};
  int id = 0;
  std::string name, error;
  EXPECT_FALSE(spritetool::RemoveSpriteAt(broken, 1, id, name, error));
  EXPECT_FALSE(error.empty());
}

namespace {

// 7 x 5 px, every pixel different, alpha from clear to opaque.
spritetool::Picture Painted() {
  spritetool::Picture p;
  p.width = 7;
  p.height = 5;
  // The products fit in a byte, so the casts lose nothing: red ends at 6 * 36 = 216, green at 4 *
  // 60 = 240 and alpha at 34 * 7 = 238. The first pixel has alpha 0 but blue 255, so a writer that
  // drops the colour of clear pixels is caught.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(x * 36), static_cast<std::uint8_t>(y * 60),
                                   static_cast<std::uint8_t>(255 - x - y), static_cast<std::uint8_t>((x + 7 * y) * 7)});
  return p;
}

// A failed read is recorded but does not stop the test; the caller's comparisons then run on
// whatever p holds.
spritetool::Picture Read(const std::filesystem::path& file) {
  spritetool::Picture p;
  std::string error;
  EXPECT_TRUE(spritetool::ReadPicture(file, p, error)) << error;
  return p;
}

}  // namespace

TEST(SpritePictures, APlaceholderIsABlankPictureAndNeverReplacesArt) {
  utils_test::TempDir dir;
  const std::filesystem::path folder = dir.path() / "Res" / "Builder" / "Buildings";
  bool made = false;
  std::string error;
  // The return value and made say different things: true means no error, made means that a new
  // picture was written. An existing picture therefore gives true with made false, as the second
  // call below shows.
  ASSERT_TRUE(spritetool::MakePlaceholder(folder, "5003_10", made, error)) << error;
  EXPECT_TRUE(made) << "the missing folder is made too";
  const spritetool::Picture blank = Read(folder / "5003_10.png");
  EXPECT_EQ(blank.width, 256);
  EXPECT_EQ(blank.height, 256);
  EXPECT_TRUE(std::all_of(blank.rgba.begin(), blank.rgba.end(), [](std::uint8_t v) { return v == 0; }));

  ASSERT_TRUE(spritetool::WritePicture(folder / "4203.png", Painted(), error)) << error;
  // Keeps the file's bytes, not its pixels, so even writing the same picture again with another
  // encoding would be noticed.
  const std::string art = utils_test::ReadBytes(folder / "4203.png");
  ASSERT_TRUE(spritetool::MakePlaceholder(folder, "4203", made, error)) << error;
  EXPECT_FALSE(made);
  EXPECT_EQ(utils_test::ReadBytes(folder / "4203.png"), art);

  // A name is used as a file name inside the folder; a separator or ".." would lead somewhere else
  // and an empty name has no file. The count at the end shows that these calls left nothing
  // behind.
  for (const char* name : {"../4203", "a/b", "", ".."}) {
    EXPECT_FALSE(spritetool::MakePlaceholder(folder, name, made, error)) << name;
    EXPECT_FALSE(made);
  }
  EXPECT_EQ(utils_test::Tree(dir.path()).size(), 5u) << "three folders and two pictures, nothing else";
}

TEST(SpritePictures, ASpritesPictureIsWrittenAsItIsForEachFacing) {
  utils_test::TempDir dir;
  const std::filesystem::path images = dir.path() / "Buildings";
  spritetool::Picture front = Painted(), side = Painted();
  // Step 4 reaches the red byte of each pixel. Painted uses multiples of 36 for red and never 9,
  // so the two pictures differ in every pixel and cannot be mistaken for each other.
  for (std::size_t i = 0; i < side.rgba.size(); i += 4) side.rgba[i] = 9;
  std::string error;
  // The test does not create this folder, so WritePicture has to make it.
  ASSERT_TRUE(spritetool::WritePicture(images / "house.png", front, error)) << error;
  ASSERT_TRUE(spritetool::WritePicture(images / "house_side.png", side, error)) << error;
  const Json file{{"list",
                   {Sprite(7, "5001_10", {"house", "", "house_side", "", ""}), Sprite(8, "bare", {"", "", "", "", ""}),
                    Sprite(9, "lost", {"gone", "", "", "", ""})}}};
  // Facings are numbered 0 to 7, so 8 is the first one refused. For the left facing the expected
  // picture is the right's, pixel for pixel; Painted is not symmetric, so a mirrored export would
  // fail.
  struct Case {
    const char* name;
    int id, facing;
    const spritetool::Picture* expected;  // null: refused, nothing written
  } cases[] = {
      {"bottom", 7, 0, &front},
      {"right", 7, 2, &side},
      {"left takes the right's picture", 7, 6, &side},
      {"bottom right without picture falls back to the bottom's", 7, 1, &front},
      {"bottom left, the same", 7, 7, &front},
      {"top, the same", 7, 4, &front},
      {"no such facing", 7, 8, nullptr},
      {"no such sprite", 70, 0, nullptr},
      {"a sprite without any picture", 8, 0, nullptr},
      {"a picture not in the folder", 9, 0, nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each case, so the check that a refused export wrote nothing cannot
    // find the picture of an earlier case.
    const std::filesystem::path out = dir.path() / "out" / std::to_string(n++) / "shot.png";
    error.clear();
    const bool ok = spritetool::ExportPicture(file, c.id, c.facing, images, out, error);
    ASSERT_EQ(ok, c.expected != nullptr) << error;
    if (!ok) {
      EXPECT_FALSE(error.empty());
      EXPECT_FALSE(std::filesystem::exists(out));
      continue;
    }
    const spritetool::Picture back = Read(out);
    EXPECT_EQ(back.width, c.expected->width);
    EXPECT_EQ(back.height, c.expected->height);
    EXPECT_EQ(back.rgba, c.expected->rgba) << "every channel of every pixel, alpha too";
  }
}
