// spritetool: edits the builder sprite file and the pictures beside it.
//   spritetool outline --sprites Sprite.json --images <Builder/Buildings folder>
//     recomputes each image's outline from its opaque pixels (the tap shape);
//   spritetool optimize --sprites Sprite.json --tables <table sources folder>
//     removes the sprites no item or building row names;
//   spritetool new --sprites Sprite.json --images DIR [--name NAME] [--placeholder]
//     appends a sprite with a free random id (made with the file when there is none);
//   spritetool remove --sprites Sprite.json --at N
//     removes the N-th sprite of the list (1 is the first);
//   spritetool placeholder --images DIR --name NAME
//     writes a blank picture to paint over, unless there is one;
//   spritetool png --sprites Sprite.json --images DIR --id ID [--facing 0-7] --out FILE
//     writes the picture a sprite shows for a facing to FILE.
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "engine/device/OutputFile.h"
#include "tools/spritetool/SpriteTool.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// One column of a table source (tab-separated, header first), as text.
bool ReadColumn(const fs::path& file, const std::string& column, std::set<std::string>& out) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  auto split = [](const std::string& s) {
    std::vector<std::string> cells;
    std::stringstream ss(s);
    std::string cell;
    while (std::getline(ss, cell, '\t')) cells.push_back(cell);
    return cells;
  };
  const auto header = split(line);
  std::size_t at = header.size();
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == column) at = i;
  if (at == header.size()) return false;
  while (std::getline(in, line)) {
    const auto cells = split(line);
    if (at < cells.size() && !cells[at].empty()) out.insert(cells[at]);
  }
  return true;
}

int Usage() {
  std::cerr << "usage: spritetool outline --sprites FILE --images DIR\n"
               "       spritetool optimize --sprites FILE --tables DIR\n"
               "       spritetool new --sprites FILE --images DIR [--name NAME] [--placeholder]\n"
               "       spritetool remove --sprites FILE --at N\n"
               "       spritetool placeholder --images DIR --name NAME\n"
               "       spritetool png --sprites FILE --images DIR --id ID [--facing 0-7] --out FILE\n";
  return 2;
}

int Fail(const std::string& why) {
  std::cerr << "spritetool: " << why << "\n";
  return 1;
}

