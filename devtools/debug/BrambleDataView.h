#pragma once
// Reads the builder's quest data file of a demo map, "quests.json", from
// "Bramble_cove_data/" in the developer folder (the original kept it in the
// editor's project, which a player's install does not have). Its first line
// is an items collection in the builder's JSON.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "mapitems/builder/BuilderTables.h"

class BrambleDataView : public engine::Component {
 public:
  // Records of the data file's format; the view reads neither.
  struct ItemData {
    int id = 0;
    std::string name;
    int gridx = 4;
    int gridz = 4;
  };
  struct ItemJson {
    std::vector<std::string> quests;
  };

  // The collection, or none when the file is missing or does not read (the
  // builder reader logs what it refused).
  static std::shared_ptr<ItemsCollection> LoadJson();
  static std::filesystem::path FilePath();
};
