// Every panel the assembled game can open (each UI id the game's installers
// register a screen for) is shipped whole: a `ui` row, an `assets` row, a
// bundle entry and a layout that loads, whose root carries the asset's name.
// A screen added later is covered by registering it, with nothing to list here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/GameHooks.h"
#include "app/GameServices.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Template.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"

#ifndef GAME_CONTENT_DIR
#error "GAME_CONTENT_DIR is the repository's content folder"
#endif

namespace {

namespace fs = std::filesystem;

// The rows of a shipped table by their first column.
std::map<int, std::vector<std::string>> Rows(const char* table) {
  std::ifstream in(fs::path(GAME_CONTENT_DIR) / "tables" / table);
  std::map<int, std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
    if (!cells.empty() && !cells[0].empty()) rows[std::stoi(cells[0])] = cells;
  }
  return rows;
}

// Asset id -> layout source (relative to the content folder) as the packer files it.
std::map<int, std::string> BundleSources() {
  std::ifstream in(fs::path(GAME_CONTENT_DIR) / "packaging/bundles.json");
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::map<int, std::string> out;
  if (j.is_discarded()) return out;
  for (const auto& bundle : j.value("bundles", nlohmann::json::array()))
    for (const auto& asset : bundle.value("assets", nlohmann::json::array()))
      if (asset.contains("id") && asset.contains("source"))
        out[asset["id"].get<int>()] = asset["source"].get<std::string>();
  return out;
}

TEST(OpenedPanels, EveryPanelTheGameOpensHasItsRowsAndALoadableLayout) {
  engine::HeadlessBackend backend;
  backend.Init({});
  std::vector<int> ids;
  {
    InstallGameServices();
    const GameHooks hooks;
    for (const auto& [id, widgets] : UIWidgetBinds::RegisteredScreens()) ids.push_back(id);
  }
  // The map change opens the transition panel by its id, screen or not.
  if (std::find(ids.begin(), ids.end(), EUIType::UITransition) == ids.end()) ids.push_back(EUIType::UITransition);
  ASSERT_GT(ids.size(), 5u) << "the installers register the game's screens";
  const auto ui = Rows("ui.tsv");
  const auto assets = Rows("assets.tsv");
  const auto sources = BundleSources();
  for (int id : ids) {
    SCOPED_TRACE("UI id " + std::to_string(id));
    EXPECT_TRUE(ui.contains(id)) << "no ui row";
    auto asset = assets.find(id);
    if (asset == assets.end()) {
      ADD_FAILURE() << "no assets row";
      continue;
    }
    auto source = sources.find(id);
    if (source == sources.end()) {
      ADD_FAILURE() << "in no bundle";
      continue;
    }
    const fs::path file = fs::path(GAME_CONTENT_DIR) / source->second;
    ASSERT_TRUE(fs::exists(file)) << file;
    const engine::ObjectTemplate layout = engine::ObjectTemplate::FromFile(file);
    ASSERT_TRUE(layout.IsValid()) << file;
    ASSERT_GE(asset->second.size(), 3u);
    EXPECT_EQ(layout.Name(), asset->second[2]) << "the root is named as its asset, so pools find it";
  }
  backend.Shutdown();
}

}  // namespace