bool Whole(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// A missing file reads as an empty list only where asked (a new sprite starts one).
int ReadSprites(const fs::path& path, bool missingIsEmpty, Json& file) {
  std::error_code ec;
  if (missingIsEmpty && !fs::exists(fs::symlink_status(path, ec))) {
    file = Json{{"list", Json::array()}};
    return 0;
  }
  if (!fs::is_regular_file(path, ec)) return Fail("cannot read " + path.string() + ": not a file");
  std::ifstream in(path);
  file = Json::parse(in, nullptr, false);
  if (!in || file.is_discarded()) return Fail(path.string() + " is not a sprite file");
  return 0;
}

int WriteSprites(const fs::path& path, const Json& file) {
  std::string error;
  if (!engine::OutputFile::Write(path, file.dump(), &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  std::map<std::string, std::string> flags;
  bool placeholder = false;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--placeholder") {
      placeholder = true;
    } else if ((flag == "--sprites" || flag == "--images" || flag == "--tables" || flag == "--name" || flag == "--at" ||
                flag == "--id" || flag == "--facing" || flag == "--out") &&
               i + 1 < argc) {
      flags[flag] = argv[++i];
    } else {
      return Usage();
    }
  }
  auto has = [&](const char* f) { return flags.count(f) > 0 && !flags[f].empty(); };
  const fs::path sprites = flags["--sprites"], images = flags["--images"];
  Json file;
  std::string error;

  if (command == "outline") {
    if (!has("--sprites") || !has("--images")) return Usage();
    if (int rc = ReadSprites(sprites, false, file)) return rc;
    spritetool::Report report;
    const bool ok = spritetool::RefreshOutlines(
        file,
        [&](const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h) {
          fs::path path;
          spritetool::Picture picture;
          std::string why;
          if (!spritetool::PicturePath(images, image, path) || !spritetool::ReadPicture(path, picture, why))
            return false;
          w = picture.width;
          h = picture.height;
          alpha.resize(static_cast<std::size_t>(w) * h);
          for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = picture.rgba[i * 4 + 3];
          return true;
        },
        report);
    for (const auto& e : report.errors) std::cerr << "spritetool: " << e << "\n";
    if (!ok) return 1;
    std::cout << "spritetool: " << report.outlined << " outlines, " << report.shared << " shared\n";
    return WriteSprites(sprites, file);
  }
  if (command == "optimize") {
    if (!has("--sprites") || !has("--tables")) return Usage();
    if (int rc = ReadSprites(sprites, false, file)) return rc;
    const fs::path tables = flags["--tables"];
    std::set<std::string> itemIds, buildSprites;
    if (!ReadColumn(tables / "data_info.tsv", "item_id", itemIds) ||
        !ReadColumn(tables / "build_info.tsv", "sprite_id", buildSprites))
      return Fail("the item and building tables can't be read in " + tables.string());
    std::vector<std::string> removed;
    if (!spritetool::OptimizeSprites(
            file, itemIds, buildSprites, [](const std::string& l) { std::cerr << l << "\n"; }, removed))
      return Fail("a sprite record is not JSON");
    std::cout << "spritetool: " << removed.size() << " sprites removed\n";
    return WriteSprites(sprites, file);
  }
  if (command == "new") {
    if (!has("--sprites") || !has("--images")) return Usage();
    const std::string name = has("--name") ? flags["--name"] : "New Sprite";
    if (int rc = ReadSprites(sprites, true, file)) return rc;
    std::mt19937 rng{std::random_device{}()};
    const int id = spritetool::UnusedId(
        file, [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }, error);
    if (id < 0) return Fail(error);
    // Tried on a copy first: a refused sprite leaves no stray placeholder behind.
    if (Json trial = file; !spritetool::AddNewSprite(trial, id, name, false, error)) return Fail(error);
    bool made = false;
    if (placeholder && !spritetool::MakePlaceholder(images, name, made, error)) return Fail(error);
    fs::path picture;
    std::error_code ec;
    const bool hasPicture = spritetool::PicturePath(images, name, picture) && fs::is_regular_file(picture, ec);
    if (!spritetool::AddNewSprite(file, id, name, hasPicture, error)) return Fail(error);
    if (int rc = WriteSprites(sprites, file)) return rc;
    std::cout << "spritetool: sprite " << id << " \"" << name << "\" added"
              << (made         ? ", with a blank picture"
                  : hasPicture ? ""
                               : ", without a picture")
              << "\n";
    return 0;
  }
  if (command == "remove") {
    int at = 0;
    if (!has("--sprites") || !has("--at")) return Usage();
    if (!Whole(flags["--at"], at)) return Fail("--at " + flags["--at"] + " is not a whole number");
    if (int rc = ReadSprites(sprites, false, file)) return rc;
    int id = 0;
    std::string name;
    if (!spritetool::RemoveSpriteAt(file, at, id, name, error)) return Fail(error);
    if (int rc = WriteSprites(sprites, file)) return rc;
    std::cout << "spritetool: sprite " << id << " \"" << name << "\" removed\n";
    return 0;
  }
  if (command == "placeholder") {
    if (!has("--images") || !has("--name")) return Usage();
    bool made = false;
    if (!spritetool::MakePlaceholder(images, flags["--name"], made, error)) return Fail(error);
    std::cout << "spritetool: " << (made ? "blank picture written for \"" : "a picture is there already for \"")
              << flags["--name"] << "\"\n";
    return 0;
  }
  if (command == "png") {
    int id = 0, facing = 0;
    if (!has("--sprites") || !has("--images") || !has("--id") || !has("--out")) return Usage();
    if (!Whole(flags["--id"], id)) return Fail("--id " + flags["--id"] + " is not a whole number");
    if (has("--facing") && !Whole(flags["--facing"], facing))
      return Fail("--facing " + flags["--facing"] + " is not a whole number");
    if (int rc = ReadSprites(sprites, false, file)) return rc;
    if (!spritetool::ExportPicture(file, id, facing, images, flags["--out"], error)) return Fail(error);
    std::cout << "spritetool: " << flags["--out"] << " written\n";
    return 0;
  }
  return Usage();
}
