// The three list screens' shipped layouts bind every widget their screens
// declare, and the card and tab templates name nodes that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/catalogue/CatalogueScreens.h"
#include "screens/catalogue/InfiniteScrollView.h"
#include "screens/catalogue/ScrollViewItem.h"
#include "tests/ui/UiFixture.h"
#include "ui/manager/LayoutValidator.h"

namespace {

namespace fs = std::filesystem;

// An unopened file yields an empty string rather than an error, so the layout test asserts that
// the file exists first. Binary mode keeps the bytes as shipped.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Follows a slash-separated path down the "children" arrays, one name per level, and returns null
// at the first name that isn't found. An empty path has no parts and returns the starting node.
// Where siblings share a name, the last one wins. The const lookups insert nothing, so visited
// nodes must carry "children" and "name".
const nlohmann::json* Child(const nlohmann::json& node, const std::string& path) {
  const nlohmann::json* at = &node;
  std::stringstream parts(path);
  std::string part;
  while (std::getline(parts, part, '/')) {
    const nlohmann::json* next = nullptr;
    for (const auto& c : (*at)["children"])
      if (c["name"] == part) next = &c;
    if (!next) return nullptr;
    at = next;
  }
  return at;
}

class CatalogueLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    uitest::RegisterAll();
    tokens = catalogue::RegisterCatalogueScreens();
  }
  // Drops the screens' registrations before the backend shuts down, the reverse of SetUp.
  void TearDown() override {
    tokens.clear();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  std::vector<engine::HookToken> tokens;
};

TEST_F(CatalogueLayouts, EveryScreenLayoutMatchesItsWidgets) {
  const fs::path dir = fs::path(GAME_CONTENT_DIR) / "templates/ui/panels";
  for (const UIScreenWidgets* table : {&UIShop::Widgets(), &UIStoreBox::Widgets(), &UIMap::Widgets()}) {
    const fs::path file = dir / (table->layout + ".prefab");
    SCOPED_TRACE(file.string());
    // Stops here on a missing file, since Read would pass on an empty text and the validator's
    // complaints would hide the cause.
    ASSERT_TRUE(fs::exists(file));
    const std::vector<std::string> problems = ValidateLayout(Read(file), *table, file.filename().string());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
}

// Every node path a component names resolves from the template's root.
TEST_F(CatalogueLayouts, NodeFieldsOfTheCardsListsAndTabsResolve) {
  const fs::path dir = fs::path(GAME_CONTENT_DIR) / "templates/ui";
  for (const char* name : {"CardItem.prefab", "CardTab.prefab", "panels/UIShop.prefab", "panels/UIStoreBox.prefab",
                           "panels/UIMap.prefab"}) {
    SCOPED_TRACE(name);
    const nlohmann::json root = nlohmann::json::parse(Read(dir / name));
    int checked = 0;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      for (const auto& c : node["components"]) {
        const std::string type = c["type"];
        if (type != "ScrollViewItem" && type != "InfiniteScrollView" && type != "ScrollRect") continue;
        for (const auto& [key, value] : c.items()) {
          // String fields are taken as node paths, except the component's type and its
          // movementType, which is text but names no node.
          if (key == "type" || key == "movementType" || !value.is_string()) continue;
          // Paths are looked up from the template's root, not from the node that carries the
          // component.
          EXPECT_TRUE(Child(root, value.get<std::string>())) << type << "." << key << " = " << value;
          ++checked;
        }
      }
      for (const auto& k : node["children"]) walk(k);
    };
    walk(root);
    // Guards against a pass in which no field was looked at; the tab template may have none.
    if (std::string(name) != "CardTab.prefab") EXPECT_GT(checked, 0);
  }
}

}  // namespace
