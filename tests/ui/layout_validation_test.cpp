/*
 * Checks panel layouts against the widget tables their screens declare. One test walks the tables
 * and validates each shipped layout file, and the other feeds small hand-made layouts to the
 * validator and looks for the expected message. Both rely on the widget types being registered by
 * the fixture first, since the validator has to recognise component names. A problem is reported
 * as text in a list, and an empty list means the layout fits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/LayoutValidator.h"
#include "ui/panels/PanelWidgets.h"

#ifndef GAME_CONTENT_DIR
#error "GAME_CONTENT_DIR is the repository's content folder"
#endif

namespace {

class LayoutValidation : public ::testing::Test {
 protected:
  // Registration follows the backend's start and runs for every test, so no test depends on
  // another having registered the types.
  void SetUp() override {
    backend.Init();
    uitest::RegisterAll();
  }
  void TearDown() override { backend.Shutdown(); }
  engine::HeadlessBackend backend;
};

// An unreadable file yields an empty string, which is why the caller checks that the file exists
// first.
std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(LayoutValidation, EveryShippedPanelLayoutMatchesItsScreen) {
  const std::filesystem::path dir = std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui/panels";
  for (const UIScreenWidgets* table : PanelWidgetTables()) {
    // The file name is built from the table's own layout name, so a new table is covered without a
    // change here.
    const std::filesystem::path file = dir / (table->layout + ".prefab");
    SCOPED_TRACE(file.string());
    // A missing file ends the test at once, while a layout with problems only marks a failure and
    // lets the remaining tables be checked.
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::vector<std::string> problems = ValidateLayout(Read(file), *table, file.filename().string());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
}

TEST_F(LayoutValidation, BrokenLayoutsAreReported) {
  // The flag on "Tip" makes that widget optional: the sound layout below has no such entry and
  // must still pass.
  const UIScreenWidgets table{100032, "UITipSimple", "x",
                              {{"ConfirmBtn", WidgetBindType::Button}, {"Tip", WidgetBindType::Transform, true}}};
  // The smallest layout that passes, with one bind whose path leads to child B, which does carry a
  // Button. The broken cases are mostly made from it by a single edit each.
  const std::string good = R"({"name":"P","rect":{},"components":[{"type":"UIWidgetBinds","widgets":[
      {"name":"ConfirmBtn","kind":"Button","path":"B"}]}],"children":[{"name":"B","rect":{},"components":[{"type":"Image"},{"type":"Button"}]}]})";
  struct Case {
    const char* name;
    std::string layout;
    const char* problem;  // null: none
  };
  // Replaces the first occurrence only. The searched text must appear word for word in the good
  // layout, because replace throws when find comes back with npos. For example, turning the path
  // "B" into "C" leaves the bind pointing at a node that does not exist.
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // The two scroll cases differ only in the content path. "S/Viewport" exists and passes, while
  // "S/Viewport/Content" goes one node too deep, which shows that paths in other components are
  // checked too.
  const Case cases[] = {
      {"sound", good, nullptr},
      {"broken json", "{", "not valid JSON"},
      {"no panel component", R"({"name":"P"})", "no UIWidgetBinds"},
      {"another id", edit(R"("type":"UIWidgetBinds",)", R"("type":"UIWidgetBinds","uiType":100006,)"), "uiType 100006"},
      {"missing widget", edit(R"("name":"ConfirmBtn")", R"("name":"ConfirmButton")"), "needs widget \"ConfirmBtn\""},
      {"wrong kind", edit(R"("kind":"Button")", R"("kind":"Text")"), "no such component"},
      {"unknown kind", edit(R"("kind":"Button")", R"("kind":"Buton")"), "no known kind"},
      {"bad path", edit(R"("path":"B")", R"("path":"C")"), "names no node"},
      // A node named by another component's field: the list would not scroll.
      {"scroll content that is not there",
       edit(R"({"type":"Button"}]})", R"({"type":"Button"}]},{"name":"S","rect":{},"components":[{"type":"ScrollRect","content":"S/Viewport/Content"}],"children":[{"name":"Viewport","rect":{}}]})"),
       "names no node (\"S/Viewport/Content\")"},
      {"scroll content that is there",
       edit(R"({"type":"Button"}]})", R"({"type":"Button"}]},{"name":"S","rect":{},"components":[{"type":"ScrollRect","content":"S/Viewport"}],"children":[{"name":"Viewport","rect":{}}]})"),
       nullptr},
      {"duplicate", edit(R"({"name":"ConfirmBtn","kind":"Button","path":"B"})",
                         R"({"name":"ConfirmBtn","kind":"Button","path":"B"},{"name":"ConfirmBtn","kind":"Button","path":"B"})"),
       "appears twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> problems = ValidateLayout(c.layout, table, "test");
    if (!c.problem) {
      EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
      continue;
    }
    // One matching message is enough, since a single mistake may raise further problems as well.
    bool found = false;
    for (const auto& p : problems) found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << ::testing::PrintToString(problems);
  }
}

}  // namespace
