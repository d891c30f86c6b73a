/*
 * Loads an items collection from the first line of a JSON file in the developer folder, giving
 * null when the file, the line or the JSON fails.
 */
#include "devtools/debug/BrambleDataView.h"

#include <fstream>

#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"

std::filesystem::path BrambleDataView::FilePath() {
  return engine::DeveloperGate::Folder() / "Bramble_cove_data" / "quests.json";
}

std::shared_ptr<ItemsCollection> BrambleDataView::LoadJson() {
  std::ifstream in(FilePath(), std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return nullptr;
  // Binary mode leaves the "\r" of a CRLF ending in the line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  auto items = std::make_shared<ItemsCollection>();
  if (!items->SetJson(line)) return nullptr;
  engine::Debug::Log("=========================== Item加载成功 ==========================");
  return items;
}
