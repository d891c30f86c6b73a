// spritetool: edits the builder sprite file in place.
//   spritetool outline --sprites Sprite.json --images <Builder/Buildings folder>
//     recomputes each image's outline from its opaque pixels (the tap shape);
//   spritetool optimize --sprites Sprite.json --tables <table sources folder>
//     removes the sprites no item or building row names.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/spritetool/SpriteTool.h"

namespace {

namespace fs = std::filesystem;

bool ReadAlpha(const fs::path& file, std::vector<std::uint8_t>& alpha, int& w, int& h) {
  SDL_Surface* raw = IMG_Load(file.string().c_str());
  if (!raw) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) return false;
  w = rgba->w;
  h = rgba->h;
  alpha.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
    for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3];
  }
  SDL_FreeSurface(rgba);
  return true;
}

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
               "       spritetool optimize --sprites FILE --tables DIR\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  fs::path sprites, images, tables;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--sprites") sprites = argv[i + 1];
    else if (flag == "--images") images = argv[i + 1];
    else if (flag == "--tables") tables = argv[i + 1];
    else return Usage();
  }
  if (sprites.empty() || (command == "outline" && images.empty()) || (command == "optimize" && tables.empty()))
    return Usage();

  std::ifstream in(sprites);
  nlohmann::ordered_json file = nlohmann::ordered_json::parse(in, nullptr, false);
  if (!in || file.is_discarded()) {
    std::cerr << "spritetool: " << sprites.string() << " is not a sprite file\n";
    return 1;
  }
  if (command == "outline") {
    spritetool::Report report;
    const bool ok = spritetool::RefreshOutlines(
        file,
        [&](const std::string& image, std::vector<std::uint8_t>& alpha, int& w, int& h) {
          // An image name is a file of the folder, never a path out of it.
          if (image.find('/') != std::string::npos || image.find('\\') != std::string::npos || image == "..")
            return false;
          return ReadAlpha(images / (image + ".png"), alpha, w, h);
        },
        report);
    for (const auto& e : report.errors) std::cerr << "spritetool: " << e << "\n";
    if (!ok) return 1;
    std::cout << "spritetool: " << report.outlined << " outlines, " << report.shared << " shared\n";
  } else if (command == "optimize") {
    std::set<std::string> itemIds, buildSprites;
    if (!ReadColumn(tables / "data_info.tsv", "item_id", itemIds) ||
        !ReadColumn(tables / "build_info.tsv", "sprite_id", buildSprites)) {
      std::cerr << "spritetool: the item and building tables can't be read in " << tables.string() << "\n";
      return 1;
    }
    std::vector<std::string> removed;
    if (!spritetool::OptimizeSprites(file, itemIds, buildSprites, [](const std::string& l) { std::cerr << l << "\n"; },
                                     removed)) {
      std::cerr << "spritetool: a sprite record is not JSON\n";
      return 1;
    }
    std::cout << "spritetool: " << removed.size() << " sprites removed\n";
  } else {
    return Usage();
  }
  // Written beside and renamed over, so a failed write leaves the old file.
  const fs::path tmp = sprites.string() + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << file.dump();
    if (!out.flush()) {
      std::cerr << "spritetool: can't write " << tmp.string() << "\n";
      std::error_code ec;
      fs::remove(tmp, ec);
      return 1;
    }
  }
  std::error_code ec;
  fs::rename(tmp, sprites, ec);
  if (ec) {
    std::cerr << "spritetool: can't replace " << sprites.string() << ": " << ec.message() << "\n";
    fs::remove(tmp, ec);
    return 1;
  }
  return 0;
}
